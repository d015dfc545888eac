// Console output of Google Benchmark, followed by a table of the ratios that
// the performance targets are stated in (engine against plain evaluation,
// one evaluation against ten calls, all threads against one).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vapomatic::bench {

enum class Metric {
  CpuTime,   // CPU time per iteration; the ratio is baseline / measured
  CpuCost,   // CPU time per iteration; the ratio is measured / baseline
  RealTime,  // wall time per iteration; the ratio is baseline / measured
  Counter,   // a user counter; the ratio is measured / baseline
  // Two user counters of one benchmark; the ratio is measured / baseline.
  CounterRatio,
};

struct Comparison {
  std::string label;
  std::string baseline;  // benchmark names as registered
  std::string measured;
  Metric metric = Metric::CpuTime;
  std::string counter;          // for Metric::Counter and Metric::CounterRatio
  std::string baselineCounter;  // for Metric::CounterRatio
  std::string unit = "ns";
  double target = 0;    // 0: no target
  double aim = 0;       // 0: none beyond the target
  bool atMost = false;  // target is an upper bound on the ratio
};

// A CPU-time speed-up: how many times faster `measured` runs than `baseline`.
Comparison Speedup(std::string label, std::string baseline, std::string measured, double target = 0,
                   double aim = 0);
// The same in wall time, for benchmarks that run several threads.
Comparison WallSpeedup(std::string label, std::string baseline, std::string measured,
                       std::string unit, double target);
// A CPU-time cost: how many times as long `measured` takes as `baseline`, at
// most `limit`.
Comparison CostRatio(std::string label, std::string baseline, std::string measured, double limit);
// The growth of a counter from `baseline` to `measured`, at most `limit`.
Comparison CounterGrowth(std::string label, std::string baseline, std::string measured,
                         std::string counter, std::string unit, double limit);

// Two counters of one benchmark that measures both figures itself, side by
// side: measured / baseline at least `target`.
Comparison CounterRatio(std::string label, std::string benchmark, std::string counter,
                        std::string baselineCounter, std::string unit, double target);

// Comparisons that the report ends with, in the order added.
void AddComparison(Comparison comparison);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;
  // Runs that stopped with an error (SkipWithError).
  int failedRuns() const { return failedRuns_; }

 private:
  struct Figures {
    double cpuSeconds;
    double realSeconds;
    std::map<std::string, double> counters;
  };
  const Figures* Find(const std::string& name) const;
  void PrintRow(const Comparison& comparison);

  std::map<std::string, Figures> fastest_;  // of the single runs of each benchmark
  std::map<std::string, Figures> medians_;  // of the aggregates over repetitions
  int failedRuns_ = 0;
};

}  // namespace vapomatic::bench
