// The state from (T, rho), (T, v), (p, rho), (p, v), (rho, u), (u, v), (T, s)
// and (T, h): round trips from states of every region and from mixtures,
// the states that share their inputs, and the errors of inputs that no
// state has.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

struct Point {
  double T, p;
};

// States of every region from (T, p): 273.16 K to 2273.15 K, 1e-3 bar to
// 1000 bar, a few hundred of them (the grid avoids 273.15 K itself, where
// the liquid's density maximum gives a second state at the range's edge).
std::vector<Point> Grid() {
  std::vector<Point> grid;
  for (double T = 273.16; T <= 2273.15; T += T < 1073.15 ? 11.3 : 97.0) {
    for (double e = -3.0; e <= 3.0; e += 0.17)
      grid.push_back({T, std::min(std::pow(10.0, e), 1000.0)});
  }
  // The critical point, where the dome closes on the critical isotherm.
  grid.push_back({647.096, 220.64});
  return grid;
}

// The inputs that a pair takes from a state, and the pair itself. Where
// several states share the inputs the hint asks for the state's own side.
struct PairCase {
  const char* name;
  double (*first)(const WaterState&);
  double (*second)(const WaterState&);
  StateResult (*solve)(double, double, PhaseHint);
  // The scale below which the second input's tolerance is absolute (the
  // first's is u's, 1e-9 kJ/kg, for (u, v)).
  double scale;
};

double FirstScale(const PairCase& pair);

double TemperatureOf(const WaterState& s) { return s.temperature; }
double PressureOf(const WaterState& s) { return s.pressure; }
double DensityOf(const WaterState& s) { return s.density; }
double VolumeOf(const WaterState& s) { return s.specificVolume; }
double EnergyOf(const WaterState& s) { return s.internalEnergy; }
double EnthalpyOf(const WaterState& s) { return s.enthalpy; }
double EntropyOf(const WaterState& s) { return s.entropy; }

const PairCase kPairs[] = {
    {"(T,rho)", TemperatureOf, DensityOf,
     [](double T, double rho, PhaseHint) { return StateFromTRho(T, rho); }, 0.0},
    {"(T,v)", TemperatureOf, VolumeOf,
     [](double T, double v, PhaseHint) { return StateFromTV(T, v); }, 0.0},
    {"(p,rho)", PressureOf, DensityOf,
     [](double p, double rho, PhaseHint hint) { return StateFromPRho(p, rho, hint); }, 0.0},
    {"(p,v)", PressureOf, VolumeOf,
     [](double p, double v, PhaseHint hint) { return StateFromPV(p, v, hint); }, 0.0},
    {"(rho,u)", DensityOf, EnergyOf,
     [](double rho, double u, PhaseHint) { return StateFromRhoU(rho, u); }, 1000.0},
    {"(u,v)", EnergyOf, VolumeOf, [](double u, double v, PhaseHint) { return StateFromUV(u, v); },
     0.0},
    {"(T,s)", TemperatureOf, EntropyOf,
     [](double T, double s, PhaseHint hint) { return StateFromTS(T, s, hint); }, 1.0},
    {"(T,h)", TemperatureOf, EnthalpyOf,
     [](double T, double h, PhaseHint hint) { return StateFromTH(T, h, hint); }, 1000.0},
};

double FirstScale(const PairCase& pair) { return pair.first == EnergyOf ? 1000.0 : 0.0; }

double Relative(double actual, double expected, double scale) {
  return std::fabs(actual - expected) / std::max(std::fabs(expected), scale);
}

// The hint that names a state's side: the denser of several states for a
// liquid (on an isobar, the colder), the lightest for a vapour.
PhaseHint HintOf(const WaterState& s, const PairCase& pair) {
  if (std::string_view(pair.name) == "(p,rho)" || std::string_view(pair.name) == "(p,v)") {
    // Cold liquid on either side of its density maximum near 277 K.
    return s.temperature < 277.0 ? PhaseHint::Liquid : PhaseHint::Vapour;
  }
  return s.phase == Phase::Vapour ? PhaseHint::Vapour : PhaseHint::Liquid;
}

// Every state found gives back both inputs: the first to 1e-12 (exactly
// for T and p), the second to 1e-12 relative. The worst error of each region
// is printed, the figure the solvers are held to.
TEST(DensityPairs, RoundTripsFromEveryRegion) {
  const std::vector<Point> grid = Grid();
  for (const PairCase& pair : kPairs) {
    SCOPED_TRACE(pair.name);
    std::array<double, 6> worst{};
    int states = 0;
    for (const Point& at : grid) {
      const StateResult made = StateFromTP(at.T, at.p);
      if (!made) continue;
      const double a = pair.first(*made);
      const double b = pair.second(*made);
      const StateResult found = pair.solve(a, b, HintOf(*made, pair));
      ASSERT_TRUE(found) << at.T << " K, " << at.p << " bar: " << found.error().message();
      ++states;
      const double firstError = Relative(pair.first(*found), a, FirstScale(pair));
      const double secondError = Relative(pair.second(*found), b, pair.scale);
      EXPECT_LE(firstError, 1e-12) << at.T << " K, " << at.p << " bar";
      EXPECT_LE(secondError, 1e-12) << at.T << " K, " << at.p << " bar";
      if (pair.first == TemperatureOf || pair.first == PressureOf) {
        EXPECT_EQ(pair.first(*found), a) << at.T << " K, " << at.p << " bar";
      }
      auto& w = worst[static_cast<std::size_t>(made->region)];
      w = std::max({w, firstError, secondError});
    }
    std::printf("%-8s %4d states, worst relative error: region 1 %.2g, 2 %.2g, 3 %.2g, 5 %.2g\n",
                pair.name, states, worst[1], worst[2], worst[3], worst[5]);
  }
}

// Mixtures of regions 1 and 2 below 623.15 K and of region 3 above: the
// same mixture, its quality to 1e-9. (Not at 623.15 K itself: there the
// mixture at the saturation pressure has the ends of region 3 or those of
// regions 1 and 2, as the saturation temperature rounds.)
TEST(DensityPairs, RoundTripsFromMixtures) {
  for (const PairCase& pair : kPairs) {
    SCOPED_TRACE(pair.name);
    double worst = 0.0;
    for (const double T : {273.16, 300.0, 373.15, 500.0, 600.0, 623.0, 630.0, 640.0, 646.0}) {
      for (const double x : {0.001, 0.1, 0.5, 0.9, 0.999}) {
        const WaterState made = *StateFromTX(T, x);
        const double a = pair.first(made);
        const double b = pair.second(made);
        const StateResult found = pair.solve(a, b, PhaseHint::Vapour);
        ASSERT_TRUE(found) << T << " K, x = " << x << ": " << found.error().message();
        EXPECT_EQ(found->region, 4) << T << " K, x = " << x;
        ASSERT_TRUE(found->quality);
        EXPECT_NEAR(*found->quality, x, 1e-9) << T << " K";
        worst = std::max({worst, Relative(pair.first(*found), a, FirstScale(pair)),
                          Relative(pair.second(*found), b, pair.scale)});
      }
    }
    EXPECT_LE(worst, 1e-12);
    std::printf("%-8s mixtures, worst relative error %.2g\n", pair.name, worst);
  }
}

// A vessel heated at constant volume: the isochore crosses the dome, and
// (T, rho) and (rho, u) agree on the state at every step.
TEST(DensityPairs, AVesselHeatedAtConstantVolume) {
  constexpr double kRho = 100.0;  // 100 kg in 1 m^3
  double lastU = -1e300;
  // Up to 1073.15 K: 100 kg/m^3 is denser than region 5 has at 500 bar.
  for (double T = 293.15; T <= 1073.15; T += 20.0) {
    const StateResult byT = StateFromTRho(T, kRho);
    ASSERT_TRUE(byT) << T << ": " << byT.error().message();
    EXPECT_GT(byT->internalEnergy, lastU) << "u rises with T on an isochore";
    lastU = byT->internalEnergy;
    const StateResult byU = StateFromRhoU(kRho, byT->internalEnergy);
    ASSERT_TRUE(byU) << T;
    EXPECT_NEAR(byU->temperature, T, 1e-9 * T);
    EXPECT_EQ(byU->region, byT->region);
  }
  // Wet up to the temperature where the saturated vapour is this dense
  // (about 618 K), superheated vapour beyond.
  EXPECT_EQ(StateFromTRho(573.15, kRho)->region, 4);
  EXPECT_EQ(StateFromTRho(633.15, kRho)->phase, Phase::Vapour);
}

// Region 3 from its own equation: the density is the input itself, and the
// state is the one StateFromTP makes at the pressure that density has.
TEST(DensityPairs, Region3TakesTheDensityAsGiven) {
  for (const double T : {650.0, 700.0, 800.0}) {
    const double b23 = B23Pressure(T);
    for (const double p : {1.02 * b23, 0.5 * (b23 + 1000.0), 1000.0}) {
      const double rho = StateFromTP(T, p)->density;
      const StateResult state = StateFromTRho(T, rho);
      ASSERT_TRUE(state) << T << " K, " << rho << ": " << state.error().message();
      EXPECT_EQ(state->region, 3);
      EXPECT_EQ(state->density, rho);
      EXPECT_EQ(state->temperature, T);
      EXPECT_NEAR(state->pressure, p, 1e-9 * p);
    }
  }
}

// Where several states share the inputs: the error names the lightest and
// the densest (by their pressure on an isotherm, their temperature on an
// isobar), and each hint picks its side's state, which gives back the
// inputs.
TEST(DensityPairs, SharedInputsNeedAHint) {
  struct Case {
    const char* name;
    StateResult (*solve)(double, double, PhaseHint);
    double a, b;
    const char* message;
    double liquidAt, vapourAt;  // the pressure (isotherm) or temperature (isobar) each hint picks
    int liquidRegion, vapourRegion;
  };
  const auto ts = [](double T, double s, PhaseHint h) { return StateFromTS(T, s, h); };
  const auto th = [](double T, double h, PhaseHint hint) { return StateFromTH(T, h, hint); };
  const auto prho = [](double p, double rho, PhaseHint h) { return StateFromPRho(p, rho, h); };
  const double s275 = StateFromTP(275.0, 10.0)->entropy;
  const double h450 = StateFromTP(450.0, 100.0)->enthalpy;
  const double h550 = StateFromTP(550.0, 200.0)->enthalpy;
  const double rho275 = StateFromTP(275.0, 10.0)->density;
  const Case cases[] = {
      // Cold liquid: s rises with p up to alpha_v = 0, then falls; and a
      // mixture with a trace of vapour has the same s.
      {"(T,s) at 275 K", ts, 275.0, s275,
       "has 3 states, from 0.00698454 bar to 199.312 bar; a phase hint picks one", 199.312,
       0.00698454, 1, 4},
      // Liquid below about 500 K: h rises with p above the saturated
      // liquid's, which a wet mixture shares.
      {"(T,h) at 450 K", th, 450.0, h450,
       "has 2 states, at 9.32041 bar and 100 bar; a phase hint picks one", 100.0, 9.32041, 1, 4},
      // Hot liquid: h falls with p to a minimum, then rises.
      {"(T,h) at 550 K", th, 550.0, h550,
       "has 2 states, at 200 bar and 538.09 bar; a phase hint picks one", 538.09, 200.0, 1, 1},
      // The density maximum near 277 K on an isobar.
      {"(p,rho) at 10 bar", prho, 10.0, rho275,
       "has 2 states, at 275 K and 278.905 K; a phase hint picks one", 275.0, 278.905, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StateResult none = c.solve(c.a, c.b, PhaseHint::None);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().kind(), StateError::Kind::NoSolution);
    const std::string message(none.error().message());
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    const bool isobar = c.solve == +prho;
    for (const PhaseHint hint : {PhaseHint::Liquid, PhaseHint::Vapour}) {
      const StateResult picked = c.solve(c.a, c.b, hint);
      ASSERT_TRUE(picked) << picked.error().message();
      const bool liquid = hint == PhaseHint::Liquid;
      const double at = isobar ? picked->temperature : picked->pressure;
      EXPECT_NEAR(at, liquid ? c.liquidAt : c.vapourAt, 1e-5 * at);
      EXPECT_EQ(picked->region, liquid ? c.liquidRegion : c.vapourRegion);
      const double given = c.solve == +ts   ? picked->entropy
                           : c.solve == +th ? picked->enthalpy
                                            : picked->density;
      EXPECT_LE(Relative(given, c.b, 1.0), 1e-12);
    }
  }
  // A single state needs no hint, and a hint does not move it.
  const double h = StateFromTP(700.0, 50.0)->enthalpy;
  EXPECT_EQ(StateFromTH(700.0, h, PhaseHint::Liquid)->pressure, StateFromTH(700.0, h)->pressure);
}

// A hint takes the lightest of the states that share (T, s) or (T, h), or
// the densest, however it is found: for every state of the grid, the state
// that the vapour's hint gives lies at its pressure or below it, the
// liquid's at it or above, and each gives back the value. (Where one state
// alone has the value, both hints give it.) The extremes are searched from
// the isotherm's outer ends; a search that stopped at the nearer of two
// states on a piece with a turning point would fail here.
TEST(DensityPairs, HintsPickTheLightestAndTheDensestState) {
  struct Pair {
    const char* name;
    double (*value)(const WaterState&);
    Variable variable;
    StateResult (*solve)(double, double, PhaseHint);
    double scale;
  };
  const Pair pairs[] = {
      {"(T,s)", EntropyOf, Variable::Entropy,
       [](double T, double s, PhaseHint h) { return StateFromTS(T, s, h); }, 1.0},
      {"(T,h)", EnthalpyOf, Variable::Enthalpy,
       [](double T, double h, PhaseHint k) { return StateFromTH(T, h, k); }, 1000.0},
  };
  std::vector<Point> grid = Grid();
  // Hot liquid's h, which falls with p to a minimum and rises again, and
  // cold liquid's s, which rises with p to a maximum: both sides of the
  // turning points, and dense steam near the B23 line.
  for (const double T : {274.0, 276.0, 500.0, 550.0, 600.0, 620.0, 650.0, 700.0, 860.0}) {
    for (const double p : {0.5, 5.0, 20.0, 100.0, 150.0, 200.0, 300.0, 500.0, 700.0, 999.0}) {
      grid.push_back({T, p});
    }
  }
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    for (const Point& at : grid) {
      const StateResult made = StateFromTP(at.T, at.p);
      if (!made) continue;
      const double y = pair.value(*made);
      // Two states that both give back y to 1e-12 may lie apart by as much
      // as that allows in p where y hardly changes with p (h of dilute
      // steam): the pressures are compared to that width.
      const Result<double> slope =
          Derivative(*made, pair.variable, Variable::Pressure, Variable::Temperature);
      ASSERT_TRUE(slope);
      const double width =
          1e-9 * at.p + 2e-12 * std::max(std::fabs(y), pair.scale) / std::fabs(*slope);
      const StateResult lightest = pair.solve(at.T, y, PhaseHint::Vapour);
      const StateResult densest = pair.solve(at.T, y, PhaseHint::Liquid);
      ASSERT_TRUE(lightest && densest) << at.T << " K, " << at.p << " bar";
      EXPECT_LE(lightest->pressure, made->pressure + width) << at.T << " K, " << at.p << " bar";
      EXPECT_GE(densest->pressure, made->pressure - width) << at.T << " K, " << at.p << " bar";
      EXPECT_LE(Relative(pair.value(*lightest), y, pair.scale), 1e-12) << at.T << " K, " << at.p;
      EXPECT_LE(Relative(pair.value(*densest), y, pair.scale), 1e-12) << at.T << " K, " << at.p;
      if (pair.solve(at.T, y, PhaseHint::None)) {
        EXPECT_NEAR(lightest->pressure, made->pressure, width) << at.T << " K, " << at.p;
        EXPECT_NEAR(densest->pressure, made->pressure, width) << at.T << " K, " << at.p;
      }
    }
  }
}

// States at the edges where the equations' rounding parts them from the
// pieces that the searches lay out: each comes back from its pair with any
// hint, giving back both inputs. Saturated states at their own pressure
// (the isobar's saturation temperature misses their T by an ulp, and with
// it the pieces' ends their density); the critical isobar a few 1e-11 K
// below Tc, where the saturation line and region 3's critical point part by
// a few 1e-9 bar; and liquid an ulp below 1000 bar, whose s lies above the
// isotherm's value at 1000 bar by an ulp's worth of rounding only (and
// liquid an ulp above 273.15 K, whose density so lies above the isobar's
// highest). Each comes back from its (rho, u) too.
TEST(DensityPairs, StatesAtTheEdgesComeBack) {
  struct Case {
    const char* name;
    StateResult made;
    bool isobar;       // (p, rho), else (T, s) and (T, h)
    bool rhoU = true;  // and (rho, u)
    bool none = true;  // (p, rho) without a hint too (one state only)
  };
  const Case cases[] = {
      {"saturated vapour at 464 K", StateFromTX(464.01562500001239, 1.0), true},
      {"saturated liquid at 464 K", StateFromTX(464.01562500001239, 0.0), true},
      {"saturated vapour at 300 K", StateFromTX(300.0, 1.0), true},
      {"saturated liquid at 500 K", StateFromTX(500.0, 0.0), true},
      {"saturated liquid at 545 K", StateFromTX(544.87597702234063, 0.0), true},
      // Saturated liquid whose isochore meets the dome's end at its own T,
      // where the pressure found lies below the saturation pressure by the
      // rounding of exp(ln p), on the vapour's side of the line.
      {"saturated liquid at 295 K", StateFromTX(294.99000000000029, 0.0), true},
      {"saturated liquid at 296 K", StateFromTX(296.10000000000031, 0.0), true},
      {"saturated liquid at 586 K", StateFromTX(585.81000000000381, 0.0), true},
      // Liquid a few ulps of p above the line, whose density lies inside the
      // dome's ends at its pressure by their rounding: one state, the
      // mixture's, even without a hint.
      {"liquid a few ulps above the line at 355 K",
       StateFromTP(354.77924263008401, 0.50630632942007692), true},
      {"liquid a few ulps above the line at 277 K",
       StateFromTP(277.41383899787917, 0.0082876923173060054), true},
      // The dome's ends above 640 K, whose densities those at the saturation
      // temperature of their pressure (a few 1e-11 K off) miss by more than
      // 1e-12.
      {"saturated vapour at 643 K", StateFromTX(643.16000000000452, 1.0), true},
      {"saturated vapour at 646 K", StateFromTX(646.12000000000455, 1.0), true},
      {"saturated liquid at 645 K", StateFromTX(645.01000000000454, 0.0), true},
      {"saturated liquid at 646 K", StateFromTX(646.49000000000456, 0.0), true},
      // And so within 1e-3 K below Tc, at the dome's ends and inside it.
      // There the ends carry a rounding that changes from one ulp of T to
      // the next, and the isochore's u in the dome scatters by about the
      // answer's tolerance: (rho, u) of such a state comes back from a T a
      // few ulps from its own, or from region 3 beside the dome or above Tc.
      {"saturated liquid 7e-4 K below Tc", StateFromTX(647.09532175910192, 0.0), true},
      {"a mixture 5e-4 K below Tc", StateFromTX(647.0955, 0.3), true},
      {"a mixture 7e-5 K below Tc", StateFromTX(647.09592557495989, 0.5), true},
      {"a mixture 2e-8 K below Tc", StateFromTX(647.09597897577157, 0.451215), true},
      // (Its density at its pressure lies inside the dome's ends there by
      // their rounding: the mixture and region 3 beside it are one state.)
      {"saturated vapour 4e-5 K below Tc", StateFromTX(647.09596895032087, 1.0), true},
      {"saturated liquid 4e-6 K below Tc", StateFromTX(647.09599379291262, 0.0), true},
      {"saturated vapour 4 ulps below Tc", StateFromTX(647.09599999999955, 1.0), true},
      {"a mixture 2 ulps below Tc", StateFromTX(647.09599999999978, 0.99954993847375173), true},
      // Two where the ends' rounding jumps, whose nearest T that gives back
      // both lies 604 and 1352 ulps from the bisection's end at the jump.
      {"a mixture 3.5e-5 K below Tc", StateFromTX(647.09596504954959, 0.76428263179591927), true},
      {"another mixture 3.5e-5 K below Tc", StateFromTX(647.09596505014929, 0.805325399643119),
       true},
      // Region 3 as StateFromTP gives it 8e-10 K below Tc, of a density
      // inside the dome's ends: its pressure lies within the ends' own
      // tolerance of the saturation pressure, and its u between the
      // mixture's at Tc and region 3's there.
      {"region 3 inside the dome's ends 8e-10 K below Tc",
       StateFromTP(647.09599999924308, 220.63999999955661), true},
      // The seam of regions 1 and 3 at 623.15 K: region 3 a few ulps above
      // it, whose pressure region 3's equation at 623.15 K already passes by
      // rounding; region 1 a few ulps below it, whose density region 1's end
      // at 623.15 K misses by rounding; a mixture a few ulps below it, whose
      // pressure's saturation temperature rounds to 623.15 K, where the
      // dome's ends are region 3's.
      {"region 3 an ulp above 623.15 K", StateFromTP(623.15000000000111, 488.89534699000149), true},
      {"region 3 near 623.15 K at 280 bar", StateFromTP(623.15000000000055, 279.6978935503368),
       true},
      // And one whose own pressure at its density parts from p by a hair
      // over 1e-12 (its density found to 3e-13).
      {"region 3 an ulp above 623.15 K at 172 bar",
       StateFromTP(623.15000000000009, 172.09349636502878), true},
      {"region 1 just below 623.15 K", StateFromTP(623.1499999999977, 167.8738625440028), true},
      // Region 3 two ulps above 623.15 K just below 1000 bar: region 3's u
      // at its first T, an ulp above 623.15 K, already reaches the state's
      // by rounding (and region 1's isochore, of the same density, ends at
      // 1000 bar 0.012 K below 623.15 K).
      {"region 3 two ulps above 623.15 K at 1000 bar",
       StateFromTP(623.1500000000002, 999.99999999999955), true},
      {"a mixture just below 623.15 K", StateFromTX(623.14999999999827, 0.5), true},
      {"vapour of a mixture just below 623.15 K", StateFromTX(623.14999999999918, 0.9), true},
      // Saturated liquid a few ulps above 623.15 K, where the saturation and
      // B23 lines meet: its pressure lies below the B23 line's by their
      // rounding, and region 3's isochore meets its u a few ulps off its T.
      // Its saturated vapour's density is also region 2's a few mK above,
      // where the B23 line starts region 2, by the equations' parting: one
      // state, the mixture's, without a hint too.
      {"saturated vapour 2e-12 K above 623.15 K", StateFromTX(623.15000000000214, 1.0), true},
      {"saturated liquid 3 ulps above 623.15 K", StateFromTX(623.15000000000032, 0.0), true},
      {"saturated liquid 6e-12 K above 623.15 K", StateFromTX(623.15000000000634, 0.0), true},
      // Liquid a few ulps above 273.15 K just above the lowest saturation
      // pressure, whose density the isobar's end at 273.15 K misses by
      // rounding only.
      // (Its density is also a mixture's with a trace of vapour, at the
      // saturation temperature of its pressure, where the liquid is denser.)
      {"liquid just above 273.15 K at 0.006 bar",
       StateFromTP(273.15000000000015, 0.0061121299999999995), true, true, false},
      // Mixtures within 1e-6 K of 273.15 K, whose pressure lies below the
      // 0.00611213 bar from which SaturationTemperature serves but on the
      // saturation line of the saturated states.
      {"a mixture 4e-8 K above 273.15 K", StateFromTX(273.15000003860558, 0.5), true},
      {"saturated vapour 4e-8 K above 273.15 K", StateFromTX(273.15000003860558, 1.0), true},
      {"saturated vapour 1e-9 K above 273.15 K", StateFromTX(273.150000001, 1.0), true},
      // Region 3 liquid 4e-4 K below Tc a few ulps below the line's
      // pressure at its T: the saturation temperature of its pressure lies
      // 3e-11 K above its T, and its density beyond the dome's end there.
      {"liquid a few ulps below the line 4e-4 K below Tc",
       StateFromTP(647.09558133147061, 220.63887739443101), true},
      // A mixture 7e-10 K below Tc, whose saturation pressure rounds a hair
      // above 220.64 bar, on an isobar that the layout gives no dome.
      {"a mixture above 220.64 bar 7e-10 K below Tc",
       StateFromTX(647.09599999925467, 0.98955028082466467), true},
      {"critical isobar below Tc", StateFromTP(647.09599999999045, 220.64), true},
      {"at the critical point", StateFromTP(647.096, 220.64), true},
      {"the saturation line's end", StateFromTX(647.096, 0.5), true},
      // The dome an ulp above 623.15 K, where the B23 line's pressure rounds
      // above the saturation pressure: region 3's vapour has no piece there,
      // and no false root in the dome's unstable part.
      {"saturated liquid an ulp above 623.15 K", StateFromTX(623.15000000000009, 0.0), false},
      {"a mixture an ulp above 623.15 K", StateFromTX(623.15000000000009, 0.5), false},
      {"liquid an ulp below 1000 bar", StateFromTP(300.00024342909086, 999.99999999999966), false},
      {"liquid at 1000 bar", StateFromTP(300.0, 1000.0), false},
      // Region 3 below Tc an ulp below 1000 bar: the isotherm's end there,
      // from region 3's density at 1000 bar, misses s and h by 2e-13.
      {"region 3 an ulp below 1000 bar", StateFromTP(631.32795950661603, 999.99999999999955),
       false},
      // Its isochore's root in T lies above 1000 bar by the search's 1e-13.
      {"region 3 near 623.15 K an ulp below 1000 bar", StateFromTP(623.15035, 999.99999999999966),
       false},
      // Steam above 863.15 K a few ulps below 1000 bar, whose s or h lies
      // beyond the isotherm's value at 1000 bar by rounding only: the
      // vapour's piece, left one point wide, has that end's value at the
      // made end, not at 1e-300 bar.
      {"steam at 880 K an ulp below 1000 bar", StateFromTP(879.94873125104903, 999.99999999999955),
       false},
      {"steam at 907 K an ulp below 1000 bar", StateFromTP(907.2955554585842, 999.99999999999943),
       false},
      // The corner of region 2 at 863.15 K and 1000 bar, where the B23
      // line, the isotherm's region 2 end, rounds a few ulps above 1000 bar.
      {"steam at 863.15 K and 1000 bar", StateFromTP(863.15, 1000.0), false},
      // Steam at 1000 bar, whose isochore's root in region 2 lies above 1000
      // bar by rounding only; and steam a few mK above 863.15 K just below
      // 1000 bar, denser than 322 kg/m^3, where the isochore leaves 1000 bar
      // within a few mK of 863.15 K.
      {"steam at 930 K and 1000 bar", StateFromTP(929.79478513076003, 1000.0), false},
      {"steam 2 mK above 863.15 K below 1000 bar",
       StateFromTP(863.15209846937705, 999.99999927906561), false},
      // An ulp above 273.15 K at 834 bar: its density lies above the
      // isobar's highest, at 273.15 K, by rounding only.
      {"liquid an ulp above 273.15 K", StateFromTP(273.15000000000003, 834.47058823529403), true},
      // Liquid at 273.15 K itself, whose u lies below that of the
      // isochore's point at 273.15 K (its pressure found to 1e-13 in rho) by
      // rounding only: that coldest point is its state.
      {"liquid at 273.15 K and 955.9 bar", StateFromTP(273.15, 955.9), true},
      {"liquid at 273.15 K and 973.98 bar", StateFromTP(273.15, 973.98083473540078), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.made);
    const WaterState& s = *c.made;
    // (rho, u), whose isochore has one state: liquid on its saturation
    // line lies in a corner of region 1's part of the (T, p) plane.
    if (c.rhoU) {
      const StateResult fromRhoU = StateFromRhoU(s.density, s.internalEnergy);
      ASSERT_TRUE(fromRhoU) << fromRhoU.error().message();
      EXPECT_LE(Relative(fromRhoU->density, s.density, 0.0), 1e-12);
      EXPECT_LE(Relative(fromRhoU->internalEnergy, s.internalEnergy, 1000.0), 1e-12);
    }
    for (const PhaseHint hint : {PhaseHint::None, PhaseHint::Liquid, PhaseHint::Vapour}) {
      if (c.isobar) {
        if (hint == PhaseHint::None && !c.none) continue;
        const StateResult back = StateFromPRho(s.pressure, s.density, hint);
        ASSERT_TRUE(back) << back.error().message();
        EXPECT_EQ(back->pressure, s.pressure);
        EXPECT_LE(Relative(back->density, s.density, 0.0), 1e-12);
        continue;
      }
      const StateResult fromS = StateFromTS(s.temperature, s.entropy, hint);
      ASSERT_TRUE(fromS) << fromS.error().message();
      EXPECT_EQ(fromS->temperature, s.temperature);
      EXPECT_LE(Relative(fromS->entropy, s.entropy, 1.0), 1e-12);
      if (hint == PhaseHint::None) continue;  // liquid's h at 300 K is a mixture's too
      const StateResult fromH = StateFromTH(s.temperature, s.enthalpy, hint);
      ASSERT_TRUE(fromH) << fromH.error().message();
      EXPECT_LE(Relative(fromH->enthalpy, s.enthalpy, 1000.0), 1e-12);
    }
  }
}

// Steam's (rho, u) gives back the state's own region, T and p to the last
// few ulps, at the corners and sides of regions 2 and 5: region 5 an ulp
// above 1073.15 K, where region 2's equation at some 0.05 K colder also
// holds (rho, u) from about 30 to 130 bar (the two equations part by that
// much at the seam) and the root rounds to 1073.15 K itself; steam at
// 1e-300 bar, whose z = pi / (rho R T*) is of order one however dilute;
// vapour an ulp below its saturation pressure; the highest pressures.
TEST(DensityPairs, SteamComesBackAsItself) {
  struct Case {
    Point at;
    int region;
  };
  const double seam = std::nextafter(1073.15, 2000.0);
  const auto belowSaturation = [](double T) { return std::nextafter(SaturationPressure(T), 0.0); };
  const Case cases[] = {
      {{273.16, 1e-300}, 2},
      {{300.0, belowSaturation(300.0)}, 2},
      {{620.0, belowSaturation(620.0)}, 2},
      {{700.0, 300.0}, 2},
      {{1073.15, 1e-300}, 2},
      {{1073.15, 1000.0}, 2},
      {{seam, 1e-300}, 5},
      {{seam, 1e-9}, 5},
      {{seam, 50.0}, 5},
      {{seam, 100.0}, 5},
      {{seam, 500.0}, 5},
      {{1073.16, 50.0}, 5},
      {{1500.0, 500.0}, 5},
      {{1800.0, 4.9e-300}, 5},
      {{2273.15, 1e-6}, 5},
      {{2273.15, 500.0}, 5},
      {{2273.15, 1e-300}, 5},
      {{std::nextafter(2273.15, 0.0), std::nextafter(500.0, 0.0)}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.T << " K, " << c.at.p << " bar");
    const StateResult made = StateFromTP(c.at.T, c.at.p);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->region, c.region);
    const StateResult back = StateFromRhoU(made->density, made->internalEnergy);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->region, c.region);
    EXPECT_LE(Relative(back->temperature, c.at.T, 0.0), 1e-14) << back->temperature;
    EXPECT_LE(Relative(back->pressure, c.at.p, 0.0), 1e-14) << back->pressure;
  }
}

// The corners and edges of regions 1, 2 and 5, where the regions' own
// steps in one unknown meet their range's ends, the saturation line, the
// B23 line and the seam at 1073.15 K, come back from (T, rho) and (p, rho)
// as themselves: the region, the given T or p to the bit, and the other
// within the inputs' tolerance. (Region 5's first states at high pressure
// share their density at p with region 2's last, whose state it is.) Cold liquid below its density
// maximum shares its density at p with a warmer state, and the hint asks for the colder.
TEST(DensityPairs, RegionCornersComeBackFromTheDensity) {
  struct Case {
    Point at;
    int region;
    bool shared = false;  // (p, rho) holds a second, warmer state
  };
  const double seam = std::nextafter(1073.15, 2000.0);
  // (Liquid a few ulps above the line is the dome's end: 1e-7 above it.)
  const auto above = [](double T) { return SaturationPressure(T) * (1.0 + 1e-7); };
  const auto below = [](double T) { return std::nextafter(SaturationPressure(T), 0.0); };
  const Case cases[] = {
      {{273.15, 1000.0}, 1},
      {{273.15, above(273.15)}, 1, true},
      {{275.0, 1.0}, 1, true},
      {{290.0, 1.0}, 1},
      {{300.0, above(300.0)}, 1},
      {{450.0, 500.0}, 1},
      {{623.15, above(623.15)}, 1},
      {{623.15, 1000.0}, 1},
      {{273.16, 1e-300}, 2},
      {{273.16, below(273.16)}, 2},
      {{300.0, below(300.0)}, 2},
      {{623.15, below(623.15)}, 2},
      {{700.0, B23Pressure(700.0)}, 2},
      {{863.15, 1000.0}, 2},
      {{1000.0, 1000.0}, 2},
      {{1072.5, 50.0}, 2},
      {{1073.15, 1e-6}, 2},
      {{1073.15, 1000.0}, 2},
      {{seam, 1e-6}, 5},
      {{1074.5, 300.0}, 5},
      {{1074.5, 500.0}, 5},
      {{1500.0, 1e-300}, 5},
      {{2273.15, 1e-6}, 5},
      {{2273.15, 500.0}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.T << " K, " << c.at.p << " bar");
    const StateResult made = StateFromTP(c.at.T, c.at.p);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->region, c.region);
    const double rho = made->density;
    const StateResult isotherm = StateFromTRho(c.at.T, rho);
    ASSERT_TRUE(isotherm) << isotherm.error().message();
    EXPECT_EQ(isotherm->region, c.region);
    EXPECT_EQ(isotherm->temperature, c.at.T);
    EXPECT_LE(Relative(isotherm->density, rho, 0.0), 1e-12);
    // Liquid's pressure follows from its density only to 1e-12 over its
    // compressibility (a few 1e-5 per bar).
    EXPECT_LE(Relative(isotherm->pressure, c.at.p, 0.0), c.region == 1 ? 1e-4 : 1e-9);
    const StateResult isobar =
        StateFromPRho(c.at.p, rho, c.shared ? PhaseHint::Liquid : PhaseHint::None);
    ASSERT_TRUE(isobar) << isobar.error().message();
    EXPECT_EQ(isobar->region, c.region);
    EXPECT_EQ(isobar->pressure, c.at.p);
    EXPECT_LE(Relative(isobar->density, rho, 0.0), 1e-12);
    EXPECT_LE(Relative(isobar->temperature, c.at.T, 0.0), 1e-7);
  }
}

TEST(DensityPairs, InputsWithoutAStateAreErrorsNamingTheLimit) {
  struct Case {
    const char* name;
    StateResult result;
    StateError::Kind kind;
    StateError::Input input;
    const char* message;
  };
  const double b23 = B23Pressure(700.0);
  const double gap = 0.5 * (StateFromTP(700.0, b23)->density +
                            StateFromTP(700.0, std::nextafter(b23, 2000.0))->density);
  const Case cases[] = {
      {"too dense", StateFromTRho(300.0, 1100.0), StateError::Kind::AboveRange,
       StateError::Input::Density,
       "density 1100 kg/m^3 is above 1037.19 kg/m^3, its value at 300 K and 1000 bar"},
      {"too dilute", StateFromTRho(300.0, 1e-320), StateError::Kind::BelowRange,
       StateError::Input::Density,
       "density 1e-320 kg/m^3 is below 7.22242e-301 kg/m^3, its value at 300 K and 1e-300 bar"},
      {"B23 gap", StateFromTRho(700.0, gap), StateError::Kind::NoSolution,
       StateError::Input::Density, "lies in the gap between regions 2 and 3"},
      {"too cold", StateFromTRho(250.0, 1.0), StateError::Kind::BelowRange,
       StateError::Input::Temperature, "temperature 250 K is below 273.15 K"},
      {"density not positive", StateFromTRho(300.0, -1.0), StateError::Kind::BelowRange,
       StateError::Input::Density, "density -1 kg/m^3 is not above 0 kg/m^3"},
      {"volume not a number", StateFromTV(300.0, std::nan("")), StateError::Kind::NotANumber,
       StateError::Input::Volume, "specific volume is not a number"},
      {"h below the isotherm", StateFromTH(300.0, -100.0), StateError::Kind::BelowRange,
       StateError::Input::Enthalpy,
       "enthalpy -100 kJ/kg is below 112.575 kJ/kg, its value at 300 K and 0.0353659 bar"},
      {"s below the isotherm", StateFromTS(600.0, 3.0), StateError::Kind::BelowRange,
       StateError::Input::Entropy, "is below 3.22533 kJ/(kg K), its value at 600 K and 1000 bar"},
      // Above the isotherm's highest value: the search that leaves the
      // dilute end unmade is done again with it, for the message's limit.
      {"s above the isotherm", StateFromTS(600.0, 400.0), StateError::Kind::AboveRange,
       StateError::Input::Entropy, "is above 327.123 kJ/(kg K), its value at 600 K and 1e-300 bar"},
      {"isobar too dense", StateFromPRho(1.0, 2000.0), StateError::Kind::AboveRange,
       StateError::Input::Density,
       "density 2000 kg/m^3 is above 999.975 kg/m^3, its value at 277.113 K and 1 bar"},
      {"isobar too dilute", StateFromPRho(1.0, 1e-9), StateError::Kind::BelowRange,
       StateError::Input::Density,
       "density 1e-09 kg/m^3 is below 0.095314 kg/m^3, its value at 2273.15 K and 1 bar"},
      {"pressure too high", StateFromPRho(1200.0, 1000.0), StateError::Kind::AboveRange,
       StateError::Input::Pressure, "pressure 1200 bar is above 1000 bar"},
      {"u above the isochore", StateFromRhoU(1.0, 1e5), StateError::Kind::AboveRange,
       StateError::Input::InternalEnergy,
       "internal energy 1e+05 kJ/kg at 1 kg/m^3 is above 6327.11 kJ/kg, its value at 2273.15 K"},
      // Just above region 5's hottest state: region 5's equation has a root
      // some K beyond 2273.15 K, which is no state.
      {"u just above the isochore", StateFromRhoU(1.0, 6330.0), StateError::Kind::AboveRange,
       StateError::Input::InternalEnergy,
       "internal energy 6330 kJ/kg at 1 kg/m^3 is above 6327.11 kJ/kg, its value at 2273.15 K"},
      {"u below the isochore", StateFromRhoU(1.0, -100.0), StateError::Kind::BelowRange,
       StateError::Input::InternalEnergy,
       "internal energy -100 kJ/kg at 1 kg/m^3 is below 11.4674 kJ/kg, its value at 273.15 K"},
      {"isochore too dense", StateFromRhoU(1100.0, 100.0), StateError::Kind::AboveRange,
       StateError::Input::Density,
       "density 1100 kg/m^3 is above 1045.27 kg/m^3, its value at 273.15 K and 1000 bar"},
      {"u not a number", StateFromUV(std::nan(""), 1.0), StateError::Kind::NotANumber,
       StateError::Input::InternalEnergy, "internal energy is not a number"},
      // A mixture 3.5e-5 K below Tc whose (rho, u) no other T meets: the
      // dome's ends' rounding scatters the isochore's u there by some 1e-7
      // kJ/kg from one ulp of T to the next.
      {"an isolated mixture near Tc", StateFromRhoU(321.84810925282295, 2019.2467184549819),
       StateError::Kind::NoSolution, StateError::Input::InternalEnergy,
       "kJ/kg: no state to 1e-12 this near the critical point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.result);
    EXPECT_EQ(c.result.error().kind(), c.kind);
    EXPECT_EQ(c.result.error().input(), c.input);
    const std::string message(c.result.error().message());
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // Above the isotherm's highest h, the ideal gas's at 1e-300 bar (made
  // from its ideal-gas part alone in region 2): the limit is the state
  // functions' value there, with a hint and without, on either side of the
  // B23 line's temperatures and in region 5.
  for (const double T : {300.0, 500.0, 700.0, 1000.0, 1500.0}) {
    for (const PhaseHint hint : {PhaseHint::None, PhaseHint::Vapour, PhaseHint::Liquid}) {
      SCOPED_TRACE(T);
      const StateResult tooHigh = StateFromTH(T, 9000.0, hint);
      ASSERT_FALSE(tooHigh);
      EXPECT_EQ(tooHigh.error().kind(), StateError::Kind::AboveRange);
      char limit[96];
      std::snprintf(limit, sizeof limit, "is above %g kJ/kg, its value at %g K and 1e-300 bar",
                    StateFromTP(T, 1e-300)->enthalpy, T);
      const std::string message(tooHigh.error().message());
      EXPECT_NE(message.find(limit), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace vapomatic
