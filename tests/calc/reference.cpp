// The library's answer for each cell of the Calc fixture, one state at a
// time: reads the fixture's list of cells (make_fixture.py) on standard
// input and writes "CELL<TAB>VALUE" for its water, psat and tsat lines, the
// value printed to 17 significant digits, or the error Calc must show
// (#NUM! where no state has the inputs, #N/A where the state has no such
// property), or the phase's word.
//
// With --samples it writes instead, for every input pair of app's table,
// the pair's two inputs at a few states ("tp<TAB>A<TAB>B"), read from those
// states by the fields' symbols, so that the fixture covers every pair the
// table holds.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vapomatic/vapomatic.hpp>
#include <vector>

#include "calc/sheet_knowledge.hpp"

namespace {

using namespace vapomatic;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

double Number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Printed(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

template <class T>
const T& Found(const std::variant<T, std::string>& found) {
  if (const auto* message = std::get_if<std::string>(&found)) {
    std::cerr << "reference: " << *message << "\n";
    std::exit(2);
  }
  return std::get<T>(found);
}

std::string Water(const std::vector<std::string>& f) {
  const calc::OutputChoice output = Found(calc::FindOutput(f[2]));
  const calc::PairChoice pair = Found(calc::FindPair(f[3]));
  const calc::UnitChoice units = Found(calc::FindUnits(f.size() > 6 ? f[6] : ""));
  const StateResult state =
      pair.info->state(calc::ToLibrary(units, pair.info->fields[0].quantity, Number(f[4])),
                       calc::ToLibrary(units, pair.info->fields[1].quantity, Number(f[5])));
  if (!state) return "#NUM!";
  if (output.output->kind == app::OutputKind::Phase) {
    return std::string(app::PhaseName(state->phase));
  }
  const std::optional<double> value = output.output->read(*state);
  if (!value) return "#N/A";
  return Printed(calc::FromLibrary(units, *output.output, *value));
}

std::string Saturation(const std::vector<std::string>& f) {
  const calc::UnitChoice units = Found(calc::FindUnits(f.size() > 3 ? f[3] : ""));
  if (f[1] == "psat") {
    const double p =
        SaturationPressure(calc::ToLibrary(units, units::Quantity::Temperature, Number(f[2])));
    return p > 0.0 ? Printed(calc::PressureFromLibrary(units, p)) : "#NUM!";
  }
  const double T =
      SaturationTemperature(calc::ToLibrary(units, units::Quantity::Pressure, Number(f[2])));
  return T > 0.0 ? Printed(calc::TemperatureFromLibrary(units, T)) : "#NUM!";
}

// Liquid, supercritical, a wet steam and region 5.
void WriteSamples() {
  const StateResult states[] = {StateFromTP(300.0, 1.0), StateFromTP(700.0, 300.0),
                                StateFromTX(400.0, 0.3), StateFromTP(1500.0, 50.0)};
  for (const app::InputPairInfo& pair : app::kInputPairs) {
    for (const StateResult& state : states) {
      std::optional<double> values[2];
      for (int i = 0; i < 2; ++i) {
        const app::StateOutput* field =
            app::FindStateOutputByAnyName(pair.fields[static_cast<std::size_t>(i)].symbol);
        if (field != nullptr) values[i] = field->read(*state);
      }
      if (!values[0] || !values[1]) continue;  // the quality of a single phase
      std::cout << pair.name << '\t' << Printed(*values[0]) << '\t' << Printed(*values[1]) << '\n';
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--samples") {
    WriteSamples();
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 2) continue;
    if (f[1] == "water") {
      std::cout << f[0] << '\t' << Water(f) << '\n';
    } else if (f[1] == "psat" || f[1] == "tsat") {
      std::cout << f[0] << '\t' << Saturation(f) << '\n';
    }
  }
  return 0;
}
