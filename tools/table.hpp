// vapomatic-table as a library: the reading of one input line and the
// streaming of a whole input to CSV, shared by the command-line tool, its
// benchmark and its fuzz target.
//
// Input format, one state per line:
//   temperature,pressure
// The separator is a comma unless InputFormat names another character. A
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
// its first line, also for the length limit.
//
// A line is rejected, with a reason, when it is longer than MaxLineBytes
// (without its line ending), holds a NUL byte, has other than two fields, has
// a field that is empty or not wholly a number, a number that is NaN or
// infinite or beyond the range of a double, or a value that is no longer
// finite once converted to kelvin or bar. A rejected line still counts as the
// input's first line: no line after it can be a header.
//
// Output: CSV, one row per state in input order: optionally the input's name
// and the line number, then the temperature and the pressure (after the unit
// conversion), then the ten properties of vapomatic::StateProperties in the
// window's order. Temperatures and pressures (also the two saturation values)
// are written in the output units, K and bar unless OutputFormat names
// others. Every number is written in the shortest form that reads back to the
// same double (std::to_chars), so a state outside the served range shows as
// "-1"; a saturation value of -1 stays -1 in every unit.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "app/units.hpp"

namespace vapomatic::table {

// Longest line accepted, in bytes, not counting "\n" or "\r\n". Longer lines
// are rejected without being held in memory.
inline constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;
inline constexpr std::string_view LongLineReason = "line longer than 1 MiB";

// How the lines of an input are read: the units of its two fields and the
// character between them.
struct InputFormat {
  const units::TemperatureUnit* temperature = &units::Kelvin;
  const units::PressureUnit* pressure = &units::Bar;
  char delimiter = ',';
};

// A separator must not be able to occur inside a number, a blank, a quote or
// a line ending, nor start a comment.
bool IsUsableDelimiter(char delimiter);

// A line that holds a state, converted to the engine's units.
struct StateLine {
  double temperature;  // K
  double pressure;     // bar
  // The two numbers as the line gives them, in the input format's units.
  double givenTemperature;
  double givenPressure;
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
// dropped. firstLine tells whether every line before it in the same input
// was skipped as blank or a comment, which allows it to be a header. A pure
// function: safe to call from any number of threads at once.
LineResult ReadLine(std::string_view line, const InputFormat& format, bool firstLine);

// True for a line that ReadLine skips whatever its place: no longer than
// MaxLineBytes, without a NUL byte, and only spaces and tabs (and a final
// "\r"), or a "#" as the first other character.
bool IsBlankOrComment(std::string_view line);

// What is written for each line: the units of the temperature and pressure
// columns, the columns that point back to the input line, and whether a
// rejected line gets a row.
struct OutputFormat {
  const units::TemperatureUnit* temperature = &units::Kelvin;
  const units::PressureUnit* pressure = &units::Bar;
  bool fileNames = false;     // a first column with the input's name
  bool lineNumbers = false;   // a column with the line number, counted from 1
  bool keepRejected = false;  // a row with empty values for a rejected line
};

// The CSV header: every column named with its unit, ending in "\n".
std::string HeaderLine(const OutputFormat& format = {});

// Appends the CSV row of a state (ending in "\n") to row: the twelve columns,
// without the file and line columns. A temperature or pressure given in the
// output unit is written as given.
void AppendRow(const StateLine& state, const InputFormat& input, const OutputFormat& output,
               std::string& row);
void AppendRow(const StateLine& state, std::string& row);  // in K and bar, never as given

// Appends the twelve empty columns of a rejected line, and its "\n".
void AppendEmptyRow(std::string& row);

// Appends a CSV field, in double quotes (doubled inside) when it holds a
// comma, a quote or a line break.
void AppendField(std::string_view text, std::string& row);

struct StreamOptions {
  InputFormat input;
  // Number of threads that evaluate states, at least 1. The output is the
  // same byte for byte for every value.
  unsigned jobs = 1;
  // Name of the input in error messages and in the file column, "<stdin>"
  // for standard input.
  std::string_view sourceName = "<stdin>";
  OutputFormat output;
  // Messages about rejected lines written for one input; the others are
  // counted and reported in one line at the end of the input.
  std::size_t maxMessages = 100;
  // Once the input stops delivering bytes, the lines read before are
  // evaluated and their rows written and flushed no later than this after
  // the first of them arrived.
  std::chrono::milliseconds stallDelay{40};
};

// max(1, std::thread::hardware_concurrency()).
unsigned DefaultJobs();

// Where ProcessStream takes its bytes from.
class InputSource {
 public:
  InputSource() = default;
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  virtual ~InputSource() = default;

  // Copies up to size bytes into buffer, waiting only until the first one
  // is there; 0 at the end of the input (or after a read error). Not called
  // again once it returned 0.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;

  // Waits at most timeout until Read would return at once; false when it
  // still would not (the input stalls). A source that never waits for its
  // bytes returns true at once.
  virtual bool WaitUntilReadable(std::chrono::milliseconds timeout) = 0;
};

// Reads every line of in, writes one CSV row per state to out (without the
// header line: see HeaderLine) and one "NAME:LINE: reason" line per rejected
// line to errors, line numbers counting from 1, up to maxMessages of them
// and then one "NAME: N more lines rejected ..." line at the end. The input
// is read in chunks and evaluated in batches of lines, with a bounded number
// of batches in flight, so memory does not grow with the size of the input.
// When the input stalls, what was read is written and flushed (stallDelay).
// Rows and messages keep the input order. Stops early when out fails.
// Returns the number of rejected lines.
std::size_t ProcessStream(InputSource& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options);

// The same for a stream, which is taken never to stall.
std::size_t ProcessStream(std::istream& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options);

}  // namespace vapomatic::table
