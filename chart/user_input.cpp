#include "user_input.hpp"

#include <algorithm>
#include <cmath>
#include <istream>

#include "app/units.hpp"
#include "drawing/water.hpp"

namespace vapomatic::chart {
namespace {

// The batch tool's output is always comma-separated.
constexpr char kOutputDelimiter = ',';

StateResult StateOf(InputPair pair, const std::array<double, 2>& values) {
  const auto [a, b] = values;
  switch (pair) {
    case InputPair::TP:
      return drawing::water::StateFromTP(a, b);
    case InputPair::TX:
      return drawing::water::StateFromTX(a, b);
    case InputPair::PX:
      return drawing::water::StateFromPX(a, b);
    case InputPair::PH:
      return drawing::water::StateFromPH(a, b);
    case InputPair::PS:
      return drawing::water::StateFromPS(a, b);
    case InputPair::HS:
      return drawing::water::StateFromHS(a, b);
  }
  return drawing::water::StateFromTP(a, b);
}

struct LineState {
  std::optional<WaterState> state;
  std::string problem;  // empty for a state, or for a line that holds none
};

LineState Rejected(std::string reason) { return {std::nullopt, std::move(reason)}; }

LineState FromResult(const StateResult& result) {
  if (!result) return Rejected(std::string(result.error().message()));
  return {*result, {}};
}

// "T [°C]" or "temperature [K]": the unit in the brackets after one of the
// names, or nothing.
std::optional<std::string_view> UnitAfter(std::string_view text,
                                          std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (text.size() > name.size() + 3 && text.starts_with(name) &&
        text.substr(name.size()).starts_with(" [") && text.ends_with(']')) {
      return text.substr(name.size() + 2, text.size() - name.size() - 3);
    }
  }
  return std::nullopt;
}

// Where the batch tool's output has the columns the chart needs.
struct OutputColumns {
  std::size_t count = 0;
  std::size_t temperature = 0;
  std::size_t pressure = 0;
  std::optional<std::size_t> quality;
  const units::TemperatureUnit* temperatureUnit = nullptr;
  const units::PressureUnit* pressureUnit = nullptr;
};

// The columns of the batch tool's output, if line is its header: names
// only, a temperature and a pressure column among them in known units.
std::optional<OutputColumns> OutputHeader(std::string_view line) {
  const std::vector<std::string_view> fields = app::SplitFields(line, kOutputDelimiter);
  if (!std::all_of(fields.begin(), fields.end(), app::IsName)) return std::nullopt;
  OutputColumns columns;
  columns.count = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = app::FieldText(fields[i]);
    if (name == "quality") columns.quality = i;
    if (const auto unit = UnitAfter(name, {"temperature", "T"}); unit && !columns.temperatureUnit) {
      columns.temperatureUnit = units::FindTemperatureUnit(*unit);
      columns.temperature = i;
    }
    if (const auto unit = UnitAfter(name, {"pressure", "p"}); unit && !columns.pressureUnit) {
      columns.pressureUnit = units::FindPressureUnit(*unit);
      columns.pressure = i;
    }
  }
  if (columns.temperatureUnit == nullptr || columns.pressureUnit == nullptr) return std::nullopt;
  return columns;
}

// A row of the batch tool's output, by the columns of its header.
LineState OutputRow(std::string_view line, const OutputColumns& columns) {
  if (line.size() > app::kMaxLineBytes) return Rejected(std::string(app::kLongLineReason));
  if (line.find('\0') != std::string_view::npos) return Rejected("line holds a NUL byte");
  const std::vector<std::string_view> fields = app::SplitFields(line, kOutputDelimiter);
  if (fields.size() != columns.count) {
    return Rejected("expected " + std::to_string(columns.count) +
                    " fields (the batch tool's columns), found " + std::to_string(fields.size()));
  }
  const app::FieldNumber T = app::ReadNumber(fields[columns.temperature]);
  if (!T.problem.empty()) return Rejected("temperature " + std::string(T.problem));
  const app::FieldNumber p = app::ReadNumber(fields[columns.pressure]);
  if (!p.problem.empty()) return Rejected("pressure " + std::string(p.problem));
  const double kelvin = units::ToKelvin(T.value, *columns.temperatureUnit);
  // A saturation state's T and p lie on the line, which does not tell the
  // liquid from the vapour: its quality does.
  if (columns.quality && !app::FieldText(fields[*columns.quality]).empty()) {
    const app::FieldNumber x = app::ReadNumber(fields[*columns.quality]);
    if (!x.problem.empty()) return Rejected("quality " + std::string(x.problem));
    return FromResult(drawing::water::StateFromTX(kelvin, x.value));
  }
  return FromResult(
      drawing::water::StateFromTP(kelvin, units::ToBar(p.value, *columns.pressureUnit)));
}

LineState InputLine(std::string_view line, const app::LineFormat& format, bool firstLine) {
  const app::LineResult read = app::ReadLine(line, format, firstLine);
  if (const auto* input = std::get_if<app::InputLine>(&read)) {
    return FromResult(StateOf(format.pair, input->values));
  }
  if (const auto* rejection = std::get_if<app::RejectedLine>(&read)) {
    return Rejected(rejection->reason);
  }
  return {};
}

class LineReader {
 public:
  explicit LineReader(const InputOptions& options)
      : format_{options.pair, units::FindTemperatureUnit(options.temperatureUnit),
                units::FindPressureUnit(options.pressureUnit), ','} {}

  // The state of one line, nothing for a line that holds none (blank,
  // comment, header), or the reason it cannot be read.
  LineState Read(std::string_view line) {
    if (app::IsBlankOrComment(line)) return {};
    const bool first = first_;
    first_ = false;
    if (first) {
      output_ = OutputHeader(line);
      if (output_) return {};
    }
    return output_ ? OutputRow(line, *output_) : InputLine(line, format_, first);
  }

 private:
  app::LineFormat format_;
  bool first_ = true;
  std::optional<OutputColumns> output_;
};

}  // namespace

std::optional<InputPair> InputPairNamed(std::string_view name) {
  const app::InputPairInfo* info = app::FindInputPair(name);
  if (info == nullptr ||
      std::find(kChartPairs.begin(), kChartPairs.end(), info->pair) == kChartPairs.end()) {
    return std::nullopt;
  }
  return info->pair;
}

std::string InputPairNames() {
  std::string names;
  for (const InputPair pair : kChartPairs) {
    if (!names.empty()) names += ", ";
    names += app::InfoOf(pair).name;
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
    if (number == 1 && text.starts_with(app::kByteOrderMark)) {
      text.remove_prefix(app::kByteOrderMark.size());
    }
    LineState read = reader.Read(text);
    if (read.state) {
      result.states.push_back({*read.state, number, {}});
    } else if (!read.problem.empty()) {
      result.problems.push_back(std::string(sourceName) + ":" + std::to_string(number) + ": " +
                                read.problem);
    }
  }
  return result;
}

}  // namespace vapomatic::chart
