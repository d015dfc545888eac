// Thermodynamic identities over grids of every region and along the
// saturation line. They tie the speed of sound, alpha_v, kappa_T and the
// isentropic exponent to v, cp and cv, each formed from other derivatives:
//
//   alpha_v = (1/v) (dv/dT)_p,  kappa_T = -(1/v) (dv/dp)_T   (difference quotients of v)
//   w^2 = cp / (cv rho kappa_T)                              (kappa_s = kappa_T cv / cp)
//   kappa = w^2 / (p v) = cp / (cv p kappa_T)
//   cp - cv = T v alpha_v^2 / kappa_T
//   cp >= cv > 0
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

struct Point {
  double T, p;  // K, bar
};

// n points from `from` to `to` (both above 0 and included), evenly in log.
std::vector<double> Logarithmic(double from, double to, int n) {
  std::vector<double> points;
  for (int i = 0; i < n; ++i) {
    points.push_back(from * std::pow(to / from, static_cast<double>(i) / (n - 1)));
  }
  points.back() = to;
  return points;
}

// States of one region: temperatures from T0 to T1 in steps of dT, and at
// each of them n pressures between the bounds that the callback gives.
template <typename Bounds>
std::vector<Point> Grid(double T0, double T1, double dT, int n, Bounds bounds) {
  std::vector<Point> grid;
  for (double T = T0; T <= T1; T += dT) {
    const auto [low, high] = bounds(T);
    for (const double p : Logarithmic(low, high, n)) grid.push_back({T, p});
  }
  return grid;
}

std::vector<Point> Region1Grid() {
  return Grid(275.0, 620.0, 15.0, 12, [](double T) {
    return std::pair{SaturationPressure(T) * 1.001, 1000.0};
  });
}

std::vector<Point> Region2Grid() {
  return Grid(275.0, 1070.0, 25.0, 12, [](double T) {
    const double top = T <= 623.15 ? SaturationPressure(T) : T <= 863.15 ? B23Pressure(T) : 1000.0;
    return std::pair{1e-3, top * 0.999};
  });
}

std::vector<Point> Region3Grid() {
  return Grid(625.0, 860.0, 5.0, 12, [](double T) {
    return std::pair{B23Pressure(T) * 1.001, 1000.0};
  });
}

std::vector<Point> Region5Grid() {
  return Grid(1080.0, 2270.0, 50.0, 12, [](double) { return std::pair{1e-2, 500.0}; });
}

double RelativeError(double actual, double expected) { return std::fabs(actual / expected - 1.0); }

// The identities that hold exactly, up to rounding.
void ExpectExactIdentities(const WaterState& s) {
  ASSERT_TRUE(s.isobaricHeatCapacity && s.isochoricHeatCapacity && s.speedOfSound && s.expansion &&
              s.compressibility && s.isentropicExponent);
  const double cp = *s.isobaricHeatCapacity;
  const double cv = *s.isochoricHeatCapacity;
  const double w = *s.speedOfSound;
  const double kappaT = *s.compressibility * 1e-6;  // 1/Pa
  const double alpha = *s.expansion;
  const double pPa = 1e5 * s.pressure;
  EXPECT_GT(cv, 0.0);
  EXPECT_GE(cp, cv);
  EXPECT_LT(RelativeError(w * w, cp / (cv * s.density * kappaT)), 1e-9);
  EXPECT_LT(RelativeError(*s.isentropicExponent, cp / (cv * pPa * kappaT)), 1e-9);
  EXPECT_LT(RelativeError(*s.isentropicExponent, w * w / (pPa * s.specificVolume)), 1e-12);
  // cp - cv, in kJ/(kg K), against cp itself: in a liquid the difference is small.
  const double difference = s.temperature * s.specificVolume * alpha * alpha / kappaT / 1000.0;
  EXPECT_LT(std::fabs(cp - cv - difference), 1e-9 * cp);
  EXPECT_LT(RelativeError(s.density * s.specificVolume, 1.0), 1e-15);
}

// alpha_v and kappa_T against central difference quotients of v(T, p),
// taken within the state's region. The steps change v by about 1e-6 (at
// most 0.01 K where alpha_v passes through 0 near 277 K), so that
// truncation stays far below the tolerance of 1e-5; the rounding of v
// over the step widens it.
void ExpectDifferenceQuotients(const WaterState& s) {
  const double alpha = *s.expansion;
  const double kappa = *s.compressibility;
  const double hT = std::min(1e-6 / std::fabs(alpha), 1e-2);            // K
  const double hp = std::min(1e-6 / (0.1 * kappa), 1e-3 * s.pressure);  // bar
  const auto v = [&s](double T, double p) {
    const StateResult r = StateFromTP(T, p);
    return r && r->region == s.region ? r->specificVolume : std::nan("");
  };
  const double dvdT =
      (v(s.temperature + hT, s.pressure) - v(s.temperature - hT, s.pressure)) / (2 * hT);
  const double dvdp = (v(s.temperature, s.pressure + hp) - v(s.temperature, s.pressure - hp)) /
                      (2 * 0.1 * hp);  // per MPa
  // A neighbour in another region gives NaN, and no comparison.
  if (!std::isnan(dvdT)) {
    EXPECT_NEAR(alpha, dvdT / s.specificVolume, 1e-5 * std::fabs(alpha) + 1e-15 / hT);
  }
  if (!std::isnan(dvdp)) {
    EXPECT_NEAR(kappa, -dvdp / s.specificVolume, 1e-5 * kappa + 1e-15 / (0.1 * hp));
  }
}

void ExpectIdentitiesOnGrid(const std::vector<Point>& grid, int region) {
  ASSERT_FALSE(grid.empty());
  for (const Point& point : grid) {
    SCOPED_TRACE(::testing::Message() << point.T << " K, " << point.p << " bar");
    const StateResult state = StateFromTP(point.T, point.p);
    ASSERT_TRUE(state.has_value()) << state.error().message();
    ASSERT_EQ(state->region, region);
    ExpectExactIdentities(*state);
    ExpectDifferenceQuotients(*state);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(StateIdentities, Region1) { ExpectIdentitiesOnGrid(Region1Grid(), 1); }
TEST(StateIdentities, Region2) { ExpectIdentitiesOnGrid(Region2Grid(), 2); }
TEST(StateIdentities, Region3) { ExpectIdentitiesOnGrid(Region3Grid(), 3); }
TEST(StateIdentities, Region5) { ExpectIdentitiesOnGrid(Region5Grid(), 5); }

TEST(StateIdentities, SaturatedStates) {
  for (double T = 273.15; T < 647.0; T += 3.7) {
    SCOPED_TRACE(::testing::Message() << T << " K");
    for (const StateResult& state :
         {SaturatedLiquidAtTemperature(T), SaturatedVapourAtTemperature(T)}) {
      ASSERT_TRUE(state.has_value()) << state.error().message();
      ExpectExactIdentities(*state);
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vapomatic
