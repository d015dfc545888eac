// The state from a pressure and a density, (p, rho) and (p, v), and from a
// density and an internal energy, (rho, u) and (u, v).
//
// (p, rho) takes first the Newton steps in T of one region's own equation
// (regions 1, 2 and 5 in pairs_density_liquid.cpp and pairs_density_gas.cpp),
// and where those find no state, or the isobar may hold it twice or beside
// a seam, searches the isobar: regions 1, 2 and 5 in T, where the density
// falls with T (and rises below about 277 K in liquid, up to its maximum);
// region 3 from its own equation at the given rho, in T, where p(T, rho)
// rises with T; the mixture inside the dome, of quality by mass from the
// volume. (rho, u) takes first the Newton steps of one region's own
// equation in both inputs at once (regions 1, 2 and 5 in
// pairs_density_liquid.cpp and pairs_density_gas.cpp, region 3 in T at the
// given rho), and where those find no state searches the isochore, on which
// u rises with T (by cv) through every region and the dome, each T's state
// being (T, rho)'s.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "engine/properties.hpp"
#include "engine/roots.hpp"
#include "engine/saturation_density.hpp"
#include "state/errors.hpp"
#include "state/pairs_curve_errors.hpp"
#include "state/pairs_curves.hpp"
#include "state/pairs_density_gas.hpp"
#include "state/pairs_density_liquid.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_isotherm.hpp"
#include "state/pairs_saturation.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {
namespace {

using namespace detail;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// --- (p, rho) --------------------------------------------------------------

// rho and (drho/dT)_p = -rho alpha_v of a Gibbs-energy region at (T, p).
CurveSample GibbsDensity(PairRegion region, double T, double p) {
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const double pi = Region1Pi(p);
    const auto g = Region1AllDerivatives(tau, pi);
    const double rho = 1.0 / Region1VolumeOf(T, p, pi, g.gammaPi);
    return {rho, -rho * Region1ExpansionOf(T, tau, g.gammaPi, g.gammaPiTau)};
  }
  const bool five = region == PairRegion::Five;
  const double tau = five ? Region5Tau(T) : Region2Tau(T);
  const double pi = five ? Region5Pi(p) : Region2Pi(p);
  const double logPi = Region2LogPi(p, pi);
  const auto g =
      five ? Region5AllDerivatives(tau, pi, logPi) : Region2AllDerivatives(tau, pi, logPi);
  const double rho = Region2DensityOf(T, p, pi, g.residualPi);
  return {rho, -rho * Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau)};
}

bool TestGives(PairRegion region, double T, double p) {
  if (region == PairRegion::Five) return T > kMaximumTemperature;
  const Region r = RegionOf(T, p);
  return region == PairRegion::One ? r == Region::One : r == Region::Two;
}

// The last T from `T` towards `toward` that the (T, p) region test gives to
// the region: the boundaries carry the rounding of their equations.
double Settled(PairRegion region, double T, double p, double toward) {
  return StepUlpsUntil([&](double t) { return TestGives(region, t, p); }, T, toward, 256);
}

struct IsobarFound {
  PairRegion region;
  double T;
  double x;  // the quality, in the dome
};

struct IsobarSearch {
  std::array<IsobarFound, 4> found{};
  int count = 0;
  double lowest = kInfinity, highest = -kInfinity;  // the densities, for the limits
  double lowestT = 0.0, highestT = 0.0;
  PairRegion lowestRegion = PairRegion::One, highestRegion = PairRegion::One;
  // The Gibbs pieces' end densities, by region: first and last.
  std::array<double, 2> ends[kPairRegionCount] = {};
  void Add(const IsobarFound& f) {
    if (count < static_cast<int>(found.size())) found[static_cast<std::size_t>(count++)] = f;
  }
  void Extremes(const PieceRoots& roots, PairRegion region) {
    if (roots.lowest < lowest) {
      lowest = roots.lowest;
      lowestT = roots.lowestAt;
      lowestRegion = region;
    }
    if (roots.highest > highest) {
      highest = roots.highest;
      highestT = roots.highestAt;
      highestRegion = region;
    }
  }
};

// One Gibbs-energy piece of the isobar from T0 to T1.
void SearchGibbsPiece(IsobarSearch& search, PairRegion region, double p, double T0, double T1,
                      double rho) {
  if (!(T1 > T0)) return;
  const auto at = [&](double T) { return GibbsDensity(region, T, p); };
  const CurvePiece piece{T0, T1, at(T0), at(T1)};
  const PieceRoots roots = RootsOnPiece(at, piece, rho, 1e-13 * rho);
  search.Extremes(roots, region);
  search.ends[static_cast<std::size_t>(region)] = {piece.atA.y, piece.atB.y};
  for (int r = 0; r < roots.count; ++r) {
    const double T = roots.x[static_cast<std::size_t>(r)];
    search.Add({region, Settled(region, T, p, 0.5 * (T0 + T1)), 0.0});
  }
  // A density that the piece's end at a region's seam or the range's end
  // misses by rounding only (a state a few ulps inside the end, below
  // 623.15 K or above 273.15 K): the end holds it.
  if (roots.count == 0 && std::fabs(piece.atB.y - rho) <= 1e-12 * rho &&
      T1 == kRegion13Temperature) {
    search.Add({region, T1, 0.0});
  } else if (roots.count == 0 && std::fabs(piece.atA.y - rho) <= 1e-12 * rho &&
             T0 == kMinimumTemperature) {
    search.Add({region, T0, 0.0});
  }
}

// Region 3's pressure at (T, rho) meets p where it does to 1e-12, or where
// a density within 1e-12 of rho would by the isotherm's slope: the state
// functions find region 3's density at (T, p) to about that, and in dense
// liquid their state's own pressure may part from p by a little more.
bool Region3MeetsPressure(double T, double rho, double p) {
  const Region3Point q = Region3PointAt(T, rho);
  const double excess = std::fabs(q.p - p);
  return excess <= 1e-12 * p || excess <= 1e-12 * rho * q.dpdRho;
}

// Region 3 at the given rho: the T where p(T, rho) = p, between 623.15 K
// and the first temperature of region 2, on the stable part of the isotherm.
// The isobar's dome, where it has one: its ends' densities at the
// saturation temperature of p, as StateFromPX makes them.
struct DomeEnds {
  double liquid, vapour;  // kg/m^3; -1 where none was found
};

void SearchRegion3(IsobarSearch& search, double p, double T1, double rho, bool dome,
                   const DomeEnds& ends) {
  const double T0 = kRegion13Temperature;
  if (!(T1 > T0)) return;
  const auto at = [&](double T) {
    const Region3Point q = Region3PointAt(T, rho);
    return RootSample{q.p - p, q.dpdT};
  };
  const RootSample low = at(T0);
  const RootSample high = at(T1);
  double T = 0.0;
  if (low.excess <= 0.0 && high.excess >= 0.0) {
    T = FindIncreasingRoot(at, T0, T1, 0.5 * (T0 + T1), 0.0, 1e-13 * p).x;
  } else {
    // A state a few ulps above 623.15 K, whose pressure region 3's equation
    // at 623.15 K and rho already passes by its rounding: the root lies past
    // the seam by rounding only, and region 3's first T holds it.
    const double first = std::nextafter(T0, kInfinity);
    if (!(low.excess > 0.0 && Region3MeetsPressure(first, rho, p))) return;
    T = first;
  }
  if (!(Region3PointAt(T, rho).dpdRho > 0.0)) return;
  // Below Tc a state of the rising isotherm beyond the saturation pressure
  // on the vapour's side, or short of it on the liquid's, is metastable. (Not
  // on an isobar without a dome, from 220.64 bar up, within 1e-8 of the
  // line: there, a few 1e-11 K below Tc, the saturation equation and region
  // 3's own critical point part by a few 1e-9 bar, and the density that
  // StateFromTP gives a state may lie on either side of 322 kg/m^3. Nor,
  // on an isobar with a dome, a density outside the dome's ends: near Tc
  // the saturation temperature of p and the line's pressure at the root's T
  // part by a few 1e-11 K, and a state beyond an end, a few ulps of p from
  // the line, may seem metastable by them.)
  if (T < kCriticalTemperature) {
    const double ps = SaturationPressure(T);
    const bool onLine = !dome && std::fabs(p - ps) <= 1e-8 * ps;
    const bool outsideDome = dome && ends.liquid > 0.0 && ends.vapour > 0.0 &&
                             (rho >= ends.liquid || rho <= ends.vapour);
    if (!onLine && !outsideDome && (rho < kCriticalDensity ? p > ps : p < ps)) return;
  }
  search.Add({PairRegion::Three, T, 0.0});
}

// A density that both sides of a boundary have (where the two regions'
// equations overlap there) goes to the side that StateFromTP gives the
// boundary to: region 1 at 623.15 K, region 2 on the B23 line and at
// 1073.15 K; the dome's end and region 3 beside it go to the dome. Such
// twins lie within a fraction of a kelvin of each other.
void DropBoundaryTwins(IsobarSearch& search) {
  int kept = 0;
  for (int i = 0; i < search.count; ++i) {
    const IsobarFound& f = search.found[static_cast<std::size_t>(i)];
    if (kept > 0) {
      IsobarFound& previous = search.found[static_cast<std::size_t>(kept - 1)];
      const bool near = std::fabs(f.T - previous.T) < 1.0;
      if (near && previous.region == PairRegion::One && f.region == PairRegion::Three) continue;
      if (near && previous.region == PairRegion::Two && f.region == PairRegion::Five) continue;
      if (near && previous.region == PairRegion::Three && f.region == PairRegion::Two) {
        previous = f;
        continue;
      }
      // Near Tc the dome's ends at the saturation temperature of p carry a
      // rounding of parts in 1e10 (each found on an isotherm that is nearly
      // flat there): a density at an end, that of region 3 beside the dome,
      // may lie inside it by that much too. On the isobar the density falls
      // with T through region 3 and the dome, so that the two are one
      // state: the mixture's.
      const bool domeAndThree =
          (previous.region == PairRegion::TwoPhase && f.region == PairRegion::Three) ||
          (previous.region == PairRegion::Three && f.region == PairRegion::TwoPhase);
      // So too the dome's end and region 1 or 2 beside it, a few ulps of p
      // off the line, within parts in 1e9 of T (cold liquid's second state
      // beyond its density maximum lies farther away from the dome, but for
      // a density that the two share to far below the answers' tolerance).
      const bool domeAndGibbs =
          std::fabs(f.T - previous.T) <= 1e-9 * f.T &&
          ((previous.region == PairRegion::TwoPhase &&
            (f.region == PairRegion::One || f.region == PairRegion::Two)) ||
           (f.region == PairRegion::TwoPhase &&
            (previous.region == PairRegion::One || previous.region == PairRegion::Two)));
      // And the saturated vapour a hair above 623.15 K, where the dome's
      // ends are region 3's and region 2 starts at the B23 line, which meets
      // the saturation line there: region 2's equation has that density a
      // few mK above, by the two equations' parting.
      const bool domeAndTwo =
          near && previous.region == PairRegion::TwoPhase && f.region == PairRegion::Two;
      if ((near && domeAndThree) || domeAndGibbs || domeAndTwo) {
        if (f.region == PairRegion::TwoPhase) previous = f;
        continue;
      }
    }
    search.found[static_cast<std::size_t>(kept++)] = f;
  }
  search.count = kept;
}

// The isobar's boundaries in T, as the region test draws them.
struct IsobarLayout {
  double liquidEnd = -1.0;  // the last T of region 1; -1: none
  double vapourStart;       // the first T of region 2
  double top;               // the isobar's highest T
  bool region3 = false;     // between liquidEnd and vapourStart
  bool dome = false;
};

IsobarLayout LayoutOf(double p) {
  IsobarLayout layout;
  layout.top = p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature;
  const double ps623 = SaturationPressure(kRegion13Temperature);
  if (p >= ps623) {
    layout.liquidEnd = Settled(PairRegion::One, kRegion13Temperature, p, kMinimumTemperature);
    // The first T of region 2 lies on the B23 line (or above 863.15 K).
    double T = p >= kB23MinimumPressure ? B23Temperature(p) : kRegion13Temperature;
    if (!(T > 0.0)) T = kB23MaximumTemperature;
    T = Bisect([p](double t) { return TestGives(PairRegion::Two, t, p); }, kRegion13Temperature,
               std::min(T + 1e-6 * T, kB23MaximumTemperature + 1.0))
            .high;
    layout.vapourStart = T;
    layout.region3 = true;
    layout.dome = p < kCriticalPressure;
    return layout;
  }
  if (p >= LowestSaturationPressure()) {
    const double Ts = SaturationLineTemperature(p);
    layout.liquidEnd = Settled(PairRegion::One, Ts, p, kMinimumTemperature);
    layout.vapourStart = Settled(PairRegion::Two, Ts, p, kInfinity);
    layout.dome = true;
    return layout;
  }
  // Below the lowest saturation pressure the isobar is vapour from 273.15 K
  // (but for a sliver of liquid a few 1e-6 K wide just below it).
  if (TestGives(PairRegion::One, kMinimumTemperature, p)) {
    layout.liquidEnd = Bisect([p](double t) { return !TestGives(PairRegion::One, t, p); },
                              kMinimumTemperature, kMinimumTemperature + 0.001)
                           .low;
  }
  layout.vapourStart =
      layout.liquidEnd > 0.0 ? std::nextafter(layout.liquidEnd, kInfinity) : kMinimumTemperature;
  return layout;
}

// The saturated densities at p, as StateFromPX makes its ends.
DomeEnds DomeAt(double p) {
  const double Ts = SaturationLineTemperature(p);
  if (Ts <= kRegion13Temperature) {
    return {Region1Point(Ts, p).density, Region2Point(Ts, p).density};
  }
  const SaturatedDensities d = Region3SaturatedDensities(Ts, p);
  return {d.liquid, d.vapour};
}

// The mixture of density rho on the isobar p at the temperature near the
// saturation temperature of p (within 1e-9 relative) whose saturation
// pressure is p itself, where one is and rho lies within its dome's ends
// (to 1e-12); none otherwise.
std::optional<StateResult> DomeAtOwnTemperature(double p, double rho) {
  const double Ts = SaturationLineTemperature(p);
  if (!(Ts > 0.0)) return std::nullopt;
  const double low = std::max(kMinimumTemperature, Ts - 1e-9 * Ts);
  const double high = std::min(kCriticalTemperature, Ts + 1e-9 * Ts);
  if (!(SaturationPressure(low) < p && SaturationPressure(high) >= p)) return std::nullopt;
  const Bisected b = Bisect([p](double t) { return SaturationPressure(t) >= p; }, low, high);
  // The saturation pressure's rounding steps back and forth over p by a
  // few ulps of T: the T of p itself lies within some dozens of ulps, and
  // near Tc, where the ends' densities change by parts in 1e12 from one ulp
  // of T to the next, each T of p is tried.
  double T = b.high;
  for (int ulp = 0; ulp < 64; ++ulp) T = std::nextafter(T, 0.0);
  for (int ulp = 0; ulp <= 128; ++ulp, T = std::nextafter(T, kInfinity)) {
    if (SaturationPressure(T) != p) continue;
    const StateResult liquid = StateFromTX(T, 0.0);
    const StateResult vapour = StateFromTX(T, 1.0);
    if (!liquid || !vapour) continue;
    const double rhoL = liquid->density;
    const double rhoV = vapour->density;
    if (!(rho >= rhoV * (1.0 - 1e-12) && rho <= rhoL * (1.0 + 1e-12))) continue;
    const double x = std::clamp((1.0 / rho - 1.0 / rhoL) / (1.0 / rhoV - 1.0 / rhoL), 0.0, 1.0);
    StateResult state = StateFromTX(T, x);
    if (state && state->pressure == p && std::fabs(state->density - rho) <= 1e-12 * rho) {
      return state;
    }
  }
  return std::nullopt;
}

// A density between two pieces' ends: the boundary whose two sides' ends
// lie nearest it names the gap.
StateError IsobarGapError(const IsobarSearch& search, const IsobarLayout& layout, double p,
                          double rho) {
  const auto end = [&](PairRegion region, int which) {
    return search.ends[static_cast<std::size_t>(region)][static_cast<std::size_t>(which)];
  };
  const auto distance = [rho](double a, double b) {
    return a > 0.0 && b > 0.0 ? std::fabs(std::log(rho / a)) + std::fabs(std::log(rho / b))
                              : kInfinity;
  };
  int lower = 2;
  int upper = 5;
  double nearest = distance(end(PairRegion::Two, 1), end(PairRegion::Five, 0));
  if (layout.region3) {
    const double first3 = Region3StateDensity(std::nextafter(kRegion13Temperature, kInfinity), p);
    const double last3 = Region3StateDensity(std::nextafter(layout.vapourStart, 0.0), p);
    const double gap13 = distance(end(PairRegion::One, 1), first3);
    const double gap32 = distance(last3, end(PairRegion::Two, 0));
    if (gap13 < nearest) {
      nearest = gap13;
      lower = 1;
      upper = 3;
    }
    if (gap32 < nearest) {
      lower = 2;
      upper = 3;
    }
  }
  return CurveGapError(Input::Density, rho, Input::Pressure, p, lower, upper);
}

StateResult StateOfIsobarFound(double p, double rho, const IsobarFound& f) {
  switch (f.region) {
    case PairRegion::One:
    case PairRegion::Two:
    case PairRegion::Five:
      return StateFromTP(f.T, p);
    case PairRegion::Three:
      return Region3StateAt(f.T, p, rho);
    case PairRegion::TwoPhase:
      break;
  }
  return StateFromPX(p, f.x);
}

// Regions 1, 2 and 5 from Newton's steps of the region's own equation in T
// at p, where the isobar has rho once: steam from the ideal gas's T, liquid
// (denser than any steam) from 450 K. None where the steps find no state
// that the region test gives to the region and that gives back rho; nor
// where the isobar may hold rho twice or the search's choice between two
// sides of a seam matters: cold liquid of a density that 273.15 K's reaches
// (the density rises with T up to its maximum near 277 K), a T within
// 1e-4 of the saturation temperature (the dome's end and the region beside
// it are one state, the mixture's) or within 1 K of 1073.15 K, where regions
// 2 and 5 may share a density.
std::optional<StateResult> GibbsOnIsobar(double p, double rho) {
  constexpr double kKPaPerBar = 100.0;
  constexpr double kLiquidStart = 450.0;
  constexpr double kSeamWidth = 1.0;  // K
  int region = 0;
  std::optional<double> T;
  if (rho <= Region2DensestState()) {
    const double ideal = p * kKPaPerBar / (rho * kGasConstant);
    if (ideal > kMaximumTemperature && p <= kRegion5MaximumPressure) {
      region = 5;
      T = Region5TemperatureOnIsobar(p, rho);
      if (T && !(*T > kMaximumTemperature + kSeamWidth)) return std::nullopt;
    } else {
      region = 2;
      T = Region2TemperatureOnIsobar(p, rho);
      if (T && *T >= kMaximumTemperature - kSeamWidth && p <= kRegion5MaximumPressure) {
        return std::nullopt;
      }
      // Region 2's equation carried past the B23 line into region 3's
      // states: the search's (without the state made from (T, p) first).
      if (T && p >= kB23MinimumPressure && *T < (1.0 - 1e-9) * B23Temperature(p)) {
        return std::nullopt;
      }
    }
  }
  if (!T) {
    region = 1;
    T = Region1TemperatureOnIsobar(p, rho, kLiquidStart);
    if (!T) return std::nullopt;
    constexpr double kAboveDensityMaximum = 300.0;  // K
    if (*T < kAboveDensityMaximum &&
        !(rho < GibbsDensity(PairRegion::One, kMinimumTemperature, p).y)) {
      return std::nullopt;
    }
  }
  if (p < kCriticalPressure && *T < 1.0001 * kCriticalTemperature) {
    const double Ts = SaturationLineTemperature(p);
    if (!(std::fabs(*T - Ts) > 1e-4 * Ts)) return std::nullopt;
  }
  StateResult state = StateFromTP(*T, p);
  if (state && state->region == region && state->pressure == p &&
      std::fabs(state->density - rho) <= 1e-12 * rho) {
    return state;
  }
  return std::nullopt;
}

StateResult FromPRho(double p, double rho, PhaseHint hint) {
  if (std::isnan(p)) return NotANumberError(Input::Pressure);
  if (!(p > 0.0) || p > kMaximumPressure) return PressureRangeError(p);
  if (std::isnan(rho)) return NotANumberError(Input::Density);
  if (!(rho > 0.0)) return NotAboveLimit(Input::Density, rho, 0.0);
  if (std::optional<StateResult> direct = GibbsOnIsobar(p, rho)) return *direct;

  const IsobarLayout layout = LayoutOf(p);
  IsobarSearch search;
  DomeEnds ends{-1.0, -1.0};
  if (layout.dome) {
    ends = DomeAt(p);
    if (!(ends.liquid > 0.0) || !(ends.vapour > 0.0)) {
      return NoSolution(Input::Pressure, "no saturated densities found", p);
    }
    if (rho > ends.vapour && rho < ends.liquid) {
      const double x = (1.0 / rho - 1.0 / ends.liquid) / (1.0 / ends.vapour - 1.0 / ends.liquid);
      search.Add({PairRegion::TwoPhase, SaturationLineTemperature(p), std::clamp(x, 0.0, 1.0)});
    }
  }
  // Cold liquid, whose density rises with T up to about 277 K, may share a
  // density with the mixture at the saturation temperature: every piece is
  // searched, and the states taken in the order of T.
  {
    if (layout.liquidEnd > 0.0) {
      SearchGibbsPiece(search, PairRegion::One, p, kMinimumTemperature, layout.liquidEnd, rho);
    }
    if (layout.region3) SearchRegion3(search, p, layout.vapourStart, rho, layout.dome, ends);
    const double top2 = std::min(kMaximumTemperature, layout.top);
    SearchGibbsPiece(search, PairRegion::Two, p, layout.vapourStart, top2, rho);
    if (layout.top > kMaximumTemperature) {
      SearchGibbsPiece(search, PairRegion::Five, p, std::nextafter(kMaximumTemperature, kInfinity),
                       layout.top, rho);
    }
    // In the order of T (at most four states: an insertion).
    for (std::size_t i = 1; i < static_cast<std::size_t>(search.count); ++i) {
      for (std::size_t j = i; j > 0 && search.found[j].T < search.found[j - 1].T; --j) {
        std::swap(search.found[j], search.found[j - 1]);
      }
    }
    DropBoundaryTwins(search);
  }
  // A saturated state's own density at its pressure, which the pieces on
  // either side of the dome miss by the rounding of the two saturation
  // equations (their temperature at p is not the state's T to the last
  // bit): that end of the dome, the mixture of quality 0 or 1.
  if (search.count == 0 && layout.dome) {
    if (std::fabs(rho - ends.vapour) <= 1e-12 * rho) {
      search.Add({PairRegion::TwoPhase, SaturationLineTemperature(p), 1.0});
    } else if (std::fabs(rho - ends.liquid) <= 1e-12 * rho) {
      search.Add({PairRegion::TwoPhase, SaturationLineTemperature(p), 0.0});
    }
  }
  // Near Tc, where the saturated densities change fast along the line, the
  // saturation temperature of p misses the T of a saturated state at p by a
  // few 1e-11 K, and the dome's ends at it the state's density by more than
  // 1e-12: the T nearby whose saturation pressure is p to the bit is the
  // dome's, and a density within its ends (to rounding) its mixture's. (So
  // too on an isobar a hair above 220.64 bar, up to the line's pressure at
  // Tc: the saturation pressure a few 1e-10 K below Tc rounds above it.)
  if (search.count == 0 && (layout.dome || p <= HighestSaturationPressure())) {
    if (std::optional<StateResult> mixture = DomeAtOwnTemperature(p, rho)) return *mixture;
  }
  // A density beyond the isobar's highest or lowest by no more than the
  // answers' tolerance (a state an ulp inside the range's end, whose
  // density the end misses by rounding): the end is its state.
  if (search.count == 0 && rho > search.highest && rho - search.highest <= 1e-12 * rho) {
    search.Add({search.highestRegion, search.highestT, 0.0});
  } else if (search.count == 0 && rho < search.lowest && search.lowest - rho <= 1e-12 * rho) {
    search.Add({search.lowestRegion, search.lowestT, 0.0});
  }
  if (search.count == 0) {
    if (rho > search.highest) {
      return IsobarLimitError(rho, search.highest, search.highestT, p);
    }
    if (rho < search.lowest) {
      return IsobarLimitError(rho, search.lowest, search.lowestT, p);
    }
    return IsobarGapError(search, layout, p, rho);
  }
  std::size_t pick = 0;
  if (search.count > 1) {
    const auto last = static_cast<std::size_t>(search.count - 1);
    if (hint == PhaseHint::None) {
      return ManyStatesError(Input::Density, rho, Input::Pressure, p, Input::Temperature,
                             search.count, search.found[0].T, search.found[last].T);
    }
    // Cold liquid on either side of its density maximum: the colder is the
    // denser side's.
    pick = hint == PhaseHint::Liquid ? 0 : last;
  }
  const IsobarFound& chosen = search.found[pick];
  const StateResult state = StateOfIsobarFound(p, rho, chosen);
  if (!state) return state;
  const bool sameRegion =
      chosen.region == PairRegion::TwoPhase || state->region == RegionNumber(chosen.region);
  const bool pressureMet = state->pressure == p;
  // Region 3's state carries the given rho: its own pressure must meet p.
  const bool ownPressureMet =
      chosen.region != PairRegion::Three || Region3MeetsPressure(chosen.T, rho, p);
  if (sameRegion && pressureMet && ownPressureMet &&
      std::fabs(state->density - rho) <= 1e-12 * rho) {
    return state;
  }
  // A mixture just below 623.15 K, whose pressure's saturation temperature
  // rounds to 623.15 K or above, where the dome's ends are region 3's and
  // not those of regions 1 and 2 that the state has: the dome at the T
  // whose saturation pressure is p.
  if (chosen.region == PairRegion::TwoPhase) {
    if (std::optional<StateResult> mixture = DomeAtOwnTemperature(p, rho)) return *mixture;
  }
  return NoStateError(Input::Pressure, p, rho, Input::Density);
}

// --- (rho, u) -------------------------------------------------------------

// One state of a region's equation with what the isochore needs of it.
struct Props {
  double p, rho, u, s;
  double cp, cv, alpha, kappa;  // kappa_T in 1/MPa
};

Props GibbsProps(PairRegion region, double T, double p) {
  if (region == PairRegion::One) {
    const double tau = Region1Tau(T);
    const double pi = Region1Pi(p);
    const auto g = Region1AllDerivatives(tau, pi);
    return {p,
            1.0 / Region1VolumeOf(T, p, pi, g.gammaPi),
            Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
            Region1EntropyOf(tau, g.gammaTau, g.gamma),
            Region1CpOf(tau, g.gammaTauTau),
            Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
            Region1ExpansionOf(T, tau, g.gammaPi, g.gammaPiTau),
            Region1CompressibilityOf(g.gammaPi, g.gammaPiPi)};
  }
  const bool five = region == PairRegion::Five;
  const double tau = five ? Region5Tau(T) : Region2Tau(T);
  const double pi = five ? Region5Pi(p) : Region2Pi(p);
  const double logPi = Region2LogPi(p, pi);
  const auto g =
      five ? Region5AllDerivatives(tau, pi, logPi) : Region2AllDerivatives(tau, pi, logPi);
  return {p,
          Region2DensityOf(T, p, pi, g.residualPi),
          Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
          Region2EntropyOf(tau, g.gammaTau, g.gamma),
          Region2CpOf(tau, g.gammaTauTau),
          Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
          Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau),
          Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi)};
}

Props Region3Props(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const double rt = kGasConstant * T / 100.0;  // kPa to bar
  return {rho * rt * delta * f.phiDelta,
          rho,
          Region3InternalEnergyOf(T, tau, f.phiTau),
          Region3EntropyOf(tau, f.phiTau, f.phi),
          Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
          Region3CvOf(tau, f.phiTauTau),
          Region3ExpansionOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiDeltaTau),
          Region3CompressibilityOf(T, rho, delta, f.phiDelta, f.phiDeltaDelta)};
}

// (du/dT) at constant v of a mixture of quality x of two saturated ends at
// T: each end moves along the saturation line, of slope dps/dT by
// Clapeyron, and x moves so that v stays.
double MixtureCv(double T, double x, const Props& liquid, const Props& vapour) {
  const double vL = 1.0 / liquid.rho;
  const double vV = 1.0 / vapour.rho;
  const double slope = (vapour.s - liquid.s) / (100.0 * (vV - vL));  // bar/K
  const auto along = [&](const Props& e, double v) {
    const double kappaBar = 0.1 * e.kappa;
    const double pv = 100.0 * v;
    const double dv = v * e.alpha - v * kappaBar * slope;
    const double du = (e.cp - e.p * pv * e.alpha) + pv * (e.p * kappaBar - T * e.alpha) * slope;
    return std::array<double, 2>{dv, du};
  };
  const auto l = along(liquid, vL);
  const auto g = along(vapour, vV);
  const double dxdT = -((1.0 - x) * l[0] + x * g[0]) / (vV - vL);
  return (1.0 - x) * l[1] + x * g[1] + (vapour.u - liquid.u) * dxdT;
}

// Where the isochore meets one isotherm.
struct IsochorePoint {
  enum class Status { Found, TooDense, Failed } status;
  PairRegion region;
  double p;  // bar
  double x;  // the quality, in the dome
  double u;
  double cv;
  double rho = 0.0;  // the region's density at (T, p), in a Gibbs-energy region
};

constexpr double kLowestPressure = 1e-300;
constexpr double kLowestLogPressure = -690.7755278982137;  // ln 1e-300

// The pressure of a Gibbs-energy region where the density is rho at T,
// between two pressures; the density rises with p.
IsochorePoint GibbsOnIsochore(PairRegion region, double T, double rho, double logLow,
                              double logHigh, double start, bool solve = true) {
  // Without the search: the region and the start alone, for a search of
  // both equations at once.
  if (!solve) return {IsochorePoint::Status::Found, region, std::exp(start), 0.0, 0.0, 0.0};
  const auto at = [&](double logP) {
    const double p = std::exp(logP);
    const Props q = GibbsProps(region, T, p);
    return RootSample{q.rho - rho, q.rho * 0.1 * q.kappa * p};
  };
  const double logP = FindIncreasingRoot(at, logLow, logHigh, start, 0.0, 1e-13 * rho).x;
  const Props q = GibbsProps(region, T, std::exp(logP));
  return {IsochorePoint::Status::Found, region, q.p, 0.0, q.u, q.cv, q.rho};
}

// The start for a gas: the ideal gas's pressure, rho R T.
double IdealLogPressure(double T, double rho) { return std::log(rho * kGasConstant * T / 100.0); }

IsochorePoint MixtureOnIsochore(double T, double rho, const Props& liquid, const Props& vapour) {
  const double x = (1.0 / rho - 1.0 / liquid.rho) / (1.0 / vapour.rho - 1.0 / liquid.rho);
  return {IsochorePoint::Status::Found,        PairRegion::TwoPhase,           liquid.p, x,
          (1.0 - x) * liquid.u + x * vapour.u, MixtureCv(T, x, liquid, vapour)};
}

IsochorePoint OnIsochore(double T, double rho, bool solve = true) {
  constexpr IsochorePoint kTooDense{IsochorePoint::Status::TooDense, PairRegion::One, 0, 0, 0, 0};
  constexpr IsochorePoint kFailed{IsochorePoint::Status::Failed, PairRegion::One, 0, 0, 0, 0};
  const bool five = T > kMaximumTemperature;
  if (five || T > kB23MaximumTemperature) {
    const PairRegion region = five ? PairRegion::Five : PairRegion::Two;
    const double top = five ? kRegion5MaximumPressure : kMaximumPressure;
    if (rho > GibbsProps(region, T, top).rho) return kTooDense;
    return GibbsOnIsochore(region, T, rho, kLowestLogPressure, std::log(top),
                           IdealLogPressure(T, rho), solve);
  }
  if (T <= kRegion13Temperature) {
    const double ps = SaturationPressure(T);
    const Props vapour = GibbsProps(PairRegion::Two, T, ps);
    if (rho <= vapour.rho) {
      return GibbsOnIsochore(PairRegion::Two, T, rho, kLowestLogPressure,
                             std::log(std::nextafter(ps, 0.0)), IdealLogPressure(T, rho), solve);
    }
    const Props liquid = GibbsProps(PairRegion::One, T, ps);
    if (rho < liquid.rho) return MixtureOnIsochore(T, rho, liquid, vapour);
    if (rho > GibbsProps(PairRegion::One, T, kMaximumPressure).rho) return kTooDense;
    // Liquid: rho rises nearly linearly with p from the saturated liquid's.
    const double linear = ps + (rho / liquid.rho - 1.0) / (0.1 * liquid.kappa);
    return GibbsOnIsochore(PairRegion::One, T, rho, std::log(ps), std::log(kMaximumPressure),
                           std::log(std::clamp(linear, ps, kMaximumPressure)), solve);
  }
  const double b23 = B23Pressure(T);
  if (rho <= GibbsProps(PairRegion::Two, T, b23).rho) {
    return GibbsOnIsochore(PairRegion::Two, T, rho, kLowestLogPressure, std::log(b23),
                           IdealLogPressure(T, rho), solve);
  }
  if (T < kCriticalTemperature) {
    const double ps = SaturationPressure(T);
    const SaturatedDensities d = Region3SaturatedDensities(T, ps);
    if (!(d.liquid > 0.0) || !(d.vapour > 0.0)) return kFailed;
    if (rho > d.vapour && rho < d.liquid) {
      return MixtureOnIsochore(T, rho, Region3Props(T, d.liquid), Region3Props(T, d.vapour));
    }
  }
  const Props q = Region3Props(T, rho);
  if (q.p > kMaximumPressure) return kTooDense;
  if (!(q.p > b23) || !(q.kappa > 0.0)) return kFailed;
  return {IsochorePoint::Status::Found, PairRegion::Three, q.p, 0.0, q.u, q.cv};
}

// The pressures of a Gibbs-energy region's part of the isotherm at T, or
// none where its bounds call for more than the saturation and B23 lines.
struct Bounds {
  double low, high;
};
std::optional<Bounds> GibbsBounds(PairRegion region, double T) {
  switch (region) {
    case PairRegion::One:
      if (T > kRegion13Temperature) return std::nullopt;
      return Bounds{SaturationPressure(T), kMaximumPressure};
    case PairRegion::Two:
      if (T <= kRegion13Temperature) {
        return Bounds{kLowestPressure, std::nextafter(SaturationPressure(T), 0.0)};
      }
      if (T > kMaximumTemperature) return std::nullopt;
      return Bounds{kLowestPressure,
                    T > kB23MaximumTemperature ? kMaximumPressure : B23Pressure(T)};
    case PairRegion::Five:
      if (!(T > kMaximumTemperature)) return std::nullopt;
      return Bounds{kLowestPressure, kRegion5MaximumPressure};
    default:
      break;
  }
  return std::nullopt;
}

// The isochore at T from where it was at a nearby T: in the same
// Gibbs-energy region, a Newton search from the pressure found there, its
// answer held to lie inside the region's part of the isotherm and to meet
// rho; anything else takes the whole way (OnIsochore).
IsochorePoint NearIsochore(double T, double rho, const IsochorePoint& last) {
  const bool gibbs = last.status == IsochorePoint::Status::Found &&
                     (last.region == PairRegion::One || last.region == PairRegion::Two ||
                      last.region == PairRegion::Five);
  const std::optional<Bounds> bounds = gibbs ? GibbsBounds(last.region, T) : std::nullopt;
  if (!bounds || !(last.p > bounds->low && last.p < bounds->high)) return OnIsochore(T, rho);
  const IsochorePoint near = GibbsOnIsochore(last.region, T, rho, std::log(bounds->low),
                                             std::log(bounds->high), std::log(last.p));
  if (near.p > bounds->low && near.p < bounds->high && std::fabs(near.rho - rho) <= 1e-12 * rho) {
    return near;
  }
  return OnIsochore(T, rho);
}

// The state on the isochore at T: the same point made by the state
// functions.
StateResult StateOnIsochore(double T, double rho, const IsochorePoint& at) {
  switch (at.region) {
    case PairRegion::One:
    case PairRegion::Two:
    case PairRegion::Five:
      return StateFromTP(T, at.p);
    case PairRegion::Three:
      return Region3StateAt(T, at.p, rho);
    case PairRegion::TwoPhase:
      break;
  }
  return StateFromTX(T, std::clamp(at.x, 0.0, 1.0));
}

// The state held to its inputs, as every answer is: its density to 1e-12
// relative, its u to 1e-12 of max(|u|, 1000 kJ/kg).
bool MeetsRhoU(const StateResult& state, double rho, double u, double scale) {
  return state && std::fabs(state->density - rho) <= 1e-12 * rho &&
         std::fabs(state->internalEnergy - u) <= 1e-12 * scale;
}

// The sides in T of region 1's and region 2's parts of the (T, ln p) plane:
// the saturation line, and above 165.292 bar 623.15 K and the B23 line.
// The Newton steps are held inside them, where the region's equation has
// the state and none of the false roots it has beyond them.
struct RegionSides {
  PairRegion region;
  bool linearP = false;  // region 1's v is p itself, not ln p
  [[nodiscard]] double LowUAt(double logP, double lowT) const noexcept {
    if (region != PairRegion::Two) return lowT;
    return LowTAtPressure(std::exp(logP), lowT);
  }
  [[nodiscard]] static double LowTAtPressure(double p, double lowT) noexcept {
    if (p >= kB23MinimumPressure)
      return std::max(lowT, B23Temperature(std::min(p, kMaximumPressure)));
    if (p >= kMinimumSaturationPressure) return std::max(lowT, SaturationTemperature(p));
    return lowT;
  }
  [[nodiscard]] double HighUAt(double logP, double highT) const noexcept {
    if (region != PairRegion::One) return highT;
    const double p = linearP ? logP : std::exp(logP);
    if (p >= kMinimumSaturationPressure && p < kB23MinimumPressure) {
      return std::min(highT, SaturationTemperature(p));
    }
    return highT;
  }
  template <typename Sample>
  [[nodiscard]] double Residual(const Sample& /*at*/) const noexcept {
    return kInfinity;
  }
};

// Most states of regions 1, 2 and 5: the region that the isochore has at
// the first guess of T, and there both equations, rho(T, p) = rho and
// u(T, p) = u, solved at once by Newton steps in (T, ln p) held in the
// region's box. The answer counts only if it lies inside the region's part
// of its isotherm and gives back both inputs; else the isochore is searched.
// Liquid's start for both equations: one Newton step of them, linear in p,
// from the saturated liquid at the guessed T (u of liquid runs about
// linearly in T and p, its density in p). Its evaluation is the one that
// tells the isochore's region at that T anyway. None where the density is
// not above the saturated liquid's there.
struct LiquidStart {
  double T, p;
};

std::optional<LiquidStart> LiquidStartAt(double rho, double u, double T) {
  if (!(rho > kCriticalDensity && T <= kRegion13Temperature)) return std::nullopt;
  const double ps = SaturationPressure(T);
  const Props q = GibbsProps(PairRegion::One, T, ps);
  if (!(rho > q.rho)) return std::nullopt;
  // drho = -rho alpha_v dT + rho kappa_T dp; du = (cp - p v alpha_v) dT +
  // v (p kappa_T - T alpha_v) dp, with v in kJ/(kg bar).
  const double kappaBar = 0.1 * q.kappa;
  const double v = 100.0 / q.rho;
  const double a = -q.rho * q.alpha;
  const double b = q.rho * kappaBar;
  const double c = q.cp - v * ps * q.alpha;
  const double d = v * (ps * kappaBar - T * q.alpha);
  const double f1 = rho - q.rho;
  const double f2 = u - q.u;
  const double det = a * d - b * c;
  const double dT = (f1 * d - b * f2) / det;
  const double dp = (a * f2 - c * f1) / det;
  if (!(std::isfinite(dT) && std::isfinite(dp))) return std::nullopt;
  return LiquidStart{std::clamp(T + dT, kMinimumTemperature, kRegion13Temperature),
                     std::clamp(ps + dp, ps, kMaximumPressure)};
}

// Steam's start on the isochore from a guess of T: one Newton step of u
// on the dilute gas, u0(T) + u_r(T, rho) with the ideal gas's u0 and cv0
// and u_r to first order in the density (the second virial coefficient),
// and the pressure to that order there. The dilute gas's terms are region
// 2's ideal-gas part and its terms of first and second order in pi, or
// region 5's equation at 1e-50 bar.
struct SteamStart {
  PairRegion region;
  double T, p;
};

SteamStart SteamStartAt(double rho, double u, double T) {
  const bool five = T > kMaximumTemperature;
  double tau = 0.0;
  double gTau = 0.0;
  double gTauTau = 0.0;
  FirstOrderInPi first{};
  if (five) {
    // At 1e-50 bar, where the higher orders are parts in 1e50 and the
    // products of the residual part stay normal numbers (subnormal ones
    // cost the processor dearly).
    constexpr double kDilute = 1e-50;
    tau = Region5Tau(T);
    const double pi = Region5Pi(kDilute);
    const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(kDilute, pi));
    gTau = g.gammaTau;
    gTauTau = g.gammaTauTau;
    first = {g.residualPi, g.residualPiTau, g.residualPiPi};
  } else {
    tau = Region2Tau(T);
    const auto [idealTau, idealTauTau] =
        Region2IdealSums<kRegion2Tau, kRegion2TauTau>(tau, {0.0, 0.0});
    gTau = idealTau;
    gTauTau = idealTauTau;
    first = Region2FirstOrderInPi(tau);
  }
  // p v = R T (1 + pi gammaR_pi) with pi = p / 10 bar, and gammaR_pi =
  // rPi + pi rPiPi to second order: at the given density p solves p = p0
  // (1 + pi gammaR_pi), p0 = rho R T the ideal gas's (in bar, R in
  // kJ/(kg K)), by two Newton steps from p0. Dense steam, where those
  // orders are far from enough, keeps the ideal gas's T and p.
  const double rPiPi = first.rPiPi;
  const auto pressureAt = [rho, rPiPi](double t, double rPi) {
    const double ideal = rho * kGasConstant * t / 100.0;
    double p = ideal;
    for (int step = 0; step < 2; ++step) {
      const double pi = 0.1 * p;
      const double f = p - ideal * (1.0 + pi * (rPi + pi * rPiPi));
      const double slope = 1.0 - 0.1 * ideal * (rPi + 2.0 * pi * rPiPi);
      p -= f / slope;
    }
    return std::isfinite(p) && p > 0.5 * ideal ? p : ideal;
  };
  const PairRegion region = five ? PairRegion::Five : PairRegion::Two;
  const double p = pressureAt(T, first.rPi);
  const double pi = 0.1 * p;
  const double u0 = kGasConstant * T * (tau * gTau - 1.0);
  const double ur = kGasConstant * T * pi * (tau * first.rPiTau - first.rPi);
  const double cv0 = -kGasConstant * (tau * tau * gTauTau + 1.0);
  const double next = T + (u - u0 - ur) / cv0;
  if (!(std::isfinite(next) && next > kMinimumTemperature && next < kRegion5MaximumTemperature &&
        std::fabs(pi * first.rPi) < 0.2)) {
    return {region, T, rho * kGasConstant * T / 100.0};
  }
  // gammaR_pi at the new T, by its slope in tau.
  const double nextTau = five ? Region5Tau(next) : Region2Tau(next);
  const double rPi = first.rPi + first.rPiTau * (nextTau - tau);
  return {next > kMaximumTemperature ? PairRegion::Five : PairRegion::Two, next,
          pressureAt(next, rPi)};
}

std::optional<StateResult> InOneGibbsRegion(double rho, double u, double scale, double guess) {
  // Steam is taken for region 2's (or 5's) at once, from the ideal gas's
  // pressure; the answer's checks below catch a guess that was wrong.
  const bool steam = rho < kCriticalDensity && u > 2375.0;
  const std::optional<LiquidStart> liquid = steam ? std::nullopt : LiquidStartAt(rho, u, guess);
  const std::optional<SteamStart> dilute =
      steam ? std::optional<SteamStart>(SteamStartAt(rho, u, guess)) : std::nullopt;
  double startT = liquid ? liquid->T : dilute ? dilute->T : guess;
  const IsochorePoint first =
      liquid
          ? IsochorePoint{IsochorePoint::Status::Found, PairRegion::One, liquid->p, 0.0, 0.0, 0.0}
      : dilute
          ? IsochorePoint{IsochorePoint::Status::Found, dilute->region, dilute->p, 0.0, 0.0, 0.0}
          : OnIsochore(guess, rho, false);
  if (first.status != IsochorePoint::Status::Found) return std::nullopt;
  const PairRegion region = first.region;
  if (region != PairRegion::One && region != PairRegion::Two && region != PairRegion::Five) {
    return std::nullopt;
  }
  const double lowT = region == PairRegion::Five ? std::nextafter(kMaximumTemperature, kInfinity)
                                                 : kMinimumTemperature;
  const double highT = region == PairRegion::One   ? kRegion13Temperature
                       : region == PairRegion::Two ? kMaximumTemperature
                                                   : kRegion5MaximumTemperature;
  const double highP = region == PairRegion::Five ? kRegion5MaximumPressure : kMaximumPressure;
  // Dense steam lies hotter than the dilute steam of its u: a start on the
  // far side of region 2's side (the saturation or B23 line at the ideal
  // gas's pressure) sends region 2's equation astray, and is moved onto it
  // (the ideal gas's pressure at the colder T makes up for part of the
  // steam's compressibility).
  if (steam && region == PairRegion::Two && first.p <= kMaximumPressure) {
    startT = std::max(startT, RegionSides::LowTAtPressure(first.p, lowT));
  }
  struct Point {
    double T, p;
    Props q;
  };
  // Liquid first by the steps of region 1's own equation
  // (state/pairs_density_liquid.cpp), from the liquid's start.
  if (liquid) {
    if (const std::optional<LiquidRoot> root = Region1OnIsochore(rho, u, liquid->T, liquid->p)) {
      StateResult state = StateFromTP(root->T, root->p);
      if (state && state->region == 1 && MeetsRhoU(state, rho, u, scale)) return state;
    }
  }
  // Steam of region 2 first by the steps of its own equation (state/pairs_density_gas.cpp),
  // the state made from their root held to region 2 and to both inputs.
  if (steam && region == PairRegion::Two) {
    if (const std::optional<GasRoot> root = Region2OnIsochore(rho, u, startT, first.p)) {
      StateResult state = StateFromTP(root->T, root->p);
      if (state && state->region == 2 && MeetsRhoU(state, rho, u, scale)) return state;
    }
  }
  // The liquid's density and u run about linearly in p, steam's in ln p:
  // Newton's steps go in that variable. (Liquid on its saturation line, a
  // corner of its box, may hold the steps in p back at the line's side:
  // they are taken again in ln p.)
  // The (T, p) of the root inside the region's part of its isotherm.
  struct Root {
    double T, p;
  };
  const auto solve = [&](bool linearP) -> std::optional<Root> {
    const auto evaluate = [&](double T, double v) {
      const double p = linearP ? v : std::exp(v);
      return Point{T, p, GibbsProps(region, T, p)};
    };
    // Both residuals relative: rho's to rho, u's to its scale.
    const auto system = [&](const Point& at) {
      const Props& q = at.q;
      // p v in kJ/kg; u = h - p v, so (du/dT)_p = cp - p v alpha_v and
      // (du/d ln p)_T = p v (p kappa_T - T alpha_v); by p, 1/p of that.
      const double pv = 100.0 * (at.p / q.rho);
      const double kappaBar = 0.1 * q.kappa;
      const double byV = linearP ? 1.0 / at.p : 1.0;
      return BoxSample{
          (q.rho - rho) / rho,           (q.u - u) / scale,
          -q.rho * q.alpha / rho,        q.rho * kappaBar * at.p * byV / rho,
          (q.cp - pv * q.alpha) / scale, pv * (at.p * kappaBar - at.T * q.alpha) * byV / scale};
    };
    // A step of 1e-7 in T and in ln p (or of 1e-7 p) is the last: Newton's
    // error after it is about its square, far below the 1e-12 that the
    // answer is held to (and a search not yet converging so fast fails those
    // checks and goes on by the isochore's).
    BoxOptions options;
    options.relativeU = 1e-7;
    options.relativeV = 1e-7;
    options.vRelative = linearP;
    const Box box = linearP ? Box{lowT, highT, kLowestPressure, highP}
                            : Box{lowT, highT, kLowestLogPressure, std::log(highP)};
    const auto root =
        BoxNewton(evaluate, system, box, startT, linearP ? first.p : std::log(first.p), options,
                  RegionSides{region, linearP});
    if (!root.converged) return std::nullopt;
    const double p = linearP ? root.v : std::exp(root.v);
    const std::optional<Bounds> bounds = GibbsBounds(region, root.u);
    if (!bounds || !(p > bounds->low && p < bounds->high)) return std::nullopt;
    return Root{root.u, p};
  };
  const bool inRegion1 = region == PairRegion::One;
  for (const bool linearP : {inRegion1, false}) {
    if (const std::optional<Root> root = solve(linearP)) {
      StateResult state = StateFromTP(root->T, root->p);
      if (state && state->region == RegionNumber(region) && MeetsRhoU(state, rho, u, scale)) {
        return state;
      }
    }
    if (!inRegion1) break;
  }
  return std::nullopt;
}

// Region 3 at the given rho: u(T, rho) of its own equation rises with T by
// cv, a search in T alone; the answer counts where its pressure lies above
// the B23 line and up to 1000 bar on the rising isotherm, and below Tc
// outside the dome (the saturated densities found once, at the answer).
std::optional<StateResult> InRegion3(double rho, double u, double scale) {
  const auto at = [&](double T) {
    const Props q = Region3Props(T, rho);
    return RootSample{q.u - u, q.cv};
  };
  const double low = std::nextafter(kRegion13Temperature, kInfinity);
  const double high = kB23MaximumTemperature;
  // A state a few ulps above 623.15 K, whose u region 3's equation at its
  // first T already reaches by rounding (cv times an ulp of T is below an
  // ulp of u): that first T holds it.
  const RootSample first = at(low);
  double T = low;
  if (first.excess > 0.0) {
    if (!(first.excess <= 1e-12 * scale)) return std::nullopt;
  } else {
    if (!(at(high).excess >= 0.0)) return std::nullopt;
    T = FindIncreasingRoot(at, low, high, 0.5 * (low + high), 0.0, 1e-13 * scale).x;
  }
  const Props q = Region3Props(T, rho);
  // At the critical point itself kappa_T is infinite, and its rounding may
  // take either sign: the state that the saturation line ends in (T = Tc,
  // 322 kg/m^3) counts where it gives back both inputs.
  const bool critical = std::fabs(T - kCriticalTemperature) <= 1e-9 * kCriticalTemperature &&
                        std::fabs(rho - kCriticalDensity) <= 1e-6 * kCriticalDensity;
  // A root within the solvers' tolerance above 1000 bar is a state at 1000
  // bar (one an ulp below it, whose T the search meets to 1e-13 in u).
  const double p =
      q.p > kMaximumPressure && q.p <= kMaximumPressure * (1.0 + 1e-12) ? kMaximumPressure : q.p;
  // A saturated end's density at a root a few ulps from the state's own T:
  // the mixture there, of a trace of the other end, has the end's u. (Inside
  // the dome at the root's T by the rounding of the ends; or, a few ulps
  // above 623.15 K, where the saturation and B23 lines meet, the saturated
  // liquid's pressure below the B23 line's by theirs.)
  const auto atEnd = [&](const SaturatedDensities& d) -> std::optional<StateResult> {
    if (!(std::fabs(rho - d.liquid) <= 1e-9 * rho || std::fabs(rho - d.vapour) <= 1e-9 * rho)) {
      return std::nullopt;
    }
    const double x = (1.0 / rho - 1.0 / d.liquid) / (1.0 / d.vapour - 1.0 / d.liquid);
    StateResult mixture = StateFromTX(T, std::clamp(x, 0.0, 1.0));
    if (MeetsRhoU(mixture, rho, u, scale)) return mixture;
    return std::nullopt;
  };
  const double b23 = B23Pressure(T);
  if (!(p > b23 && p <= kMaximumPressure && (q.kappa > 0.0 || critical))) {
    if (T < kCriticalTemperature && p <= b23 && p >= (1.0 - 1e-9) * b23) {
      return atEnd(Region3SaturatedDensities(T, SaturationPressure(T)));
    }
    return std::nullopt;
  }
  if (T < kCriticalTemperature) {
    const SaturatedDensities d = Region3SaturatedDensities(T, SaturationPressure(T));
    if (!(d.liquid > 0.0) || !(d.vapour > 0.0)) return std::nullopt;
    if (rho > d.vapour && rho < d.liquid) {
      if (std::optional<StateResult> end = atEnd(d)) return end;
      // Just below Tc the dome is a sliver about the critical density, and a
      // root within u's tolerance of the critical isotherm may land in it:
      // the state on that isotherm, which has no dome, is the answer when it
      // gives back both inputs.
      const Props c = Region3Props(kCriticalTemperature, rho);
      if (!(c.p > B23Pressure(kCriticalTemperature) && c.p <= kMaximumPressure)) {
        return std::nullopt;
      }
      StateResult critical = Region3StateAt(kCriticalTemperature, c.p, rho);
      if (MeetsRhoU(critical, rho, u, scale)) return critical;
      return std::nullopt;
    }
  }
  StateResult state = Region3StateAt(T, p, rho);
  if (MeetsRhoU(state, rho, u, scale)) return state;
  return std::nullopt;
}

// Within a few 1e-3 K below Tc the dome's ends, each found to 1e-10 of the
// saturation pressure on an isotherm that is nearly flat there, carry a
// rounding that changes from one ulp of T to the next: the isochore's u in
// the dome is a trend with a scatter of a few 1e-9 kJ/kg, as wide as the
// answer's tolerance, and its slope by Clapeyron from the ends is no guide.
// The trend's root is bracketed by bisection, and the ulps of T around it
// are tried in turn, each T's state (the mixture, or region 3 beside the
// dome, or above Tc) made by the state functions and held to both inputs.
// None where the root lies outside the span or no ulp nearby gives back
// both.
constexpr double kNearCriticalSpan = 2e-3;    // K on either side of Tc
constexpr int kNearCriticalNearUlps = 64;     // on either side, first
constexpr int kNearCriticalUlps = 1024;       // each of them
constexpr int kNearCriticalFarUlps = 131072;  // 1 % apart

// (Out of line: inlined, it would push the common path out of FromRhoU.)
[[gnu::noinline]] std::optional<StateResult> NearCriticalIsochore(double rho, double u,
                                                                  double scale) {
  const double low = kCriticalTemperature - kNearCriticalSpan;
  const double high = kCriticalTemperature + kNearCriticalSpan;
  const auto below = [&](double T) {
    const IsochorePoint at = OnIsochore(T, rho);
    return at.status == IsochorePoint::Status::Found && at.u < u;
  };
  if (!below(low) || below(high)) return std::nullopt;
  const Bisected b = Bisect([&](double T) { return !below(T); }, low, high);
  // A state at T: filtered by the isochore's own u (within a few ulps of
  // the state's, made by other sums), then made and checked.
  const auto stateAt = [&](double T) -> std::optional<StateResult> {
    const IsochorePoint at = OnIsochore(T, rho);
    if (at.status != IsochorePoint::Status::Found) return std::nullopt;
    if (!(at.region == PairRegion::TwoPhase || at.region == PairRegion::Three)) return std::nullopt;
    if (!(std::fabs(at.u - u) <= 2e-12 * scale)) return std::nullopt;
    StateResult state = StateOnIsochore(T, rho, at);
    if (MeetsRhoU(state, rho, u, scale)) return state;
    return std::nullopt;
  };
  // The ulps on either side of the trend's root (one ulp of T is the same
  // double step over the whole span), from `from` up to `to`, each `stride`
  // times the last plus one.
  const double ulp = std::nextafter(b.high, kInfinity) - b.high;
  const auto scan = [&](int from, int to, double stride) -> std::optional<StateResult> {
    for (int k = from; k < to; k = static_cast<int>(stride * k) + 1) {
      const double up = b.high + k * ulp;
      const double down = b.low - k * ulp;
      if (up <= high) {
        if (std::optional<StateResult> state = stateAt(up)) return state;
      }
      if (down >= low) {
        if (std::optional<StateResult> state = stateAt(down)) return state;
      }
    }
    return std::nullopt;
  };
  // A state that StateFromTP gives a hair below Tc within the dome's ends:
  // where region 3's isotherm is as flat as the ends' own tolerance (its
  // pressure within 1e-10 of the saturation pressure), (T, p) there is
  // single-phase region 3 of any density on the flat part, and its u lies
  // between the mixture's at Tc and region 3's, where the isochore has
  // none. Region 3's own isochore at rho holds it.
  const auto onFlatPart = [&]() -> std::optional<StateResult> {
    const auto region3 = [&](double T) {
      const Props q = Region3Props(T, rho);
      return RootSample{q.u - u, q.cv};
    };
    if (!(region3(low).excess <= 0.0 && region3(kCriticalTemperature).excess >= 0.0)) {
      return std::nullopt;
    }
    const double T =
        FindIncreasingRoot(region3, low, kCriticalTemperature, b.high, 0.0, 1e-13 * scale).x;
    const Props q = Region3Props(T, rho);
    const double ps = SaturationPressure(T);
    if (!(T < kCriticalTemperature && std::fabs(q.p - ps) <= 1e-10 * ps)) return std::nullopt;
    StateResult state = Region3StateAt(T, q.p, rho);
    if (MeetsRhoU(state, rho, u, scale)) return state;
    return std::nullopt;
  };
  // Nearly every state lies within some dozens of ulps of the root; the flat
  // part's, a single root, is tried before the far ulps. Where the ends'
  // rounding jumps, the bisection may end at the jump, and the T that gives
  // back both inputs lie thousands of ulps off where the trend beyond it
  // meets u: there every ulp has about a third's chance, and ulps 1 % apart
  // are tried.
  if (std::optional<StateResult> state = scan(0, kNearCriticalNearUlps, 1.0)) return state;
  if (std::optional<StateResult> state = onFlatPart()) return state;
  if (std::optional<StateResult> state = scan(kNearCriticalNearUlps, kNearCriticalUlps, 1.0)) {
    return state;
  }
  return scan(kNearCriticalUlps, kNearCriticalFarUlps, 1.01);
}

StateResult FromRhoU(double rho, double u) {
  if (std::isnan(rho)) return NotANumberError(Input::Density);
  if (!(rho > 0.0)) return NotAboveLimit(Input::Density, rho, 0.0);
  if (std::isnan(u)) return NotANumberError(Input::InternalEnergy);
  // First the cheap way, from a guess of T by the heat capacities of cold
  // liquid (u about 4.2 kJ/(kg K) above 273.15 K) and of steam (above the
  // saturated vapour's 2375 kJ/kg at 273.15 K, about 1.5 kJ/(kg K)).
  constexpr double kColdVapourEnergy = 2375.0;
  const double scale = std::max(std::fabs(u), 1000.0);
  const double first = rho > kCriticalDensity  ? kMinimumTemperature + u / 4.2
                       : u > kColdVapourEnergy ? kMinimumTemperature + (u - kColdVapourEnergy) / 1.5
                                               : kMinimumTemperature;
  // Dilute steam's cv rises from about 1.4 kJ/(kg K) at 273.15 K by about
  // 0.55 J/(kg K^2): the first guess of steam takes u = 2375 kJ/kg +
  // 1.39 dT + 0.000275 dT^2 (within some 20 K up to 2273.15 K, where the
  // constant cv misses by hundreds).
  const bool dilute = rho < kCriticalDensity && u > kColdVapourEnergy;
  const double steam =
      dilute ? kMinimumTemperature +
                   (std::sqrt(1.39 * 1.39 + 4.0 * 0.000275 * (u - kColdVapourEnergy)) - 1.39) /
                       (2.0 * 0.000275)
             : first;
  // High-temperature steam by region 5's own solver.
  if (dilute) {
    if (const std::optional<GasRoot> five = Region5OnIsochore(rho, u, steam)) {
      StateResult state = StateFromTP(five->T, five->p);
      if (state && state->region == 5 && MeetsRhoU(state, rho, u, scale)) return state;
    }
  }
  // Dense steam lies hotter than the dilute steam of its u: further guesses,
  // the last above the critical temperature.
  for (const double start : {steam, 2.0 * first - kMinimumTemperature, 700.0}) {
    if (auto direct = InOneGibbsRegion(
            rho, u, scale, std::clamp(start, kMinimumTemperature, kRegion5MaximumTemperature))) {
      return *direct;
    }
    if (!(rho < kCriticalDensity && u > kColdVapourEnergy)) break;
  }
  // Dense enough for region 3 (its states lie between 50 and 800 kg/m^3).
  if (rho > kRegion3LowestDensity && rho < kRegion3HighestDensity) {
    if (auto direct = InRegion3(rho, u, scale)) return *direct;
  }
  // Steam denser than 322 kg/m^3 lies beside the top of the B23 line, where
  // region 2 reaches 1000 bar: region 2's steps from that corner (the
  // isochore's search may miss the state there, where the isochore leaves
  // 1000 bar within a few mK of 863.15 K).
  if (rho >= kCriticalDensity && rho <= Region2DensestState()) {
    const std::optional<GasRoot> root =
        Region2OnIsochore(rho, u, kB23MaximumTemperature, kMaximumPressure);
    if (root) {
      StateResult state = StateFromTP(root->T, root->p);
      if (state && state->region == 2 && MeetsRhoU(state, rho, u, scale)) return state;
    }
  }
  const IsochorePoint coldest = OnIsochore(kMinimumTemperature, rho);
  if (coldest.status == IsochorePoint::Status::TooDense) {
    const double limit = GibbsProps(PairRegion::One, kMinimumTemperature, kMaximumPressure).rho;
    return LimitError(Input::Density, rho, limit, kMinimumTemperature, kMaximumPressure);
  }
  if (coldest.status != IsochorePoint::Status::Found) {
    return NoStateError(Input::Density, rho, u, Input::InternalEnergy);
  }
  if (u < coldest.u) {
    // A u below the isochore's coldest by no more than the answer's
    // tolerance (liquid at 273.15 K itself, whose isochore's pressure there
    // is found to 1e-13 in rho and its u to the rounding of that): the
    // coldest state is the answer.
    if (coldest.u - u <= 1e-12 * scale) {
      StateResult state = StateOnIsochore(kMinimumTemperature, rho, coldest);
      if (MeetsRhoU(state, rho, u, scale)) return state;
    }
    return IsochoreLimitError(u, rho, coldest.u, kMinimumTemperature);
  }
  // Past the isochore's hottest state (where the pressure reaches its
  // highest) a sample lies above the root.
  double warmest = kMinimumTemperature;
  double warmestU = coldest.u;
  IsochorePoint last = coldest;
  const auto sample = [&](double T) {
    const IsochorePoint at = NearIsochore(T, rho, last);
    if (at.status == IsochorePoint::Status::Found) last = at;
    if (at.status != IsochorePoint::Status::Found) return RootSample{1.0, 0.0};
    if (T > warmest) {
      warmest = T;
      warmestU = at.u;
    }
    return RootSample{at.u - u, at.cv};
  };
  // A start from the heat capacities of the liquid and of the vapour.
  const double guess = rho > kCriticalDensity  ? kMinimumTemperature + (u - coldest.u) / 4.0
                       : u > kColdVapourEnergy ? kMinimumTemperature + (u - kColdVapourEnergy) / 1.5
                                               : kMinimumTemperature + (u - coldest.u) / 1.6;
  // The mixture's slope takes the saturation line's by Clapeyron, which the
  // saturation equation meets only to about 1e-4: not exact slopes.
  const RootResult root = FindIncreasingRoot(
      sample, kMinimumTemperature, kRegion5MaximumTemperature, guess, 0.0, 1e-13 * scale, false);
  const double T = root.x;
  const IsochorePoint at = NearIsochore(T, rho, last);
  if (at.status != IsochorePoint::Status::Found || at.u < u - 1e-9 * scale) {
    if (u > warmestU) return IsochoreLimitError(u, rho, warmestU, warmest);
  }
  const bool found = at.status == IsochorePoint::Status::Found;
  const StateResult state =
      found ? StateOnIsochore(T, rho, at)
            : StateResult(NoStateError(Input::Density, rho, u, Input::InternalEnergy));
  const bool sameRegion =
      state && (at.region == PairRegion::TwoPhase || state->region == RegionNumber(at.region));
  if (sameRegion && MeetsRhoU(state, rho, u, scale)) return state;
  // A saturated end's own density and u: the isochore meets the dome's end
  // at T, but the pressure found there lies below the saturation pressure by
  // the rounding of exp(ln p), and (T, p) is the other side's. That end of
  // the dome, the mixture of quality 0 or 1 at T, is the state.
  if (found && T < kCriticalTemperature &&
      (at.region == PairRegion::One || at.region == PairRegion::Two ||
       at.region == PairRegion::Three)) {
    for (const double x : {0.0, 1.0}) {
      StateResult end = StateFromTX(T, x);
      if (MeetsRhoU(end, rho, u, scale)) return end;
    }
  }
  if (std::fabs(T - kCriticalTemperature) < 1.0) {
    if (std::optional<StateResult> near = NearCriticalIsochore(rho, u, scale)) return *near;
    // Within the span, where the isochore's u scatters so, the error says
    // that it is the limit of the equations' rounding there.
    if (std::fabs(T - kCriticalTemperature) < kNearCriticalSpan) return NearCriticalError(rho, u);
  }
  if (!state) return state;
  return NoStateError(Input::Density, rho, u, Input::InternalEnergy);
}

}  // namespace

StateResult StateFromRhoU(double rho, double u) noexcept { return FromRhoU(rho, u); }

StateResult StateFromUV(double u, double v) noexcept {
  if (std::isnan(v)) return NotANumberError(Input::Volume);
  if (!(v > 0.0)) return NotAboveLimit(Input::Volume, v, 0.0);
  return FromRhoU(1.0 / v, u);
}

StateResult StateFromPRho(double p, double rho) noexcept {
  return FromPRho(p, rho, PhaseHint::None);
}
StateResult StateFromPRho(double p, double rho, PhaseHint hint) noexcept {
  return FromPRho(p, rho, hint);
}

StateResult StateFromPV(double p, double v, PhaseHint hint) noexcept {
  if (std::isnan(v)) return NotANumberError(Input::Volume);
  if (!(v > 0.0)) return NotAboveLimit(Input::Volume, v, 0.0);
  return FromPRho(p, 1.0 / v, hint);
}
StateResult StateFromPV(double p, double v) noexcept { return StateFromPV(p, v, PhaseHint::None); }

}  // namespace vapomatic
