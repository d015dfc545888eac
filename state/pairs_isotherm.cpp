// The state on an isotherm where the density, the entropy or the enthalpy
// takes a given value: (T, rho), (T, v), (T, s) and (T, h).
//
// The isotherm is laid out in pieces of increasing density: region 2 (or 5)
// in ln p from 1e-300 bar, then below Tc the dome, then region 1 in ln p up
// to 1000 bar; from 623.15 K to 863.15 K region 2 up to the B23 line and
// region 3 beyond it, in rho, around the dome below Tc. Each piece gives its
// roots (state/pairs_curves.hpp); the dome gives the mixture of quality by
// mass. The state found is made by the state functions and held against
// the input. (T, rho) takes first region 3's equation at (T, rho) itself
// above Tc, then the Newton steps in p of one Gibbs-energy region's
// (pairs_density_liquid.cpp, pairs_density_gas.cpp), and lays out the
// isotherm only where those find no state.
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
#include "state/pairs_density_gas.hpp"
#include "state/pairs_density_liquid.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_saturation.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic::detail {
namespace {

// The lowest pressure an isotherm is searched down to: below it the
// densities of region 2 round to subnormal numbers.
constexpr double kLowestPressure = 1e-300;

// From this temperature up the entropy falls with the pressure everywhere
// on the isotherm: the expansion coefficient, negative in liquid below about
// 277 K at low pressures (less at higher), is positive.
constexpr double kOrderedEntropyTemperature = 280.0;

// Values between the saturated liquid's and vapour's below 623.15 K (s' at
// most 3.78 kJ/(kg K), s'' at least 5.21; h' at most 1671 kJ/kg, h'' at
// least 2501), in the order of IsothermProperty; they choose which
// saturated state is made first.
constexpr double kDomeMiddle[3] = {0.0, 2100.0, 4.5};
constexpr double kBelowSaturatedVapourEnthalpy = 2400.0;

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
  double kappa = 0.0;
  // pi gamma_pi and pi gamma_pitau, the parts of h and s that change with
  // ln p: d/d ln p = pi d/d pi, and gamma0_tau does not depend on pi.
  double piGammaPi = 0.0;
  double tauPiGammaPiTau = 0.0;
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const double pi = Region1Pi(p);
    const auto g = Region1AllDerivatives(tau, pi);
    rho = 1.0 / Region1VolumeOf(T, p, pi, g.gammaPi);
    h = Region1EnthalpyOf(T, tau, g.gammaTau);
    s = Region1EntropyOf(tau, g.gammaTau, g.gamma);
    kappa = Region1CompressibilityOf(g.gammaPi, g.gammaPiPi);
    piGammaPi = pi * g.gammaPi;
    tauPiGammaPiTau = tau * pi * g.gammaPiTau;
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
    kappa = Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi);
    piGammaPi = Region2PiGammaPi(pi, g.residualPi);
    tauPiGammaPiTau = tau * pi * g.residualPiTau;
  }
  // (drho/d ln p)_T = rho kappa_T p; (dh/d ln p)_T = R T tau pi gamma_pitau
  // and (ds/d ln p)_T = R (tau pi gamma_pitau - pi gamma_pi), formed so
  // (rather than as p v (1 - T alpha_v) and -p v alpha_v) because at low
  // pressures T alpha_v rounds to 1 and the slope of h to noise.
  return {p,
          {rho, h, s},
          {rho * 0.1 * kappa * p, kGasConstant * T * tauPiGammaPiTau,
           kGasConstant * (tauPiGammaPiTau - piGammaPi)}};
}

// Region 2 at the isotherm's lowest pressure, the ideal gas's: the residual
// part of each value, of order pi = 1e-301, is below the value's rounding,
// so that the values are those of the whole equation there, from the nine
// ideal-gas terms alone. The slopes keep their first order in pi, the
// terms of the residual part with I = 1 (the second virial coefficient).
IsothermPoint Region2LimitPoint(double T) {
  const double p = kLowestPressure;
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto [gamma, gammaTau] =
      Region2IdealSums<kRegion2Value, kRegion2Tau>(tau, {Region2LogPi(p, pi), 0.0});
  const double rPiTau = Region2FirstOrderInPi(tau).rPiTau;
  const double rho = Region2DensityOf(T, p, pi, 0.0);
  const double tauPiGammaPiTau = tau * pi * rPiTau;
  return {p,
          {rho, Region2EnthalpyOf(T, tau, gammaTau), Region2EntropyOf(tau, gammaTau, gamma)},
          {rho, kGasConstant * T * tauPiGammaPiTau, kGasConstant * (tauPiGammaPiTau - 1.0)}};
}

// Region 5 at the isotherm's lowest pressure, from its equation at 1e-50
// bar: at 1e-300 bar the residual part's products fall to subnormal numbers,
// which the processor handles slowly, while from 1e-50 bar down the values
// are the ideal gas's but for parts in 1e50: the density and the slope of
// h scale with p, s moves by R ln 1e250, h and the slopes of s and rho
// (relative) stay.
IsothermPoint Region5LimitPoint(double T) {
  constexpr double kDilute = 1e-50;
  constexpr double kScale = kLowestPressure / kDilute;
  const IsothermPoint q = GibbsIsothermPoint(PairRegion::Five, T, kDilute);
  return {kLowestPressure,
          {q.values[0] * kScale, q.values[1], q.values[2] - kGasConstant * std::log(kScale)},
          {q.slopes[0] * kScale, q.slopes[1] * kScale, q.slopes[2]}};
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
  int domeAfter = -2;        // the dome lies between piece domeAfter and the next (-1: before all)
  double vapourEnd[3] = {};  // the saturated states' values, where there is a dome
  double liquidEnd[3] = {};
  bool failed = false;     // a density that the isotherm's ends need was not found
  bool optimistic = true;  // the vapour's end at 1e-300 bar may be left open
  bool openEnd = false;    // and was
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
  atA.p = kLowestPressure;
  if (beyond && iso.optimistic && property == IsothermProperty::Entropy) {
    // The entropy at 1e-300 bar (the ideal gas's, far beyond any state's)
    // bounds the piece only for the message of a value that no state has:
    // the search runs on an open end there (from the tangent at the other
    // end, which in ln p lands inside), and a value that it does not meet
    // is solved again with the end made. (The enthalpy, flat in ln p at low
    // pressures, needs the end's value for its first point.)
    atA.values[IndexOf(property)] = std::numeric_limits<double>::infinity();
    iso.openEnd = true;
  } else if (beyond) {
    atA = region == PairRegion::Two ? Region2LimitPoint(T) : Region5LimitPoint(T);
  }
  AddGibbsPiece(iso, property, region, atA, atB);
}

// Which part of an isotherm from 623.15 K to 863.15 K is laid out: the
// whole of it, region 2's piece alone (the lightest states) or region 3's
// pieces and dome alone (the densest). Elsewhere the whole isotherm is.
enum class Side { Whole, Light, Dense };

Isotherm IsothermAt(double T, IsothermProperty property, double y, bool optimistic,
                    Side side = Side::Whole) {
  Isotherm iso;
  iso.optimistic = optimistic;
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
  const std::size_t k = IndexOf(property);
  // Where the property falls with the density along the whole isotherm
  // (the entropy above the cold liquid's turning points), or where at least
  // the vapour's values lie above every other piece's and the liquid's
  // below the dome's (the enthalpy up to 623.15 K: the liquid's stays far
  // below the saturated vapour's), a value beyond a saturated (or B23) end
  // has its states on that end's side alone, and the pieces on the other
  // side need not be made: they have none of it.
  const bool sidesApart = property == IsothermProperty::Entropy
                              ? T >= kOrderedEntropyTemperature
                              : property == IsothermProperty::Enthalpy && T <= kRegion13Temperature;
  if (T <= kRegion13Temperature) {
    // The saturation line itself belongs to region 1, as in StateFromTP.
    const double ps = SaturationPressure(T);
    // The saturated states end the pieces on either side of the dome. Which
    // is made first only saves work: a value on the liquid's side of the
    // dome's middle most likely needs the liquid alone.
    const bool liquidFirst = sidesApart && y < kDomeMiddle[k];
    std::optional<IsothermPoint> vapour;
    std::optional<IsothermPoint> liquid;
    if (liquidFirst) {
      liquid = GibbsIsothermPoint(PairRegion::One, T, ps);
      if (y < liquid->values[k]) {
        AddGibbsPiece(iso, property, PairRegion::One, *liquid,
                      GibbsIsothermPoint(PairRegion::One, T, top));
        return iso;
      }
      // An enthalpy below every saturated vapour's is no vapour's: the
      // dome may hold it, and its mixture needs h'' only if it is chosen.
      if (property == IsothermProperty::Enthalpy && y < kBelowSaturatedVapourEnthalpy) {
        iso.domeAfter = -1;
        for (std::size_t i = 0; i < 3; ++i) {
          iso.vapourEnd[i] = std::numeric_limits<double>::quiet_NaN();
          iso.liquidEnd[i] = liquid->values[i];
        }
        AddGibbsPiece(iso, property, PairRegion::One, *liquid,
                      GibbsIsothermPoint(PairRegion::One, T, top));
        return iso;
      }
    }
    vapour = GibbsIsothermPoint(PairRegion::Two, T, ps);
    AddVapourPiece(iso, property, PairRegion::Two, T, *vapour, y);
    if (sidesApart && y >= vapour->values[k]) return iso;
    if (!liquid) liquid = GibbsIsothermPoint(PairRegion::One, T, ps);
    SetDome(iso, *vapour, *liquid);
    AddGibbsPiece(iso, property, PairRegion::One, *liquid,
                  GibbsIsothermPoint(PairRegion::One, T, top));
    return iso;
  }
  const double b23 = B23Pressure(T);
  if (side != Side::Dense) {
    const IsothermPoint atB23 = GibbsIsothermPoint(PairRegion::Two, T, b23);
    AddVapourPiece(iso, property, PairRegion::Two, T, atB23, y);
    if (side == Side::Light) return iso;
    if (property == IsothermProperty::Entropy && y >= atB23.values[k]) return iso;
  }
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
  // A few ulps above 623.15 K, where the B23 line meets the saturation
  // line, the B23 pressure may round above the saturation pressure and its
  // density be the liquid's: region 3's vapour has no piece there (one from
  // that density down to the saturated vapour's would run through the
  // dome's unstable part, and its false roots).
  if (rhoB23 < saturated.vapour) {
    AddRegion3Piece(iso, property, Region3IsothermPoint(T, rhoB23), rhoB23, vapour,
                    saturated.vapour);
  }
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

StateResult StateOfFound(double T, const Found& found, const Isotherm& iso,
                         IsothermProperty property, double y) {
  switch (found.region) {
    case PairRegion::One:
    case PairRegion::Five:
      return StateFromTP(T, found.p);
    case PairRegion::Two: {
      // The saturation line is region 1's: the vapour's end stays below it.
      // The B23 line at 863.15 K rounds a few ulps above 1000 bar, the
      // range's top, which holds the root there.
      double p = std::min(found.p, kMaximumPressure);
      if (T <= kRegion13Temperature) {
        p = std::min(p, std::nextafter(SaturationPressure(T), 0.0));
      }
      return StateFromTP(T, p);
    }
    case PairRegion::Three:
      return Region3StateAt(T, found.p, found.x);
    case PairRegion::TwoPhase:
      break;
  }
  if (std::isnan(found.x)) {
    // The mixture of a dome whose vapour's end was left unmade.
    const std::size_t k = IndexOf(property);
    const double vapour = GibbsIsothermPoint(PairRegion::Two, T, SaturationPressure(T)).values[k];
    const double liquid = iso.liquidEnd[k];
    return StateFromTX(T, std::clamp((y - liquid) / (vapour - liquid), 0.0, 1.0));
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

namespace {

// The state on the isotherm laid out. On one side of it (`side` not Whole)
// none where that side has no state, or where the one it has may not be the
// whole isotherm's: the whole isotherm is searched then, and its answer or
// error stands.
std::optional<StateResult> SolveOn(const Isotherm& iso, IsothermProperty property, double T,
                                   double y, PhaseHint hint, Side side = Side::Whole) {
  const Input input = InputOf(property);
  const bool whole = side == Side::Whole;
  if (iso.failed) {
    if (!whole) return std::nullopt;
    return NoSolution(Input::Temperature, "no region 3 density found", T);
  }
  const double scale = ScaleOf(property, y);
  const double excess = 1e-13 * scale;
  const std::size_t k = IndexOf(property);

  std::array<Found, 4> found{};
  int count = 0;
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  // Where the extremes lie, for the message of a value that no state has:
  // their pressures are made only then.
  const IsothermPiece* lowestPiece = nullptr;
  const IsothermPiece* highestPiece = nullptr;
  double lowestAt = 0.0;
  double highestAt = 0.0;
  PairRegion lastRegion = PairRegion::One;
  // From -1: a dome may come before the first piece.
  for (int i = -1; i < iso.count; ++i) {
    if (i >= 0) {
      const IsothermPiece& piece = iso.pieces[static_cast<std::size_t>(i)];
      const auto at = [&](double x) { return SampleOf(PointOf(piece.region, T, x), property); };
      // A density and an enthalpy run about linearly in p, an entropy in ln p.
      // (So does the liquid's entropy.) Regions 1, 2 and 5 start from the
      // tangent at the nearer end: at a vapour's end of 1e-300 bar it is the
      // ideal gas's ln p.
      const bool three = piece.region == PairRegion::Three;
      const bool inP =
          !three && (property != IsothermProperty::Entropy || piece.region == PairRegion::One);
      const Runs runs = three ? Runs::Linearly : (inP ? Runs::TangentInExp : Runs::Tangent);
      const PieceRoots roots = RootsOnPiece(at, piece.piece, y, excess, runs);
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
        lowestPiece = &piece;
        lowestAt = roots.lowestAt;
      }
      if (roots.highest > highest) {
        highest = roots.highest;
        highestPiece = &piece;
        highestAt = roots.highestAt;
      }
    }
    if (i == iso.domeAfter) {
      const double vapour = iso.vapourEnd[k];
      const double liquid = iso.liquidEnd[k];
      // An unmade vapour's end (NaN) lies above every value sought.
      const bool inside = std::isnan(vapour)
                              ? liquid < y
                              : std::min(vapour, liquid) < y && y < std::max(vapour, liquid);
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

  if (count == 0 && !whole) return std::nullopt;
  // A value beyond the isotherm's highest or lowest by no more than the
  // answers' tolerance (a state at the end of the range, whose value the
  // end misses by the rounding of the equation or of region 3's density
  // there): the end is its state, held to the value as every answer is.
  if (count == 0) {
    const auto endOf = [&](const IsothermPiece* piece, double x) {
      if (piece == nullptr) return;
      // A vapour's piece left one point wide (its unmade end at 1e-300 bar
      // a copy of the other's values) has its extremes at the made end: a
      // state an ulp below 1000 bar whose value lies beyond the isotherm's
      // there by rounding only.
      if (piece->piece.atA.y == piece->piece.atB.y) x = piece->piece.b;
      found[0] = {piece->region, x, PressureOf(*piece, T, x)};
      count = 1;
    };
    if (y > highest && y - highest <= 1e-12 * scale) endOf(highestPiece, highestAt);
    if (y < lowest && lowest - y <= 1e-12 * scale) endOf(lowestPiece, lowestAt);
  }
  if (count == 0) {
    if (y > highest && highestPiece != nullptr) {
      return LimitError(input, y, highest, T, PressureOf(*highestPiece, T, highestAt));
    }
    if (y < lowest && lowestPiece != nullptr) {
      return LimitError(input, y, lowest, T, PressureOf(*lowestPiece, T, lowestAt));
    }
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
  // Region 3's densest state close to the B23 line may be one that region
  // 2's piece shares, which the whole isotherm gives to region 2.
  if (side == Side::Dense && chosen.region == PairRegion::Three &&
      !(chosen.p >= (1.0 + 1e-3) * B23Pressure(T))) {
    return std::nullopt;
  }
  const StateResult state = StateOfFound(T, chosen, iso, property, y);
  if (!state) {
    if (!whole) return std::nullopt;
    return state;
  }
  const bool sameRegion =
      chosen.region == PairRegion::TwoPhase || state->region == RegionNumber(chosen.region);
  const double value = ValueOf(*state, property);
  if (sameRegion && state->temperature == T && std::fabs(value - y) <= 1e-12 * scale) {
    return state;
  }
  if (!whole) return std::nullopt;
  return NoStateError(Input::Temperature, T, y, input);
}

}  // namespace

namespace {

// A hint's state from one end of the isotherm: the lightest state from the
// ideal gas's end of the vapour's piece (1e-300 bar), the densest from the
// 1000 bar end (500 bar in region 5) of the densest piece, each searched
// from the tangent at that end without making the piece's other end. On a
// piece the property has at most one turning point: where the slope at the
// root has the end's sign, the property is monotonic from the end to the
// root, and no state lies beyond the root on the end's side. The root counts
// only then, inside its region's part of the isotherm and giving back the
// value; else none, and the isotherm is laid out.
std::optional<StateResult> FromOuterEnd(IsothermProperty property, double T, double y,
                                        PhaseHint hint) {
  const bool vapour = hint == PhaseHint::Vapour;
  const bool five = T > kMaximumTemperature;
  const double top = five ? kRegion5MaximumPressure : kMaximumPressure;
  const double scale = ScaleOf(property, y);
  const double excess = 1e-13 * scale;
  if (!vapour && T > kRegion13Temperature && T <= kB23MaximumTemperature) {
    // Region 3 above Tc (no dome on the piece): in rho up to 1000 bar's.
    if (!(T >= kCriticalTemperature)) return std::nullopt;
    const double rhoTop = Region3StateDensity(T, kMaximumPressure);
    if (!(rhoTop > 0.0)) return std::nullopt;
    const IsothermPoint end = Region3IsothermPoint(T, rhoTop);
    const CurveSample atEnd = SampleOf(end, property);
    if (!(atEnd.slope != 0.0)) return std::nullopt;
    const double direction = atEnd.slope > 0.0 ? 1.0 : -1.0;
    double lastSlope = atEnd.slope;
    const auto sample = [&](double rho) {
      const CurveSample q = SampleOf(Region3IsothermPoint(T, rho), property);
      lastSlope = q.slope;
      return RootSample{direction * (q.y - y), direction * q.slope};
    };
    const RootResult root = FindIncreasingRoot(sample, kRegion3LowestDensity, rhoTop,
                                               rhoTop - (atEnd.y - y) / atEnd.slope, 0.0, excess);
    if (!root.converged() || !(lastSlope * atEnd.slope > 0.0)) return std::nullopt;
    const double rho = root.x;
    const Region3Point at = Region3PointAt(T, rho);
    if (!(at.p >= (1.0 + 1e-3) * B23Pressure(T) && at.p <= kMaximumPressure && at.dpdRho > 0.0)) {
      return std::nullopt;
    }
    StateResult state = Region3StateAt(T, at.p, rho);
    if (state && state->region == 3 && std::fabs(ValueOf(*state, property) - y) <= 1e-12 * scale) {
      return state;
    }
    return std::nullopt;
  }
  // Regions 1, 2 and 5, in p (the entropy of vapour in ln p, in which it
  // runs about linearly from the ideal gas's end).
  PairRegion region = five ? PairRegion::Five : PairRegion::Two;
  double low = kLowestPressure;
  double high = top;
  if (T <= kRegion13Temperature) {
    const double ps = SaturationPressure(T);
    if (vapour) {
      high = std::nextafter(ps, 0.0);  // the saturation line is region 1's
    } else {
      region = PairRegion::One;
      low = ps;
    }
  } else if (T <= kB23MaximumTemperature) {
    if (!vapour) return std::nullopt;
    high = B23Pressure(T);
  }
  const IsothermPoint made = !vapour                     ? GibbsIsothermPoint(region, T, high)
                             : region == PairRegion::Two ? Region2LimitPoint(T)
                                                         : Region5LimitPoint(T);
  const CurveSample atMade = SampleOf(made, property);
  if (!(atMade.slope != 0.0) || !std::isfinite(atMade.y)) return std::nullopt;
  const bool inP = !(property == IsothermProperty::Entropy && vapour);
  // The search's variable, p or ln p; the slopes of IsothermPoint are by ln p.
  const auto sampleOf = [&](const IsothermPoint& q) {
    const CurveSample c = SampleOf(q, property);
    return CurveSample{c.y, inP ? c.slope / q.p : c.slope};
  };
  double lastSlope = atMade.slope;
  // Where the tangent at the made end lands far from it, the other end is
  // nearer the root: it is made too, and the search starts from the nearer.
  const double tangent = (y - atMade.y) / atMade.slope;  // in ln p, or relative in p
  const double reach = inP ? made.p * (1.0 + tangent) : made.p * std::exp(tangent);
  const bool far = vapour ? !(reach < 0.5 * high) : !(reach > 0.5 * (low + high));
  CurveSample start = sampleOf(made);
  double from = vapour ? low : high;
  if (far) {
    const double otherP = vapour ? high : low;
    const IsothermPoint otherPoint = GibbsIsothermPoint(region, T, otherP);
    const CurveSample other = SampleOf(otherPoint, property);
    // Monotonic between the ends (their slopes of one sign, at most one
    // turning point between them), with the value between theirs.
    if (!(other.slope * atMade.slope > 0.0)) return std::nullopt;
    if (!(std::min(other.y, atMade.y) <= y && y <= std::max(other.y, atMade.y))) {
      return std::nullopt;
    }
    if (std::fabs(other.y - y) < std::fabs(atMade.y - y)) {
      start = sampleOf(otherPoint);
      from = otherP;
    }
  }
  const double direction = atMade.slope > 0.0 ? 1.0 : -1.0;
  const auto sample = [&](double x) {
    const IsothermPoint q = GibbsIsothermPoint(region, T, inP ? x : std::exp(x));
    lastSlope = SampleOf(q, property).slope;
    const CurveSample c = sampleOf(q);
    return RootSample{direction * (c.y - y), direction * c.slope};
  };
  // From the tangent at the start's end (the ideal gas's p, or its ln p,
  // from the made end of the vapour).
  const double a = inP ? low : std::log(low);
  const double b = inP ? high : std::log(high);
  const double x = (inP ? from : std::log(from)) - (start.y - y) / start.slope;
  const RootResult root = FindIncreasingRoot(sample, a, b, x, 0.0, excess);
  if (!root.converged() || !(lastSlope * atMade.slope > 0.0)) return std::nullopt;
  const double p = std::min(std::clamp(inP ? root.x : std::exp(root.x), low, high), top);
  if (!(p > kLowestPressure)) return std::nullopt;
  StateResult state = StateFromTP(T, p);
  if (state && state->region == RegionNumber(region) && state->temperature == T &&
      std::fabs(ValueOf(*state, property) - y) <= 1e-12 * scale) {
    return state;
  }
  return std::nullopt;
}

}  // namespace

StateResult SolveOnIsotherm(IsothermProperty property, double T, double y,
                            PhaseHint hint) noexcept {
  // A hint takes the lightest state or the densest: where the isotherm
  // crosses the B23 line, the side of the line that has it is laid out and
  // searched first, and the other side only where that found none.
  if (hint != PhaseHint::None) {
    if (std::optional<StateResult> state = FromOuterEnd(property, T, y, hint)) return *state;
  }
  if (hint != PhaseHint::None && T > kRegion13Temperature && T <= kB23MaximumTemperature) {
    const Side side = hint == PhaseHint::Vapour ? Side::Light : Side::Dense;
    const Isotherm iso = IsothermAt(T, property, y, true, side);
    if (std::optional<StateResult> state = SolveOn(iso, property, T, y, hint, side)) {
      return *state;
    }
  }
  const Isotherm iso = IsothermAt(T, property, y, true);
  StateResult state = *SolveOn(iso, property, T, y, hint);
  if (state || !iso.openEnd) return state;
  return *SolveOn(IsothermAt(T, property, y, false), property, T, y, hint);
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

// Regions 1, 2 and 5 from Newton's steps of the region's own equation in
// p at T (the isotherm's density rises with p in each), the region chosen
// by T and, below 623.15 K, by rho's side of the critical density; none
// where the steps find no state that the region test gives to the region
// and that gives back rho, or one within rounding of the saturation
// pressure (where the search tells the dome's end from the region's).
std::optional<StateResult> GibbsDirectly(double T, double rho) {
  int region = 2;
  std::optional<double> p;
  if (T > kMaximumTemperature) {
    region = 5;
    p = Region5PressureOnIsotherm(T, rho);
  } else if (T <= kRegion13Temperature && rho > kCriticalDensity) {
    region = 1;
    p = Region1PressureOnIsotherm(T, rho);
  } else {
    p = Region2PressureOnIsotherm(T, rho);
  }
  if (!p) return std::nullopt;
  if (T <= kRegion13Temperature) {
    const double ps = SaturationPressure(T);
    if (std::fabs(*p - ps) <= 1e-9 * ps) return std::nullopt;
  }
  StateResult state = StateFromTP(T, *p);
  if (state && state->region == region && state->temperature == T &&
      std::fabs(state->density - rho) <= 1e-12 * rho) {
    return state;
  }
  return std::nullopt;
}

StateResult FromTRho(double T, double rho) {
  if (auto error = CheckTemperature(T)) return *error;
  if (std::isnan(rho)) return NotANumberError(Input::Density);
  if (!(rho > 0.0)) return NotAboveLimit(Input::Density, rho, 0.0);
  if (auto direct = Region3Directly(T, rho)) return *direct;
  if (auto direct = GibbsDirectly(T, rho)) return *direct;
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
