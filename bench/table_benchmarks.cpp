#include "table_benchmarks.hpp"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>

#include "ratio_reporter.hpp"
#include "tools/descriptors.hpp"
#include "tools/table.hpp"

extern char** environ;

namespace vapomatic::bench {
namespace {

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kTenThousand = 10000;
constexpr std::string_view kChildOption = "--vapomatic_table_peak_rows=";

// An input of `rows` lines "T,p" made on the fly, so that the input itself
// takes no memory that grows with its size. The states are a fixed-seed mix:
// 40 % compressed liquid (region 1), 40 % vapour (region 2, at low pressure
// and superheated below the B23 line), 20 % dense fluid (region 3, away from
// the liquid-like states where the plain Newton iteration overshoots).
class MixedStates : public std::streambuf {
 public:
  explicit MixedStates(std::size_t rows) : remaining_(rows) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (remaining_ == 0) return traits_type::eof();
    buffer_.clear();
    for (int line = 0; line < kLinesPerFill && remaining_ > 0; ++line, --remaining_) AppendLine();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  static constexpr int kLinesPerFill = 4096;

  // A box of (T in K, p in bar) that lies inside one region.
  struct Box {
    double lowT, spanT, lowP, spanP;
  };

  const Box& PickBox() {
    static constexpr Box kLiquid{280, 320, 130, 870};        // above p_sat(600 K)
    static constexpr Box kLowVapour{300, 300, 0.001, 0.03};  // below p_sat(300 K)
    static constexpr Box kSteam{700, 370, 1, 299};           // below p_B23(700 K)
    static constexpr Box kDense{650, 70, 400, 600};          // above p_B23, below T_B23
    const double kind = unit_(random_);
    if (kind < 0.4) return kLiquid;
    if (kind < 0.6) return kLowVapour;
    if (kind < 0.8) return kSteam;
    return kDense;
  }

  void AppendLine() {
    const Box& box = PickBox();
    Append(box.lowT + box.spanT * unit_(random_));
    buffer_.push_back(',');
    Append(box.lowP + box.spanP * unit_(random_));
    buffer_.push_back('\n');
  }

  void Append(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    buffer_.append(text, end);
  }

  std::size_t remaining_;
  std::mt19937_64 random_{0x5eed};
  std::uniform_real_distribution<double> unit_{0.0, 1.0};
  std::string buffer_;
};

// Serves a text that is already in memory, without copying it.
class TextSource : public std::streambuf {
 public:
  explicit TextSource(const std::string& text) {
    char* begin = const_cast<char*>(text.data());  // only ever read
    setg(begin, begin, begin + text.size());
  }
};

// Discards the tool's output. Counting rows costs a pass over every byte on
// the thread that writes, so it is done only where asked for.
class DiscardingSink : public std::streambuf {
 public:
  explicit DiscardingSink(bool countRows) : countRows_(countRows) {}
  std::size_t rows() const { return rows_; }
  std::size_t bytes() const { return bytes_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes_ += static_cast<std::size_t>(n);
    if (countRows_) rows_ += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }

 private:
  bool countRows_;
  std::size_t rows_ = 0;
  std::size_t bytes_ = 0;
};

struct Outcome {
  std::size_t rows;  // 0 unless counted
  std::size_t bytes;
  std::size_t rejected;
};

Outcome Process(std::streambuf& source, unsigned jobs, bool countRows) {
  std::istream in(&source);
  DiscardingSink rowsOut(countRows);
  DiscardingSink errorsOut(false);
  std::ostream out(&rowsOut);
  std::ostream errors(&errorsOut);
  table::StreamOptions options;
  options.jobs = jobs;
  options.sourceName = "generated";
  const std::size_t rejected = table::ProcessStream(in, out, errors, options);
  return {rowsOut.rows(), rowsOut.bytes(), rejected};
}

// The million-state input, made once so that making it is not timed.
const std::string& MillionStates() {
  static const std::string text = [] {
    MixedStates source(kMillion);
    return std::string(std::istreambuf_iterator<char>(&source), std::istreambuf_iterator<char>());
  }();
  return text;
}

void TimeTool(benchmark::State& state, unsigned jobs) {
  const std::string& input = MillionStates();
  // Once, untimed: the tool must write one row per state.
  TextSource checkSource(input);
  const Outcome check = Process(checkSource, jobs, true);
  if (check.rows != kMillion || check.rejected != 0) {
    state.SkipWithError("the tool did not write one row per generated state");
    return;
  }
  for (auto _ : state) {
    TextSource source(input);
    const Outcome outcome = Process(source, jobs, false);
    benchmark::DoNotOptimize(outcome.bytes);
  }
  state.counters["jobs"] = jobs;
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kMillion), benchmark::Counter::kIsIterationInvariantRate);
}

std::string SelfPath() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return path;
}

// The high-water mark of this process's resident set in KiB (VmHWM), or 0.
// Unlike getrusage, it belongs to the current address space alone and does
// not carry over the parent's size across posix_spawn and exec.
double OwnPeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("VmHWM:")) continue;
    return std::strtod(line.c_str() + 6, nullptr);
  }
  return 0;
}

// Peak resident set of a fresh process that streams `rows` generated states
// through the tool on all threads, in KiB, as the child reports it on its
// standard output; 0 if the child failed.
double ChildPeakKiB(std::size_t rows) {
  const std::string self = SelfPath();
  std::string option = std::string(kChildOption) + std::to_string(rows);
  char* argv[] = {const_cast<char*>(self.c_str()), option.data(), nullptr};
  int report[2];
  if (self.empty() || pipe(report) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, report[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(report[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; spawned == 0 && (n = read(report[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(report[0]);
  if (spawned != 0) return 0;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return 0;
  }
  return std::strtod(text.c_str(), nullptr);
}

void MeasurePeakMemory(benchmark::State& state, std::size_t rows) {
  double peak = 0;
  for (auto _ : state) peak = ChildPeakKiB(rows);
  if (peak <= 0) {
    state.SkipWithError("the child process running the tool failed");
    return;
  }
  state.counters["peak_kib"] = peak;
}

// How long a line written into a pipe that then pauses takes to come out as
// its row: the tool flushes what it has read once its input stalls. Each
// iteration writes one line and waits for one row.
void MeasureStallFlush(benchmark::State& state, unsigned jobs) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    state.SkipWithError("no pipes");
    return;
  }
  std::thread tool([&] {
    table::DescriptorInput source(in[0]);
    table::DescriptorOutput sink(out[1]);
    std::ostream rows(&sink);
    DiscardingSink errorsOut(false);
    std::ostream errors(&errorsOut);
    table::StreamOptions options;
    options.jobs = jobs;
    table::ProcessStream(source, rows, errors, options);
    rows.flush();
  });
  const std::string_view line = "300,1\n";
  double slowest = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (write(in[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
    for (char c = 0; c != '\n';) {
      if (read(out[0], &c, 1) != 1) break;
    }
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(waited.count());
    slowest = std::max(slowest, waited.count());
    total += waited.count();
  }
  close(in[1]);
  tool.join();
  close(in[0]);
  close(out[0]);
  close(out[1]);
  state.counters["mean_ms"] = 1e3 * total / static_cast<double>(state.iterations());
  state.counters["max_ms"] = 1e3 * slowest;
}

}  // namespace

std::optional<std::size_t> PeakMemoryChildRows(int argc, char** argv) {
  if (argc != 2 || std::strncmp(argv[1], kChildOption.data(), kChildOption.size()) != 0) {
    return std::nullopt;
  }
  const std::string_view digits(argv[1] + kChildOption.size());
  std::size_t rows = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rows);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return rows;
}

int RunPeakMemoryChild(std::size_t rows) {
  MixedStates source(rows);
  const Outcome outcome = Process(source, table::DefaultJobs(), true);
  if (outcome.rows != rows || outcome.rejected != 0) return 1;
  std::printf("%.0f\n", OwnPeakKiB());
  return 0;
}

void RegisterTableBenchmarks() {
  const unsigned all = table::DefaultJobs();
  benchmark::RegisterBenchmark("BatchTool/million/jobs:1", TimeTool, 1u)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/million/jobs:all", TimeTool, all)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  // The rows of a stalled input are due within 0.1 s.
  benchmark::RegisterBenchmark("BatchTool/stall_flush/jobs:1", MeasureStallFlush, 1u)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/stall_flush/jobs:all", MeasureStallFlush, all)
      ->UseManualTime()
      ->Iterations(20)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/peak_memory/rows:10000", MeasurePeakMemory, kTenThousand)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/peak_memory/rows:1000000", MeasurePeakMemory, kMillion)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);

  // All-threads throughput at least 0.7 x threads x the one-thread throughput.
  AddComparison(WallSpeedup("BatchTool all " + std::to_string(all) + " threads vs one",
                            "BatchTool/million/jobs:1", "BatchTool/million/jobs:all", "ms",
                            0.7 * all));
  // Peak memory for a million states within 2x of that for ten thousand.
  AddComparison(CounterGrowth("BatchTool peak memory, 1e6 vs 1e4 rows",
                              "BatchTool/peak_memory/rows:10000",
                              "BatchTool/peak_memory/rows:1000000", "peak_kib", "KiB", 2));
}

}  // namespace vapomatic::bench
