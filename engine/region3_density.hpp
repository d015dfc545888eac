// The region 3 density solver, with the bookkeeping that tests and
// benchmarks look at.
#pragma once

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

}  // namespace vapomatic::detail
