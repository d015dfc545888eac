// vapomatic-chart: T-s, h-s, p-h and p-T diagrams of water and steam, with
// the user's states drawn on them, as PNG or SVG.
#include <QGuiApplication>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/diagram.hpp"
#include "chart/render.hpp"
#include "chart/scene.hpp"
#include "vapomatic/version.hpp"

namespace {

namespace chart = vapomatic::chart;

constexpr std::string_view Program = "vapomatic-chart";
constexpr int ExitSuccess = 0;
constexpr int ExitTrouble = 2;
// Larger images would only exhaust memory.
constexpr int MaxSide = 20000;
constexpr int MinSide = 200;

constexpr std::string_view UsageText = R"(Usage: vapomatic-chart [OPTIONS] [FILE]

Draws a diagram of water and steam (IAPWS-IF97) into a PNG or SVG file.

Options:
  --diagram NAME  ts (temperature-entropy, the default), hs (enthalpy-entropy,
                  Mollier), ph (pressure-enthalpy, logarithmic pressure) or
                  pt (pressure-temperature, logarithmic pressure)
  --output NAME   the file to write, NAME.png or NAME.svg (default chart.png)
  --width N       image width in pixels (default 1200)
  --height N      image height in pixels (default 800)
  --help          show this text and exit
  --version       show the version and exit
  Each option also takes the form --option=VALUE.
)";

struct CommandLine {
  chart::Diagram diagram = chart::DiagramOf(chart::DiagramKind::TS);
  std::string output = "chart.png";
  chart::ChartOptions options;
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

int ParseSide(std::string_view option, std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || value < MinSide || value > MaxSide) {
    throw UsageError(std::string(option) + " takes a whole number of pixels from " +
                     std::to_string(MinSide) + " to " + std::to_string(MaxSide) + ", not \"" +
                     std::string(text) + "\"");
  }
  return value;
}

chart::Diagram ParseDiagram(std::string_view name) {
  if (const auto diagram = chart::DiagramNamed(name)) return *diagram;
  throw UsageError("unknown diagram \"" + std::string(name) +
                   "\"; valid names: " + chart::DiagramNames());
}

std::string ParseOutput(std::string_view name) {
  if (!chart::FormatOfName(name)) {
    throw UsageError("--output \"" + std::string(name) +
                     "\" names no image format; end it in .png or .svg");
  }
  return std::string(name);
}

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
  if (option == "--diagram") {
    line.diagram = ParseDiagram(cursor.Value(option, inlineValue));
  } else if (option == "--output" || option == "-o") {
    line.output = ParseOutput(cursor.Value(option, inlineValue));
  } else if (option == "--width") {
    line.options.width = ParseSide(option, cursor.Value(option, inlineValue));
  } else if (option == "--height") {
    line.options.height = ParseSide(option, cursor.Value(option, inlineValue));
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
  if (line.files.size() > 1)
    throw UsageError("one FILE at most, not " + std::to_string(line.files.size()));
  return line;
}

// Qt's own debug messages and warnings (such as a missing XDG_RUNTIME_DIR)
// are not the tool's to report; its critical and fatal ones still are.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << Program << ": " << message.toStdString() << '\n';
  }
}

int Run(int argc, char** argv, const CommandLine& line) {
  qInstallMessageHandler(QuietQtMessages);
  // Painting text needs a QGuiApplication, and that a platform; the
  // offscreen one needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const QGuiApplication application(argc, argv);
  const chart::Scene scene = chart::BuildScene(line.diagram, {}, line.options);
  const std::string problem = chart::WriteChart(scene, line.output);
  if (!problem.empty()) {
    std::cerr << Program << ": " << problem << '\n';
    return ExitTrouble;
  }
  return ExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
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
    return Run(argc, argv, line);
  } catch (const UsageError& error) {
    std::cerr << Program << ": " << error.Message() << "\nTry \"" << Program << " --help\".\n";
    return ExitTrouble;
  } catch (const std::exception& error) {
    std::cerr << Program << ": " << error.what() << '\n';
    return ExitTrouble;
  }
}
