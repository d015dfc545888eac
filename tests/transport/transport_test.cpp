// Viscosity and thermal conductivity.
#include "transport/transport.hpp"

#include <cmath>
#include <limits>

#include "engine/properties.hpp"
#include "support/digits.hpp"
#include "support/exact_values.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

constexpr double kOutside = -1.0;

struct RangeCase {
  const char* name;
  double T, p;
  bool accepted;
};

// Both functions serve 273.15 K to 1073.15 K and above 0 up to 1000 bar.
const RangeCase kRange[] = {
    {"coldest", 273.15, 1.0, true},
    {"hottest", 1073.15, 1.0, true},
    {"densest", 400.0, 1000.0, true},
    {"zero pressure", 400.0, 0.0, false},
    {"negative pressure", 400.0, -1.0, false},
    {"too cold", 273.14, 1.0, false},
    {"too dense", 400.0, 1000.001, false},
    {"NaN temperature", std::numeric_limits<double>::quiet_NaN(), 1.0, false},
    {"NaN pressure", 400.0, std::numeric_limits<double>::quiet_NaN(), false},
    {"infinite temperature", std::numeric_limits<double>::infinity(), 1.0, false},
    {"infinite pressure", 400.0, std::numeric_limits<double>::infinity(), false},
    // In range, but in no region of the equations: no density, no value.
    {"sliver below 165.292 bar", 623.1501, 165.2918, false},
};

TEST(Transport, RangeLimits) {
  for (const RangeCase& c : kRange) {
    SCOPED_TRACE(c.name);
    for (auto f : {DynamicViscosity, ThermalConductivity}) {
      const double value = f(c.T, c.p);
      if (c.accepted) {
        EXPECT_GT(value, 0.0);
        EXPECT_TRUE(std::isfinite(value));
      } else {
        EXPECT_EQ(value, kOutside);
      }
    }
  }
}

struct ValueCase {
  const char* name;
  double value;
  double expected;
};

TEST(Transport, CheckValues) {
  const double tau3 = 647.226 / 650.0;
  const double delta3 = 500.0 / 317.763;
  const ValueCase cases[] = {
      {"viscosity ratio at (1, 1)", ViscosityRatio(1.0, 1.0), 0.709197424},
      {"viscosity, region 1", DynamicViscosity(298.15, 1.0), 8.90082518e-4},
      {"viscosity, region 2", DynamicViscosity(673.15, 10.0), 2.44239020e-5},
      {"conductivity ratio, no region", ConductivityRatio(200.0, 1.0, 1.0, 1.0), 0.394443258},
      {"conductivity, region 1", ThermalConductivity(298.15, 1.0), 0.607194794},
      {"conductivity, region 2", ThermalConductivity(673.15, 10.0), 0.0556177022},
      {"conductivity ratio, region 3", ConductivityRatio(650.0, 255.837018, tau3, delta3),
       0.824815205},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameDigits(c.value, c.expected));
  }
  // The enhancement alone: the ratio less the dilute and residual terms,
  // which are the whole ratio where both derivatives are 0.
  const double withoutEnhancement =
      detail::ConductivityRatioOf(tau3, delta3, ViscosityRatio(tau3, delta3), {0.0, 0.0});
  EXPECT_TRUE(SameDigits(ConductivityRatio(650.0, 255.837018, tau3, delta3) - withoutEnhancement,
                         0.166663299));
}

// lambda0 lambda1 alone: with both derivatives 0 the enhancement is exactly 0.
double ConductivityBase(double tau, double delta) {
  return detail::ConductivityRatioOf(tau, delta, ViscosityRatio(tau, delta), {0.0, 0.0});
}

// The correlations at points where each coefficient's 10th significant digit
// shows, against exact values computed from the published digits; the whole
// conductivity ratio at states of regions 1, 2 and 3.
TEST(Transport, CorrelationsMatchTheirExactValues) {
  const test::NamedFunction viscosity[] = {{"viscosity_ratio", ViscosityRatio}};
  const test::NamedFunction conductivity[] = {{"conductivity_base", ConductivityBase}};
  test::Report("viscosity ratio",
               test::ExpectExactValues(test::kViscosityRatioExactValues, viscosity));
  test::Report("conductivity without enhancement",
               test::ExpectExactValues(test::kConductivityBaseExactValues, conductivity));
  test::Deviation whole;
  for (const test::ExactConductivityRatio& row : test::kConductivityRatioExactValues) {
    const double actual = ConductivityRatio(row.T, row.p, row.tau, row.delta);
    EXPECT_LE(std::fabs(actual - row.value), row.tolerance * row.value)
        << row.T << " K, " << row.p << " bar: " << test::Full(actual) << ", exactly "
        << test::Full(row.value);
    whole.Add(actual, row.value, row.tolerance);
  }
  test::Report("conductivity ratio", whole);
}

// The window's example, 100 Celsius at 1 atm.
TEST(Transport, WindowExample) {
  const double T = 373.15;
  const double p = 1.0132500000164;
  EXPECT_TRUE(SameDigits(ThermalConductivity(T, p), 0.0250951, 6));
  EXPECT_TRUE(SameDigits(DynamicViscosity(T, p), 1.22693e-5, 6));
}

// The derivatives of the enhancement come from the region that gave the
// density. The three regions give visibly different enhancements for one
// reduced state, so the ratio tells which branch ran.
TEST(Transport, EnhancementFollowsTheRegionOfTheState) {
  struct BranchCase {
    const char* name;
    double T, p;
    detail::Region region;
  };
  const BranchCase cases[] = {
      {"saturation line, 300 K", 300.0, SaturationPressure(300.0), detail::Region::One},
      {"saturation line, 450 K", 450.0, SaturationPressure(450.0), detail::Region::One},
      {"saturation line, 623.15 K", 623.15, SaturationPressure(623.15), detail::Region::One},
      {"623.15 K at 1000 bar", 623.15, 1000.0, detail::Region::One},
      {"623.15 K below saturation", 623.15, 150.0, detail::Region::Two},
      {"B23 line, 650 K", 650.0, B23Pressure(650.0), detail::Region::Two},
      {"B23 line, 800 K", 800.0, B23Pressure(800.0), detail::Region::Two},
      {"863.15 K at 1000 bar", 863.15, 1000.0, detail::Region::Two},
      {"just above the B23 line", 650.0, B23Pressure(650.0) + 0.01, detail::Region::Three},
  };
  const detail::Region all[] = {detail::Region::One, detail::Region::Two, detail::Region::Three};
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double rho = Density(c.T, c.p);
    const double tau = 647.226 / c.T;
    const double delta = rho / 317.763;
    const double mu = ViscosityRatio(tau, delta);
    const double ratio = ConductivityRatio(c.T, c.p, tau, delta);
    for (detail::Region r : all) {
      const double viaRegion = detail::ConductivityRatioOf(
          tau, delta, mu, detail::EnhancementDerivativesOf(r, c.T, c.p, delta));
      if (r == c.region) {
        EXPECT_EQ(ratio, viaRegion);
      } else {
        EXPECT_NE(ratio, viaRegion);
      }
    }
  }
}

TEST(Transport, EnhancementWithoutAStateDensityHasNoValue) {
  const double tau = 647.226 / 650.0;
  // delta <= 0, or a region 3 density inside the loop where drho/dp < 0.
  EXPECT_EQ(ConductivityRatio(650.0, 255.837018, tau, 0.0), -1.0);
  EXPECT_EQ(ConductivityRatio(650.0, 255.837018, tau, -0.5), -1.0);
  EXPECT_EQ(ConductivityRatio(630.0, 900.0, 647.226 / 630.0, 960.59 / 317.763), -1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ConductivityRatio(nan, 1.0, 1.0, 1.0), -1.0);
  EXPECT_EQ(ConductivityRatio(650.0, 1.0, nan, 1.0), -1.0);
  EXPECT_EQ(ConductivityRatio(650.0, 1.0, 1.0, inf), -1.0);
  EXPECT_EQ(ViscosityRatio(nan, 1.0), -1.0);
  EXPECT_EQ(ViscosityRatio(1.0, -inf), -1.0);
}

}  // namespace
}  // namespace vapomatic
