// The lines of a diagram, traced through the states the library computes:
// the saturation line (the dome), isobars, isotherms, lines of constant
// quality, isenthalps, isentropes and the IF97 region boundaries. Each is a
// polyline in the diagram's properties, sampled finely enough that it looks
// smooth on the given frame, and cut where the states end (at the limits of
// the range served) instead of running on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "axis.hpp"
#include "diagram.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::drawing {

enum class Family {
  SaturatedLiquid,
  SaturatedVapour,
  Isobar,
  Isotherm,
  Quality,
  Isenthalp,
  Isentrope,
  Isochore,
  RegionBoundary,
};

struct Curve {
  Family family;
  // The property held constant (bar, K, x, kJ/kg, kJ/(kg K), m3/kg); 0 where none.
  double value;
  std::string label;  // "1 bar", "500 K", "x = 0.5"; empty for the unlabelled lines
  // Connected runs of points in the diagram's properties, in the order of the
  // line's parameter; a run ends where the states end.
  std::vector<std::vector<Point>> pieces;
};

// The values of the lines of each family that a diagram draws.
struct LineSets {
  std::vector<double> isobars;     // bar
  std::vector<double> isotherms;   // K
  std::vector<double> qualities;   // 0 < x < 1
  std::vector<double> isenthalps;  // kJ/kg
  std::vector<double> isentropes;  // kJ/(kg K)
  std::vector<double> isochores;   // m3/kg
};
// The lines of the diagram's own view.
LineSets LineValues(DiagramKind kind);

// What the states in a view span: the least and greatest of each property
// (K, bar, kJ/kg, kJ/(kg K), m3/kg, the quality of the mixtures) over the
// states at a grid of points of the plot (view.hpp: SpanOf).
struct SpanInView {
  double lowT, highT, lowP, highP, lowH, highH, lowS, highS, lowV, highV, lowX, highX;
};

// Round values for a view: about a dozen lines of each family over what
// the view spans, so that a state can be read to about 1 % of the range
// (steps of 1, 2 or 5 times a power of ten; pressures and volumes by
// decades where they span several).
// In the units chosen, each value converted back to the base unit.
LineSets LineValuesFor(const SpanInView& span, const units::UnitChoice& choice);

// A line's label in the units chosen: "1 bar", "500 °F", "x = 0.5",
// "s = 1.5" (its unit in the legend), "1 m³/kg"; empty where the family has
// none.
std::string LabelOf(Family family, double value, const units::UnitChoice& choice);

// The saturated liquid and the saturated vapour lines, from 273.15 K up to
// the critical point, where they meet.
Curve SaturatedLiquidLine(const Diagram& diagram, const Frame& frame);
Curve SaturatedVapourLine(const Diagram& diagram, const Frame& frame);

// The critical point as the saturated states at the critical temperature
// give it.
std::optional<WaterState> CriticalState();

// An isobar from 273.15 K to the highest temperature served at p. Below the
// critical pressure it runs through the compressed liquid to the saturated
// liquid, straight across the dome to the saturated vapour (a mixture's
// properties are linear in the quality), and on through the vapour.
Curve Isobar(const Diagram& diagram, const Frame& frame, double p);

// An isotherm over the pressures from the chart's lowest to 1000 bar (500 bar
// in region 5), through the dome at the saturation pressure below Tc.
Curve Isotherm(const Diagram& diagram, const Frame& frame, double T);

// The states of quality x from 273.15 K to the critical point.
Curve QualityLine(const Diagram& diagram, const Frame& frame, double x);

// The states of one specific volume v (m3/kg) from 273.15 K to the highest
// temperature served: through the dome as a mixture where v lies between the
// saturated liquid's and vapour's.
Curve Isochore(const Diagram& diagram, const Frame& frame, double v);

// The states of one enthalpy (or entropy) over the chart's pressures.
Curve Isenthalp(const Diagram& diagram, const Frame& frame, double h);
Curve Isentrope(const Diagram& diagram, const Frame& frame, double s);

// The path of a step from one state to the next: along the property the two
// share (to 1e-9 relative), tried in the order pressure (a heat exchanger),
// entropy (a turbine, a pump), enthalpy (a throttle), temperature; else, or
// where that line has no states all the way, the straight line between them.
enum class Shared { Pressure, Entropy, Enthalpy, Temperature, Nothing };
struct Step {
  Shared shared;
  std::vector<Point> points;  // in the diagram's properties, from the first state to the second
};
Step ProcessStep(const Diagram& diagram, const Frame& frame, const WaterState& from,
                 const WaterState& to);

// The region boundaries: 623.15 K (regions 1 and 3, from the saturation
// line up), the B23 line (regions 2 and 3) and 1073.15 K (regions 2 and 5).
std::vector<Curve> RegionBoundaries(const Diagram& diagram, const Frame& frame);

// The lines of the families asked for, and the saturation line, in drawing
// order: the region boundaries first, the saturation line last, on top.
std::vector<Curve> AllLines(const Diagram& diagram, const Frame& frame,
                            const std::vector<Family>& families, const LineSets& sets);

}  // namespace vapomatic::drawing
