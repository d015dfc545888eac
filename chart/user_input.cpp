#include "user_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>

#include "app/input_pairs.hpp"
#include "app/units.hpp"
#include "drawing/water.hpp"

namespace vapomatic::chart {
namespace {

// Through the one table of pairs, as the batch tool makes its states.
StateResult StateOf(InputPair pair, const std::array<double, 2>& values) {
  return app::StateOf(pair, values[0], values[1]);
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
  const units::Unit* temperatureUnit = nullptr;
  const units::Unit* pressureUnit = nullptr;
};

// The columns of the batch tool's output, if line is its header: names
// only, a temperature and a pressure column among them in known units.
std::optional<OutputColumns> OutputHeader(std::string_view line, char delimiter) {
  const std::vector<std::string_view> fields = app::SplitFields(line, delimiter);
  if (!std::all_of(fields.begin(), fields.end(), app::IsName)) return std::nullopt;
  OutputColumns columns;
  columns.count = fields.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = app::FieldText(fields[i]);
    if (name == "quality") columns.quality = i;
    if (const auto unit = UnitAfter(name, {"temperature", "T"}); unit && !columns.temperatureUnit) {
      columns.temperatureUnit = units::FindUnit(units::Quantity::Temperature, *unit);
      columns.temperature = i;
    }
    if (const auto unit = UnitAfter(name, {"pressure", "p"}); unit && !columns.pressureUnit) {
      columns.pressureUnit = units::FindUnit(units::Quantity::Pressure, *unit);
      columns.pressure = i;
    }
  }
  if (columns.temperatureUnit == nullptr || columns.pressureUnit == nullptr) return std::nullopt;
  return columns;
}

// A row of the batch tool's output, by the columns of its header.
LineState OutputRow(std::string_view line, const OutputColumns& columns,
                    const InputOptions& options) {
  if (line.size() > app::kMaxLineBytes) return Rejected(std::string(app::kLongLineReason));
  if (line.find('\0') != std::string_view::npos) return Rejected("line holds a NUL byte");
  const std::vector<std::string_view> fields = app::SplitFields(line, options.delimiter);
  if (fields.size() != columns.count) {
    return Rejected("expected " + std::to_string(columns.count) +
                    " fields (the batch tool's columns), found " + std::to_string(fields.size()));
  }
  const app::FieldNumber T = app::ReadNumber(fields[columns.temperature], options.decimalComma);
  if (!T.problem.empty()) return Rejected("temperature " + std::string(T.problem));
  const app::FieldNumber p = app::ReadNumber(fields[columns.pressure], options.decimalComma);
  if (!p.problem.empty()) return Rejected("pressure " + std::string(p.problem));
  const double kelvin = units::ToBase(T.value, *columns.temperatureUnit);
  // A saturation state's T and p lie on the line, which does not tell the
  // liquid from the vapour: its quality does.
  if (columns.quality && !app::FieldText(fields[*columns.quality]).empty()) {
    const app::FieldNumber x = app::ReadNumber(fields[*columns.quality], options.decimalComma);
    if (!x.problem.empty()) return Rejected("quality " + std::string(x.problem));
    return FromResult(drawing::water::StateFromTX(kelvin, x.value));
  }
  return FromResult(drawing::water::StateFromTP(
      kelvin, units::ToBase(p.value, *columns.pressureUnit, options.units.Atmosphere())));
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

// A line of the input and the name its state goes by.
struct ReadLineState {
  LineState read;
  std::string label;
};

class LineReader {
 public:
  LineReader(const InputOptions& options, std::string_view labelColumn)
      : options_(options), labelColumn_(labelColumn) {
    format_.pair = options.pair;
    format_.units = &options_.units;
    format_.delimiter = options.delimiter;
    format_.decimalComma = options.decimalComma;
    format_.wideLineHint = "; --columns takes two of them";
    if (options.columns) {
      format_.wideLines = true;
      format_.columns = *options.columns;
    }
    byName_ = !options.columnNames[0].empty();
    if (!labelColumn_.empty()) {
      std::size_t number = 0;
      const char* end = labelColumn_.data() + labelColumn_.size();
      const auto [stop, error] = std::from_chars(labelColumn_.data(), end, number);
      if (error == std::errc{} && stop == end && number > 0) labelIndex_ = number - 1;
    }
  }

  // The state of one line, nothing for a line that holds none (blank,
  // comment, header), or the reason it cannot be read.
  ReadLineState Read(std::string_view line, bool tooLong) {
    if (tooLong) {
      first_ = false;
      return {Rejected(std::string(app::kLongLineReason)), {}};
    }
    if (app::IsBlankOrComment(line)) return {};
    const bool first = first_;
    first_ = false;
    if (first) {
      output_ = OutputHeader(line, options_.delimiter);
      if (byName_ && !output_) {
        // --columns by name: the first line is the header that has them.
        const std::vector<std::string_view> fields = app::SplitFields(line, options_.delimiter);
        std::array<std::optional<std::size_t>, 2> found;
        for (std::size_t i = 0; i < fields.size(); ++i) {
          for (std::size_t k = 0; k < 2; ++k) {
            if (!found[k] && app::NamesColumn(app::FieldText(fields[i]), options_.columnNames[k])) {
              found[k] = i;
            }
          }
        }
        if (found[0] && found[1] && *found[0] == *found[1]) {
          columnsProblem_ = "both names of --columns are of one field";
        } else if (found[0] && found[1]) {
          format_.wideLines = true;
          format_.columns = {*found[0], *found[1]};
        } else {
          columnsProblem_ = "the header has no columns \"" + options_.columnNames[0] + "\" and \"" +
                            options_.columnNames[1] + "\" for --columns";
        }
      }
      if (!labelColumn_.empty() && !labelIndex_) {
        const std::vector<std::string_view> fields = app::SplitFields(line, options_.delimiter);
        for (std::size_t i = 0; i < fields.size(); ++i) {
          if (app::FieldText(fields[i]) == labelColumn_) labelIndex_ = i;
        }
        if (!labelIndex_) missingLabel_ = true;
        if (labelIndex_ && !output_ && !byName_) return {};  // the input's header
      }
      if (output_ || (byName_ && columnsProblem_.empty())) return {};
    }
    if (!columnsProblem_.empty()) return {Rejected(columnsProblem_), {}};
    if (labelColumn_.empty()) {
      return {output_ ? OutputRow(line, *output_, options_) : InputLine(line, format_, first), {}};
    }
    if (missingLabel_) {
      return {Rejected("the header has no column \"" + labelColumn_ + "\" for --label-column"), {}};
    }
    const std::vector<std::string_view> fields = app::SplitFields(line, options_.delimiter);
    if (*labelIndex_ >= fields.size()) {
      return {Rejected("no field " + std::to_string(*labelIndex_ + 1) + " for the label"), {}};
    }
    std::string label(app::FieldText(fields[*labelIndex_]));
    if (output_) return {OutputRow(line, *output_, options_), std::move(label)};
    // In wide lines the pair's columns are where they are; else the label's
    // field is taken out and the two others read as a line of the pair.
    if (format_.wideLines) return {InputLine(line, format_, first), std::move(label)};
    std::string rest;
    bool firstField = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i == *labelIndex_) continue;
      if (!firstField) rest += options_.delimiter;
      rest.append(fields[i]);
      firstField = false;
    }
    return {InputLine(rest, format_, first), std::move(label)};
  }

 private:
  InputOptions options_;
  app::LineFormat format_;
  bool byName_ = false;
  std::string columnsProblem_;  // why --columns by name finds no two fields
  std::string labelColumn_;
  std::optional<std::size_t> labelIndex_;
  bool missingLabel_ = false;
  bool first_ = true;
  std::optional<OutputColumns> output_;
};

// The lines of a stream, read in chunks, each held only up to the longest
// accepted (and one byte more for a final "\r", and the byte order mark
// on the first line); the rest of a longer line is read past.
//
// The batch tool cuts its lines by the same limits (app/lines.hpp) but not
// with this reader, and this reader is not the batch tool's: that one
// writes each line straight into the batch that its threads evaluate, and
// gives back what it has when the input stalls, keeping a line cut off by
// the stall for the next batch, so that rows follow a terminal or a slow
// pipe as they come. A chart is drawn once the whole input is read, so it
// needs neither; what the two must agree on (the line limit, the byte
// order mark, the count of messages and its words) lives in app/lines.
class BoundedLines {
 public:
  explicit BoundedLines(std::istream& in) : in_(in), chunk_(kChunkBytes) {}

  // The next line without its "\n" (and without a first line's byte order
  // mark), and whether it was too long; false at the end of the input.
  bool Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool sawBytes = false;
    const std::size_t limit =
        app::kMaxLineBytes + 1 + (number_ == 0 ? app::kByteOrderMark.size() : 0);
    for (;;) {
      if (position_ == end_ && !Refill()) {
        if (!sawBytes) return false;
        break;
      }
      sawBytes = true;
      const char* piece = chunk_.data() + position_;
      const std::size_t available = end_ - position_;
      const void* newline = std::memchr(piece, '\n', available);
      const std::size_t length =
          newline == nullptr ? available : static_cast<const char*>(newline) - piece;
      if (!tooLong) {
        line.append(piece, std::min(length, limit + 1 - std::min(limit + 1, line.size())));
        if (line.size() > limit) {
          line.clear();
          tooLong = true;
        }
      }
      position_ += newline == nullptr ? length : length + 1;
      if (newline != nullptr) break;
    }
    if (++number_ == 1 && std::string_view(line).starts_with(app::kByteOrderMark)) {
      line.erase(0, app::kByteOrderMark.size());
    }
    if (!tooLong && line.size() > app::kMaxLineBytes + 1) {
      line.clear();
      tooLong = true;
    }
    return true;
  }

  [[nodiscard]] long Number() const { return number_; }

 private:
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

  bool Refill() {
    if (!in_) return false;
    in_.read(chunk_.data(), static_cast<std::streamsize>(chunk_.size()));
    position_ = 0;
    end_ = static_cast<std::size_t>(in_.gcount());
    return end_ > 0;
  }

  std::istream& in_;
  std::vector<char> chunk_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  long number_ = 0;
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
                          const InputOptions& options, std::string_view labelColumn) {
  ReadStates result;
  LineReader reader(options, labelColumn);
  BoundedLines lines(in);
  std::string line;
  bool tooLong = false;
  long dataLine = 0;
  std::size_t unreported = 0;
  while (lines.Next(line, tooLong)) {
    ReadLineState read = reader.Read(line, tooLong);
    if (!read.read.state && read.read.problem.empty()) continue;
    ++dataLine;
    if (read.read.state) {
      std::string name = read.label.empty() ? std::to_string(dataLine) : std::move(read.label);
      result.states.push_back({*read.read.state, lines.Number(), std::move(name)});
    } else if (result.problems.size() < kMaxMessages) {
      result.problems.push_back(std::string(sourceName) + ":" + std::to_string(lines.Number()) +
                                ": " + read.read.problem);
    } else {
      ++unreported;
    }
  }
  if (unreported > 0) {
    result.problems.push_back(app::UnreportedLines(sourceName, unreported));
  }
  return result;
}

}  // namespace vapomatic::chart
