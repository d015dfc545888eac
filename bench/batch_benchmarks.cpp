#include "batch_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vapomatic/vapomatic.hpp>
#include <vector>

#include "batch_inputs.hpp"
#include "ratio_reporter.hpp"

namespace vapomatic::bench {
namespace {

// Targets of EvaluateStates over the loop: the derivative sums of regions 1
// and 2 take most of a state's time and run four at a time; region 3 keeps
// its density iteration's steps per lane; a mixed input pays for sorting
// its states by region.
double TargetOf(const std::string& name) {
  if (name == "region3") return 1.5;
  if (name == "mixed") return 2.0;
  return 2.5;
}

void Loop(const StateBatch& batch, std::vector<StateProperties>& out) {
  for (std::size_t i = 0; i < batch.T.size(); ++i) out[i] = EvaluateState(batch.T[i], batch.p[i]);
}

void TimeLoop(benchmark::State& state, const StateBatch* batch) {
  std::vector<StateProperties> out(batch->T.size());
  for (auto _ : state) {
    Loop(*batch, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(out.size()));
}

void TimeBatch(benchmark::State& state, const StateBatch* batch) {
  std::vector<StateProperties> out(batch->T.size());
  for (auto _ : state) {
    EvaluateStates(batch->T, batch->p, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(out.size()));
}

}  // namespace

int CheckBatchOrAbort() {
  int compared = 0;
  for (const StateBatch& batch : BatchInputs()) {
    std::vector<StateProperties> loop(batch.T.size());
    std::vector<StateProperties> together(batch.T.size());
    Loop(batch, loop);
    EvaluateStates(batch.T, batch.p, together);
    for (std::size_t i = 0; i < loop.size(); ++i) {
      if (std::memcmp(&loop[i], &together[i], sizeof loop[i]) != 0) {
        std::fprintf(stderr,
                     "EvaluateStates differs from EvaluateState at %.17g K, %.17g bar (%s)\n",
                     batch.T[i], batch.p[i], batch.name.c_str());
        std::abort();
      }
    }
    compared += static_cast<int>(loop.size());
  }
  return compared;
}

void RegisterBatchBenchmarks() {
  for (const StateBatch& batch : BatchInputs()) {
    const std::string loop = "EvaluateStates/" + batch.name + "/loop";
    const std::string together = "EvaluateStates/" + batch.name + "/batch";
    benchmark::RegisterBenchmark(loop.c_str(), TimeLoop, &batch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(together.c_str(), TimeBatch, &batch)
        ->Unit(benchmark::kMillisecond);
    Comparison c = Speedup("EvaluateStates vs loop, " + batch.name + " (1e5 states)", loop,
                           together, TargetOf(batch.name));
    c.unit = "ms";
    AddComparison(c);
  }
}

}  // namespace vapomatic::bench
