#include "state_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vapomatic/state.hpp>

#include "inputs.hpp"
#include "pairs.hpp"
#include "ratio_reporter.hpp"

namespace vapomatic::bench {
namespace {

// The full state adds the speed of sound, alpha_v, kappa_T and the derived
// transport properties to what EvaluateState forms from the same sums.
constexpr double kFullStateCostTarget = 1.3;

StateResult SaturatedLiquid(double T, double /*unused*/) { return SaturatedLiquidAtTemperature(T); }
StateResult SaturatedVapour(double T, double /*unused*/) { return SaturatedVapourAtTemperature(T); }

void RegisterFullState(const std::string& region, const Inputs& inputs) {
  const std::string name = "FullState/" + region;
  benchmark::RegisterBenchmark(name.c_str(), &TimeCalls<&StateFromTP>, inputs);
  if (region == "region5") return;  // EvaluateState has no region 5
  AddComparison(CostRatio("Full state vs EvaluateState, " + region,
                          "TenCallRequest/" + region + "/EvaluateState", name,
                          region == "region3" ? 0 : kFullStateCostTarget));
}

}  // namespace

void RegisterStateBenchmarks() {
  using namespace inputs;
  RegisterFullState("region1", Region1States());
  RegisterFullState("region2", Region2States());
  RegisterFullState("region3", Region3States());
  RegisterFullState("region5", Region5States());
  // 300 K to 600 K from regions 1 and 2; 640 K from the two region 3 roots.
  benchmark::RegisterBenchmark("SaturatedLiquid", &TimeCalls<&SaturatedLiquid>,
                               SaturationTemperatures());
  benchmark::RegisterBenchmark("SaturatedVapour", &TimeCalls<&SaturatedVapour>,
                               SaturationTemperatures());
}

}  // namespace vapomatic::bench
