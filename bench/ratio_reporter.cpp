/*
 * Gathers the timings of finished benchmarks and ends the console output with a Markdown table of
 * ratios between them. The builders fill a Comparison, AddComparison puts it in a list shared by
 * the whole program, and ReportRuns reduces the runs under each name to one set of figures.
 * Finalize then walks the list and looks up both names of a row in those figures. Comparisons
 * therefore have to be added before the benchmark run ends, under names that match the registered
 * ones.
 */
#include "ratio_reporter.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <thread>

namespace vapomatic::bench {
namespace {

std::vector<Comparison>& AllComparisons() {
  static std::vector<Comparison> comparisons;
  return comparisons;
}

// Counts at least one iteration, so that a run reporting none does not divide by zero.
double SecondsPerIteration(double accumulated, benchmark::IterationCount iterations) {
  return accumulated / static_cast<double>(std::max<benchmark::IterationCount>(iterations, 1));
}

// A unit other than ns, us or ms leaves the value in seconds.
double Scaled(double seconds, const std::string& unit) {
  if (unit == "ns") return seconds * 1e9;
  if (unit == "us") return seconds * 1e6;
  if (unit == "ms") return seconds * 1e3;
  return seconds;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Large values drop their decimals because %.3g would switch to an exponent: 1234.6 prints as 1235
// and not as 1.23e+03, while 12.345 prints as 12.3.
std::string FormatValue(double value, const std::string& unit) {
  return Format(value < 100 ? "%.3g" : "%.0f", value) + " " + unit;
}

// A target of 3 with an aim of 5 reads ">= 3x (aim 5x)"; without a target the aim is not shown
// either.
std::string FormatTarget(const Comparison& c) {
  if (c.target <= 0) return "";
  std::string text = (c.atMost ? "<= " : ">= ") + Format("%.3g", c.target) + "x";
  if (c.aim > 0) text += " (aim " + Format("%.3g", c.aim) + "x)";
  return text;
}

}  // namespace

Comparison Speedup(std::string label, std::string baseline, std::string measured, double target,
                   double aim) {
  Comparison c;
  c.label = std::move(label);
  c.baseline = std::move(baseline);
  c.measured = std::move(measured);
  c.target = target;
  c.aim = aim;
  return c;
}

Comparison WallSpeedup(std::string label, std::string baseline, std::string measured,
                       std::string unit, double target) {
  Comparison c = Speedup(std::move(label), std::move(baseline), std::move(measured), target);
  c.metric = Metric::RealTime;
  c.unit = std::move(unit);
  return c;
}

Comparison CostRatio(std::string label, std::string baseline, std::string measured, double limit) {
  Comparison c = Speedup(std::move(label), std::move(baseline), std::move(measured), limit);
  c.metric = Metric::CpuCost;
  c.atMost = true;
  return c;
}

Comparison CounterGrowth(std::string label, std::string baseline, std::string measured,
                         std::string counter, std::string unit, double limit) {
  Comparison c = Speedup(std::move(label), std::move(baseline), std::move(measured), limit);
  c.metric = Metric::Counter;
  c.counter = std::move(counter);
  c.unit = std::move(unit);
  c.atMost = true;
  return c;
}

Comparison CounterRatio(std::string label, std::string benchmark, std::string counter,
                        std::string baselineCounter, std::string unit, double target) {
  // Both names are the same benchmark, so the string is copied twice instead of moved.
  Comparison c = Speedup(std::move(label), benchmark, benchmark, target);
  c.metric = Metric::CounterRatio;
  c.counter = std::move(counter);
  c.baselineCounter = std::move(baselineCounter);
  c.unit = std::move(unit);
  return c;
}

void AddComparison(Comparison comparison) { AllComparisons().push_back(std::move(comparison)); }

RatioReporter::RatioReporter() : ConsoleReporter(OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A failed run leaves no figures behind, and main turns a count above zero into exit code 1.
    if (run.error_occurred) {
      ++failedRuns_;
      continue;
    }
    // The median of repetitions serves when only aggregates are reported.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Other aggregates, such as the mean or the deviation, are no timing of a run and must not
    // enter the figures.
    if (run.run_type != Run::RT_Iteration && !median) continue;
    Figures figures{SecondsPerIteration(run.cpu_accumulated_time, run.iterations),
                    SecondsPerIteration(run.real_accumulated_time, run.iterations),
                    {}};
    for (const auto& [name, counter] : run.counters) figures.counters[name] = counter.value;
    auto& into = median ? medians_ : fastest_;
    auto [it, inserted] = into.try_emplace(run.run_name.function_name, figures);
    if (inserted) continue;
    // Of several repetitions, the fastest is the least disturbed by other
    // load; CPU and wall time are taken each at its own best.
    Figures& best = it->second;
    // Counters stay with the run that had the best wall time. Runs of 5 ns CPU and 9 ns wall, then
    // 6 and 8, merge to 5 and 8 with the second run's counters.
    if (figures.realSeconds < best.realSeconds) {
      best.realSeconds = figures.realSeconds;
      best.counters = figures.counters;
    }
    best.cpuSeconds = std::min(best.cpuSeconds, figures.cpuSeconds);
  }
}

const RatioReporter::Figures* RatioReporter::Find(const std::string& name) const {
  // Single runs take precedence; medians answer only for names without any.
  if (const auto it = fastest_.find(name); it != fastest_.end()) return &it->second;
  if (const auto it = medians_.find(name); it != medians_.end()) return &it->second;
  return nullptr;
}

void RatioReporter::PrintRow(const Comparison& c) {
  const Figures* baseline = Find(c.baseline);
  const Figures* measured = Find(c.measured);
  // A benchmark left out by a command-line filter has no figures, so its row is dropped.
  if (baseline == nullptr || measured == nullptr) return;
  double base = 0;
  double value = 0;
  double ratio = 0;
  if (c.metric == Metric::CounterRatio) {
    // A counter that the benchmark did not set reads as 0, and a base of 0 gives ratio 0 instead
    // of a division by zero.
    base =
        baseline->counters.count(c.baselineCounter) ? baseline->counters.at(c.baselineCounter) : 0;
    value = measured->counters.count(c.counter) ? measured->counters.at(c.counter) : 0;
    ratio = base > 0 ? value / base : 0;
  } else if (c.metric == Metric::Counter) {
    base = baseline->counters.count(c.counter) ? baseline->counters.at(c.counter) : 0;
    value = measured->counters.count(c.counter) ? measured->counters.at(c.counter) : 0;
    ratio = base > 0 ? value / base : 0;
  } else {
    const bool cpu = c.metric != Metric::RealTime;
    base = Scaled(cpu ? baseline->cpuSeconds : baseline->realSeconds, c.unit);
    value = Scaled(cpu ? measured->cpuSeconds : measured->realSeconds, c.unit);
    if (c.metric == Metric::CpuCost) {
      ratio = base > 0 ? value / base : 0;
    } else {
      // A speed-up turns the quotient round: 300 ns against 100 ns measured is 3x here but 0.333x
      // as a cost.
      ratio = value > 0 ? base / value : 0;
    }
  }
  std::string met;
  if (c.target > 0) met = (c.atMost ? ratio <= c.target : ratio >= c.target) ? "yes" : "**no**";
  GetOutputStream() << "| " << c.label << " | " << FormatValue(value, c.unit) << " | "
                    << FormatValue(base, c.unit) << " | " << Format("%.3g", ratio) << "x | "
                    << FormatTarget(c) << " | " << met << " |\n";
}

void RatioReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  out << "\nRatios (hardware threads: " << std::thread::hardware_concurrency() << ")\n\n"
      << "| Benchmark | Measured | Baseline | Ratio | Target | Met |\n"
      << "|---|---|---|---|---|---|\n";
  for (const Comparison& comparison : AllComparisons()) PrintRow(comparison);
  out.flush();
}

}  // namespace vapomatic::bench
