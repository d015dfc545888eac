// The partial derivatives of a made state, and the state from the pairs of
// a given temperature or density against the full state from (T, p) of the
// same states.
#include "derivative_and_pair_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <vapomatic/pairs.hpp>
#include <vapomatic/state.hpp>
#include <vector>

#include "inputs.hpp"
#include "pairs.hpp"
#include "ratio_reporter.hpp"

namespace vapomatic::bench {
namespace {

// The derivatives that flow solvers ask for, taken in turn.
struct Triple {
  Variable of, wrt, held;
};
constexpr std::array<Triple, 4> kTriples{{
    {Variable::Density, Variable::Enthalpy, Variable::Pressure},
    {Variable::Density, Variable::Pressure, Variable::Enthalpy},
    {Variable::Temperature, Variable::Pressure, Variable::Enthalpy},
    {Variable::Pressure, Variable::Temperature, Variable::Volume},
}};

std::vector<WaterState> MadeStates(const Inputs& states) {
  std::vector<WaterState> made;
  for (const Arguments& a : states) made.push_back(*StateFromTP(a.first, a.second));
  return made;
}

// A derivative of a state already made: what a solver pays per derivative
// once it has the state.
void TimeDerivative(benchmark::State& state, const std::vector<WaterState>& made) {
  std::size_t next = 0;
  for (auto _ : state) {
    const Triple& t = kTriples[next % kTriples.size()];
    const Result<double> d = Derivative(made[next % made.size()], t.of, t.wrt, t.held);
    benchmark::DoNotOptimize(d);
    ++next;
  }
}

void RegisterDerivatives() {
  using namespace inputs;
  static const std::vector<WaterState> region1 = MadeStates(Region1States());
  static const std::vector<WaterState> region3 = MadeStates(Region3States());
  static const std::vector<WaterState> mixtures = [] {
    std::vector<WaterState> out;
    for (const double T : {300.0, 400.0, 500.0, 640.0}) out.push_back(*StateFromTX(T, 0.4));
    return out;
  }();
  benchmark::RegisterBenchmark("Derivative/region1", &TimeDerivative, region1);
  benchmark::RegisterBenchmark("Derivative/region3", &TimeDerivative, region3);
  // A mixture's derivatives make its saturated ends first.
  benchmark::RegisterBenchmark("Derivative/two-phase", &TimeDerivative, mixtures);
}

}  // namespace

void RegisterDerivativeAndPairBenchmarks() { RegisterDerivatives(); }

}  // namespace vapomatic::bench
