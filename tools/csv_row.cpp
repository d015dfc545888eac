// The CSV header and the row of one state.
#include <string>

#include "app/numbers.hpp"
#include "app/outputs.hpp"
#include "table.hpp"

namespace vapomatic::table {

std::string HeaderLine() {
  std::string header = "temperature [K],pressure [bar]";
  for (const app::Output& output : app::kOutputs) {
    header.append(",").append(output.name).append(" [").append(output.unit).append("]");
  }
  return header + "\n";
}

void AppendRow(const StateLine& state, std::string& row) {
  app::AppendShortest(state.temperature, row);
  row += ',';
  app::AppendShortest(state.pressure, row);
  for (const double value : app::OutputsOf(EvaluateState(state.temperature, state.pressure))) {
    row += ',';
    app::AppendShortest(value, row);
  }
  row += '\n';
}

}  // namespace vapomatic::table
