// vapomatic_bench: the engine against a plain evaluation of the same
// formulas, and the batch tool's throughput. Checks first that both give the
// same results, then times them and ends with a table of ratios.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "agreement.hpp"
#include "batch_benchmarks.hpp"
#include "derivative_and_pair_benchmarks.hpp"
#include "engine_benchmarks.hpp"
#include "input_pair_benchmarks.hpp"
#include "ratio_reporter.hpp"
#include "state_benchmarks.hpp"
#ifdef VAPOMATIC_BENCH_TABLE
#include "table_benchmarks.hpp"
#endif

int main(int argc, char** argv) {
#ifdef VAPOMATIC_BENCH_TABLE
  // A child started by the peak-memory benchmark runs the tool and nothing else.
  if (const auto rows = vapomatic::bench::PeakMemoryChildRows(argc, argv)) {
    return vapomatic::bench::RunPeakMemoryChild(*rows);
  }
  if (const auto file = vapomatic::bench::PeakMemoryChildFile(argc, argv)) {
    return vapomatic::bench::RunFilePeakMemoryChild(*file);
  }
#endif
  const int compared = vapomatic::bench::CheckAgreementOrAbort();
  std::printf("engine and reference agree to %g at %d values\n",
              vapomatic::bench::kAgreementTolerance, compared);

  std::printf("EvaluateStates and StatesFromTP equal their single-state functions at %d states\n",
              vapomatic::bench::CheckBatchOrAbort());

  vapomatic::bench::RegisterEngineBenchmarks();
  vapomatic::bench::RegisterStateBenchmarks();
  vapomatic::bench::RegisterInputPairBenchmarks();
  vapomatic::bench::RegisterDerivativeAndPairBenchmarks();
  vapomatic::bench::RegisterBatchBenchmarks();
#ifdef VAPOMATIC_BENCH_TABLE
  vapomatic::bench::RegisterTableBenchmarks();
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vapomatic::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failedRuns() > 0) {
    std::fprintf(stderr, "%d benchmark runs failed\n", reporter.failedRuns());
    return 1;
  }
  return 0;
}
