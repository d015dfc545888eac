// The region 3 saturated densities: roots of the pressure relation at the
// saturation pressure, one on each branch, meeting at the critical point.
#include "engine/saturation_density.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

struct PressurePoint {
  double pressure;  // Pa
  double slope;     // Pa per kg/m^3
};

// The pressure relation and its slope, from the public derivative functions.
PressurePoint PressureAt(double T, double rho) {
  const double tau = 647.096 / T;
  const double delta = rho / 322.0;
  const double phiDelta = Region3PhiDelta(tau, delta);
  const double phiDeltaDelta = Region3PhiDeltaDelta(tau, delta);
  return {rho * 461.526 * T * delta * phiDelta,
          461.526 * T * (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta)};
}

void ExpectRootOnItsBranch(double T, double ps, double rho, bool liquid) {
  const PressurePoint at = PressureAt(T, rho);
  EXPECT_LE(std::fabs(at.pressure / (1e5 * ps) - 1.0), 1e-10) << rho;
  EXPECT_GT(at.slope, 0.0) << rho;
  if (liquid) {
    EXPECT_GT(rho, 322.0);
  } else {
    EXPECT_LT(rho, 322.0);
  }
}

// Temperatures from just above 623.15 K to a hair below Tc, closing in on Tc
// geometrically: the last ones lie where the saturation pressure is above
// the top of the isotherm's loop.
TEST(Region3SaturatedDensities, RootsOnTheirBranchesUpToTheCriticalPoint) {
  double lastLiquid = 1e300;
  double lastVapour = 0.0;
  for (double distance = 23.946 - 1e-9; distance > 1e-10; distance *= 0.93) {
    const double T = 647.096 - distance;
    SCOPED_TRACE(::testing::Message() << T << " K");
    const double ps = SaturationPressure(T);
    const auto d = detail::Region3SaturatedDensities(T, ps);
    ExpectRootOnItsBranch(T, ps, d.liquid, true);
    ExpectRootOnItsBranch(T, ps, d.vapour, false);
    // Along the line towards Tc the liquid expands and the vapour densifies,
    // down to the rounding of the pressure relation: within 1e-8 K of Tc
    // the isotherm is so flat (dp/drho about 0.006 Pa per kg/m^3) that its
    // rounding of about 1e-5 Pa moves the liquid root by some 1e-3 kg/m^3.
    EXPECT_LT(d.liquid, lastLiquid + 0.005);
    EXPECT_GT(d.vapour, lastVapour - 0.005);
    lastLiquid = d.liquid;
    lastVapour = d.vapour;
  }
  EXPECT_NEAR(lastLiquid, 322.0, 0.2);
  EXPECT_NEAR(lastVapour, 322.0, 0.01);
}

TEST(Region3SaturatedDensities, BothAreTheCriticalDensityAtTc) {
  const auto d = detail::Region3SaturatedDensities(647.096, SaturationPressure(647.096));
  EXPECT_EQ(d.liquid, 322.0);
  EXPECT_EQ(d.vapour, 322.0);
  // The critical density meets the saturation pressure there as well.
  EXPECT_LE(std::fabs(PressureAt(647.096, 322.0).pressure / 22064000.0 - 1.0), 1e-10);
}

// The saturated densities of the IAPWS-95 release's check table (Table 8)
// at 625 K, 567.090385 and 118.290280 kg/m^3; IF97 stays within 0.05 % of
// IAPWS-95 there.
TEST(Region3SaturatedDensities, AgreeWithIapws95) {
  const auto d = detail::Region3SaturatedDensities(625.0, SaturationPressure(625.0));
  EXPECT_NEAR(d.liquid / 567.090385, 1.0, 5e-4);
  EXPECT_NEAR(d.vapour / 118.290280, 1.0, 5e-4);
}

}  // namespace
}  // namespace vapomatic
