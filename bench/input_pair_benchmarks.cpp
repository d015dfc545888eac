// The input pairs against the full state from (T, p) of the same states, and
// against the plain way of solving the forward equations: bisection.
#include "input_pair_benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vapomatic/pairs.hpp>
#include <vapomatic/state.hpp>
#include <vapomatic/vapomatic.hpp>

#include "inputs.hpp"
#include "pairs.hpp"
#include "ratio_reporter.hpp"

namespace vapomatic::bench {
namespace {

// At most these times the cost of the full state from (T, p).
constexpr double kIsobarCostTarget = 1.8;   // (p, h) and (p, s)
constexpr double kMollierCostTarget = 2.5;  // (h, s)
// The two-phase part has no table of starts: its search along the tie lines
// is held to the bound of the search as a whole.
constexpr double kMollierTwoPhaseCostTarget = 6.0;

// Each region's (T, p) states made into the inputs of a pair.
enum class Pair { PH, PS, HS };

Inputs PairInputs(const Inputs& states, Pair pair) {
  Inputs out{};
  for (std::size_t k = 0; k < kInputCount; ++k) {
    const StateResult state = StateFromTP(states[k].first, states[k].second);
    const double p = state->pressure;
    switch (pair) {
      case Pair::PH:
        out[k] = {p, state->enthalpy};
        break;
      case Pair::PS:
        out[k] = {p, state->entropy};
        break;
      case Pair::HS:
        out[k] = {state->enthalpy, state->entropy};
        break;
    }
  }
  return out;
}

// Mixtures at 300 K to 600 K (regions 1 and 2 at the ends) and at 640 K
// (region 3), of qualities from 0.1 to 0.9.
const Inputs& Mixtures() {
  static const Inputs mixtures = [] {
    Inputs out{};
    const double temperatures[] = {300.0, 400.0, 500.0, 640.0};
    for (std::size_t k = 0; k < kInputCount; ++k) {
      out[k] = {temperatures[k % 4], 0.1 + 0.1 * static_cast<double>(k)};
    }
    return out;
  }();
  return mixtures;
}

Inputs MixtureInputs(Pair pair) {
  Inputs out{};
  for (std::size_t k = 0; k < kInputCount; ++k) {
    const StateResult state = StateFromTX(Mixtures()[k].first, Mixtures()[k].second);
    switch (pair) {
      case Pair::PH:
        out[k] = {state->pressure, state->enthalpy};
        break;
      case Pair::PS:
        out[k] = {state->pressure, state->entropy};
        break;
      case Pair::HS:
        out[k] = {state->enthalpy, state->entropy};
        break;
    }
  }
  return out;
}

// The mixtures from (T, x) and from (p, x), the baselines of the two-phase part.
const Inputs& MixturesAtPressure() {
  static const Inputs out = [] {
    Inputs mixtures = Mixtures();
    for (auto& m : mixtures) m.first = SaturationPressure(m.first);
    return mixtures;
  }();
  return out;
}

// --- The plain way -------------------------------------------------------

// h and s of (T, p) from the functions of state, and region 5's above
// 1073.15 K.
double ForwardEnthalpy(double T, double p) {
  return T > kMaximumTemperature ? Region5Enthalpy(T, p) : Enthalpy(T, p);
}
double ForwardEntropy(double T, double p) {
  return T > kMaximumTemperature ? Region5Entropy(T, p) : Entropy(T, p);
}

// Bisection in T over the whole isobar, to 1e-12 of T.
template <double (*Forward)(double, double)>
double BisectTemperature(double p, double y) {
  double low = kMinimumTemperature;
  double high = p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature;
  while (high - low > 1e-12 * high) {
    const double middle = 0.5 * (low + high);
    (Forward(middle, p) < y ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

StateResult BisectionPH(double p, double h) {
  return StateFromTP(BisectTemperature<ForwardEnthalpy>(p, h), p);
}
StateResult BisectionPS(double p, double s) {
  return StateFromTP(BisectTemperature<ForwardEntropy>(p, s), p);
}

// Bisection in ln p from 1e-6 bar to 1000 bar along the isentrope, each
// pressure's temperature itself bisected from s.
StateResult BisectionHS(double h, double s) {
  double low = std::log(1e-6);
  double high = std::log(kMaximumPressure);
  while (high - low > 1e-12) {
    const double middle = 0.5 * (low + high);
    const double p = std::exp(middle);
    const double T = BisectTemperature<ForwardEntropy>(p, s);
    (ForwardEnthalpy(T, p) < h ? low : high) = middle;
  }
  const double p = std::exp(0.5 * (low + high));
  return StateFromTP(BisectTemperature<ForwardEntropy>(p, s), p);
}

// --- Registration ----------------------------------------------------------

struct PairFunctions {
  const char* name;
  Pair pair;
  TimingLoop solve;
  TimingLoop bisect;
  double target;
};

const PairFunctions kPairs[] = {
    {"(p,h)", Pair::PH, &TimeCalls<&StateFromPH>, &TimeCalls<&BisectionPH>, kIsobarCostTarget},
    {"(p,s)", Pair::PS, &TimeCalls<&StateFromPS>, &TimeCalls<&BisectionPS>, kIsobarCostTarget},
    {"(h,s)", Pair::HS, &TimeCalls<&StateFromHS>, &TimeCalls<&BisectionHS>, kMollierCostTarget},
};

void RegisterRegion(const std::string& region, const Inputs& states) {
  for (const PairFunctions& f : kPairs) {
    // The inputs live as long as the benchmarks that read them.
    static std::vector<Inputs> kept;
    kept.reserve(16);
    kept.push_back(PairInputs(states, f.pair));
    const std::string solve = std::string("InputPair/") + region + "/" + f.name;
    const std::string bisect = solve + "/bisection";
    benchmark::RegisterBenchmark(solve.c_str(), f.solve, kept.back());
    benchmark::RegisterBenchmark(bisect.c_str(), f.bisect, kept.back());
    AddComparison(CostRatio(std::string(f.name) + " vs full state, " + region,
                            "FullState/" + region, solve, f.target));
    AddComparison(Speedup(std::string(f.name) + " vs bisection, " + region, bisect, solve));
  }
}

StateResult MixtureFromTX(double T, double x) { return StateFromTX(T, x); }
StateResult MixtureFromPX(double p, double x) { return StateFromPX(p, x); }

void RegisterMixtures() {
  static const Inputs ph = MixtureInputs(Pair::PH);
  static const Inputs ps = MixtureInputs(Pair::PS);
  static const Inputs hs = MixtureInputs(Pair::HS);
  benchmark::RegisterBenchmark("Mixture/(T,x)", &TimeCalls<&MixtureFromTX>, Mixtures());
  benchmark::RegisterBenchmark("Mixture/(p,x)", &TimeCalls<&MixtureFromPX>, MixturesAtPressure());
  benchmark::RegisterBenchmark("InputPair/two-phase/(p,h)", &TimeCalls<&StateFromPH>, ph);
  benchmark::RegisterBenchmark("InputPair/two-phase/(p,s)", &TimeCalls<&StateFromPS>, ps);
  benchmark::RegisterBenchmark("InputPair/two-phase/(h,s)", &TimeCalls<&StateFromHS>, hs);
  AddComparison(CostRatio("(p,h) vs (p,x), two-phase", "Mixture/(p,x)", "InputPair/two-phase/(p,h)",
                          kIsobarCostTarget));
  AddComparison(CostRatio("(p,s) vs (p,x), two-phase", "Mixture/(p,x)", "InputPair/two-phase/(p,s)",
                          kIsobarCostTarget));
  AddComparison(CostRatio("(h,s) vs (T,x), two-phase", "Mixture/(T,x)", "InputPair/two-phase/(h,s)",
                          kMollierTwoPhaseCostTarget));
}

}  // namespace

void RegisterInputPairBenchmarks() {
  using namespace inputs;
  RegisterRegion("region1", Region1States());
  RegisterRegion("region2", Region2States());
  RegisterRegion("region3", Region3States());
  RegisterRegion("region5", Region5States());
  RegisterMixtures();
}

}  // namespace vapomatic::bench
