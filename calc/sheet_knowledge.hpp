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

namespace vapomatic::calc {

struct OutputChoice {
  const app::StateOutput* output;
};

struct PairChoice {
  const app::InputPairInfo* info;  // its fields, its state functions
};

// The units of one call. Until the unit systems reach app/, "si" (the
// library's own units: K, bar, kJ/kg, ...) is the only one.
struct UnitChoice {};

// The choice, or a message that names the valid names.
[[nodiscard]] std::variant<OutputChoice, std::string> FindOutput(std::string_view name);
[[nodiscard]] std::variant<PairChoice, std::string> FindPair(std::string_view name);
[[nodiscard]] std::variant<UnitChoice, std::string> FindUnits(std::string_view text);

// An input in the call's units, in the library's.
[[nodiscard]] double ToLibrary(const UnitChoice& units, units::Quantity quantity, double value);

// An output in the library's units, in the call's.
[[nodiscard]] double FromLibrary(const UnitChoice& units, const app::StateOutput& output,
                                 double value);

// The saturation functions' temperature and pressure.
[[nodiscard]] double TemperatureFromLibrary(const UnitChoice& units, double kelvin);
[[nodiscard]] double PressureFromLibrary(const UnitChoice& units, double bar);

}  // namespace vapomatic::calc
