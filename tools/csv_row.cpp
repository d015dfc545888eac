// The CSV header and the row of one state.
#include <array>
#include <optional>
#include <string>

#include "app/numbers.hpp"
#include "app/outputs.hpp"
#include "app/state_outputs.hpp"
#include "columns.hpp"
#include "table.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::table {
namespace {

// The window's ten give -1 outside the range a property serves: a marker,
// not a value, so no unit applies to it.
constexpr double OutsideTheRange = -1.0;

// The comparison with the marker is exact and comes before the conversion, so -1 leaves as -1 in
// every unit. Only the window's ten pass through here: TenValues converts the temperature and the
// pressure with FromBase directly, so an input that happens to be -1 is not taken for the marker.
double InOutputUnit(double value, units::Quantity quantity, const OutputFormat& output) {
  if (value == OutsideTheRange) return value;
  return output.units.FromBase(value, quantity);
}

// Whether a number given in an input's unit is in the output's unit too,
// and so written as given: converted there and back ((25 + 273.15) - 273.15
// is not 25 in doubles) it would lose its last digits.
bool SameUnit(const app::LineFormat& input, const OutputFormat& output, units::Quantity quantity) {
  // Units are compared by address, not by symbol or factor: an equal unit held in another object
  // counts as different, and the number is then converted. The null check must stay first, because
  // the right side dereferences input.units.
  return input.units != nullptr && &(*input.units)[quantity] == &output.units[quantity];
}

void AppendHeaderField(std::string_view name, std::string_view unit, std::string& header) {
  header.append(name);
  if (!unit.empty()) header.append(" [").append(unit).append("]");
}

// Reads index 0 as the temperature and index 1 as the pressure, in both line.given (as typed) and
// line.values (base units), so it fits only lines whose fields come in that order.
std::array<double, detail::kTenColumns> TenValues(const app::InputLine& line,
                                                  const StateProperties& properties,
                                                  bool temperatureAsGiven, bool pressureAsGiven,
                                                  const OutputFormat& output) {
  std::array<double, detail::kTenColumns> values{};
  values[0] = temperatureAsGiven
                  ? line.given[0]
                  : output.units.FromBase(line.values[0], units::Quantity::Temperature);
  values[1] = pressureAsGiven ? line.given[1]
                              : output.units.FromBase(line.values[1], units::Quantity::Pressure);
  for (std::size_t k = 0; k < app::kOutputCount; ++k) {
    const app::Output& column = app::kOutputs[k];
    // The first two places hold the temperature and the pressure, so output k lands at 2 + k.
    // HeaderLine walks app::kOutputs in the same order, which keeps names above their values.
    values[2 + k] = InOutputUnit(properties.*column.field, column.quantity, output);
  }
  return values;
}

void AppendColumns(const std::array<double, detail::kTenColumns>& values,
                   const OutputFormat& output, std::string& row) {
  // A flag rather than a test for an empty row, since the caller's string may already hold a
  // prefix or earlier rows.
  bool first = true;
  for (const double value : values) {
    if (!first) row += output.delimiter;
    first = false;
    app::AppendNumber(value, output.numbers, row);
  }
  row += '\n';
}

std::string StateHeader(const std::vector<const app::StateOutput*>& outputs,
                        const OutputFormat& format) {
  std::string header;
  for (const app::StateOutput* output : outputs) {
    if (!header.empty()) header += format.delimiter;
    AppendHeaderField(output->name, output->UnitIn(format.units), header);
  }
  return header;
}

void AppendStateField(const WaterState& state, const app::StateOutput& column,
                      const detail::GivenInputs& given, const OutputFormat& output,
                      std::string& row) {
  if (column.kind != app::OutputKind::Number) {
    app::AppendStateOutput(state, column, output.units, output.numbers, row);
    return;
  }
  // A state without this value appends nothing. AppendStateRow has already written the delimiter,
  // so the column stays as an empty field, as in "1,,3", and later columns keep their places.
  if (const std::optional<double> value = detail::StateNumber(state, column, given, output)) {
    app::AppendNumber(*value, output.numbers, row);
  }
}

}  // namespace

namespace detail {

std::array<double, kTenColumns> TenColumnValues(const app::InputLine& line,
                                                const StateProperties& properties,
                                                const app::LineFormat& input,
                                                const OutputFormat& output) {
  // The two units are judged separately: a row can carry the temperature as given and the pressure
  // converted.
  return TenValues(line, properties, SameUnit(input, output, units::Quantity::Temperature),
                   SameUnit(input, output, units::Quantity::Pressure), output);
}

std::array<double, kTenColumns> TenColumnValues(const app::InputLine& line,
                                                const StateProperties& properties,
                                                const OutputFormat& output) {
  return TenValues(line, properties, false, false, output);
}

// Goes by the quantity of each field, not by its position: where a pair has the temperature
// second, given[1] becomes given.temperature. Fields of other quantities are passed over, and what
// is not found stays empty, which makes StateNumber convert the state's own value.
GivenInputs GivenInOutputUnits(const app::InputLine& line, const app::LineFormat& input,
                               const OutputFormat& output) {
  GivenInputs given;
  const auto& fields = app::InfoOf(input.pair).fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!SameUnit(input, output, fields[i].quantity)) continue;
    if (fields[i].quantity == units::Quantity::Temperature) given.temperature = line.given[i];
    if (fields[i].quantity == units::Quantity::Pressure) given.pressure = line.given[i];
  }
  return given;
}

std::optional<double> StateNumber(const WaterState& state, const app::StateOutput& column,
                                  const GivenInputs& given, const OutputFormat& output) {
  // The given number is matched by the column's exact name. If "T" or "p" were renamed in the
  // table of outputs, the column would quietly fall back to the converted value.
  if (column.name == "T" && given.temperature) return given.temperature;
  if (column.name == "p" && given.pressure) return given.pressure;
  const std::optional<double> value = column.read(state);
  if (!value) return std::nullopt;
  return column.FromBase(*value, output.units);
}

}  // namespace detail

std::string HeaderLine(const OutputFormat& format, app::InputPair pair) {
  std::string header;
  const char delimiter = format.delimiter;
  if (format.fileNames) header.append("file").append(1, delimiter);
  if (format.lineNumbers) header.append("line").append(1, delimiter);
  for (const std::string& kept : format.keptNames) {
    // Kept names are free text and may contain the delimiter or quotes, so they go through
    // AppendField. A delimiter can follow each one because value columns come after them.
    AppendField(kept, header, delimiter);
    header += delimiter;
  }
  const std::vector<const app::StateOutput*> outputs = StateOutputsOf(pair, format);
  // An empty list means the temperature, the pressure and the window's ten, which the rest of the
  // function names.
  if (!outputs.empty()) return header + StateHeader(outputs, format) + "\n";
  AppendHeaderField("temperature", format.units[units::Quantity::Temperature].symbol, header);
  header += delimiter;
  AppendHeaderField("pressure", format.units[units::Quantity::Pressure].symbol, header);
  for (const app::Output& column : app::kOutputs) {
    header += delimiter;
    AppendHeaderField(column.name, format.units[column.quantity].symbol, header);
  }
  return header + "\n";
}

// A number given in the output's unit is written as given, not converted
// there and back ((25 + 273.15) - 273.15 is not 25 in doubles).
void AppendRow(const app::InputLine& line, const app::LineFormat& input, const OutputFormat& output,
               std::string& row) {
  AppendRow(line, EvaluateState(line.values[0], line.values[1]), input, output, row);
}

void AppendRow(const app::InputLine& line, const StateProperties& properties,
               const app::LineFormat& input, const OutputFormat& output, std::string& row) {
  AppendColumns(detail::TenColumnValues(line, properties, input, output), output, row);
}

void AppendRow(const app::InputLine& line, std::string& row) {
  const OutputFormat output;
  AppendColumns(
      detail::TenColumnValues(line, EvaluateState(line.values[0], line.values[1]), output), output,
      row);
}

std::vector<const app::StateOutput*> DefaultStateOutputs() {
  std::vector<const app::StateOutput*> outputs;
  outputs.reserve(kDefaultStateOutputNames.size());
  for (const std::string_view name : kDefaultStateOutputNames) {
    // Each default name must be one that FindStateOutput knows, since StateHeader and
    // AppendStateRow dereference every entry unchecked.
    outputs.push_back(app::FindStateOutput(name));
  }
  return outputs;
}

// Chosen outputs win for every pair. With none chosen, TP returns the empty list, which HeaderLine
// takes as the sign for the ten-value layout, and any other pair gets the defaults.
std::vector<const app::StateOutput*> StateOutputsOf(app::InputPair pair,
                                                    const OutputFormat& format) {
  if (!format.outputs.empty() || pair == app::InputPair::TP) return format.outputs;
  return DefaultStateOutputs();
}

StateResult StateOfLine(app::InputPair pair, const app::InputLine& line) noexcept {
  return app::StateOf(pair, line.values[0], line.values[1]);
}

void AppendStateRow(const WaterState& state, const app::InputLine& line,
                    const app::LineFormat& input, const OutputFormat& output,
                    const std::vector<const app::StateOutput*>& outputs, std::string& row) {
  const detail::GivenInputs given = detail::GivenInOutputUnits(line, input, output);
  bool first = true;
  for (const app::StateOutput* column : outputs) {
    if (!first) row += output.delimiter;
    first = false;
    AppendStateField(state, *column, given, output, row);
  }
  row += '\n';
}

void AppendEmptyRow(std::size_t columns, std::string& row, char delimiter) {
  // Three columns need two delimiters, giving ",,". The test for zero keeps the unsigned
  // subtraction from wrapping to a huge count; zero columns give just the line end.
  row.append(columns > 0 ? columns - 1 : 0, delimiter).append("\n");
}

void AppendField(std::string_view text, std::string& row, char delimiter) {
  // The closing '\0' ends the set, which find_first_of reads as a C string; it is not itself
  // searched for.
  const char special[] = {delimiter, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    row.append(text);
    return;
  }
  row += '"';
  for (const char c : text) {
    // A quote inside the field is doubled, so a"b is written as "a""b".
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

}  // namespace vapomatic::table
