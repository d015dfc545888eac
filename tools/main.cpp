// vapomatic-table: properties of water and steam for files of states, as CSV.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/lines.hpp"
#include "app/numbers.hpp"
#include "app/outputs.hpp"
#include "app/reading_options.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "descriptors.hpp"
#include "npy.hpp"
#include "table.hpp"
#include "vapomatic/version.hpp"

namespace {

using vapomatic::app::ArgumentCursor;
using vapomatic::app::UsageError;

namespace table = vapomatic::table;

// Prefixes the tool's own messages on standard error and the --version answer, so that both show
// one name.
constexpr std::string_view Program = "vapomatic-table";
// Exit statuses: every line read; some lines rejected; the command line was
// wrong, an input could not be read or the output could not be written.
constexpr int ExitSuccess = 0;
// Returned by Run only when every input was read and the output was closed without error;
// ExitTrouble takes precedence over it.
constexpr int ExitRejectedLines = 1;
constexpr int ExitTrouble = 2;
// More threads than this would only cost memory.
constexpr unsigned MaxJobs = 1024;

// The marks between @ signs are filled in by UsageText, which replaces one occurrence of each.
// @DEFAULTS@ and @UNITOPTIONS@ stand directly before other text, so what replaces them has to
// bring its own line breaks. The text stops after the "State outputs" heading because the list of
// those outputs is appended there, followed by UsageEnd.
constexpr std::string_view UsageStart = R"(Usage: vapomatic-table [OPTIONS] [FILE ...]

Reads states of water, one per line as "temperature,pressure" (or another
input pair), from each FILE in turn (standard input when no FILE is named, or
for "-"), and writes their properties as CSV to standard output.

Options:
  --input PAIR             what each line holds, in this order:
@PAIRS@                           each in the unit of its quantity (see --units);
                           the quality from 0 (saturated liquid) to 1
                           (saturated vapour)
  --outputs LIST           the columns to write, comma-separated names or
                           symbols of the full state's outputs, in any
                           letter case (see "State outputs" below); without
                           it, tp lines give the columns listed under
                           "Output columns", and the other pairs
@DEFAULTS@@UNITOPTIONS@  --output-temperature-unit NAME
                           unit of every temperature column only (T,
                           saturation temperature; default K)
  --output-pressure-unit NAME
                           unit of every pressure column only (p, saturation
                           pressure; default bar)
@DIGITS@@LAYOUT@  --output-delimiter C     the character between the output's fields (default
                           ",", or ";" with --decimal-comma)
  --keep-columns           with --columns, write the line's other fields in
                           front of its row (a tag column stays beside its
                           state)
  --strict                 without --outputs, a line whose row would hold -1
                           (a property outside its range) is rejected, as
                           with --outputs
  --line-numbers           first columns: the input line's number, after the
                           input's name when more than one input is read
  --keep-rejected          a row of empty values for each rejected line, so
                           that the rows stay aligned with the input's lines
  --jobs N                 evaluate on N threads (default: all cores); the
                           output is the same for every N
  --output-format FORMAT   csv (the default), or npy: a NumPy .npy file of
                           the same rows as records (see "Binary output"
                           below); standard output must then be a file
  --help                   show this text and exit
  --version                show the version and exit
  Each option also takes the form --option=VALUE.

@UNITS@
Input: numbers in the C locale ("1.5", "1e-3"), a field optionally in double
quotes ("300","1"); spaces and tabs around a field are ignored; blank lines
and lines starting with "#" are skipped, and so is a header: a first line of
two names that are not numbers. CRLF line endings and a UTF-8 byte order mark
work. A line that cannot be read is reported on standard error as
"FILE:LINE: reason" (standard input as "<stdin>") and skipped; past 100 such
messages for one input, the others are counted in one line at its end. Rows
are written as soon as the input pauses, so the tool can follow a terminal
(end the input with one Ctrl-D) or a slow pipe.

Output columns without --outputs and for tp lines, after one header line:
@TEN@in the library's units, or those chosen (--units, --unit, ...), the
saturation pressure at the temperature and the saturation temperature at the
pressure. The header names each column's unit. Numbers are written in the
shortest form that reads back to the same double (or to --digits); a state
outside the range a property serves gives -1, whatever the column's unit.
At the end of each input, one line on standard error counts the
rows that hold a -1 and names the first (the exit status stays 0 unless
--strict).

State outputs, with --outputs or another pair than tp (the state of each line
from the state functions of IAPWS-IF97; a line whose state cannot be made is
rejected with the reason, such as "pressure 1200 bar is above 1000 bar"),
by name, symbol and unit in the library's units:
)";

// After the generated list of the state outputs.
constexpr std::string_view UsageEnd =
    R"(phase is written as liquid, vapour, supercritical or two-phase, region as the
IF97 region 1 to 5 (4 for a two-phase mixture). A property the state does not
have (cp of a two-phase mixture, a transport property above 1073.15 K, the
surface tension off the saturation line) is an empty field. Where a symbol
could mean two things it means one: k the thermal conductivity (kappa is the
isentropic exponent), w the speed of sound, v the specific volume, nu the
kinematic viscosity, x the quality.

Any partial derivative is an output too, by its written name d(X)/d(Y)@Z, the
derivative of X by Y at constant Z, of T, p, rho, v, u, h, s, g (= h - Ts) and
f (= u - Ts): d(rho)/d(h)@p, d(p)/d(T)@v, ... It and the four derivatives
above are in the unit of X over that of Y, of the units chosen: K/bar and
(kg/m^3)/(kJ/kg) in the library's, °F/psi with --units us. Only the slopes
of the scales count (a kelvin is a degree Celsius, 1.8 degrees Fahrenheit;
psig is psi), and a unit that is a quotient itself stands in parentheses.

Binary output (--output-format npy): one structured array, a record per
row, a field per column, named as the CSV header names it without the unit
and holding the CSV's value as the double itself: numbers as float64 (NaN
for an empty field, -1 stays -1), "line" as uint64, "file" (the input's
number among the inputs, from 1) as uint32, phase and region as uint8: phase
0 liquid, 1 vapour, 2 supercritical, 3 two-phase, region 1 to 5; a rejected
line's row (--keep-rejected) has phase 255 and region 0. Standard output must
be a file that the tool can write from its start (">", not "|" nor ">>"):
the header's row count is written last. --digits, --output-delimiter and
--keep-columns shape text only and are refused with it. Read it in Python
with numpy.load("states.npy").

Exit status: 0 if every line was read, 1 if some line was rejected, 2 for a
wrong command line, an input that cannot be read or an output that cannot be
written (the other inputs are still processed).

Examples:
  vapomatic-table states.csv > properties.csv
  printf '100,1\n200,15\n' | vapomatic-table --temperature-unit Celsius
  vapomatic-table --delimiter ';' --pressure-unit MPa --output-temperature-unit C plant.csv
  vapomatic-table --line-numbers --keep-rejected --jobs 4 a.csv b.csv
  printf '373.15,0\n373.15,1\n' | vapomatic-table --input tx --outputs T,p,quality,enthalpy
  printf '573.15,100\n' | vapomatic-table --input trho --outputs 'p,x,d(p)/d(T)@v'
  vapomatic-table --input ps --outputs T,quality,enthalpy expansion.csv
  vapomatic-table --units us --input ph --outputs T,x,h,s --digits 6 plant.csv
  vapomatic-table --unit pressure=psig --atmosphere 14.5 gauges.csv
  vapomatic-table --decimal-comma --columns 2,3 --keep-columns export.csv
  vapomatic-table --output-format npy --outputs T,p,h,phase,region big.csv > states.npy
)";

// Replaces the first occurrence only. A mark that is not in the text makes find return npos, and
// std::string::replace then throws std::out_of_range; main reports that as an error and exits with
// 2. Renaming a mark therefore means changing both UsageStart and the call.
void Replace(std::string& text, std::string_view mark, const std::string& by) {
  text.replace(text.find(mark), mark.size(), by);
}

// The help text, with the pairs, units, systems and outputs from their
// tables.
std::string UsageText() {
  namespace app = vapomatic::app;
  namespace units = vapomatic::units;
  std::string text(UsageStart);
  std::string pairs;
  // Two passes over the pairs: the first finds the longest name, and the second pads each name to
  // two blanks beyond it. With a longest name of 4 characters, a name of 2 gets 4 + 2 - 2 = 4
  // blanks, and the descriptions line up.
  std::size_t longest = 0;
  for (const app::InputPairInfo& pair : app::kInputPairs) {
    longest = std::max(longest, pair.name.size());
  }
  for (const app::InputPairInfo& pair : app::kInputPairs) {
    pairs.append(29, ' ')
        .append(pair.name)
        .append(longest + 2 - pair.name.size(), ' ')
        .append(app::PairFields(pair.pair))
        .append(pair.pair == app::InputPair::TP ? " (the default)\n" : "\n");
  }
  Replace(text, "@PAIRS@", pairs);
  std::string defaults;
  for (const std::string_view name : table::kDefaultStateOutputNames) {
    defaults.append(defaults.empty() ? "" : ", ").append(name);
  }
  Replace(text, "@DEFAULTS@", app::HelpWrapped(defaults, 27, 79));
  Replace(text, "@UNITOPTIONS@", app::UnitOptionsHelp("every input and output"));
  Replace(text, "@DIGITS@", app::DigitsOptionHelp());
  Replace(text, "@LAYOUT@", app::LayoutOptionsHelp(true));
  Replace(text, "@UNITS@", app::UnitsHelp());
  std::string ten =
      app::HelpEntry("  temperature", 26, "K") + app::HelpEntry("  pressure", 26, "bar");
  for (const app::Output& output : app::kOutputs) {
    ten += app::HelpEntry("  " + std::string(output.name), 26,
                          units::BaseUnit(output.quantity).symbol);
  }
  Replace(text, "@TEN@", ten);
  for (const app::StateOutput& output : app::kStateOutputs) {
    // An output without a unit shows "-", so that the unit column has no gap.
    const std::string unit(output.Unit().empty() ? std::string_view("-") : output.Unit());
    std::string first = "  " + std::string(output.name);
    // Pads the name so that the symbol starts at column 26, or one blank after a name that reaches
    // that far. "  density" has 9 characters and grows to 26; an entry of 32 characters grows to
    // 33.
    first.resize(std::max<std::size_t>(first.size() + 1, 26), ' ');
    text += app::HelpEntry(first.append(output.symbol), 36, unit);
  }
  return text.append(UsageEnd);
}

namespace units = vapomatic::units;

// What the arguments said, before options that depend on each other are settled. The reading
// options and outputDelimiter stay as given until Run calls ChooseUnits and ChooseDelimiters,
// which fill in the rest of input and output; that way the order of the options on the command
// line does not matter to those choices.
struct CommandLine {
  vapomatic::app::LineFormat input;
  table::OutputFormat output;
  unsigned jobs = table::DefaultJobs();
  // Views, not copies: the argument text has to outlive this object and the copy of the list that
  // Run makes.
  std::vector<std::string_view> files;
  bool help = false;
  bool version = false;
  // The units, the input's layout.
  vapomatic::app::ReadingOptions reading;
  // Empty when the option was not given. The default depends on --decimal-comma, and binary output
  // refuses the option itself, so "not given" must stay distinct from any character.
  std::optional<char> outputDelimiter;
};

// The match is exact, letter case included: "CSV" is refused.
table::Encoding ParseOutputFormat(std::string_view name) {
  if (name == "csv") return table::Encoding::Csv;
  if (name == "npy") return table::Encoding::Npy;
  throw UsageError("--output-format takes csv or npy, not \"" + std::string(name) + "\"");
}

// The whole text has to be one number. std::from_chars takes neither blanks nor a plus sign in
// front, "4x" stops before the end, an empty text is an invalid argument, and a number too large
// for unsigned is an error too; "0" and "1025" parse but fall outside the range.
unsigned ParseJobs(std::string_view text) {
  unsigned jobs = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  if (error != std::errc{} || stop != end || jobs < 1 || jobs > MaxJobs) {
    throw UsageError("--jobs takes a whole number from 1 to " + std::to_string(MaxJobs) +
                     ", not \"" + std::string(text) + "\"");
  }
  return jobs;
}

// Turns the null result for an unknown name into a usage error that lists the valid ones, so
// callers get a pair or an exception.
vapomatic::app::InputPair ParseInputPair(std::string_view name) {
  const vapomatic::app::InputPairInfo* info = vapomatic::app::FindInputPair(name);
  if (info == nullptr) {
    throw UsageError("--input: unknown input pair \"" + std::string(name) +
                     "\"; valid names: " + vapomatic::app::InputPairNames());
  }
  return info->pair;
}

// A text of blanks alone gives an empty view; ParseOutputs relies on that to report "an empty
// name" for a list such as "T, ,p".
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "T,p,density" to its outputs, in that order; blanks around a name are
// allowed ("T, p"), and names and symbols in any letter case ("H, Rho").
std::vector<const vapomatic::app::StateOutput*> ParseOutputs(std::string_view list) {
  // Order and repetition are kept: "T,p,T" gives three entries. Text output accepts that;
  // CheckBinaryOutput refuses it for npy.
  std::vector<const vapomatic::app::StateOutput*> outputs;
  for (std::string_view rest = list;;) {
    // At the last name there is no comma, and substr(0, npos) takes all that is left. "T, p"
    // yields "T" and then " p", trimmed to "p". A comma at the end of the list leaves one more,
    // empty name to look up.
    const auto comma = rest.find(',');
    const std::string_view name = TrimBlanks(rest.substr(0, comma));
    const vapomatic::app::StateOutput* output = vapomatic::app::FindStateOutputByAnyName(name);
    if (output == nullptr) {
      throw UsageError("--outputs: " +
                       (name.empty() ? std::string("an empty name")
                                     : "unknown output \"" + std::string(name) + "\"") +
                       " in \"" + std::string(list) +
                       "\"; valid names: " + vapomatic::app::StateOutputNames() +
                       " (or their symbols, see --help), in any letter case");
    }
    outputs.push_back(output);
    // Tested after the push, so that the last name is stored before the loop ends.
    if (comma == std::string_view::npos) return outputs;
    rest.remove_prefix(comma + 1);
  }
}

// The options that take no value.
bool TakeFlag(CommandLine& line, std::string_view option) {
  if (option == "--line-numbers") {
    line.output.lineNumbers = true;
  } else if (option == "--keep-rejected") {
    line.output.keepRejected = true;
  } else if (option == "--keep-columns") {
    line.output.keepColumns = true;
  } else if (option == "--strict") {
    line.output.strict = true;
  } else if (option == "--help" || option == "-h") {
    // Only noted here. main answers after the whole command line is parsed, so a wrong option next
    // to --help is still an error.
    line.help = true;
  } else if (option == "--version") {
    line.version = true;
  } else {
    // Passed up through TakeOption to ParseCommandLine, which reports the argument as an unknown
    // option.
    return false;
  }
  return true;
}

// The units of the output only.
bool TakeOutputUnitOption(CommandLine& line, std::string_view option, std::string_view value) {
  using units::Quantity;
  // Both options add to the same list of overrides that the reading options use; ChooseUnits
  // settles them together once parsing is done.
  if (option == "--output-temperature-unit") {
    line.reading.overrides.push_back(
        {&vapomatic::app::ParseUnitOf(option, Quantity::Temperature, value), false, true});
  } else if (option == "--output-pressure-unit") {
    line.reading.overrides.push_back(
        {&vapomatic::app::ParseUnitOf(option, Quantity::Pressure, value), false, true});
  } else {
    return false;
  }
  return true;
}

// Tries the reading options first, then the options that take a value, then the flags. The result
// is false for an unknown option and also for a flag with a value attached, such as "--strict=1".
// A bad value does not return false: it throws a UsageError from the parser of that option.
bool TakeOption(CommandLine& line, ArgumentCursor& cursor, std::string_view argument) {
  const auto [option, inlineValue] = vapomatic::app::SplitOption(argument);
  if (vapomatic::app::TakeReadingOption(line.reading, cursor, option, inlineValue)) return true;
  // This list and the branches below have to agree. A name that is only in the list would have its
  // value taken and then be ignored without a word, and a branch whose name is missing here is not
  // reached.
  static constexpr std::array<std::string_view, 8> kValued = {"--jobs",
                                                              "--output-temperature-unit",
                                                              "--output-pressure-unit",
                                                              "--output-delimiter",
                                                              "--input",
                                                              "--outputs",
                                                              "--digits",
                                                              "--output-format"};
  if (option.empty() || std::ranges::find(kValued, option) == kValued.end()) {
    return !inlineValue && TakeFlag(line, option);
  }
  // A value is asked for only once the option is known to need one, so a flag leaves the argument
  // after it, perhaps a file name, for the next turn of the loop in ParseCommandLine.
  const std::string_view value = cursor.Value(option, inlineValue);
  if (TakeOutputUnitOption(line, option, value)) return true;
  if (option == "--jobs") {
    line.jobs = ParseJobs(value);
  } else if (option == "--output-delimiter") {
    line.outputDelimiter = vapomatic::app::ParseDelimiter(option, value);
  } else if (option == "--input") {
    line.input.pair = ParseInputPair(value);
  } else if (option == "--outputs") {
    line.output.outputs = ParseOutputs(value);
  } else if (option == "--digits") {
    line.output.numbers.digits = vapomatic::app::ParseDigits(value);
  } else if (option == "--output-format") {
    line.output.encoding = ParseOutputFormat(value);
  }
  return true;
}

// The units of the input and the output.
void ChooseUnits(CommandLine& line, units::UnitChoice& input) {
  // The input's units go to an object of the caller, because the input format refers to them by
  // pointer, while the output format holds its own.
  vapomatic::app::ChosenUnits chosen = vapomatic::app::ChooseUnits(line.reading);
  input = chosen.input;
  line.output.units = chosen.output;
}

// The separators: a decimal comma asks another input delimiter (";" unless
// one is given) and writes ";" between the output's fields unless another
// is given.
void ChooseDelimiters(CommandLine& line) {
  line.input.decimalComma = line.reading.decimalComma;
  line.input.delimiter = vapomatic::app::InputDelimiter(line.reading);
  // These are defaults only; the explicit delimiter is applied after them and therefore wins.
  if (line.input.decimalComma) {
    line.output.numbers.decimalSeparator = ',';
    line.output.delimiter = ';';
  }
  if (line.outputDelimiter) {
    // With a comma in the numbers, the fields 1,5 and 2,5 would be written as "1,5,2,5", which
    // cannot be cut back into two. The input's delimiter is settled separately, by InputDelimiter
    // above.
    if (line.input.decimalComma && *line.outputDelimiter == ',') {
      throw UsageError("--decimal-comma takes another --output-delimiter than \",\"");
    }
    line.output.delimiter = *line.outputDelimiter;
  }
  // Without --columns a line has just its input values, so there are no other fields to keep.
  if (line.output.keepColumns && !line.reading.columns) {
    throw UsageError("--keep-columns needs --columns");
  }
}

// Binary output holds the doubles themselves and no text: the options that
// only shape text would do nothing, and an output named twice would give two
// fields of one name, which NumPy refuses to read.
void CheckBinaryOutput(const CommandLine& line) {
  if (line.output.encoding != table::Encoding::Npy) return;
  const auto refuse = [](std::string_view option) {
    throw UsageError(std::string(option) +
                     " shapes text, and --output-format npy writes no text: every number is "
                     "the double itself");
  };
  // A digits value of 0 stands for "not given" here.
  if (line.output.numbers.digits != 0) refuse("--digits");
  // Looks at the option as given, not at output.delimiter, which --decimal-comma changes as well.
  // So --decimal-comma is accepted with npy, where it matters for reading the input.
  if (line.outputDelimiter) refuse("--output-delimiter");
  if (line.output.keepColumns) refuse("--keep-columns");
  const auto& outputs = line.output.outputs;
  for (auto at = outputs.begin(); at != outputs.end(); ++at) {
    // Searches only the entries before the current one; find returns the end of that range, at
    // itself, when there is no earlier copy. For "T,p,T" the third entry finds the first and
    // throws. Entries are compared as pointers, not by name.
    if (std::find(outputs.begin(), at, *at) != at) {
      throw UsageError("--outputs names " + std::string((*at)->name) +
                       " twice, and the fields of a .npy file need names of their own");
    }
  }
}

// Where standard output stands, for the header of binary output: its row
// count is known at the end and written over the header's then, in place,
// which needs a file that the tool writes from where it stands.
std::uint64_t BinaryOutputStart() {
  // Each refusal that is about the kind of output starts with this reason, followed by what to do
  // instead.
  constexpr std::string_view why =
      "--output-format npy writes the row count into the file's header at the end: ";
  // Asked before the seek, so that a terminal gets a message of its own rather than the one about
  // pipes.
  if (isatty(STDOUT_FILENO) != 0) {
    throw UsageError(std::string(why) +
                     "send standard output into a file (> states.npy), not to a terminal");
  }
  // A seek by 0 from the current place moves nothing and only tells the offset. It need not be 0:
  // when a shell group has already written 10 bytes to the same file, the header starts at 10 and
  // has to be rewritten there.
  const off_t start = lseek(STDOUT_FILENO, 0, SEEK_CUR);
  if (start < 0 && errno == ESPIPE) {
    throw UsageError(std::string(why) +
                     "standard output must be a file (> states.npy), not a pipe");
  }
  // Any other failure, such as a closed standard output, is no mistake in the options, so it is a
  // plain runtime error without the hint at --help.
  if (start < 0) {
    throw std::runtime_error(std::string("cannot use standard output: ") + std::strerror(errno));
  }
  // If the flags cannot be read, the check is skipped and not treated as an error.
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_APPEND) != 0) {
    // Linux writes an appending file's pwrite at its end, wherever asked.
    throw UsageError(std::string(why) +
                     "standard output must be written from its start (>), not appended to (>>)");
  }
  // Negative results have been dealt with above, so the conversion keeps the value.
  return static_cast<std::uint64_t>(start);
}

// Options and file names may be mixed. A lone "-" counts as a file, which ProcessFile takes as
// standard input, and after "--" everything is a file, so one named "-x.csv" can be given. Nothing
// is opened and no combination is checked here; Run does that later.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  ArgumentCursor cursor(argc, argv);
  bool optionsEnded = false;
  while (!cursor.Done()) {
    const std::string_view argument = cursor.Take();
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      line.files.push_back(argument);
    } else if (argument == "--") {
      // The "--" itself is dropped. A second one is then taken as a file name, since optionsEnded
      // is tested first.
      optionsEnded = true;
    } else if (!TakeOption(line, cursor, argument)) {
      throw UsageError("unknown option \"" + std::string(argument) + "\"");
    }
  }
  return line;
}

// For trouble with an input as a whole. It only writes the message; the caller returns false, and
// Run goes on to the next input.
void ReportInputError(std::string_view file, std::string_view problem) {
  std::cerr << Program << ": " << file << ": " << problem << '\n';
}

// Closes the descriptor of a named input.
class OpenFile {
 public:
  // Takes over the descriptor; -1 means that there is nothing to close, which ProcessFile uses for
  // standard input.
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  // A copy would close the same descriptor a second time, by then perhaps that of another file.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }

 private:
  int descriptor_;
};

// Standard output, with the header written before the first row of the
// first input that could be opened: no lone header when none could. The
// header of binary output is written again at the end, with the row count.
class Output {
 public:
  // For binary output the place of the header is found here, before any byte is written and any
  // input is opened. An unsuitable standard output therefore throws before work is done.
  Output(table::OutputFormat format, vapomatic::app::InputPair pair)
      : format_(std::move(format)), pair_(pair), stream_(&buffer_) {
    if (Binary()) start_ = BinaryOutputStart();
  }

  // The names of the kept columns, from the first input that has them.
  void SetKeptNames(const std::vector<std::string>& names) {
    // Takes effect only until the first call of Stream, because the header holds these names.
    // ProcessFile must call this before it asks for the stream.
    if (!headerWritten_) format_.keptNames = names;
  }

  // The first call writes the header and later calls only return the stream, so it should be
  // called only once an input is ready to be processed. For binary output the header first carries
  // a row count of 0, and its fields and length are kept for WriteRowCount.
  std::ostream& Stream() {
    if (!headerWritten_ && Binary()) {
      fields_ = table::npy::Fields(format_, pair_);
      const std::string header = table::npy::Header(fields_, 0);
      headerBytes_ = header.size();
      stream_ << header;
    } else if (!headerWritten_) {
      stream_ << table::HeaderLine(format_, pair_);
    }
    headerWritten_ = true;
    return stream_;
  }

  // False, with the reason, once a write failed.
  bool Close(std::string& problem) {
    // Pushes out what is still buffered, so that a late write error shows in the stream's state
    // and the count of written bytes is complete before the rows are worked out from it.
    stream_.flush();
    if (!stream_) {
      // The stream can fail without an error number in the buffer; EIO then stands in, so that the
      // message does not read as success.
      problem = std::strerror(buffer_.Error() != 0 ? buffer_.Error() : EIO);
      return false;
    }
    // Text needs no more work, and neither does binary output whose header was not written because
    // no input got that far: it stays empty.
    return !Binary() || !headerWritten_ || WriteRowCount(problem);
  }

  // Knows only of failures that have reached the stream. Run uses it to stop early; a failure
  // still hidden in buffered bytes comes out in Close.
  [[nodiscard]] bool Failed() const { return !stream_; }

 private:
  [[nodiscard]] bool Binary() const { return format_.encoding == table::Encoding::Npy; }

  // The header again, with the count of the records written after it.
  bool WriteRowCount(std::string& problem) {
    // The rows are counted from the bytes, not while they are written. With a header of 128 bytes,
    // records of 24 and 368 bytes written, 368 - 128 = 240 bytes make 10 rows. A remainder means a
    // broken record, and then the count in the file is left at 0.
    const std::uint64_t bytes = buffer_.Written() - headerBytes_;
    const std::uint64_t record = table::npy::RecordBytes(fields_);
    if (bytes % record != 0) {
      problem = "the records written do not fill a whole number of rows";
      return false;
    }
    // Must come out as long as the header written by Stream: a longer one would run over the first
    // record, and a shorter one would leave old header bytes in front of it.
    const std::string header = table::npy::Header(fields_, bytes / record);
    // pwrite may write less than asked, so the loop goes on from where it stopped. An interrupted
    // call is repeated, and a call that writes nothing counts as EIO, because the loop would not
    // end otherwise.
    for (std::size_t done = 0; done < header.size();) {
      const ssize_t count = pwrite(STDOUT_FILENO, header.data() + done, header.size() - done,
                                   static_cast<off_t>(start_ + done));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        problem = std::strerror(count < 0 ? errno : EIO);
        return false;
      }
      done += static_cast<std::size_t>(count);
    }
    return true;
  }

  table::OutputFormat format_;
  vapomatic::app::InputPair pair_;
  // Declared before stream_, which writes through it, so that it is built first and destroyed
  // last.
  table::DescriptorOutput buffer_{STDOUT_FILENO};
  std::ostream stream_;
  bool headerWritten_ = false;
  // Binary output: where standard output stood, the fields, the header's
  // length.
  std::uint64_t start_ = 0;
  std::vector<table::npy::Field> fields_;
  std::size_t headerBytes_ = 0;
};

// The bytes of an input before its rows are read: what a look at its first
// line took, given back first.
class PrefixedInput : public table::InputSource {
 public:
  // Keeps a reference to rest, which has to outlive this object. An empty prefix is allowed: every
  // call then goes straight to rest.
  PrefixedInput(std::string prefix, table::InputSource& rest)
      : prefix_(std::move(prefix)), rest_(rest) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    // The prefix and the rest are not joined in one call. With 10 bytes of prefix left and room
    // for 100, the call returns 10; returning 0 would be read as the end of the input.
    if (position_ == prefix_.size()) return rest_.Read(buffer, size);
    const std::size_t count = std::min(size, prefix_.size() - position_);
    std::memcpy(buffer, prefix_.data() + position_, count);
    position_ += count;
    return count;
  }
  // Bytes still held in the prefix count as readable at once. Waiting on the descriptor instead
  // could stall on a terminal or pipe whose data has been read already.
  bool WaitUntilReadable(std::chrono::milliseconds timeout) override {
    return position_ < prefix_.size() || rest_.WaitUntilReadable(timeout);
  }

 private:
  std::string prefix_;
  std::size_t position_ = 0;
  table::InputSource& rest_;
};

// An input's first line that is neither blank nor a comment, without its
// byte order mark and line ending, and every byte read to find it; no line
// when the input ends first or the line is longer than a line may be.
struct FirstLine {
  // Usually reaches beyond the line, since the input is read in chunks; ProcessFile gives these
  // bytes to PrefixedInput so that a pipe loses none of them.
  std::string bytes;
  std::optional<std::string> line;
};

// Whether a line, with its final "\r" and (first in the input) its byte
// order mark, is the first that counts.
std::optional<std::string> CountingLine(std::string_view line, bool atStart) {
  // The mark goes before the test for a comment; otherwise the "#" of a comment in the first line
  // would not be its first character.
  if (atStart && line.starts_with(vapomatic::app::kByteOrderMark)) {
    line.remove_prefix(vapomatic::app::kByteOrderMark.size());
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (vapomatic::app::IsBlankOrComment(line)) return std::nullopt;
  return std::string(line);
}

// Tries each complete line among the bytes it has before it reads more, and leaves all of them in
// the result. A read error looks like the end of the input here, so the caller has to ask the
// source for its error afterwards.
FirstLine ReadFirstLine(table::InputSource& in) {
  FirstLine first;
  std::size_t lineStart = 0;
  std::vector<char> chunk(std::size_t{64} << 10);
  for (;;) {
    const auto newline = first.bytes.find('\n', lineStart);
    if (newline != std::string::npos) {
      first.line = CountingLine(
          std::string_view(first.bytes).substr(lineStart, newline - lineStart), lineStart == 0);
      if (first.line) return first;
      // Skips a blank or comment line and looks again without reading, because the same chunk may
      // hold the next lines as well.
      lineStart = newline + 1;
      continue;
    }
    // Limits how much is gathered for a line without an end in sight. The extra byte leaves room
    // for the "\r" of a line that is exactly as long as allowed.
    if (first.bytes.size() - lineStart > vapomatic::app::kMaxLineBytes + 1) return first;
    const std::size_t count = in.Read(chunk.data(), chunk.size());
    if (count == 0) {
      // A last line without a line ending.
      if (lineStart < first.bytes.size()) {
        first.line = CountingLine(std::string_view(first.bytes).substr(lineStart), lineStart == 0);
      }
      return first;
    }
    first.bytes.append(chunk.data(), count);
  }
}

// Where --columns finds the two inputs in this input, and the names of the
// other fields; an error message when it cannot.
struct Columns {
  // Counted from 0, in the order of the input pair and not of the line: for a first line "tag;p;T"
  // and the names T and p they are 2 and 1.
  std::array<std::size_t, 2> positions{};
  // Stays 0 unless the other columns are kept.
  std::size_t fieldCount = 0;
  std::vector<std::string> keptNames;
  // Empty on success; the other members are to be used only then.
  std::string problem;
};

Columns FindColumns(const vapomatic::app::ColumnSpec& asked,
                    const std::optional<std::string>& firstLine, char delimiter, bool decimalComma,
                    bool keepColumns) {
  Columns found;
  // Columns asked by number are final here; for names these values are overwritten below.
  found.positions = asked.positions;
  // An input without a line has no rows to find columns in.
  if (!firstLine) return found;
  const std::vector<std::string_view> fields = vapomatic::app::SplitFields(*firstLine, delimiter);
  if (asked.byName) {
    // Each name takes the first field that matches it, so a later field of the same name is passed
    // over.
    for (std::size_t i = 0; i < 2; ++i) {
      const auto at = std::ranges::find_if(fields, [&](std::string_view field) {
        return vapomatic::app::NamesColumn(vapomatic::app::FieldText(field), asked.names[i]);
      });
      if (at == fields.end()) {
        found.problem = "--columns: no field of the first line is named \"" + asked.names[i] + "\"";
        return found;
      }
      found.positions[i] = static_cast<std::size_t>(at - fields.begin());
    }
    // Two different names can match one field; both values of the state would then come from it.
    if (found.positions[0] == found.positions[1]) {
      found.problem = "--columns: both names are of one field";
      return found;
    }
  }
  if (!keepColumns) return found;
  // The kept columns keep the first line's count, so that the rows stay
  // under their header.
  found.fieldCount = fields.size();
  // Columns given by number may lie beyond the first line, so both are checked against its length
  // before they are used as indexes.
  const bool header = found.positions[0] < fields.size() && found.positions[1] < fields.size() &&
                      vapomatic::app::IsFieldName(fields[found.positions[0]], decimalComma) &&
                      vapomatic::app::IsFieldName(fields[found.positions[1]], decimalComma);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k == found.positions[0] || k == found.positions[1]) continue;
    // The first line gives the names only if both of its input fields are names. With inputs in
    // fields 2 and 3, "tag;T;p;note" keeps "tag" and "note", while the data line "A7;300;1;ok"
    // gives "column 1" and "column 4".
    found.keptNames.push_back(header ? std::string(vapomatic::app::FieldText(fields[k]))
                                     : "column " + std::to_string(k + 1));
  }
  return found;
}

// Processes one input, "-" for standard input; false when it could not be
// opened or read.
bool ProcessFile(std::string_view file, std::uint32_t number, const table::StreamOptions& base,
                 const std::optional<vapomatic::app::ColumnSpec>& columns, Output& output,
                 std::size_t& rejected) {
  // A copy for each input: the name, number and columns set below must not carry over to the next
  // one.
  table::StreamOptions options = base;
  options.sourceName = file == "-" ? std::string_view("<stdin>") : file;
  options.sourceNumber = number;
  int descriptor = STDIN_FILENO;
  if (file != "-") {
    // A string_view need not end in a zero byte, so a temporary string provides one for open; it
    // lives until the call returns.
    descriptor = open(std::string(file).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      ReportInputError(file, std::strerror(errno));
      return false;
    }
  }
  const OpenFile closer(file == "-" ? -1 : descriptor);
  struct stat status {};
  // If fstat fails, the zeroed status is neither a directory nor a regular file, so the input is
  // read as a stream and any real trouble shows up there.
  if (fstat(descriptor, &status) != 0) status = {};
  // Opening a directory for reading succeeds, so it has to be caught here; without this the first
  // read would fail with a less clear message.
  if (S_ISDIR(status.st_mode)) {
    ReportInputError(options.sourceName, "is a directory");
    return false;
  }
  table::DescriptorInput input(descriptor);
  std::string prefix;
  if (columns) {
    // The first line tells where the columns are (and their names): a look
    // at it before the rows, which the stream then reads again.
    FirstLine first = ReadFirstLine(input);
    // Checked before the line is used, since a failed read would otherwise pass for an input
    // without lines.
    if (input.Error() != 0) {
      ReportInputError(options.sourceName,
                       std::string("read error: ") + std::strerror(input.Error()));
      return false;
    }
    const Columns found = FindColumns(*columns, first.line, options.input.delimiter,
                                      options.input.decimalComma, options.output.keepColumns);
    if (!found.problem.empty()) {
      ReportInputError(options.sourceName, found.problem);
      return false;
    }
    options.input.wideLines = true;
    options.input.columns = found.positions;
    options.input.fieldCount = found.fieldCount;
    // Has to stand before the calls of output.Stream() below, which write the header with these
    // names.
    output.SetKeptNames(found.keptNames);
    prefix = std::move(first.bytes);
  }
  int error = 0;
  // A named regular file is read in parallel; standard input, pipes,
  // terminals and files that tell no size (such as those in /proc) as a
  // stream.
  if (file != "-" && S_ISREG(status.st_mode) && status.st_size > 0) {
    // Gets the descriptor and the size but not the prefix, so it has to read from the start of the
    // file by itself, wherever the look at the first line left the descriptor.
    const table::FileResult read =
        table::ProcessFile(descriptor, static_cast<std::uint64_t>(status.st_size), output.Stream(),
                           std::cerr, options, table::FileRangeBytesFor(options.output.encoding));
    rejected += read.rejected;
    error = read.error;
  } else {
    // Without --columns the prefix is empty, and the rows come straight from the descriptor.
    PrefixedInput source(std::move(prefix), input);
    rejected += table::ProcessStream(source, output.Stream(), std::cerr, options);
    // The stream ends in the same way at the end of the input and at a read error; only the source
    // can tell which it was.
    error = input.Error();
  }
  if (error != 0) {
    // FileGotShorter is the table code's own value and no error number of the system, so strerror
    // has no text for it.
    ReportInputError(options.sourceName, error == table::FileGotShorter
                                             ? std::string("the file got shorter while it was read")
                                             : std::string("read error: ") + std::strerror(error));
    return false;
  }
  return true;
}

// Takes the command line by value because the three steps below complete it. They have to run
// before the options are copied from it, and they throw on a wrong combination before any input is
// opened.
int Run(CommandLine line) {
  std::vector<std::string_view> files = line.files;
  if (files.empty()) files.emplace_back("-");
  // Lives here because options.input keeps a pointer to it, also in the copies that ProcessFile
  // makes; it must stay until the last input is done.
  units::UnitChoice inputUnits;
  ChooseUnits(line, inputUnits);
  ChooseDelimiters(line);
  CheckBinaryOutput(line);
  table::StreamOptions options;
  options.input = line.input;
  options.input.units = &inputUnits;
  options.input.wideLineHint = "; --columns takes two fields of a wider line";
  options.output = line.output;
  // A single input needs no name beside its line numbers. Inputs are counted as given, even if
  // some cannot be opened later.
  options.output.fileNames = line.output.lineNumbers && files.size() > 1;
  options.jobs = line.jobs;

  Output output(options.output, options.input.pair);
  std::size_t rejected = 0;
  bool inputsRead = true;
  std::uint32_t number = 0;
  for (const std::string_view file : files) {
    // The call stands before && so that it runs for every file; the other way round, one
    // unreadable input would skip all that follow. The number goes up for a failed input too, so
    // it matches the place on the command line.
    inputsRead =
        ProcessFile(file, ++number, options, line.reading.columns, output, rejected) && inputsRead;
    // After a failed write, further rows could not be delivered, so the remaining inputs are left
    // alone; Close then supplies the reason.
    if (output.Failed()) break;
  }
  if (std::string problem; !output.Close(problem)) {
    std::cerr << Program << ": cannot write standard output: " << problem << '\n';
    return ExitTrouble;
  }
  // An unreadable input outranks rejected lines: three rejected lines and one missing file give 2,
  // not 1.
  if (!inputsRead) return ExitTrouble;
  return rejected > 0 ? ExitRejectedLines : ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before any input or output. From here on the C++ streams no longer share buffers
  // with C stdio, so output through both could come out of order.
  std::ios::sync_with_stdio(false);
  // Past a file size limit (ulimit -f), a write fails with EFBIG and is
  // reported like any other; by default the signal would end the tool
  // without a word, halfway through its output.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    // The whole command line is parsed first, so the answers below are given only if all of it was
    // valid; --help comes before --version when both are there.
    const CommandLine line = ParseCommandLine(argc, argv);
    const auto answer = [](std::string_view text) {
      return vapomatic::app::WriteAnswer(Program, text) ? ExitSuccess : ExitTrouble;
    };
    if (line.help) return answer(std::string(UsageText()));
    if (line.version) return answer(std::string(Program) + ' ' + VAPOMATIC_VERSION + '\n');
    return Run(line);
  } catch (const UsageError& error) {
    // Only a wrong command line points to --help; the handler below covers the other failures,
    // where the help text would be of no use. Both end with the same status.
    std::cerr << Program << ": " << error.Message() << "\nTry \"" << Program << " --help\".\n";
    return ExitTrouble;
  } catch (const std::exception& error) {
    std::cerr << Program << ": " << error.what() << '\n';
    return ExitTrouble;
  }
}
