// The options by which the command-line front ends read files of states:
// the units of the fields (--units, --unit, --temperature-unit,
// --pressure-unit, --atmosphere), the layout of a line (--delimiter,
// --decimal-comma, --columns) and the digits written (--digits). The batch
// tool and the chart take them alike, with the same values, the same
// messages and the same lines in their help, all from here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/units.hpp"

namespace vapomatic::app {

// --columns A,B: two 1-based positions, or two of the header's names.
struct ColumnSpec {
  std::array<std::size_t, 2> positions{};  // 0-based
  std::array<std::string, 2> names;        // as given, for either kind
  bool byName = false;
};

// A unit for one quantity, in the input, the output or both.
struct UnitOverride {
  const units::Unit* unit;
  bool input;
  bool output;
};

// What the reading options of one command line said.
struct ReadingOptions {
  // The units: a system, then each override in the order given.
  const units::UnitSystem* system = &units::kUnitSystems.front();
  std::vector<UnitOverride> overrides;
  std::optional<double> atmosphere;  // in the input's pressure unit, absolute
  char delimiter = ',';
  bool delimiterGiven = false;
  bool decimalComma = false;
  std::optional<ColumnSpec> columns;
};

// Takes one reading option (--units, --unit, --temperature-unit,
// --pressure-unit, --atmosphere, --delimiter, --decimal-comma, --columns)
// with its value, from inlineValue or the cursor; false for any other
// option, and for a flag given "=VALUE". A wrong value is a UsageError.
bool TakeReadingOption(ReadingOptions& options, ArgumentCursor& cursor, std::string_view option,
                       std::optional<std::string_view> inlineValue);

// Each option's value, or a UsageError that says what it takes.
[[nodiscard]] const units::UnitSystem& ParseUnitSystem(std::string_view name);  // --units
// "enthalpy=Btu/lbm": the quantity by its key or by an output of it
// (QuantityNamed in app/state_outputs.hpp).
[[nodiscard]] const units::Unit& ParseUnitOverride(std::string_view text);  // --unit
// A unit of that quantity by its symbol, name or alias, in any letter case;
// the message lists the quantity's units, and names the quantity a unit of
// another is of.
[[nodiscard]] const units::Unit& ParseUnitOf(std::string_view option, units::Quantity quantity,
                                             std::string_view name);
[[nodiscard]] double ParseAtmosphere(std::string_view text);  // above 0
// One usable character (IsUsableDelimiter); "\t" and "tab" name a tab,
// which is hard to type as an argument.
[[nodiscard]] char ParseDelimiter(std::string_view option, std::string_view text);
[[nodiscard]] ColumnSpec ParseColumns(std::string_view text);
[[nodiscard]] int ParseDigits(std::string_view text);  // 1 to kMostDigits

// The units of the input and of the output: the system's, each override
// over them, and the atmosphere of gauge pressures.
struct ChosenUnits {
  units::UnitChoice input;
  units::UnitChoice output;
};
[[nodiscard]] ChosenUnits ChooseUnits(const ReadingOptions& options);

// The input's delimiter: a decimal comma asks another than "," (";" unless
// one is given).
[[nodiscard]] char InputDelimiter(const ReadingOptions& options);

// The help lines of the reading options, in the layout of the tools' help
// (the option at column 2, its text at column 27, 79 columns at most).
// unitsOf completes "the units of ..." ("every input and output"); a front
// end that writes numbers says so, for what --decimal-comma does to them.
[[nodiscard]] std::string UnitOptionsHelp(std::string_view unitsOf);
[[nodiscard]] std::string LayoutOptionsHelp(bool writesNumbers);
[[nodiscard]] std::string DigitsOptionHelp();
// The section that lists every quantity's key and its units, after a line
// that says so.
[[nodiscard]] std::string UnitsHelp();

// Pads a help text's first column to width, or starts a new line when it
// is longer.
[[nodiscard]] std::string HelpEntry(std::string first, std::size_t width, std::string_view rest);
// Cuts a list at its ", " to lines of at most width characters, each
// indented by indent.
[[nodiscard]] std::string HelpWrapped(std::string_view list, std::size_t indent, std::size_t width);

}  // namespace vapomatic::app
