// What a chart shows: the diagram, the part of its plane in view, which
// families of lines it carries, the user's states and how they are drawn.
// A view is plain data; chart.hpp lays it out and paints it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "axis.hpp"
#include "diagram.hpp"
#include "isolines.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::drawing {

// A state of the user's, with the line of the input it came from and the
// name it is labelled by (empty: the line's number).
struct UserState {
  WaterState state;
  long line;
  std::string name;
};

// The values an axis spans, in the axis's units; minimum < maximum, both
// above 0 on a pressure axis.
struct AxisRange {
  double minimum;
  double maximum;
};

// A view's values (its ranges, the points the API maps) are in the
// library's base units: K, bar, kJ/kg, kJ/(kg K). Its units change only
// what the chart writes: the ticks are round numbers of them and the axes'
// titles, the lines' labels and the legend name them.
struct View {
  DiagramKind kind = DiagramKind::TS;
  // The part of the plane in view; where empty, the diagram's own view,
  // widened so that it takes in every one of the states.
  std::optional<AxisRange> x;
  std::optional<AxisRange> y;
  // The families of lines drawn besides the saturation line; where empty,
  // the diagram's own (DefaultFamilies).
  std::optional<std::vector<Family>> families;
  std::vector<UserState> states;  // in their order along the process
  bool joinStates = false;        // a line from each state to the next
  bool labelStates = false;       // each state labelled by its name or line
  std::string title;              // where empty, the diagram's own
  units::UnitChoice units;        // the base units unless chosen
};

// A view by name, as --view takes it: a diagram and its window.
struct NamedView {
  std::string_view name;
  std::string_view description;  // for a help text
  DiagramKind kind;
  AxisRange x;
  AxisRange y;
};
const std::vector<NamedView>& NamedViews();
const NamedView* FindNamedView(std::string_view name);

// Why a range cannot be an axis's ("is empty", "must lie above 0 on a
// logarithmic axis"), or nothing.
std::optional<std::string> RangeProblem(const AxisRange& range, Scale scale);

// What the states in the frame span (see SpanInView).
SpanInView SpanOf(DiagramKind kind, const Frame& frame);

// The values of the lines a view draws: the diagram's own for its own view
// in the base units, else round steps in the view's units over what it
// spans.
LineSets LineValuesOf(const View& view, const Frame& frame);

// The families of lines by the names --isolines takes: "isobars",
// "isotherms", "isochores", "isenthalps", "isentropes", "qualities",
// "boundaries" (the IF97 region boundaries).
std::optional<Family> FamilyNamed(std::string_view name);
std::string FamilyNames();  // "isobars, isotherms, ..." for messages

// The families a diagram carries by default.
std::vector<Family> DefaultFamilies(DiagramKind kind);

// The view's axes: its ranges, or the diagram's widened to take in the
// states.
Axis XAxisOf(const View& view);
Axis YAxisOf(const View& view);

// The state at a point of the diagram's plane (x, y in the base units),
// through the library's pairs: from (s, T) on T-s (StateFromTS; where near
// 273.15 K one point belongs to several liquid states, the liquid's a phase
// hint picks), (h, s) on h-s, (p, h) on p-h, (T, p) on p-T; an error where
// no state of the range has those values.
StateResult StateAt(DiagramKind kind, Point axisValue);

}  // namespace vapomatic::drawing
