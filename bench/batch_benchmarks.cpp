/*
 * Times the evaluation of many states in one call against a loop of single-state calls, and checks
 * that both ways give the same results. CheckBatchOrAbort compares the two on each input of
 * BatchInputs and aborts at the first difference. RegisterBatchBenchmarks registers the timings
 * under names built from the input's name, and the comparisons find their two timings by those
 * same names. The registered benchmarks keep pointers to the inputs, so the batches must stay
 * where they are until the benchmarks have run.
 */
#include "batch_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vapomatic/state.hpp>
#include <vapomatic/vapomatic.hpp>
#include <vector>

#include "batch_inputs.hpp"
#include "ratio_reporter.hpp"
#include "state/batch_paths.hpp"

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

// Compares representations rather than values: +0 and -0 count as different, while two NaNs with
// the same bits count as equal. The operator == would decide both cases the other way.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameProperties(const StateProperties& a, const StateProperties& b) {
  // Listed by hand, so a field added to StateProperties is compared only once it is added here
  // too.
  constexpr double StateProperties::*kFields[] = {&StateProperties::isobaricHeatCapacity,
                                                  &StateProperties::isochoricHeatCapacity,
                                                  &StateProperties::density,
                                                  &StateProperties::internalEnergy,
                                                  &StateProperties::enthalpy,
                                                  &StateProperties::entropy,
                                                  &StateProperties::saturationPressure,
                                                  &StateProperties::thermalConductivity,
                                                  &StateProperties::saturationTemperature,
                                                  &StateProperties::dynamicViscosity};
  return std::ranges::all_of(kFields, [&](auto field) { return SameBits(a.*field, b.*field); });
}

// Writes by index without resizing, so out must already hold as many elements as batch.T, and
// batch.p must be at least as long as batch.T.
void Loop(const StateBatch& batch, std::vector<StateProperties>& out) {
  for (std::size_t i = 0; i < batch.T.size(); ++i) out[i] = EvaluateState(batch.T[i], batch.p[i]);
}

void TimeLoop(benchmark::State& state, const StateBatch* batch) {
  // Allocated before the timed loop, so that only the evaluation is measured.
  std::vector<StateProperties> out(batch->T.size());
  for (auto _ : state) {
    Loop(*batch, out);
    // Together these two calls make the results count as used and written to memory; without them
    // the optimizer could drop work whose output nobody reads.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // One iteration evaluates the whole batch, so the items are states: 10 iterations over 100000
  // states report 1000000 items, and the rate reads as states per second.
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

// EvaluateStates along one path of lanes, for comparing the paths on one
// machine.
template <detail::BatchPath Path>
void TimePath(benchmark::State& state, const StateBatch* batch) {
  // Tested before the path is called, since its instructions cannot run on a CPU that lacks them.
  // The benchmark is then reported as skipped, while the others still run.
  if (!detail::PathAvailable(Path)) {
    state.SkipWithError("this CPU lacks the path's instruction set");
    return;
  }
  std::vector<StateProperties> out(batch->T.size());
  for (auto _ : state) {
    detail::EvaluateStatesWith(Path, batch->T, batch->p, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(out.size()));
}

// The counterpart of Loop for full states, with the same demand that out already has its full
// size, as FullOutput provides.
void FullLoop(const StateBatch& batch, std::vector<StateResult>& out) {
  for (std::size_t i = 0; i < batch.T.size(); ++i) out[i] = StateFromTP(batch.T[i], batch.p[i]);
}

// Fills the vector with copies of a single StateFromTP(0, 0) result. They are only starting
// values: FullLoop assigns each element anew.
std::vector<StateResult> FullOutput(const StateBatch& batch) {
  std::vector<StateResult> out(batch.T.size(), StateFromTP(0.0, 0.0));
  return out;
}

void TimeFullLoop(benchmark::State& state, const StateBatch* batch) {
  std::vector<StateResult> out = FullOutput(*batch);
  for (auto _ : state) {
    FullLoop(*batch, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(out.size()));
}

void TimeFullBatch(benchmark::State& state, const StateBatch* batch) {
  std::vector<StateResult> out = FullOutput(*batch);
  for (auto _ : state) {
    StatesFromTP(batch->T, batch->p, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(out.size()));
}

// The full state of one input both ways agrees where every value does: the
// same doubles and the same presence of each.
bool SameFullStates(const StateBatch& batch) {
  std::vector<StateResult> loop = FullOutput(batch);
  std::vector<StateResult> together = FullOutput(batch);
  FullLoop(batch, loop);
  StatesFromTP(batch.T, batch.p, together);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    // Here at least one side has no state. If both lack one, the states count as the same and
    // there are no values to read; if only one does, the two ways differ.
    if (!loop[i] || !together[i]) {
      if (loop[i].has_value() != together[i].has_value()) return false;
      continue;
    }
    const WaterState& a = *loop[i];
    const WaterState& b = *together[i];
    // An absent optional is entered as -1, so two absent values match, while an absent one against
    // a present 4.2 does not. Only the values in this table are compared.
    const double values[][2] = {
        {a.density, b.density},
        {a.specificVolume, b.specificVolume},
        {a.enthalpy, b.enthalpy},
        {a.entropy, b.entropy},
        {a.internalEnergy, b.internalEnergy},
        {a.isobaricHeatCapacity.value_or(-1), b.isobaricHeatCapacity.value_or(-1)},
        {a.speedOfSound.value_or(-1), b.speedOfSound.value_or(-1)},
        {a.thermalConductivity.value_or(-1), b.thermalConductivity.value_or(-1)},
        {a.prandtlNumber.value_or(-1), b.prandtlNumber.value_or(-1)}};
    for (const auto& pair : values) {
      if (!SameBits(pair[0], pair[1])) {
        std::fprintf(stderr, "StatesFromTP differs from StateFromTP at %.17g K, %.17g bar\n",
                     batch.T[i], batch.p[i]);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Returns the number of states compared, not of values: an input of 100000 states adds 100000,
// although both its short and its full states are checked.
int CheckBatchOrAbort() {
  int compared = 0;
  for (const StateBatch& batch : BatchInputs()) {
    std::vector<StateProperties> loop(batch.T.size());
    std::vector<StateProperties> together(batch.T.size());
    Loop(batch, loop);
    EvaluateStates(batch.T, batch.p, together);
    for (std::size_t i = 0; i < loop.size(); ++i) {
      // No tolerance is allowed here, unlike in the check against the reference: a state must come
      // out bit for bit the same whether it is evaluated alone or within a batch.
      if (!SameProperties(loop[i], together[i])) {
        std::fprintf(stderr,
                     "EvaluateStates differs from EvaluateState at %.17g K, %.17g bar (%s)\n",
                     batch.T[i], batch.p[i], batch.name.c_str());
        std::abort();
      }
    }
    if (!SameFullStates(batch)) std::abort();
    compared += static_cast<int>(loop.size());
  }
  return compared;
}

void RegisterBatchBenchmarks() {
  for (const StateBatch& batch : BatchInputs()) {
    // The same strings serve for the registration and for Speedup below, so a name must change in
    // both places at once. For the input "region3" they are EvaluateStates/region3/loop and
    // EvaluateStates/region3/batch, with a target of 1.5.
    const std::string loop = "EvaluateStates/" + batch.name + "/loop";
    const std::string together = "EvaluateStates/" + batch.name + "/batch";
    benchmark::RegisterBenchmark(loop.c_str(), TimeLoop, &batch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(together.c_str(), TimeBatch, &batch)
        ->Unit(benchmark::kMillisecond);
    Comparison c = Speedup("EvaluateStates vs loop, " + batch.name + " (1e5 states)", loop,
                           together, TargetOf(batch.name));
    // Matches the millisecond unit the benchmarks are registered with; change both together.
    c.unit = "ms";
    AddComparison(c);
    // Each path of lanes on its own: four lanes (AVX2) and eight (AVX-512).
    const std::string avx2 = "EvaluateStates/" + batch.name + "/avx2";
    const std::string avx512 = "EvaluateStates/" + batch.name + "/avx512";
    // Both paths are registered on every machine, because TimePath itself skips one the CPU cannot
    // run.
    benchmark::RegisterBenchmark(avx2.c_str(), TimePath<detail::BatchPath::Avx2>, &batch)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(avx512.c_str(), TimePath<detail::BatchPath::Avx512>, &batch)
        ->Unit(benchmark::kMillisecond);
    // Without the eight-lane path its benchmark is skipped and yields no time to compare, so the
    // comparison is added only where that path can run.
    if (detail::PathAvailable(detail::BatchPath::Avx512)) {
      Comparison lanes =
          Speedup("EvaluateStates, eight lanes vs four, " + batch.name, avx2, avx512);
      lanes.unit = "ms";
      AddComparison(lanes);
    }
  }
  // The full state, without a target: its states take several times as
  // long to put together as the lanes take to compute.
  for (const StateBatch& batch : BatchInputs()) {
    const std::string loop = "StatesFromTP/" + batch.name + "/loop";
    const std::string together = "StatesFromTP/" + batch.name + "/batch";
    benchmark::RegisterBenchmark(loop.c_str(), TimeFullLoop, &batch)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(together.c_str(), TimeFullBatch, &batch)
        ->Unit(benchmark::kMillisecond);
    Comparison c = Speedup("StatesFromTP vs loop, " + batch.name + " (1e5 states)", loop, together);
    c.unit = "ms";
    AddComparison(c);
  }
}

}  // namespace vapomatic::bench
