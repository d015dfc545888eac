// vapomatic-table as a library: the streaming of a whole input to CSV, and
// the rows it writes, shared by the command-line tool, its benchmark and its
// fuzz target. Each line is read by app::ReadLine (app/lines.hpp), which
// tells the input format: the two inputs of a pair, "temperature,pressure"
// unless another pair is chosen.
//
// Output: CSV, one row per state in input order: optionally the input's name
// and the line number, then the state's columns. By default, for the pair
// tp, those are the temperature and the pressure (after the unit
// conversion), then the ten properties of vapomatic::StateProperties in the
// window's order; every number in the shortest form that reads back to the
// same double (std::to_chars), so a state outside the served range shows as
// "-1", and a saturation value of -1 stays -1 in every unit. With a list of
// the full state's outputs (app/state_outputs.hpp), or for any other pair,
// each line's state comes from the state functions instead: a line whose
// state cannot be made is rejected with the state error's message, and a
// property the state does not have is an empty field. Temperatures and
// pressures (the saturation values too) are written in the output units, K
// and bar unless OutputFormat names others.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/lines.hpp"
#include "app/numbers.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::table {

// How the rows are written: as CSV text, or as the records of a NumPy .npy
// file (tools/npy.hpp: the same columns, every number the double itself).
enum class Encoding { Csv, Npy };

// What is written for each line: the columns of the state and their units,
// the columns that point back to the input line, and whether a rejected line
// gets a row.
struct OutputFormat {
  // The unit of every column's quantity (the base units, K, bar, kJ/kg ...,
  // unless chosen otherwise).
  units::UnitChoice units;
  // The full state's outputs, in the order written. Empty: the window's ten
  // after the temperature and the pressure for the pair tp, and
  // DefaultStateOutputs() for every other pair.
  std::vector<const app::StateOutput*> outputs;
  app::NumberFormat numbers;  // digits and decimal separator
  char delimiter = ',';       // between the output's fields
  bool fileNames = false;     // a first column with the input's name
  bool lineNumbers = false;   // a column with the line number, counted from 1
  bool keepRejected = false;  // a row with empty values for a rejected line
  // Rows of the window's ten that would hold a -1 are rejected lines.
  bool strict = false;
  // The line's fields other than its two inputs written in front of its
  // row (app::LineFormat::columns), as the line has them.
  bool keepColumns = false;
  // The header's names of the input's other fields, written in front of
  // each row (--keep-columns); empty when none are kept.
  std::vector<std::string> keptNames;
  // With Npy the rows are records: the header (npy::Header) is the
  // caller's, the kept columns are not written, and the numbers and the
  // delimiter have no use.
  Encoding encoding = Encoding::Csv;
};

// The names of the outputs written for a pair other than tp when none are
// chosen: what a steam table prints.
inline constexpr std::array<std::string_view, 14> kDefaultStateOutputNames = {
    "T",        "p",       "phase", "quality", "density",        "volume",    "internal_energy",
    "enthalpy", "entropy", "cp",    "cv",      "speed_of_sound", "viscosity", "conductivity"};

std::vector<const app::StateOutput*> DefaultStateOutputs();

// The outputs a line of that pair is written with; empty for the window's
// ten.
std::vector<const app::StateOutput*> StateOutputsOf(app::InputPair pair,
                                                    const OutputFormat& format);

// The CSV header: every column named with its unit, ending in "\n".
std::string HeaderLine(const OutputFormat& format = {}, app::InputPair pair = app::InputPair::TP);

// Appends the CSV row of a tp line (ending in "\n") to row: the twelve
// columns of the window's ten, without the file and line columns. A
// temperature or pressure given in the output unit is written as given.
void AppendRow(const app::InputLine& line, const app::LineFormat& input, const OutputFormat& output,
               std::string& row);
void AppendRow(const app::InputLine& line, std::string& row);  // in K and bar, never as given
// The same with the state's ten outputs evaluated already.
void AppendRow(const app::InputLine& line, const StateProperties& properties,
               const app::LineFormat& input, const OutputFormat& output, std::string& row);

// The state of a line's two inputs, from the state function of its pair.
[[nodiscard]] StateResult StateOfLine(app::InputPair pair, const app::InputLine& line) noexcept;

// Appends the row of a state made from a line, with the outputs given. A
// temperature or pressure that the line gives in the output unit is written
// as given.
void AppendStateRow(const WaterState& state, const app::InputLine& line,
                    const app::LineFormat& input, const OutputFormat& output,
                    const std::vector<const app::StateOutput*>& outputs, std::string& row);

// Appends the empty columns of a rejected line, columns of them, and "\n".
void AppendEmptyRow(std::size_t columns, std::string& row, char delimiter = ',');

// Appends a CSV field, in double quotes (doubled inside) when it holds the
// delimiter, a quote or a line break.
void AppendField(std::string_view text, std::string& row, char delimiter = ',');

struct StreamOptions {
  app::LineFormat input;
  // Number of threads that evaluate states, at least 1. The output is the
  // same byte for byte for every value.
  unsigned jobs = 1;
  // Name of the input in error messages and in the file column, "<stdin>"
  // for standard input.
  std::string_view sourceName = "<stdin>";
  // The input's number among those read, counted from 1: the file field of
  // a binary record.
  std::uint32_t sourceNumber = 1;
  OutputFormat output;
  // Messages about rejected lines written for one input; the others are
  // counted and reported in one line at the end of the input.
  std::size_t maxMessages = app::kMostReportedLines;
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

// What ProcessFile did: the number of rejected lines, and errno of a read
// that failed (0 if none did).
// The error of a file that ended before the size it had when it was opened
// (it was cut while being read).
inline constexpr int FileGotShorter = -1;

struct FileResult {
  std::size_t rejected = 0;
  int error = 0;  // an errno, or FileGotShorter
};

// The same for a regular file of size bytes (its size when opened; bytes
// past it are not read), read in parallel: workers take byte ranges of it,
// cut at line ends, and read them with pread; the rows and messages are
// written in the file's order, byte for byte what ProcessStream writes for
// the same bytes, with memory that does not grow with the file's size.
// rangeBytes, the size of the ranges, changes nothing in what is written,
// only how the work is cut.
inline constexpr std::uint64_t FileRangeBytes = std::uint64_t{32} << 10;
// A record of binary output costs a fraction of the work of a CSV row (no
// number becomes text): ranges four times as large keep the hand-over of a
// range as small next to its work.
inline constexpr std::uint64_t NpyFileRangeBytes = 4 * FileRangeBytes;
constexpr std::uint64_t FileRangeBytesFor(Encoding encoding) {
  return encoding == Encoding::Npy ? NpyFileRangeBytes : FileRangeBytes;
}
FileResult ProcessFile(int descriptor, std::uint64_t size, std::ostream& out, std::ostream& errors,
                       const StreamOptions& options, std::uint64_t rangeBytes = FileRangeBytes);

// The same for a stream, which is taken never to stall.
std::size_t ProcessStream(std::istream& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options);

}  // namespace vapomatic::table
