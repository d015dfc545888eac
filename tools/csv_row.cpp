// The CSV header and the row of one state.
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

}  // namespace

std::string HeaderLine() {
  return "temperature [K],pressure [bar],"
         "isobaric heat capacity [kJ/(kg K)],isochoric heat capacity [kJ/(kg K)],"
         "density [kg/m^3],internal energy [kJ/kg],enthalpy [kJ/kg],entropy [kJ/(kg K)],"
         "saturation pressure [bar],thermal conductivity [W/(m K)],"
         "saturation temperature [K],dynamic viscosity [Pa s]\n";
}

void AppendRow(const StateLine& state, std::string& row) {
  const StateProperties properties = EvaluateState(state.temperature, state.pressure);
  const double columns[] = {state.temperature,
                            state.pressure,
                            properties.isobaricHeatCapacity,
                            properties.isochoricHeatCapacity,
                            properties.density,
                            properties.internalEnergy,
                            properties.enthalpy,
                            properties.entropy,
                            properties.saturationPressure,
                            properties.thermalConductivity,
                            properties.saturationTemperature,
                            properties.dynamicViscosity};
  bool first = true;
  for (const double value : columns) {
    if (!first) row += ',';
    first = false;
    AppendNumber(value, row);
  }
  row += '\n';
}

}  // namespace vapomatic::table
