// The state from its enthalpy and entropy (a point of the Mollier chart).
//
// Each region's equation maps the region's box of (T, p) (in region 3 of
// (T, rho)) one to one onto a patch of the (h, s) plane, and the boundaries
// of the box onto the boundaries of the patch. So the region that holds
// (h, s) is the one whose equation has its root inside the region, and where
// the root of a region's equation falls outside, the side it falls on names
// the neighbour that holds the point: past the saturation line the two-phase
// part, past 623.15 K region 3, past the B23 line region 2, past 273.15 K,
// 1000 bar or the hottest temperature no state at all. The search starts in
// the region that a rough map of the chart suggests and walks from region to
// region along those sides; a walk that comes back to a region it left has
// found a gap between two regions' equations.
//
// In each region the root is sought by Newton steps in (T, ln p) (regions 1,
// 2, 5) or (T, rho) (region 3) that are held inside the region's box; the
// Jacobian of (h, s) has the determinant -cp v / T in (T, p) and stays
// regular in (T, rho) at the critical point. The two-phase part is searched
// along the isentrope: with s fixed, h rises with p (dh/dp = v), and every
// pressure's tie line gives the quality from s and the enthalpy from it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "engine/exponential.hpp"
#include "engine/region2.hpp"
#include "engine/region5.hpp"
#include "engine/roots.hpp"
#include "state/mollier_starts.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_errors.hpp"
#include "state/pairs_isobar.hpp"
#include "state/pairs_saturation.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The smallest pressure that the Newton steps reach: far below any that the
// rough map of the chart can ask for, and still a normal double.
constexpr double kLowestPressure = 1e-300;  // bar

// The entropies of the two-phase part's bottom, the tie line at 273.15 K
// (-0.000154549592 and 9.1557594 kJ/(kg K)), a little widened.
constexpr double kTripleLiquidEntropy = -0.0002;
constexpr double kTripleVapourEntropy = 9.16;
constexpr int kNewtonCap = 40;
constexpr int kPinnedSteps = 3;

// Which side of the box held the Newton steps back, three steps in a row.
enum class Edge { None, ColdT, HotT, Low, High };

// A region's box reaches a little beyond the region on every side, so that a
// root just outside it is still found and tells on which side it lies.
struct RegionBox {
  double coldT;
  double hotT;
  double low;  // ln p in regions 1, 2, 5; rho in region 3
  double high;
  // Where a region's equation means nothing beyond a curved side (region 2
  // below the saturation line, region 1 above it), the side at p.
  double (*coldAt)(double) = nullptr;
  double (*hotAt)(double) = nullptr;
};

struct Root {
  double T;
  double second;  // p (regions 1, 2, 5) or rho (region 3)
  Edge pinned;
  bool converged;
};

// A region's h, s and their derivatives by T and by the second variable.
struct Sample {
  double h;
  double s;
  double hT;
  double hX;
  double sT;
  double sX;
};

// The residual of (h, s), relative to each (absolute below 1 kJ/kg and
// 1 kJ/(kg K)). One within a few roundings of h and s themselves is as close
// as doubles come, whatever step it implies: in cold liquid at low pressures
// h and s hardly depend on p, and the last bits of h set p only to about
// 1e-10 there.
double Residual(double f1, double f2, double h, double s) {
  return std::fabs(f1) / std::max(std::fabs(h), 1.0) + std::fabs(f2) / std::max(std::fabs(s), 1.0);
}
constexpr double kRoundingResidual = 4.0 * std::numeric_limits<double>::epsilon();
// The sums of the equations round to about 1e-13 kJ/kg in h at small h.
constexpr double kStagnantResidual = 1e-13;

// The box search's rule: the curved sides at the pressure of ln p (or at
// rho), and the residual relative to h and s.
struct MollierRule {
  const RegionBox& box;
  double h;
  double s;
  bool logarithmic;
  [[nodiscard]] double Second(double x) const { return logarithmic ? std::exp(x) : x; }
  [[nodiscard]] double LowUAt(double x, double coldT) const {
    return box.coldAt != nullptr ? std::max(coldT, box.coldAt(Second(x))) : coldT;
  }
  [[nodiscard]] double HighUAt(double x, double hotT) const {
    return box.hotAt != nullptr ? std::min(hotT, box.hotAt(Second(x))) : hotT;
  }
  [[nodiscard]] double Residual(const Sample& at) const {
    return vapomatic::detail::Residual(at.h - h, at.s - s, h, s);
  }
};

Edge EdgeOf(BoxEdge edge) {
  switch (edge) {
    case BoxEdge::LowU:
      return Edge::ColdT;
    case BoxEdge::HighU:
      return Edge::HotT;
    case BoxEdge::LowV:
      return Edge::Low;
    case BoxEdge::HighV:
      return Edge::High;
    case BoxEdge::None:
      break;
  }
  return Edge::None;
}

// Newton steps on (h - h*, s - s*) held inside the box, by Cramer's rule.
// Steps in ln p are limited to a factor e^3 in p and steps in rho to a
// quarter of the box, so that a rough start does not send an equation to
// where it says nothing.
template <typename Evaluate>
Root BoxedNewton(Evaluate evaluate, double h, double s, RegionBox box, double T, double x,
                 bool logarithmic, const Counter& count) {
  const MollierRule rule{box, h, s, logarithmic};
  const auto sampleAt = [&](double t, double second) {
    count.Add();
    return evaluate(t, rule.Second(second));
  };
  const auto system = [h, s](const Sample& at) {
    return BoxSample{at.h - h, at.s - s, at.hT, at.hX, at.sT, at.sX};
  };
  BoxOptions options;
  options.cap = kNewtonCap;
  options.relativeU = kRelativeStep;
  options.relativeV = kRelativeStep;
  options.vRelative = !logarithmic;
  options.vStepLimit = logarithmic ? 3.0 : 0.25 * (box.high - box.low);
  options.pinnedSteps = kPinnedSteps;
  options.roundingResidual = kRoundingResidual;
  options.stagnantResidual = kStagnantResidual;
  const BoxRoot<Sample> root =
      BoxNewton(sampleAt, system, Box{box.coldT, box.hotT, box.low, box.high}, T, x, options, rule);
  return {root.u, rule.Second(root.v), EdgeOf(root.pinned), root.converged};
}

Sample FromGibbs(const GibbsPoint& at) {
  return {at.h, at.s, at.dhdT, at.dhdLogP, at.dsdT, at.dsdLogP};
}

Sample FromRegion3(const Region3Point& at) {
  return {at.h, at.s, at.dhdT, at.dhdRho, at.dsdT, at.dsdRho};
}

// The saturation lines of the chart, rough: h' and h'' as polynomials of s
// fitted to the equations' saturated states (within 7 and 50 kJ/kg).
double RoughLiquidLine(double s) {
  return (((-1.2513 * s + 13.077) * s + 8.1695) * s + 292.76) * s - 3.46;
}
double RoughVapourLine(double s) {
  return ((((-1.1335 * s + 68.181) * s - 1154.6) * s + 7565.7) * s - 14307.4);
}
// The saturated liquid's enthalpy at T, a polynomial of T - 273.15 K fitted
// to region 1 on the saturation line (within 4 kJ/kg), and its volume,
// roughly (1.0e-3 m^3/kg at 273.15 K, 1.74e-3 at 623.15 K).
double RoughLiquidLineAt(double T) {
  const double dT = T - kMinimumTemperature;
  return ((((2.1850e-10 * dT - 1.4434e-7) * dT + 3.9092e-5) * dT - 4.1703e-3) * dT + 4.3466) * dT -
         1.2461;
}
double RoughLiquidVolume(double T) {
  const double r = (T - kMinimumTemperature) / 350.0;
  return 1e-3 * (1.0 + 0.74 * r * r * r);
}

// --- Where a root lies ----------------------------------------------------

// The regions first, numbered as the pair solvers number them; then the
// places beyond the range.
enum class Place {
  Region1 = static_cast<int>(PairRegion::One),
  Region2 = static_cast<int>(PairRegion::Two),
  Region3 = static_cast<int>(PairRegion::Three),
  Region5 = static_cast<int>(PairRegion::Five),
  TwoPhase = static_cast<int>(PairRegion::TwoPhase),
  Below,   // colder than 273.15 K
  Above,   // above 1000 bar, 1073.15 K above 500 bar, 500 bar or 2273.15 K
  Dilute,  // at a pressure below any that a double holds
  Unknown,
};

constexpr Place PlaceOf(PairRegion region) { return static_cast<Place>(static_cast<int>(region)); }

struct Verdict {
  Place place;      // the region that holds the state, or where to look next
  PairPoint point;  // the state, when place names the region searched
  // A root on a boundary that the region test gives to the neighbour named:
  // the state, should the neighbour's own root lie back in this region.
  bool onBoundary = false;
};

constexpr Verdict Next(Place place) { return {place, {}}; }

// Rough starts, simple laws of each phase through a few points of the
// region's equation; they only have to land in the region's box.
double LiquidStartTemperature(double s) {
  // ln(T / 273.15) against the saturated liquid's entropy, a polynomial
  // fitted to region 1 on the saturation line (within 0.75 K).
  const double lnRatio =
      (((-1.03016e-3 * s + 3.95127e-3) * s - 6.73923e-3) * s + 0.243433) * s - 7.7737e-4;
  return kMinimumTemperature * std::exp(lnRatio);
}

// A root that rounding puts a hair outside its region (by less than this
// fraction of the limit) is settled onto the limit: the state there gives
// back h and s as closely, and the (T, p) region test then agrees with the
// region whose equation found it.
constexpr double kRoundingBand = 1e-13;
constexpr double kRegion3Band = 1e-11;
// Where region 3's root lies this close to the saturation pressure, its
// density is held against the saturated densities; those carry 1e-10 of
// rounding on the flat isotherms near Tc.
constexpr double kNearLineBand = 1e-9;
constexpr double kDomeDensityBand = 1e-9;

bool JustBeyond(double value, double limit, bool above) {
  const bool beyond = above ? value > limit : value < limit;
  return beyond && std::fabs(value - limit) <= kRoundingBand * std::fabs(limit);
}

// In liquid at low pressures h and s hardly depend on p (a root's p carries
// up to 1e-10 of rounding there): a root that far below the saturation
// pressure is settled onto it, which the check after settling confirms.
constexpr double kLiquidPressureBand = 1e-9;

void SettleRegion1(double& T, double& p) {
  if (JustBeyond(T, kMinimumTemperature, false)) T = kMinimumTemperature;
  if (JustBeyond(T, kRegion13Temperature, true)) T = kRegion13Temperature;
  if (JustBeyond(p, kMaximumPressure, true)) p = kMaximumPressure;
  const double saturation = SaturationPressure(T);
  if (p < saturation && p >= saturation * (1.0 - kLiquidPressureBand)) p = saturation;
}

void SettleRegion2(double& T, double& p) {
  if (JustBeyond(T, kMinimumTemperature, false)) T = kMinimumTemperature;
  if (JustBeyond(T, kMaximumTemperature, true)) T = kMaximumTemperature;
  if (JustBeyond(p, kMaximumPressure, true)) p = kMaximumPressure;
  if (T <= kRegion13Temperature) {
    const double saturation = SaturationPressure(T);
    if (p >= saturation && p <= saturation * (1.0 + kRoundingBand)) {
      p = std::nextafter(saturation, 0.0);
    }
  } else if (T < kB23MaximumTemperature) {
    const double b23 = B23Pressure(T);
    if (JustBeyond(p, b23, true)) p = b23;
  }
}

void SettleRegion5(double& T, double& p) {
  if (T <= kMaximumTemperature && T >= kMaximumTemperature * (1.0 - kRoundingBand)) {
    T = std::nextafter(kMaximumTemperature, 2.0 * kMaximumTemperature);
  }
  if (JustBeyond(T, kRegion5MaximumTemperature, true)) T = kRegion5MaximumTemperature;
  if (JustBeyond(p, kRegion5MaximumPressure, true)) p = kRegion5MaximumPressure;
}

// The sides of the two-phase part and of region 3 in (T, ln p), a kelvin
// beyond: region 1's equation is searched up to the first, region 2's down
// to the second. A root held there lies beyond the region.
double SaturationPressureAt623() {
  static const double saturation = SaturationPressure(kRegion13Temperature);
  return saturation;
}

double LiquidSideLimit(double p) {
  if (p < kMinimumSaturationPressure) return kMinimumTemperature + 1.0;
  if (p > SaturationPressureAt623()) return 640.0;
  return SaturationTemperature(p) + 1.0;
}

double VapourSideLimit(double p) {
  if (p < kMinimumSaturationPressure) return 240.0;
  if (p <= SaturationPressureAt623()) return SaturationTemperature(p) - 1.0;
  if (p < kB23MinimumPressure) return kRegion13Temperature - 1.0;
  return B23Temperature(std::min(p, kMaximumPressure)) - 1.0;
}

// Where a point of region 1's equation lies among the regions.
// The boundaries between regions come before the limits of the range, and
// near a boundary where the equations jump a root a little beyond a limit
// may still be the neighbour's state inside it: beyond 1000 bar within half
// a kelvin of 623.15 K, region 3's at 1000 bar.
constexpr double kJumpBand = 0.5;  // K

Place Region1Side(double T, double p) {
  if (T < kMinimumTemperature) return Place::Below;
  if (T > kRegion13Temperature) {
    return p >= SaturationPressure(kRegion13Temperature) ? Place::Region3 : Place::Region2;
  }
  if (p > kMaximumPressure) {
    return T >= kRegion13Temperature - kJumpBand ? Place::Region3 : Place::Above;
  }
  if (p < SaturationPressure(T)) return Place::TwoPhase;
  return Place::Region1;
}

// The same for region 2's equation: below the saturation line up to
// 623.15 K, on or below the B23 line up to 863.15 K, up to 1073.15 K.
// Region 2's root beyond 1073.15 K names region 5 at any pressure: the
// equations jump at 1073.15 K, and region 2's equation drifts from region 5's
// beyond it, so a state of region 5 at its top pressure of 500 bar may have
// region 2's root well above 500 bar. Region 5's own root decides.
Place Region2Side(double T, double p) {
  if (T < kMinimumTemperature) return Place::Below;
  if (T > kMaximumTemperature) return Place::Region5;
  if (T <= kRegion13Temperature) {
    return p < SaturationPressure(T) ? Place::Region2 : Place::TwoPhase;
  }
  if (T < kB23MaximumTemperature && p > B23Pressure(T)) return Place::Region3;
  if (p > kMaximumPressure) {
    return T <= kB23MaximumTemperature + kJumpBand ? Place::Region3 : Place::Above;
  }
  return Place::Region2;
}

Place Region5Side(double T, double p) {
  if (T <= kMaximumTemperature) return Place::Region2;
  if (T > kRegion5MaximumTemperature || p > kRegion5MaximumPressure) return Place::Above;
  return Place::Region5;
}

// A root's verdict: the state if it lies in the region searched, else where
// it points. A root held at the box's low-pressure side wants a pressure
// below any that the box holds.
bool MeetsBoth(const Sample& at, double h, double s) {
  return MeetsEnthalpy(at.h, h) && MeetsEntropy(at.s, s);
}

// A root settled onto a limit still has to give back h and s.
template <typename Settle, typename Evaluate>
void SettleChecked(Root& root, Settle settle, Evaluate evaluate, double h, double s,
                   const Counter& count) {
  double T = root.T;
  double p = root.second;
  settle(T, p);
  if (T == root.T && p == root.second) return;
  count.Add();
  if (MeetsBoth(evaluate(T, p), h, s)) {
    root.T = T;
    root.second = p;
  }
}

template <typename Settle, typename SideOf, typename Evaluate>
Verdict Judge(Root root, PairRegion region, Settle settle, SideOf sideOf, Evaluate evaluate,
              double h, double s, const Counter& count) {
  const Place searched = PlaceOf(region);
  if (root.pinned == Edge::Low) return Next(Place::Dilute);
  // Steps that neither settled nor stagnated (they wander at the rounding of
  // cold liquid, where h and s hardly depend on p) may still have reached a
  // point that gives back h and s: that is a root as the answer is checked.
  if (!root.converged && root.pinned == Edge::None) {
    count.Add();
    root.converged = MeetsBoth(evaluate(root.T, root.second), h, s);
  }
  if (root.converged) SettleChecked(root, settle, evaluate, h, s, count);
  // An iteration that did not settle still tells the side it was held on.
  const Place side = sideOf(root.T, root.second);
  if (side != searched) return Next(side);
  if (!root.converged) return Next(Place::Unknown);
  return {searched, {region, root.T, root.second, kNaN, kNaN}};
}

Verdict InRegion1(double h, double s, const Counter& count) {
  // In liquid s hardly depends on p: T from s along the saturation line, and
  // p from the enthalpy above the saturated liquid's, dh = v dp.
  const double T0 = Clamp(LiquidStartTemperature(s), kMinimumTemperature, kRegion13Temperature);
  const double excess = h - RoughLiquidLineAt(T0);
  const double p0 = Clamp(SaturationPressure(T0) + excess / (100.0 * RoughLiquidVolume(T0)), 1.0,
                          kMaximumPressure);
  const RegionBox box{240.0, 640.0, std::log(1e-3), std::log(1100.0), nullptr, LiquidSideLimit};
  const auto evaluate = [](double T, double p) { return FromGibbs(Region1Point(T, p)); };
  const Root root = BoxedNewton(evaluate, h, s, box, T0, std::log(p0), true, count);
  // Deep in the two-phase part region 1's root lies at a negative pressure.
  if (root.pinned == Edge::Low) return Next(Place::TwoPhase);
  return Judge(root, PairRegion::One, SettleRegion1, Region1Side, evaluate, h, s, count);
}

Verdict InGas(PairRegion region, double h, double s, const Counter& count) {
  const bool five = region == PairRegion::Five;
  // Ideal-gas laws through the states at 1 bar: h rises about linearly with T,
  // s with ln T, and s falls with R ln p.
  double T0 = five ? kMaximumTemperature + (h - 4160.0) / 2.75 : 373.15 + (h - 2675.6) / 2.12;
  const double s1bar = five ? 9.568 + 2.65 * std::log(std::max(T0, 1.0) / kMaximumTemperature)
                            : 7.36 + 2.09 * std::log(std::max(T0, 1.0) / 373.15);
  const RegionBox box =
      five ? RegionBox{1050.0, 2400.0, std::log(kLowestPressure), std::log(550.0)}
           : RegionBox{240.0, 1100.0, std::log(kLowestPressure), std::log(1100.0), VapourSideLimit};
  const double logP0 = Clamp((s1bar - s) / kGasConstant, box.low, box.high);
  // The ideal-gas start lies too cold at high pressures; the equation of
  // region 2 needs one on the vapour's side.
  if (!five) T0 = std::max(T0, VapourSideLimit(std::exp(logP0)) + 2.0);
  const auto evaluate = [five](double T, double p) {
    return FromGibbs(five ? Region5Point(T, p) : Region2Point(T, p));
  };
  const Root root =
      BoxedNewton(evaluate, h, s, box, Clamp(T0, box.coldT, box.hotT), logP0, true, count);
  if (five) {
    return Judge(root, PairRegion::Five, SettleRegion5, Region5Side, evaluate, h, s, count);
  }
  return Judge(root, PairRegion::Two, SettleRegion2, Region2Side, evaluate, h, s, count);
}

// Region 3's states are made from (T, rho) themselves, so a root within
// rounding of a boundary stays in region 3.
// In dense liquid p(T, rho) rises by some 10 bar per kg/m^3: the rounding
// of rho puts p off by up to 1e-12 of itself, which the band for the
// pressure's limits allows for.
bool BeyondRegion3(double value, double limit, bool above) {
  const bool outside = above ? value > limit : value < limit;
  return outside && std::fabs(value - limit) > kRegion3Band * std::fabs(limit);
}

// Where region 3's point (T, rho), at, lies among the regions.
Place Region3Side(double T, double rho, const Region3Point& at, const Counter& count) {
  // Below 623.15 K the liquid side of the saturation line is region 1's,
  // the vapour side region 2's, and between them lies the two-phase part.
  // The equations jump at 623.15 K (region 3's root of a state of region 1
  // beside the saturation line can lie a hair below the saturation
  // pressure): the liquid's side is region 1's to decide, the vapour's
  // region 2's, and each of them names the two-phase part where it lies.
  if (BeyondRegion3(T, kRegion13Temperature, false) || T == kRegion13Temperature) {
    return rho > kCriticalDensity ? Place::Region1 : Place::Region2;
  }
  if (BeyondRegion3(at.p, kMaximumPressure, true)) {
    if (T <= kRegion13Temperature + kJumpBand) return Place::Region1;
    if (T >= kB23MaximumTemperature - kJumpBand) return Place::Region2;
    return Place::Above;
  }
  if (BeyondRegion3(T, kB23MaximumTemperature, true)) return Place::Region2;
  if (T < kB23MaximumTemperature && BeyondRegion3(at.p, B23Pressure(T), false))
    return Place::Region2;
  // Below Tc a point on the falling part of the isotherm, or on either
  // branch beyond the saturation pressure, is no stable state: the point
  // of the chart lies in the two-phase part.
  if (T < kCriticalTemperature) {
    const double saturation = SaturationPressure(T);
    const bool liquidSide = rho > kCriticalDensity;
    // The saturation pressure is held to rounding: near the critical point
    // a metastable root lies within 1e-11 of it.
    const bool wrongSide = liquidSide ? at.p < saturation * (1.0 - kRoundingBand)
                                      : at.p > saturation * (1.0 + kRoundingBand);
    if (!(at.dpdRho > 0.0) || wrongSide) return Place::TwoPhase;
    // Near the critical point the isotherms are so flat that a point
    // within rounding of the saturation pressure may lie anywhere between
    // the saturated densities: the density tells whether it lies inside
    // the dome (a mixture has its h and s) or on a branch.
    if (std::fabs(at.p - saturation) <= kNearLineBand * saturation) {
      count.Add(2);
      const TieLine tie = TieLineAtTemperature(T);
      const bool inside = rho > tie.vapour.density * (1.0 + kDomeDensityBand) &&
                          rho < tie.liquid.density * (1.0 - kDomeDensityBand);
      if (inside) return Place::TwoPhase;
    }
  }
  return Place::Region3;
}

Verdict InRegion3(double h, double s, const Counter& count) {
  // The density falls from about 700 to 120 kg/m^3 as s rises from 3.4 to
  // 5.2 kJ/(kg K) across region 3; T rises with h.
  const double rho0 = Clamp(kCriticalDensity * std::exp(-1.2 * (s - 4.41)), kRegion3LowestDensity,
                            kRegion3HighestDensity);
  const double T0 = Clamp(kCriticalTemperature + (h - 2087.5) / 12.0 + 60.0 * (s - 4.41),
                          kRegion13Temperature, kB23MaximumTemperature);
  const RegionBox box{600.0, 880.0, kRegion3LowestDensity, kRegion3HighestDensity};
  const auto evaluate = [](double T, double rho) { return FromRegion3(Region3PointAt(T, rho)); };
  const Root root = BoxedNewton(evaluate, h, s, box, T0, rho0, false, count);
  count.Add();
  const Region3Point at = Region3PointAt(root.T, root.second);
  if (root.pinned == Edge::Low) return Next(Place::Region2);
  if (root.pinned == Edge::High) return Next(Place::Above);
  const Place where = Region3Side(root.T, root.second, at, count);
  const PairPoint point{PairRegion::Three, root.T, std::min(at.p, kMaximumPressure), root.second,
                        kNaN};
  // At 623.15 K itself the state is region 1's if region 1 has it; if
  // region 1's root lies above 623.15 K, this one stands.
  if (where == Place::Region1 && root.converged && root.T == kRegion13Temperature) {
    return {Place::Region1, point, true};
  }
  if (where != Place::Region3) return Next(where);
  if (!root.converged) return Next(Place::Unknown);
  return {Place::Region3, point};
}

// --- The two-phase part ---------------------------------------------------

// The tie line at T and what the isentrope s makes of it: the quality, the
// enthalpy of that mixture, and the slope of h along the isentrope,
// dh/dT = v dp/dT, with dp/dT from the Clapeyron relation of the tie line.
struct OnTieLine {
  double x;
  double h;
  double slope;
  double liquidH;
  double latentH;  // h'' - h'
  double liquidS;
  double latentS;  // s'' - s'
};

OnTieLine MixtureAt(double T, double s, const Counter& count) {
  count.Add();
  count.Add();
  const TieLine tie = TieLineAtTemperature(T);
  const double x = (s - tie.liquid.s) / (tie.vapour.s - tie.liquid.s);
  const double vLiquid = 1.0 / tie.liquid.density;
  const double vVapour = 1.0 / tie.vapour.density;
  const double v = vLiquid + x * (vVapour - vLiquid);
  const double latent = tie.vapour.h - tie.liquid.h;
  return {x,
          tie.liquid.h + x * latent,
          v * latent / (T * (vVapour - vLiquid)),
          tie.liquid.h,
          latent,
          tie.liquid.s,
          tie.vapour.s - tie.liquid.s};
}

// The saturation temperature whose tie line holds (h, s), roughly. On a tie
// line h - T s is the Gibbs energy of the saturated phases, g(T), here a
// polynomial fitted to the equations' saturated liquid (within 0.05 kJ/kg):
// a few Newton steps on h - T s - g(T) need no equation at all.
double RoughMixtureTemperature(double h, double s) {
  constexpr double c[] = {0.048666, -0.82505, 7.8635, -75.139, -0.59388, 0.046483};
  double T = 450.0;
  for (int step = 0; step < 8; ++step) {
    const double u = (T - kMinimumTemperature) / 100.0;
    double g = 0.0;
    double slope = 0.0;
    for (const double coefficient : c) {
      slope = slope * u + g;
      g = g * u + coefficient;
    }
    const double excess = h - T * s - g;
    const double derivative = -s - slope / 100.0;
    if (!(derivative < 0.0)) break;
    T = Clamp(T - excess / derivative, kMinimumTemperature, kCriticalTemperature);
  }
  return T;
}

// A quality within 1e-12 of 0 or 1 is the saturated state: that close to
// the saturation line the quality carries the rounding of T's last bits
// through the slope of s' and s'', and the state is met to the answers'
// tolerance.
constexpr double kQualityBand = 1e-12;

bool OnTieLineAt(double x) { return x >= -kQualityBand && x <= 1.0 + kQualityBand; }

// Along the isentrope s the tie lines cross from the bottom of the two-phase
// part (273.15 K) to the saturation line, where the quality leaves 0 to 1;
// at higher temperatures the isentrope is single-phase. A bracket in T on
// that order holds the mixture whose enthalpy is h, if any. The tie lines
// are taken at temperatures, not at pressures: near the critical point the
// saturation temperature of a pressure carries rounding of 1e-13, which the
// flat isotherms there turn into 1e-10 in the saturated densities.
// The mixture of the tie line at T whose quality, held to 0 to 1, gives
// back h and s to the answers' tolerance; none (quality NaN) otherwise.
double AcceptedQuality(const OnTieLine& at, double h, double s) {
  const double x = Clamp(at.x, 0.0, 1.0);
  const double mixedH = at.liquidH + x * at.latentH;
  const double mixedS = at.liquidS + x * at.latentS;
  const bool met = MeetsEnthalpy(mixedH, h) && MeetsEntropy(mixedS, s);
  return met ? x : kNaN;
}

Verdict Mixture(double T, double x) {
  return {Place::TwoPhase,
          {PairRegion::TwoPhase, T, SaturationPressure(T), kNaN, x, TieLineAt::Temperature}};
}

Verdict InTwoPhase(double h, double s, const Counter& count) {
  const OnTieLine bottom = MixtureAt(kMinimumTemperature, s, count);
  if (!OnTieLineAt(bottom.x)) return Next(Place::Unknown);
  if (h < bottom.h) {
    const double x = AcceptedQuality(bottom, h, s);
    return std::isnan(x) ? Next(Place::Below) : Mixture(kMinimumTemperature, x);
  }
  double lastT = kNaN;
  OnTieLine last{};
  const auto sample = [&](double T) {
    lastT = T;
    last = MixtureAt(T, s, count);
    if (!OnTieLineAt(last.x)) return RootSample{1.0, 0.0};
    return RootSample{last.h - h, last.slope};
  };
  // IF97's saturated states hold the Clapeyron relation only to about 1e-5,
  // so near the critical point Newton closes in linearly: the search runs
  // until h itself is met to its last bits.
  const double rounding =
      8.0 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(h), 100.0);
  const RootResult root = FindIncreasingRoot(sample, kMinimumTemperature, kCriticalTemperature,
                                             RoughMixtureTemperature(h, s), 1e-13, rounding, false);
  const double T = root.x;
  const OnTieLine at = T == lastT ? last : MixtureAt(T, s, count);
  const double x = AcceptedQuality(at, h, s);
  if (!std::isnan(x)) return Mixture(T, x);
  // At 623.15 K the tie lines leave regions 1 and 2 for region 3, and their
  // ends jump a little: a search that closed there tries both sides.
  if (std::fabs(T - kRegion13Temperature) <= 1e-9) {
    for (const double side : {kRegion13Temperature, std::nextafter(kRegion13Temperature, 1e9)}) {
      const double atSide = AcceptedQuality(MixtureAt(side, s, count), h, s);
      if (!std::isnan(atSide)) return Mixture(side, atSide);
    }
  }
  return Next(Place::Unknown);
}

// --- The first guess -----------------------------------------------------

// The rough map of the chart that picks the region searched first. Each
// value is read off the equations' states; a guess that misses costs one
// more region searched, never a wrong answer.
// The entropy of the critical point, where the rough saturation lines meet.
constexpr double kRoughCriticalEntropy = 4.41;  // kJ/(kg K)
// The two-phase part's entropies at 273.15 K, widened.
constexpr double kRoughLowestTwoPhaseEntropy = 0.0;
constexpr double kRoughHighestTwoPhaseEntropy = 9.16;
// A point this far below the rough saturation line (which is within 50 kJ/kg)
// lies in the two-phase part.
constexpr double kRoughLineMargin = 60.0;  // kJ/kg
// Region 1's states along 623.15 K run from s = 3.4 kJ/(kg K) at
// 1554 kJ/kg (1000 bar) to s = 3.78 at 1671 kJ/kg (the saturated liquid):
// below that line region 1, above it region 3.
constexpr double kRegion1Entropy = 3.4;
constexpr double kRegion13Entropy = 3.78;
constexpr double kRegion13LowEnthalpy = 1554.0;
constexpr double kRegion13HighEnthalpy = 1671.0;
constexpr double kRegion13EntropyWidth = 0.38;  // kRegion13Entropy - kRegion1Entropy
// Region 3's states lie below s = 5.05 kJ/(kg K) at pressures above the
// B23 line's; above 4160.7 kJ/kg region 2 has given way to region 5.
constexpr double kRegion3Entropy = 5.05;
constexpr double kRegion25Enthalpy = 4160.7;
// Along the B23 line h stays from 2563 to 2627 kJ/kg where s lies between
// 5.05 and 5.27 kJ/(kg K).
constexpr double kB23Entropy = 5.27;
constexpr double kB23Enthalpy = 2600.0;

Place FirstGuess(double h, double s) {
  if (s >= kRoughLowestTwoPhaseEntropy && s <= kRoughHighestTwoPhaseEntropy) {
    const double line = s <= kRoughCriticalEntropy ? RoughLiquidLine(s) : RoughVapourLine(s);
    if (h < line - kRoughLineMargin) return Place::TwoPhase;
  }
  if (s < kRegion1Entropy) return Place::Region1;
  if (s < kRegion13Entropy) {
    return h < kRegion13LowEnthalpy + (s - kRegion1Entropy) *
                                          (kRegion13HighEnthalpy - kRegion13LowEnthalpy) /
                                          kRegion13EntropyWidth
               ? Place::Region1
               : Place::Region3;
  }
  if (s < kRegion3Entropy) return Place::Region3;
  if (h > kRegion25Enthalpy) return Place::Region5;
  if (s < kB23Entropy && h < kB23Enthalpy) return Place::Region3;
  return Place::Region2;
}

Verdict Visit(Place place, double h, double s, const Counter& count) {
  switch (place) {
    case Place::Region1:
      return InRegion1(h, s, count);
    case Place::Region2:
      return InGas(PairRegion::Two, h, s, count);
    case Place::Region5:
      return InGas(PairRegion::Five, h, s, count);
    case Place::Region3:
      return InRegion3(h, s, count);
    case Place::TwoPhase:
      return InTwoPhase(h, s, count);
    default:
      break;
  }
  return Next(Place::Unknown);
}

bool IsRegion(Place place) { return static_cast<int>(place) < kPairRegionCount; }

// --- The search along the isentrope ----------------------------------------

// What the isobar p makes of the isentrope s: the state and its h and v, or
// the side on which the state sought lies.
enum class Along { State, PressureTooLow, PressureTooHigh, InGap, Failed };

struct IsentropePoint {
  Along along;
  PairPoint point;
  double h;
  double v;
  bool colder;  // a state of region 1's equation below 273.15 K
  PairRegion gapLower = PairRegion::One;
  PairRegion gapUpper = PairRegion::One;
};

// h and v of a state that the isobar solver found.
IsentropePoint Measured(const PairPoint& point, const Counter& count) {
  count.Add();
  switch (point.region) {
    case PairRegion::One: {
      const GibbsPoint at = Region1Point(point.temperature, point.pressure);
      return {Along::State, point, at.h, 1.0 / at.density, false};
    }
    case PairRegion::Two:
    case PairRegion::Five: {
      const GibbsPoint at = point.region == PairRegion::Two
                                ? Region2Point(point.temperature, point.pressure)
                                : Region5Point(point.temperature, point.pressure);
      return {Along::State, point, at.h, 1.0 / at.density, false};
    }
    case PairRegion::Three: {
      const Region3Point at = Region3PointAt(point.temperature, point.density);
      return {Along::State, point, at.h, 1.0 / point.density, false};
    }
    case PairRegion::TwoPhase:
      break;
  }
  count.Add();
  const TieLine tie = TieLineAtPressure(point.pressure);
  const double x = point.quality;
  const double vLiquid = 1.0 / tie.liquid.density;
  const double vVapour = 1.0 / tie.vapour.density;
  return {Along::State, point, tie.liquid.h + x * (tie.vapour.h - tie.liquid.h),
          vLiquid + x * (vVapour - vLiquid), false};
}

// Below the isobar's lowest entropy at a pressure of cold liquid, the
// isentrope runs below 273.15 K, where it goes on in region 1's equation:
// its state there orders the search, and is no answer.
IsentropePoint ColderLiquid(double p, double s, const Counter& count) {
  const auto sample = [&](double T) {
    count.Add();
    const GibbsPoint at = Region1Point(T, p);
    return RootSample{at.s - s, at.dsdT};
  };
  const double T =
      FindIncreasingRoot(sample, 200.0, kMinimumTemperature, 270.0, kRelativeStep * 273.15).x;
  count.Add();
  const GibbsPoint at = Region1Point(T, p);
  return {Along::State, {PairRegion::One, T, p, kNaN, kNaN}, at.h, 1.0 / at.density, true};
}

// The enthalpies on both sides of the gap that the isobar p has at the
// entropy s, between regions `lower` and `upper`: h below the lower side's
// lies at a lower pressure, above the upper side's at a higher one.
IsentropePoint AtGap(double p, double h, PairRegion lower, PairRegion upper, const Counter& count) {
  double T = kRegion13Temperature;
  if (upper == PairRegion::Two && lower == PairRegion::Three) {
    const double b23 = B23Temperature(p);
    T = b23 > 0.0 ? b23 : kRegion13Temperature;
  }
  if (upper == PairRegion::Five) T = kMaximumTemperature;
  const auto sideValue = [&](PairRegion region) {
    count.Add();
    switch (region) {
      case PairRegion::One:
        return Region1Point(T, p).h;
      case PairRegion::Two:
        return Region2Point(T, p).h;
      case PairRegion::Five:
        return Region5Point(T, p).h;
      default:
        break;
    }
    const double rho = Region3BranchDensity(
        T, p,
        p > kCriticalPressure
            ? DensityBranch::Supercritical
            : (lower == PairRegion::One ? DensityBranch::Liquid : DensityBranch::Vapour),
        kCriticalDensity);
    return Region3PointAt(T, rho).h;
  };
  const double lowSide = sideValue(lower);
  const double highSide = sideValue(upper);
  if (h < std::min(lowSide, highSide)) return {Along::PressureTooHigh, {}, kNaN, kNaN, false};
  if (h > std::max(lowSide, highSide)) return {Along::PressureTooLow, {}, kNaN, kNaN, false};
  return {Along::InGap, {}, kNaN, kNaN, false, lower, upper};
}

IsentropePoint OnIsentrope(double p, double h, double s, const Counter& count) {
  SolveTrace trace;
  const PairOutcome found = SolveOnIsobar(IsobarProperty::Entropy, p, s, &trace);
  if (count.trace != nullptr) count.trace->evaluations += trace.evaluations;
  if (found) return Measured(*found, count);
  switch (trace.miss) {
    case IsobarMiss::BelowLowest:
      // The isobar's lowest entropy is at 273.15 K. In cold liquid it first
      // rises with p and then falls: there the isentrope runs below 273.15 K
      // between two pressures. Below the lowest saturation pressure it falls
      // with p.
      if (p >= SaturationPressure(kMinimumTemperature)) return ColderLiquid(p, s, count);
      return {Along::PressureTooLow, {}, kNaN, kNaN, false};
    case IsobarMiss::AboveHighest:
      // The isobar's highest entropy falls with p.
      return {Along::PressureTooHigh, {}, kNaN, kNaN, false};
    case IsobarMiss::Gap:
      return AtGap(p, h, trace.gapLower, trace.gapUpper, count);
    default:
      break;
  }
  return {Along::Failed, {}, kNaN, kNaN, false};
}

// With s fixed h rises with p in every region and across the two-phase
// part (dh/dp = v): a bracket in ln p from the smallest pressure to
// 1000 bar holds the state, found by Newton steps on h with bisection where
// an isobar has no state on the isentrope.
// What lies just below and just above the pressure where the bracket
// closed: a state (and its region), no state on that side, or the end of the
// bracket.
enum class Side { None, State, TooLow, TooHigh };

struct Flank {
  Side side = Side::None;
  PairRegion region = PairRegion::One;
};

PairOutcome AlongIsentrope(double h, double s, double startP, const Counter& count) {
  const double perBar = 100.0;  // 1 m^3/kg times 1 bar in kJ/kg
  const double lowQ = std::log(kLowestPressure);
  const double highQ = std::log(kMaximumPressure);
  bool inGap = false;
  PairRegion gapLower = PairRegion::One;
  PairRegion gapUpper = PairRegion::One;
  Flank below;
  Flank above;
  double belowQ = lowQ;
  double aboveQ = highQ;
  const auto sample = [&](double q) {
    const IsentropePoint at = OnIsentrope(std::exp(q), h, s, count);
    double excess = 0.0;
    Flank flank;
    switch (at.along) {
      case Along::State:
        excess = at.h - h;
        flank = {Side::State, at.point.region};
        break;
      case Along::PressureTooLow:
        excess = -1.0;
        flank = {Side::TooLow};
        break;
      case Along::PressureTooHigh:
        excess = 1.0;
        flank = {Side::TooHigh};
        break;
      case Along::InGap:
      case Along::Failed:
        inGap = at.along == Along::InGap;
        gapLower = at.gapLower;
        gapUpper = at.gapUpper;
        return RootSample{0.0, 0.0};
    }
    if (excess < 0.0 && q >= belowQ) {
      below = flank;
      belowQ = q;
    }
    if (excess > 0.0 && q <= aboveQ) {
      above = flank;
      aboveQ = q;
    }
    return RootSample{excess, flank.side == Side::State ? perBar * at.point.pressure * at.v : 0.0};
  };
  const double rounding =
      8.0 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(h), 100.0);
  // dh/d ln p = p v holds for IF97's mixtures only as well as its saturated
  // states hold the Clapeyron relation: the steps are not trusted to be
  // quadratic.
  const RootResult root = FindIncreasingRoot(
      sample, lowQ, highQ, Clamp(std::log(startP), lowQ, highQ), 1e-14, rounding, false);
  if (inGap) return MollierGapError(h, s, gapLower, gapUpper);
  const IsentropePoint at = OnIsentrope(std::exp(root.x), h, s, count);
  if (at.along == Along::State && MeetsEnthalpy(at.h, h)) {
    if (at.colder) return MollierRangeError(h, s, MollierLimit::Cold);
    return at.point;
  }
  // The bracket closed without a state that has h: between two states, on
  // a pressure where the isentrope jumps over h from one region's equation
  // to the next; beside the pressures that have states, below the
  // isentrope's lowest state or above its highest; or, with no state on it
  // at all, on an isentrope that lies wholly beyond the range.
  if (below.side == Side::State && above.side == Side::State) {
    return MollierGapError(h, s, below.region, above.region);
  }
  if (below.side == Side::State) return MollierRangeError(h, s, MollierLimit::Hot);
  if (above.side == Side::State) {
    return MollierRangeError(h, s,
                             below.side == Side::None ? MollierLimit::Dilute : MollierLimit::Cold);
  }
  if (above.side == Side::TooHigh && below.side == Side::None) {
    return MollierRangeError(h, s, MollierLimit::Dilute);
  }
  if (below.side == Side::TooLow && above.side == Side::None) {
    return MollierRangeError(h, s, MollierLimit::Cold);
  }
  return NoStateError(Input::Enthalpy, h, s, Input::Entropy);
}

// --- The table's starts ----------------------------------------------------

#include "state/mollier_starts.inc"

// The table's Newton steps end where the step falls below this fraction of
// T and of the second variable (of 1 bar at least for p, in ln p itself):
// the error of the stepped point is then about the square of it, far inside
// the answers' tolerance, and the state made of it is checked against h and
// s all the same.
constexpr double kPolishStep = 1e-7;
// From the table's starts (within 1e-3 of T and of the second variable in
// the worst cells of regions 1 and 2) two steps suffice almost everywhere; a
// start that takes more than this lies where the search does better.
// Region 3's starts, near the critical point within 3e-3 of T, may take a
// few more.
constexpr int kPolishCap = 4;
// Region 5's steps of third order end below this fraction (in ln p itself):
// the next would change the variables by about its cube, some 1e-14. From
// the table's starts there (within 2e-5) one step mostly suffices: over
// 190 000 states of the region it left at most 7e-15 of T and 5e-15 of h and
// s, as close as the two Newton steps came.
constexpr double kCubicPolishStep = 3e-5;
constexpr int kRegion3PolishCap = 6;

constexpr double kLogTenBar = 2.302585092994046;  // ln 10

// The sums of terms n x^I y^J that h, s and their derivatives take, in
// regions 1 and 2 (x is 7.1 - pi and y is tau - 1.222 in region 1, x is pi
// and y is tau - 0.5 in region 2's residual part): the value, its first two
// derivatives by y, and its derivatives by x and by x and y; not the second
// by x, which a Newton step does not need. Summed by the power of x: the
// tables list the terms by I, and within each run of one I the three sums
// in y are taken first, then added to the five sums with x^I and
// I x^(I - 1). Each term then costs three products and additions where it
// took five, and no power of x; the sums differ from the property
// functions' by a few roundings, which a Newton step does not see.
struct StepSums {
  double value;
  double y;
  double yy;
  double x;
  double xy;
};

struct RunOfOneI {
  double value = 0.0;
  double y = 0.0;
  double yy = 0.0;
};

template <const auto& Table, std::size_t K, typename PowersOfX, typename PowersOfY>
[[gnu::always_inline]] inline void AddTermByI(StepSums& sums, RunOfOneI& run, const PowersOfX& x,
                                              const PowersOfY& y) {
  constexpr auto row = Table[K];
  constexpr int J = row.J;
  run.value += row.n * y[J];
  if constexpr (J != 0) run.y += (row.n * J) * y[J - 1];
  if constexpr (J != 0 && J != 1) run.yy += (row.n * (J * (J - 1))) * y[J - 2];
  if constexpr (K + 1 == Table.size() || Table[K + 1].I != row.I) {
    constexpr int I = row.I;
    sums.value += x[I] * run.value;
    sums.y += x[I] * run.y;
    sums.yy += x[I] * run.yy;
    if constexpr (I != 0) {
      const double byX = I * x[I - 1];
      sums.x += byX * run.value;
      sums.xy += byX * run.y;
    }
    run = {};
  }
}

template <const auto& Table, typename PowersOfX, typename PowersOfY, std::size_t... K>
StepSums SumsByPowerOfX(const PowersOfX& x, const PowersOfY& y, std::index_sequence<K...>) {
  StepSums sums{};
  RunOfOneI run;
  (AddTermByI<Table, K>(sums, run, x, y), ...);
  return sums;
}

template <const auto& Table, typename PowersOfX, typename PowersOfY>
StepSums SumsByPowerOfX(const PowersOfX& x, const PowersOfY& y) {
  return SumsByPowerOfX<Table>(x, y, std::make_index_sequence<Table.size()>{});
}

Region2Derivatives Region2StepDerivatives(double tau, double pi, double logPi) {
  const auto [ideal, idealTau, idealTauTau] =
      Region2IdealSums<kRegion2Value, kRegion2Tau, kRegion2TauTau>(tau, {logPi, 0.0, 0.0});
  const StepSums r =
      SumsByPowerOfX<kRegion2ResidualCoefficients>(Powers<0, 24>(pi), Powers<0, 58>(tau - 0.5));
  return {ideal + r.value, idealTau + r.y, idealTauTau + r.yy, r.x, 0.0, r.xy};
}

// The reducing temperatures of regions 2 and 5: tau = T* / T.
constexpr double kRegion2ReducingT = 540.0;   // K
constexpr double kRegion5ReducingT = 1000.0;  // K

constexpr double ReducingTemperature(PairRegion region) {
  return region == PairRegion::Two ? kRegion2ReducingT : kRegion5ReducingT;
}

// h, s and their derivatives by the first variable x and by the grid's
// variable y at (x, y): x is T in regions 1 and 3, tau in regions 2 and 5,
// where h = R T* gamma_tau and s = R (tau gamma_tau - gamma) need no
// division by T, and p = e^y there.
template <typename Gamma>
Sample GasSample(const Gamma& g, double rt, double tau, double pi) {
  // d/d ln p = pi d/d pi, and pi gamma0_pi = 1.
  const double piTauPi = tau * pi * g.residualPiTau;
  return {rt * g.gammaTau,
          kGasConstant * (tau * g.gammaTau - g.gamma),
          rt * g.gammaTauTau,
          rt * pi * g.residualPiTau,
          kGasConstant * tau * g.gammaTauTau,
          kGasConstant * (piTauPi - 1.0 - pi * g.residualPi)};
}

template <PairRegion R>
Sample GridSample(double x, double y, double p) {
  if constexpr (R == PairRegion::One) {
    // pi / p and T tau are constants: only tau = 1386 K / T divides. x is
    // 7.1 - pi in region 1's sums, so d/dpi = -d/dx.
    constexpr double kPiPerBar = 0.1 / 16.53;
    constexpr double kPerReducingT = 1.0 / 1386.0;
    const double T = x;
    const double tau = Region1Tau(T);
    const StepSums g = SumsByPowerOfX<kRegion1Coefficients>(
        Powers<0, 32>(Region1PiDistance(y * kPiPerBar)), Powers<-43, 17>(tau - 1.222));
    const double gammaPi = -g.x;
    const double gammaPiTau = -g.xy;
    const double cp = Region1CpOf(tau, g.yy);
    return {Region1EnthalpyOf(T, tau, g.y),
            Region1EntropyOf(tau, g.y, g.value),
            cp,
            kGasConstant * T * tau * gammaPiTau * kPiPerBar,
            cp * tau * kPerReducingT,
            kGasConstant * (tau * gammaPiTau - gammaPi) * kPiPerBar};
  } else if constexpr (R == PairRegion::Two || R == PairRegion::Five) {
    // ln pi from ln p itself: pi = p / 10 bar.
    const double tau = x;
    const double pi = Region2Pi(p);
    const double logPi = y - kLogTenBar;
    constexpr double rt = kGasConstant * ReducingTemperature(R);
    if constexpr (R == PairRegion::Two) {
      return GasSample(Region2StepDerivatives(tau, pi, logPi), rt, tau, pi);
    } else {
      return GasSample(Region5StepDerivatives(tau, pi, logPi), rt, tau, pi);
    }
  } else {
    return FromRegion3(Region3PointAt(x, y));
  }
}

// The second derivatives of h and s by tau and ln p in region 5, for its
// steps of third order: d/d ln p = pi d/d pi, and the ideal-gas part of
// gamma_pi is 1/pi, of gamma_pipi -1/pi^2, exactly.
// Named as Sample's derivatives: T for the first variable, X the second.
struct Curvature {
  double hTT;
  double hTX;
  double hXX;
  double sTT;
  double sTX;
  double sXX;
};

Curvature Region5Curvature(const Region5StepSums& g, double tau, double pi) {
  constexpr double rt = kGasConstant * kRegion5ReducingT;
  const double piTauPi = pi * (g.residualPiTau + pi * g.residualPiPiTau);
  return {rt * g.gammaTauTauTau,
          rt * pi * g.residualPiTauTau,
          rt * piTauPi,
          kGasConstant * (g.gammaTauTau + tau * g.gammaTauTauTau),
          kGasConstant * tau * pi * g.residualPiTauTau,
          kGasConstant * (tau * piTauPi - pi * (g.residualPi + pi * g.residualPiPi))};
}

// Region 5's h and s with their first and second derivatives by T and ln p,
// those by T through dtau/dT = -tau / T and d2tau/dT2 = 2 tau / T^2. In T
// rather than tau the step needs no division to begin nor to end: the one by
// T for tau is all.
struct Region5StepPoint {
  Sample at;
  Curvature curvature;
};

Region5StepPoint Region5StepAt(double T, double p, double y) {
  const double tau = kRegion5ReducingT / T;
  constexpr double kPerReducingT = 1.0 / kRegion5ReducingT;
  const double pi = Region2Pi(p);
  const Region5StepSums g = Region5StepDerivatives(tau, T * kPerReducingT, pi, y - kLogTenBar);
  const Sample byTau = GasSample(g, kGasConstant * kRegion5ReducingT, tau, pi);
  const Curvature c = Region5Curvature(g, tau, pi);
  const double tauT = -tau * tau * kPerReducingT;
  const double tauTT = -2.0 * tauT * tau * kPerReducingT;
  return {{byTau.h, byTau.s, byTau.hT * tauT, byTau.hX, byTau.sT * tauT, byTau.sX},
          {c.hTT * tauT * tauT + byTau.hT * tauTT, c.hTX * tauT, c.hXX,
           c.sTT * tauT * tauT + byTau.sT * tauTT, c.sTX * tauT, c.sXX}};
}

// e^dy for the small steps of ln p near the root: the series to dy^4 is
// within 1e-17 of it for |dy| <= 1e-3 (the rest is below dy^5 / 120).
constexpr double kSeriesStep = 1e-3;
double GrowthOf(double dy) {
  if (std::fabs(dy) > kSeriesStep) return Exp(dy);
  // A product by a third rather than a division, which would hold up the
  // next step's pressure.
  constexpr double kThird = 1.0 / 3.0;
  return 1.0 + dy * (1.0 + 0.5 * dy * (1.0 + kThird * dy * (1.0 + 0.25 * dy)));
}

}  // namespace

std::optional<StartLookup> LookUpMollierStart(double h, double s) noexcept {
  // A cell wholly inside a region first; else the first grid's cell near a
  // boundary that has a start.
  const StartGrid* chosen = nullptr;
  char chosenCell = 0;
  double u = 0.0;
  double v = 0.0;
  for (const StartGrid& grid : kStartGrids) {
    const double gu = (h - grid.h0) * grid.perH;
    const double gv = (s - grid.s0) * grid.perS;
    if (!(gu >= 0.0 && gu < grid.nh && gv >= 0.0 && gv < grid.ns)) continue;
    const StartRow& row = grid.rows[static_cast<int>(gv)];
    const int i = static_cast<int>(gu) - row.cellFirst;
    if (i < 0 || i >= row.cellCount) continue;
    const char cell = grid.cells[row.cellOffset + i];
    const bool inside = cell == static_cast<char>(StartCell::Inside) ||
                        cell == static_cast<char>(StartCell::InsideQuadratic);
    if (cell == static_cast<char>(StartCell::None) || (chosen != nullptr && !inside)) continue;
    chosen = &grid;
    chosenCell = cell;
    u = gu;
    v = gv;
    if (inside) break;
  }
  if (chosen == nullptr) return std::nullopt;
  const auto node = [chosen](int i, int j) {
    const StartRow& row = chosen->rows[j];
    return chosen->nodes + 2 * static_cast<std::ptrdiff_t>(row.nodeOffset + i - row.nodeFirst);
  };
  const bool inside = chosenCell == static_cast<char>(StartCell::Inside) ||
                      chosenCell == static_cast<char>(StartCell::InsideQuadratic);
  const bool quadratic = chosenCell == static_cast<char>(StartCell::InsideQuadratic) ||
                         chosenCell == static_cast<char>(StartCell::NearQuadratic);
  if (!quadratic) {
    const int i = static_cast<int>(u);
    const int j = static_cast<int>(v);
    const double a = u - i;
    const double b = v - j;
    const float* n0 = node(i, j);
    const float* n1 = node(i, j + 1);
    const auto mix = [a, b](double f00, double f10, double f01, double f11) {
      return (1.0 - b) * ((1.0 - a) * f00 + a * f10) + b * ((1.0 - a) * f01 + a * f11);
    };
    return StartLookup{chosen->region, inside, mix(n0[0], n0[2], n1[0], n1[2]),
                       mix(n0[1], n0[3], n1[1], n1[3])};
  }
  // Quadratic through the three nodes nearest the point along each side,
  // held inside the grid.
  // u and v are positive: adding a half and truncating rounds to the
  // nearest node (ties up), without a call.
  const int nearestI = static_cast<int>(u + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  const int nearestJ = static_cast<int>(v + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  const int I = std::clamp(nearestI, 1, chosen->nh - 1);
  const int J = std::clamp(nearestJ, 1, chosen->ns - 1);
  const double a = u - I;
  const double b = v - J;
  const double wa[3] = {0.5 * a * (a - 1.0), 1.0 - a * a, 0.5 * a * (a + 1.0)};
  const double wb[3] = {0.5 * b * (b - 1.0), 1.0 - b * b, 0.5 * b * (b + 1.0)};
  double T = 0.0;
  double y = 0.0;
  for (int r = 0; r < 3; ++r) {
    const float* n = node(I - 1, J - 1 + r);
    T += wb[r] * (wa[0] * n[0] + wa[1] * n[2] + wa[2] * n[4]);
    y += wb[r] * (wa[0] * n[1] + wa[1] * n[3] + wa[2] * n[5]);
  }
  return StartLookup{chosen->region, inside, T, y};
}

namespace {

// Newton steps in region R from the table's start.
template <PairRegion R>
std::optional<PairPoint> PolishIn(double h, double s, const StartLookup& start,
                                  const Counter& count) {
  // x is tau in region 2, T elsewhere; y is ln p in regions 2 and 5.
  constexpr bool inTau = R == PairRegion::Two;
  constexpr bool logarithmic = R == PairRegion::Two || R == PairRegion::Five;
  double x = inTau ? kRegion2ReducingT / start.T : start.T;
  double y = start.y;
  // The pressure of regions 2 and 5 follows ln p by the factor of each
  // step: at the root it is p = e^y to a rounding or two, and the state is
  // made of p itself.
  double p = logarithmic ? Exp(y) : kNaN;
  constexpr int cap = R == PairRegion::Three ? kRegion3PolishCap : kPolishCap;
  for (int step = 0; step < cap; ++step) {
    // T (or tau), region 1's pressure and region 3's density stay positive;
    // a step beyond that has left the region's states far behind.
    if (!(x > 0.0) || (!logarithmic && !(y > 0.0))) return std::nullopt;
    count.Add();
    Sample at{};
    Curvature curvature{};
    if constexpr (R == PairRegion::Five) {
      const Region5StepPoint point = Region5StepAt(x, p, y);
      at = point.at;
      curvature = point.curvature;
    } else {
      at = GridSample<R>(x, y, p);
    }
    double f1 = at.h - h;
    double f2 = at.s - s;
    const double perDet = 1.0 / (at.hT * at.sX - at.hX * at.sT);
    double dx = (at.hX * f2 - f1 * at.sX) * perDet;
    double dy = (at.sT * f1 - at.hT * f2) * perDet;
    if constexpr (R == PairRegion::Five) {
      // Region 5's sums are cheap to take to the third tau derivative: the
      // step of third order (Chebyshev's) adds the curvature of h and s over
      // the Newton step to the residual and solves once more with the same
      // Jacobian. From the table's starts it lands within about the cube of
      // its length of the root, in one evaluation where Newton's takes two.
      f1 +=
          0.5 * (curvature.hTT * dx * dx + 2.0 * curvature.hTX * dx * dy + curvature.hXX * dy * dy);
      f2 +=
          0.5 * (curvature.sTT * dx * dx + 2.0 * curvature.sTX * dx * dy + curvature.sXX * dy * dy);
      dx = (at.hX * f2 - f1 * at.sX) * perDet;
      dy = (at.sT * f1 - at.hT * f2) * perDet;
    }
    if (!(std::isfinite(dx) && std::isfinite(dy))) return std::nullopt;
    x += dx;
    y += dy;
    if constexpr (logarithmic) p *= GrowthOf(dy);
    const double yScale = logarithmic ? 1.0 : std::max(y, 1.0);
    constexpr double done = R == PairRegion::Five ? kCubicPolishStep : kPolishStep;
    if (std::fabs(dx) > done * x || std::fabs(dy) > done * yScale) continue;
    if constexpr (R == PairRegion::One) {
      return PairPoint{R, x, y, kNaN, kNaN};
    } else if constexpr (R == PairRegion::Two) {
      return PairPoint{R, kRegion2ReducingT / x, p, kNaN, kNaN};
    } else if constexpr (R == PairRegion::Five) {
      return PairPoint{R, x, p, kNaN, kNaN};
    } else {
      const double T = x;
      // Region 3's state carries its pressure, and the (T, p) region test
      // does not see its sides: both from the point itself.
      count.Add();
      const Region3Point point = Region3PointAt(T, y);
      if (Region3Side(T, y, point, count) != Place::Region3) return std::nullopt;
      return PairPoint{PairRegion::Three, T, std::min(point.p, kMaximumPressure), y, kNaN};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<PairPoint> PolishHS(double h, double s, SolveTrace* trace) noexcept {
  if (!(std::isfinite(h) && std::isfinite(s))) return std::nullopt;
  const std::optional<StartLookup> start = LookUpMollierStart(h, s);
  if (!start) return std::nullopt;
  const Counter count{trace};
  switch (start->region) {
    case PairRegion::One:
      return PolishIn<PairRegion::One>(h, s, *start, count);
    case PairRegion::Two:
      return PolishIn<PairRegion::Two>(h, s, *start, count);
    case PairRegion::Three:
      return PolishIn<PairRegion::Three>(h, s, *start, count);
    case PairRegion::Five:
      return PolishIn<PairRegion::Five>(h, s, *start, count);
    case PairRegion::TwoPhase:
      break;
  }
  return std::nullopt;
}

PairOutcome SolveHS(double h, double s, SolveTrace* trace) noexcept {
  if (std::isnan(h)) return NotANumberError(Input::Enthalpy);
  if (std::isnan(s)) return NotANumberError(Input::Entropy);
  if (!std::isfinite(h))
    return MollierRangeError(h, s, h > 0.0 ? MollierLimit::Hot : MollierLimit::Cold);
  if (!std::isfinite(s)) {
    return MollierRangeError(h, s, s > 0.0 ? MollierLimit::Dilute : MollierLimit::Cold);
  }
  const Counter count{trace};
  // The first guess, and the neighbours that the roots point to, each
  // region searched once.
  Place place = FirstGuess(h, s);
  bool searched[kPairRegionCount] = {};
  Verdict boundary{Place::Unknown, {}};
  for (int hop = 0; hop < 5; ++hop) {
    // Just colder than a single phase at 273.15 K may lie the bottom of the
    // two-phase part.
    if (place == Place::Below && s >= kTripleLiquidEntropy && s <= kTripleVapourEntropy) {
      place = Place::TwoPhase;
    }
    // A root on a boundary stands when the neighbour it named has been
    // searched, or the walk comes back to its region.
    if (IsRegion(place) && searched[static_cast<int>(place)] && boundary.onBoundary &&
        (place == boundary.place || PlaceOf(boundary.point.region) == place)) {
      return boundary.point;
    }
    // Where the walk comes back to a region it left, beside the seams of the
    // saturation line (623.15 K, where regions 1 and 3 each point at the
    // other past a mixture's tie line), the two-phase part is searched before
    // the slow search along the isentrope.
    const bool inDome = s >= kTripleLiquidEntropy && s <= kTripleVapourEntropy;
    const int twoPhase = static_cast<int>(Place::TwoPhase);
    if (IsRegion(place) && searched[static_cast<int>(place)] && inDome && !searched[twoPhase]) {
      place = Place::TwoPhase;
    }
    if (!IsRegion(place) || searched[static_cast<int>(place)]) break;
    searched[static_cast<int>(place)] = true;
    const Verdict verdict = Visit(place, h, s, count);
    if (verdict.place == place) return verdict.point;
    if (verdict.onBoundary) boundary = verdict;
    place = verdict.place;
  }
  if (trace != nullptr) trace->fallback = true;
  return AlongIsentrope(h, s, 1.0, count);
}

}  // namespace vapomatic::detail
