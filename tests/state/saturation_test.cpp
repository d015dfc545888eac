// Saturated liquid and vapour, and the mixtures between them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "support/ten_functions.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

constexpr double kCriticalTemperature = 647.096;

// Temperatures along the whole line, closing in on Tc geometrically.
std::vector<double> LineTemperatures() {
  std::vector<double> temperatures;
  for (double T = 273.15; T < 640.0; T += 6.1) temperatures.push_back(T);
  temperatures.push_back(623.15);
  temperatures.push_back(623.1500000000001);
  for (double d = 7.0; d > 1e-9; d *= 0.5) temperatures.push_back(kCriticalTemperature - d);
  return temperatures;
}

// The region 3 pressure relation, in Pa, from the public derivative function.
double Region3Pressure(double T, double rho) {
  const double delta = rho / 322.0;
  return rho * 461.526 * T * delta * Region3PhiDelta(647.096 / T, delta);
}

void ExpectOnTheLine(const WaterState& liquid, const WaterState& vapour) {
  const double T = liquid.temperature;
  const double p = liquid.pressure;
  EXPECT_EQ(vapour.temperature, T);
  EXPECT_EQ(vapour.pressure, p);
  EXPECT_EQ(liquid.quality, 0.0);
  EXPECT_EQ(vapour.quality, 1.0);
  EXPECT_EQ(liquid.phase, Phase::Liquid);
  EXPECT_EQ(vapour.phase, Phase::Vapour);
  EXPECT_GT(liquid.density, vapour.density);
  EXPECT_GT(vapour.enthalpy, liquid.enthalpy);
  EXPECT_GT(vapour.entropy, liquid.entropy);
  EXPECT_EQ(liquid.surfaceTension, SurfaceTension(T));
  EXPECT_EQ(vapour.surfaceTension, SurfaceTension(T));
  if (T <= 623.15) {
    EXPECT_EQ(liquid.region, 1);
    EXPECT_EQ(vapour.region, 2);
    return;
  }
  EXPECT_EQ(liquid.region, 3);
  EXPECT_EQ(vapour.region, 3);
  for (const WaterState* s : {&liquid, &vapour}) {
    EXPECT_LE(std::fabs(Region3Pressure(T, s->density) / (1e5 * p) - 1.0), 1e-10);
    ASSERT_TRUE(s->compressibility.has_value());
    EXPECT_GT(*s->compressibility, 0.0);  // dp/drho > 0: on the rising part of its branch
  }
  EXPECT_GT(liquid.density, 322.0);
  EXPECT_LT(vapour.density, 322.0);
}

TEST(SaturatedStates, AtATemperatureLieOnTheirBranches) {
  for (const double T : LineTemperatures()) {
    SCOPED_TRACE(::testing::Message() << T << " K");
    const StateResult liquid = SaturatedLiquidAtTemperature(T);
    const StateResult vapour = SaturatedVapourAtTemperature(T);
    ASSERT_TRUE(liquid.has_value() && vapour.has_value());
    EXPECT_EQ(liquid->pressure, SaturationPressure(T));
    ExpectOnTheLine(*liquid, *vapour);
    if (HasFailure()) return;
  }
}

TEST(SaturatedStates, AtAPressureLieOnTheirBranches) {
  for (double p = 0.00611213; p < 220.64; p *= 1.37) {
    SCOPED_TRACE(::testing::Message() << p << " bar");
    const StateResult liquid = SaturatedLiquidAtPressure(p);
    const StateResult vapour = SaturatedVapourAtPressure(p);
    ASSERT_TRUE(liquid.has_value() && vapour.has_value());
    EXPECT_EQ(liquid->pressure, p);
    EXPECT_EQ(liquid->temperature, SaturationTemperature(p));
    ExpectOnTheLine(*liquid, *vapour);
    if (HasFailure()) return;
  }
}

// Just off the line the single-phase state is the saturated state of its
// side: the liquid a hair above the saturation pressure, the vapour a hair
// below (up to 646.5 K; closer to Tc the isotherms are too flat for a
// relative step of 1e-9 in pressure to be a small one in density).
TEST(SaturatedStates, ContinueIntoTheSinglePhaseStates) {
  for (double T = 273.16; T <= 646.5; T += 4.9) {
    SCOPED_TRACE(::testing::Message() << T << " K");
    const double ps = SaturationPressure(T);
    const StateResult liquid = SaturatedLiquidAtTemperature(T);
    const StateResult vapour = SaturatedVapourAtTemperature(T);
    const StateResult above = StateFromTP(T, ps * (1.0 + 1e-9));
    const StateResult below = StateFromTP(T, ps * (1.0 - 1e-9));
    ASSERT_TRUE(liquid && vapour && above && below);
    for (const auto& [side, single] :
         {std::pair{&*liquid, &*above}, std::pair{&*vapour, &*below}}) {
      EXPECT_EQ(single->region, side->region);
      EXPECT_EQ(single->phase, side->phase);
      EXPECT_NEAR(single->density / side->density, 1.0, 1e-6);
      EXPECT_NEAR(single->enthalpy, side->enthalpy, 1e-4);
      EXPECT_NEAR(single->entropy, side->entropy, 1e-7);
    }
    if (HasFailure()) return;
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A field of the state against a single function, whose -1 means absent.
bool Same(const std::optional<double>& field, double single) {
  return single == -1.0 ? !field.has_value() : field.has_value() && SameBits(*field, single);
}

// Up to 623.15 K the saturated liquid is the single functions' state at the
// saturation pressure, where their region test picks region 1.
TEST(SaturatedStates, LiquidEqualsTheSingleFunctionsOnTheLine) {
  for (double T = 273.15; T <= 623.15; T += 2.9) {
    const StateResult liquid = SaturatedLiquidAtTemperature(T);
    ASSERT_TRUE(liquid.has_value());
    const auto ten = test::TenFunctions(T, liquid->pressure);
    const std::optional<double> fields[] = {liquid->isobaricHeatCapacity,
                                            liquid->isochoricHeatCapacity,
                                            liquid->density,
                                            liquid->internalEnergy,
                                            liquid->enthalpy,
                                            liquid->entropy,
                                            liquid->saturationPressure,
                                            liquid->thermalConductivity,
                                            liquid->saturationTemperature,
                                            liquid->dynamicViscosity};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Same(fields[i], ten[i])) << T << " K, output " << i;
  }
}

// Liquid and vapour are one state at the critical point, where the
// isotherm is flat: no cp, alpha_v, kappa_T or conductivity there, but a
// finite speed of sound; the surface tension vanishes.
TEST(SaturatedStates, MeetAtTheCriticalPoint) {
  const StateResult liquid = SaturatedLiquidAtTemperature(kCriticalTemperature);
  const StateResult vapour = SaturatedVapourAtTemperature(kCriticalTemperature);
  ASSERT_TRUE(liquid && vapour);
  EXPECT_EQ(liquid->density, 322.0);
  EXPECT_EQ(vapour->density, 322.0);
  EXPECT_EQ(liquid->enthalpy, vapour->enthalpy);
  EXPECT_EQ(liquid->surfaceTension, 0.0);
  EXPECT_FALSE(liquid->isobaricHeatCapacity.has_value());
  EXPECT_FALSE(liquid->compressibility.has_value());
  EXPECT_FALSE(liquid->expansion.has_value());
  EXPECT_FALSE(liquid->thermalConductivity.has_value());
  EXPECT_FALSE(liquid->prandtlNumber.has_value());
  EXPECT_TRUE(liquid->speedOfSound.has_value());
  EXPECT_TRUE(liquid->dynamicViscosity.has_value());

  const StateResult nearLiquid = SaturatedLiquidAtTemperature(kCriticalTemperature - 1e-6);
  const StateResult nearVapour = SaturatedVapourAtTemperature(kCriticalTemperature - 1e-6);
  EXPECT_NEAR(nearLiquid->density, 322.0, 0.25);
  EXPECT_NEAR(nearVapour->density, 322.0, 0.25);
  EXPECT_NEAR(nearLiquid->enthalpy, nearVapour->enthalpy, 0.5);
}

// Regions 1 and 3 meet on the line at 623.15 K, as do regions 2 and 3; the
// saturated states agree across the seam within IF97's permitted
// inconsistencies between regions (0.05 % in v, 0.2 kJ/kg in h, 0.2 J/(kg K)
// in s).
TEST(SaturatedStates, AgreeAcrossTheSeamAt623K) {
  const double seam = 623.15;
  const double above = std::nextafter(seam, 700.0);
  const StateResult pairs[][2] = {
      {SaturatedLiquidAtTemperature(seam), SaturatedLiquidAtTemperature(above)},
      {SaturatedVapourAtTemperature(seam), SaturatedVapourAtTemperature(above)},
  };
  for (const auto& [below, over] : pairs) {
    ASSERT_TRUE(below && over);
    EXPECT_NE(below->region, over->region);
    EXPECT_LE(std::fabs(over->specificVolume / below->specificVolume - 1.0), 5e-4);
    EXPECT_LE(std::fabs(over->enthalpy - below->enthalpy), 0.2);
    EXPECT_LE(std::fabs(over->entropy - below->entropy), 0.2e-3);
  }
}

// Each point of the line is one state, reached by its temperature or by its
// pressure: at 273.15 K (whose pressure lies a hair below the 0.00611213 bar
// that SaturationTemperature starts from) and at 623.15 K, where regions 1,
// 2 and 3 meet (the saturation equations are each other's inverse only to a
// few ulps there).
TEST(SaturatedStates, EachPointOfTheLineIsOneStateFromBothSides) {
  const auto same = [](const WaterState& a, const WaterState& b) {
    return a.temperature == b.temperature && a.pressure == b.pressure && a.region == b.region &&
           a.phase == b.phase && a.density == b.density && a.enthalpy == b.enthalpy &&
           a.entropy == b.entropy && a.quality == b.quality;
  };
  for (const double T : {273.15, 623.15}) {
    const double p = SaturationPressure(T);
    for (const double x : {0.0, 1e-6, 0.5, 1.0}) {
      const StateResult byTemperature = StateFromTX(T, x);
      const StateResult byPressure = StateFromPX(p, x);
      ASSERT_TRUE(byTemperature) << T << " K";
      ASSERT_TRUE(byPressure) << p << " bar: " << byPressure.error().message();
      EXPECT_TRUE(same(*byTemperature, *byPressure))
          << T << " K, x = " << x << ": " << byPressure->temperature << " K, region "
          << byPressure->region;
    }
  }
  // The top of the line: the pressures of its last 1.2e-9 K below Tc lie
  // above the 220.64 bar that SaturationTemperature ends at (up to
  // 220.6400000032 bar at 647.096 K); the pressure side serves them too.
  for (const double T :
       {647.096, std::nextafter(647.096, 0.0), 647.0959999995, SaturationTemperature(220.64)}) {
    const double p = SaturationPressure(T);
    for (const double x : {0.0, 0.5, 1.0}) {
      const StateResult byPressure = StateFromPX(p, x);
      ASSERT_TRUE(byPressure) << T << " K, " << p << " bar: " << byPressure.error().message();
      EXPECT_EQ(byPressure->pressure, p);
      EXPECT_NEAR(byPressure->temperature, T, 1e-9);
    }
  }
  EXPECT_FALSE(StateFromPX(std::nextafter(SaturationPressure(647.096), 1e9), 0.5));
  // Just below the lowest point no saturated state has the pressure.
  const StateResult below =
      SaturatedLiquidAtPressure(std::nextafter(SaturationPressure(273.15), 0.0));
  ASSERT_FALSE(below);
  EXPECT_EQ(below.error().kind(), StateError::Kind::BelowRange);
  // Between the lowest point and 0.00611213 bar the states lie on the line,
  // between 273.15 K and SaturationTemperature(0.00611213).
  const StateResult inside = SaturatedVapourAtPressure(0.006112128);
  ASSERT_TRUE(inside);
  EXPECT_GT(inside->temperature, 273.15);
  EXPECT_LT(inside->temperature, SaturationTemperature(0.00611213));
  EXPECT_NEAR(SaturationPressure(inside->temperature), 0.006112128, 1e-16);
}

// The Clausius-Clapeyron relation: the slope of the region 4 saturation line
// is the entropy of evaporation over its volume change, from the region
// equations. The separate fits agree within 0.1 % up to 1 K below Tc.
TEST(SaturatedStates, ObeyClausiusClapeyron) {
  for (double T = 273.16; T <= 646.0; T += 3.1) {
    const StateResult liquid = SaturatedLiquidAtTemperature(T);
    const StateResult vapour = SaturatedVapourAtTemperature(T);
    ASSERT_TRUE(liquid && vapour);
    const double h = 1e-4;
    const double slope = (SaturationPressure(T + h) - SaturationPressure(T - h)) / (2 * h) * 1e5;
    const double clapeyron = 1000.0 * (vapour->entropy - liquid->entropy) /
                             (vapour->specificVolume - liquid->specificVolume);
    EXPECT_NEAR(clapeyron / slope, 1.0, 1e-3) << T << " K";
  }
}

struct QualityCase {
  const char* path;
  StateResult (*make)(double, double);
  StateResult (*liquid)(double);
  StateResult (*vapour)(double);
  double on;  // the temperature or pressure on the line
};

const QualityCase kQualityPaths[] = {
    {"T, x", StateFromTX, SaturatedLiquidAtTemperature, SaturatedVapourAtTemperature, 373.15},
    {"T, x in region 3", StateFromTX, SaturatedLiquidAtTemperature, SaturatedVapourAtTemperature,
     640.0},
    {"p, x", StateFromPX, SaturatedLiquidAtPressure, SaturatedVapourAtPressure, 10.0},
};

TEST(Mixtures, MixVolumeEnergyEnthalpyAndEntropyByMass) {
  for (const QualityCase& c : kQualityPaths) {
    SCOPED_TRACE(c.path);
    const WaterState l = *c.liquid(c.on);
    const WaterState v = *c.vapour(c.on);
    const StateResult mixture = c.make(c.on, 0.25);
    ASSERT_TRUE(mixture.has_value());
    const WaterState& m = *mixture;
    EXPECT_EQ(m.region, 4);
    EXPECT_EQ(m.phase, Phase::TwoPhase);
    EXPECT_EQ(m.quality, 0.25);
    EXPECT_EQ(m.temperature, l.temperature);
    EXPECT_EQ(m.pressure, l.pressure);
    EXPECT_DOUBLE_EQ(m.specificVolume, 0.75 * l.specificVolume + 0.25 * v.specificVolume);
    EXPECT_DOUBLE_EQ(m.density, 1.0 / m.specificVolume);
    EXPECT_DOUBLE_EQ(m.internalEnergy, 0.75 * l.internalEnergy + 0.25 * v.internalEnergy);
    EXPECT_DOUBLE_EQ(m.enthalpy, 0.75 * l.enthalpy + 0.25 * v.enthalpy);
    EXPECT_DOUBLE_EQ(m.entropy, 0.75 * l.entropy + 0.25 * v.entropy);
    EXPECT_EQ(m.surfaceTension, l.surfaceTension);
    for (const auto& absent :
         {m.isobaricHeatCapacity, m.isochoricHeatCapacity, m.speedOfSound, m.expansion,
          m.compressibility, m.isentropicExponent, m.dynamicViscosity, m.thermalConductivity,
          m.kinematicViscosity, m.thermalDiffusivity, m.prandtlNumber}) {
      EXPECT_FALSE(absent.has_value());
    }
  }
}

TEST(Mixtures, QualitiesZeroAndOneAreTheSaturatedStates) {
  for (const QualityCase& c : kQualityPaths) {
    SCOPED_TRACE(c.path);
    const WaterState l = *c.liquid(c.on);
    const WaterState v = *c.vapour(c.on);
    const WaterState x0 = *c.make(c.on, 0.0);
    const WaterState x1 = *c.make(c.on, 1.0);
    EXPECT_EQ(x0.region, l.region);
    EXPECT_EQ(x0.quality, 0.0);
    EXPECT_EQ(x0.enthalpy, l.enthalpy);
    EXPECT_EQ(x0.isobaricHeatCapacity, l.isobaricHeatCapacity);
    EXPECT_EQ(x1.region, v.region);
    EXPECT_EQ(x1.quality, 1.0);
    EXPECT_EQ(x1.enthalpy, v.enthalpy);
    EXPECT_EQ(x1.dynamicViscosity, v.dynamicViscosity);
  }
}

}  // namespace
}  // namespace vapomatic
