#include "view.hpp"

#include <algorithm>
#include <cmath>

#include "vapomatic/constants.hpp"
#include "vapomatic/vapomatic.hpp"
#include "water.hpp"

namespace vapomatic::drawing {
namespace {

// The share of an axis added beyond a user state that lies outside the view.
constexpr double kWideningMargin = 0.05;
// A (s, T) point is searched for along its isotherm, in ln p, to this width.
constexpr int kSearchSteps = 200;
constexpr double kSearchWidth = 1e-13;
// The lowest pressure searched for a T-s point: below every view.
constexpr double kLowestSearchedPressure = 1e-12;  // bar

struct Limits {
  double lowest;
  double highest;
};

// What the states can reach on each axis: a view widened for a state stops
// there. Every pressure above 0 has states, so a pressure axis reaches down
// as far as the states do.
Limits LimitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return {kMinimumTemperature, kRegion5MaximumTemperature};
    case Quantity::Pressure:
      return {0.0, kMaximumPressure};
    case Quantity::Enthalpy:
    case Quantity::Entropy:
      break;
  }
  return {-HUGE_VAL, HUGE_VAL};
}

Axis Widened(const AxisSpec& spec, const std::vector<UserState>& states) {
  double low = spec.minimum;
  double high = spec.maximum;
  for (const UserState& user : states) {
    const double value = ValueOf(user.state, spec.quantity);
    if (!std::isfinite(value)) continue;
    if (spec.scale == Scale::Logarithmic) {
      if (value > 0.0 && value < low) low = std::pow(10.0, std::floor(std::log10(value)));
      if (value > high) high = std::pow(10.0, std::ceil(std::log10(value)));
    } else {
      const double margin = kWideningMargin * (spec.maximum - spec.minimum);
      if (value < low) low = value - margin;
      if (value > high) high = value + margin;
    }
  }
  const Limits limits = LimitsOf(spec.quantity);
  return {std::max(low, limits.lowest), std::min(high, limits.highest), spec.scale};
}

Axis AxisOf(const AxisSpec& spec, const std::optional<AxisRange>& range,
            const std::vector<UserState>& states) {
  if (range) return {range->minimum, range->maximum, spec.scale};
  return Widened(spec, states);
}

// The state of temperature T and entropy s: a mixture below Tc where s lies
// between the saturated liquid's and vapour's, else the pressure on the
// isotherm whose entropy is s (entropy falls as the pressure rises), found
// by bisection in ln p.
StateResult StateFromTS(double T, double s) {
  if (std::isnan(T) || std::isnan(s)) return water::StateFromTP(T, std::nan(""));
  double lowest = kLowestSearchedPressure;
  double highest = T > kMaximumTemperature ? kRegion5MaximumPressure : kMaximumPressure;
  if (T >= kMinimumTemperature && T < kCriticalTemperature) {
    const StateResult liquid = water::SaturatedLiquidAtTemperature(T);
    const StateResult vapour = water::SaturatedVapourAtTemperature(T);
    if (liquid && vapour) {
      if (s >= liquid->entropy && s <= vapour->entropy) {
        return water::StateFromTX(T, (s - liquid->entropy) / (vapour->entropy - liquid->entropy));
      }
      (s > vapour->entropy ? highest : lowest) = liquid->pressure;
    }
  }
  const auto entropyAt = [T](double lnP) -> std::optional<double> {
    const StateResult state = water::StateFromTP(T, std::exp(lnP));
    if (!state) return std::nullopt;
    return state->entropy;
  };
  double low = std::log(lowest);
  double high = std::log(highest);
  const std::optional<double> sLow = entropyAt(low);
  const std::optional<double> sHigh = entropyAt(high);
  if (!sLow || !sHigh) return water::StateFromTP(T, std::exp(sLow ? high : low));
  if (s > *sLow || s < *sHigh) {
    return StateError(StateError::Kind::NoSolution, StateError::Input::Entropy,
                      "no state of this temperature has that entropy");
  }
  for (int step = 0; step < kSearchSteps && high - low > kSearchWidth; ++step) {
    const double middle = 0.5 * (low + high);
    const std::optional<double> sMiddle = entropyAt(middle);
    if (!sMiddle) break;
    (*sMiddle > s ? low : high) = middle;
  }
  return water::StateFromTP(T, std::exp(0.5 * (low + high)));
}

}  // namespace

std::vector<Family> DefaultFamilies(DiagramKind kind) {
  switch (kind) {
    case DiagramKind::TS:
      return {Family::RegionBoundary, Family::Quality, Family::Isenthalp, Family::Isobar};
    case DiagramKind::HS:
      return {Family::RegionBoundary, Family::Quality, Family::Isotherm, Family::Isobar};
    case DiagramKind::PH:
      return {Family::RegionBoundary, Family::Quality, Family::Isentrope, Family::Isotherm};
    case DiagramKind::PT:
      return {Family::RegionBoundary};
  }
  return {};
}

Axis XAxisOf(const View& view) { return AxisOf(DiagramOf(view.kind).x, view.x, view.states); }
Axis YAxisOf(const View& view) { return AxisOf(DiagramOf(view.kind).y, view.y, view.states); }

StateResult StateAt(DiagramKind kind, Point axisValue) {
  const auto [x, y] = axisValue;
  switch (kind) {
    case DiagramKind::TS:
      return StateFromTS(y, x);
    case DiagramKind::HS:
      return water::StateFromHS(y, x);
    case DiagramKind::PH:
      return water::StateFromPH(y, x);
    case DiagramKind::PT:
      return water::StateFromTP(x, y);
  }
  return water::StateFromTP(x, y);
}

}  // namespace vapomatic::drawing
