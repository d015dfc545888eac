// The full state from (p, h), (p, s) and (h, s): the solvers find the region
// and the variables of its equation, and the state functions make the state
// there. The state is then held against the inputs once more, so that no
// answer goes out that does not give them back.
#include "vapomatic/pairs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/saturation_density.hpp"
#include "state/assemble.hpp"
#include "state/mollier_starts.hpp"
#include "state/pairs_errors.hpp"
#include "state/pairs_solve.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using namespace detail;

}  // namespace

namespace detail {

// Assembled as StateFromTP assembles the region 3 states that it finds from
// (T, p). (StateFromTP itself would find the density anew from p, and near
// the critical point, where the isotherms are flat, a different one.)
//
// Below Tc a state within rounding of the saturation pressure lies on the
// branch its density names (the liquid's above the critical density, the
// vapour's below): p against ps there is a matter of the last bits, which
// near Tc the flat isotherms do not fix.
constexpr double kOnLineBand = 1e-12;

WaterState Region3StateAt(double T, double p, double rho) noexcept {
  const RegionPart part = InRegion3AtDensity<Extent::Full>(T, rho);
  const double ps = SaturationPressure(T);
  Phase phase = PhaseOf(T, p, ps);
  if (T < kCriticalTemperature && std::fabs(p - ps) <= kOnLineBand * ps) {
    phase = rho > kCriticalDensity ? Phase::Liquid : Phase::Vapour;
  }
  return StateOfPart(T, p, 3, phase, part, TransportOf(T, p, part), ps, SaturationTemperature(p));
}

}  // namespace detail

namespace {

// Which of the inputs a mixture's quality is taken from.
enum class QualityFrom { Enthalpy, Entropy };

// Above 623.15 K the solvers' tie lines come from their own searches for
// the saturated densities; the state's mixture is made of the state layer's
// saturated states, whose densities may differ in the last bits. The quality
// is taken again from those, so that the mixture gives back its input.
double QualityOnStateTieLine(const PairPoint& point, QualityFrom from, double y) {
  const double T = point.tieLine == TieLineAt::Temperature
                       ? point.temperature
                       : SaturationLineTemperature(point.pressure);
  if (T <= kRegion13Temperature) return point.quality;
  const double p = point.tieLine == TieLineAt::Temperature ? SaturationPressure(T) : point.pressure;
  const SaturatedDensities densities = Region3SaturatedDensities(T, p);
  if (!(densities.liquid > 0.0)) return point.quality;
  const Thermodynamics liquid = InRegion3AtDensity<Extent::TenOutputs>(T, densities.liquid).thermo;
  const Thermodynamics vapour = InRegion3AtDensity<Extent::TenOutputs>(T, densities.vapour).thermo;
  const double yLiquid = from == QualityFrom::Enthalpy ? liquid.h : liquid.s;
  const double yVapour = from == QualityFrom::Enthalpy ? vapour.h : vapour.s;
  if (!(yVapour > yLiquid)) return point.quality;
  return std::clamp((y - yLiquid) / (yVapour - yLiquid), 0.0, 1.0);
}

StateResult StateAt(const PairPoint& point, QualityFrom from, double y) {
  switch (point.region) {
    case PairRegion::One:
    case PairRegion::Two:
    case PairRegion::Five:
      return StateFromTP(point.temperature, point.pressure);
    case PairRegion::Three:
      return Region3StateAt(point.temperature, point.pressure, point.density);
    case PairRegion::TwoPhase:
      break;
  }
  const double x = QualityOnStateTieLine(point, from, y);
  return point.tieLine == TieLineAt::Temperature ? StateFromTX(point.temperature, x)
                                                 : StateFromPX(point.pressure, x);
}

// The state of what a solver found, if it gives back the inputs; the
// region of a state of regions 1, 2 and 5 is the one its solver searched,
// which the (T, p) region test must agree with.
StateResult Checked(const PairOutcome& found, QualityFrom from, double y, Input first,
                    double firstValue, Input second, double secondValue, bool checkH, bool checkS,
                    double h, double s) {
  if (!found) return found.error();
  StateResult state = StateAt(*found, from, y);
  if (!state) return state;
  // A mixture of quality 0 or 1 is the saturated state itself, of its region.
  const bool sameRegion =
      found->region == PairRegion::TwoPhase || state->region == RegionNumber(found->region);
  const bool hMet = !checkH || MeetsEnthalpy(state->enthalpy, h);
  const bool sMet = !checkS || MeetsEntropy(state->entropy, s);
  if (sameRegion && hMet && sMet) return state;
  return NoStateError(first, firstValue, secondValue, second);
}

}  // namespace

StateResult StateFromPH(double p, double h) noexcept {
  return Checked(SolvePH(p, h), QualityFrom::Enthalpy, h, Input::Pressure, p, Input::Enthalpy, h,
                 true, false, h, 0.0);
}

StateResult StateFromPS(double p, double s) noexcept {
  return Checked(SolvePS(p, s), QualityFrom::Entropy, s, Input::Pressure, p, Input::Entropy, s,
                 false, true, 0.0, s);
}

StateResult StateFromHS(double h, double s) noexcept {
  // The table-started steps have no check of their own: the state made of
  // their point is it. Where that fails, the search decides.
  const std::optional<PairPoint> polished = PolishHS(h, s);
  StateResult state =
      Checked(polished ? PairOutcome(*polished) : SolveHS(h, s), QualityFrom::Entropy, s,
              Input::Enthalpy, h, Input::Entropy, s, true, true, h, s);
  if (!state && polished) {
    state = Checked(SolveHS(h, s), QualityFrom::Entropy, s, Input::Enthalpy, h, Input::Entropy, s,
                    true, true, h, s);
  }
  return state;
}

}  // namespace vapomatic
