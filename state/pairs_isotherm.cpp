// The state on an isotherm where the density, the entropy or the enthalpy
// takes a given value: (T, rho), (T, v), (T, s) and (T, h).
//
// The isotherm is laid out in pieces of increasing density: region 2 (or 5)
// in ln p from 1e-300 bar, then below Tc the dome, then region 1 in ln p up
// to 1000 bar; from 623.15 K to 863.15 K region 2 up to the B23 line and
// region 3 beyond it, in rho, around the dome below Tc. Each piece gives its
// roots (state/pairs_curves.hpp); the dome gives the mixture of quality by
// mass. The state found is made by the state functions and held against
// the input.
#include "state/pairs_isotherm.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "engine/properties.hpp"
#include "engine/saturation_density.hpp"
#include "state/errors.hpp"
#include "state/pairs_curve_errors.hpp"
#include "state/pairs_curves.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic::detail {
namespace {

// p / rho in kJ/kg from bar and kg/m^3.
constexpr double kEnergyPerBarVolume = kPascalPerBar / 1000.0;

// The lowest pressure an isotherm is searched down to: below it the
// densities of region 2 round to subnormal numbers.
constexpr double kLowestPressure = 1e-300;

// One point of an isotherm: the three properties and their slopes by the
// piece's variable (ln p in regions 1, 2 and 5; rho in region 3).
struct IsothermPoint {
  double p;
  double values[3];  // in the order of IsothermProperty
  double slopes[3];
};

IsothermPoint GibbsIsothermPoint(PairRegion region, double T, double p) {
  double rho = 0.0;
  double h = 0.0;
  double s = 0.0;
  double alpha = 0.0;
  double kappa = 0.0;
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const double pi = Region1Pi(p);
    const auto g = Region1AllDerivatives(tau, pi);
    rho = 1.0 / Region1VolumeOf(T, p, pi, g.gammaPi);
    h = Region1EnthalpyOf(T, tau, g.gammaTau);
    s = Region1EntropyOf(tau, g.gammaTau, g.gamma);
    alpha = Region1ExpansionOf(T, tau, g.gammaPi, g.gammaPiTau);
    kappa = Region1CompressibilityOf(g.gammaPi, g.gammaPiPi);
  } else {
    const bool five = region == PairRegion::Five;
    const double tau = five ? Region5Tau(T) : Region2Tau(T);
    const double pi = five ? Region5Pi(p) : Region2Pi(p);
    const double logPi = Region2LogPi(p, pi);
    const auto g =
        five ? Region5AllDerivatives(tau, pi, logPi) : Region2AllDerivatives(tau, pi, logPi);
    rho = Region2DensityOf(T, p, pi, g.residualPi);
    h = Region2EnthalpyOf(T, tau, g.gammaTau);
    s = Region2EntropyOf(tau, g.gammaTau, g.gamma);
    alpha = Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau);
    kappa = Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi);
  }
  // d/d ln p = p d/dp: (drho/dp)_T = rho kappa_T, (dh/dp)_T = v (1 - T alpha_v),
  // (ds/dp)_T = -v alpha_v; p v is formed as p / rho, which stays finite.
  const double pv = kEnergyPerBarVolume * (p / rho);
  return {p, {rho, h, s}, {rho * 0.1 * kappa * p, pv * (1.0 - T * alpha), -pv * alpha}};
}

IsothermPoint Region3IsothermPoint(double T, double rho) {
  const Region3Point at = Region3PointAt(T, rho);
  return {at.p, {rho, at.h, at.s}, {1.0, at.dhdRho, at.dsdRho}};
}

IsothermPoint PointOf(PairRegion region, double T, double x) {
  return region == PairRegion::Three ? Region3IsothermPoint(T, x)
                                     : GibbsIsothermPoint(region, T, std::exp(x));
}

struct IsothermPiece {
  PairRegion region;
  CurvePiece piece;
  double pa, pb;  // the ends' pressures, exactly, in regions 1, 2 and 5
};

// The pieces of the isotherm and the dome between them, for one property.
struct Isotherm {
  std::array<IsothermPiece, 3> pieces{};
  int count = 0;
  int domeAfter = -1;        // the dome lies between piece domeAfter and the next
  double vapourEnd[3] = {};  // the saturated states' values, where there is a dome
  double liquidEnd[3] = {};
  bool failed = false;  // a density that the isotherm's ends need was not found
};

std::size_t IndexOf(IsothermProperty property) { return static_cast<std::size_t>(property); }

CurveSample SampleOf(const IsothermPoint& at, IsothermProperty property) {
  const std::size_t i = IndexOf(property);
  return {at.values[i], at.slopes[i]};
}

// A piece of a Gibbs-energy region from pa to pb, in ln p; its ends are
// evaluated at pa and pb themselves (exp(ln p) may miss p by an ulp).
void AddGibbsPiece(Isotherm& iso, IsothermProperty property, PairRegion region,
                   const IsothermPoint& atA, const IsothermPoint& atB) {
  iso.pieces[static_cast<std::size_t>(iso.count++)] = {
      region,
      {std::log(atA.p), std::log(atB.p), SampleOf(atA, property), SampleOf(atB, property)},
      atA.p,
      atB.p};
}

void AddRegion3Piece(Isotherm& iso, IsothermProperty property, const IsothermPoint& atA, double a,
                     const IsothermPoint& atB, double b) {
  iso.pieces[static_cast<std::size_t>(iso.count++)] = {
      PairRegion::Three, {a, b, SampleOf(atA, property), SampleOf(atB, property)}, 0.0, 0.0};
}

void AddRegion3Piece(Isotherm& iso, IsothermProperty property, double T, double a, double b) {
  AddRegion3Piece(iso, property, Region3IsothermPoint(T, a), a, Region3IsothermPoint(T, b), b);
}

void SetDome(Isotherm& iso, const IsothermPoint& vapour, const IsothermPoint& liquid) {
  iso.domeAfter = iso.count - 1;
  for (std::size_t i = 0; i < 3; ++i) {
    iso.vapourEnd[i] = vapour.values[i];
    iso.liquidEnd[i] = liquid.values[i];
  }
}

// The vapour's piece from 1e-300 bar to pb. Its end at 1e-300 bar (the
// highest s and h, the lowest density) matters only to a value beyond the
// other end's on that side; else the piece is left one point wide there,
// which no such value meets, and the costly evaluation is saved.
void AddVapourPiece(Isotherm& iso, IsothermProperty property, PairRegion region, double T,
                    const IsothermPoint& atB, double y) {
  const double yB = SampleOf(atB, property).y;
  const bool beyond = property == IsothermProperty::Density ? y <= yB : y >= yB;
  IsothermPoint atA = atB;
  if (beyond) {
    atA = GibbsIsothermPoint(region, T, kLowestPressure);
  } else {
    atA.p = kLowestPressure;
  }
  AddGibbsPiece(iso, property, region, atA, atB);
}

Isotherm IsothermAt(double T, IsothermProperty property, double y) {
  Isotherm iso;
  if (T > kMaximumTemperature) {
    AddVapourPiece(iso, property, PairRegion::Five, T,
                   GibbsIsothermPoint(PairRegion::Five, T, kRegion5MaximumPressure), y);
    return iso;
  }
  const double top = kMaximumPressure;
  if (T > kB23MaximumTemperature) {
    AddVapourPiece(iso, property, PairRegion::Two, T, GibbsIsothermPoint(PairRegion::Two, T, top),
                   y);
    return iso;
  }
  if (T <= kRegion13Temperature) {
    // The saturation line itself belongs to region 1, as in StateFromTP.
    const double ps = SaturationPressure(T);
    // The saturated states end the pieces on either side of the dome.
    const IsothermPoint vapour = GibbsIsothermPoint(PairRegion::Two, T, ps);
    const IsothermPoint liquid = GibbsIsothermPoint(PairRegion::One, T, ps);
    AddVapourPiece(iso, property, PairRegion::Two, T, vapour, y);
    SetDome(iso, vapour, liquid);
    AddGibbsPiece(iso, property, PairRegion::One, liquid,
                  GibbsIsothermPoint(PairRegion::One, T, top));
    return iso;
  }
  const double b23 = B23Pressure(T);
  AddVapourPiece(iso, property, PairRegion::Two, T, GibbsIsothermPoint(PairRegion::Two, T, b23), y);
  const double rhoB23 = Region3StateDensity(T, b23);
  const double rhoTop = Region3StateDensity(T, kMaximumPressure);
  if (!(rhoB23 > 0.0) || !(rhoTop > 0.0)) {
    iso.failed = true;
    return iso;
  }
  if (T >= kCriticalTemperature) {
    AddRegion3Piece(iso, property, T, rhoB23, rhoTop);
    return iso;
  }
  const SaturatedDensities saturated = Region3SaturatedDensities(T, SaturationPressure(T));
  if (!(saturated.liquid > 0.0) || !(saturated.vapour > 0.0)) {
    iso.failed = true;
    return iso;
  }
  const IsothermPoint vapour = Region3IsothermPoint(T, saturated.vapour);
  const IsothermPoint liquid = Region3IsothermPoint(T, saturated.liquid);
  AddRegion3Piece(iso, property, Region3IsothermPoint(T, rhoB23), rhoB23, vapour, saturated.vapour);
  SetDome(iso, vapour, liquid);
  AddRegion3Piece(iso, property, liquid, saturated.liquid, Region3IsothermPoint(T, rhoTop), rhoTop);
  return iso;
}

Input InputOf(IsothermProperty property) {
  switch (property) {
    case IsothermProperty::Density:
      return Input::Density;
    case IsothermProperty::Enthalpy:
      return Input::Enthalpy;
    case IsothermProperty::Entropy:
      break;
  }
  return Input::Entropy;
}

// The scale below which the tolerance is absolute, as for the other pairs.
double ScaleOf(IsothermProperty property, double y) {
  switch (property) {
    case IsothermProperty::Density:
      return std::fabs(y);
    case IsothermProperty::Enthalpy:
      return std::max(std::fabs(y), 1000.0);
    case IsothermProperty::Entropy:
      break;
  }
  return std::max(std::fabs(y), 1.0);
}

struct Found {
  PairRegion region;
  double x;  // ln p, rho or the quality
  double p;  // bar
};

// The pressure at a piece's variable: an end's own, or within the ends.
double PressureOf(const IsothermPiece& piece, double T, double x) {
  if (piece.region == PairRegion::Three) return Region3PointAt(T, x).p;
  if (x <= piece.piece.a) return piece.pa;
  if (x >= piece.piece.b) return piece.pb;
  return std::clamp(std::exp(x), piece.pa, piece.pb);
}

StateResult StateOfFound(double T, const Found& found, const Isotherm& iso) {
  switch (found.region) {
    case PairRegion::One:
    case PairRegion::Five:
      return StateFromTP(T, found.p);
    case PairRegion::Two: {
      // The saturation line is region 1's: the vapour's end stays below it.
      double p = found.p;
      if (iso.domeAfter == 0 && T <= kRegion13Temperature) {
        p = std::min(p, std::nextafter(SaturationPressure(T), 0.0));
      }
      return StateFromTP(T, p);
    }
    case PairRegion::Three:
      return Region3StateAt(T, found.p, found.x);
    case PairRegion::TwoPhase:
      break;
  }
  return StateFromTX(T, found.x);
}

double ValueOf(const WaterState& s, IsothermProperty property) {
  switch (property) {
    case IsothermProperty::Density:
      return s.density;
    case IsothermProperty::Enthalpy:
      return s.enthalpy;
    case IsothermProperty::Entropy:
      break;
  }
  return s.entropy;
}

}  // namespace

StateResult SolveOnIsotherm(IsothermProperty property, double T, double y,
                            PhaseHint hint) noexcept {
  const Input input = InputOf(property);
  const Isotherm iso = IsothermAt(T, property, y);
  if (iso.failed) return NoSolution(Input::Temperature, "no region 3 density found", T);
  const double scale = ScaleOf(property, y);
  const double excess = 1e-13 * scale;
  const std::size_t k = IndexOf(property);

  std::array<Found, 4> found{};
  int count = 0;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  double lowestP = 0.0;
  double highestP = 0.0;
  PairRegion lastRegion = PairRegion::One;
  for (int i = 0; i < iso.count; ++i) {
    const IsothermPiece& piece = iso.pieces[static_cast<std::size_t>(i)];
    const auto at = [&](double x) { return SampleOf(PointOf(piece.region, T, x), property); };
    // A density and an enthalpy run about linearly in p, an entropy in ln p.
    const bool inP = piece.region != PairRegion::Three && property != IsothermProperty::Entropy;
    const PieceRoots roots =
        RootsOnPiece(at, piece.piece, y, excess, inP ? Runs::LinearlyInExp : Runs::Linearly);
    for (int r = 0; r < roots.count; ++r) {
      // Region 3's variable is the density itself: the root is the input.
      const bool direct =
          piece.region == PairRegion::Three && property == IsothermProperty::Density;
      const double x = direct ? y : roots.x[static_cast<std::size_t>(r)];
      const Found f{piece.region, x, PressureOf(piece, T, x)};
      // A value that both sides of the B23 line have (in the sliver where
      // their equations overlap) goes to region 2, as the line itself does
      // in StateFromTP.
      const bool overlap = count > 0 && piece.region == PairRegion::Three &&
                           lastRegion == PairRegion::Two &&
                           f.p < (1.0 + 1e-3) * found[static_cast<std::size_t>(count - 1)].p;
      if (overlap) continue;
      found[static_cast<std::size_t>(count++)] = f;
      lastRegion = piece.region;
    }
    if (roots.lowest < lowest) {
      lowest = roots.lowest;
      lowestP = PressureOf(piece, T, roots.lowestAt);
    }
    if (roots.highest > highest) {
      highest = roots.highest;
      highestP = PressureOf(piece, T, roots.highestAt);
    }
    if (i == iso.domeAfter) {
      const double vapour = iso.vapourEnd[k];
      const double liquid = iso.liquidEnd[k];
      const bool inside = std::min(vapour, liquid) < y && y < std::max(vapour, liquid);
      if (inside) {
        // By mass: the volumes mix, not the densities.
        const double x = property == IsothermProperty::Density
                             ? (1.0 / y - 1.0 / liquid) / (1.0 / vapour - 1.0 / liquid)
                             : (y - liquid) / (vapour - liquid);
        found[static_cast<std::size_t>(count++)] = {PairRegion::TwoPhase, std::clamp(x, 0.0, 1.0),
                                                    SaturationPressure(T)};
        lastRegion = PairRegion::TwoPhase;
      }
    }
  }

  if (count == 0) {
    if (y > highest) return LimitError(input, y, highest, T, highestP);
    if (y < lowest) return LimitError(input, y, lowest, T, lowestP);
    return CurveGapError(input, y, Input::Temperature, T, 2, 3);
  }
  // The pieces run from the lowest density to the highest: the hint takes
  // the densest state or the lightest. (Cold liquid can have three: a
  // mixture of a trace of vapour and liquid on either side of the turning
  // point.)
  std::size_t pick = 0;
  if (count > 1) {
    const auto last = static_cast<std::size_t>(count - 1);
    if (hint == PhaseHint::None) {
      return ManyStatesError(input, y, Input::Temperature, T, Input::Pressure, count, found[0].p,
                             found[last].p);
    }
    pick = hint == PhaseHint::Liquid ? last : 0;
  }
  const Found& chosen = found[pick];
  const StateResult state = StateOfFound(T, chosen, iso);
  if (!state) return state;
  const bool sameRegion =
      chosen.region == PairRegion::TwoPhase || state->region == RegionNumber(chosen.region);
  const double value = ValueOf(*state, property);
  if (sameRegion && state->temperature == T && std::fabs(value - y) <= 1e-12 * scale) {
    return state;
  }
  return NoStateError(Input::Temperature, T, y, input);
}

}  // namespace vapomatic::detail

namespace vapomatic {
namespace {

using namespace detail;

std::optional<StateError> CheckTemperature(double T) {
  if (std::isnan(T)) return NotANumber(Input::Temperature);
  if (T < kMinimumTemperature) return BelowLimit(Input::Temperature, T, kMinimumTemperature);
  if (T > kRegion5MaximumTemperature) {
    return AboveLimit(Input::Temperature, T, kRegion5MaximumTemperature);
  }
  return std::nullopt;
}

// Region 3 from its own equation at (T, rho): above Tc, where the isotherm
// has no dome, a density whose pressure lies above the B23 line and up to
// 1000 bar is the state, found without a search. (At the B23 line a
// density that region 2 has too is region 2's, as the line is in
// StateFromTP.)
std::optional<StateResult> Region3Directly(double T, double rho) {
  if (!(T >= kCriticalTemperature && T <= kB23MaximumTemperature)) return std::nullopt;
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3DensityDerivatives(tau, delta);
  const double rt = kGasConstant * T / 100.0;  // kPa to bar
  const double p = rho * rt * delta * f.phiDelta;
  const double slope = rt * (2.0 * delta * f.phiDelta + delta * delta * f.phiDeltaDelta);
  const double b23 = B23Pressure(T);
  if (!(p > b23 && p <= kMaximumPressure && slope > 0.0)) return std::nullopt;
  // Within 1 % of the line, region 2's density there may reach past rho.
  if (p < 1.01 * b23 && !(Region2Point(T, b23).density < rho)) return std::nullopt;
  return StateResult(Region3StateAt(T, p, rho));
}

StateResult FromTRho(double T, double rho) {
  if (auto error = CheckTemperature(T)) return *error;
  if (std::isnan(rho)) return NotANumberError(Input::Density);
  if (!(rho > 0.0)) return NotAboveLimit(Input::Density, rho, 0.0);
  if (auto direct = Region3Directly(T, rho)) return *direct;
  return SolveOnIsotherm(IsothermProperty::Density, T, rho, PhaseHint::None);
}

StateResult FromTY(IsothermProperty property, double T, double y, PhaseHint hint) {
  if (auto error = CheckTemperature(T)) return *error;
  const Input input = property == IsothermProperty::Enthalpy ? Input::Enthalpy : Input::Entropy;
  if (std::isnan(y)) return NotANumberError(input);
  return SolveOnIsotherm(property, T, y, hint);
}

}  // namespace

StateResult StateFromTRho(double T, double rho) noexcept { return FromTRho(T, rho); }

StateResult StateFromTV(double T, double v) noexcept {
  if (std::isnan(v)) return NotANumberError(Input::Volume);
  if (!(v > 0.0)) return NotAboveLimit(Input::Volume, v, 0.0);
  return FromTRho(T, 1.0 / v);
}

StateResult StateFromTS(double T, double s) noexcept {
  return FromTY(IsothermProperty::Entropy, T, s, PhaseHint::None);
}
StateResult StateFromTS(double T, double s, PhaseHint hint) noexcept {
  return FromTY(IsothermProperty::Entropy, T, s, hint);
}
StateResult StateFromTH(double T, double h) noexcept {
  return FromTY(IsothermProperty::Enthalpy, T, h, PhaseHint::None);
}
StateResult StateFromTH(double T, double h, PhaseHint hint) noexcept {
  return FromTY(IsothermProperty::Enthalpy, T, h, hint);
}

}  // namespace vapomatic
