// Fuzz target: the chart tool's reader of the user's states, with arbitrary
// bytes.
//
// The first byte picks the input pair and the temperature unit, the second
// the pressure unit, a label column (none, the first or third field by
// number, or a column named "name") and how fields are cut: by commas, or by
// semicolons with a decimal comma, the pair's fields the first two or (wide
// lines, --columns) the second and third, or those named "T" and "p"; the
// rest is the input, read as the tool reads a file. Every state must be finite and come from a line
// of the input (its line numbers rising, never past the last line), with a label: the label
// column's text, or its number among the data lines (1, 2, ..., rising). Every problem is one line
// "fuzz:LINE: reason" with a rising line number, at most 100 of them, then at most one line that
// counts the others; together, the states and the rejected lines number no more than the lines.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/units.hpp"
#include "chart/user_input.hpp"
#include "fuzz_input.hpp"

namespace {

namespace chart = vapomatic::chart;
using vapomatic::fuzz::Require;

constexpr std::string_view kSourceName = "fuzz";
constexpr std::string_view kTemperatureUnits[] = {"Kelvin", "Celsius", "Fahrenheit", "Rankine"};
constexpr std::string_view kPressureUnits[] = {"bar", "kPa", "psia", "psig"};
constexpr std::string_view kLabelColumns[] = {"", "1", "3", "name"};

long LineCount(std::string_view text) {
  long lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

// "fuzz:LINE: reason" and its line number, or 0 if it is not one.
long ProblemLine(std::string_view problem) {
  const std::string prefix = std::string(kSourceName) + ":";
  if (!problem.starts_with(prefix)) return 0;
  problem.remove_prefix(prefix.size());
  long line = 0;
  const auto [end, error] = std::from_chars(problem.data(), problem.data() + problem.size(), line);
  if (error != std::errc{} || end == problem.data() + problem.size() || *end != ':') return 0;
  return line;
}

// The count in "fuzz: N more line(s) rejected (only the first 100 are
// reported)", or 0 if it is not that line.
long SummaryCount(std::string_view problem) {
  const std::string prefix = std::string(kSourceName) + ": ";
  if (!problem.starts_with(prefix)) return 0;
  problem.remove_prefix(prefix.size());
  long count = 0;
  const auto [end, error] = std::from_chars(problem.data(), problem.data() + problem.size(), count);
  if (error != std::errc{}) return 0;
  const std::string_view rest(end, problem.data() + problem.size() - end);
  const bool known = rest == " more line rejected (only the first 100 are reported)" ||
                     rest == " more lines rejected (only the first 100 are reported)";
  return known ? count : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  chart::InputOptions options;
  options.pair = chart::kChartPairs[data[0] % chart::kChartPairs.size()];
  options.units.Set(*vapomatic::units::FindUnit(vapomatic::units::Quantity::Temperature,
                                                kTemperatureUnits[(data[0] >> 4) % 4]));
  options.units.Set(*vapomatic::units::FindUnit(vapomatic::units::Quantity::Pressure,
                                                kPressureUnits[data[1] % 4]));
  const std::string_view labelColumn = kLabelColumns[(data[1] >> 2) % 4];
  if ((data[1] >> 4) % 2 == 1) {
    options.delimiter = ';';
    options.decimalComma = true;
  }
  switch ((data[1] >> 5) % 4) {
    case 1:
      options.columns = std::array<std::size_t, 2>{1, 2};
      break;
    case 2:
      options.columnNames = {"T", "p"};
      break;
    default:
      break;
  }

  std::istringstream in{std::string(text)};
  const chart::ReadStates read = chart::ReadUserStates(in, kSourceName, options, labelColumn);

  const long lines = LineCount(text);
  long previous = 0;
  long dataLine = 0;
  for (const chart::UserState& user : read.states) {
    Require(user.line > previous && user.line <= lines, "states come from rising lines");
    previous = user.line;
    const vapomatic::WaterState& state = user.state;
    Require(std::isfinite(state.temperature) && std::isfinite(state.pressure) &&
                std::isfinite(state.enthalpy) && std::isfinite(state.entropy),
            "a state's coordinates are finite");
    Require(!user.name.empty(), "every state has a label");
    if (labelColumn.empty()) {
      long number = 0;
      const auto [end, error] =
          std::from_chars(user.name.data(), user.name.data() + user.name.size(), number);
      Require(error == std::errc{} && end == user.name.data() + user.name.size(),
              "without a label column a state is labelled by a number");
      Require(number > dataLine, "the data lines' numbers rise");
      dataLine = number;
      Require(number <= user.line, "a data line's number is at most its line's");
    }
  }

  Require(read.problems.size() <= chart::kMaxMessages + 1, "at most 100 messages and a count");
  long rejected = 0;
  previous = 0;
  for (std::size_t i = 0; i < read.problems.size(); ++i) {
    const std::string& problem = read.problems[i];
    Require(problem.find('\n') == std::string::npos, "a message is one line");
    const long line = ProblemLine(problem);
    if (line == 0) {
      const long more = SummaryCount(problem);
      Require(more > 0 && i == chart::kMaxMessages && i + 1 == read.problems.size(),
              "only the last line, after 100 messages, counts the others");
      rejected += more;
      continue;
    }
    Require(line > previous && line <= lines, "messages name rising lines");
    previous = line;
    ++rejected;
  }
  Require(static_cast<long>(read.states.size()) + rejected <= lines,
          "no more states and rejections than lines");
  return 0;
}
