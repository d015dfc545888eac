// The CSV header and the row of one state.
#include <optional>
#include <string>

#include "app/numbers.hpp"
#include "app/outputs.hpp"
#include "app/state_outputs.hpp"
#include "table.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::table {
namespace {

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

std::string_view UnitOf(app::Quantity quantity, std::string_view unit, const OutputFormat& format) {
  switch (quantity) {
    case app::Quantity::Temperature:
      return format.temperature->symbol;
    case app::Quantity::Pressure:
      return format.pressure->symbol;
    case app::Quantity::Phase:
    case app::Quantity::Region:
    case app::Quantity::Other:
      break;
  }
  return unit;
}

// The twelve columns; a temperature or pressure "as given" is the number of
// the input line, which is in the output's unit already.
void AppendColumns(const app::InputLine& line, const StateProperties& properties,
                   bool temperatureAsGiven, bool pressureAsGiven, const OutputFormat& output,
                   std::string& row) {
  const double temperature = line.values[0];
  const double pressure = line.values[1];
  app::AppendShortest(
      temperatureAsGiven ? line.given[0] : units::FromKelvin(temperature, *output.temperature),
      row);
  row += ',';
  app::AppendShortest(pressureAsGiven ? line.given[1] : units::FromBar(pressure, *output.pressure),
                      row);
  for (const app::Output& column : app::kOutputs) {
    row += ',';
    app::AppendShortest(InOutputUnit(properties.*column.field, column.quantity, output), row);
  }
  row += '\n';
}

std::string StateHeader(const std::vector<const app::StateOutput*>& outputs,
                        const OutputFormat& format) {
  std::string header;
  for (const app::StateOutput* output : outputs) {
    if (!header.empty()) header += ',';
    header.append(output->name);
    const std::string_view unit = UnitOf(output->quantity, output->unit, format);
    if (!unit.empty()) header.append(" [").append(unit).append("]");
  }
  return header;
}

// The temperature and the pressure of a line that gives them in the output
// units, to be written as given.
struct GivenInputs {
  std::optional<double> temperature;
  std::optional<double> pressure;
};

GivenInputs GivenInOutputUnits(const app::InputLine& line, const app::LineFormat& input,
                               const OutputFormat& output) {
  GivenInputs given;
  const auto& fields = app::InfoOf(input.pair).fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].quantity == units::Quantity::Temperature &&
        input.temperature == output.temperature) {
      given.temperature = line.given[i];
    }
    if (fields[i].quantity == units::Quantity::Pressure && input.pressure == output.pressure) {
      given.pressure = line.given[i];
    }
  }
  return given;
}

void AppendStateField(const WaterState& state, const app::StateOutput& column,
                      const GivenInputs& given, const OutputFormat& output, std::string& row) {
  if (column.name == "T" && given.temperature) {
    app::AppendShortest(*given.temperature, row);
    return;
  }
  if (column.name == "p" && given.pressure) {
    app::AppendShortest(*given.pressure, row);
    return;
  }
  switch (column.quantity) {
    case app::Quantity::Temperature:
      if (const std::optional<double> kelvin = column.read(state)) {
        app::AppendShortest(units::FromKelvin(*kelvin, *output.temperature), row);
      }
      return;
    case app::Quantity::Pressure:
      if (const std::optional<double> bar = column.read(state)) {
        app::AppendShortest(units::FromBar(*bar, *output.pressure), row);
      }
      return;
    case app::Quantity::Phase:
    case app::Quantity::Region:
    case app::Quantity::Other:
      break;
  }
  app::AppendStateOutput(state, column, row);
}

}  // namespace

std::string HeaderLine(const OutputFormat& format, app::InputPair pair) {
  std::string header;
  if (format.fileNames) header += "file,";
  if (format.lineNumbers) header += "line,";
  const std::vector<const app::StateOutput*> outputs = StateOutputsOf(pair, format);
  if (!outputs.empty()) return header + StateHeader(outputs, format) + "\n";
  header.append("temperature [").append(format.temperature->symbol).append("],");
  header.append("pressure [").append(format.pressure->symbol).append("]");
  for (const app::Output& column : app::kOutputs) {
    header.append(",")
        .append(column.name)
        .append(" [")
        .append(UnitOf(column.quantity, column.unit, format))
        .append("]");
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
  AppendColumns(line, properties, output.temperature == input.temperature,
                output.pressure == input.pressure, output, row);
}

void AppendRow(const app::InputLine& line, std::string& row) {
  AppendColumns(line, EvaluateState(line.values[0], line.values[1]), false, false, OutputFormat{},
                row);
}

std::vector<const app::StateOutput*> DefaultStateOutputs() {
  std::vector<const app::StateOutput*> outputs;
  for (const std::string_view name : kDefaultStateOutputNames) {
    outputs.push_back(app::FindStateOutput(name));
  }
  return outputs;
}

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
  const GivenInputs given = GivenInOutputUnits(line, input, output);
  bool first = true;
  for (const app::StateOutput* column : outputs) {
    if (!first) row += ',';
    first = false;
    AppendStateField(state, *column, given, output, row);
  }
  row += '\n';
}

void AppendEmptyRow(std::size_t columns, std::string& row) {
  row.append(columns > 0 ? columns - 1 : 0, ',').append("\n");
}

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
