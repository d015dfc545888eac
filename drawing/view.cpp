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
constexpr double kDecadeMargin = 0.05;  // of a decade, on a logarithmic axis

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

Axis Widened(const AxisSpec& axis, const std::vector<UserState>& states) {
  double low = axis.minimum;
  double high = axis.maximum;
  for (const UserState& user : states) {
    const double value = ValueOf(user.state, axis.quantity);
    if (!std::isfinite(value)) continue;
    if (axis.scale == Scale::Logarithmic) {
      // Out to the next whole decade with room for the mark: a state
      // exactly on a decade is not left on the axis's end.
      if (value > 0.0 && value < low) {
        low = std::pow(10.0, std::floor(std::log10(value) - kDecadeMargin));
      }
      if (value > high) high = std::pow(10.0, std::ceil(std::log10(value) + kDecadeMargin));
    } else {
      const double margin = kWideningMargin * (axis.maximum - axis.minimum);
      if (value < low) low = value - margin;
      if (value > high) high = value + margin;
    }
  }
  const Limits limits = LimitsOf(axis.quantity);
  return {std::max(low, limits.lowest), std::min(high, limits.highest), axis.scale};
}

Axis AxisOf(const AxisSpec& axis, const std::optional<AxisRange>& range, const View& view) {
  const units::Unit* display = &AxisUnit(view.units, UnitQuantity(axis.quantity));
  if (range) return {range->minimum, range->maximum, axis.scale, display};
  const Axis widened = Widened(axis, view.states);
  return {widened.Minimum(), widened.Maximum(), axis.scale, display};
}

// Near 273.15 K, where water is densest at 4 °C, one (T, s) of the liquid
// can belong to more than one pressure; a point of the T-s plane is then
// read as the liquid's (the lowest pressure), else the vapour's.
StateResult StateFromTSAnyPhase(double T, double s) {
  const StateResult state = water::StateFromTS(T, s);
  if (state || state.error().kind() != StateError::Kind::NoSolution) return state;
  for (const PhaseHint hint : {PhaseHint::Liquid, PhaseHint::Vapour}) {
    const StateResult hinted = water::StateFromTS(T, s, hint);
    if (hinted) return hinted;
  }
  return state;
}

}  // namespace

const std::vector<NamedView>& NamedViews() {
  // The Mollier chart as engineers use it: the superheated vapour and the
  // wet steam of turbines, from a quality of about 0.6 up.
  static const std::vector<NamedView> views{
      {"mollier",
       "h-s from 5 to 9.5 kJ/(kg K) and 1800 to 4000 kJ/kg",
       DiagramKind::HS,
       {5.0, 9.5},
       {1800.0, 4000.0}},
      {"dome",
       "T-s around the saturation line, up to 700 K",
       DiagramKind::TS,
       {0.0, 9.5},
       {kMinimumTemperature, 700.0}},
  };
  return views;
}

const NamedView* FindNamedView(std::string_view name) {
  for (const NamedView& view : NamedViews()) {
    if (view.name == name) return &view;
  }
  return nullptr;
}

std::optional<std::string> RangeProblem(const AxisRange& range, Scale scale) {
  if (!std::isfinite(range.minimum) || !std::isfinite(range.maximum)) return "is not finite";
  if (!(range.minimum < range.maximum)) return "is empty: its low end is not below its high end";
  if (scale == Scale::Logarithmic && !(range.minimum > 0.0)) {
    return "must lie above 0 on a logarithmic axis";
  }
  return std::nullopt;
}

namespace {

struct FamilyName {
  Family family;
  std::string_view name;
};
constexpr FamilyName kFamilyNames[] = {
    {Family::Isobar, "isobars"},
    {Family::Isotherm, "isotherms"},
    {Family::Isochore, "isochores"},
    {Family::Isenthalp, "isenthalps"},
    {Family::Isentrope, "isentropes"},
    {Family::Quality, "qualities"},
    {Family::RegionBoundary, "boundaries"},
};

}  // namespace

std::optional<Family> FamilyNamed(std::string_view name) {
  for (const FamilyName& entry : kFamilyNames) {
    if (entry.name == name) return entry.family;
  }
  return std::nullopt;
}

std::string FamilyNames() {
  std::string names;
  for (const FamilyName& entry : kFamilyNames) {
    if (!names.empty()) names += ", ";
    names += entry.name;
  }
  return names;
}

std::vector<Family> DefaultFamilies(DiagramKind kind) {
  switch (kind) {
    case DiagramKind::TS:
      return {Family::RegionBoundary, Family::Quality, Family::Isenthalp, Family::Isochore,
              Family::Isobar};
    case DiagramKind::HS:
      return {Family::RegionBoundary, Family::Quality, Family::Isochore, Family::Isotherm,
              Family::Isobar};
    case DiagramKind::PH:
      return {Family::RegionBoundary, Family::Quality, Family::Isentrope, Family::Isochore,
              Family::Isotherm};
    case DiagramKind::PT:
      return {Family::RegionBoundary};
  }
  return {};
}

SpanInView SpanOf(DiagramKind kind, const Frame& frame) {
  constexpr int kGrid = 16;
  SpanInView span{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL,
                  HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
  const auto widen = [](double value, double& low, double& high) {
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  };
  for (int i = 0; i <= kGrid; ++i) {
    for (int j = 0; j <= kGrid; ++j) {
      const Point axis{frame.X().ValueAt(static_cast<double>(i) / kGrid),
                       frame.Y().ValueAt(static_cast<double>(j) / kGrid)};
      const StateResult state = StateAt(kind, axis);
      if (!state) continue;
      widen(state->temperature, span.lowT, span.highT);
      widen(state->pressure, span.lowP, span.highP);
      widen(state->enthalpy, span.lowH, span.highH);
      widen(state->entropy, span.lowS, span.highS);
      widen(state->specificVolume, span.lowV, span.highV);
      if (state->quality) widen(*state->quality, span.lowX, span.highX);
    }
  }
  return span;
}

LineSets LineValuesOf(const View& view, const Frame& frame) {
  if (!view.x && !view.y && view.units == units::UnitChoice()) return LineValues(view.kind);
  return LineValuesFor(SpanOf(view.kind, frame), view.units);
}

Axis XAxisOf(const View& view) { return AxisOf(DiagramOf(view.kind).x, view.x, view); }
Axis YAxisOf(const View& view) { return AxisOf(DiagramOf(view.kind).y, view.y, view); }

StateResult StateAt(DiagramKind kind, Point axisValue) {
  const auto [x, y] = axisValue;
  switch (kind) {
    case DiagramKind::TS:
      return StateFromTSAnyPhase(y, x);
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
