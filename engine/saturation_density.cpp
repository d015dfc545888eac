// Saturated densities in region 3.
//
// Below Tc a region 3 isotherm rises from the vapour side to a maximum (the
// vapour spinodal) below the critical density, falls through a van der Waals
// loop to a minimum (the liquid spinodal) above it, and rises again. At the
// saturation pressure of region 4 the saturated vapour is the root on the
// first rising part and the saturated liquid the root on the second.
//
// Region 4 and region 3 are separate fits, consistent to far better than
// their own uncertainty but not to the last digit: within about 3.5e-5 K of
// Tc the saturation pressure lies above the top of the shrinking loop, by at
// most about 1e-3 Pa (4e-11 relative). There the first rising part never
// reaches it, and the vapour root is taken at the top of the loop, which
// meets the saturation pressure to well within the 1e-10 required of every
// root. At Tc both densities are the critical density.
#include "engine/saturation_density.hpp"

#include <cmath>

#include "engine/region3.hpp"
#include "engine/region3_density.hpp"
#include "engine/roots.hpp"
#include "vapomatic/constants.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic::detail {
namespace {

constexpr double kRelativeResidual = 1e-10;  // |p(rho) - ps| / ps at the result
constexpr int kStepCap = 300;
constexpr double kSettledStep = 1e-14;  // relative to the density

// From 623.15 K up to Tc the saturated vapour lies above 100 kg/m^3 and the
// liquid below 600 kg/m^3; at these two densities the isotherms lie below
// and above the saturation pressure, and the pressure relation is smooth
// between them.
constexpr double kLowestDensity = 50.0;
constexpr double kHighestDensity = 800.0;

struct PressurePoint {
  double excess;  // p(rho) - ps, in Pa
  double slope;   // dp/drho, in Pa per kg/m^3
};

PressurePoint Evaluate(double tau, double T, double pressurePa, double rho) {
  const auto d = Region3DensityDerivatives(tau, rho / kCriticalDensity);
  const double rt = kGasConstantJoule * T / kCriticalDensity;
  const double pressure = d.phiDelta * rho * rho * rt;
  const double slope =
      rt * (2.0 * rho * d.phiDelta + rho * rho * d.phiDeltaDelta / kCriticalDensity);
  return {pressure - pressurePa, slope};
}

// Newton steps kept strictly inside the bracket, and at least halving the
// step before last (on the flat isotherms near Tc Newton alone closes in
// only linearly); bisection otherwise. The vapour branch is concave and is
// entered from below, the liquid branch convex and entered from above, so
// that the first Newton steps never overshoot. The search ends when the
// bracket has closed to rounding; its result is the end on the rising part
// of the branch (below the root on the vapour side, above it on the liquid
// side). A Newton step from a rising point smaller than the rounding of the
// density also ends it, at that point.
double RootOnBranch(DensityBranch branch, double tau, double T, double pressurePa) {
  const PressurePoint atLowest = Evaluate(tau, T, pressurePa, kLowestDensity);
  const PressurePoint atHighest = Evaluate(tau, T, pressurePa, kHighestDensity);
  if (!(atLowest.excess < 0.0 && atHighest.excess > 0.0)) return -1.0;
  const bool vapour = branch == DensityBranch::Vapour;
  const RootBracket bracket = vapour ? RootBracket{kLowestDensity, kCriticalDensity}
                                     : RootBracket{kCriticalDensity, kHighestDensity};
  const double start = vapour ? kLowestDensity : kHighestDensity;
  const RootSample first = vapour ? RootSample{atLowest.excess, atLowest.slope}
                                  : RootSample{atHighest.excess, atHighest.slope};
  RootOptions options;
  options.step.relative = kSettledStep;
  options.cap = kStepCap + 1;
  const auto sample = [&](double rho) {
    const PressurePoint at = Evaluate(tau, T, pressurePa, rho);
    return RootSample{at.excess, at.slope};
  };
  const auto above = [branch](const RootSample& at) { return AboveBranchRoot(branch, at); };
  const RootResult found = FindIncreasingRoot(sample, bracket, start, options, above, &first);
  if (found.end == RootEnd::Converged) return found.sampled;
  return vapour ? found.bracket.low : found.bracket.high;
}

bool Acceptable(double tau, double T, double pressurePa, double rho) {
  if (!(rho > 0.0)) return false;
  const PressurePoint at = Evaluate(tau, T, pressurePa, rho);
  return at.slope > 0.0 && std::fabs(at.excess) <= kRelativeResidual * pressurePa;
}

}  // namespace

namespace {

// SaturationPressure rounds to a few ulps and is not monotonic in the last
// of them: a temperature a few ulps below 623.15 K can have a pressure above
// SaturationPressure(623.15 K), one a few ulps above 273.15 K a pressure
// below SaturationPressure(273.15 K). Over 64 ulps of T the line rises by
// some 100 ulps of p, more than its rounding: the extremes over them are the
// line's pressures at its ends as the temperature side reaches them.
double ExtremePressureNear(double T, double toward, bool highest) {
  double extreme = SaturationPressure(T);
  for (int ulp = 0; ulp < 64; ++ulp) {
    T = std::nextafter(T, toward);
    const double p = SaturationPressure(T);
    extreme = highest ? std::fmax(extreme, p) : std::fmin(extreme, p);
  }
  return extreme;
}

}  // namespace

double LowestSaturationPressure() {
  static const double lowest = ExtremePressureNear(kMinimumTemperature, 1e9, false);
  return lowest;
}

double HighestSaturationPressure() {
  static const double highest = std::fmax(SaturationPressure(kCriticalTemperature),
                                          ExtremePressureNear(kCriticalTemperature, 0.0, true));
  return highest;
}

double SaturationLineTemperature(double p) {
  // The highest pressure of a point of the line at or below 623.15 K.
  static const double region13Pressure = ExtremePressureNear(kRegion13Temperature, 0.0, true);
  if (!(p >= LowestSaturationPressure() && p <= HighestSaturationPressure())) return -1.0;
  if (p > kCriticalPressure) {
    // The last 1.2e-9 K below Tc, whose pressures (up to 220.6400000032 bar)
    // lie above the 220.64 bar up to which SaturationTemperature serves.
    // The dome closes there within a few ulps of T, and SaturationPressure
    // is flat to its rounding: the coldest temperature that reaches p, whose
    // tie line holds the mixtures of the temperatures that share its
    // pressure.
    return Bisect([p](double T) { return SaturationPressure(T) >= p; },
                  SaturationTemperature(kCriticalPressure), kCriticalTemperature)
        .high;
  }
  if (p < kMinimumSaturationPressure) {
    if (p <= SaturationPressure(kMinimumTemperature)) return kMinimumTemperature;
    // SaturationPressure rises by about 4.4e-4 bar/K here: the sliver is
    // 7.3e-6 K wide.
    return Bisect([p](double T) { return SaturationPressure(T) > p; }, kMinimumTemperature,
                  SaturationTemperature(kMinimumSaturationPressure))
        .low;
  }
  const double T = SaturationTemperature(p);
  return p <= region13Pressure ? std::fmin(T, kRegion13Temperature) : T;
}

double Region3SaturatedDensity(double T, double ps, bool liquid) {
  if (T >= kCriticalTemperature) return kCriticalDensity;
  const double tau = kCriticalTemperature / T;
  const double pressurePa = 100000.0 * ps;
  const double rho =
      RootOnBranch(liquid ? DensityBranch::Liquid : DensityBranch::Vapour, tau, T, pressurePa);
  return Acceptable(tau, T, pressurePa, rho) ? rho : -1.0;
}

SaturatedDensities Region3SaturatedDensities(double T, double ps) {
  if (T >= kCriticalTemperature) return {kCriticalDensity, kCriticalDensity};
  const double tau = kCriticalTemperature / T;
  const double pressurePa = 100000.0 * ps;
  const double liquid = RootOnBranch(DensityBranch::Liquid, tau, T, pressurePa);
  const double vapour = RootOnBranch(DensityBranch::Vapour, tau, T, pressurePa);
  const bool found = Acceptable(tau, T, pressurePa, liquid) &&
                     Acceptable(tau, T, pressurePa, vapour) && liquid > vapour;
  if (!found) return {-1.0, -1.0};
  return {liquid, vapour};
}

}  // namespace vapomatic::detail
