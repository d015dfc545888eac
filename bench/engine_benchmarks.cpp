#include "engine_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "pairs.hpp"
#include "ratio_reporter.hpp"

namespace vapomatic::bench {
namespace {

// Targets: every derivative sum at least 20 times faster than the plain sum
// (aim 40), the whole request at least 20 times faster than on the plain sums.
constexpr double kSumTarget = 20;
constexpr double kSumAim = 40;
constexpr double kRequestTarget = 20;
constexpr double kEvaluateStateTargetRegion3 = 4;
constexpr double kEvaluateStateTargetRegions12 = 2;

// The ideal-gas pi derivatives of region 2 are closed forms (1/pi, -1/pi^2,
// 0), not sums: there is nothing to gain on them.
bool IsDerivativeSum(std::string_view name) {
  if (name == "Region2Gamma0Pi" || name == "Region2Gamma0PiPi" || name == "Region2Gamma0PiTau") {
    return false;
  }
  const bool ofRegion = name.starts_with("Region");
  const bool ofPotential = name.find("Gamma") != name.npos || name.find("Phi") != name.npos;
  return ofRegion && ofPotential;
}

template <typename Pair>
void RegisterPair(const Pair& pair, double target, double aim) {
  const std::string fast = pair.name + "/fast";
  const std::string reference = pair.name + "/reference";
  benchmark::RegisterBenchmark(fast.c_str(), pair.timeFast, *pair.inputs);
  benchmark::RegisterBenchmark(reference.c_str(), pair.timeReference, *pair.inputs);
  AddComparison(Speedup(pair.name, reference, fast, target, aim));
}

void RegisterEvaluateState(const PairedState& request) {
  const std::string name = request.name + "/EvaluateState";
  benchmark::RegisterBenchmark(name.c_str(), &TimeCalls<&EvaluateState>, *request.inputs);
  const bool region3 = request.name.ends_with("region3");
  const std::string region = request.name.substr(request.name.find('/') + 1);
  AddComparison(Speedup("EvaluateState vs ten calls, " + region, request.name + "/fast", name,
                        region3 ? kEvaluateStateTargetRegion3 : kEvaluateStateTargetRegions12));
}

}  // namespace

void RegisterEngineBenchmarks() {
  for (const PairedScalar& pair : ScalarPairs()) {
    const bool sum = IsDerivativeSum(pair.name);
    RegisterPair(pair, sum ? kSumTarget : 0, sum ? kSumAim : 0);
  }
  for (const PairedState& request : StatePairs()) {
    RegisterPair(request, kRequestTarget, 0);
    RegisterEvaluateState(request);
  }
}

}  // namespace vapomatic::bench
