// Partial derivatives of the state: against difference quotients of the
// state functions (the pairs hold the third variable constant), against the
// identities that tie them together, in every region and in the dome, and
// their errors where no derivative exists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using V = Variable;

double D(const WaterState& s, V of, V wrt, V held) {
  const Result<double> d = Derivative(s, of, wrt, held);
  EXPECT_TRUE(d) << (d ? "" : std::string(d.error().message()));
  return d ? *d : std::nan("");
}

// A central difference of f at x with the relative step `step`.
double Central(const std::function<double(double)>& f, double x, double step) {
  const double dx = step * std::fabs(x);
  return (f(x + dx) - f(x - dx)) / (2.0 * dx);
}

double Relative(double actual, double expected) {
  return std::fabs(actual - expected) / std::fabs(expected);
}

struct SinglePhaseCase {
  const char* name;
  double T, p;
};

// One state of each region, away from its boundaries and the critical point.
const SinglePhaseCase kSinglePhase[] = {
    {"region 1, cold", 300.0, 50.0},    {"region 1, hot", 550.0, 200.0},
    {"region 2, low p", 400.0, 0.5},    {"region 2, high T", 900.0, 300.0},
    {"region 3, liquid", 650.0, 400.0}, {"region 3, dense gas", 700.0, 300.0},
    {"region 5", 1500.0, 100.0},
};

// What each pair of inputs holds constant, as a difference quotient that
// shares nothing with the Jacobians: the state functions and the (p, h)
// and (p, s) solvers, stepped in one input.
TEST(Derivatives, MatchDifferenceQuotientsInEveryRegion) {
  // A step of 1e-5 leaves a truncation error of about 1e-10 and a rounding
  // error of the pairs' 1e-12 over 1e-5: a few 1e-7 relative.
  constexpr double kStep = 1e-5;
  constexpr double kTolerance = 2e-6;
  for (const SinglePhaseCase& c : kSinglePhase) {
    SCOPED_TRACE(c.name);
    const StateResult state = StateFromTP(c.T, c.p);
    ASSERT_TRUE(state);
    const WaterState& s = *state;
    const auto atP = [&](auto field) {
      return [&, field](double p) { return (*StateFromTP(c.T, p)).*field; };
    };
    const auto atT = [&](auto field) {
      return [&, field](double T) { return (*StateFromTP(T, c.p)).*field; };
    };
    const auto onIsenthalpic = [&](auto field) {
      return [&, field](double p) { return (*StateFromPH(p, s.enthalpy)).*field; };
    };
    const auto onIsentrope = [&](auto field) {
      return [&, field](double p) { return (*StateFromPS(p, s.entropy)).*field; };
    };
    const auto onIsobarByH = [&](auto field) {
      return [&, field](double h) { return (*StateFromPH(c.p, h)).*field; };
    };
    struct Check {
      const char* what;
      double analytic;
      double numeric;
    };
    const Check checks[] = {
        {"(dh/dT)_p", D(s, V::Enthalpy, V::Temperature, V::Pressure),
         Central(atT(&WaterState::enthalpy), c.T, kStep)},
        {"(dh/dp)_T", D(s, V::Enthalpy, V::Pressure, V::Temperature),
         Central(atP(&WaterState::enthalpy), c.p, kStep)},
        {"(du/dp)_T", D(s, V::InternalEnergy, V::Pressure, V::Temperature),
         Central(atP(&WaterState::internalEnergy), c.p, kStep)},
        {"(ds/dT)_p", D(s, V::Entropy, V::Temperature, V::Pressure),
         Central(atT(&WaterState::entropy), c.T, kStep)},
        {"(drho/dT)_p", D(s, V::Density, V::Temperature, V::Pressure),
         Central(atT(&WaterState::density), c.T, kStep)},
        {"(dT/dp)_h", D(s, V::Temperature, V::Pressure, V::Enthalpy),
         Central(onIsenthalpic(&WaterState::temperature), c.p, kStep)},
        {"(drho/dp)_h", D(s, V::Density, V::Pressure, V::Enthalpy),
         Central(onIsenthalpic(&WaterState::density), c.p, kStep)},
        {"(ds/dp)_h", D(s, V::Entropy, V::Pressure, V::Enthalpy),
         Central(onIsenthalpic(&WaterState::entropy), c.p, kStep)},
        {"(dT/dp)_s", D(s, V::Temperature, V::Pressure, V::Entropy),
         Central(onIsentrope(&WaterState::temperature), c.p, kStep)},
        {"(dv/dp)_s", D(s, V::Volume, V::Pressure, V::Entropy),
         Central(onIsentrope(&WaterState::specificVolume), c.p, kStep)},
        {"(drho/dh)_p", D(s, V::Density, V::Enthalpy, V::Pressure),
         Central(onIsobarByH(&WaterState::density), s.enthalpy, kStep)},
        {"(du/dh)_p", D(s, V::InternalEnergy, V::Enthalpy, V::Pressure),
         Central(onIsobarByH(&WaterState::internalEnergy), s.enthalpy, kStep)},
    };
    for (const Check& check : checks) {
      EXPECT_LT(Relative(check.analytic, check.numeric), kTolerance)
          << check.what << ": " << check.analytic << " against " << check.numeric;
    }
    // g and f by their definitions, stepped through the state functions.
    const auto gibbs = [&](double p) {
      const WaterState at = *StateFromTP(c.T, p);
      return at.enthalpy - c.T * at.entropy;
    };
    const auto helmholtz = [&](double T) {
      const WaterState at = *StateFromTP(T, c.p);
      return at.internalEnergy - T * at.entropy;
    };
    EXPECT_LT(
        Relative(D(s, V::GibbsEnergy, V::Pressure, V::Temperature), Central(gibbs, c.p, kStep)),
        kTolerance);
    EXPECT_LT(Relative(D(s, V::HelmholtzEnergy, V::Temperature, V::Pressure),
                       Central(helmholtz, c.T, kStep)),
              kTolerance);
  }
}

// Identities that hold up to rounding: every derivative is a ratio of the
// same basis, so these catch a wrong entry of the basis or a wrong sign.
TEST(Derivatives, SatisfyTheIdentities) {
  for (const SinglePhaseCase& c : kSinglePhase) {
    SCOPED_TRACE(c.name);
    const WaterState s = *StateFromTP(c.T, c.p);
    const double cp = *s.isobaricHeatCapacity;
    const double cv = *s.isochoricHeatCapacity;
    EXPECT_LT(Relative(D(s, V::Enthalpy, V::Temperature, V::Pressure), cp), 1e-14);
    EXPECT_LT(Relative(D(s, V::InternalEnergy, V::Temperature, V::Volume), cv), 1e-9);
    EXPECT_LT(Relative(D(s, V::Entropy, V::Temperature, V::Density) * c.T, cv), 1e-9);
    // cp - cv = T v alpha_v^2 / kappa_T; kappa_T in 1/MPa gives MJ, so 1000.
    const double alpha = *s.expansion;
    const double kappa = *s.compressibility;
    EXPECT_LT(Relative(cp - cv, 1000.0 * c.T * s.specificVolume * alpha * alpha / kappa), 1e-9);
    // The speed of sound: (dp/drho)_s = w^2, in bar per kg/m^3.
    const double w = *s.speedOfSound;
    EXPECT_LT(Relative(D(s, V::Pressure, V::Density, V::Entropy), w * w / 1e5), 1e-9);
    // Maxwell: (ds/dv)_T = (dp/dT)_v in kJ/(kg K m^3/kg) = kPa/K.
    EXPECT_LT(Relative(D(s, V::Entropy, V::Volume, V::Temperature),
                       100.0 * D(s, V::Pressure, V::Temperature, V::Volume)),
              1e-9);
    for (const V x : kVariables) {
      for (const V y : kVariables) {
        for (const V z : kVariables) {
          if (x == y || y == z || x == z) continue;
          const Result<double> xy = Derivative(s, x, y, z);
          const Result<double> yx = Derivative(s, y, x, z);
          const Result<double> yz = Derivative(s, y, z, x);
          const Result<double> zx = Derivative(s, z, x, y);
          if (!xy || !yx || !yz || !zx) continue;  // (dT/dp)_T and the like
          const std::string name = std::string("d(") + std::string(SymbolOf(x)) + ")/d(" +
                                   std::string(SymbolOf(y)) + ")@" + std::string(SymbolOf(z));
          EXPECT_NEAR(*xy * *yx, 1.0, 1e-9) << name;
          EXPECT_NEAR(*xy * *yz * *zx, -1.0, 1e-8) << name;
        }
      }
    }
  }
}

// Inside the dome: along the tie line at constant p or T, the mixing rule;
// at constant v, the saturated states at the neighbouring temperatures
// mixed to the same v; the slope of the saturation line by Clapeyron.
TEST(Derivatives, InTheDomeFollowTheTieLineAndTheSaturationLine) {
  for (const double T : {300.0, 450.0, 600.0, 640.0}) {
    SCOPED_TRACE(T);
    for (const double x : {0.1, 0.5, 0.9}) {
      const WaterState s = *StateFromTX(T, x);
      const WaterState l = *SaturatedLiquidAtTemperature(T);
      const WaterState g = *SaturatedVapourAtTemperature(T);
      const double tieRhoH = -s.density * s.density * (g.specificVolume - l.specificVolume) /
                             (g.enthalpy - l.enthalpy);
      EXPECT_LT(Relative(D(s, V::Density, V::Enthalpy, V::Pressure), tieRhoH), 1e-12);
      EXPECT_LT(Relative(D(s, V::Density, V::Enthalpy, V::Temperature), tieRhoH), 1e-12);
      EXPECT_EQ(D(s, V::Temperature, V::Enthalpy, V::Pressure), 0.0);
      ASSERT_TRUE(s.densityByEnthalpy);
      EXPECT_LT(Relative(*s.densityByEnthalpy, tieRhoH), 1e-12);

      // The saturation line's slope against difference quotients. Clapeyron's
      // slope comes from the ends' own equations, (s'' - s') / (v'' - v'); the
      // saturation equation that places the mixtures agrees with it to a few
      // 1e-4 (the consistency of IF97's equations), which bounds these.
      const double step = 1e-5;
      const double kSlopeTolerance = 1e-3;
      const double dpdT = Central([](double t) { return SaturationPressure(t); }, T, step);
      EXPECT_LT(Relative(D(s, V::Pressure, V::Temperature, V::Volume), dpdT), kSlopeTolerance);
      const double dTdp =
          Central([](double p) { return SaturationTemperature(p); }, s.pressure, step);
      EXPECT_LT(Relative(D(s, V::Temperature, V::Pressure, V::Enthalpy), dTdp), kSlopeTolerance);
      ASSERT_TRUE(s.jouleThomson);
      EXPECT_LT(Relative(*s.jouleThomson, dTdp), kSlopeTolerance);

      // Heating at constant v: the mixture at T +- dT with the same v.
      const auto atSameVolume = [&](double t, auto field) {
        const WaterState lt = *SaturatedLiquidAtTemperature(t);
        const WaterState gt = *SaturatedVapourAtTemperature(t);
        const double xt =
            (s.specificVolume - lt.specificVolume) / (gt.specificVolume - lt.specificVolume);
        return (1.0 - xt) * lt.*field + xt * gt.*field;
      };
      const double dhdT =
          Central([&](double t) { return atSameVolume(t, &WaterState::enthalpy); }, T, step);
      EXPECT_LT(Relative(D(s, V::Enthalpy, V::Temperature, V::Volume), dhdT), kSlopeTolerance);
      const double dsdT =
          Central([&](double t) { return atSameVolume(t, &WaterState::entropy); }, T, step);
      EXPECT_LT(Relative(D(s, V::Entropy, V::Temperature, V::Volume), dsdT), kSlopeTolerance);
      // du = T ds at constant v, up to (g'' - g') dx: the ends' Gibbs energies
      // at the saturation pressure agree to a few 1e-6 of h'' - h'.
      EXPECT_LT(Relative(D(s, V::InternalEnergy, V::Temperature, V::Volume),
                         T * D(s, V::Entropy, V::Temperature, V::Volume)),
                1e-4);
    }
  }
}

// The new outputs are the derivatives of the same basis, to the bit.
TEST(Derivatives, TheStateCarriesTheFlowDerivatives) {
  for (const SinglePhaseCase& c : kSinglePhase) {
    SCOPED_TRACE(c.name);
    const WaterState s = *StateFromTP(c.T, c.p);
    ASSERT_TRUE(s.jouleThomson && s.isothermalThrottling && s.densityByPressure &&
                s.densityByEnthalpy);
    EXPECT_EQ(*s.jouleThomson, D(s, V::Temperature, V::Pressure, V::Enthalpy));
    EXPECT_EQ(*s.isothermalThrottling, D(s, V::Enthalpy, V::Pressure, V::Temperature));
    EXPECT_EQ(*s.densityByPressure, D(s, V::Density, V::Pressure, V::Enthalpy));
    EXPECT_EQ(*s.densityByEnthalpy, D(s, V::Density, V::Enthalpy, V::Pressure));
    // mu_JT = -(dh/dp)_T / cp.
    EXPECT_LT(Relative(*s.jouleThomson, -*s.isothermalThrottling / *s.isobaricHeatCapacity), 1e-12);
  }
  // Steam throttled from 100 bar and 300 C cools (a positive coefficient);
  // cold liquid warms (a negative one).
  EXPECT_GT(*StateFromTP(573.15, 100.0)->jouleThomson, 0.0);
  EXPECT_LT(*StateFromTP(300.0, 10.0)->jouleThomson, 0.0);
  // A mixture has no (dh/dp)_T; a saturated end has none of the four.
  const WaterState mixture = *StateFromTX(400.0, 0.5);
  EXPECT_FALSE(mixture.isothermalThrottling);
  EXPECT_TRUE(mixture.jouleThomson && mixture.densityByPressure && mixture.densityByEnthalpy);
  const WaterState vapour = *SaturatedVapourAtTemperature(400.0);
  EXPECT_FALSE(vapour.jouleThomson || vapour.isothermalThrottling || vapour.densityByPressure ||
               vapour.densityByEnthalpy);
}

TEST(Derivatives, AreErrorsWhereNoneExists) {
  struct Case {
    const char* name;
    StateResult state;
    V of, wrt, held;
    const char* message;
  };
  const Case cases[] = {
      {"critical point", SaturatedLiquidAtTemperature(kCriticalTemperature), V::Enthalpy,
       V::Temperature, V::Pressure,
       "d(h)/d(T)@p has no value at 647.096 K and 220.64 bar, where cp and kappa_T have none (the "
       "critical point)"},
      {"held is varied", StateFromTP(300.0, 1.0), V::Enthalpy, V::Pressure, V::Pressure,
       "d(h)/d(p)@p does not exist: what varies is what is held"},
      {"T at constant p in the dome", StateFromTX(400.0, 0.5), V::Enthalpy, V::Temperature,
       V::Pressure, "d(h)/d(T)@p does not exist in a two-phase mixture"},
      {"p at constant T in the dome", StateFromTX(400.0, 0.5), V::Enthalpy, V::Pressure,
       V::Temperature, "d(h)/d(p)@T does not exist in a two-phase mixture"},
      {"leaving the dome at constant v", SaturatedLiquidAtTemperature(500.0), V::Pressure,
       V::Temperature, V::Volume, "d(p)/d(T)@v differs on the two sides of the saturation line"},
      {"along the tie line from its end", SaturatedVapourAtTemperature(500.0), V::Density,
       V::Enthalpy, V::Pressure, "d(rho)/d(h)@p differs on the two sides of the saturation line"},
      {"mixture at the critical point", StateFromTX(kCriticalTemperature, 0.5), V::Pressure,
       V::Temperature, V::Volume,
       "d(p)/d(T)@v has no value at 647.096 K and 220.64 bar, where cp and kappa_T have none "
       "(the critical point)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.state);
    const Result<double> d = Derivative(*c.state, c.of, c.wrt, c.held);
    ASSERT_FALSE(d) << *d;
    EXPECT_EQ(d.error().message(), std::string_view(c.message));
    EXPECT_EQ(d.error().kind(), StateError::Kind::NoSolution);
  }
}

}  // namespace
}  // namespace vapomatic
