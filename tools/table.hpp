// vapomatic-table as a library: the reading of one input line and the
// streaming of a whole input to CSV, shared by the command-line tool, its
// benchmark and its fuzz target.
//
// Input format, one state per line:
//   temperature,pressure
// Numbers are read in the C locale (std::from_chars: "300", "1.5", "1e-3",
// ".5"), with an optional leading "+". Spaces and tabs around each field are
// trimmed. A line ending in "\r\n" is read like one ending in "\n". Lines that
// are empty or hold only spaces and tabs, and lines whose first character
// other than a space or tab is "#", are skipped. The first line of an input
// that is neither blank nor a comment is a header, and is skipped, when none
// of its fields reads as a number. A UTF-8 byte order mark at the very start
// of an input is ignored.
//
// A line is rejected, with a reason, when it is longer than MaxLineBytes
// (without its line ending), holds a NUL byte, has other than two fields, has
// a field that is empty or not wholly a number, a number that is NaN or
// infinite or beyond the range of a double, or a value that is no longer
// finite once converted to kelvin or bar.
//
// Output: CSV, one row per state in input order: the temperature in K and the
// pressure in bar (after the unit conversion), then the ten properties of
// vapomatic::StateProperties in the window's order. Every number is written
// in the shortest form that reads back to the same double (std::to_chars), so
// a state outside the served range shows as "-1".
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace vapomatic::table {

// Longest line accepted, in bytes, not counting "\n" or "\r\n". Longer lines
// are rejected without being held in memory.
inline constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;
inline constexpr std::string_view LongLineReason = "line longer than 1 MiB";

// Unit names as the window lists them (vapomatic::units::TemperatureUnits
// and PressureUnits). The reader converts with vapomatic::units, which takes
// a name it does not know as kelvin or bar; check names with the two
// functions below first.
struct UnitNames {
  std::string_view temperature = "Kelvin";
  std::string_view pressure = "Bar";
};

bool IsTemperatureUnit(std::string_view name);
bool IsPressureUnit(std::string_view name);

// "\"Kelvin\", \"Celsius\", ..." for an error message.
std::string ListTemperatureUnits();
std::string ListPressureUnits();

// A line that holds a state, converted to the engine's units.
struct StateLine {
  double temperature;  // K
  double pressure;     // bar
};

// A blank line, a comment or a header.
struct SkippedLine {};

// A line that cannot be read; reason is a short sentence without a final
// full stop, for a "FILE:LINE: reason" message.
struct RejectedLine {
  std::string reason;
};

using LineResult = std::variant<StateLine, SkippedLine, RejectedLine>;

// Reads one line. line holds its bytes without the "\n"; a final "\r" is
// dropped. firstDataLine tells whether no line before it in the same input
// was other than blank or a comment, which allows it to be a header. A pure
// function: safe to call from any number of threads at once.
LineResult ReadLine(std::string_view line, const UnitNames& units, bool firstDataLine);

// True for a line that ReadLine skips whatever its place: only spaces and
// tabs (and a final "\r"), or a "#" as the first other character.
bool IsBlankOrComment(std::string_view line);

// The CSV header: every column named with its unit, ending in "\n".
std::string HeaderLine();

// Appends the CSV row of a state (ending in "\n") to row.
void AppendRow(const StateLine& state, std::string& row);

struct StreamOptions {
  UnitNames units;
  // Number of threads that evaluate states, at least 1. The output is the
  // same byte for byte for every value.
  unsigned jobs = 1;
  // Name of the input in error messages, "<stdin>" for standard input.
  std::string_view sourceName = "<stdin>";
};

// max(1, std::thread::hardware_concurrency()).
unsigned DefaultJobs();

// Reads every line of in, writes one CSV row per state to out (without the
// header line: see HeaderLine) and one "NAME:LINE: reason" line per rejected
// line to errors, line numbers counting from 1. The input is read in chunks
// and evaluated in batches of lines, with a bounded number of batches in
// flight, so memory does not grow with the size of the input. Rows and
// messages keep the input order. Stops early when out fails. Returns the
// number of rejected lines.
std::size_t ProcessStream(std::istream& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options);

}  // namespace vapomatic::table
