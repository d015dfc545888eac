// The CSV header and the row of one state.
#include <string>

#include "app/numbers.hpp"
#include "app/outputs.hpp"
#include "table.hpp"

namespace vapomatic::table {
namespace {

// The temperature, the pressure and the ten outputs.
constexpr std::size_t Columns = 2 + app::kOutputCount;

// The saturation functions give -1 outside the line's range: a marker, not
// a pressure or a temperature, so no unit applies to it.
constexpr double OutsideTheRange = -1.0;

double InOutputUnit(double value, app::Quantity quantity, const OutputFormat& output) {
  if (value == OutsideTheRange) return value;
  switch (quantity) {
    case app::Quantity::Temperature:
      return units::FromKelvin(value, *output.temperature);
    case app::Quantity::Pressure:
      return units::FromBar(value, *output.pressure);
    case app::Quantity::Phase:
    case app::Quantity::Region:
    case app::Quantity::Other:
      break;
  }
  return value;
}

std::string_view UnitOf(const app::Output& column, const OutputFormat& format) {
  switch (column.quantity) {
    case app::Quantity::Temperature:
      return format.temperature->symbol;
    case app::Quantity::Pressure:
      return format.pressure->symbol;
    case app::Quantity::Phase:
    case app::Quantity::Region:
    case app::Quantity::Other:
      break;
  }
  return column.unit;
}

// The twelve columns; a temperature or pressure "as given" is the number of
// the input line, which is in the output's unit already.
void AppendColumns(const StateLine& state, bool temperatureAsGiven, bool pressureAsGiven,
                   const OutputFormat& output, std::string& row) {
  app::AppendShortest(temperatureAsGiven
                          ? state.givenTemperature
                          : units::FromKelvin(state.temperature, *output.temperature),
                      row);
  row += ',';
  app::AppendShortest(
      pressureAsGiven ? state.givenPressure : units::FromBar(state.pressure, *output.pressure),
      row);
  const StateProperties properties = EvaluateState(state.temperature, state.pressure);
  for (const app::Output& column : app::kOutputs) {
    row += ',';
    app::AppendShortest(InOutputUnit(properties.*column.field, column.quantity, output), row);
  }
  row += '\n';
}

}  // namespace

std::string HeaderLine(const OutputFormat& format) {
  std::string header;
  if (format.fileNames) header += "file,";
  if (format.lineNumbers) header += "line,";
  header.append("temperature [").append(format.temperature->symbol).append("],");
  header.append("pressure [").append(format.pressure->symbol).append("]");
  for (const app::Output& column : app::kOutputs) {
    header.append(",").append(column.name).append(" [").append(UnitOf(column, format)).append("]");
  }
  return header + "\n";
}

// A number given in the output's unit is written as given, not converted
// there and back ((25 + 273.15) - 273.15 is not 25 in doubles).
void AppendRow(const StateLine& state, const InputFormat& input, const OutputFormat& output,
               std::string& row) {
  AppendColumns(state, output.temperature == input.temperature, output.pressure == input.pressure,
                output, row);
}

void AppendRow(const StateLine& state, std::string& row) {
  AppendColumns(state, false, false, OutputFormat{}, row);
}

void AppendEmptyRow(std::string& row) { row.append(Columns - 1, ',').append("\n"); }

void AppendField(std::string_view text, std::string& row) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    row.append(text);
    return;
  }
  row += '"';
  for (const char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

}  // namespace vapomatic::table
