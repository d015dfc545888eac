// Saturated states for the input-pair solvers, and the region 3 density on
// a chosen branch.
#include "state/pairs_saturation.hpp"

#include <cmath>
#include <limits>

#include "engine/roots.hpp"
#include "engine/saturation_density.hpp"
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

// Newton steps kept strictly inside [below, above], each at least halving
// the step before last, bisection otherwise. The result is a root with a
// rising slope, or NaN: a bracket that closes without a change of sign has
// closed in on a turning point of the isotherm, not on a root.
double SearchBranch(DensityBranch branch, double T, double p, double below, double above,
                    double start) {
  const double tau = Region3Tau(T);
  RootOptions options;
  options.step.relative = kRelativeStep;
  options.bracket.relative = kRelativeStep;
  options.cap = kCap;
  const auto sample = [&](double rho) {
    const PressureSample at = Sample(tau, T, p, rho);
    return RootSample{at.excess, at.slope};
  };
  const auto side = [branch](const RootSample& at) { return AboveBranchRoot(branch, at); };
  const RootResult found =
      FindIncreasingRoot(sample, RootBracket{below, above, false, false}, start, options, side);
  if (found.end == RootEnd::Converged) return found.newton;
  if (found.end == RootEnd::Narrow && found.signsKnown()) return found.x;
  return kNaN;
}

SaturatedEnd Region3End(double T, double rho) {
  const Region3Point at = Region3PointAt(T, rho);
  return {rho, at.h, at.s};
}

SaturatedEnd GibbsEnd(const GibbsPoint& at) { return {at.density, at.h, at.s}; }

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

// Above 623.15 K the ends are the saturated densities of the full state's
// saturated states, to the last bit: one state per point of the line.
double SaturatedDensity(double T, double p, bool liquid) {
  const double rho = Region3SaturatedDensity(T, p, liquid);
  return rho > 0.0 ? rho : kNaN;
}

SaturatedEnd SaturatedLiquidEnd(double T, double p) {
  if (T <= kRegion13Temperature) return GibbsEnd(Region1Point(T, p));
  return Region3End(T, SaturatedDensity(T, p, true));
}

SaturatedEnd SaturatedVapourEnd(double T, double p) {
  if (T <= kRegion13Temperature) return GibbsEnd(Region2Point(T, p));
  return Region3End(T, SaturatedDensity(T, p, false));
}

namespace {

TieLine TieLineAt(double T, double p) {
  return {T, p, T > kRegion13Temperature, SaturatedLiquidEnd(T, p), SaturatedVapourEnd(T, p)};
}

}  // namespace

TieLine TieLineAtPressure(double p) { return TieLineAt(SaturationLineTemperature(p), p); }
TieLine TieLineAtTemperature(double T) { return TieLineAt(T, SaturationPressure(T)); }

}  // namespace vapomatic::detail
