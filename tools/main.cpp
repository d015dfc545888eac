// vapomatic-table: properties of water and steam for files of states, as CSV.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/units.hpp"
#include "descriptors.hpp"
#include "table.hpp"
#include "vapomatic/version.hpp"

namespace {

using vapomatic::app::ArgumentCursor;
using vapomatic::app::UsageError;

namespace table = vapomatic::table;

constexpr std::string_view Program = "vapomatic-table";
// Exit statuses: every line read; some lines rejected; the command line was
// wrong, an input could not be read or the output could not be written.
constexpr int ExitSuccess = 0;
constexpr int ExitRejectedLines = 1;
constexpr int ExitTrouble = 2;
// More threads than this would only cost memory.
constexpr unsigned MaxJobs = 1024;

constexpr std::string_view UsageStart = R"(Usage: vapomatic-table [OPTIONS] [FILE ...]

Reads states of water, one per line as "temperature,pressure" (or another
input pair), from each FILE in turn (standard input when no FILE is named, or
for "-"), and writes their properties as CSV to standard output.

Options:
  --input PAIR             what each line holds, in this order:
@PAIRS@                           temperatures and pressures in the units below,
                           enthalpy in kJ/kg, entropy in kJ/(kg K), quality
                           from 0 (saturated liquid) to 1 (saturated vapour)
  --outputs LIST           the columns to write, comma-separated names of the
                           full state's outputs (see "State outputs" below);
                           without it, tp lines give the columns listed
                           under "Output columns", and the other pairs
                           T,p,phase,quality,density,volume,internal_energy,
                           enthalpy,entropy,cp,cv,speed_of_sound,viscosity,
                           conductivity
  --temperature-unit NAME  unit of the input temperatures (default Kelvin):
                           Kelvin (K), Celsius (C, °C), Fahrenheit (F, °F),
                           Rankine (R, °R)
  --pressure-unit NAME     unit of the input pressures (default Bar):
                           Bar, atm, "mm Hg" (mmHg), kPa, psi, torrs (torr),
                           MPa, Pa
                           Unit names are taken in any letter case.
  --output-temperature-unit NAME
                           unit of every temperature column (T, saturation
                           temperature; default Kelvin)
  --output-pressure-unit NAME
                           unit of every pressure column (p, saturation
                           pressure; default Bar)
  --delimiter C            the character between the two fields (default ","),
                           such as ";" or a tab (also given as "\t" or "tab");
                           the output stays comma-separated
  --line-numbers           first columns: the input line's number, after the
                           input's name when more than one input is read
  --keep-rejected          a row of empty values for each rejected line, so
                           that the rows stay aligned with the input's lines
  --jobs N                 evaluate on N threads (default: all cores); the
                           output is the same for every N
  --help                   show this text and exit
  --version                show the version and exit
  Each option also takes the form --option=VALUE.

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
  temperature             K    (or the output temperature unit)
  pressure                bar  (or the output pressure unit)
  isobaric heat capacity  kJ/(kg K)
  isochoric heat capacity kJ/(kg K)
  density                 kg/m^3
  internal energy         kJ/kg
  enthalpy                kJ/kg
  entropy                 kJ/(kg K)
  saturation pressure     bar  (at the temperature; or the output unit)
  thermal conductivity    W/(m K)
  saturation temperature  K    (at the pressure; or the output unit)
  dynamic viscosity       Pa s
The header names each column's unit. Numbers are written in the shortest form
that reads back to the same double; a state outside the range a property
serves gives -1, in the saturation columns whatever their unit.

State outputs, with --outputs or another pair than tp (the state of each line
from the state functions of IAPWS-IF97; a line whose state cannot be made is
rejected with the reason, such as "pressure 1200 bar is above 1000 bar"):
)";

// After the generated list of the state outputs.
constexpr std::string_view UsageEnd =
    R"(phase is written as liquid, vapour, supercritical or two-phase, region as the
IF97 region 1 to 5 (4 for a two-phase mixture). expansion is the isobaric
expansion coefficient, compressibility the isothermal one, the saturation
pressure is at the state's temperature and the saturation temperature at its
pressure. A property the state does not have (cp of a two-phase mixture, a
transport property above 1073.15 K, the surface tension off the saturation
line) is an empty field. Temperatures and pressures are written in the output
units (K and bar unless chosen otherwise).

Exit status: 0 if every line was read, 1 if some line was rejected, 2 for a
wrong command line, an input that cannot be read or an output that cannot be
written (the other inputs are still processed).

Examples:
  vapomatic-table states.csv > properties.csv
  printf '100,1\n200,15\n' | vapomatic-table --temperature-unit Celsius
  vapomatic-table --delimiter ';' --pressure-unit MPa --output-temperature-unit C plant.csv
  vapomatic-table --line-numbers --keep-rejected --jobs 4 a.csv b.csv
  printf '373.15,0\n373.15,1\n' | vapomatic-table --input tx --outputs T,p,quality,enthalpy
  vapomatic-table --input ps --outputs T,quality,enthalpy expansion.csv
)";

// The help text, with the state outputs and their units from the one list.
std::string UsageText() {
  std::string text(UsageStart);
  std::string pairs;
  for (const vapomatic::app::InputPairInfo& pair : vapomatic::app::kInputPairs) {
    pairs.append("                             ")
        .append(pair.name)
        .append("  ")
        .append(vapomatic::app::PairFields(pair.pair))
        .append(pair.pair == vapomatic::app::InputPair::TP ? " (the default)\n" : "\n");
  }
  text.replace(text.find("@PAIRS@"), 7, pairs);
  for (const vapomatic::app::StateOutput& output : vapomatic::app::kStateOutputs) {
    std::string entry = "  " + std::string(output.name);
    entry.resize(std::max<std::size_t>(entry.size() + 1, 26), ' ');
    text.append(entry).append(output.unit.empty() ? "-" : output.unit).append("\n");
  }
  return text.append(UsageEnd);
}

struct CommandLine {
  vapomatic::app::LineFormat input;
  table::OutputFormat output;
  unsigned jobs = table::DefaultJobs();
  std::vector<std::string_view> files;
  bool help = false;
  bool version = false;
};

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

const vapomatic::units::TemperatureUnit* TemperatureUnit(std::string_view option,
                                                         std::string_view name) {
  if (const auto* unit = vapomatic::units::FindTemperatureUnit(name)) return unit;
  throw UsageError(
      std::string(option) + ": unknown temperature unit \"" + std::string(name) +
      "\"; valid names, in any letter case: " + vapomatic::units::AllTemperatureNames());
}

const vapomatic::units::PressureUnit* PressureUnit(std::string_view option, std::string_view name) {
  if (const auto* unit = vapomatic::units::FindPressureUnit(name)) return unit;
  throw UsageError(std::string(option) + ": unknown pressure unit \"" + std::string(name) +
                   "\"; valid names, in any letter case: " + vapomatic::units::AllPressureNames());
}

// A tab is hard to type as an argument: "\t" and "tab" name it too.
char ParseDelimiter(std::string_view text) {
  if (text == "\\t" || text == "tab") return '\t';
  if (text.size() == 1 && vapomatic::app::IsUsableDelimiter(text.front())) return text.front();
  throw UsageError(
      "--delimiter takes one character that cannot be part of a number or a quote, such as "
      "\";\" or a tab, not \"" +
      std::string(text) + "\"");
}

vapomatic::app::InputPair ParseInputPair(std::string_view name) {
  const vapomatic::app::InputPairInfo* info = vapomatic::app::FindInputPair(name);
  if (info == nullptr) {
    throw UsageError("--input: unknown input pair \"" + std::string(name) +
                     "\"; valid names: " + vapomatic::app::InputPairNames());
  }
  return info->pair;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "T,p,density" to its outputs, in that order; blanks around a name are
// allowed ("T, p").
std::vector<const vapomatic::app::StateOutput*> ParseOutputs(std::string_view list) {
  std::vector<const vapomatic::app::StateOutput*> outputs;
  for (std::string_view rest = list;;) {
    const auto comma = rest.find(',');
    const std::string_view name = TrimBlanks(rest.substr(0, comma));
    const vapomatic::app::StateOutput* output = vapomatic::app::FindStateOutput(name);
    if (output == nullptr) {
      throw UsageError("--outputs: " +
                       (name.empty() ? std::string("an empty name")
                                     : "unknown output \"" + std::string(name) + "\"") +
                       " in \"" + std::string(list) +
                       "\"; valid names: " + vapomatic::app::StateOutputNames());
    }
    outputs.push_back(output);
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
  } else if (option == "--help" || option == "-h") {
    line.help = true;
  } else if (option == "--version") {
    line.version = true;
  } else {
    return false;
  }
  return true;
}

bool TakeOption(CommandLine& line, ArgumentCursor& cursor, std::string_view argument) {
  const auto [option, inlineValue] = vapomatic::app::SplitOption(argument);
  auto value = [&] { return cursor.Value(option, inlineValue); };
  if (option == "--jobs") {
    line.jobs = ParseJobs(value());
  } else if (option == "--temperature-unit") {
    line.input.temperature = TemperatureUnit(option, value());
  } else if (option == "--pressure-unit") {
    line.input.pressure = PressureUnit(option, value());
  } else if (option == "--output-temperature-unit") {
    line.output.temperature = TemperatureUnit(option, value());
  } else if (option == "--output-pressure-unit") {
    line.output.pressure = PressureUnit(option, value());
  } else if (option == "--delimiter") {
    line.input.delimiter = ParseDelimiter(value());
  } else if (option == "--input") {
    line.input.pair = ParseInputPair(value());
  } else if (option == "--outputs") {
    line.output.outputs = ParseOutputs(value());
  } else {
    return !inlineValue && TakeFlag(line, option);
  }
  return true;
}

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  ArgumentCursor cursor(argc, argv);
  bool optionsEnded = false;
  while (!cursor.Done()) {
    const std::string_view argument = cursor.Take();
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      line.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!TakeOption(line, cursor, argument)) {
      throw UsageError("unknown option \"" + std::string(argument) + "\"");
    }
  }
  return line;
}

void ReportInputError(std::string_view file, std::string_view problem) {
  std::cerr << Program << ": " << file << ": " << problem << '\n';
}

// Closes the descriptor of a named input.
class OpenFile {
 public:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) close(descriptor_);
  }

 private:
  int descriptor_;
};

// Standard output, with the header written before the first row of the
// first input that could be opened: no lone header when none could.
class Output {
 public:
  Output(const table::OutputFormat& format, vapomatic::app::InputPair pair)
      : format_(format), pair_(pair), stream_(&buffer_) {}

  std::ostream& Stream() {
    if (!headerWritten_) stream_ << table::HeaderLine(format_, pair_);
    headerWritten_ = true;
    return stream_;
  }

  // False, with the reason, once a write failed.
  bool Close(std::string& problem) {
    stream_.flush();
    if (stream_) return true;
    problem = std::strerror(buffer_.Error() != 0 ? buffer_.Error() : EIO);
    return false;
  }

  [[nodiscard]] bool Failed() const { return !stream_; }

 private:
  table::OutputFormat format_;
  vapomatic::app::InputPair pair_;
  table::DescriptorOutput buffer_{STDOUT_FILENO};
  std::ostream stream_;
  bool headerWritten_ = false;
};

// Processes one input, "-" for standard input; false when it could not be
// opened or read.
bool ProcessFile(std::string_view file, const table::StreamOptions& base, Output& output,
                 std::size_t& rejected) {
  table::StreamOptions options = base;
  options.sourceName = file == "-" ? std::string_view("<stdin>") : file;
  int descriptor = STDIN_FILENO;
  if (file != "-") {
    descriptor = open(std::string(file).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      ReportInputError(file, std::strerror(errno));
      return false;
    }
  }
  const OpenFile closer(file == "-" ? -1 : descriptor);
  struct stat status {};
  if (fstat(descriptor, &status) != 0) status = {};
  if (S_ISDIR(status.st_mode)) {
    ReportInputError(options.sourceName, "is a directory");
    return false;
  }
  int error = 0;
  // A named regular file is read in parallel; standard input, pipes,
  // terminals and files that tell no size (such as those in /proc) as a
  // stream.
  if (file != "-" && S_ISREG(status.st_mode) && status.st_size > 0) {
    const table::FileResult read =
        table::ProcessFile(descriptor, static_cast<std::uint64_t>(status.st_size), output.Stream(),
                           std::cerr, options);
    rejected += read.rejected;
    error = read.error;
  } else {
    table::DescriptorInput input(descriptor);
    rejected += table::ProcessStream(input, output.Stream(), std::cerr, options);
    error = input.Error();
  }
  if (error != 0) {
    ReportInputError(options.sourceName, error == table::FileGotShorter
                                             ? std::string("the file got shorter while it was read")
                                             : std::string("read error: ") + std::strerror(error));
    return false;
  }
  return true;
}

int Run(const CommandLine& line) {
  std::vector<std::string_view> files = line.files;
  if (files.empty()) files.emplace_back("-");
  table::StreamOptions options;
  options.input = line.input;
  options.output = line.output;
  options.output.fileNames = line.output.lineNumbers && files.size() > 1;
  options.jobs = line.jobs;

  Output output(options.output, options.input.pair);
  std::size_t rejected = 0;
  bool inputsRead = true;
  for (const std::string_view file : files) {
    inputsRead = ProcessFile(file, options, output, rejected) && inputsRead;
    if (output.Failed()) break;
  }
  if (std::string problem; !output.Close(problem)) {
    std::cerr << Program << ": cannot write standard output: " << problem << '\n';
    return ExitTrouble;
  }
  if (!inputsRead) return ExitTrouble;
  return rejected > 0 ? ExitRejectedLines : ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    const CommandLine line = ParseCommandLine(argc, argv);
    // The text is all that --help and --version do: if it cannot be written
    // (a full disk, a closed standard output), they failed.
    const auto answer = [](const std::string& text) {
      errno = 0;
      std::cout << text << std::flush;
      if (std::cout) return ExitSuccess;
      std::cerr << Program
                << ": cannot write standard output: " << std::strerror(errno != 0 ? errno : EIO)
                << '\n';
      return ExitTrouble;
    };
    if (line.help) return answer(std::string(UsageText()));
    if (line.version) return answer(std::string(Program) + ' ' + VAPOMATIC_VERSION + '\n');
    return Run(line);
  } catch (const UsageError& error) {
    std::cerr << Program << ": " << error.Message() << "\nTry \"" << Program << " --help\".\n";
    return ExitTrouble;
  } catch (const std::exception& error) {
    std::cerr << Program << ": " << error.what() << '\n';
    return ExitTrouble;
  }
}
