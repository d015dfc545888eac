// Saturated states for the input-pair solvers, and the region 3 density on
// a chosen branch.
#include "state/pairs_saturation.hpp"

#include <cmath>
#include <limits>

#include "state/pairs_equations.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Newton steps on rho end below this fraction of rho; the next step would
// change rho by about its square.
constexpr double kRelativeStep = 1e-12;
constexpr int kCap = 200;

struct PressureSample {
  double excess;  // p(T, rho) - p, bar
  double slope;   // dp/drho, bar per kg/m^3
};

PressureSample Sample(double tau, double T, double p, double rho) {
  const auto d = Region3DensityDerivatives(tau, Region3Delta(rho));
  const double delta = Region3Delta(rho);
  const double rt = kGasConstant * T / 100.0;  // kPa to bar
  return {rho * rt * delta * d.phiDelta - p,
          rt * (2.0 * delta * d.phiDelta + delta * delta * d.phiDeltaDelta)};
}

// Whether rho lies above the branch's root, inside the branch's bracket. On
// the vapour side a point past the spinodal (slope <= 0) lies above the root;
// on the liquid side a point inside the loop lies below it.
bool AboveRoot(DensityBranch branch, const PressureSample& at) {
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

// Newton steps kept strictly inside [below, above], each at least halving
// the step before last, bisection otherwise. The result is a root with a
// rising slope, or NaN: a bracket that closes without a change of sign has
// closed in on a turning point of the isotherm, not on a root.
double SearchBranch(DensityBranch branch, double T, double p, double below, double above,
                    double start) {
  const double tau = Region3Tau(T);
  bool belowKnown = false;
  bool aboveKnown = false;
  double rho = (start > below && start < above) ? start : 0.5 * (below + above);
  double lastStep = above - below;
  double stepBeforeLast = lastStep;
  for (int step = 0; step < kCap; ++step) {
    const PressureSample at = Sample(tau, T, p, rho);
    if (AboveRoot(branch, at)) {
      above = rho;
      aboveKnown = at.excess >= 0.0;
    } else {
      below = rho;
      belowKnown = at.excess < 0.0;
    }
    const double newton = rho - at.excess / at.slope;
    const bool rising = at.slope > 0.0;
    if (rising && std::fabs(newton - rho) <= kRelativeStep * rho) return newton;
    if (above - below <= kRelativeStep * rho) {
      return belowKnown && aboveKnown ? 0.5 * (below + above) : kNaN;
    }
    const bool useful = rising && newton > below && newton < above &&
                        std::fabs(newton - rho) <= 0.5 * std::fabs(stepBeforeLast);
    const double next = useful ? newton : 0.5 * (below + above);
    stepBeforeLast = lastStep;
    lastStep = next - rho;
    rho = next;
  }
  return kNaN;
}

SaturatedEnd Region3End(double T, double rho) {
  const Region3Point at = Region3PointAt(T, rho);
  return {rho, at.h, at.s};
}

SaturatedEnd GibbsEnd(const GibbsPoint& at) { return {at.density, at.h, at.s}; }

// Rough saturated densities, only to start the searches close to their
// roots: the critical density plus or minus a power of the distance to Tc,
// fitted to the region 3 roots at 623.15 K (574.7 and 113.6 kg/m^3).
double LiquidStart(double T) {
  const double distance = std::fmax(1.0 - T / kCriticalTemperature, 0.0);
  return kCriticalDensity * (1.0 + 2.0 * std::cbrt(distance));
}
double VapourStart(double T) {
  const double distance = std::fmax(1.0 - T / kCriticalTemperature, 0.0);
  return kCriticalDensity * std::exp(-2.7 * std::cbrt(distance));
}

}  // namespace

double Region3BranchDensity(double T, double p, DensityBranch branch, double start) {
  switch (branch) {
    case DensityBranch::Liquid:
      return SearchBranch(branch, T, p, kCriticalDensity, kRegion3HighestDensity, start);
    case DensityBranch::Vapour: {
      const double rho = SearchBranch(branch, T, p, kRegion3LowestDensity, kCriticalDensity, start);
      if (!std::isnan(rho)) return rho;
      // A few 1e-5 K below Tc the saturation pressure lies above the top of
      // the isotherm's tiny loop: the vapour's root is the first rising root
      // above rho_c, the liquid's.
      return SearchBranch(DensityBranch::Liquid, T, p, kCriticalDensity, kRegion3HighestDensity,
                          kCriticalDensity);
    }
    case DensityBranch::Supercritical:
      return SearchBranch(branch, T, p, kRegion3LowestDensity, kRegion3HighestDensity, start);
  }
  return kNaN;
}

SaturatedEnd SaturatedLiquidEnd(double T, double p) {
  if (T <= kRegion13Temperature) return GibbsEnd(Region1Point(T, p));
  return Region3End(T, Region3BranchDensity(T, p, DensityBranch::Liquid, LiquidStart(T)));
}

SaturatedEnd SaturatedVapourEnd(double T, double p) {
  if (T <= kRegion13Temperature) return GibbsEnd(Region2Point(T, p));
  return Region3End(T, Region3BranchDensity(T, p, DensityBranch::Vapour, VapourStart(T)));
}

namespace {

TieLine TieLineAt(double T, double p) {
  return {T, p, T > kRegion13Temperature, SaturatedLiquidEnd(T, p), SaturatedVapourEnd(T, p)};
}

}  // namespace

TieLine TieLineAtPressure(double p) { return TieLineAt(SaturationTemperature(p), p); }
TieLine TieLineAtTemperature(double T) { return TieLineAt(T, SaturationPressure(T)); }

}  // namespace vapomatic::detail
