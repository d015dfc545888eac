// vapomatic-table: properties of water and steam for files of states, as CSV.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table.hpp"
#include "vapomatic/version.hpp"

namespace {

namespace table = vapomatic::table;

constexpr std::string_view Program = "vapomatic-table";
// Exit statuses: every line read; some lines rejected; the command line was
// wrong, an input could not be read or the output could not be written.
constexpr int ExitSuccess = 0;
constexpr int ExitRejectedLines = 1;
constexpr int ExitTrouble = 2;
// More threads than this would only cost memory.
constexpr unsigned MaxJobs = 1024;

constexpr std::string_view UsageText = R"(Usage: vapomatic-table [OPTIONS] [FILE ...]

Reads states of water, one per line as "temperature,pressure", from each FILE
in turn (standard input when no FILE is named, or for "-"), and writes their
properties as CSV to standard output.

Options:
  --temperature-unit NAME  unit of the first field (default Kelvin):
                           Kelvin, Celsius, Fahrenheit, Rankine
  --pressure-unit NAME     unit of the second field (default Bar):
                           Bar, atm, "mm Hg", kPa, psi, torrs
  --jobs N                 evaluate on N threads (default: all cores); the
                           output is the same for every N
  --help                   show this text and exit
  --version                show the version and exit
  Each option also takes the form --option=VALUE.

Input: numbers in the C locale ("1.5", "1e-3"); spaces and tabs around a
field are ignored; blank lines and lines starting with "#" are skipped, and so
is a first line whose fields are not numbers (a header). CRLF line endings
work. A line that cannot be read is reported on standard error as
"FILE:LINE: reason" (standard input as "<stdin>") and skipped.

Output columns, after one header line:
  temperature             K
  pressure                bar
  isobaric heat capacity  kJ/(kg K)
  isochoric heat capacity kJ/(kg K)
  density                 kg/m^3
  internal energy         kJ/kg
  enthalpy                kJ/kg
  entropy                 kJ/(kg K)
  saturation pressure     bar  (at the temperature)
  thermal conductivity    W/(m K)
  saturation temperature  K    (at the pressure)
  dynamic viscosity       Pa s
Numbers are written in the shortest form that reads back to the same double;
a state outside the range a property serves gives -1.

Exit status: 0 if every line was read, 1 if some line was rejected, 2 for a
wrong command line, an input that cannot be read or an output that cannot be
written (the other inputs are still processed).

Examples:
  vapomatic-table states.csv > properties.csv
  printf '100,1\n200,15\n' | vapomatic-table --temperature-unit Celsius
  vapomatic-table --pressure-unit "mm Hg" --jobs 4 a.csv b.csv
)";

struct CommandLine {
  table::UnitNames units;
  unsigned jobs = table::DefaultJobs();
  std::vector<std::string_view> files;
  bool help = false;
  bool version = false;
};

class UsageError {
 public:
  explicit UsageError(std::string message) : message_(std::move(message)) {}
  [[nodiscard]] const std::string& Message() const { return message_; }

 private:
  std::string message_;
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

std::string_view CheckTemperatureUnit(std::string_view name) {
  if (table::IsTemperatureUnit(name)) return name;
  throw UsageError("unknown temperature unit \"" + std::string(name) +
                   "\"; valid names: " + table::ListTemperatureUnits());
}

std::string_view CheckPressureUnit(std::string_view name) {
  if (table::IsPressureUnit(name)) return name;
  throw UsageError("unknown pressure unit \"" + std::string(name) +
                   "\"; valid names: " + table::ListPressureUnits());
}

// Walks the arguments; an option's value is either "=VALUE" in the same
// argument or the next argument.
class ArgumentCursor {
 public:
  ArgumentCursor(int argc, char** argv) : arguments_(argv + 1, argv + argc) {}

  [[nodiscard]] bool Done() const { return next_ >= arguments_.size(); }
  std::string_view Take() { return arguments_[next_++]; }

  std::string_view Value(std::string_view option, std::optional<std::string_view> inlineValue) {
    if (inlineValue) return *inlineValue;
    if (Done()) throw UsageError(std::string(option) + " needs a value");
    return Take();
  }

 private:
  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
};

bool TakeOption(CommandLine& line, ArgumentCursor& cursor, std::string_view argument) {
  std::string_view option = argument;
  std::optional<std::string_view> inlineValue;
  if (const auto equals = argument.find('='); equals != std::string_view::npos) {
    option = argument.substr(0, equals);
    inlineValue = argument.substr(equals + 1);
  }
  if (option == "--jobs") {
    line.jobs = ParseJobs(cursor.Value(option, inlineValue));
  } else if (option == "--temperature-unit") {
    line.units.temperature = CheckTemperatureUnit(cursor.Value(option, inlineValue));
  } else if (option == "--pressure-unit") {
    line.units.pressure = CheckPressureUnit(cursor.Value(option, inlineValue));
  } else if (!inlineValue && (option == "--help" || option == "-h")) {
    line.help = true;
  } else if (!inlineValue && option == "--version") {
    line.version = true;
  } else {
    return false;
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

// Processes one named input; false when it could not be opened or read.
bool ProcessFile(std::string_view file, const table::StreamOptions& base, std::size_t& rejected) {
  table::StreamOptions options = base;
  if (file == "-") {
    options.sourceName = "<stdin>";
    rejected += table::ProcessStream(std::cin, std::cout, std::cerr, options);
    return !std::cin.bad();
  }
  const std::filesystem::path path(file);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    ReportInputError(file, "is a directory");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportInputError(file, std::strerror(errno));
    return false;
  }
  options.sourceName = file;
  rejected += table::ProcessStream(in, std::cout, std::cerr, options);
  if (in.bad()) {
    ReportInputError(file, "read error");
    return false;
  }
  return true;
}

int Run(const CommandLine& line) {
  std::vector<std::string_view> files = line.files;
  if (files.empty()) files.emplace_back("-");
  const table::StreamOptions options{line.units, line.jobs, {}};

  std::cout << table::HeaderLine();
  std::size_t rejected = 0;
  bool inputsRead = true;
  for (const std::string_view file : files) {
    inputsRead = ProcessFile(file, options, rejected) && inputsRead;
    if (!std::cout) break;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << Program << ": cannot write standard output\n";
    return ExitTrouble;
  }
  if (!inputsRead) return ExitTrouble;
  return rejected > 0 ? ExitRejectedLines : ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  try {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.help) {
      std::cout << UsageText;
      return ExitSuccess;
    }
    if (line.version) {
      std::cout << Program << ' ' << VAPOMATIC_VERSION << '\n';
      return ExitSuccess;
    }
    return Run(line);
  } catch (const UsageError& error) {
    std::cerr << Program << ": " << error.Message() << "\nTry \"" << Program << " --help\".\n";
    return ExitTrouble;
  } catch (const std::exception& error) {
    std::cerr << Program << ": " << error.what() << '\n';
    return ExitTrouble;
  }
}
