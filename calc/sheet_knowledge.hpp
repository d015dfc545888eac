// The spreadsheet functions' one door to what app/ knows: which outputs,
// input pairs and units there are, and how each is read. Everything the
// functions need of those tables passes through here, so that the sheet
// names and converts exactly as the other front ends do.
#pragma once

#include <string>
#include <string_view>
#include <vapomatic/state.hpp>
#include <variant>

#include "app/input_pairs.hpp"
#include "app/quantities.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"

namespace vapomatic::calc {

struct OutputChoice {
  const app::StateOutput* output;
};

struct PairChoice {
  const app::InputPairInfo* info;  // its fields, its state functions
};

// The units of one call: a unit for every quantity.
using UnitChoice = units::UnitChoice;

// The choice, or a message that names the valid names.
[[nodiscard]] std::variant<OutputChoice, std::string> FindOutput(std::string_view name);
[[nodiscard]] std::variant<PairChoice, std::string> FindPair(std::string_view name);
// A unit system ("si", "si-celsius", "us") and QUANTITY=UNIT items over it,
// apart by semicolons or commas, in any order: "us; energy=kJ/kg". QUANTITY
// is a quantity's key ("energy") or the name or symbol of an output of it
// ("enthalpy", "h"); an empty text is "si", the library's own units.
[[nodiscard]] std::variant<UnitChoice, std::string> FindUnits(std::string_view text);

// "T, p, density (rho), ...": every output's name and symbol, for a message.
[[nodiscard]] std::string OutputNames();

// An input in the call's units, in the library's.
[[nodiscard]] double ToLibrary(const UnitChoice& units, units::Quantity quantity, double value);

// An output in the library's units, in the call's.
[[nodiscard]] double FromLibrary(const UnitChoice& units, const app::StateOutput& output,
                                 double value);

// The saturation functions' temperature and pressure.
[[nodiscard]] double TemperatureFromLibrary(const UnitChoice& units, double kelvin);
[[nodiscard]] double PressureFromLibrary(const UnitChoice& units, double bar);

}  // namespace vapomatic::calc
