// The region 3 density solver, with the bookkeeping that tests and
// benchmarks look at, and its plain Newton iteration written once over the
// number type (numbers.hpp) for a single state and for lanes.
#pragma once

#include "engine/numbers.hpp"
#include "engine/region3.hpp"
#include "engine/roots.hpp"

namespace vapomatic::detail {

// The branches of a region 3 isotherm where dp/drho > 0: below Tc the
// vapour's (below the critical density) and the liquid's (above it), with
// the van der Waals loop between; above Tc one rising isotherm.
enum class DensityBranch { Liquid, Vapour, Supercritical };

// The branch rule of the density searches: whether a point of the isotherm
// (p(rho) - p and dp/drho there), inside the branch's bracket, lies above the
// branch's root. On the vapour side a point past the spinodal (slope <= 0)
// lies above it; on the liquid side a point inside the loop lies below it;
// a supercritical isotherm rises throughout.
[[nodiscard]] inline bool AboveBranchRoot(DensityBranch branch, const RootSample& at) noexcept {
  switch (branch) {
    case DensityBranch::Vapour:
      return at.excess >= 0.0 || at.slope <= 0.0;
    case DensityBranch::Liquid:
      return at.excess >= 0.0 && at.slope > 0.0;
    case DensityBranch::Supercritical:
      return at.excess >= 0.0;
  }
  return false;
}

struct Region3DensitySolution {
  double density;              // kg/m^3, or -2 when none was found
  int evaluations;             // evaluations of the pressure relation and its slope
  bool safeguarded;            // the plain Newton iteration missed the state's root
  int safeguardedEvaluations;  // of those, the evaluations of the safeguarded search
};

Region3DensitySolution SolveRegion3Density(double T, double p);

// SolveRegion3Density(T, p).density, given where its plain iteration ended
// (the density and slope of Region3PlainNewton from the start value that
// SolveRegion3Density takes): the rest of the search, for the lanes, which
// take the plain iteration themselves.
double Region3DensityAfterPlainNewton(double T, double p, double density, double slope);

inline constexpr double kRegion3DensityTolerance = 5e-6;  // kg/m^3, bound on the last step
inline constexpr int kRegion3NewtonCap = 1000;
inline constexpr double kRegion3DensityNotFound = -2.0;

// The plain iteration's start: on the vapour side below the saturation
// pressure, else on the liquid side.
inline constexpr double kRegion3VapourStart = 100.0;
inline constexpr double kRegion3LiquidStart = 600.0;

// Where the plain iteration ended: the density and the slope of its last
// step (kRegion3DensityNotFound and 0 where it did not settle), and its steps.
template <typename V>
struct Region3NewtonEnd {
  V density;
  V slope;
  int steps;
};

// Newton steps along the isotherm from `start` until a step is shorter than
// the tolerance. On lanes each lane takes the steps it would take alone: it
// keeps the result of the step at which it met the tolerance, and the
// iteration goes on until every lane has.
template <typename V>
inline Region3NewtonEnd<V> Region3PlainNewton(V tau, V T, V pressurePa, V start) {
  V rho = start;
  Region3NewtonEnd<V> end{V(kRegion3DensityNotFound), V(0.0), kRegion3NewtonCap};
  // A mask of the comparison's own type (a bool, or one per lane) that is
  // false everywhere, NaN starts included: nothing is done yet.
  auto done = start < start;  // NOLINT(misc-redundant-expression)
  for (int step = 1; step <= kRegion3NewtonCap; ++step) {
    const Region3PressurePoint<V> at = Region3PressureAt(tau, T, pressurePa, rho);
    const V next = rho - at.excess / at.slope;
    // The slope of the last step stands for the slope at the result: the two
    // densities are closer than the tolerance.
    const auto met = AndNot(Abs(next - rho) < V(kRegion3DensityTolerance), done);
    end.density = Select(met, next, end.density);
    end.slope = Select(met, at.slope, end.slope);
    done = Or(done, met);
    if (All(done)) {
      end.steps = step;
      break;
    }
    rho = next;
  }
  return end;
}

}  // namespace vapomatic::detail
