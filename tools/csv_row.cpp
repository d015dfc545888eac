// The CSV header and the row of one state.
#include <array>
#include <charconv>
#include <string>

#include "table.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::table {
namespace {

// Shortest text that reads back to the same double; 24 characters at most
// ("-2.2250738585072014e-308").
void AppendNumber(double value, std::string& row) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  row.append(text, result.ptr);
}

constexpr std::size_t Columns = 12;

// The saturation functions give -1 outside the line's range: a marker, not
// a pressure or a temperature, so no unit applies to it.
constexpr double OutsideTheRange = -1.0;

double SaturationPressureIn(double bar, const units::PressureUnit& unit) {
  return bar == OutsideTheRange ? bar : units::FromBar(bar, unit);
}

double SaturationTemperatureIn(double kelvin, const units::TemperatureUnit& unit) {
  return kelvin == OutsideTheRange ? kelvin : units::FromKelvin(kelvin, unit);
}

}  // namespace

std::string HeaderLine(const OutputFormat& format) {
  std::string kelvin;
  kelvin.append(" [").append(format.temperature->symbol).append("]");
  std::string bar;
  bar.append(" [").append(format.pressure->symbol).append("]");
  std::string header;
  if (format.fileNames) header += "file,";
  if (format.lineNumbers) header += "line,";
  header.append("temperature")
      .append(kelvin)
      .append(",pressure")
      .append(bar)
      .append(
          ",isobaric heat capacity [kJ/(kg K)],isochoric heat capacity [kJ/(kg K)],"
          "density [kg/m^3],internal energy [kJ/kg],enthalpy [kJ/kg],entropy [kJ/(kg K)],"
          "saturation pressure")
      .append(bar)
      .append(",thermal conductivity [W/(m K)],saturation temperature")
      .append(kelvin)
      .append(",dynamic viscosity [Pa s]\n");
  return header;
}

namespace {

// The twelve columns; a temperature or pressure "as given" is the number of
// the input line, which is in the output's unit already.
void AppendColumns(const StateLine& state, bool temperatureAsGiven, bool pressureAsGiven,
                   const OutputFormat& output, std::string& row) {
  const StateProperties properties = EvaluateState(state.temperature, state.pressure);
  const units::TemperatureUnit& kelvin = *output.temperature;
  const units::PressureUnit& bar = *output.pressure;
  const std::array<double, Columns> columns = {
      temperatureAsGiven ? state.givenTemperature : units::FromKelvin(state.temperature, kelvin),
      pressureAsGiven ? state.givenPressure : units::FromBar(state.pressure, bar),
      properties.isobaricHeatCapacity,
      properties.isochoricHeatCapacity,
      properties.density,
      properties.internalEnergy,
      properties.enthalpy,
      properties.entropy,
      SaturationPressureIn(properties.saturationPressure, bar),
      properties.thermalConductivity,
      SaturationTemperatureIn(properties.saturationTemperature, kelvin),
      properties.dynamicViscosity};
  bool first = true;
  for (const double value : columns) {
    if (!first) row += ',';
    first = false;
    AppendNumber(value, row);
  }
  row += '\n';
}

}  // namespace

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
