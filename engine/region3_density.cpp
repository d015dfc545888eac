// Density of a region 3 state from its temperature and pressure.
//
// The pressure relation p(rho) = rho R T delta phi_delta has, along an
// isotherm, several roots besides the state's own: below the critical
// temperature a van der Waals loop between the vapour and the liquid branch,
// and beyond about 820 to 950 kg/m^3 (well outside the equation's range) a
// turn where the pressure falls again. The state's density is the root on
// the branch of its phase where dp/drho > 0:
//   - T < Tc and p below the saturation pressure: the vapour branch, the
//     smallest positive root with dp/drho > 0 (it lies below rho_c);
//   - T < Tc at or above the saturation pressure: the liquid branch, the
//     smallest root above rho_c with dp/drho > 0;
//   - T >= Tc: the smallest positive root with dp/drho > 0.
//
// A plain Newton iteration from a fixed start value finds that root for
// almost every state and is tried first. From 600 kg/m^3 its first step
// overshoots for dense liquid just above 623.15 K and for light fluid just
// above Tc near the B23 line, and it then settles on the falling part of the
// isotherm or at a negative density. Those results are recognised and the
// root is found again by Newton steps kept inside a bracket of the branch,
// with bisection where a step would leave it.
#include "engine/region3_density.hpp"

#include <cmath>

#include "engine/region3.hpp"
#include "engine/roots.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {
namespace {

constexpr double kTolerance = detail::kRegion3DensityTolerance;
constexpr int kSafeguardedCap = 200;
constexpr double kNotFound = detail::kRegion3DensityNotFound;

// Over the whole region 3 domain (623.15 K to 863.15 K, B23 line to
// 1000 bar) the isotherms at 50 kg/m^3 stay below the B23 pressure and at
// 800 kg/m^3 lie above 1000 bar on their rising part, so every state's root
// lies between these two densities.
constexpr double kLowestDensity = 50.0;
constexpr double kHighestDensity = 800.0;

using detail::DensityBranch;

using PressurePoint = detail::Region3PressurePoint<double>;

PressurePoint Evaluate(double tau, double T, double pressurePa, double rho) {
  return detail::Region3PressureAt(tau, T, pressurePa, rho);
}

// The plain iteration's wrong ends lie on the falling part of an isotherm or
// at a negative density; below Tc it may also end on the other phase's branch.
bool OnBranch(DensityBranch branch, double rho, double slope) {
  if (!(rho > 0.0 && slope > 0.0)) return false;
  switch (branch) {
    case DensityBranch::Vapour:
      return rho < kCriticalDensity;
    case DensityBranch::Liquid:
      return rho > kCriticalDensity;
    case DensityBranch::Supercritical:
      return true;
  }
  return false;
}

// Where the plain iteration ended: the density and the slope of its last step.
struct NewtonEnd {
  double density;
  double slope;
  int evaluations;
};

NewtonEnd PlainNewton(double tau, double T, double pressurePa, double start) {
  const auto end = detail::Region3PlainNewton(tau, T, pressurePa, start);
  return {end.density, end.slope, end.steps};
}

// Newton steps that stay strictly inside the bracket and at least halve the
// step before last; otherwise, and from a point without a rising slope,
// bisection. On the flat isotherms near the critical point Newton alone
// closes in only linearly; bisection keeps the search within a few dozen
// evaluations. A Newton step below the tolerance ends the search. So does a
// bracket narrower than the tolerance with a change of sign across it: there
// the pressure relation is too flat for its rounding to give a smaller step,
// and the root is pinned as closely. A narrow bracket without a change of
// sign closed in on a turning point of the isotherm and holds no root. An end
// of the bracket is known to have its side's sign, or only bounds the branch.
//
// Where p lies within rounding of the top of the loop, the sign of the
// pressure excess near the vapour spinodal is noise, and a narrow bracket
// with a change of sign can straddle the spinodal instead of a root: its
// middle then lies on the falling part, where cp would come out negative.
// The middle of a narrow bracket is therefore taken only where the isotherm
// rises; otherwise the branch is treated as turning before it reaches p. A
// Newton step needs no such check: it ends within the tolerance of a point
// with a rising slope, and as the excess is 0 or at least an ulp of p in Pa
// (2e-9 to 4e-9 Pa), a step that short needs a slope of at least 4e-4 Pa per
// kg/m^3. Near Tc, the only place where a root comes that close to a
// spinodal, p'' is about -0.12 Pa per (kg/m^3)^2, so over the step the slope
// changes by less than 1e-6.
//
// From below, on a concave rising branch, the tangent meets p before the
// isotherm does: a step beyond an end that only bounds the branch says that
// the branch turns before it reaches p.
detail::Region3DensitySolution Safeguarded(DensityBranch branch, double tau, double T,
                                           double pressurePa, detail::RootBracket bracket,
                                           double start) {
  // Steps and brackets strictly below the tolerance end the search.
  const double tolerance = std::nextafter(kTolerance, 0.0);
  detail::RootOptions options;
  options.step.absolute = tolerance;
  options.bracket.absolute = tolerance;
  options.stopWhereBranchTurns = true;
  options.startMayBeAnEnd = true;
  options.cap = kSafeguardedCap;
  const auto sample = [&](double rho) {
    const PressurePoint at = Evaluate(tau, T, pressurePa, rho);
    return detail::RootSample{at.excess, at.slope};
  };
  const auto above = [branch](const detail::RootSample& at) {
    return detail::AboveBranchRoot(branch, at);
  };
  const detail::RootResult found =
      detail::FindIncreasingRoot(sample, bracket, start, options, above);
  int evaluations = found.evaluations;
  if (found.end == detail::RootEnd::Converged) {
    return {found.newton, evaluations, true, evaluations};
  }
  if (found.end == detail::RootEnd::Narrow && found.signsKnown()) {
    const double middle = found.x;
    ++evaluations;
    if (Evaluate(tau, T, pressurePa, middle).slope > 0.0) {
      return {middle, evaluations, true, evaluations};
    }
  }
  return {kNotFound, evaluations, true, evaluations};
}

detail::Region3DensitySolution SafeguardedOnBranch(DensityBranch branch, double tau, double T,
                                                   double pressurePa) {
  switch (branch) {
    case DensityBranch::Vapour: {
      // The vapour branch is concave: Newton from below climbs to the root
      // without overshooting.
      const auto found =
          Safeguarded(branch, tau, T, pressurePa, {kLowestDensity, kCriticalDensity, true, false},
                      kLowestDensity);
      if (found.density > 0.0) return found;
      // Within a few 1e-5 K below Tc the saturation pressure lies above the
      // top of the isotherm's tiny loop, and the vapour root above the loop
      // and rho_c: the first rising root above rho_c, as for a liquid.
      auto above = Safeguarded(DensityBranch::Liquid, tau, T, pressurePa,
                               {kCriticalDensity, kHighestDensity, false, true}, kHighestDensity);
      above.evaluations += found.evaluations;
      above.safeguardedEvaluations += found.safeguardedEvaluations;
      return above;
    }
    case DensityBranch::Liquid:
      // The liquid branch is convex up to past 800 kg/m^3: Newton from
      // above descends to the root without overshooting.
      return Safeguarded(branch, tau, T, pressurePa,
                         {kCriticalDensity, kHighestDensity, false, true}, kHighestDensity);
    case DensityBranch::Supercritical: {
      // The isotherm bends near the critical density; start on the side of
      // the root so that the first steps go the right way.
      const PressurePoint middle = Evaluate(tau, T, pressurePa, kCriticalDensity);
      auto found = middle.excess >= 0.0
                       ? Safeguarded(branch, tau, T, pressurePa, {kLowestDensity, kCriticalDensity},
                                     kLowestDensity)
                       : Safeguarded(branch, tau, T, pressurePa,
                                     {kCriticalDensity, kHighestDensity}, kHighestDensity);
      found.evaluations += 1;
      found.safeguardedEvaluations += 1;
      if (found.density > 0.0) return found;
      // Up to about 1e-9 K above Tc the equation's isotherm still has a loop
      // a few 1e-3 kg/m^3 wide, flat to within the rounding of p(rho). A
      // pressure inside it has no rising root that the sign of the excess
      // alone can find: look for one as on a subcritical isotherm.
      auto again = SafeguardedOnBranch(DensityBranch::Vapour, tau, T, pressurePa);
      again.evaluations += found.evaluations;
      again.safeguardedEvaluations += found.safeguardedEvaluations;
      return again;
    }
  }
  return {kNotFound, 0, true, 0};
}

}  // namespace

namespace detail {

namespace {

struct Region3Search {
  DensityBranch branch;
  double tau;
  double pressurePa;
  bool belowSaturation;
};

Region3Search SearchOf(double T, double p) {
  const double saturation = SaturationPressure(T);
  const bool subcritical = T < kCriticalTemperature;
  const bool belowSaturation = p < saturation && subcritical;
  const DensityBranch branch = !subcritical      ? DensityBranch::Supercritical
                               : belowSaturation ? DensityBranch::Vapour
                                                 : DensityBranch::Liquid;
  return {branch, kCriticalTemperature / T, kPascalPerBar * p, belowSaturation};
}

// What follows the plain iteration: its result where it lies on the state's
// branch, else the safeguarded search.
Region3DensitySolution AfterPlainNewton(const Region3Search& search, double T,
                                        const NewtonEnd& first) {
  if (OnBranch(search.branch, first.density, first.slope))
    return {first.density, first.evaluations, false, 0};

  auto second = SafeguardedOnBranch(search.branch, search.tau, T, search.pressurePa);
  second.evaluations += first.evaluations;
  // Where the plain iteration had the state's root after all, its result stands.
  if (first.slope > 0.0 && std::fabs(first.density - second.density) < kTolerance) {
    second.density = first.density;
  }
  return second;
}

}  // namespace

Region3DensitySolution SolveRegion3Density(double T, double p) {
  const Region3Search search = SearchOf(T, p);
  const NewtonEnd first =
      PlainNewton(search.tau, T, search.pressurePa,
                  search.belowSaturation ? kRegion3VapourStart : kRegion3LiquidStart);
  return AfterPlainNewton(search, T, first);
}

double Region3DensityAfterPlainNewton(double T, double p, double density, double slope) {
  return AfterPlainNewton(SearchOf(T, p), T, {density, slope, 0}).density;
}

}  // namespace detail

double Region3Density(double T, double p) { return detail::SolveRegion3Density(T, p).density; }

}  // namespace vapomatic
