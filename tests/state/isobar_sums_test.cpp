// The sums in short chains that the isobar solvers' Newton steps take give
// h, s and cp as the property functions' own sums give them, to rounding:
// every row of the tables is summed once, none twice, wherever the isobars
// that the solvers search run (regions 1 and 2 with the few kelvin of
// metastable states beside the saturation line that the tables' parts
// reach, from 2^-10 bar to 1000 bar).
#include "state/isobar_sums.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {
namespace {

// h and s: a hundred times below the tolerance that the solvers' answers
// are held to (1e-12 of the value, or of 1000 kJ/kg and 1 kJ/(kg K) near 0).
constexpr double kBound = 1e-14;
// cp is the slope of a step alone, which it changes by that fraction of the
// step; near 623.15 K in region 1 the terms of gamma_tautau cancel to a
// hundredth of their largest.
constexpr double kSlopeBound = 1e-12;

struct Properties {
  double h;
  double s;
  double cp;
};

// The sums that s takes (with gamma) or those that h takes (without; s is
// then left NaN).
Properties Region1Split(double T, double p, bool withGamma) {
  const double tau = Region1Tau(T);
  const isobar_sums::TemperatureSums g = withGamma ? isobar_sums::Region1<true>(tau, Region1Pi(p))
                                                   : isobar_sums::Region1<false>(tau, Region1Pi(p));
  return {Region1EnthalpyOf(T, tau, g.gammaTau),
          withGamma ? Region1EntropyOf(tau, g.gammaTau, g.gamma) : std::nan(""),
          Region1CpOf(tau, g.gammaTauTau)};
}

Properties Region1Own(double T, double p) {
  const double tau = Region1Tau(T);
  const Region1Derivatives g = Region1TemperatureDerivatives(tau, Region1Pi(p));
  return {Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma),
          Region1CpOf(tau, g.gammaTauTau)};
}

Properties Region2Split(double T, double p, bool withGamma) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const isobar_sums::TemperatureSums g =
      withGamma ? isobar_sums::Region2<true>(tau, pi, Region2LogPi(p, pi))
                : isobar_sums::Region2<false>(tau, pi, 0.0);
  return {Region2EnthalpyOf(T, tau, g.gammaTau),
          withGamma ? Region2EntropyOf(tau, g.gammaTau, g.gamma) : std::nan(""),
          Region2CpOf(tau, g.gammaTauTau)};
}

Properties Region2Own(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const Region2Derivatives g = Region2TemperatureDerivatives(tau, pi, Region2LogPi(p, pi));
  return {Region2EnthalpyOf(T, tau, g.gammaTau), Region2EntropyOf(tau, g.gammaTau, g.gamma),
          Region2CpOf(tau, g.gammaTauTau)};
}

void ExpectAgree(const Properties& split, const Properties& own, double T, double p) {
  const double hBound = kBound * std::max(std::fabs(own.h), 1000.0);
  const double sBound = kBound * std::max(std::fabs(own.s), 1.0);
  const double cpBound = kSlopeBound * std::fabs(own.cp);
  EXPECT_NEAR(split.h, own.h, hBound) << T << " K, " << p;
  if (!std::isnan(split.s)) {
    EXPECT_NEAR(split.s, own.s, sBound) << T << " K, " << p;
  }
  EXPECT_NEAR(split.cp, own.cp, cpBound) << T << " K, " << p;
}

TEST(IsobarSums, Region1AgreesWithThePropertyFunctionsSums) {
  int compared = 0;
  for (int step = 0; 0.0061 * std::pow(1.7, step) <= 1000.0; ++step) {
    const double p = 0.0061 * std::pow(1.7, step);
    const double Ts = p <= SaturationPressure(kRegion13Temperature) ? SaturationTemperature(p)
                                                                    : kRegion13Temperature;
    for (const double T :
         {kMinimumTemperature, 300.0, 0.5 * (kMinimumTemperature + Ts), Ts - 1.0, Ts, Ts + 0.01}) {
      if (T > Ts + 0.01) continue;
      for (const bool withGamma : {false, true}) {
        ExpectAgree(Region1Split(T, p, withGamma), Region1Own(T, p), T, p);
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 60);
}

TEST(IsobarSums, Region2AgreesWithThePropertyFunctionsSums) {
  int compared = 0;
  for (int step = 0; 0x1p-10 * std::pow(1.7, step) <= 1000.0; ++step) {
    const double p = 0x1p-10 * std::pow(1.7, step);
    double first = kMinimumTemperature;
    if (p > SaturationPressure(kRegion13Temperature)) {
      first = B23Temperature(std::max(p, 165.3));
    } else if (p >= SaturationPressure(kMinimumTemperature)) {
      first = SaturationTemperature(p) - 0.01;
    }
    for (const double T :
         {first, first + 1.0, 0.5 * (first + kMaximumTemperature), 900.0, kMaximumTemperature}) {
      if (T < first) continue;
      for (const bool withGamma : {false, true}) {
        ExpectAgree(Region2Split(T, p, withGamma), Region2Own(T, p), T, p);
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 60);
}

}  // namespace
}  // namespace vapomatic::detail
