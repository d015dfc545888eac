// Fuzz target: the batch tool's line reader and its stream, with arbitrary
// bytes.
//
// The first byte picks the two units and the delimiter; the rest is the
// input. The input is cut into lines here, independently of the tool, and
// each line goes through ReadLine: it must give a state with a finite
// temperature and pressure, a rejection with a one-line reason, or a skip
// (blank, comment, header). The whole input then goes through ProcessStream,
// serially and on three threads, which must write exactly one row per state
// line and one "fuzz:LINE: reason" message per rejected line, in input order,
// up to the limit of messages and then one line that counts the others.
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

#include "app/units.hpp"
#include "fuzz_input.hpp"
#include "tools/table.hpp"

namespace {

namespace table = vapomatic::table;
using vapomatic::fuzz::Require;
using vapomatic::fuzz::SameBits;

constexpr std::string_view kSourceName = "fuzz";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kColumns = 12;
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

void CheckState(std::string_view line, const table::StateLine& state, char delimiter,
                bool identityUnits) {
  Require(std::isfinite(state.temperature) && std::isfinite(state.pressure), "a state is finite");
  line = WithoutCarriageReturn(line);
  const auto comma = line.find(delimiter);
  Require(
      comma != std::string_view::npos && line.find(delimiter, comma + 1) == std::string_view::npos,
      "a state line has two fields");
  if (!identityUnits) return;
  CheckNumber(line.substr(0, comma), state.temperature);
  CheckNumber(line.substr(comma + 1), state.pressure);
}

// A reason goes after "FILE:LINE: " on one line of its own.
void CheckReason(const std::string& reason) {
  Require(!reason.empty(), "a reason is given");
  Require(reason.find_first_of("\n\r") == std::string::npos, "a reason is one line");
  Require(reason.back() != '.', "a reason ends without a full stop");
}

// A row holds twelve numbers that read back; the first two are the state.
void CheckRow(std::string_view row, const table::StateLine& state) {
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
  Require(columns.size() == kColumns, "a row has twelve columns");
  Require(SameBits(columns[0], state.temperature) && SameBits(columns[1], state.pressure),
          "a row starts with its state");
}

struct Expected {
  std::string rows;
  std::string messages;
  std::size_t rejected = 0;

  void Reject(std::size_t number, const std::string& reason) {
    if (++rejected > kMaxMessages) return;
    messages += std::string(kSourceName) + ":" + std::to_string(number) + ": " + reason + "\n";
  }

  // The line about the messages past the limit.
  void Finish() {
    if (rejected <= kMaxMessages) return;
    const std::size_t more = rejected - kMaxMessages;
    messages += std::string(kSourceName) + ": " + std::to_string(more) +
                (more == 1 ? " more line" : " more lines") + " rejected (only the first " +
                std::to_string(kMaxMessages) + " are reported)\n";
  }
};

Expected ReadEachLine(std::string_view text, const table::InputFormat& format, bool identityUnits) {
  Expected expected;
  bool seenLine = false;
  std::size_t number = 0;
  for (const std::string_view line : Lines(text)) {
    ++number;
    const bool firstLine = !seenLine;
    const bool blankOrComment = BlankOrComment(line);
    const bool holdsNul = line.find('\0') != std::string_view::npos;
    const bool tooLong = WithoutCarriageReturn(line).size() > table::MaxLineBytes;
    // A rejected line counts as the first line as much as a read one does.
    if (!blankOrComment || holdsNul || tooLong) seenLine = true;
    const table::LineResult result = table::ReadLine(line, format, firstLine);
    if (const auto* state = std::get_if<table::StateLine>(&result)) {
      Require(!blankOrComment && !holdsNul, "no state from a blank, comment or NUL line");
      CheckState(line, *state, format.delimiter, identityUnits);
      const std::size_t start = expected.rows.size();
      table::AppendRow(*state, expected.rows);
      CheckRow(std::string_view(expected.rows).substr(start), *state);
    } else if (const auto* rejection = std::get_if<table::RejectedLine>(&result)) {
      CheckReason(rejection->reason);
      expected.Reject(number, rejection->reason);
    } else {
      // Only a blank line, a comment or a header is skipped, and only
      // the first line can be a header.
      Require(!holdsNul && !tooLong, "a line with a NUL byte or too long is rejected");
      Require(blankOrComment || firstLine, "only the first line is a header");
    }
    if (blankOrComment && !holdsNul && !tooLong) {
      Require(std::holds_alternative<table::SkippedLine>(result),
              "blank and comment lines are skipped");
    }
  }
  expected.Finish();
  return expected;
}

void CheckStream(std::string_view text, const table::InputFormat& format, unsigned jobs,
                 const Expected& expected) {
  std::istringstream in{std::string(text)};
  std::ostringstream out;
  std::ostringstream errors;
  table::StreamOptions options;
  options.input = format;
  options.jobs = jobs;
  options.sourceName = kSourceName;
  options.maxMessages = kMaxMessages;
  const std::size_t rejected = table::ProcessStream(in, out, errors, options);
  Require(rejected == expected.rejected, "the stream counts the rejected lines");
  Require(out.str() == expected.rows, "the stream writes one row per state line");
  Require(errors.str() == expected.messages, "the stream writes one message per rejection");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using vapomatic::units::PressureTable;
  using vapomatic::units::TemperatureTable;
  const std::uint8_t choice = data[0];
  const std::size_t temperatureUnit = choice % TemperatureTable.size();
  const std::size_t pressureUnit = choice / TemperatureTable.size() % PressureTable.size();
  const std::size_t delimiter =
      choice / (TemperatureTable.size() * PressureTable.size()) % std::size(kDelimiters);
  const table::InputFormat format{&TemperatureTable[temperatureUnit], &PressureTable[pressureUnit],
                                  kDelimiters[delimiter]};
  const bool identityUnits = temperatureUnit == 0 && pressureUnit == 0;  // Kelvin and Bar

  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Expected expected = ReadEachLine(text, format, identityUnits);
  CheckStream(text, format, 1, expected);
  CheckStream(text, format, 3, expected);
  return 0;
}
