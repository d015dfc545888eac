// The state from (p, h), (p, s) and (h, s): round trips from (T, p) over
// every region and close to every boundary, the two-phase part, and the
// inputs that no state has.
#include "vapomatic/pairs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

enum class Pair { PH, PS, HS };

const char* NameOf(Pair pair) {
  switch (pair) {
    case Pair::PH:
      return "(p, h)";
    case Pair::PS:
      return "(p, s)";
    case Pair::HS:
      return "(h, s)";
  }
  return "";
}

constexpr Pair kPairs[] = {Pair::PH, Pair::PS, Pair::HS};

StateResult FromPair(Pair pair, const WaterState& state) {
  switch (pair) {
    case Pair::PH:
      return StateFromPH(state.pressure, state.enthalpy);
    case Pair::PS:
      return StateFromPS(state.pressure, state.entropy);
    case Pair::HS:
      return StateFromHS(state.enthalpy, state.entropy);
  }
  return StateFromTP(-1.0, -1.0);
}

std::string Message(const StateResult& result) {
  return result ? std::string("a state") : std::string(result.error().message());
}

// The inputs given back: h to 1e-12 relative (1e-9 kJ/kg near 0), s to
// 1e-12 relative (1e-12 kJ/(kg K) near 0), and the pressure of (p, h) and
// (p, s) exactly.
void ExpectInputsBack(Pair pair, const WaterState& found, const WaterState& given) {
  const auto near = [](double value, double target, double scale) {
    return std::fabs(value - target) <= 1e-12 * std::max(std::fabs(target), scale);
  };
  if (pair != Pair::PS) {
    EXPECT_TRUE(near(found.enthalpy, given.enthalpy, 1000.0))
        << NameOf(pair) << " h " << found.enthalpy << " for " << given.enthalpy;
  }
  if (pair != Pair::PH) {
    EXPECT_TRUE(near(found.entropy, given.entropy, 1.0))
        << NameOf(pair) << " s " << found.entropy << " for " << given.entropy;
  }
  if (pair != Pair::HS) {
    EXPECT_EQ(found.pressure, given.pressure) << NameOf(pair);
  }
  // A region 3 state's own (T, rho) meets its pressure.
  if (found.region == 3) {
    const double delta = found.density / 322.0;
    const double p = found.density * 0.461526 * found.temperature * delta *
                     Region3PhiDelta(647.096 / found.temperature, delta) / 100.0;
    EXPECT_TRUE(near(p, found.pressure, 0.0))
        << NameOf(pair) << " p(T, rho) " << p << " for " << found.pressure;
  }
}

double Relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// Where two regions' equations meet with a jump in h and s (623.15 K above
// the saturation pressure there, the B23 line, 1073.15 K), a state within
// half a kelvin may share its h, s or both with a state across the line,
// which the functions may answer instead; that state gives back the inputs
// too. Elsewhere the answer is the state itself.
bool BesideAJump(double T, double p) {
  const double band = 0.5;
  const bool at623 =
      std::fabs(T - 623.15) <= band && p >= SaturationPressure(623.15) * (1.0 - 1e-9);
  const double b23 = B23Temperature(std::max(p, 165.292));
  const bool atB23 = p >= 165.29 && std::fabs(T - b23) <= band;
  const bool at1073 = std::fabs(T - 1073.15) <= band && p <= 500.0;
  return at623 || atB23 || at1073;
}

struct Worst {
  double error = 0.0;
  double T = 0.0;
  double p = 0.0;
  int count = 0;
  int acrossJump = 0;

  void Note(double e, double t, double q) {
    ++count;
    if (e > error) *this = {e, t, q, count, acrossJump};
  }
};

// How closely (h, s) can fix p: along an isotherm dh = v (1 - T alpha) dp,
// and the sums of the equations round h to about 1e-12 kJ/kg. In cold liquid
// below 0.1 bar, where v p is some 1e-4 kJ/kg, that leaves p a few 1e-9.
double PressureTolerance(Pair pair, const WaterState& state, double tolerance) {
  if (pair != Pair::HS) return tolerance;
  const double perLogPressure = 100.0 * state.specificVolume * state.pressure;  // kJ/kg
  return std::max(tolerance, 2e-12 / perLogPressure);
}

// (T, p) -> (h, s) -> back, for one pair. The worst relative error in T
// (and in p for (h, s)) goes to `worst`.
void ExpectRoundTrip(Pair pair, double T, double p, double tolerance, Worst& worst) {
  const StateResult state = StateFromTP(T, p);
  ASSERT_TRUE(state) << T << " K, " << p << " bar: " << Message(state);
  const StateResult found = FromPair(pair, *state);
  ASSERT_TRUE(found) << NameOf(pair) << " from " << T << " K, " << p << " bar: " << Message(found);
  ExpectInputsBack(pair, *found, *state);
  const double errorT = Relative(found->temperature, T);
  const double errorP = Relative(found->pressure, p);
  const double pressureTolerance = PressureTolerance(pair, *state, tolerance);
  const bool off = errorT > tolerance || errorP > pressureTolerance;
  if (off && BesideAJump(T, p) && found->region != state->region) {
    ++worst.acrossJump;
    return;
  }
  EXPECT_LE(errorT, tolerance) << NameOf(pair) << " from " << T << " K, " << p
                               << " bar: found region " << found->region << " at "
                               << found->temperature << " K, " << found->pressure << " bar";
  EXPECT_LE(errorP, pressureTolerance) << NameOf(pair) << " from " << T << " K, " << p << " bar";
  worst.Note(std::max(errorT, errorP), T, p);
}

std::vector<double> Pressures(double low, double high, int count) {
  std::vector<double> pressures;
  for (int i = 0; i < count; ++i) {
    pressures.push_back(low * std::pow(high / low, i / (count - 1.0)));
  }
  return pressures;
}

bool HasState(double T, double p) { return static_cast<bool>(StateFromTP(T, p)); }

TEST(Pairs, RoundTripsOverEveryRegion) {
  for (const Pair pair : kPairs) {
    Worst worst[6];
    for (double T = 273.15; T <= 2273.15; T += T < 1073.15 ? 2.9 : 13.1) {
      for (const double p : Pressures(1e-4, 1000.0, 57)) {
        if (!HasState(T, p)) continue;
        const StateResult state = StateFromTP(T, p);
        ExpectRoundTrip(pair, T, p, 1e-9, worst[state->region]);
        if (HasFatalFailure()) return;
      }
    }
    for (const int region : {1, 2, 3, 5}) {
      EXPECT_GT(worst[region].count, 100) << "region " << region;
      std::printf("%s region %d: %d states, worst %.2g at %.6g K, %.6g bar\n", NameOf(pair), region,
                  worst[region].count, worst[region].error, worst[region].T, worst[region].p);
    }
  }
}

// Temperatures on and a little beside a boundary: at it, a few ulps off,
// and 1e-9, 1e-6, 1e-3 relative and 0.1 K away on either side.
std::vector<double> Beside(double T) {
  std::vector<double> temperatures = {T};
  double up = T;
  double down = T;
  for (int ulp = 0; ulp < 3; ++ulp) {
    up = std::nextafter(up, 1e9);
    down = std::nextafter(down, 0.0);
    temperatures.push_back(up);
    temperatures.push_back(down);
  }
  for (const double d : {1e-9, 1e-6, 1e-3}) {
    temperatures.push_back(T * (1.0 + d));
    temperatures.push_back(T * (1.0 - d));
  }
  temperatures.push_back(T + 0.1);
  temperatures.push_back(T - 0.1);
  return temperatures;
}

TEST(Pairs, RoundTripsCloseToEveryBoundary) {
  std::vector<std::pair<double, double>> states;
  for (const double p : Pressures(1e-3, 1000.0, 61)) {
    std::vector<double> boundaries = {273.15, 623.15, 863.15, 1073.15};
    if (p >= 0.00611213 && p <= 220.64) boundaries.push_back(SaturationTemperature(p));
    if (p >= 165.292) boundaries.push_back(B23Temperature(p));
    for (const double boundary : boundaries) {
      for (const double T : Beside(boundary)) {
        if (HasState(T, p)) states.emplace_back(T, p);
      }
    }
  }
  // On the saturation line and the B23 line themselves.
  for (double T = 273.15; T <= 647.0; T += 3.7) states.emplace_back(T, SaturationPressure(T));
  for (double T = 623.15; T <= 863.15; T += 2.3) {
    const double p = B23Pressure(T);
    for (const double q : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e9)}) {
      if (HasState(T, q)) states.emplace_back(T, q);
    }
  }
  for (const Pair pair : kPairs) {
    Worst worst;
    for (const auto& [T, p] : states) {
      ExpectRoundTrip(pair, T, p, 1e-9, worst);
      if (HasFatalFailure()) return;
    }
    std::printf(
        "%s beside boundaries: %d states, worst %.2g at %.9g K, %.9g bar; %d answered "
        "across a jump\n",
        NameOf(pair), worst.count, worst.error, worst.T, worst.p, worst.acrossJump);
  }
}

// Within 1e-3 K and 1e-3 bar of the critical point the round trips hold to
// the bound below (measured: 5e-15 for (p, h) and (p, s), 2e-12 for (h, s)).
TEST(Pairs, RoundTripsAroundTheCriticalPoint) {
  for (const Pair pair : kPairs) {
    Worst worst;
    for (int i = -20; i <= 20; ++i) {
      for (int j = -20; j <= 20; ++j) {
        const double T = 647.096 + i * 5e-5;
        const double p = 220.64 + j * 5e-5;
        ExpectRoundTrip(pair, T, p, 1e-10, worst);
        if (HasFatalFailure()) return;
      }
    }
    std::printf("%s around the critical point: worst %.2g at %.9g K, %.9g bar\n", NameOf(pair),
                worst.error, worst.T, worst.p);
  }
}

// h and s a few ulps on either side of the saturated liquid's and vapour's:
// inside, a mixture of quality 0 to 1; outside, the single phase within
// 1e-9 of the saturation temperature.
TEST(Pairs, ValuesWithinUlpsOfTheSaturationLine) {
  for (const double p : Pressures(0.00611213, 220.64 * (1.0 - 1e-15), 45)) {
    const StateResult liquid = SaturatedLiquidAtPressure(p);
    const StateResult vapour = SaturatedVapourAtPressure(p);
    ASSERT_TRUE(liquid && vapour) << p << " bar";
    for (const bool entropy : {false, true}) {
      for (const WaterState* end : {&*liquid, &*vapour}) {
        const bool isLiquid = end == &*liquid;
        double y = entropy ? end->entropy : end->enthalpy;
        for (int ulp = 0; ulp < 4; ++ulp) y = std::nextafter(y, -1e9);
        for (int ulp = -4; ulp <= 4; ++ulp, y = std::nextafter(y, 1e9)) {
          const StateResult found = entropy ? StateFromPS(p, y) : StateFromPH(p, y);
          ASSERT_TRUE(found) << p << " bar, " << y << ": " << Message(found);
          EXPECT_TRUE(std::fabs((entropy ? found->entropy : found->enthalpy) - y) <=
                      1e-12 * std::max(std::fabs(y), entropy ? 1.0 : 1000.0));
          EXPECT_LE(Relative(found->temperature, liquid->temperature), 1e-9) << p << " bar";
          // Beyond the line on its outside the state is single-phase; on the
          // line and inside it, a mixture (or the saturated state itself).
          const bool outside = isLiquid ? ulp < 0 : ulp > 0;
          if (outside && found->phase == Phase::TwoPhase) {
            ADD_FAILURE() << p << " bar, " << ulp << " ulps outside: a mixture";
          }
          if (!outside && found->quality) {
            EXPECT_GE(*found->quality, 0.0);
            EXPECT_LE(*found->quality, 1.0);
          }
        }
      }
    }
  }
}

// (T, x) -> h, s -> (p, h), (p, s), (h, s): T and x back to 1e-9 at least
// 1 K below Tc. Closer to Tc the saturated states of a pressure and of its
// saturation temperature part (IF97's two saturation equations are each
// other's inverse to about 1e-12, and the saturated enthalpies rise steeply
// there), and the quality itself is a quotient of the shrinking latent heat:
// the bounds measured are 2.4e-8 within 0.1 K, 5.7e-7 within 0.01 K and
// 2.4e-5 within 0.001 K for (p, h) and (p, s), and 20 times less for (h, s).
double QualityTolerance(Pair pair, double T) {
  const double below = 647.096 - T;
  const double scale = pair == Pair::HS ? 0.1 : 1.0;
  if (below >= 1.0) return 1e-9;
  if (below >= 0.1) return 1e-9 * (pair == Pair::HS ? 1.0 : 2.0);
  if (below >= 0.01) return 5e-8 * scale;
  if (below >= 0.001) return 1e-6 * scale;
  return 5e-5 * scale;
}

TEST(Pairs, TwoPhaseGivesBackTemperatureAndQuality) {
  std::vector<double> temperatures;
  for (double T = 273.15; T < 640.0; T += 4.3) temperatures.push_back(T);
  for (double d = 7.0; d > 2e-4; d *= 0.6) temperatures.push_back(647.096 - d);
  for (const Pair pair : kPairs) {
    double worstT = 0.0;
    double worstX = 0.0;
    for (const double T : temperatures) {
      for (const double x : {0.0, 1e-6, 0.01, 0.25, 0.5, 0.75, 0.99, 1.0 - 1e-6, 1.0}) {
        const StateResult state = StateFromTX(T, x);
        ASSERT_TRUE(state) << T;
        // Below the lowest saturation pressure served a pressure has no
        // mixtures (the tie lines there are served by temperature only).
        if (pair != Pair::HS && state->pressure < 0.00611213) continue;
        const StateResult found = FromPair(pair, *state);
        ASSERT_TRUE(found) << NameOf(pair) << " " << T << " K, x = " << x << ": " << Message(found);
        ExpectInputsBack(pair, *found, *state);
        const double errorT = Relative(found->temperature, T);
        EXPECT_LE(errorT, 1e-9) << NameOf(pair) << " " << T << " K, x = " << x;
        worstT = std::max(worstT, errorT);
        // The saturated states themselves are single-phase states too; and
        // those of a pressure lie a hair off those of its saturation
        // temperature, so that a mixture that close to x = 0 or 1 at T may
        // be single-phase at p.
        if (!found->quality) {
          const double tolerance = QualityTolerance(pair, T);
          EXPECT_TRUE(x <= tolerance || x >= 1.0 - tolerance)
              << NameOf(pair) << " " << T << " K, x = " << x << ": single-phase";
          continue;
        }
        const double errorX = std::fabs(*found->quality - x);
        EXPECT_LE(errorX, QualityTolerance(pair, T)) << NameOf(pair) << " " << T << " K, x = " << x;
        if (647.096 - T >= 1.0) worstX = std::max(worstX, errorX);
      }
    }
    std::printf("%s two-phase: worst T %.2g, worst x %.2g (1 K or more below Tc)\n", NameOf(pair),
                worstT, worstX);
  }
}

// The same from mixtures that the inputs name directly: quality 0.5 at
// 100 bar has h and s half way between the saturated ones.
TEST(Pairs, AMixtureHalfWayBetweenTheSaturatedStates) {
  const StateResult liquid = SaturatedLiquidAtPressure(100.0);
  const StateResult vapour = SaturatedVapourAtPressure(100.0);
  ASSERT_TRUE(liquid && vapour);
  const double h = 0.5 * (liquid->enthalpy + vapour->enthalpy);
  const double s = 0.5 * (liquid->entropy + vapour->entropy);
  for (const StateResult& found : {StateFromPH(100.0, h), StateFromPS(100.0, s)}) {
    ASSERT_TRUE(found) << Message(found);
    EXPECT_EQ(found->phase, Phase::TwoPhase);
    EXPECT_EQ(found->region, 4);
    EXPECT_NEAR(*found->quality, 0.5, 1e-15);
    EXPECT_EQ(found->temperature, liquid->temperature);
  }
}

// A region 3 state made from its own (T, rho) is the state that StateFromTP
// makes when it finds that density.
TEST(Pairs, Region3StatesAreAssembledAsStateFromTPAssemblesThem) {
  const auto same = [](const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
  };
  int compared = 0;
  for (double T = 623.5; T < 863.0; T += 7.3) {
    for (double p = 170.0; p <= 1000.0; p += 23.0) {
      const StateResult state = StateFromTP(T, p);
      if (!state || state->region != 3) continue;
      const WaterState made = detail::Region3StateAt(T, p, state->density);
      EXPECT_EQ(made.phase, state->phase);
      const double fields[][2] = {{made.density, state->density},
                                  {made.specificVolume, state->specificVolume},
                                  {made.internalEnergy, state->internalEnergy},
                                  {made.enthalpy, state->enthalpy},
                                  {made.entropy, state->entropy}};
      for (const auto& field : fields) EXPECT_EQ(field[0], field[1]) << T << " K, " << p << " bar";
      for (const auto member :
           {&WaterState::isobaricHeatCapacity, &WaterState::isochoricHeatCapacity,
            &WaterState::speedOfSound, &WaterState::expansion, &WaterState::compressibility,
            &WaterState::isentropicExponent, &WaterState::dynamicViscosity,
            &WaterState::thermalConductivity, &WaterState::kinematicViscosity,
            &WaterState::thermalDiffusivity, &WaterState::prandtlNumber,
            &WaterState::surfaceTension, &WaterState::saturationPressure,
            &WaterState::saturationTemperature}) {
        EXPECT_TRUE(same(made.*member, (*state).*member)) << T << " K, " << p << " bar";
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
}

// From region 5's states (p, h) and (p, s) hand back the full state of
// (T, p) at the temperature they find, every output the same double, from
// its first temperature above 1073.15 K to 2273.15 K and up to 500 bar.
TEST(Pairs, Region5StatesAreTheFullStatesAtTheirTemperature) {
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const auto sameOptional = [&same](const std::optional<double>& a,
                                    const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
  };
  using Value = double WaterState::*;
  using Optional = std::optional<double> WaterState::*;
  const Value values[] = {&WaterState::temperature,    &WaterState::pressure,
                          &WaterState::density,        &WaterState::specificVolume,
                          &WaterState::internalEnergy, &WaterState::enthalpy,
                          &WaterState::entropy};
  const Optional optionals[] = {&WaterState::quality,
                                &WaterState::isobaricHeatCapacity,
                                &WaterState::isochoricHeatCapacity,
                                &WaterState::speedOfSound,
                                &WaterState::expansion,
                                &WaterState::compressibility,
                                &WaterState::isentropicExponent,
                                &WaterState::dynamicViscosity,
                                &WaterState::thermalConductivity,
                                &WaterState::kinematicViscosity,
                                &WaterState::thermalDiffusivity,
                                &WaterState::prandtlNumber,
                                &WaterState::surfaceTension,
                                &WaterState::saturationPressure,
                                &WaterState::saturationTemperature,
                                &WaterState::jouleThomson,
                                &WaterState::isothermalThrottling,
                                &WaterState::densityByPressure,
                                &WaterState::densityByEnthalpy};
  std::vector<double> temperatures = {std::nextafter(1073.15, 2000.0), 1073.15 + 1e-6, 1073.2,
                                      std::nextafter(2273.15, 0.0), 2273.15 - 1e-6};
  for (double T = 1080.0; T < 2273.15; T += 37.7) temperatures.push_back(T);
  std::vector<double> pressures = Pressures(1e-3, 500.0, 23);
  pressures.push_back(std::nextafter(500.0, 0.0));
  int compared = 0;
  for (const double T : temperatures) {
    for (const double p : pressures) {
      const StateResult given = StateFromTP(T, p);
      ASSERT_TRUE(given) << T << " K, " << p << " bar";
      for (const Pair pair : {Pair::PH, Pair::PS}) {
        const StateResult found = FromPair(pair, *given);
        ASSERT_TRUE(found) << NameOf(pair) << " from " << T << " K, " << p << " bar";
        // Within the jump of the equations at 1073.15 K region 2 has the
        // value too, and the state is region 2's there.
        if (T > 1074.0) {
          EXPECT_EQ(found->region, 5) << NameOf(pair) << " from " << T << " K, " << p << " bar";
        }
        ExpectInputsBack(pair, *found, *given);
        const StateResult full = StateFromTP(found->temperature, found->pressure);
        ASSERT_TRUE(full);
        EXPECT_EQ(found->region, full->region);
        EXPECT_EQ(found->phase, full->phase);
        for (const Value v : values) {
          EXPECT_TRUE(same(*found.*v, *full.*v)) << NameOf(pair) << " from " << T << " K, " << p;
        }
        for (const Optional o : optionals) {
          EXPECT_TRUE(sameOptional(*found.*o, *full.*o))
              << NameOf(pair) << " from " << T << " K, " << p;
        }
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000);
}

// The isobar solvers take gamma, gamma_tau and gamma_tautau alone: the
// same sums, bit for bit, as the full evaluation of the region.
TEST(Pairs, TemperatureDerivativesAreTheSumsOfTheFullEvaluation) {
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (double T = 273.15; T <= 1073.15; T += 11.3) {
    for (const double p : Pressures(1e-3, 1000.0, 13)) {
      const double tau1 = 1386.0 / T;
      const double pi1 = 0.1 * p / 16.53;
      const auto all1 = detail::Region1AllDerivatives(tau1, pi1);
      const auto some1 = detail::Region1TemperatureDerivatives(tau1, pi1);
      EXPECT_TRUE(same(all1.gamma, some1.gamma) && same(all1.gammaTau, some1.gammaTau) &&
                  same(all1.gammaTauTau, some1.gammaTauTau))
          << T << " K, " << p << " bar";
      const double tau2 = 540.0 / T;
      const double pi2 = 0.1 * p;
      const auto all2 = detail::Region2AllDerivatives(tau2, pi2, std::log(pi2));
      const auto some2 = detail::Region2TemperatureDerivatives(tau2, pi2, std::log(pi2));
      EXPECT_TRUE(same(all2.gamma, some2.gamma) && same(all2.gammaTau, some2.gammaTau) &&
                  same(all2.gammaTauTau, some2.gammaTauTau))
          << T << " K, " << p << " bar";
    }
  }
}

// The isobar solver skips end values that cheap bounds decide. The bounds,
// from the regions' own property functions over their whole range:
TEST(Pairs, TheBoundsThatSpareEndValuesHold) {
  const double R = 0.461526;
  const double lowestSaturation = SaturationPressure(273.15);
  for (const double p : Pressures(1e-8, 1000.0, 2001)) {
    // The isobar's value at 273.15 K: h below 2501.5 kJ/kg; s below
    // 5e-4 kJ/(kg K) where it is region 1's.
    if (p >= lowestSaturation) {
      EXPECT_LT(Region1Enthalpy(273.15, p), 2501.5) << p;
      EXPECT_LT(Region1Entropy(273.15, p), 5e-4) << p;
    } else {
      EXPECT_LT(Region2Enthalpy(273.15, p), 2501.5) << p;
    }
    if (p <= 500.0) {
      // Region 2 at 1073.15 K: h above 3925 kJ/kg, s above 9.38 - R ln p;
      // and the jump to region 5 there within 0.5 kJ/kg and 1e-3 kJ/(kg K).
      const double h2 = Region2Enthalpy(1073.15, p);
      const double s2 = Region2Entropy(1073.15, p);
      EXPECT_GT(h2, 3925.0) << p;
      EXPECT_GT(s2, 9.38 - R * std::log(p)) << p;
      const double T5 = std::nextafter(1073.15, 2000.0);
      EXPECT_LT(std::fabs(Region5Enthalpy(T5, p) - h2), 0.5) << p;
      EXPECT_LT(std::fabs(Region5Entropy(T5, p) - s2), 1e-3) << p;
    }
    // The saturated liquid up to 623.15 K: h' below 1670.9 kJ/kg, s' below
    // 3.7783 kJ/(kg K).
    if (p >= 0.00611213 && p <= SaturationPressure(623.15)) {
      const double Ts = SaturationTemperature(p);
      EXPECT_LT(Region1Enthalpy(Ts, p), 1670.9) << p;
      EXPECT_LT(Region1Entropy(Ts, p), 3.7783) << p;
    }
  }
}

// The expansion of the README: steam at 100 bar and 500 °C to 0.1 bar. The
// outlet's quality and enthalpy are those of the saturated states at 0.1 bar,
// mixed by the inlet's entropy.
TEST(Pairs, IsentropicExpansionIntoTheTwoPhasePart) {
  const StateResult inlet = StateFromTP(773.15, 100.0);
  ASSERT_TRUE(inlet);
  const StateResult outlet = StateFromPS(0.1, inlet->entropy);
  ASSERT_TRUE(outlet) << Message(outlet);
  const StateResult liquid = SaturatedLiquidAtPressure(0.1);
  const StateResult vapour = SaturatedVapourAtPressure(0.1);
  const double x = (inlet->entropy - liquid->entropy) / (vapour->entropy - liquid->entropy);
  EXPECT_NEAR(*outlet->quality, x, 1e-15);
  EXPECT_NEAR(outlet->enthalpy, liquid->enthalpy + x * (vapour->enthalpy - liquid->enthalpy),
              1e-12);
  EXPECT_EQ(outlet->temperature, liquid->temperature);
}

// States that the solvers once refused or misplaced, each given back by
// every pair as the state itself: ordinary liquid in a pocket far from any
// boundary (where a search stopped short of the tolerance that the answer is
// checked against), region 5 at its top pressure of 500 bar and in the
// corner just above 1073.15 K, and states of region 1 at 623.15 K and of
// region 5 at 1073.15 K that (h, s) called gaps.
struct Comeback {
  const char* what;
  double T;
  double p;
};

TEST(Pairs, StatesOnceRefusedComeBackThemselves) {
  const double justAbove1073 = std::nextafter(1073.15, 2000.0);
  const Comeback cases[] = {
      {"liquid in the pocket", 540.36969674510465, 160.85153379603491},
      {"region 5 at 500 bar", 1080.7243660833315, 500.0},
      {"region 5 at 500 bar, 1153 K", 1153.0, 500.0},
      {"region 5 just under 500 bar", 1100.0, std::nextafter(500.0, 0.0)},
      {"region 5's corner", 1073.1500001, 499.9995},
      {"region 5's first temperature at 500 bar", justAbove1073, 500.0},
      {"region 5 at 500 bar, 2273.15 K", 2273.15, 500.0},
      {"region 1 at 623.15 K beside the line", 623.14999999999952, 165.29199999999989},
      {"region 1 at 623.15 K", 623.15, 165.3},
      // The saturated liquid 6 ulps above the line's temperature at its
      // pressure: the root lies beyond the search's bracket, by less than
      // its tolerance in T, which left s 1e-11 off.
      {"saturated liquid at 614.69 K", 614.69433877617666, SaturationPressure(614.69433877617666)},
  };
  for (const Comeback& c : cases) {
    const StateResult state = StateFromTP(c.T, c.p);
    ASSERT_TRUE(state) << c.what;
    for (const Pair pair : kPairs) {
      const StateResult found = FromPair(pair, *state);
      ASSERT_TRUE(found) << c.what << ": " << NameOf(pair) << ": " << Message(found);
      ExpectInputsBack(pair, *found, *state);
      EXPECT_EQ(found->region, state->region) << c.what << ": " << NameOf(pair);
      EXPECT_LE(Relative(found->temperature, c.T), 1e-9) << c.what << ": " << NameOf(pair);
      EXPECT_LE(Relative(found->pressure, c.p), 1e-9) << c.what << ": " << NameOf(pair);
    }
  }
}

// A coarse scan over the pocket of liquid at 520 to 560 K and 100 to 260 bar
// and over the seams at 623.15 K (165.29 to 165.31 bar), 1073.15 K and
// 500 bar: every state comes back through every pair.
TEST(Pairs, ScanOverThePocketAndTheSeams) {
  std::vector<std::pair<double, double>> states;
  for (int i = 0; i <= 30; ++i) {
    for (int j = 0; j <= 30; ++j)
      states.emplace_back(520.0 + 40.0 * i / 30.0, 100.0 + 160.0 * j / 30.0);
  }
  for (int i = 0; i <= 20; ++i) {
    const double p = 165.29 + 0.02 * i / 20.0;
    double T = 623.15;
    for (int ulp = 0; ulp < 6; ++ulp) T = std::nextafter(T, 0.0);
    for (int ulp = 0; ulp < 12; ++ulp, T = std::nextafter(T, 1e9)) states.emplace_back(T, p);
  }
  // Region 3 a few ulps above 623.15 K, where its root for (h, s) lies on
  // 623.15 K itself and region 1's above it.
  for (const double p : {200.0, 218.71656157923007, 284.47007541879208, 352.9, 500.0, 800.0}) {
    double T = 623.15;
    for (int ulp = 0; ulp < 8; ++ulp) states.emplace_back(T = std::nextafter(T, 1e9), p);
  }
  for (int i = 0; i <= 40; ++i) {
    const double T = 1073.15 + 80.0 * i * i / 1600.0;
    for (const double p : {499.999, 499.9999999, std::nextafter(500.0, 0.0), 500.0}) {
      states.emplace_back(T == 1073.15 ? std::nextafter(T, 2000.0) : T, p);
      states.emplace_back(std::nextafter(1073.15, 0.0), p);
    }
  }
  for (const Pair pair : kPairs) {
    int refused = 0;
    for (const auto& [T, p] : states) {
      const StateResult state = StateFromTP(T, p);
      ASSERT_TRUE(state) << T << " K, " << p << " bar";
      const StateResult found = FromPair(pair, *state);
      if (!found) {
        if (++refused <= 5) {
          ADD_FAILURE() << NameOf(pair) << " from " << T << " K, " << p
                        << " bar: " << Message(found);
        }
        continue;
      }
      ExpectInputsBack(pair, *found, *state);
    }
    EXPECT_EQ(refused, 0) << NameOf(pair) << " of " << states.size();
  }
}

// The saturation line's ends and its point at 623.15 K: a mixture made from
// (T, x) there comes back with its quality through every pair, and the
// mixtures of the lowest pressures, from SaturationPressure(273.15 K) up to
// 0.00611213 bar, are mixtures on the pressure side too.
TEST(Pairs, MixturesAtTheEndsOfTheLineComeBack) {
  struct Point {
    double T;
    double x;
  };
  const double lowestPressure = SaturationPressure(273.15);
  const Point points[] = {{623.15, 0.0},
                          {623.15, 1e-6},
                          {623.15, 1e-4},
                          {623.15, 0.5},
                          {623.15, 1.0},
                          {273.15, 0.0},
                          {273.15, 0.5},
                          {273.15, 1.0},
                          {273.150001, 0.3},
                          {273.15, 1e-6},
                          // An ulp below 623.15 K, whose saturation pressure
                          // rounds to above that at 623.15 K.
                          {623.14999999999986, 9.6559524007011528e-07}};
  for (const Point& point : points) {
    const StateResult state = StateFromTX(point.T, point.x);
    ASSERT_TRUE(state);
    for (const Pair pair : kPairs) {
      const StateResult found = FromPair(pair, *state);
      ASSERT_TRUE(found) << NameOf(pair) << " " << point.T << " K, x = " << point.x << ": "
                         << Message(found);
      ExpectInputsBack(pair, *found, *state);
      EXPECT_LE(Relative(found->temperature, point.T), 1e-9) << NameOf(pair) << " " << point.T;
      if (found->quality) {
        EXPECT_NEAR(*found->quality, point.x, 1e-9) << NameOf(pair) << " " << point.T << " K";
      } else {
        EXPECT_TRUE(point.x == 0.0 || point.x == 1.0) << NameOf(pair) << " x = " << point.x;
      }
    }
    const StateResult byPressure = StateFromPX(state->pressure, point.x);
    ASSERT_TRUE(byPressure) << state->pressure << " bar: " << Message(byPressure);
    // At the line's two special points the very state; elsewhere its
    // pressure's saturation temperature carries the equations' rounding.
    if (point.T == 273.15 || point.T == 623.15) {
      EXPECT_EQ(byPressure->enthalpy, state->enthalpy) << point.T << " K, x = " << point.x;
    } else {
      EXPECT_NEAR(byPressure->enthalpy, state->enthalpy, 1e-9) << point.T << " K, x = " << point.x;
    }
  }
  // Half way between the saturated states at 0.0061121275 bar (above the
  // lowest point, below 0.00611213 bar): a mixture.
  const StateResult liquid = SaturatedLiquidAtPressure(0.0061121275);
  const StateResult vapour = SaturatedVapourAtPressure(0.0061121275);
  ASSERT_TRUE(liquid && vapour);
  EXPECT_GT(0.0061121275, lowestPressure);
  const StateResult mixture =
      StateFromPH(0.0061121275, 0.5 * (liquid->enthalpy + vapour->enthalpy));
  ASSERT_TRUE(mixture) << Message(mixture);
  EXPECT_EQ(mixture->phase, Phase::TwoPhase);
  EXPECT_NEAR(*mixture->quality, 0.5, 1e-12);
  // One ulp under 220.64 bar the tie line is 1.2e-9 K below Tc: a mixture
  // there comes back through (h, s) as a mixture.
  const StateResult top = StateFromPX(std::nextafter(220.64, 0.0), 0.5);
  ASSERT_TRUE(top);
  const StateResult topBack = StateFromHS(top->enthalpy, top->entropy);
  ASSERT_TRUE(topBack) << Message(topBack);
  EXPECT_EQ(topBack->phase, Phase::TwoPhase);
  EXPECT_LE(Relative(topBack->temperature, top->temperature), 1e-13);
}

// The top of the line, where the dome closes within a few ulps of T and
// the pressures lie a hair above 220.64 bar: every state of its tie lines
// comes back through every pair, as a mixture or as the single phase that
// has the same inputs.
TEST(Pairs, StatesAtTheTopOfTheLineComeBack) {
  // Within 1e-5 K of Tc too (647.0959861 K, whose saturated vapour (p, h)
  // once refused), where the isobars' starting tables have no cells and the
  // search from the ends serves.
  for (const double T :
       {647.096, std::nextafter(647.096, 0.0), 647.0959999995, SaturationTemperature(220.64),
        647.0959, 647.0959861282704, 647.0959861, 647.09599, 647.095995, 647.095999, 647.0959999,
        647.0959901, 647.0959821}) {
    for (const double x : {0.0, 0.5, 1.0}) {
      const StateResult state = StateFromTX(T, x);
      ASSERT_TRUE(state);
      for (const Pair pair : kPairs) {
        const StateResult found = FromPair(pair, *state);
        ASSERT_TRUE(found) << NameOf(pair) << " " << T << " K, x = " << x << ": " << Message(found);
        // A saturated state of region 3 meets the saturation pressure to
        // 1e-10, the bound of its densities' search, not to 1e-12.
        if (found->quality) {
          EXPECT_NEAR(found->enthalpy, state->enthalpy, 1e-9 * state->enthalpy) << NameOf(pair);
          EXPECT_NEAR(found->entropy, state->entropy, 1e-12 * state->entropy) << NameOf(pair);
        } else {
          ExpectInputsBack(pair, *found, *state);
        }
        EXPECT_NEAR(found->temperature, T, 1e-8) << NameOf(pair) << " " << T << " K, x = " << x;
      }
    }
  }
}

// At the bottom of the line, mixtures of a quality within rounding of 0:
// their h and s lie within the answers' tolerance of the saturated liquid's,
// in cold liquid whose h and s hardly depend on p, and every pair gives back
// a state with them.
TEST(Pairs, AlmostSaturatedLiquidAtTheBottomComesBack) {
  for (const double x : {8.0641139787564991e-17, 1e-16, 3e-16, 1e-15}) {
    const StateResult state = StateFromTX(273.15, x);
    ASSERT_TRUE(state);
    for (const Pair pair : kPairs) {
      const StateResult found = FromPair(pair, *state);
      ASSERT_TRUE(found) << NameOf(pair) << " x = " << x << ": " << Message(found);
      ExpectInputsBack(pair, *found, *state);
      EXPECT_LE(Relative(found->temperature, 273.15), 1e-9) << NameOf(pair) << " x = " << x;
    }
  }
}

// On an isobar below 623.15 K a value exactly the saturated liquid's (or
// vapour's) is the saturated state itself, with its quality of 0 (or 1); a
// value an ulp outside is the single phase without a quality.
TEST(Pairs, TheSaturatedValuesThemselvesAreTheSaturatedStates) {
  for (const double p : {0.01, 1.0, 50.0, 150.0}) {
    const StateResult liquid = SaturatedLiquidAtPressure(p);
    const StateResult vapour = SaturatedVapourAtPressure(p);
    ASSERT_TRUE(liquid && vapour);
    for (const bool entropy : {false, true}) {
      for (const WaterState* end : {&*liquid, &*vapour}) {
        const double y = entropy ? end->entropy : end->enthalpy;
        const StateResult on = entropy ? StateFromPS(p, y) : StateFromPH(p, y);
        ASSERT_TRUE(on) << p << " bar";
        ASSERT_TRUE(on->quality.has_value()) << p << " bar: region " << on->region;
        EXPECT_EQ(*on->quality, *end->quality) << p << " bar";
        EXPECT_EQ(on->region, end->region) << p << " bar";
        const double outward = std::nextafter(y, end == &*liquid ? -1e9 : 1e9);
        const StateResult off = entropy ? StateFromPS(p, outward) : StateFromPH(p, outward);
        ASSERT_TRUE(off);
        EXPECT_FALSE(off->quality.has_value()) << p << " bar";
      }
    }
  }
}

// Near the critical point a state that (h, s) finds on the saturation line
// carries the phase of the branch its density lies on: the liquid's above
// the critical density, the vapour's below.
TEST(Pairs, ThePhaseNearTcFollowsTheBranch) {
  const StateResult given = StateFromHS(2075.534795416329, 4.393465989605482);
  ASSERT_TRUE(given) << Message(given);
  EXPECT_GT(given->density, 322.0);
  EXPECT_EQ(given->phase, Phase::Liquid);
  for (const double d : {1e-2, 1e-3, 1e-4, 1e-5}) {
    for (const bool liquidSide : {true, false}) {
      const double T = 647.096 - d;
      const StateResult end =
          liquidSide ? SaturatedLiquidAtTemperature(T) : SaturatedVapourAtTemperature(T);
      ASSERT_TRUE(end);
      const StateResult found = StateFromHS(end->enthalpy, end->entropy);
      ASSERT_TRUE(found) << T << " K: " << Message(found);
      if (found->phase == Phase::TwoPhase) continue;
      EXPECT_EQ(found->phase, found->density > 322.0 ? Phase::Liquid : Phase::Vapour)
          << T << " K, density " << found->density;
    }
  }
}

// --- Inputs that no state has ----------------------------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using Kind = StateError::Kind;
using Input = StateError::Input;

struct Refusal {
  const char* what;
  Pair pair;
  double first;
  double second;
  Kind kind;
  Input input;
};

StateResult FromInputs(Pair pair, double first, double second) {
  switch (pair) {
    case Pair::PH:
      return StateFromPH(first, second);
    case Pair::PS:
      return StateFromPS(first, second);
    case Pair::HS:
      return StateFromHS(first, second);
  }
  return StateFromTP(-1.0, -1.0);
}

// The values on the two sides of a boundary, from the regions' own
// property functions: a value between them lies in the gap they leave.
double Region3EnthalpyAt(double T, double p) { return Region3Enthalpy(T, Region3Density(T, p)); }

TEST(Pairs, InputsThatNoStateHasAreErrorsThatSaySo) {
  const double gap623 = 0.5 * (Region1Enthalpy(623.15, 165.3) + Region3EnthalpyAt(623.15, 165.3));
  const double b23 = B23Temperature(300.0);
  const double gapB23 = 0.5 * (Region3EnthalpyAt(b23, 300.0) + Region2Enthalpy(b23, 300.0));
  const double gap1073 = 0.5 * (Region2Enthalpy(1073.15, 1.0) + Region5Enthalpy(1073.15, 1.0));
  const double gap623s =
      0.5 * (Region1Entropy(623.15, 165.3) + Region3Entropy(623.15, Region3Density(623.15, 165.3)));
  // Half way between the two regions' states at a boundary lies, at these
  // pressures, a point of the chart that neither region's equation reaches
  // (a bisection along the isentrope finds none either).
  const double rho623 = Region3Density(623.15, 200.0);
  const double gapHS623h = 0.5 * (Region1Enthalpy(623.15, 200.0) + Region3Enthalpy(623.15, rho623));
  const double gapHS623s = 0.5 * (Region1Entropy(623.15, 200.0) + Region3Entropy(623.15, rho623));
  const double rhoB23 = Region3Density(b23, 300.0);
  const double gapHSB23h = 0.5 * (Region2Enthalpy(b23, 300.0) + Region3Enthalpy(b23, rhoB23));
  const double gapHSB23s = 0.5 * (Region2Entropy(b23, 300.0) + Region3Entropy(b23, rhoB23));
  const Refusal cases[] = {
      {"p is NaN", Pair::PH, kNaN, 100.0, Kind::NotANumber, Input::Pressure},
      {"h is NaN", Pair::PH, 1.0, kNaN, Kind::NotANumber, Input::Enthalpy},
      {"s is NaN", Pair::PS, 1.0, kNaN, Kind::NotANumber, Input::Entropy},
      {"h is NaN", Pair::HS, kNaN, 1.0, Kind::NotANumber, Input::Enthalpy},
      {"s is NaN", Pair::HS, 100.0, kNaN, Kind::NotANumber, Input::Entropy},
      {"p is 0", Pair::PH, 0.0, 100.0, Kind::BelowRange, Input::Pressure},
      {"p is negative", Pair::PS, -1.0, 1.0, Kind::BelowRange, Input::Pressure},
      {"p above 1000 bar", Pair::PH, 1200.0, 100.0, Kind::AboveRange, Input::Pressure},
      {"p infinite", Pair::PS, kInfinity, 1.0, Kind::AboveRange, Input::Pressure},
      // Colder than 273.15 K on the isobar.
      {"h below the isobar's", Pair::PH, 1.0, -10.0, Kind::BelowRange, Input::Enthalpy},
      {"h below, low p", Pair::PH, 1e-3, 2400.0, Kind::BelowRange, Input::Enthalpy},
      {"s below the isobar's", Pair::PS, 1000.0, -0.01, Kind::BelowRange, Input::Entropy},
      {"h is -infinity", Pair::PH, 1.0, -kInfinity, Kind::BelowRange, Input::Enthalpy},
      // Hotter than 2273.15 K up to 500 bar, than 1073.15 K above.
      {"h above 2273.15 K", Pair::PH, 1.0, 8000.0, Kind::AboveRange, Input::Enthalpy},
      {"h above 1073.15 K at 800 bar", Pair::PH, 800.0, 4000.0, Kind::AboveRange, Input::Enthalpy},
      {"s above 2273.15 K", Pair::PS, 1.0, 12.0, Kind::AboveRange, Input::Entropy},
      {"h is infinite", Pair::PH, 1.0, kInfinity, Kind::AboveRange, Input::Enthalpy},
      // In the gaps between two regions' equations.
      {"h between regions 1 and 3", Pair::PH, 165.3, gap623, Kind::NoSolution, Input::Enthalpy},
      {"s between regions 1 and 3", Pair::PS, 165.3, gap623s, Kind::NoSolution, Input::Entropy},
      {"h between regions 3 and 2", Pair::PH, 300.0, gapB23, Kind::NoSolution, Input::Enthalpy},
      {"h between regions 2 and 5", Pair::PH, 1.0, gap1073, Kind::NoSolution, Input::Enthalpy},
      // (h, s) beyond the chart: colder than 273.15 K (vapour below the
      // enthalpy of any vapour, liquid below the triple line), above
      // 1000 bar, hotter than 2273.15 K, at no pressure a double holds.
      {"vapour colder than 273.15 K", Pair::HS, 2400.0, 15.0, Kind::BelowRange, Input::Enthalpy},
      {"below the triple line", Pair::HS, 100.0, 5.0, Kind::BelowRange, Input::Enthalpy},
      {"above 1000 bar", Pair::HS, 1500.0, 3.0, Kind::AboveRange, Input::Enthalpy},
      {"hotter than 2273.15 K", Pair::HS, 7500.0, 9.0, Kind::AboveRange, Input::Enthalpy},
      {"no pressure", Pair::HS, 3000.0, 400.0, Kind::AboveRange, Input::Entropy},
      {"h infinite", Pair::HS, kInfinity, 7.0, Kind::AboveRange, Input::Enthalpy},
      {"(h, s) between regions 1 and 3", Pair::HS, gapHS623h, gapHS623s, Kind::NoSolution,
       Input::Enthalpy},
      {"(h, s) between regions 3 and 2", Pair::HS, gapHSB23h, gapHSB23s, Kind::NoSolution,
       Input::Enthalpy},
  };
  for (const Refusal& c : cases) {
    const StateResult result = FromInputs(c.pair, c.first, c.second);
    ASSERT_FALSE(result) << c.what << ": " << NameOf(c.pair) << " gave a state at "
                         << result->temperature << " K, " << result->pressure << " bar";
    EXPECT_EQ(result.error().kind(), c.kind) << c.what << ": " << result.error().message();
    EXPECT_EQ(result.error().input(), c.input) << c.what << ": " << result.error().message();
    EXPECT_FALSE(result.error().message().empty()) << c.what;
  }
}

// The limit an error names is the isobar's own value there, to six digits.
std::string SixDigits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

TEST(Pairs, ErrorsNameTheLimitCrossed) {
  const struct {
    StateResult result;
    std::string text;
  } cases[] = {
      {StateFromPH(1200.0, 100.0), "pressure 1200 bar is above 1000 bar"},
      {StateFromPS(0.0, 1.0), "pressure 0 bar is not above 0 bar"},
      {StateFromPH(kNaN, 1.0), "pressure is not a number"},
      {StateFromHS(1.0, kNaN), "entropy is not a number"},
      {StateFromPH(1.0, 8000.0), "enthalpy 8000 kJ/kg is above " +
                                     SixDigits(Region5Enthalpy(2273.15, 1.0)) +
                                     " kJ/kg, its value at 2273.15 K and 1 bar"},
      {StateFromPS(1.0, -1.0), "entropy -1 kJ/(kg K) is below " +
                                   SixDigits(Region1Entropy(273.15, 1.0)) +
                                   " kJ/(kg K), its value at 273.15 K and 1 bar"},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.result);
    EXPECT_EQ(c.result.error().message(), c.text);
  }
}

}  // namespace
}  // namespace vapomatic
