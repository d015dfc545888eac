/*
 * Turns command-line options into a ReadingOptions and composes the help text that describes them.
 * TakeReadingOption matches one option, has a parser check its value and stores the result; a
 * parser that throws UsageError leaves the options as they were. ChooseUnits and InputDelimiter
 * combine what was stored, so they belong after the whole command line has been read, when the
 * order of the options no longer matters. The help functions build their entries from HelpEntry,
 * HelpWrapped and Continued, which share one column layout.
 */
#include "app/reading_options.hpp"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include "app/lines.hpp"
#include "app/numbers.hpp"
#include "app/state_outputs.hpp"

namespace vapomatic::app {
namespace {

// Strips spaces and tabs alone. The early return for a blank text keeps npos out of the length
// computed from the last character. The result is a view into the argument, so it lives no longer
// than that text.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The help's layout: options from column 2, their text from column 27.
constexpr std::size_t kTextColumn = 27;
constexpr std::size_t kWidth = 79;

std::string Option(std::string first, std::string_view text) {
  return HelpEntry("  " + std::move(first), kTextColumn, text);
}

// A text of several lines under an option, each starting at the text's
// column.
std::string Continued(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(kTextColumn, ' ').append(line).append("\n");
  }
  return text;
}

}  // namespace

const units::UnitSystem& ParseUnitSystem(std::string_view name) {
  if (const units::UnitSystem* system = units::FindUnitSystem(name)) return *system;
  throw UsageError("--units: unknown unit system \"" + std::string(name) +
                   "\"; the systems: " + units::UnitSystemNames());
}

const units::Unit& ParseUnitOverride(std::string_view text) {
  // The first equals sign splits the text, so a later one would count as part of the unit's name.
  const auto equals = text.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("--unit takes QUANTITY=UNIT, such as enthalpy=Btu/lbm, not \"" +
                     std::string(text) + "\"");
  }
  // A scratch choice lets ChooseUnit check the quantity and the unit together; an empty problem
  // means that both were found.
  units::UnitChoice choice;
  const std::string problem = ChooseUnit(text.substr(0, equals), text.substr(equals + 1), choice);
  if (!problem.empty()) throw UsageError("--unit: " + problem);
  // The optional cannot be empty here: ChooseUnit has just resolved the same key through
  // QuantityNamed.
  return choice[*QuantityNamed(text.substr(0, equals))];
}

const units::Unit& ParseUnitOf(std::string_view option, units::Quantity quantity,
                               std::string_view name) {
  if (const units::Unit* unit = units::FindUnit(quantity, name)) return *unit;
  throw UsageError(std::string(option) + ": " + units::NoUnitMessage(quantity, name));
}

double ParseAtmosphere(std::string_view text) {
  const FieldNumber number = ReadNumber(text);
  // The negated comparison refuses a NaN along with zero and negative values, which a plain "value
  // <= 0.0" would not. The number is still in the user's unit here; ChooseUnits converts it once
  // the pressure unit is settled.
  if (!number.problem.empty() || !(number.value > 0.0)) {
    throw UsageError("--atmosphere takes a pressure above 0, not \"" + std::string(text) + "\"");
  }
  return number.value;
}

char ParseDelimiter(std::string_view option, std::string_view text) {
  // The first form is a backslash and a t, two characters as typed. A real tab character has
  // length one and falls to the next test.
  if (text == "\\t" || text == "tab") return '\t';
  if (text.size() == 1 && IsUsableDelimiter(text.front())) return text.front();
  throw UsageError(std::string(option) +
                   " takes one character that cannot be part of a number or a quote, such as "
                   "\";\" or a tab, not \"" +
                   std::string(text) + "\"");
}

ColumnSpec ParseColumns(std::string_view text) {
  const auto comma = text.find(',');
  // Without a comma, substr(0, npos) is the whole text and the second item stays empty; the check
  // below refuses that case.
  const std::array<std::string_view, 2> items = {
      TrimBlanks(text.substr(0, comma)),
      comma == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(comma + 1))};
  // Exactly one comma with something on each side passes: "2," fails on its empty second item, and
  // "T,p,x" because the second item still holds a comma.
  if (comma == std::string_view::npos || items[0].empty() || items[1].empty() ||
      items[1].find(',') != std::string_view::npos) {
    throw UsageError(
        "--columns takes two fields, by position or by the header's name, such as "
        "\"2,3\" or \"T,p\", not \"" +
        std::string(text) + "\"");
  }
  ColumnSpec columns;
  std::array<bool, 2> numbers{};
  for (std::size_t i = 0; i < 2; ++i) {
    std::size_t position = 0;
    const char* end = items[i].data() + items[i].size();
    const auto [stop, error] = std::from_chars(items[i].data(), end, position);
    // An item counts as a position only if the digits use it up entirely, so "2x" and "-1" are
    // names.
    numbers[i] = error == std::errc{} && stop == end;
    // Zero must be refused before the subtraction below, which would wrap round in an unsigned
    // type.
    if (numbers[i] && (position < 1 || position > kMaxLineBytes)) {
      throw UsageError("--columns: a position counts from 1, not \"" + std::string(items[i]) +
                       "\"");
    }
    // "2,3" is stored as 1 and 2. For a name the stored position means nothing ("T" leaves 0,
    // which wraps to the largest size_t), so byName has to be read first.
    columns.positions[i] = position - 1;
    columns.names[i] = std::string(items[i]);
  }
  if (numbers[0] != numbers[1]) {
    throw UsageError("--columns takes two positions or two names, not one of each");
  }
  // The parsed numbers are compared, not the texts, so "2,02" is refused as well as "2,2".
  if (numbers[0] && columns.positions[0] == columns.positions[1]) {
    throw UsageError("--columns names one field twice");
  }
  columns.byName = !numbers[0];
  return columns;
}

int ParseDigits(std::string_view text) {
  int digits = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, digits);
  // The whole text must be used, so "6.5" is refused, as is a number too large for an int. Zero is
  // refused too, because in NumberFormat it stands for the shortest form and not for a count of
  // digits.
  if (error != std::errc{} || stop != end || digits < 1 || digits > kMostDigits) {
    throw UsageError("--digits takes a whole number from 1 to " + std::to_string(kMostDigits) +
                     ", not \"" + std::string(text) + "\"");
  }
  return digits;
}

// The cursor is asked for a value only in a branch that has matched, so a false result means that
// nothing was taken from it and options is unchanged; the caller can go on to try its own options.
bool TakeReadingOption(ReadingOptions& options, ArgumentCursor& cursor, std::string_view option,
                       std::optional<std::string_view> inlineValue) {
  using units::Quantity;
  if (option == "--decimal-comma") {
    if (inlineValue) return false;
    options.decimalComma = true;
  } else if (option == "--units") {
    options.system = &ParseUnitSystem(cursor.Value(option, inlineValue));
  } else if (option == "--unit") {
    options.overrides.push_back(
        {&ParseUnitOverride(cursor.Value(option, inlineValue)), true, true});
  } else if (option == "--temperature-unit") {
    // Marked for the input alone: this changes how temperatures are read and leaves the output's
    // unit as it was, unlike --unit, which sets both.
    options.overrides.push_back(
        {&ParseUnitOf(option, Quantity::Temperature, cursor.Value(option, inlineValue)), true,
         false});
  } else if (option == "--pressure-unit") {
    options.overrides.push_back(
        {&ParseUnitOf(option, Quantity::Pressure, cursor.Value(option, inlineValue)), true, false});
  } else if (option == "--atmosphere") {
    options.atmosphere = ParseAtmosphere(cursor.Value(option, inlineValue));
  } else if (option == "--delimiter") {
    options.delimiter = ParseDelimiter(option, cursor.Value(option, inlineValue));
    // Kept apart from the character because a "," that was asked for and the default "," are
    // treated differently by InputDelimiter.
    options.delimiterGiven = true;
  } else if (option == "--columns") {
    options.columns = ParseColumns(cursor.Value(option, inlineValue));
  } else {
    return false;
  }
  return true;
}

// The order of the steps matters: the system first, then the overrides as given, then the
// atmosphere, whose number is read in the input's pressure unit as the overrides have left it.
ChosenUnits ChooseUnits(const ReadingOptions& options) {
  ChosenUnits chosen{units::ChoiceOf(*options.system), units::ChoiceOf(*options.system)};
  for (const UnitOverride& unit : options.overrides) {
    if (unit.input) chosen.input.Set(*unit.unit);
    if (unit.output) chosen.output.Set(*unit.unit);
  }
  if (options.atmosphere) {
    // Given in the pressure unit, as an absolute pressure.
    units::Unit absolute = chosen.input[units::Quantity::Pressure];
    // This is a copy, so the chosen unit keeps its gauge flag. With --pressure-unit kPag,
    // --atmosphere 100 thus means 100 kPa absolute, or 1 bar, and not 100 kPa above an atmosphere
    // that is only now being set.
    absolute.gauge = false;
    const double bar = units::ToBase(*options.atmosphere, absolute);
    // A finite number can still overflow in the conversion to bar.
    if (!std::isfinite(bar)) throw UsageError("--atmosphere: the pressure is beyond a double");
    chosen.input.SetAtmosphere(bar);
    chosen.output.SetAtmosphere(bar);
  }
  return chosen;
}

// With a decimal comma, "373,15" would be split in two at a "," delimiter. The default therefore
// gives way to ";", while a "," asked for by the user is an error.
char InputDelimiter(const ReadingOptions& options) {
  if (!options.decimalComma) return options.delimiter;
  if (!options.delimiterGiven) return ';';
  if (options.delimiter == ',') {
    throw UsageError("--decimal-comma takes another --delimiter than \",\"");
  }
  return options.delimiter;
}

std::string HelpEntry(std::string first, std::size_t width, std::string_view rest) {
  // The + 1 keeps at least one blank between the columns: at width 27, a first part of 26
  // characters is padded by one, and one of 27 moves the text to a new line. It also means that
  // the resize below can only lengthen the string, never cut it.
  if (first.size() + 1 > width) {
    first.append("\n").append(width, ' ');
  } else {
    first.resize(width, ' ');
  }
  return first.append(rest).append("\n");
}

std::string HelpWrapped(std::string_view list, std::size_t indent, std::size_t width) {
  std::string text(indent, ' ');
  std::size_t lineStart = 0;
  for (std::string_view rest = list; !rest.empty();) {
    const auto comma = rest.find(", ");
    // The item keeps its comma, and the blank after it is dropped (comma + 1 here, comma + 2
    // below); a blank is put back only when the next item stays on the same line.
    std::string_view item =
        rest.substr(0, comma == std::string_view::npos ? rest.size() : comma + 1);
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 2);
    // The first test asks whether the line already holds an item, so one that is too long gets a
    // line to itself, past the width, instead of leaving an empty line before it. The + 1 is the
    // joining blank: at width 79, a line of 70 takes an item of 8 but not one of 9.
    if (text.size() - lineStart > indent && text.size() - lineStart + item.size() + 1 > width) {
      text.append("\n");
      lineStart = text.size();
      text.append(indent, ' ');
    } else if (text.size() - lineStart > indent) {
      text.append(" ");
    }
    text.append(item);
  }
  return text.append("\n");
}

std::string UnitOptionsHelp(std::string_view unitsOf) {
  std::string text = Option("--units SYSTEM", "the units of " + std::string(unitsOf)) +
                     Continued({"(default si):"});
  for (const units::UnitSystem& system : units::kUnitSystems) {
    // The description is wrapped as part of the list, so it can break only at a ", " of its own,
    // and its last words stay on one line with the first symbol.
    text += std::string(kTextColumn + 2, ' ') + std::string(system.name) + ":\n" +
            HelpWrapped(std::string(system.description) + ": " + units::SymbolsOf(system),
                        kTextColumn + 4, kWidth);
  }
  text += Option("--unit QUANTITY=UNIT", "the unit of one quantity over the system's (may") +
          Continued({"be given more than once): --unit enthalpy=Btu/lbm,",
                     "--unit pressure=psig; QUANTITY is the name of an",
                     "output of it (h, enthalpy) or one of these keys:"}) +
          HelpWrapped(units::QuantityKeys(), kTextColumn, kWidth);
  text += Option("--atmosphere P", "the atmosphere that gauge pressures (barg, kPag,") +
          Continued(
              {"psig) are measured from, in the pressure unit", "(absolute); default 1.01325 bar"});
  text += Option("--temperature-unit NAME", "the unit of the input's temperatures, one of:") +
          HelpWrapped(units::UnitList(units::Quantity::Temperature, true), kTextColumn, kWidth);
  text += Option("--pressure-unit NAME", "the unit of the input's pressures, one of:") +
          HelpWrapped(units::UnitList(units::Quantity::Pressure, true), kTextColumn, kWidth);
  return text + Continued({"Unit names are taken in any letter case."});
}

std::string LayoutOptionsHelp(bool writesNumbers) {
  // The raw strings keep "\t" as a backslash and a t in the help, the form that ParseDelimiter
  // accepts.
  std::string text = Option("--delimiter C", "the character between the input's fields (default") +
                     Continued({R"(",", or ";" with --decimal-comma), such as ";" or a)",
                                R"(tab (also given as "\t" or "tab"))"});
  // One sentence runs from the option's first line into the continued ones, so both choices must
  // test the same flag and be edited together.
  text +=
      Option("--decimal-comma", writesNumbers
                                    ? "read numbers with a decimal comma (\"373,15\") and"
                                    : "read numbers with a decimal comma (\"373,15\"); the") +
      (writesNumbers
           ? Continued({"write them with one; the input's delimiter must",
                        "then be another character (\";\" by default), and",
                        "the output's fields are separated by \";\""})
           : Continued({"input's delimiter must then be another character", "(\";\" by default)"}));
  text += Option("--columns A,B", "take the two inputs from these fields of a wider") +
          Continued({"line, by 1-based position (\"2,3\") or by the",
                     "header's names (\"T,p\"; the first line is then the", "header)"});
  return text;
}

std::string UnitsHelp() {
  std::string text =
      "Units, by quantity (QUANTITY key: the units, each symbol followed by its\n"
      "other names; the first is the library's own):\n";
  for (const units::QuantityInfo& quantity : units::kQuantities) {
    // Pure numbers have no unit to choose, and QuantityNamed likewise refuses an output of that
    // quantity.
    if (quantity.quantity == units::Quantity::Dimensionless) continue;
    // The full name is added only where it differs from the key: "temperature:", but "energy
    // (specific energy):".
    text += "  " + std::string(quantity.key) +
            (quantity.key == quantity.name ? "" : " (" + std::string(quantity.name) + ")") + ":\n";
    text += HelpWrapped(units::UnitList(quantity.quantity), 4, kWidth);
  }
  return text;
}

std::string DigitsOptionHelp() {
  // The limit shown is the constant that ParseDigits checks. The concatenated string is a
  // temporary that the list refers to only by a view; it lasts until the full expression ends, and
  // Continued has copied it by then.
  return Option("--digits N", "write every number correctly rounded to N") +
         Continued(
             {"significant digits (1 to " + std::to_string(kMostDigits) + "); without it, the",
              "shortest text that reads back to the same double"});
}

}  // namespace vapomatic::app
