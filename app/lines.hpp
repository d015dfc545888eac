// Reading one line of a front end's CSV input: the two numbers of an input
// pair, in the user's units, or the reason the line holds none. Shared by
// the batch tool and the chart, so that both take the same files the same
// way.
//
// A line holds the two inputs of its pair (app/input_pairs.hpp) in the
// pair's order, each in the line format's unit of its quantity; the quality
// is a plain number (whether it lies from 0 to 1 is for the state functions
// to say).
//
// The separator is a comma unless LineFormat names another character. A
// field may be quoted as RFC 4180 has it ("300","1"); a separator inside the
// quotes belongs to the field. Numbers are read in the C locale
// (std::from_chars: "300", "1.5", "1e-3", ".5"), with an optional leading
// "+". Spaces and tabs around each field, and inside its quotes, are trimmed.
// A line ending in "\r\n" is read like one ending in "\n". Lines that are
// empty or hold only spaces and tabs, and lines whose first character other
// than a space or tab is "#", are skipped. The first line of an input that is
// not skipped so is a header, and is skipped too, when it has exactly two
// fields, neither of them empty nor a number; every later line is a data
// line. A UTF-8 byte order mark at the very start of an input is no part of
// its first line (the caller takes it off, also for the length limit).
//
// With wide lines (LineFormat::wideLines), the two inputs are the fields at
// LineFormat::columns, and the header rule asks those two to be names.
//
// A line is rejected, with a reason, when it is longer than kMaxLineBytes
// (without its line ending), holds a NUL byte, has other than two fields (or,
// wide, too few or not fieldCount), has
// a field that is empty or not wholly a number, a number that is NaN or
// infinite or beyond the range of a double, or a value that is no longer
// finite once converted to kelvin or bar. A rejected line still counts as the
// input's first line: no line after it can be a header.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/input_pairs.hpp"
#include "app/units.hpp"

namespace vapomatic::app {

// Longest line accepted, in bytes, not counting "\n" or "\r\n". Longer lines
// are rejected; a streaming reader need not hold more than this of one.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
inline constexpr std::string_view kLongLineReason = "line longer than 1 MiB";
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Past this many rejected lines of one input a front end reports no more of
// them, only their count at the end, in UnreportedLines' words: a file of
// garbage gives a screenful, not a line for each of its lines.
inline constexpr std::size_t kMostReportedLines = 100;
// "NAME: N more lines rejected (only the first 100 are reported)", without
// a line ending.
[[nodiscard]] std::string UnreportedLines(std::string_view sourceName, std::size_t count,
                                          std::size_t reported = kMostReportedLines);

// How the lines of an input are read: the pair its lines hold, the units of
// its fields, and the character between the fields.
struct LineFormat {
  InputPair pair = InputPair::TP;
  // The window's units of temperature and pressure, for a caller that reads
  // with those; used only while units is nullptr (the other fields are then
  // in their base units).
  const units::TemperatureUnit* temperature = &units::Kelvin;
  const units::PressureUnit* pressure = &units::Bar;
  char delimiter = ',';
  // The unit of every field's quantity, from the exact definitions (and the
  // atmosphere of a gauge pressure); the caller keeps it alive.
  const units::UnitChoice* units = nullptr;
  // Numbers with a decimal comma ("373,15"); a point is then no part of a
  // number (it would be a thousands separator, "1.234,5", read wrongly).
  // The delimiter must be another character.
  bool decimalComma = false;
  // The 0-based positions of the pair's two inputs in a line.
  std::array<std::size_t, 2> columns = {0, 1};
  // Whether a line may hold more fields than the two inputs (the batch
  // tool's --columns): then it needs at least enough for both columns, and
  // exactly fieldCount of them when fieldCount is not 0. Else a line holds
  // exactly two fields.
  bool wideLines = false;
  std::size_t fieldCount = 0;
  // Added to the reason a line of more than two fields is rejected with,
  // when lines are not wide: how the front end takes two of them.
  std::string_view wideLineHint = {};
};

// A separator must not be able to occur inside a number, a blank, a quote or
// a line ending, nor start a comment.
[[nodiscard]] bool IsUsableDelimiter(char delimiter) noexcept;

// A line that holds the two inputs of its pair.
struct InputLine {
  // In the state functions' units: K, bar, kJ/kg, kJ/(kg K), the quality.
  std::array<double, 2> values;
  // The two numbers as the line gives them, in the line format's units.
  std::array<double, 2> given;
};

// A blank line, a comment or a header.
struct SkippedLine {};

// A line that cannot be read; reason is a short sentence without a final
// full stop, for a "FILE:LINE: reason" message.
struct RejectedLine {
  std::string reason;
};

using LineResult = std::variant<InputLine, SkippedLine, RejectedLine>;

// Reads one line. line holds its bytes without the "\n"; a final "\r" is
// dropped. firstLine tells whether every line before it in the same input
// was skipped as blank or a comment, which allows it to be a header. A pure
// function: safe to call from any number of threads at once.
[[nodiscard]] LineResult ReadLine(std::string_view line, const LineFormat& format, bool firstLine);

// True for a line that ReadLine skips whatever its place: no longer than
// kMaxLineBytes, without a NUL byte, and only spaces and tabs (and a final
// "\r"), or a "#" as the first other character.
[[nodiscard]] bool IsBlankOrComment(std::string_view line) noexcept;

// For lines of other layouts (the chart reading the batch tool's output):
// the fields of a line (a final "\r" dropped), cut by the same rules, each
// as the line has it, quotes and blanks included.
[[nodiscard]] std::vector<std::string_view> SplitFields(std::string_view line, char delimiter);

// Whether a header's field (its FieldText) names the column a user named,
// for --columns: the same name in any letter case ("t" for "T"), alone or
// followed by its unit ("T [°C]", "T (C)").
[[nodiscard]] bool NamesColumn(std::string_view field, std::string_view name) noexcept;

// A field's text without the blanks around it and without its quotes.
[[nodiscard]] std::string_view FieldText(std::string_view field) noexcept;

// A field read as a number: the value, or why it is none ("is empty", "is
// not a number", "is beyond the range of a double", "is not finite").
struct FieldNumber {
  double value = 0.0;
  std::string_view problem;  // empty for a number
};
[[nodiscard]] FieldNumber ReadNumber(std::string_view field, bool decimalComma = false) noexcept;

// A field that names a column: not empty, and no number (not even one
// beyond the range of a double).
[[nodiscard]] bool IsName(std::string_view field) noexcept;
// The same where numbers may have a decimal comma ("100,5" is no name then).
[[nodiscard]] bool IsFieldName(std::string_view field, bool decimalComma) noexcept;

}  // namespace vapomatic::app
