// The state on an isobar from its enthalpy or its entropy.
//
// Along an isobar h and s rise with T through every region and across the
// two-phase part, so the values that the regions' equations take at the
// ends of their parts of the isobar decide the region before any
// temperature is sought: below the saturated liquid's value the liquid,
// between the saturated liquid's and vapour's values the mixture, and so on.
// Only then is the root sought, inside that part, by the region's own
// equation: by bracketed Newton steps in T in regions 1, 2 and 5, and by
// Newton steps in (T, rho) kept inside the part's box in region 3, with a
// nested bracketed search behind them.
//
// Before any end value is computed, starting tables made from the same
// equations (isobar_starts.hpp) give the end values to a stated bound and
// the temperature (and in region 3 the density) across each part: a value
// farther than the bound from every end lies in the part the end values
// would give it, and its root is sought there from the tables' start, by
// one or two Newton steps whose error the tables also bound. Only values
// near an end, and searches that do not settle, go the way above.
//
// The equations of neighbouring regions do not meet exactly at their
// boundaries (623.15 K, the B23 line, 1073.15 K): there h and s jump by up to
// about 0.1 kJ/kg and 2e-4 kJ/(kg K). Where the jump is an overlap, a value
// that both regions have goes to the region that the (T, p) region test
// gives the boundary to: region 1 at 623.15 K, region 2 at the B23 line and
// at 1073.15 K. Where it is a gap, no state has the value, and the answer
// says so.
#include "state/pairs_isobar.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/properties.hpp"
#include "engine/roots.hpp"
#include "engine/saturation_density.hpp"
#include "state/isobar_starts.hpp"
#include "state/isobar_sums.hpp"
#include "state/pairs_errors.hpp"
#include "state/pairs_saturation.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {
namespace isobar_starts {
namespace {
#include "state/isobar_starts.inc"
}  // namespace
}  // namespace isobar_starts

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr int kNewtonCap = 30;

// What one search along an isobar carries: its bookkeeping, and ln pi of
// regions 2 and 5 (which reduce p alike), taken once per isobar.
struct IsobarCount : Counter {
  mutable double logPi = std::numeric_limits<double>::quiet_NaN();

  double LogPi(double p) const {
    if (std::isnan(logPi)) logPi = Region2LogPi(p, Region2Pi(p));
    return logPi;
  }
};

StateError Gap(IsobarProperty which, double y, double p, PairRegion lower, PairRegion upper,
               const IsobarCount& count) {
  count.Miss(IsobarMiss::Gap, lower, upper);
  return GapError(which == IsobarProperty::Enthalpy ? Input::Enthalpy : Input::Entropy, y, p, lower,
                  upper);
}

Input InputOf(IsobarProperty which) {
  return which == IsobarProperty::Enthalpy ? Input::Enthalpy : Input::Entropy;
}

// An end of a region's part of the isobar: T and the property's value there.
// The value serves the start only; the ends bracket the root by the order of
// the values tested before.
struct End {
  double T;
  double y;
  double slope = kNaN;  // dy/dT there, where known
};

// A Gibbs-energy region's h or s at (T, p), with its slope along the isobar
// (dh/dT = cp, ds/dT = cp / T), from only the three sums gamma, gamma_tau
// and gamma_tautau: the same sums, bit for bit, that the property functions
// and the full state take.
struct IsobarValue {
  double y;
  double slope;
};

// logPi is Region2LogPi of the isobar (regions 2 and 5 reduce p alike),
// the same at every temperature.
// h or s of the equations of the form of region 2 (regions 2 and 5) from
// their sums at tau.
inline IsobarValue Region2FormValue(IsobarProperty which, double T, double tau,
                                    const Region2Derivatives& g) {
  const double cp = Region2CpOf(tau, g.gammaTauTau);
  return which == IsobarProperty::Enthalpy
             ? IsobarValue{Region2EnthalpyOf(T, tau, g.gammaTau), cp}
             : IsobarValue{Region2EntropyOf(tau, g.gammaTau, g.gamma), cp / T};
}

// Region 5's, whose Newton step from the tables' start is all the solve
// evaluates in region 5: inline, so that the step has no calls around it.
inline IsobarValue Region5Isobar(IsobarProperty which, double T, double p, double logPi,
                                 const IsobarCount& count) {
  count.Add();
  const double tau = Region5Tau(T);
  return Region2FormValue(which, T, tau, Region5AllDerivatives(tau, Region5Pi(p), logPi));
}

IsobarValue GibbsIsobar(PairRegion region, IsobarProperty which, double T, double p, double logPi,
                        const IsobarCount& count) {
  if (region == PairRegion::Five) return Region5Isobar(which, T, p, logPi, count);
  count.Add();
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const auto g = Region1TemperatureDerivatives(tau, Region1Pi(p));
    const double cp = Region1CpOf(tau, g.gammaTauTau);
    return which == IsobarProperty::Enthalpy
               ? IsobarValue{Region1EnthalpyOf(T, tau, g.gammaTau), cp}
               : IsobarValue{Region1EntropyOf(tau, g.gammaTau, g.gamma), cp / T};
  }
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return Region2FormValue(which, T, tau, Region2TemperatureDerivatives(tau, pi, logPi));
}

// Region 5's end at T with its slope: its six sums of a few terms each cost
// less than another call.
End Region5End(IsobarProperty which, double T, double p, double logPi, const IsobarCount& count) {
  const IsobarValue at = GibbsIsobar(PairRegion::Five, which, T, p, logPi, count);
  return {T, at.y, at.slope};
}

// The value alone, where a region's end is tested: the property function,
// which takes fewer sums still.
double GibbsValue(PairRegion region, IsobarProperty which, double T, double p,
                  const IsobarCount& count) {
  count.Add();
  const bool enthalpy = which == IsobarProperty::Enthalpy;
  switch (region) {
    case PairRegion::One:
      return enthalpy ? Region1Enthalpy(T, p) : Region1Entropy(T, p);
    case PairRegion::Two:
      return enthalpy ? Region2Enthalpy(T, p) : Region2Entropy(T, p);
    default:
      break;
  }
  return enthalpy ? Region5Enthalpy(T, p) : Region5Entropy(T, p);
}

RootSample GibbsSample(PairRegion region, IsobarProperty which, double T, double p, double logPi,
                       double y, const IsobarCount& count) {
  const IsobarValue at = GibbsIsobar(region, which, T, p, logPi, count);
  return {at.y - y, at.slope};
}

PairPoint GibbsState(PairRegion region, double T, double p) { return {region, T, p, kNaN, kNaN}; }

// Whether the (T, p) region test gives (T, p) to the region.
bool InRegionTest(PairRegion region, double T, double p) {
  switch (region) {
    case PairRegion::One:
      return RegionOf(T, p) == Region::One;
    case PairRegion::Two:
      return RegionOf(T, p) == Region::Two;
    case PairRegion::Five:
      return T > kMaximumTemperature;
    default:
      break;
  }
  return true;
}

// The saturation line and the B23 line in the region test carry the
// rounding of their equations, a few ulps of T wide: a root that lands on
// the other side of the test is moved by ulps towards its part's middle,
// which changes h and s by far less than their tolerance.
double SettledInto(PairRegion region, double T, double p, double low, double high) {
  // Only within rounding of an end can the test disagree.
  const double nearest = std::min(T - low, high - T);
  if (nearest > 1e-12 * T) return T;
  const double inward = T - low <= high - T ? high : low;
  return StepUlpsUntil([region, p](double t) { return InRegionTest(region, t, p); }, T, inward);
}

// Where T(y) reaches y between two ends: with the slopes at both ends, on
// the cubic that has those slopes (Hermite's); else on a line in T, or in
// ln T for s, which rises about as ln T along an isobar (ds = cp dT / T).
double StartBetween(IsobarProperty which, const End& low, const End& high, double y) {
  const double span = high.y - low.y;
  if (!(span > 0.0)) return kNaN;
  const double u = (y - low.y) / span;
  const double dT = high.T - low.T;
  if (std::isfinite(low.slope) && std::isfinite(high.slope) && low.slope > 0.0 &&
      high.slope > 0.0) {
    const double m0 = span / low.slope;
    const double m1 = span / high.slope;
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2.0 * u3 - 3.0 * u2 + 1.0) * low.T + (u3 - 2.0 * u2 + u) * m0 +
           (3.0 * u2 - 2.0 * u3) * high.T + (u3 - u2) * m1;
  }
  if (which == IsobarProperty::Entropy) return low.T * std::pow(high.T / low.T, u);
  return low.T + u * dT;
}

// The root in [low.T, high.T] of a Gibbs-energy region's equation. The start
// is where the straight line between the ends reaches y.
PairPoint SolveGibbs(PairRegion region, IsobarProperty which, double p, double y, End low, End high,
                     const IsobarCount& count) {
  const double start = StartBetween(which, low, high, y);
  // gamma itself, the one sum with ln pi, enters s alone.
  const double logPi = which == IsobarProperty::Entropy ? count.LogPi(p) : 0.0;
  const auto sample = [&](double T) { return GibbsSample(region, which, T, p, logPi, y, count); };
  // A root a few ulps beyond an end of the part (a saturated state whose
  // temperature lies ulps above the line's temperature at its pressure)
  // holds Newton's steps back: the bracket then closes to adjacent doubles
  // at that end, not to the steps' tolerance (some 1e-11 of T, which leaves
  // s off by more than its own tolerance where cp / T is large).
  RootOptions options;
  options.step.absolute = kRelativeStep * high.T;
  options.excess = 0.0;
  options.exactSlope = true;
  options.holdInBracket = true;
  const RootResult root = FindIncreasingRoot(sample, RootBracket{low.T, high.T}, start, options);
  return GibbsState(region, SettledInto(region, root.x, p, low.T, high.T), p);
}

// Whether a value of the equations meets y to the tolerance of the answers.
bool Matches(IsobarProperty which, double value, double y) {
  return which == IsobarProperty::Enthalpy ? MeetsEnthalpy(value, y) : MeetsEntropy(value, y);
}

// --- Boundaries in the (T, p) region test -------------------------------

// The largest T at or below `T` that the (T, p) test gives to region 1
// (p >= SaturationPressure(T)); a few ulps from the saturation temperature.
double LastLiquidTemperature(double T, double p) {
  return StepUlpsUntil([p](double t) { return !(SaturationPressure(t) > p); }, T, 0.0);
}

// The smallest T at or above `T` that the test gives to region 2 below
// 623.15 K (p < SaturationPressure(T)).
double FirstVapourTemperature(double T, double p) {
  return StepUlpsUntil(
      [p](double t) { return !(t <= kRegion13Temperature && !(SaturationPressure(t) > p)); }, T,
      kInfinity);
}

// The smallest T above 623.15 K that the test gives to region 2 at a pressure
// above the saturation pressure at 623.15 K: on or above the B23 line.
double FirstRegion2AboveB23(double p) {
  double T = B23Temperature(p);
  if (T < 0.0) {
    // Below 165.292 bar B23Temperature has no value, though the B23 line
    // reaches down to 165.2916 bar at 623.15 K: bisect the line itself.
    T = Bisect([p](double t) { return p <= B23Pressure(t); }, kRegion13Temperature,
               kRegion13Temperature + 0.001)
            .high;
  }
  const auto onRegion2Side = [p](double t) {
    return t >= kB23MaximumTemperature || p <= B23Pressure(t);
  };
  // B23Temperature is the B23 equation's inverse only to its rounding: the
  // first temperature of region 2 lies within a few 1e-15 of it. (A value
  // between region 2's first and region 3's last ones is met to the
  // tolerance by the first state of region 2.)
  for (double step = 1e-15 * T; !onRegion2Side(T); step *= 2.0) T += step;
  return std::max(T, std::nextafter(kRegion13Temperature, kInfinity));
}

// --- Region 3 ------------------------------------------------------------

// A part of a region 3 isobar: its temperatures, a box of densities that
// holds its states, and its ends (exact or close) for the start.
struct Region3Part {
  DensityBranch branch;
  double coldT;  // the dense end
  double hotT;
  double lowRho;
  double highRho;
  End cold;
  End hot;
  double coldRho;  // a density at or near the cold end
  double hotRho;
  bool coldExact;  // coldRho is the state's own density there
  bool hotExact;
};

double PropertyTemperatureSlope(IsobarProperty which, const Region3Point& at) {
  return which == IsobarProperty::Enthalpy ? at.dhdT : at.dsdT;
}
double PropertyDensitySlope(IsobarProperty which, const Region3Point& at) {
  return which == IsobarProperty::Enthalpy ? at.dhdRho : at.dsdRho;
}

struct Region3Root {
  double T;
  double rho;
  bool found;
};

// Newton steps on (p(T, rho) - p, y(T, rho) - y), each point kept inside
// the part's box; three steps in a row held back in T end them. The Jacobian
// stays regular at the critical point, where dp/drho vanishes but dp/dT does
// not.
Region3Root Region3Newton(IsobarProperty which, double p, double y, const Region3Part& part,
                          double T, double rho, const IsobarCount& count) {
  const auto evaluate = [&count](double t, double r) {
    count.Add();
    return Region3PointAt(t, r);
  };
  const auto system = [which, p, y](const Region3Point& at) {
    return BoxSample{at.p - p,
                     ValueOf(which, at) - y,
                     at.dpdT,
                     at.dpdRho,
                     PropertyTemperatureSlope(which, at),
                     PropertyDensitySlope(which, at)};
  };
  BoxOptions options;
  options.cap = kNewtonCap;
  options.relativeU = kRelativeStep;
  options.relativeV = kRelativeStep;
  options.pinning = BoxPinning::AnyU;
  const BoxRoot<Region3Point> root = BoxNewton(
      evaluate, system, Box{part.coldT, part.hotT, part.lowRho, part.highRho}, T, rho, options);
  // A root on the falling part of an isotherm is no state.
  return {root.u, root.v, root.converged && root.last.dpdRho > 0.0};
}

// The temperature of the isobar's state at density rho: p(T, rho) rises
// with T at every density of region 3.
double IsobarTemperature(double p, double rho, double lowT, double highT, double start,
                         const IsobarCount& count) {
  const auto sample = [&](double T) {
    count.Add();
    const Region3Point at = Region3PointAt(T, rho);
    return RootSample{at.p - p, at.dpdT};
  };
  return FindIncreasingRoot(sample, lowT, highT, start, kRelativeStep * highT).x;
}

// The nested search: along the isobar the property falls as the density
// rises, so a bracket in rho between the part's two end densities holds the
// state, and each density's temperature is a bracketed root of its own. The
// ends' own values tell first whether the part holds y at all.
enum class NestedOutcome { Found, BelowColdEnd, AboveHotEnd, NotFound };

struct NestedRoot {
  NestedOutcome outcome;
  Region3Root root;
};

NestedRoot Region3Nested(IsobarProperty which, double p, double y, Region3Part part,
                         const IsobarCount& count) {
  count.Fallback();
  if (!part.coldExact) {
    count.Add();
    part.coldRho = Region3BranchDensity(part.coldT, p, part.branch, part.coldRho);
  }
  if (!part.hotExact) {
    count.Add();
    part.hotRho = Region3BranchDensity(part.hotT, p, part.branch, part.hotRho);
  }
  if (std::isnan(part.coldRho) || std::isnan(part.hotRho)) {
    return {NestedOutcome::NotFound, {kNaN, kNaN, false}};
  }
  count.Add();
  count.Add();
  const double coldY = ValueOf(which, Region3PointAt(part.coldT, part.coldRho));
  const double hotY = ValueOf(which, Region3PointAt(part.hotT, part.hotRho));
  if (y < coldY) return {NestedOutcome::BelowColdEnd, {kNaN, kNaN, false}};
  if (y > hotY) return {NestedOutcome::AboveHotEnd, {kNaN, kNaN, false}};

  // The isobar's temperatures lie between the ends'; a little room lets the
  // inner search reach an end through rounding.
  const double lowT = part.coldT * (1.0 - 1e-12);
  const double highT = part.hotT * (1.0 + 1e-12);
  double T = part.coldT + (y - coldY) / (hotY - coldY) * (part.hotT - part.coldT);
  const auto sample = [&](double rho) {
    T = IsobarTemperature(p, rho, lowT, highT, T, count);
    count.Add();
    const Region3Point at = Region3PointAt(T, rho);
    // d y / d rho along the isobar, negated: the excess below rises with rho.
    const double along =
        PropertyDensitySlope(which, at) - PropertyTemperatureSlope(which, at) * at.dpdRho / at.dpdT;
    return RootSample{y - ValueOf(which, at), -along};
  };
  const double start = part.hotRho + (y - hotY) / (coldY - hotY) * (part.coldRho - part.hotRho);
  const double rho =
      FindIncreasingRoot(sample, part.hotRho, part.coldRho, start, kRelativeStep * part.coldRho).x;
  T = IsobarTemperature(p, rho, lowT, highT, T, count);
  return {NestedOutcome::Found, {Clamp(T, part.coldT, part.hotT), rho, true}};
}

bool Satisfies(IsobarProperty which, double p, double y, const Region3Root& root,
               const IsobarCount& count) {
  if (!root.found) return false;
  count.Add();
  const Region3Point at = Region3PointAt(root.T, root.rho);
  return Matches(which, ValueOf(which, at), y) && std::fabs(at.p - p) <= 1e-12 * p;
}

PairOutcome SolveRegion3(IsobarProperty which, double p, double y, const Region3Part& part,
                         const IsobarCount& count) {
  // The start: the point between the ends where y falls, with the volume
  // (smoother along an isobar than the density) taken on the same line.
  const double fraction = Clamp((y - part.cold.y) / (part.hot.y - part.cold.y), 0.0, 1.0);
  const double T0 = part.coldT + fraction * (part.hotT - part.coldT);
  const double v0 = 1.0 / part.coldRho + fraction * (1.0 / part.hotRho - 1.0 / part.coldRho);
  const double rho0 = Clamp(1.0 / v0, part.lowRho, part.highRho);
  const Region3Root newton = Region3Newton(which, p, y, part, T0, rho0, count);
  if (newton.found) return PairPoint{PairRegion::Three, newton.T, p, newton.rho, kNaN};

  const NestedRoot nested = Region3Nested(which, p, y, part, count);
  switch (nested.outcome) {
    case NestedOutcome::Found:
      if (Satisfies(which, p, y, nested.root, count)) {
        return PairPoint{PairRegion::Three, nested.root.T, p, nested.root.rho, kNaN};
      }
      break;
    // Outside the part's own values: y lies in the gap that region 3 leaves
    // at 623.15 K beside region 1, or at the B23 line beside region 2.
    case NestedOutcome::BelowColdEnd:
      return Gap(which, y, p, PairRegion::One, PairRegion::Three, count);
    case NestedOutcome::AboveHotEnd:
      return Gap(which, y, p, PairRegion::Three, PairRegion::Two, count);
    case NestedOutcome::NotFound:
      break;
  }
  // Where the isotherm is flat (the saturated vapour at the top of its loop,
  // near Tc) no Newton step settles; a value within the tolerance of a
  // saturated end is that end's state.
  if (part.coldExact && Matches(which, part.cold.y, y)) {
    return PairPoint{PairRegion::Three, part.coldT, p, part.coldRho, kNaN};
  }
  if (part.hotExact && Matches(which, part.hot.y, y)) {
    return PairPoint{PairRegion::Three, part.hotT, p, part.hotRho, kNaN};
  }
  count.Miss(IsobarMiss::Failed);
  return NoStateError(Input::Pressure, p, y, InputOf(which));
}

// --- The isobar -----------------------------------------------------------

// Above the first temperature of region 2 (T2 with the value y2 there):
// region 2 up to 1073.15 K, region 5 above up to 2273.15 K at pressures up
// to 500 bar. `top` is the isobar's highest value, already tested.
// Region 2's value at 1073.15 K up to 500 bar lies above 3925.9 kJ/kg, and
// its s above 9.39 - R ln(p / 1 bar) kJ/(kg K) (the ideal gas's 9.57 less
// at most 0.18 of the real gas's): a value below those bounds is region 2's.
bool SurelyBelowRegion2Top(IsobarProperty which, double p, double y) {
  if (which == IsobarProperty::Enthalpy) return y < 3925.0;
  return y < 9.38 - kGasConstant * std::log(p);
}

// That value roughly, for the start of a search only.
double RoughRegion2Top(IsobarProperty which, double p) {
  if (which == IsobarProperty::Enthalpy) return 4160.0 - 0.47 * p;
  return 9.568 - kGasConstant * std::log(p);
}

// region2Top is region 2's value at 1073.15 K where already known, else NaN.
PairOutcome SolveVapourPart(IsobarProperty which, double p, double y, End bottom, End top,
                            double region2Top, const IsobarCount& count) {
  if (p > kRegion5MaximumPressure) {
    return SolveGibbs(PairRegion::Two, which, p, y, bottom, top, count);
  }
  if (std::isnan(region2Top)) {
    if (SurelyBelowRegion2Top(which, p, y)) {
      return SolveGibbs(PairRegion::Two, which, p, y, bottom,
                        {kMaximumTemperature, RoughRegion2Top(which, p)}, count);
    }
    region2Top = GibbsValue(PairRegion::Two, which, kMaximumTemperature, p, count);
  }
  if (y <= region2Top || Matches(which, region2Top, y)) {
    return SolveGibbs(PairRegion::Two, which, p, y, bottom, {kMaximumTemperature, region2Top},
                      count);
  }
  const double T5 = std::nextafter(kMaximumTemperature, kInfinity);
  const double region5Bottom = GibbsValue(PairRegion::Five, which, T5, p, count);
  if (y < region5Bottom) {
    // Within the tolerance of region 5's first value, its first state.
    if (Matches(which, region5Bottom, y)) return GibbsState(PairRegion::Five, T5, p);
    return Gap(which, y, p, PairRegion::Two, PairRegion::Five, count);
  }
  return SolveGibbs(PairRegion::Five, which, p, y, {T5, region5Bottom}, top, count);
}

// Whether y lies above region 2's value at 1073.15 K on the isobar p: the
// state is region 5's, and every boundary below is passed.
bool AboveRegion2(IsobarProperty which, double y, double region2Top) {
  return y > region2Top && !Matches(which, region2Top, y);
}

// The jumps of h and s between regions 2 and 5 at 1073.15 K stay below
// 0.1 kJ/kg and 1.5e-4 kJ/(kg K) up to 500 bar; these bounds have room.
double JumpBound(IsobarProperty which) { return which == IsobarProperty::Enthalpy ? 0.5 : 1e-3; }

// Values that lie above the isobar's value at 273.15 K at every pressure:
// there region 1's h stays below 96 kJ/kg and its s below 5e-4 kJ/(kg K),
// region 2's h (at pressures up to 0.0061 bar) below 2501.5 kJ/kg.
bool FarAboveLowest(IsobarProperty which, PairRegion coldest, double y) {
  if (which == IsobarProperty::Enthalpy) return y > 2501.5;
  return coldest == PairRegion::One && y > 5e-4;
}

// Roughly the isobar's value at 273.15 K, for the start of a search only:
// the liquid's h rises by about v dp, its s stays near 0.
double RoughLowest(IsobarProperty which, double p) {
  return which == IsobarProperty::Enthalpy ? 0.1 * p : 0.0;
}

// A rough sign of a hot state, only to choose which end of the isobar to
// test first: h above 3500 kJ/kg, or s within 2.1 kJ/(kg K) of the isobar's
// highest (about the ideal gas's rise from 900 K to 2273.15 K).
bool LooksHot(IsobarProperty which, double y, double highest) {
  if (which == IsobarProperty::Enthalpy) return y > 3500.0;
  return y > highest - 2.1;
}

PairPoint MixturePoint(double y, double T, double p, double yLiquid, double yVapour) {
  const double span = yVapour - yLiquid;
  const double x = span > 0.0 ? Clamp((y - yLiquid) / span, 0.0, 1.0) : 0.0;
  return PairPoint{PairRegion::TwoPhase, T, p, kNaN, x};
}

PairOutcome TwoPhase(double y, double T, double p, double yLiquid, double yVapour) {
  return MixturePoint(y, T, p, yLiquid, yVapour);
}

double ValueOf(IsobarProperty which, const SaturatedEnd& end) {
  return which == IsobarProperty::Enthalpy ? end.h : end.s;
}

// Pressures up to the saturation pressure at 623.15 K: region 1 up to the
// saturation temperature, the two-phase part, region 2 above.
PairOutcome SolveBelowRegion3(IsobarProperty which, double p, double y, double Ts, End lowest,
                              End highest, double region2Top, const IsobarCount& count) {
  // The saturated liquid and vapour are regions 1 and 2 at (Ts, p). A value
  // above every saturated liquid's (h' <= 1670.9 kJ/kg, s' <= 3.7783
  // kJ/(kg K) up to 623.15 K) is tested against the vapour first.
  const double liquidBound = which == IsobarProperty::Enthalpy ? 1670.9 : 3.7783;
  const double vapourFirst =
      y > liquidBound ? GibbsValue(PairRegion::Two, which, Ts, p, count) : kNaN;
  if (y > vapourFirst) {
    return SolveVapourPart(which, p, y, {FirstVapourTemperature(Ts, p), vapourFirst}, highest,
                           region2Top, count);
  }
  const double liquid = GibbsValue(PairRegion::One, which, Ts, p, count);
  if (y < liquid) {
    return SolveGibbs(PairRegion::One, which, p, y, lowest, {LastLiquidTemperature(Ts, p), liquid},
                      count);
  }
  const double vapour =
      std::isnan(vapourFirst) ? GibbsValue(PairRegion::Two, which, Ts, p, count) : vapourFirst;
  if (y <= vapour) return TwoPhase(y, Ts, p, liquid, vapour);
  return SolveVapourPart(which, p, y, {FirstVapourTemperature(Ts, p), vapour}, highest, region2Top,
                         count);
}

// Near Tc the saturation line's two equations are each other's inverse only
// to a few tens of ulps of T (SaturationPressure's own rounding there spans
// some hundred ulps of p), and the saturated states' h and s change by some
// 1e-9 of their value per ulp of T: a saturated state made from its
// temperature, whose pressure is SaturationPressure(T) itself, can lie just
// outside the tie line at SaturationLineTemperature(p), on a flat isotherm
// where region 3's search does not settle either. The tie lines at the
// temperatures beside Ts whose saturation pressure is p itself hold it: one
// Newton step on SaturationPressure from Ts comes within 16 ulps of them.
constexpr int kTieLineUlps = 32;

std::optional<PairPoint> OnTieLineBeside(IsobarProperty which, double p, double y, double Ts,
                                         const IsobarCount& count) {
  const double dT = 1e-6;  // K, below Tc
  const double slope = (SaturationPressure(Ts) - SaturationPressure(Ts - dT)) / dT;
  if (!(slope > 0.0)) return std::nullopt;
  double T = Ts + (p - SaturationPressure(Ts)) / slope;
  for (int k = 0; k < kTieLineUlps; ++k) T = std::nextafter(T, 0.0);
  for (int k = 0; k <= 2 * kTieLineUlps; ++k, T = std::nextafter(T, kInfinity)) {
    if (!(T > kRegion13Temperature && T <= kCriticalTemperature)) continue;
    if (SaturationPressure(T) != p) continue;
    count.Add();
    const TieLine tie = TieLineAtTemperature(T);
    const double liquid = ValueOf(which, tie.liquid);
    const double vapour = ValueOf(which, tie.vapour);
    if (!(vapour > liquid)) continue;
    if ((y >= liquid || Matches(which, liquid, y)) && (y <= vapour || Matches(which, vapour, y))) {
      PairPoint point = MixturePoint(y, T, p, liquid, vapour);
      point.tieLine = TieLineAt::Temperature;
      return point;
    }
  }
  return std::nullopt;
}

// Region 3's part beside the saturation line (its saturated end at Ts with
// the value `end`). A value within 1e-9 of the end is first held against the
// tie lines beside: the state it may be lies at a temperature below Ts on
// the vapour's branch (above it on the liquid's), outside the part's box,
// where region 3's Newton steps end pinned to the box's corner on a state
// that does not meet y. Where the search fails, the tie lines beside too.
PairOutcome SolveBesideLine(IsobarProperty which, double p, double y, double Ts, double end,
                            const Region3Part& part, const IsobarCount& count) {
  const bool nearEnd = std::fabs(y - end) <= 1e-9 * std::fabs(end);
  if (nearEnd) {
    if (const std::optional<PairPoint> mixture = OnTieLineBeside(which, p, y, Ts, count)) {
      return *mixture;
    }
  }
  PairOutcome found = SolveRegion3(which, p, y, part, count);
  if (found || nearEnd) return found;
  if (const std::optional<PairPoint> mixture = OnTieLineBeside(which, p, y, Ts, count)) {
    return *mixture;
  }
  return found;
}

// Pressures above the saturation pressure at 623.15 K: region 1 up to
// 623.15 K, region 3 (with the two-phase part up to 220.64 bar) up to the
// B23 line, region 2 above.
PairOutcome SolveAcrossRegion3(IsobarProperty which, double p, double y, End lowest, End highest,
                               double region2Top, const IsobarCount& count) {
  const double liquidTop = GibbsValue(PairRegion::One, which, kRegion13Temperature, p, count);
  if (y <= liquidTop || Matches(which, liquidTop, y)) {
    return SolveGibbs(PairRegion::One, which, p, y, lowest, {kRegion13Temperature, liquidTop},
                      count);
  }
  const double T23 = FirstRegion2AboveB23(p);
  const double vapourBottom = GibbsValue(PairRegion::Two, which, T23, p, count);
  if (y >= vapourBottom)
    return SolveVapourPart(which, p, y, {T23, vapourBottom}, highest, region2Top, count);
  // Within the tolerance of region 2's first value, its first state.
  if (Matches(which, vapourBottom, y)) return GibbsState(PairRegion::Two, T23, p);
  const End cold{kRegion13Temperature, liquidTop};
  const End hot{T23, vapourBottom};
  // The densities of regions 1 and 2 at the ends, close to region 3's there,
  // for the start.
  const double coldRho = 1.0 / Region1Volume(kRegion13Temperature, p);
  const double hotRho = 1.0 / Region2Volume(T23, p);
  if (p > HighestSaturationPressure()) {
    const Region3Part part{DensityBranch::Supercritical,
                           kRegion13Temperature,
                           T23,
                           kRegion3LowestDensity,
                           kRegion3HighestDensity,
                           cold,
                           hot,
                           coldRho,
                           hotRho,
                           false,
                           false};
    return SolveRegion3(which, p, y, part, count);
  }
  const double Ts = SaturationLineTemperature(p);
  count.Add();
  const SaturatedEnd liquid = SaturatedLiquidEnd(Ts, p);
  if (y < ValueOf(which, liquid)) {
    const Region3Part part{DensityBranch::Liquid,
                           kRegion13Temperature,
                           Ts,
                           liquid.density,
                           kRegion3HighestDensity,
                           cold,
                           {Ts, ValueOf(which, liquid)},
                           coldRho,
                           liquid.density,
                           false,
                           true};
    return SolveBesideLine(which, p, y, Ts, ValueOf(which, liquid), part, count);
  }
  count.Add();
  const SaturatedEnd vapour = SaturatedVapourEnd(Ts, p);
  if (y <= ValueOf(which, vapour)) {
    return TwoPhase(y, Ts, p, ValueOf(which, liquid), ValueOf(which, vapour));
  }
  if (!(T23 > Ts)) return Gap(which, y, p, PairRegion::Three, PairRegion::Two, count);
  const Region3Part part{DensityBranch::Vapour,
                         Ts,
                         T23,
                         kRegion3LowestDensity,
                         vapour.density,
                         {Ts, ValueOf(which, vapour)},
                         hot,
                         vapour.density,
                         hotRho,
                         true,
                         false};
  return SolveBesideLine(which, p, y, Ts, ValueOf(which, vapour), part, count);
}

// --- From the tables ------------------------------------------------------
//
// The starting tables (isobar_starts.hpp) hold the end values of the
// isobar's parts to a stated bound: a value farther than that from every end
// lies in the part that the end values themselves would give it, and only
// there is its root sought from the tables' start, by the same Newton steps.
// Every other value, and every search that fails, is left to the search
// from the ends below, which decides with the end values themselves.

namespace starts = isobar_starts;

struct TablePart {
  starts::Slot slot;
  PairRegion region;
  starts::Curve low;
  starts::Curve high;
};

struct TableParts {
  const TablePart* parts;
  int count;
};

TableParts PartsOf(starts::IsobarKind kind) {
  using enum starts::Curve;
  using R = PairRegion;
  static constexpr TablePart kVapour[] = {
      {starts::kSlotRegion2, R::Two, kLowest, kRegion2Top},
      {starts::kSlotRegion5, R::Five, kRegion5Bottom, kHighest}};
  static constexpr TablePart kSaturation[] = {
      {starts::kSlotRegion1, R::One, kLowest, kLiquidTop},
      {starts::kSlotRegion2, R::Two, kVapourBottom, kRegion2Top},
      {starts::kSlotRegion5, R::Five, kRegion5Bottom, kHighest}};
  static constexpr TablePart kRegion3Saturation[] = {
      {starts::kSlotRegion1, R::One, kLowest, kLiquidTop},
      {starts::kSlotRegion3, R::Three, kLiquidTop, kLiquid3},
      {starts::kSlotRegion3Vapour, R::Three, kVapour3, kVapourBottom},
      {starts::kSlotRegion2, R::Two, kVapourBottom, kRegion2Top},
      {starts::kSlotRegion5, R::Five, kRegion5Bottom, kHighest}};
  static constexpr TablePart kSupercritical[] = {
      {starts::kSlotRegion1, R::One, kLowest, kLiquidTop},
      {starts::kSlotRegion3, R::Three, kLiquidTop, kVapourBottom},
      {starts::kSlotRegion2, R::Two, kVapourBottom, kRegion2Top},
      {starts::kSlotRegion5, R::Five, kRegion5Bottom, kHighest}};
  static constexpr TablePart kDense[] = {
      {starts::kSlotRegion1, R::One, kLowest, kLiquidTop},
      {starts::kSlotRegion3, R::Three, kLiquidTop, kVapourBottom},
      {starts::kSlotRegion2, R::Two, kVapourBottom, kRegion2Top}};
  switch (kind) {
    case starts::IsobarKind::None:
      break;
    case starts::IsobarKind::Vapour:
      return {kVapour, 2};
    case starts::IsobarKind::Saturation:
      return {kSaturation, 3};
    case starts::IsobarKind::Region3Saturation:
      return {kRegion3Saturation, 5};
    case starts::IsobarKind::Supercritical:
      return {kSupercritical, 4};
    case starts::IsobarKind::Dense:
      return {kDense, 3};
  }
  return {nullptr, 0};
}

// An end value across the cell, and the bound of its error there.
struct TableEnd {
  double y;
  double bound;
};

struct TableIsobar {
  starts::Place place;
  starts::Basis basis;  // of the cubics across the cell, at the place's t
  starts::IsobarKind kind;
  int table;  // 0 for h, 1 for s

  // Whether y lies above the curve and its bound everywhere in the cell:
  // Hermite's cubic stays below max(y0, y1) + 4/27 (|m0| + |m1|), with m0
  // and m1 the slopes by t.
  [[nodiscard]] bool SurelyAbove(starts::Curve curve, double y) const {
    const int i = place.cell;
    const auto& value = starts::kCurveValue[table];
    // The bound below lies at or above the cell's lower node value: a value
    // not above that is decided by one comparison.
    if (!(y > value[i][curve])) return false;
    const auto& slope = starts::kCurveSlope[table];
    const double top = std::max(value[i][curve], value[i + 1][curve]) +
                       4.0 / 27.0 *
                           (std::fabs(slope[i][curve]) * starts::kBelowWidth[place.octaveCell] +
                            std::fabs(slope[i + 1][curve]) * starts::kAboveWidth[place.octaveCell]);
    return y > top + starts::kCurveBound[table][i][curve] + 1e-12 * std::fabs(top);
  }

  [[nodiscard]] TableEnd End(starts::Curve curve) const {
    const int i = place.cell;
    const auto& value = starts::kCurveValue[table];
    const auto& slope = starts::kCurveSlope[table];
    return {starts::CurveAt(value[i][curve], slope[i][curve], value[i + 1][curve],
                            slope[i + 1][curve], basis),
            starts::kCurveBound[table][i][curve]};
  }

  // The part's temperature at its lower end (u = 0) at the cell's lower
  // pressure, or at its upper end (u = 1) at the cell's upper pressure.
  [[nodiscard]] double EndTemperature(starts::Slot slot, bool lower) const {
    const float* data = table == 0 ? starts::kEnthalpyParts : starts::kEntropyParts;
    const int node = lower ? place.cell : place.cell + 1;
    return data[starts::kPartOffset[table][node][slot] + (lower ? 0 : 3 * (starts::kUNodes - 1))];
  }

  // The temperature of a Gibbs-energy region's part at the fraction u.
  [[nodiscard]] double GibbsTemperature(starts::Slot slot, double u) const {
    const float* data = table == 0 ? starts::kEnthalpyParts : starts::kEntropyParts;
    const int i = place.cell;
    double belowSlope = 0.0;
    double aboveSlope = 0.0;
    const double below =
        starts::AlongPart(data + starts::kPartOffset[table][i][slot], u, 3, &belowSlope);
    const double above =
        starts::AlongPart(data + starts::kPartOffset[table][i + 1][slot], u, 3, &aboveSlope);
    return starts::CurveAt(below, belowSlope, above, aboveSlope, basis);
  }

  // A region 3 part's T (offset 0) or v (offset 2 kUNodes) at the fraction u.
  [[nodiscard]] double Along(starts::Slot slot, double u, int offset) const {
    const float* data = table == 0 ? starts::kEnthalpyParts : starts::kEntropyParts;
    const int i = place.cell;
    const double below = starts::AlongPart(data + starts::kPartOffset[table][i][slot] + offset, u);
    const double above =
        starts::AlongPart(data + starts::kPartOffset[table][i + 1][slot] + offset, u);
    return below + place.t * (above - below);
  }
};

// A Gibbs-energy region's h or s at (T, p) and cp there, for the Newton
// steps from the tables' start: in regions 1 and 2 from the sums of
// isobar_sums.hpp, whose chains of additions are short (h takes the two
// sums gamma_tau and gamma_tautau alone), in region 5 from its step sums. A step takes cp itself
// (the slope of h, and T times the slope of s), so that it divides once.
struct TableSample {
  double y;
  double cp;
};

TableSample TableValue(PairRegion region, IsobarProperty which, double T, double p, double logPi,
                       const IsobarCount& count) {
  count.Add();
  const bool entropy = which == IsobarProperty::Entropy;
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const double pi = Region1Pi(p);
    const isobar_sums::TemperatureSums g =
        entropy ? isobar_sums::Region1<true>(tau, pi) : isobar_sums::Region1<false>(tau, pi);
    return {entropy ? Region1EntropyOf(tau, g.gammaTau, g.gamma)
                    : Region1EnthalpyOf(T, tau, g.gammaTau),
            Region1CpOf(tau, g.gammaTauTau)};
  }
  if (region == PairRegion::Five) {
    // Region 5's step sums: 1 / tau is T / 1000 K, without a division.
    const double tau = Region5Tau(T);
    const Region5StepSums g = Region5StepDerivatives(tau, 0.001 * T, Region5Pi(p), logPi);
    return {entropy ? Region2EntropyOf(tau, g.gammaTau, g.gamma)
                    : Region2EnthalpyOf(T, tau, g.gammaTau),
            Region2CpOf(tau, g.gammaTauTau)};
  }
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const isobar_sums::TemperatureSums g = entropy ? isobar_sums::Region2<true>(tau, pi, logPi)
                                                 : isobar_sums::Region2<false>(tau, pi, 0.0);
  return {
      entropy ? Region2EntropyOf(tau, g.gammaTau, g.gamma) : Region2EnthalpyOf(T, tau, g.gammaTau),
      Region2CpOf(tau, g.gammaTauTau)};
}

// The temperatures of a part along the isobar.
struct PartTemperatures {
  double low;
  double high;
};

// Below 623.15 K the ends of regions 1 and 2 at the saturation line come
// from the tables: the part's temperature at its end at the cell's end
// beyond (the saturation temperature rises with p), 0.01 K further. A value
// that the tables put inside a part has its root inside, and on those few
// kelvin of metastable states beside it the equations still rise with T:
// the search cannot find another root.
constexpr double kEndMargin = 0.01;  // K

// Region 5's first temperature, the double after 1073.15 K.
const double kFirstRegion5Temperature = std::nextafter(kMaximumTemperature, kInfinity);

// The longest Newton step that the tables' bounds on y'' hold for (they
// reach 0.05 K beyond the u nodes on either side of the interval).
constexpr double kCertainStep = 0.01;  // K

PartTemperatures TemperaturesOf(const TableIsobar& isobar, starts::Slot slot, double p) {
  const bool saturation = isobar.kind == starts::IsobarKind::Saturation;
  switch (slot) {
    case starts::kSlotRegion1:
      return {kMinimumTemperature,
              saturation ? isobar.EndTemperature(slot, false) + kEndMargin : kRegion13Temperature};
    case starts::kSlotRegion3:
      return {kRegion13Temperature, isobar.kind == starts::IsobarKind::Region3Saturation
                                        ? SaturationLineTemperature(p)
                                        : B23Temperature(p)};
    case starts::kSlotRegion3Vapour:
      return {SaturationLineTemperature(p), B23Temperature(p)};
    case starts::kSlotRegion2:
      return {isobar.kind == starts::IsobarKind::Vapour ? kMinimumTemperature
              : saturation ? isobar.EndTemperature(slot, true) - kEndMargin
                           : B23Temperature(p),
              kMaximumTemperature};
    default:
      break;
  }
  return {kFirstRegion5Temperature, kRegion5MaximumTemperature};
}

// The root inside a part that the tables put y in, from the tables' start;
// nothing where the search does not settle.
std::optional<PairPoint> SolveInTablePart(const TableIsobar& isobar, const TablePart& part,
                                          IsobarProperty which, double p, double y, double low,
                                          double high, const IsobarCount& count) {
  const double u = (y - low) / (high - low);
  const PartTemperatures span = TemperaturesOf(isobar, part.slot, p);
  if (!(span.high > span.low)) return std::nullopt;
  if (part.region != PairRegion::Three) {
    const double T0 = Clamp(isobar.GibbsTemperature(part.slot, u), span.low, span.high);
    const double logPi =
        which == IsobarProperty::Entropy && part.region != PairRegion::One ? count.LogPi(p) : 0.0;
    const bool entropy = which == IsobarProperty::Entropy;
    const auto value = [&](double T) { return TableValue(part.region, which, T, p, logPi, count); };
    const auto excessOf = [&](double T, const TableSample& at) {
      return RootSample{at.y - y, entropy ? at.cp / T : at.cp};
    };
    const auto sample = [&](double T) { return excessOf(T, value(T)); };
    // Up to two Newton steps from the start, each of which is the answer
    // where it is certain to meet y: y(T1) - y = y''(T) (T1 - T0)^2 / 2 at
    // some T between, and the tables bound |y''| in the cell between the u
    // nodes on either side of u's interval, for steps up to 0.01 K (its
    // bracket included). Within half the answers' tolerance T1 is the
    // answer: the rounding of y(T0), of the step and of the state's own y
    // stays some hundred times below the other half. Else the search goes
    // on as from the ends' start below.
    const int interval =
        std::clamp(static_cast<int>(u * (starts::kUNodes - 1)), 0, starts::kUNodes - 2);
    const double curvature =
        starts::kCurvature[isobar.table][isobar.place.cell][starts::GibbsSlot(part.slot)][interval];
    const double scale = which == IsobarProperty::Enthalpy ? kEnthalpyScale : kEntropyScale;
    const double certain = 0.5 * kAnswerTolerance * std::max(std::fabs(y), scale);
    double T = T0;
    TableSample at = value(T);
    for (int step = 1;; ++step) {
      const double excess = at.y - y;
      const double next = T - (entropy ? excess * T : excess) / at.cp;
      if (!(at.cp > 0.0 && next > span.low && next < span.high)) break;
      const double d = next - T;
      if (std::fabs(d) <= kCertainStep && 0.5 * curvature * d * d <= certain) {
        // Region 5's part starts at its first temperature, which the region
        // test already gives to region 5: its roots need no settling.
        if (part.region == PairRegion::Five) return GibbsState(part.region, next, p);
        return GibbsState(part.region, SettledInto(part.region, next, p, span.low, span.high), p);
      }
      if (step == 2) break;
      T = next;
      at = value(T);
    }
    RootOptions options;
    options.step.absolute = kRelativeStep * span.high;
    options.bracket.absolute = options.step.absolute;
    options.excess = 0.0;
    options.exactSlope = true;
    options.holdInBracket = true;
    const RootSample first = excessOf(T, at);
    const RootResult root = FindIncreasingRoot(sample, RootBracket{span.low, span.high}, T, options,
                                               IncreasingSide{}, &first);
    if (!root.converged()) return std::nullopt;
    return GibbsState(part.region, SettledInto(part.region, root.x, p, span.low, span.high), p);
  }
  // Region 3: the box of the part's temperatures and of the densities of
  // its branch (the liquid's above rho_c, the vapour's below), in which the
  // state of the isobar with the value y is the one root of rising p.
  const bool liquid =
      part.slot == starts::kSlotRegion3 && isobar.kind == starts::IsobarKind::Region3Saturation;
  const bool vapour = part.slot == starts::kSlotRegion3Vapour;
  Region3Part box{};
  box.coldT = span.low;
  box.hotT = span.high;
  box.lowRho = liquid ? kCriticalDensity : kRegion3LowestDensity;
  box.highRho = vapour ? kCriticalDensity : kRegion3HighestDensity;
  const double T0 = Clamp(isobar.Along(part.slot, u, 0), span.low, span.high);
  const double v0 = isobar.Along(part.slot, u, 2 * starts::kUNodes);
  const double rho0 = Clamp(1.0 / v0, box.lowRho, box.highRho);
  const Region3Root root = Region3Newton(which, p, y, box, T0, rho0, count);
  if (!root.found) return std::nullopt;
  return PairPoint{PairRegion::Three, root.T, p, root.rho, kNaN};
}

// --- Region 5 directly ----------------------------------------------------
//
// Region 5 is nearly an ideal gas: along an isotherm h and s + R ln pi
// depart from their ideal values by a few sums of powers of pi (pi up to 50
// in region 5). So T as a function of z (h, or s + R ln pi) and p is a
// smooth, gently bent curve in p at every z, and the start of region 5's
// Newton step is read off a table in z alone: at uniformly spaced z, T and
// dT/dz as polynomials through eight pressures, joined across a z cell by
// Hermite's cubic; they meet the root within 1e-5 K, a hundredth of the
// step that the bound of y'' certifies (the tests measure both). That skips
// locating the pressure cell and the end values; the step taken from it is
// the same certain step as from the pressure tables, and a value that it
// does not settle goes their way.
//
// The table is made once, at first use, from region 5's own equations (a
// few thousand evaluations): it is small and it follows those equations
// wherever they change, with no generated file to keep current.

constexpr int kRegion5Nodes = 512;
constexpr int kRegion5Degree = 8;  // points of the polynomials in p

// The points in q = p / 500 bar: Chebyshev's extremes on [0, 1], 0 and 1
// among them, which keep the polynomial's error even across the pressures
// with no extrapolation at either end.
constexpr std::array<double, kRegion5Degree> kRegion5Points = [] {
  std::array<double, kRegion5Degree> q{};
  // cos(k pi / 7) for k = 0 to 7.
  constexpr std::array<double, kRegion5Degree> kCos = {1.0,
                                                       0.90096886790241913,
                                                       0.62348980185873353,
                                                       0.22252093395631440,
                                                       -0.22252093395631440,
                                                       -0.62348980185873353,
                                                       -0.90096886790241913,
                                                       -1.0};
  for (int k = 0; k < kRegion5Degree; ++k) q[k] = 0.5 * (1.0 - kCos[k]);
  return q;
}();

using Region5Polynomial = std::array<double, kRegion5Degree>;

struct Region5Line {
  Region5Polynomial value;  // T, by powers of q
  Region5Polynomial slope;  // dT/dz times the z cell's width, likewise
};

struct Region5Table {
  double lowest = 0.0;        // z of the first node
  double inverseWidth = 0.0;  // nodes per unit of z
  double curvature = 0.0;     // the bound of |d2y/dT2| in region 5 along every isobar
  std::array<Region5Line, kRegion5Nodes> lines{};
};

// z of region 5 at (T, p), with dz/dT.
TableSample Region5Z(IsobarProperty which, double T, double p) {
  const IsobarCount none{{nullptr}};
  const double logPi = Region2LogPi(p, Region2Pi(p));
  const TableSample at = TableValue(PairRegion::Five, which, T, p, logPi, none);
  if (which == IsobarProperty::Enthalpy) return at;
  return {at.y + kGasConstant * logPi, at.cp / T};
}

// The root T of z at p by Newton's steps on region 5's equations, which
// stay smooth a little beyond its temperatures.
double Region5Root(IsobarProperty which, double z, double p, double T) {
  for (int step = 0; step < 60; ++step) {
    const TableSample at = Region5Z(which, T, p);
    const double d = (z - at.y) / at.cp;
    T += d;
    if (std::fabs(d) < 1e-11 * T) break;
  }
  return T;
}

// Newton's divided differences of values at the points.
Region5Polynomial Through(Region5Polynomial f) {
  for (int order = 1; order < kRegion5Degree; ++order) {
    for (int k = kRegion5Degree - 1; k >= order; --k) {
      f[k] = (f[k] - f[k - 1]) / (kRegion5Points[k] - kRegion5Points[k - order]);
    }
  }
  return f;
}

// The same polynomial by its powers of q: Newton's form multiplied out.
Region5Polynomial Powers(const Region5Polynomial& newton) {
  Region5Polynomial c{};
  c[0] = newton[kRegion5Degree - 1];
  for (int k = kRegion5Degree - 2; k >= 0; --k) {
    // c = c (q - x_k) + newton_k
    for (int m = kRegion5Degree - 1; m >= 1; --m) c[m] = c[m - 1] - kRegion5Points[k] * c[m];
    c[0] = newton[k] - kRegion5Points[k] * c[0];
  }
  return c;
}

// The powers q^2 and q^4 that Estrin's scheme shares between polynomials.
struct Region5Powers {
  double q;
  double q2;
  double q4;
};

// By Estrin's scheme: its chain of dependent operations is three products
// and sums long, not seven as by Horner's rule, and the start waits on it.
static_assert(kRegion5Degree == 8, "Along takes eight powers");
double Along(const Region5Polynomial& c, const Region5Powers& x) {
  const double low = (c[0] + c[1] * x.q) + x.q2 * (c[2] + c[3] * x.q);
  const double high = (c[4] + c[5] * x.q) + x.q2 * (c[6] + c[7] * x.q);
  return low + x.q4 * high;
}

Region5Table MakeRegion5Table(IsobarProperty which) {
  Region5Table table;
  double low = kInfinity;
  double high = -kInfinity;
  for (int k = 0; k <= 50; ++k) {
    const double p = std::max(1e-3, 10.0 * k);
    low = std::min(low, Region5Z(which, kMaximumTemperature, p).y);
    high = std::max(high, Region5Z(which, kRegion5MaximumTemperature, p).y);
  }
  const double margin = 0.01 * (high - low);
  low -= margin;
  high += margin;
  const double width = (high - low) / (kRegion5Nodes - 1);
  table.lowest = low;
  table.inverseWidth = 1.0 / width;
  for (int j = 0; j < kRegion5Nodes; ++j) {
    const double z = low + width * j;
    Region5Polynomial T{};
    Region5Polynomial slope{};
    double guess = 0.5 * (kMaximumTemperature + kRegion5MaximumTemperature);
    for (int k = 0; k < kRegion5Degree; ++k) {
      // Just above 0 bar, where ln pi would not be finite.
      const double p = std::max(1e-9, kRegion5MaximumPressure * kRegion5Points[k]);
      T[k] = Region5Root(which, z, p, guess);
      guess = T[k];
      slope[k] = width / Region5Z(which, T[k], p).cp;
    }
    table.lines[j] = {Powers(Through(T)), Powers(Through(slope))};
  }
  // The pressure tables' bound of y'' over region 5's part, in every cell.
  const int entropy = which == IsobarProperty::Entropy ? 1 : 0;
  float curvature = 0.0F;
  for (int cell = 0; cell < isobar_starts::kCells; ++cell) {
    const isobar_starts::IsobarKind kind = isobar_starts::kCellKind[cell];
    if (kind == isobar_starts::IsobarKind::None || kind == isobar_starts::IsobarKind::Dense) {
      continue;
    }
    for (const float c : isobar_starts::kCurvature[entropy][cell][isobar_starts::GibbsSlot(
             isobar_starts::kSlotRegion5)]) {
      curvature = std::max(curvature, c);
    }
  }
  table.curvature = curvature;
  return table;
}

const Region5Table& Region5TableOf(IsobarProperty which) {
  static const Region5Table kEnthalpy = MakeRegion5Table(IsobarProperty::Enthalpy);
  static const Region5Table kEntropy = MakeRegion5Table(IsobarProperty::Entropy);
  return which == IsobarProperty::Enthalpy ? kEnthalpy : kEntropy;
}

// The table's start for z at p (NaN outside the table).
double Region5Start(const Region5Table& table, double z, double p) {
  const double x = (z - table.lowest) * table.inverseWidth;
  if (!(x >= 0.0 && x < kRegion5Nodes - 1)) return kNaN;
  const int j = static_cast<int>(x);
  const double t = x - j;
  const double q = p * (1.0 / 500.0);
  const double q2 = q * q;
  const Region5Powers powers{q, q2, q2 * q2};
  const Region5Line& a = table.lines[j];
  const Region5Line& b = table.lines[j + 1];
  // Hermite's basis (the slopes carry the cell's width) is ready before
  // the lines' values are.
  return starts::Weighted(starts::HermiteBasis(t), Along(a.value, powers), Along(a.slope, powers),
                          Along(b.value, powers), Along(b.slope, powers));
}

// Region 5's state from the table's start where its one Newton step is
// certain and its root lies well inside region 5: 2 K above 1073.15 K no
// value of region 2 comes near (their equations jump there by far less
// than 2 K of h or s). Nothing otherwise.
std::optional<PairPoint> SolveRegion5Directly(IsobarProperty which, double p, double y,
                                              const IsobarCount& count) {
  if (!(p >= 0x1p-10 && p <= kRegion5MaximumPressure)) return std::nullopt;
  const Region5Table& table = Region5TableOf(which);
  const bool entropy = which == IsobarProperty::Entropy;
  const double logPi = entropy ? count.LogPi(p) : 0.0;
  const double z = entropy ? y + kGasConstant * logPi : y;
  const double T0 = Region5Start(table, z, p);
  constexpr double kInside = 2.0;  // K
  if (!(T0 > kMaximumTemperature + kInside && T0 < kRegion5MaximumTemperature - kInside)) {
    return std::nullopt;
  }
  const TableSample at = TableValue(PairRegion::Five, which, T0, p, logPi, count);
  const double excess = at.y - y;
  const double T1 = T0 - (entropy ? excess * T0 : excess) / at.cp;
  const double d = T1 - T0;
  const double scale = entropy ? kEntropyScale : kEnthalpyScale;
  const double certain = 0.5 * kAnswerTolerance * std::max(std::fabs(y), scale);
  if (!(at.cp > 0.0 && std::fabs(d) <= kCertainStep && 0.5 * table.curvature * d * d <= certain)) {
    return std::nullopt;
  }
  return GibbsState(PairRegion::Five, T1, p);
}

std::optional<PairPoint> SolveFromTables(IsobarProperty which, double p, double y,
                                         const IsobarCount& count) {
  TableIsobar isobar{};
  if (!starts::Locate(p, isobar.place)) return std::nullopt;
  isobar.basis = starts::CellBasis(isobar.place.t, isobar.place.octaveCell);
  isobar.kind = starts::kCellKind[isobar.place.cell];
  isobar.table = which == IsobarProperty::Enthalpy ? 0 : 1;
  TableParts parts = PartsOf(isobar.kind);
  // Above 500 bar region 2 ends the isobar (in the cell that holds 500 bar).
  if (p > kRegion5MaximumPressure) parts.count = std::min(parts.count, 3);
  // The parts' upper ends rise from part to part: a value above one
  // everywhere in the cell lies in no part up to it, nor at its end. Where
  // region 5 ends the isobar, its part is the one to try first: a value
  // surely above region 2's highest lies above every other part.
  const bool region5Last =
      parts.count > 0 && parts.parts[parts.count - 1].slot == starts::kSlotRegion5;
  const bool aboveRegion2 = region5Last && isobar.SurelyAbove(starts::kRegion2Top, y);
  for (int k = aboveRegion2 ? parts.count - 1 : 0; k < parts.count; ++k) {
    const TablePart& part = parts.parts[k];
    const bool surelyAbove = region5Last && part.slot == starts::kSlotRegion2
                                 ? aboveRegion2
                                 : isobar.SurelyAbove(part.high, y);
    if (k + 1 < parts.count && surelyAbove) continue;
    // ln pi enters gamma of regions 2 and 5 alone; taken here, before the
    // part's start, it is done by the time the Newton step needs it.
    if (which == IsobarProperty::Entropy &&
        (part.region == PairRegion::Two || part.region == PairRegion::Five)) {
      count.LogPi(p);
    }
    const TableEnd low = isobar.End(part.low);
    if (!(y > low.y + low.bound)) {
      // Between the saturated liquid and vapour of an isobar below 623.15 K
      // the mixture: its ends are regions 1 and 2 at the saturation
      // temperature, as below.
      const bool mixture = isobar.kind == starts::IsobarKind::Saturation &&
                           part.slot == starts::kSlotRegion2 && y < low.y - low.bound;
      if (!mixture) return std::nullopt;
      const double Ts = SaturationLineTemperature(p);
      const double liquid = GibbsValue(PairRegion::One, which, Ts, p, count);
      const double vapour = GibbsValue(PairRegion::Two, which, Ts, p, count);
      if (!(y >= liquid && y <= vapour)) return std::nullopt;
      return MixturePoint(y, Ts, p, liquid, vapour);
    }
    const TableEnd high = isobar.End(part.high);
    if (y < high.y - high.bound) {
      return SolveInTablePart(isobar, part, which, p, y, low.y, high.y, count);
    }
    if (!(y > high.y + high.bound)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

namespace {

PairOutcome SolveFromEnds(IsobarProperty which, double p, double y, const IsobarCount& count) {
  const Input input = InputOf(which);

  // The isobar's highest state is at 2273.15 K up to 500 bar and at
  // 1073.15 K above. Within the tolerance of the isobar's ends (whose values
  // carry the rounding of the equations, which can put a state a few ulps
  // inside an end beyond the end's value), the end states themselves.
  const bool region5 = p <= kRegion5MaximumPressure;
  const PairRegion hottest = region5 ? PairRegion::Five : PairRegion::Two;
  const double hottestT = region5 ? kRegion5MaximumTemperature : kMaximumTemperature;
  const double logPi = which == IsobarProperty::Entropy ? count.LogPi(p) : 0.0;
  const End highest = region5 ? Region5End(which, hottestT, p, logPi, count)
                              : End{hottestT, GibbsValue(hottest, which, hottestT, p, count)};
  if (y > highest.y) {
    if (Matches(which, highest.y, y)) return GibbsState(hottest, highest.T, p);
    count.Miss(IsobarMiss::AboveHighest);
    return LimitError(input, y, highest.y, highest.T, p);
  }
  // A hot state is placed from the top down, past region 2's value at
  // 1073.15 K; every other from the bottom up.
  double region2Top = kNaN;
  if (region5 && LooksHot(which, y, highest.y)) {
    // Well above region 5's first value no value of region 2 comes close.
    const End region5Bottom =
        Region5End(which, std::nextafter(kMaximumTemperature, kInfinity), p, logPi, count);
    if (y > region5Bottom.y + JumpBound(which)) {
      return SolveGibbs(PairRegion::Five, which, p, y, region5Bottom, highest, count);
    }
    region2Top = GibbsValue(PairRegion::Two, which, kMaximumTemperature, p, count);
    if (AboveRegion2(which, y, region2Top)) {
      return SolveVapourPart(which, p, y, {kMaximumTemperature, region2Top}, highest, region2Top,
                             count);
    }
  }

  // The lowest state is at 273.15 K: region 1 there up to 1000 bar, region 2
  // below the saturation pressure.
  const double lowestSaturation = SaturationPressure(kMinimumTemperature);
  const PairRegion coldest = p >= lowestSaturation ? PairRegion::One : PairRegion::Two;
  const End lowest{kMinimumTemperature,
                   FarAboveLowest(which, coldest, y)
                       ? RoughLowest(which, p)
                       : GibbsValue(coldest, which, kMinimumTemperature, p, count)};
  if (y < lowest.y) {
    if (Matches(which, lowest.y, y)) return GibbsState(coldest, lowest.T, p);
    count.Miss(IsobarMiss::BelowLowest);
    return LimitError(input, y, lowest.y, lowest.T, p);
  }

  if (p < lowestSaturation) {
    return SolveVapourPart(which, p, y, lowest, highest, region2Top, count);
  }
  if (p <= HighestSaturationPressure()) {
    const double Ts = SaturationLineTemperature(p);
    if (Ts <= kRegion13Temperature) {
      return SolveBelowRegion3(which, p, y, Ts, lowest, highest, region2Top, count);
    }
  }
  return SolveAcrossRegion3(which, p, y, lowest, highest, region2Top, count);
}

}  // namespace

PairOutcome SolveOnIsobar(IsobarProperty which, double p, double y, SolveTrace* trace) noexcept {
  const IsobarCount count{{trace}};
  if (const std::optional<PairPoint> found = SolveRegion5Directly(which, p, y, count)) {
    return *found;
  }
  if (const std::optional<PairPoint> found = SolveFromTables(which, p, y, count)) return *found;
  return SolveFromEnds(which, p, y, count);
}

Region5TableStart Region5StartOf(IsobarProperty which, double p, double y) noexcept {
  const Region5Table& table = Region5TableOf(which);
  const double z =
      which == IsobarProperty::Entropy ? y + kGasConstant * Region2LogPi(p, Region2Pi(p)) : y;
  return {Region5Start(table, z, p), table.curvature};
}

PairOutcome SolveOnIsobarFromEnds(IsobarProperty which, double p, double y,
                                  SolveTrace* trace) noexcept {
  return SolveFromEnds(which, p, y, IsobarCount{{trace}});
}

}  // namespace vapomatic::detail
