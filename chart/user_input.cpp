#include "user_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <system_error>

#include "app/units.hpp"
#include "water.hpp"

namespace vapomatic::chart {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kLongestLine = std::size_t{1} << 20;
// The batch tool's output: T and p first, then the ten properties.
constexpr std::string_view kOutputHeaderStart = "temperature [K],pressure [bar],";
constexpr long kOutputColumns = 12;

const std::array<PairInfo, 5> kPairs{{
    {InputPair::TP, "tp", "temperature,pressure"},
    {InputPair::TX, "tx", "temperature,quality"},
    {InputPair::PX, "px", "pressure,quality"},
    {InputPair::PH, "ph", "pressure,enthalpy"},
    {InputPair::PS, "ps", "pressure,entropy"},
}};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsBlankOrComment(std::string_view line) {
  const auto first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos || line[first] == '#';
}

// A field as a number, or why it is none, in the batch tool's words.
struct Number {
  double value = 0.0;
  std::string_view problem;  // empty for a number
};

Number ParseNumber(std::string_view field) {
  field = Trim(field);
  if (field.empty()) return {0.0, "is empty"};
  if (field.front() == '+') {
    field.remove_prefix(1);
    if (field.empty() || field.front() == '+' || field.front() == '-') {
      return {0.0, "is not a number"};
    }
  }
  double value = 0.0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (error == std::errc::invalid_argument || stop != end) return {0.0, "is not a number"};
  if (error == std::errc::result_out_of_range) return {0.0, "is beyond the range of a double"};
  if (!std::isfinite(value)) return {0.0, "is not finite"};
  return {value, {}};
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// A field that holds a number, even one that is not finite or not a
// double, makes its line a data line.
bool AnyNumber(const std::vector<std::string_view>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](std::string_view field) {
    const std::string_view problem = ParseNumber(field).problem;
    return problem != "is empty" && problem != "is not a number";
  });
}

// The two names of a pair's fields: "temperature" and "pressure".
std::pair<std::string_view, std::string_view> FieldNames(InputPair pair) {
  const std::string_view fields =
      std::find_if(kPairs.begin(), kPairs.end(), [&](const PairInfo& p) {
        return p.pair == pair;
      })->fields;
  const auto comma = fields.find(',');
  return {fields.substr(0, comma), fields.substr(comma + 1)};
}

struct LineState {
  std::optional<WaterState> state;
  std::string problem;
};

double Converted(std::string_view name, double value, const InputOptions& options) {
  // The names were checked against the unit lists when the options were read.
  if (name == "temperature") {
    return units::ToKelvin(value, *units::FindTemperatureUnit(options.temperatureUnit));
  }
  if (name == "pressure")
    return units::ToBar(value, *units::FindPressureUnit(options.pressureUnit));
  return value;
}

StateResult StateOf(InputPair pair, double a, double b) {
  switch (pair) {
    case InputPair::TP:
      return water::StateFromTP(a, b);
    case InputPair::TX:
      return water::StateFromTX(a, b);
    case InputPair::PX:
      return water::StateFromPX(a, b);
    case InputPair::PH:
      return water::StateFromPH(a, b);
    case InputPair::PS:
      return water::StateFromPS(a, b);
  }
  return water::StateFromTP(a, b);
}

class LineReader {
 public:
  explicit LineReader(const InputOptions& options) : options_(options) {}

  // The state of one line, nothing for a line that holds none (blank,
  // comment, header), or the reason it cannot be read.
  LineState Read(std::string_view line) {
    if (line.size() > kLongestLine) return Rejected("line longer than 1 MiB");
    if (line.find('\0') != std::string_view::npos) return Rejected("line holds a NUL byte");
    if (IsBlankOrComment(line)) return {};
    const std::vector<std::string_view> fields = Fields(line);
    const bool first = first_;
    first_ = false;
    if (first && !AnyNumber(fields)) {
      outputRows_ = line.starts_with(kOutputHeaderStart) &&
                    static_cast<long>(fields.size()) == kOutputColumns;
      return {};
    }
    return outputRows_ ? OutputRow(fields) : InputLine(fields);
  }

 private:
  static LineState Rejected(std::string reason) { return {std::nullopt, std::move(reason)}; }

  static LineState FromResult(const StateResult& result) {
    if (!result) return Rejected(std::string(result.error().message()));
    return {*result, {}};
  }

  [[nodiscard]] LineState InputLine(const std::vector<std::string_view>& fields) const {
    const auto [firstName, secondName] = FieldNames(options_.pair);
    if (fields.size() != 2) {
      return Rejected("expected 2 fields (" + std::string(firstName) + "," +
                      std::string(secondName) + "), found " + std::to_string(fields.size()));
    }
    double values[2] = {};
    const std::string_view names[2] = {firstName, secondName};
    for (int i = 0; i < 2; ++i) {
      const Number number = ParseNumber(fields[i]);
      if (!number.problem.empty()) {
        return Rejected(std::string(names[i]) + " " + std::string(number.problem));
      }
      values[i] = Converted(names[i], number.value, options_);
      if (!std::isfinite(values[i])) {
        return Rejected(std::string(names[i]) + " overflows on conversion to " +
                        (names[i] == "temperature" ? "K" : "bar"));
      }
    }
    return FromResult(StateOf(options_.pair, values[0], values[1]));
  }

  static LineState OutputRow(const std::vector<std::string_view>& fields) {
    if (static_cast<long>(fields.size()) != kOutputColumns) {
      return Rejected("expected 12 fields (the batch tool's columns), found " +
                      std::to_string(fields.size()));
    }
    const Number T = ParseNumber(fields[0]);
    if (!T.problem.empty()) return Rejected("temperature " + std::string(T.problem));
    const Number p = ParseNumber(fields[1]);
    if (!p.problem.empty()) return Rejected("pressure " + std::string(p.problem));
    return FromResult(water::StateFromTP(T.value, p.value));
  }

  const InputOptions& options_;
  bool first_ = true;
  bool outputRows_ = false;
};

}  // namespace

const std::array<PairInfo, 5>& InputPairs() { return kPairs; }

std::optional<InputPair> InputPairNamed(std::string_view name) {
  for (const PairInfo& info : kPairs) {
    if (info.name == name) return info.pair;
  }
  return std::nullopt;
}

std::string InputPairNames() {
  std::string names;
  for (const PairInfo& info : kPairs) {
    if (!names.empty()) names += ", ";
    names += info.name;
  }
  return names;
}

ReadStates ReadUserStates(std::istream& in, std::string_view sourceName,
                          const InputOptions& options) {
  ReadStates result;
  LineReader reader(options);
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    std::string_view text = line;
    if (number == 1 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    LineState read = reader.Read(text);
    if (read.state) {
      result.states.push_back({*read.state, number});
    } else if (!read.problem.empty()) {
      result.problems.push_back(std::string(sourceName) + ":" + std::to_string(number) + ": " +
                                read.problem);
    }
  }
  return result;
}

}  // namespace vapomatic::chart
