#include "table_benchmarks.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <iterator>
#include <numeric>
#include <ostream>
#include <random>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/numbers.hpp"
#include "app/units.hpp"
#include "ratio_reporter.hpp"
#include "tools/descriptors.hpp"
#include "tools/npy.hpp"
#include "tools/table.hpp"
#include "vapomatic/batch.hpp"

extern char** environ;

namespace vapomatic::bench {
namespace {

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kTenThousand = 10000;
constexpr std::size_t kFourMillion = 4000000;
constexpr std::string_view kChildOption = "--vapomatic_table_peak_rows=";
constexpr std::string_view kFileChildOption = "--vapomatic_table_peak_file=";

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

// The units and digits of a run: the library's, or US units to 6 digits.
struct RunUnits {
  const units::UnitChoice* input = nullptr;
  units::UnitChoice output;
  int digits = 0;
};

Outcome Process(std::streambuf& source, unsigned jobs, bool countRows,
                const RunUnits& runUnits = {}, table::Encoding encoding = table::Encoding::Csv) {
  std::istream in(&source);
  DiscardingSink rowsOut(countRows);
  DiscardingSink errorsOut(false);
  std::ostream out(&rowsOut);
  std::ostream errors(&errorsOut);
  table::StreamOptions options;
  options.input.units = runUnits.input;
  options.output.units = runUnits.output;
  options.output.numbers.digits = runUnits.digits;
  options.output.encoding = encoding;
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

const units::UnitChoice& UsUnits() {
  static const units::UnitChoice choice = units::ChoiceOf(*units::FindUnitSystem("us"));
  return choice;
}

// The same million states in °F and psia, as a US user's file has them.
const std::string& MillionStatesInUsUnits() {
  static const std::string text = [] {
    const std::string& si = MillionStates();
    std::string us;
    us.reserve(si.size() + si.size() / 4);
    for (std::size_t start = 0; start < si.size();) {
      const std::size_t end = si.find('\n', start);
      const std::string_view line(si.data() + start, end - start);
      const std::size_t comma = line.find(',');
      double kelvin = 0;
      double bar = 0;
      std::from_chars(line.data(), line.data() + comma, kelvin);
      std::from_chars(line.data() + comma + 1, line.data() + line.size(), bar);
      app::AppendShortest(UsUnits().FromBase(kelvin, units::Quantity::Temperature), us);
      us += ',';
      app::AppendShortest(UsUnits().FromBase(bar, units::Quantity::Pressure), us);
      us += '\n';
      start = end + 1;
    }
    return us;
  }();
  return text;
}

void TimeTool(benchmark::State& state, unsigned jobs, bool usUnits) {
  const std::string& input = usUnits ? MillionStatesInUsUnits() : MillionStates();
  const RunUnits runUnits = usUnits ? RunUnits{&UsUnits(), UsUnits(), 6} : RunUnits{};
  // Once, untimed: the tool must write one row per state.
  TextSource checkSource(input);
  const Outcome check = Process(checkSource, jobs, true, runUnits);
  if (check.rows != kMillion || check.rejected != 0) {
    state.SkipWithError("the tool did not write one row per generated state");
    return;
  }
  for (auto _ : state) {
    TextSource source(input);
    const Outcome outcome = Process(source, jobs, false, runUnits);
    benchmark::DoNotOptimize(outcome.bytes);
  }
  state.counters["jobs"] = jobs;
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(kMillion), benchmark::Counter::kIsIterationInvariantRate);
}

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bytes of a million records of the window's ten in binary output.
std::uint64_t MillionRecordBytes() {
  return kMillion * table::npy::RecordBytes(table::npy::Fields({}, app::InputPair::TP));
}

// The million states at one thread as CSV and as .npy records, in turn in
// every iteration so that both share the machine's load of the moment; the
// fastest of each is kept. The input is in memory and the output is
// discarded: the figures are the tool's own work, from the text of the lines
// to the bytes of the rows.
void MeasureNpyAgainstCsv(benchmark::State& state) {
  TextSource checkCsv(MillionStates());
  TextSource checkNpy(MillionStates());
  const Outcome csv = Process(checkCsv, 1, true);
  const Outcome npy = Process(checkNpy, 1, false, {}, table::Encoding::Npy);
  if (csv.rows != kMillion || npy.bytes != MillionRecordBytes() || csv.rejected + npy.rejected) {
    state.SkipWithError("the tool did not write one row per generated state");
    return;
  }
  double best[2] = {1e300, 1e300};
  for (auto _ : state) {
    double total = 0;
    for (int run = 0; run < 2; ++run) {
      const double seconds = SecondsOf([&] {
        TextSource source(MillionStates());
        benchmark::DoNotOptimize(
            Process(source, 1, false, {}, run == 0 ? table::Encoding::Csv : table::Encoding::Npy)
                .bytes);
      });
      best[run] = std::min(best[run], seconds);
      total += seconds;
    }
    state.SetIterationTime(total);
  }
  state.counters["csv_ms"] = 1e3 * best[0];
  state.counters["npy_ms"] = 1e3 * best[1];
  state.counters["csv_lines_per_s"] = static_cast<double>(kMillion) / best[0];
  state.counters["npy_lines_per_s"] = static_cast<double>(kMillion) / best[1];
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
double ChildPeakKiB(std::string option) {
  const std::string self = SelfPath();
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
  for (auto _ : state) peak = ChildPeakKiB(std::string(kChildOption) + std::to_string(rows));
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

// A file in the temporary directory, removed with the object.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view name) {
    const char* directory = std::getenv("TMPDIR");
    path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
            "/vapomatic-bench-" + std::to_string(getpid()) + "-" + std::string(name);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { std::remove(path_.c_str()); }

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Writes `rows` generated states into a file, a buffer at a time.
bool WriteStates(const std::string& path, std::size_t rows) {
  MixedStates source(rows);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << &source;
  return static_cast<bool>(out);
}

// The million states of MillionStates(), as a file.
const TemporaryFile& MillionStatesFile() {
  static const TemporaryFile file("million.csv");
  static const bool written = [] {
    std::ofstream out(file.Path(), std::ios::binary | std::ios::trunc);
    out << MillionStates();
    return static_cast<bool>(out);
  }();
  static_cast<void>(written);
  return file;
}

// The tool's own file path: a regular file read in parallel, its rows
// written through the tool's descriptor output into a file (or /dev/null).
struct FileOutcome {
  bool opened = false;
  std::size_t rejected = 0;
  int error = 0;
};

FileOutcome ProcessFileInto(const std::string& input, const std::string& output, unsigned jobs,
                            table::Encoding encoding = table::Encoding::Csv) {
  const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  struct stat status {};
  FileOutcome outcome;
  if (in >= 0 && out >= 0 && fstat(in, &status) == 0) {
    outcome.opened = true;
    table::DescriptorOutput sink(out);
    std::ostream rows(&sink);
    DiscardingSink errorsOut(false);
    std::ostream errors(&errorsOut);
    table::StreamOptions options;
    options.jobs = jobs;
    options.sourceName = "generated";
    options.output.encoding = encoding;
    const table::FileResult read =
        table::ProcessFile(in, static_cast<std::uint64_t>(status.st_size), rows, errors, options,
                           table::FileRangeBytesFor(encoding));
    rows.flush();
    outcome.rejected = read.rejected;
    outcome.error = read.error != 0 ? read.error : sink.Error();
  }
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  return outcome;
}

std::size_t CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<std::size_t>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The machine's own parallel limit for this work: the same million states,
// read once into memory, evaluated by a plain loop over the batch function
// on `threads` threads, each on its own slice, in pieces of the size of the
// tool's batches.
struct StateArrays {
  std::vector<double> temperatures;
  std::vector<double> pressures;
};

const StateArrays& MillionStateArrays() {
  static const StateArrays arrays = [] {
    StateArrays made;
    std::string_view text = MillionStates();
    while (!text.empty()) {
      const auto comma = text.find(',');
      const auto newline = text.find('\n');
      double T = 0;
      double p = 0;
      std::from_chars(text.data(), text.data() + comma, T);
      std::from_chars(text.data() + comma + 1, text.data() + newline, p);
      made.temperatures.push_back(T);
      made.pressures.push_back(p);
      text.remove_prefix(newline + 1);
    }
    return made;
  }();
  return arrays;
}

constexpr std::size_t kPiece = 512;

double EvaluateSlice(const StateArrays& arrays, std::size_t begin, std::size_t end) {
  std::vector<StateProperties> out(kPiece);
  double sum = 0;
  for (std::size_t at = begin; at < end; at += kPiece) {
    const std::size_t count = std::min(kPiece, end - at);
    EvaluateStates(std::span(arrays.temperatures).subspan(at, count),
                   std::span(arrays.pressures).subspan(at, count), std::span(out).first(count));
    sum += out[count - 1].enthalpy;
  }
  return sum;
}

double EvaluateInMemory(const StateArrays& arrays, unsigned threads) {
  const std::size_t size = arrays.temperatures.size();
  std::vector<double> sums(threads);
  {
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        sums[t] = EvaluateSlice(arrays, size * t / threads, size * (t + 1) / threads);
      });
    }
  }
  return std::accumulate(sums.begin(), sums.end(), 0.0);
}

// The tool from a file of a million states into a new file, at one job and
// at all, against the batch function in memory on one thread and on all,
// the four in turn in every iteration so that they share the machine's load
// of the moment; the fastest time of each is kept. The ratio of the two
// speed-ups is how much of the machine's own parallel limit the tool keeps.
void MeasureFileScaling(benchmark::State& state, unsigned jobs, table::Encoding encoding) {
  const TemporaryFile& input = MillionStatesFile();
  const TemporaryFile output(encoding == table::Encoding::Npy ? "rows.npy" : "rows.csv");
  const StateArrays& arrays = MillionStateArrays();
  // Once, untimed: one row per state, and every state read back.
  const FileOutcome check = ProcessFileInto(input.Path(), output.Path(), jobs, encoding);
  const bool allRows = encoding == table::Encoding::Npy
                           ? std::filesystem::file_size(output.Path()) == MillionRecordBytes()
                           : CountLines(output.Path()) == kMillion;
  if (!check.opened || check.error != 0 || check.rejected != 0 || !allRows ||
      arrays.temperatures.size() != kMillion) {
    state.SkipWithError("the tool did not write one row per generated state into the file");
    return;
  }
  // Binary output is also written into /dev/null, which shows the tool's
  // own scaling apart from the kernel's copy of the rows into the page
  // cache, which one thread does for the whole file.
  const bool alsoIntoNothing = encoding == table::Encoding::Npy;
  double best[6] = {1e300, 1e300, 1e300, 1e300, 1e300, 1e300};
  for (auto _ : state) {
    double times[6] = {0, 0, 0, 0, 0, 0};
    for (int run = 0; run < 2; ++run) {
      // The rows go into a new file, as after "> rows.csv": removing the
      // old one may wait for the kernel to write its pages out, untimed.
      std::remove(output.Path().c_str());
      const unsigned threads = run == 0 ? 1 : jobs;
      times[run] = SecondsOf([&] {
        benchmark::DoNotOptimize(
            ProcessFileInto(input.Path(), output.Path(), threads, encoding).rejected);
      });
      times[2 + run] =
          SecondsOf([&] { benchmark::DoNotOptimize(EvaluateInMemory(arrays, threads)); });
      if (alsoIntoNothing) {
        times[4 + run] = SecondsOf([&] {
          benchmark::DoNotOptimize(
              ProcessFileInto(input.Path(), "/dev/null", threads, encoding).rejected);
        });
      }
    }
    double total = 0;
    for (int i = 0; i < 6; ++i) {
      best[i] = std::min(best[i], times[i]);
      total += times[i];
    }
    state.SetIterationTime(total);
  }
  if (alsoIntoNothing) {
    state.counters["null_1_ms"] = 1e3 * best[4];
    state.counters["null_all_ms"] = 1e3 * best[5];
    state.counters["null_speedup"] = best[4] / best[5];
  }
  state.counters["jobs"] = jobs;
  state.counters["tool_1_ms"] = 1e3 * best[0];
  state.counters["tool_all_ms"] = 1e3 * best[1];
  state.counters["memory_1_ms"] = 1e3 * best[2];
  state.counters["memory_all_ms"] = 1e3 * best[3];
  state.counters["tool_speedup"] = best[0] / best[1];
  state.counters["memory_speedup"] = best[2] / best[3];
}

// Peak resident set of a fresh process that reads a file of `rows`
// generated states with the tool's file path on all threads (rows into
// /dev/null), in KiB.
void MeasureFilePeakMemory(benchmark::State& state, std::size_t rows) {
  const TemporaryFile input("peak-" + std::to_string(rows) + ".csv");
  if (!WriteStates(input.Path(), rows)) {
    state.SkipWithError("cannot write the input file");
    return;
  }
  double peak = 0;
  for (auto _ : state) peak = ChildPeakKiB(std::string(kFileChildOption) + input.Path());
  if (peak <= 0) {
    state.SkipWithError("the child process running the tool failed");
    return;
  }
  state.counters["peak_kib"] = peak;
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

std::optional<std::string> PeakMemoryChildFile(int argc, char** argv) {
  if (argc != 2 || std::strncmp(argv[1], kFileChildOption.data(), kFileChildOption.size()) != 0) {
    return std::nullopt;
  }
  return std::string(argv[1] + kFileChildOption.size());
}

int RunFilePeakMemoryChild(const std::string& path) {
  const FileOutcome outcome = ProcessFileInto(path, "/dev/null", table::DefaultJobs());
  if (!outcome.opened || outcome.error != 0 || outcome.rejected != 0) return 1;
  std::printf("%.0f\n", OwnPeakKiB());
  return 0;
}

void RegisterTableBenchmarks() {
  const unsigned all = table::DefaultJobs();
  benchmark::RegisterBenchmark("BatchTool/million/jobs:1", TimeTool, 1u, false)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/million/jobs:all", TimeTool, all, false)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  // The same states read and written in US units (°F, psia, Btu/lbm, ...)
  // to 6 significant digits.
  benchmark::RegisterBenchmark("BatchTool/million_us_digits6/jobs:1", TimeTool, 1u, true)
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

  benchmark::RegisterBenchmark("BatchTool/file_to_file_scaling/jobs:all", MeasureFileScaling, all,
                               table::Encoding::Csv)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  // The same with binary output (--output-format npy), and the binary
  // output against the CSV at one thread.
  benchmark::RegisterBenchmark("BatchTool/file_to_file_scaling_npy/jobs:all", MeasureFileScaling,
                               all, table::Encoding::Npy)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  // The scaling of binary output on the way there, without targets.
  for (const unsigned jobs : {2U, 4U, 8U}) {
    if (jobs >= all) break;
    const std::string name = "BatchTool/file_to_file_scaling_npy/jobs:" + std::to_string(jobs);
    benchmark::RegisterBenchmark(name.c_str(), MeasureFileScaling, jobs, table::Encoding::Npy)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BatchTool/npy_vs_csv/jobs:1", MeasureNpyAgainstCsv)
      ->UseManualTime()
      ->Iterations(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/file_peak_memory/rows:1000000", MeasureFilePeakMemory,
                               kMillion)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BatchTool/file_peak_memory/rows:4000000", MeasureFilePeakMemory,
                               kFourMillion)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);

  // All-threads throughput at least 0.7 x threads x the one-thread throughput.
  AddComparison(WallSpeedup("BatchTool all " + std::to_string(all) + " threads vs one",
                            "BatchTool/million/jobs:1", "BatchTool/million/jobs:all", "ms",
                            0.7 * all));
  // US units and 6 digits cost at most 10 % more than the library's units
  // and the shortest round trip.
  AddComparison(CostRatio("BatchTool 1e6 lines, --units us --digits 6 vs SI",
                          "BatchTool/million/jobs:1", "BatchTool/million_us_digits6/jobs:1", 1.10));
  // Peak memory for a million states within 2x of that for ten thousand.
  AddComparison(CounterGrowth("BatchTool peak memory, 1e6 vs 1e4 rows",
                              "BatchTool/peak_memory/rows:10000",
                              "BatchTool/peak_memory/rows:1000000", "peak_kib", "KiB", 2));
  // From a file into a file, the tool keeps at least 0.85 of the scaling
  // that the batch function itself reaches in memory on as many threads.
  AddComparison(CounterRatio("BatchTool file to file, speed-up at " + std::to_string(all) +
                                 " threads vs the batch function's in memory",
                             "BatchTool/file_to_file_scaling/jobs:all", "tool_speedup",
                             "memory_speedup", "x", 0.85));
  // Binary output: at least 3 times the CSV's lines per second at one
  // thread, and at least 0.85 of the batch function's own scaling in memory.
  AddComparison(CounterRatio("BatchTool --output-format npy vs CSV, lines per second at 1 thread",
                             "BatchTool/npy_vs_csv/jobs:1", "npy_lines_per_s", "csv_lines_per_s",
                             "x", 3));
  AddComparison(CounterRatio("BatchTool npy file to file, speed-up at " + std::to_string(all) +
                                 " threads vs the batch function's in memory",
                             "BatchTool/file_to_file_scaling_npy/jobs:all", "tool_speedup",
                             "memory_speedup", "x", 0.85));
  // The same into /dev/null (no target of its own: it tells the tool's
  // scaling from the kernel's).
  AddComparison(CounterRatio("BatchTool npy file to /dev/null, speed-up at " + std::to_string(all) +
                                 " threads vs the batch function's in memory",
                             "BatchTool/file_to_file_scaling_npy/jobs:all", "null_speedup",
                             "memory_speedup", "x", 0));
  // A file of 4e6 states needs no more memory than one of 1e6.
  AddComparison(CounterGrowth("BatchTool file peak memory, 4e6 vs 1e6 rows",
                              "BatchTool/file_peak_memory/rows:1000000",
                              "BatchTool/file_peak_memory/rows:4000000", "peak_kib", "KiB", 1.25));
}

}  // namespace vapomatic::bench
