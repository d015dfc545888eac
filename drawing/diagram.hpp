// The four diagrams: which property runs along which axis, the part of the
// plane each shows by default, and the names and titles they go by.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/quantities.hpp"
#include "app/units.hpp"
#include "axis.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::drawing {

enum class Quantity { Temperature, Pressure, Enthalpy, Entropy };

enum class DiagramKind { TS, HS, PH, PT };

struct AxisSpec {
  Quantity quantity;
  double minimum;
  double maximum;
  Scale scale;
};

struct Diagram {
  DiagramKind kind;
  std::string_view name;   // as --diagram takes it
  std::string_view title;  // says what the picture is
  AxisSpec x;
  AxisSpec y;
};

// In the order --help lists them.
const std::array<Diagram, 4>& Diagrams();

// The diagram of a --diagram name ("ts", "hs", "ph", "pt"), if any.
std::optional<Diagram> DiagramNamed(std::string_view name);
const Diagram& DiagramOf(DiagramKind kind);

// "ts, hs, ph, pt", for messages.
std::string DiagramNames();

// The value of a quantity at a state, in the chart's units (K, bar, kJ/kg,
// kJ/(kg K)).
double ValueOf(const WaterState& state, Quantity quantity);

// The state's place in the diagram's plane: (x, y) in property units.
Point Coordinates(const Diagram& diagram, const WaterState& state);

// The quantity of the unit tables that a diagram's quantity is.
units::Quantity UnitQuantity(Quantity quantity);

// The unit an axis of that quantity is drawn in: the chosen one, or for a
// gauge pressure (which a logarithmic axis cannot show) the absolute one
// of its size.
const units::Unit& AxisUnit(const units::UnitChoice& choice, units::Quantity quantity);

// A unit's symbol as a chart writes it: "m³/kg" for "m^3/kg".
std::string PrettySymbol(std::string_view symbol);

// "Specific entropy s [kJ/(kg K)]" and the like, for an axis title in the
// chosen units.
std::string AxisTitle(Quantity quantity, const units::UnitChoice& choice);

// The symbol and the unit of a quantity: "s", "kJ/(kg K)".
std::string_view Symbol(Quantity quantity);
std::string_view Unit(Quantity quantity);

}  // namespace vapomatic::drawing
