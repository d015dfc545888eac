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

// --- The pairs of a given temperature or density -------------------------

// At most these times the cost of the full state from (T, p) of the same
// states.
constexpr double kRegion3TRhoCostTarget = 1.2;
constexpr double kPairCostTarget = 4.0;

enum class Pair { TRho, PRho, RhoU, TS, TH };

Inputs PairInputs(const Inputs& states, Pair pair) {
  Inputs out{};
  for (std::size_t k = 0; k < kInputCount; ++k) {
    const WaterState s = *StateFromTP(states[k].first, states[k].second);
    switch (pair) {
      case Pair::TRho:
        out[k] = {s.temperature, s.density};
        break;
      case Pair::PRho:
        out[k] = {s.pressure, s.density};
        break;
      case Pair::RhoU:
        out[k] = {s.density, s.internalEnergy};
        break;
      case Pair::TS:
        out[k] = {s.temperature, s.entropy};
        break;
      case Pair::TH:
        out[k] = {s.temperature, s.enthalpy};
        break;
    }
  }
  return out;
}

// Where liquid shares (T, s) or (T, h) with a wet mixture or with a denser
// liquid, the hint names the state's own side, as a caller who knows it
// would.
StateResult LiquidTS(double T, double s) { return StateFromTS(T, s, PhaseHint::Liquid); }
StateResult LiquidTH(double T, double h) { return StateFromTH(T, h, PhaseHint::Liquid); }
StateResult VapourTS(double T, double s) { return StateFromTS(T, s, PhaseHint::Vapour); }
StateResult VapourTH(double T, double h) { return StateFromTH(T, h, PhaseHint::Vapour); }
StateResult TRho(double T, double rho) { return StateFromTRho(T, rho); }
StateResult PRho(double p, double rho) { return StateFromPRho(p, rho); }
StateResult RhoU(double rho, double u) { return StateFromRhoU(rho, u); }

void RegisterPairs(const std::string& region, const Inputs& states, bool liquid) {
  struct Timed {
    const char* name;
    Pair pair;
    TimingLoop loop;
  };
  const Timed timed[] = {
      {"(T,rho)", Pair::TRho, &TimeCalls<&TRho>},
      {"(p,rho)", Pair::PRho, &TimeCalls<&PRho>},
      {"(rho,u)", Pair::RhoU, &TimeCalls<&RhoU>},
      {"(T,s)", Pair::TS, liquid ? &TimeCalls<&LiquidTS> : &TimeCalls<&VapourTS>},
      {"(T,h)", Pair::TH, liquid ? &TimeCalls<&LiquidTH> : &TimeCalls<&VapourTH>},
  };
  static std::vector<Inputs> kept;
  kept.reserve(32);
  for (const Timed& t : timed) {
    kept.push_back(PairInputs(states, t.pair));
    const std::string name = std::string("InputPair/") + region + "/" + t.name;
    benchmark::RegisterBenchmark(name.c_str(), t.loop, kept.back());
    // (T, rho) outside region 3 and (p, rho) are printed without a target.
    const double target = t.pair == Pair::TRho
                              ? (region == "region3" ? kRegion3TRhoCostTarget : 0.0)
                          : t.pair == Pair::PRho ? 0.0
                                                 : kPairCostTarget;
    AddComparison(CostRatio(std::string(t.name) + " vs full state, " + region,
                            "FullState/" + region, name, target));
  }
}

}  // namespace

void RegisterDerivativeAndPairBenchmarks() {
  using namespace inputs;
  RegisterDerivatives();
  RegisterPairs("region1", Region1States(), true);
  RegisterPairs("region2", Region2States(), false);
  RegisterPairs("region3", Region3States(), true);
  RegisterPairs("region5", Region5States(), false);
}

}  // namespace vapomatic::bench
