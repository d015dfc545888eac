/*
 * Holds the fixed table of the four diagrams and answers lookups in it by name and by kind. Each
 * entry pairs two axis specifications, and the quantity in a specification leads, through the
 * switches below, to the matching field of a state, its unit, its title and its symbol. A new
 * quantity needs a case in each of those switches, or it falls through to their neutral defaults.
 */
#include "diagram.hpp"

#include "vapomatic/constants.hpp"

namespace vapomatic::drawing {
namespace {

// The views reach from the lowest temperature served to above the
// region 2-5 boundary, and over the entropies and enthalpies of the whole
// saturation line; the pressure axes span 0.001 bar (below the lowest
// saturation pressure) or less to the highest pressure served.
constexpr double kTopTemperature = 1200.0;      // K
constexpr double kLowestChartPressure = 0.001;  // bar
constexpr double kHighestEntropy = 11.0;        // kJ/(kg K)
constexpr double kHighestEnthalpy = 4500.0;     // kJ/kg

// The specifications are shared, so a quantity has the same default range and scale in each
// diagram that shows it.
constexpr AxisSpec kEntropyAxis{Quantity::Entropy, 0.0, kHighestEntropy, Scale::Linear};
constexpr AxisSpec kEnthalpyAxis{Quantity::Enthalpy, 0.0, kHighestEnthalpy, Scale::Linear};
constexpr AxisSpec kTemperatureAxis{Quantity::Temperature, kMinimumTemperature, kTopTemperature,
                                    Scale::Linear};
// The logarithmic scale needs a lower end above 0.
constexpr AxisSpec kPressureAxis{Quantity::Pressure, kLowestChartPressure, kMaximumPressure,
                                 Scale::Logarithmic};

// The order matters: DiagramNames lists the names in it, and DiagramOf falls back on the first
// entry.
const std::array<Diagram, 4> kDiagrams{{
    {DiagramKind::TS, "ts", "Temperature-entropy (T-s) diagram of water and steam, IAPWS-IF97",
     kEntropyAxis, kTemperatureAxis},
    {DiagramKind::HS, "hs",
     "Enthalpy-entropy (h-s, Mollier) diagram of water and steam, IAPWS-IF97", kEntropyAxis,
     kEnthalpyAxis},
    {DiagramKind::PH, "ph", "Pressure-enthalpy (p-h) diagram of water and steam, IAPWS-IF97",
     kEnthalpyAxis, kPressureAxis},
    {DiagramKind::PT, "pt", "Pressure-temperature (p-T) phase diagram of water, IAPWS-IF97",
     kTemperatureAxis, kPressureAxis},
}};

}  // namespace

const std::array<Diagram, 4>& Diagrams() { return kDiagrams; }

// The match is exact, including case: "ts" is found, "TS" is not. The caller gets a copy of the
// entry.
std::optional<Diagram> DiagramNamed(std::string_view name) {
  for (const Diagram& diagram : kDiagrams) {
    if (diagram.name == name) return diagram;
  }
  return std::nullopt;
}

// Refers into the static table, so the result stays valid for the whole run of the program.
const Diagram& DiagramOf(DiagramKind kind) {
  for (const Diagram& diagram : kDiagrams) {
    if (diagram.kind == kind) return diagram;
  }
  return kDiagrams.front();
}

std::string DiagramNames() {
  std::string names;
  for (const Diagram& diagram : kDiagrams) {
    if (!names.empty()) names += ", ";
    names += diagram.name;
  }
  return names;
}

double ValueOf(const WaterState& state, Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return state.temperature;
    case Quantity::Pressure:
      return state.pressure;
    case Quantity::Enthalpy:
      return state.enthalpy;
    case Quantity::Entropy:
      return state.entropy;
  }
  // Reached just for a value that is none of the enumerators; the same holds for the returns after
  // the other switches.
  return 0.0;
}

// The point is in the units of the state's own fields, not in the user's; Axis converts to the
// display unit when it makes ticks.
Point Coordinates(const Diagram& diagram, const WaterState& state) {
  return {ValueOf(state, diagram.x.quantity), ValueOf(state, diagram.y.quantity)};
}

units::Quantity UnitQuantity(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return units::Quantity::Temperature;
    case Quantity::Pressure:
      return units::Quantity::Pressure;
    case Quantity::Enthalpy:
      return units::Quantity::SpecificEnergy;
    case Quantity::Entropy:
      return units::Quantity::SpecificEntropy;
  }
  return units::Quantity::Dimensionless;
}

// An axis needs an absolute unit, since a gauge pressure goes below 0 under the atmosphere and has
// no logarithm there. A gauge unit is swapped for the absolute one of the same scale, found by
// equal factor and divisor, so gauge bar becomes bar; if there is none, the base unit serves.
const units::Unit& AxisUnit(const units::UnitChoice& choice, units::Quantity quantity) {
  const units::Unit& chosen = choice[quantity];
  if (!chosen.gauge) return chosen;
  for (const units::Unit& unit : units::UnitsOf(quantity)) {
    if (!unit.gauge && unit.factor == chosen.factor && unit.divisor == chosen.divisor) return unit;
  }
  return units::BaseUnit(quantity);
}

// Turns "m^3" into "m³". A caret before anything but 2 or 3, or at the end of the text, is copied
// unchanged.
std::string PrettySymbol(std::string_view symbol) {
  std::string text;
  for (std::size_t i = 0; i < symbol.size(); ++i) {
    if (symbol[i] == '^' && i + 1 < symbol.size() &&
        (symbol[i + 1] == '2' || symbol[i + 1] == '3')) {
      text += symbol[i + 1] == '2' ? "\u00b2" : "\u00b3";
      // Steps over the digit, which the superscript has already replaced.
      ++i;
    } else {
      text += symbol[i];
    }
  }
  return text;
}

// The unit in brackets comes from AxisUnit, so the title agrees with an axis that displays that
// same unit, even when the user chose a gauge one.
std::string AxisTitle(Quantity quantity, const units::UnitChoice& choice) {
  std::string_view name;
  switch (quantity) {
    case Quantity::Temperature:
      name = "Temperature T";
      break;
    case Quantity::Pressure:
      name = "Pressure p";
      break;
    case Quantity::Enthalpy:
      name = "Specific enthalpy h";
      break;
    case Quantity::Entropy:
      name = "Specific entropy s";
      break;
  }
  return std::string(name) + " [" + PrettySymbol(AxisUnit(choice, UnitQuantity(quantity)).symbol) +
         "]";
}

std::string_view Symbol(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return "T";
    case Quantity::Pressure:
      return "p";
    case Quantity::Enthalpy:
      return "h";
    case Quantity::Entropy:
      return "s";
  }
  return {};
}

// These are the units in which the axis ranges above are written, whatever the user has chosen;
// AxisTitle is the one that follows the choice.
std::string_view Unit(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return "K";
    case Quantity::Pressure:
      return "bar";
    case Quantity::Enthalpy:
      return "kJ/kg";
    case Quantity::Entropy:
      return "kJ/(kg K)";
  }
  return {};
}

}  // namespace vapomatic::drawing
