// Fuzz target: the shared line reader and the batch tool's stream, with
// arbitrary bytes.
//
// The first byte picks the two units, the delimiter and whether the lines
// are tp lines written with the window's ten outputs or lines of a pair
// (picked by the next byte) written with every output of the full state; the
// rest is the input. The input is cut into lines here, independently of the
// tool, and each line goes through app::ReadLine: it must give two finite
// inputs, a rejection with a one-line reason, or a skip (blank, comment,
// header). The whole input then goes through ProcessStream, serially and on
// three threads, which must write exactly one row per line whose state can
// be made and one "fuzz:LINE: reason" message per rejected line, in input
// order, up to the limit of messages and then one line that counts the
// others. The same bytes as a file, read by the file path in ranges of a few
// bytes, must give the very same rows and messages.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/lines.hpp"
#include "app/outputs.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "fuzz_input.hpp"
#include "tools/table.hpp"

namespace {

namespace app = vapomatic::app;
namespace table = vapomatic::table;
using vapomatic::fuzz::Require;
using vapomatic::fuzz::SameBits;

constexpr std::string_view kSourceName = "fuzz";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kTenOutputColumns = 12;
constexpr char kDelimiters[] = {',', ';', '\t'};
constexpr std::size_t kMaxMessages = 100;

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool BlankOrComment(std::string_view line) {
  line = WithoutCarriageReturn(line);
  const auto first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos || line[first] == '#';
}

std::string_view Trimmed(std::string_view field) {
  const auto first = field.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
}

// Lines as the tool sees them: cut at "\n"; a last line needs no "\n"; a
// byte order mark before the first line is not part of it.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    lines.push_back(text.substr(0, newline));
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

// A field the reader took as a number in kelvin or bar must be a decimal
// number, perhaps in double quotes, that strtod reads to the very same double.
void CheckNumber(std::string_view field, double value) {
  field = Trimmed(field);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = Trimmed(field.substr(1, field.size() - 2));
  }
  std::string text(field);
  Require(!text.empty(), "a number field is not empty");
  if (text.front() == '+') text.erase(0, 1);
  char* end = nullptr;
  const double reread = std::strtod(text.c_str(), &end);
  Require(end == text.c_str() + text.size(), "strtod reads the whole field");
  Require(SameBits(reread, value), "strtod reads the same double");
}

// Only temperatures and pressures have units; with Kelvin and Bar, and for
// enthalpies, entropies and qualities always, the value is the number read.
bool IsReadAsWritten(vapomatic::units::Quantity quantity, bool identityUnits) {
  return identityUnits || (quantity != vapomatic::units::Quantity::Temperature &&
                           quantity != vapomatic::units::Quantity::Pressure);
}

// Where a line holds its delimiter outside double quotes. In a line whose
// fields are numbers, a quote can only open or close a whole field (a ""
// inside one opens and closes at once), so counting quotes tells inside from
// outside.
std::vector<std::size_t> DelimitersOutsideQuotes(std::string_view line, char delimiter) {
  std::vector<std::size_t> cuts;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == delimiter && !quoted) cuts.push_back(i);
  }
  return cuts;
}

void CheckInputs(std::string_view line, const app::InputLine& input, const app::LineFormat& format,
                 bool identityUnits) {
  Require(std::isfinite(input.values[0]) && std::isfinite(input.values[1]),
          "the inputs are finite");
  line = WithoutCarriageReturn(line);
  const std::vector<std::size_t> cuts = DelimitersOutsideQuotes(line, format.delimiter);
  Require(cuts.size() == 1, "an input line has two fields");
  const std::size_t cut = cuts.front();
  const auto& pairFields = app::InfoOf(format.pair).fields;
  const std::string_view fields[] = {line.substr(0, cut), line.substr(cut + 1)};
  for (std::size_t i = 0; i < 2; ++i) {
    Require(SameBits(input.given[i], input.values[i]) ||
                !IsReadAsWritten(pairFields[i].quantity, false),
            "an input without a unit is the number given");
    if (IsReadAsWritten(pairFields[i].quantity, identityUnits))
      CheckNumber(fields[i], input.values[i]);
  }
}

// A reason goes after "FILE:LINE: " on one line of its own.
void CheckReason(const std::string& reason) {
  Require(!reason.empty(), "a reason is given");
  Require(reason.find_first_of("\n\r") == std::string::npos, "a reason is one line");
  Require(reason.back() != '.', "a reason ends without a full stop");
}

// A row of the window's ten holds twelve numbers that read back; the first
// two are the state.
void CheckTenOutputRow(std::string_view row, const app::InputLine& input) {
  Require(row.ends_with('\n'), "a row ends its line");
  row.remove_suffix(1);
  std::vector<double> columns;
  while (true) {
    const auto comma = row.find(',');
    const std::string_view field = row.substr(0, comma);
    double value = 0.0;
    const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    Require(error == std::errc() && stop == field.data() + field.size(), "a column reads back");
    columns.push_back(value);
    if (comma == std::string_view::npos) break;
    row.remove_prefix(comma + 1);
  }
  Require(columns.size() == kTenOutputColumns, "a row has twelve columns");
  Require(SameBits(columns[0], input.values[0]) && SameBits(columns[1], input.values[1]),
          "a row starts with its state");
}

// A row of the full state has one field per output; each is the state's
// value written as the outputs are: a word for the phase, a digit for the
// region, a number that reads back to the value, or nothing where the state
// has no value.
void CheckStateRow(std::string_view row, const vapomatic::WaterState& state,
                   const std::vector<const app::StateOutput*>& outputs) {
  Require(row.ends_with('\n'), "a row ends its line");
  row.remove_suffix(1);
  for (const app::StateOutput* output : outputs) {
    const auto comma = row.find(',');
    const std::string_view field = row.substr(0, comma);
    std::string expected;
    app::AppendStateOutput(state, *output, expected);
    Require(field == expected, "a field is the state's output");
    Require(comma != std::string_view::npos || output == outputs.back(),
            "a row has a field per output");
    if (comma != std::string_view::npos) row.remove_prefix(comma + 1);
  }
}

struct Expected {
  std::string rows;
  std::string messages;
  std::size_t rejected = 0;
  // Rows of the window's ten that hold a -1, and the first one's line.
  std::size_t minusOneRows = 0;
  std::size_t firstMinusOne = 0;

  void Reject(std::size_t number, const std::string& reason) {
    if (++rejected > kMaxMessages) return;
    messages += std::string(kSourceName) + ":" + std::to_string(number) + ": " + reason + "\n";
  }

  // The line about the messages past the limit.
  // And the line that counts the rows holding -1.
  void Finish() {
    if (rejected > kMaxMessages) {
      const std::size_t more = rejected - kMaxMessages;
      messages += std::string(kSourceName) + ": " + std::to_string(more) +
                  (more == 1 ? " more line" : " more lines") + " rejected (only the first " +
                  std::to_string(kMaxMessages) + " are reported)\n";
    }
    if (minusOneRows > 0) {
      messages += std::string(kSourceName) + ": " + std::to_string(minusOneRows) +
                  (minusOneRows == 1 ? " row holds" : " rows hold") +
                  " -1 (outside the range of a property), " +
                  (minusOneRows == 1 ? "at line " : "the first at line ") +
                  std::to_string(firstMinusOne) + "\n";
    }
  }
};

// The full state's outputs, every one of them, in the list's order.
std::vector<const app::StateOutput*> EveryStateOutput() {
  std::vector<const app::StateOutput*> outputs;
  for (const app::StateOutput& output : app::kStateOutputs) outputs.push_back(&output);
  return outputs;
}

// A line that holds its pair's inputs: its row, or the state error as its
// rejection.
void WriteInputLine(std::string_view line, const app::InputLine& input,
                    const app::LineFormat& format, const table::OutputFormat& output,
                    bool identityUnits, std::size_t number, Expected& expected) {
  CheckInputs(line, input, format, identityUnits);
  const std::size_t start = expected.rows.size();
  if (output.outputs.empty()) {
    table::AppendRow(input, expected.rows);
    CheckTenOutputRow(std::string_view(expected.rows).substr(start), input);
    const vapomatic::StateProperties properties =
        vapomatic::EvaluateState(input.values[0], input.values[1]);
    const bool minusOne = std::ranges::any_of(
        app::kOutputs, [&](const app::Output& column) { return properties.*column.field == -1.0; });
    if (minusOne && expected.minusOneRows++ == 0) expected.firstMinusOne = number;
    return;
  }
  const vapomatic::StateResult state = table::StateOfLine(format.pair, input);
  if (!state) {
    CheckReason(std::string(state.error().message()));
    expected.Reject(number, std::string(state.error().message()));
    return;
  }
  // In the default output units, kelvin and bar, every field is the
  // state's own value, whether written as given or converted.
  table::AppendStateRow(*state, input, format, output, output.outputs, expected.rows);
  CheckStateRow(std::string_view(expected.rows).substr(start), *state, output.outputs);
}

Expected ReadEachLine(std::string_view text, const app::LineFormat& format,
                      const table::OutputFormat& output, bool identityUnits) {
  Expected expected;
  bool seenLine = false;
  std::size_t number = 0;
  for (const std::string_view line : Lines(text)) {
    ++number;
    const bool firstLine = !seenLine;
    const bool blankOrComment = BlankOrComment(line);
    const bool holdsNul = line.find('\0') != std::string_view::npos;
    const bool tooLong = WithoutCarriageReturn(line).size() > app::kMaxLineBytes;
    // A rejected line counts as the first line as much as a read one does.
    if (!blankOrComment || holdsNul || tooLong) seenLine = true;
    const app::LineResult result = app::ReadLine(line, format, firstLine);
    if (const auto* input = std::get_if<app::InputLine>(&result)) {
      Require(!blankOrComment && !holdsNul, "no inputs from a blank, comment or NUL line");
      WriteInputLine(line, *input, format, output, identityUnits, number, expected);
    } else if (const auto* rejection = std::get_if<app::RejectedLine>(&result)) {
      CheckReason(rejection->reason);
      expected.Reject(number, rejection->reason);
    } else {
      // Only a blank line, a comment or a header is skipped, and only
      // the first line can be a header.
      Require(!holdsNul && !tooLong, "a line with a NUL byte or too long is rejected");
      Require(blankOrComment || firstLine, "only the first line is a header");
    }
    if (blankOrComment && !holdsNul && !tooLong) {
      Require(std::holds_alternative<app::SkippedLine>(result),
              "blank and comment lines are skipped");
    }
  }
  expected.Finish();
  return expected;
}

table::StreamOptions OptionsOf(const app::LineFormat& format, const table::OutputFormat& output,
                               unsigned jobs) {
  table::StreamOptions options;
  options.input = format;
  options.output = output;
  options.jobs = jobs;
  options.sourceName = kSourceName;
  options.maxMessages = kMaxMessages;
  return options;
}

void CheckStream(std::string_view text, const app::LineFormat& format,
                 const table::OutputFormat& output, unsigned jobs, const Expected& expected) {
  std::istringstream in{std::string(text)};
  std::ostringstream out;
  std::ostringstream errors;
  const table::StreamOptions options = OptionsOf(format, output, jobs);
  const std::size_t rejected = table::ProcessStream(in, out, errors, options);
  Require(rejected == expected.rejected, "the stream counts the rejected lines");
  Require(out.str() == expected.rows, "the stream writes one row per state line");
  Require(errors.str() == expected.messages, "the stream writes one message per rejection");
}

// The file path on the same bytes, from a file in memory, cut into ranges of
// a few bytes so that nearly every range boundary falls inside a line.
void CheckFile(std::string_view text, const app::LineFormat& format,
               const table::OutputFormat& output, unsigned jobs, std::uint64_t rangeBytes,
               const Expected& expected) {
  if (text.empty()) return;  // the tool reads an empty file as a stream
  const int descriptor = memfd_create("fuzz", MFD_CLOEXEC);
  Require(descriptor >= 0, "a file in memory can be made");
  Require(write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
          "the file in memory takes the input");
  std::ostringstream out;
  std::ostringstream errors;
  const table::FileResult read = table::ProcessFile(descriptor, text.size(), out, errors,
                                                    OptionsOf(format, output, jobs), rangeBytes);
  close(descriptor);
  Require(read.error == 0, "the file reads without an error");
  Require(read.rejected == expected.rejected, "the file path counts the rejected lines");
  Require(out.str() == expected.rows, "the file path writes the stream's rows");
  Require(errors.str() == expected.messages, "the file path writes the stream's messages");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using vapomatic::units::PressureTable;
  using vapomatic::units::TemperatureTable;
  const std::uint8_t choice = data[0];
  const std::size_t temperatureUnit = choice % TemperatureTable.size();
  const std::size_t pressureUnit = choice / TemperatureTable.size() % PressureTable.size();
  const std::size_t formats =
      TemperatureTable.size() * PressureTable.size() * std::size(kDelimiters);
  const std::size_t delimiter =
      choice / (TemperatureTable.size() * PressureTable.size()) % std::size(kDelimiters);
  // Past the formats: a pair picked by the next byte, and the full state.
  const bool fullState = choice >= formats;
  std::size_t skipped = 1;
  app::LineFormat format{app::InputPair::TP, &TemperatureTable[temperatureUnit],
                         &PressureTable[pressureUnit], kDelimiters[delimiter]};
  table::OutputFormat output;
  if (fullState && size > 1) {
    format.pair = app::kInputPairs[data[1] % app::kInputPairs.size()].pair;
    output.outputs = EveryStateOutput();
    skipped = 2;
  }
  const bool identityUnits = temperatureUnit == 0 && pressureUnit == 0;  // Kelvin and Bar

  const std::string_view text(reinterpret_cast<const char*>(data + skipped), size - skipped);
  const Expected expected = ReadEachLine(text, format, output, identityUnits);
  CheckStream(text, format, output, 1, expected);
  CheckStream(text, format, output, 3, expected);
  CheckFile(text, format, output, 3, 1 + text.size() % 23, expected);
  CheckFile(text, format, output, 2, table::FileRangeBytes, expected);
  return 0;
}
