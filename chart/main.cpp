// vapomatic-chart: T-s, h-s, p-h and p-T diagrams of water and steam, with
// the user's states drawn on them, as PNG, SVG or PDF.
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/numbers.hpp"
#include "app/reading_options.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "chart/user_input.hpp"
#include "drawing/diagram.hpp"
#include "drawing/render.hpp"
#include "drawing/scene.hpp"
#include "drawing/view.hpp"
#include "vapomatic/version.hpp"

namespace {

using vapomatic::app::ArgumentCursor;
using vapomatic::app::UsageError;

namespace chart = vapomatic::chart;
namespace drawing = vapomatic::drawing;
namespace units = vapomatic::units;

constexpr std::string_view Program = "vapomatic-chart";
// Exit statuses: the chart written with every line read; written, but some
// lines gave no state; the command line was wrong, the input could not be
// read or the chart not written.
constexpr int ExitSuccess = 0;
constexpr int ExitRejectedLines = 1;
constexpr int ExitTrouble = 2;
// Larger images would only exhaust memory.
constexpr int MaxSide = 20000;
constexpr int MinSide = 200;

// The help is kept in two halves because UsageText puts the parts built from tables, the input
// pairs and the unit and layout options, between them.
constexpr std::string_view UsageHead = R"(Usage: vapomatic-chart [OPTIONS] [FILE]

Draws a diagram of water and steam (IAPWS-IF97) into a PNG, SVG or PDF file:
the saturation line up to the critical point, isobars, isotherms, isochores,
lines of constant quality, isenthalps or isentropes as the diagram has them,
and the IF97 region boundaries; the p-T diagram names its phases and marks
the triple point. The states in FILE ("-" for standard input) are drawn on it
as points.

Options:
  --diagram NAME           ts (temperature-entropy, the default), hs
                           (enthalpy-entropy, Mollier), ph (pressure-enthalpy)
                           or pt (pressure-temperature); p-h and p-T have a
                           logarithmic pressure axis
  --output NAME            the file to write, NAME.png, NAME.svg or NAME.pdf
                           (default chart.png)
  --width N, --height N    the image's size in pixels (default 1200 x 800)
  --line                   join the states in the file's order: along the
                           isobar, isentrope, isenthalp or isotherm that two
                           states share, else straight and dashed (a cycle:
                           repeat the first state at the end)
  --labels                 label each state by its number among FILE's data
                           lines (the header, blank lines and comments are
                           not counted)
  --label-column N|NAME    label each state by that column of FILE (by its
                           1-based number or its header name); the other
                           two fields hold the state
  --range x=LO:HI,y=LO:HI  the part of the diagram shown, in the axes' units
                           (either part alone); the lines are chosen for it
  --view NAME              a named view: mollier (h-s, s 5 to 9.5, h 1800
                           to 4000) or dome (T-s around the saturation line)
  --isolines LIST          the families of lines drawn besides the
                           saturation line, from isobars, isotherms,
                           isochores, isenthalps, isentropes, qualities and
                           boundaries (the IF97 region boundaries), or none
  --title TEXT             the chart's title instead of the diagram's
)";

// UsageText searches the help for the end of the "--option=VALUE." sentence and the blank line
// after it, so a change to that wording here must be made there too.
constexpr std::string_view UsageTail = R"(  --help                   show this text and exit
  --version                show the version and exit
  Each option also takes the form --option=VALUE.

FILE is read as vapomatic-table reads its input with the same options (each
field in its quantity's unit, the quality from 0 to 1), or is vapomatic-table's
own output, known by its header: each row's state is at its temperature and
pressure columns, in the units the header names ("T [°C]"), or where it has a
quality, the saturation state of that quality at its temperature. A line that
gives no state is reported on standard error as "FILE:LINE: reason" and left
out; past 100 such messages the others are counted in one line. A line longer
than 1 MiB is rejected without being held. Without --range the axes reach
out to take in every state.

Exit status: 0 if the chart was written and every line read, 1 if it was
written but some line gave no state, 2 for a wrong command line, an input
that cannot be read or a chart that cannot be written.

Examples:
  vapomatic-chart --view mollier --output mollier.svg
  vapomatic-chart --diagram ph --input ps --line --labels --output cycle.pdf cycle.csv
  vapomatic-table cycle.csv | vapomatic-chart --line --labels --output cycle.png -
)";

// The help text, its pairs and units from the tables that the reader uses.
std::string UsageText() {
  std::string text(UsageHead);
  text += "  --input PAIR             what each line of FILE holds (default tp):\n";
  // The pairs are listed from kChartPairs, so a pair added to that table shows up in the help
  // without an edit here. The leading blanks line the names up with the column of the fixed text.
  for (const chart::InputPair pair : chart::kChartPairs) {
    text += "                           " + std::string(vapomatic::app::InfoOf(pair).name) + "  " +
            vapomatic::app::PairFields(pair) + "\n";
  }
  text += vapomatic::app::UnitOptionsHelp("FILE's fields, the axes and labels");
  text += vapomatic::app::LayoutOptionsHelp(false);
  text += UsageTail;
  // The units of every quantity, after the options that name them.
  const std::string_view optionsEnd = "--option=VALUE.\n\n";
  // The insertion relies on the marker being present. If find gave npos, adding the marker's
  // length would wrap round to a small offset and put the units into the first lines of the help.
  text.insert(text.find(optionsEnd) + optionsEnd.size(), vapomatic::app::UnitsHelp() + "\n");
  return text;
}

// What the options said, filled by TakeOption and completed by the steps at the end of
// ParseCommandLine. The labelColumn and files members are views, not copies, so the argument text
// has to outlive this struct.
struct CommandLine {
  drawing::View view;  // the states are read into it
  std::string output = "chart.png";
  const drawing::NamedView* namedView = nullptr;  // --view
  // Tells a diagram the user asked for from the default one, which view.kind alone cannot show.
  // ApplyView needs the difference to refuse a contradiction.
  bool diagramGiven = false;
  int width = 1200;  // pixels
  int height = 800;  // pixels
  chart::InputOptions input;
  std::string_view labelColumn;            // --label-column
  vapomatic::app::ReadingOptions reading;  // the units, the layout of a line
  std::vector<std::string_view> files;
  bool help = false;
  bool version = false;
};

// Reads a side of the image, with both limits included: 200 and 20000 pass, 199 does not. The
// whole text must be the number, so "800px" is refused because reading stops before its end, and a
// number too large for an int is refused through the error code.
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

drawing::DiagramKind ParseDiagram(std::string_view name) {
  if (const auto diagram = drawing::DiagramNamed(name)) return diagram->kind;
  throw UsageError("unknown diagram \"" + std::string(name) +
                   "\"; valid names: " + drawing::DiagramNames());
}

std::string ParseOutput(std::string_view name) {
  // Checking the ending while the options are read makes a wrong name fail before the input is
  // read or anything is drawn.
  if (!drawing::FormatOfName(name)) {
    throw UsageError("--output \"" + std::string(name) +
                     "\" names no image format; end it in .png, .svg or .pdf");
  }
  return std::string(name);
}

chart::InputPair ParseInputPair(std::string_view name) {
  if (const auto pair = chart::InputPairNamed(name)) return *pair;
  throw UsageError("unknown input pair \"" + std::string(name) +
                   "\"; valid names: " + chart::InputPairNames());
}

// The units of the input, which the axes and labels are drawn in too, and
// the layout of its lines.
void ChooseReading(CommandLine& line) {
  const vapomatic::app::ReadingOptions& reading = line.reading;
  // The same choice is stored twice, once for the reader and once for the view. Setting just one
  // of them would make the axes disagree with the fields of the file.
  const units::UnitChoice choice = vapomatic::app::ChooseUnits(reading).input;
  line.input.units = choice;
  line.view.units = choice;
  line.input.decimalComma = reading.decimalComma;
  line.input.delimiter = vapomatic::app::InputDelimiter(reading);
  // The columns of the two fields come either as positions or as header names, and only the
  // matching member of the input options is set. Without the option both keep their defaults.
  if (reading.columns) {
    const vapomatic::app::ColumnSpec& columns = *reading.columns;
    if (!columns.byName) {
      line.input.columns = columns.positions;
    } else if (columns.names[0] == columns.names[1]) {
      // The two fields together fix a state, so one column named for both would leave it with a
      // single value.
      throw UsageError("--columns names one field twice");
    } else {
      line.input.columnNames = columns.names;
    }
  }
}

// --range is given in the axes' units; the view holds the base units.
void RangesToBase(CommandLine& line) {
  const drawing::Diagram& diagram = drawing::DiagramOf(line.view.kind);
  const auto toBase = [&](std::optional<drawing::AxisRange>& range, drawing::Quantity quantity) {
    // An axis without a range stays unset, so that ApplyView can still fill it from a named view.
    if (!range) return;
    const units::Unit& unit = drawing::AxisUnit(line.view.units, drawing::UnitQuantity(quantity));
    // Replaces the range in place, so this must run once only: with an axis in °C, 0:100 becomes
    // 273.15:373.15 in kelvin, and a second pass would shift it again.
    range = drawing::AxisRange{units::ToBase(range->minimum, unit),
                               units::ToBase(range->maximum, unit)};
  };
  toBase(line.view.x, diagram.x.quantity);
  toBase(line.view.y, diagram.y.quantity);
}

double ParseRangeNumber(std::string_view text, std::string_view part) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The test for a finite value is needed because std::from_chars also accepts words such as "inf"
  // and "nan". The decimal sign is a point whatever the locale, which leaves the comma free to
  // part the two axes.
  if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) {
    throw UsageError("--range: \"" + std::string(part) + "\" is not LO:HI with two numbers");
  }
  return value;
}

// "x=LO:HI,y=LO:HI", either part alone, in the axes' units.
void ParseRange(CommandLine& line, std::string_view text) {
  std::string_view rest = text;
  // The second condition lets an empty argument into the loop once, where it fails the check below
  // and is reported. Otherwise an empty --range would pass unnoticed.
  while (!rest.empty() || text.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::size_t colon = part.find(':');
    // The size is tested first because the two characters after it are read by index. Once they
    // are known to be an axis letter and an equals sign, the colon stands at 2 or later, so colon
    // - 2 below cannot wrap.
    if (part.size() < 2 || (part[0] != 'x' && part[0] != 'y') || part[1] != '=' ||
        colon == std::string_view::npos) {
      throw UsageError("--range takes x=LO:HI,y=LO:HI (either alone), not \"" + std::string(text) +
                       "\"");
    }
    // For "x=5:9" the colon is at 3, so the low end is the one character from 2 and the high end
    // all that follows the colon. A second colon stays in the high end and fails there as no
    // number. If an axis is given again, the later range replaces the earlier.
    const drawing::AxisRange range{ParseRangeNumber(part.substr(2, colon - 2), part),
                                   ParseRangeNumber(part.substr(colon + 1), part)};
    (part[0] == 'x' ? line.view.x : line.view.y) = range;
  }
}

// A range fits its axis once the diagram is known.
void CheckRanges(const CommandLine& line) {
  const drawing::Diagram& diagram = drawing::DiagramOf(line.view.kind);
  // The pairs hold references, not copies. The message below depends on that, as it tells x from y
  // by comparing the address of axis with that of diagram.x.
  const std::pair<const std::optional<drawing::AxisRange>&, const drawing::AxisSpec&> axes[] = {
      {line.view.x, diagram.x}, {line.view.y, diagram.y}};
  for (const auto& [range, axis] : axes) {
    if (!range) continue;
    // The axis's scale is part of the question, as a range that suits a linear axis can be
    // impossible on a logarithmic one, which has no place for zero or below.
    if (const auto problem = drawing::RangeProblem(*range, axis.scale)) {
      std::string text;
      vapomatic::app::AppendShortest(range->minimum, text);
      text += ':';
      vapomatic::app::AppendShortest(range->maximum, text);
      throw UsageError("--range: the " + std::string(&axis == &diagram.x ? "x" : "y") + " range " +
                       text + " " + *problem);
    }
  }
}

// "isobars,isentropes", or "none" for the saturation line alone.
std::vector<drawing::Family> ParseFamilies(std::string_view text) {
  std::vector<drawing::Family> families;
  // The word counts only as the whole text; inside a list it is looked up as a family name like
  // any other item.
  if (text == "none") return families;
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    const std::optional<drawing::Family> family = drawing::FamilyNamed(name);
    if (!family) {
      throw UsageError("unknown family of lines \"" + std::string(name) +
                       "\" in --isolines; valid names: " + drawing::FamilyNames() + ", or none");
    }
    // A family named twice is kept once, at its first place in the list.
    if (std::find(families.begin(), families.end(), *family) == families.end()) {
      families.push_back(*family);
    }
    // The loop has to end before the next line, since npos + 1 is 0 and substr(0) would start the
    // same list over without end.
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return families;
}

const drawing::NamedView* ParseView(std::string_view name) {
  // The result points at an entry of the table of views and is not owned. An unknown name throws,
  // so a null namedView in the command line means that --view was not given.
  const drawing::NamedView* view = drawing::FindNamedView(name);
  if (view == nullptr) {
    std::string names;
    for (const drawing::NamedView& known : drawing::NamedViews()) {
      names += (names.empty() ? "" : ", ") + std::string(known.name);
    }
    throw UsageError("unknown view \"" + std::string(name) + "\"; valid names: " + names);
  }
  return view;
}

// A named view is its diagram and its window, of which --range may set
// either part anew.
void ApplyView(CommandLine& line) {
  if (line.namedView == nullptr) return;
  // Only a diagram that was asked for can contradict the view. Without the flag, the default
  // diagram would make a view of another one fail even when the user never gave --diagram.
  if (line.diagramGiven && line.view.kind != line.namedView->kind) {
    throw UsageError("--view " + std::string(line.namedView->name) + " is a view of the " +
                     std::string(drawing::DiagramOf(line.namedView->kind).name) +
                     " diagram, not of " + std::string(drawing::DiagramOf(line.view.kind).name));
  }
  line.view.kind = line.namedView->kind;
  // Each axis is filled on its own and only if it is still unset, so --range wins whether it
  // stands before or after --view. The window copied here goes through no conversion, so the table
  // has to hold it in base units.
  if (!line.view.x) line.view.x = line.namedView->x;
  if (!line.view.y) line.view.y = line.namedView->y;
}

// Stores one option and returns true, or returns false for an argument it does not know, which the
// caller turns into an error. A bad value throws UsageError from the parser called for it. For
// options that store a single value, the last one given holds.
bool TakeOption(CommandLine& line, ArgumentCursor& cursor, std::string_view argument) {
  const auto [option, inlineValue] = vapomatic::app::SplitOption(argument);
  // The options for units and layout are tried first, so a name taken there does not reach the
  // comparisons below.
  if (vapomatic::app::TakeReadingOption(line.reading, cursor, option, inlineValue)) return true;
  if (option == "--diagram") {
    line.view.kind = ParseDiagram(cursor.Value(option, inlineValue));
    line.diagramGiven = true;
  } else if (option == "--range") {
    ParseRange(line, cursor.Value(option, inlineValue));
  } else if (option == "--view") {
    line.namedView = ParseView(cursor.Value(option, inlineValue));
  } else if (option == "--isolines") {
    line.view.families = ParseFamilies(cursor.Value(option, inlineValue));
  } else if (option == "--label-column") {
    const std::string_view column = cursor.Value(option, inlineValue);
    if (column.empty()) throw UsageError("--label-column needs a column number or name");
    line.labelColumn = column;
    // Choosing a column switches the labels on by itself, so --labels is not needed with it.
    line.view.labelStates = true;
  } else if (option == "--title") {
    line.view.title = std::string(cursor.Value(option, inlineValue));
  } else if (option == "--output" || option == "-o") {
    line.output = ParseOutput(cursor.Value(option, inlineValue));
  } else if (option == "--width") {
    line.width = ParseSide(option, cursor.Value(option, inlineValue));
  } else if (option == "--height") {
    line.height = ParseSide(option, cursor.Value(option, inlineValue));
  } else if (option == "--input") {
    line.input.pair = ParseInputPair(cursor.Value(option, inlineValue));
  } else if (!inlineValue && option == "--line") {
    // Options without a value match only when none is attached. "--line=yes" therefore falls
    // through to the end and is reported as unknown instead of being taken as --line.
    line.view.joinStates = true;
  } else if (!inlineValue && option == "--labels") {
    line.view.labelStates = true;
  } else if (!inlineValue && (option == "--help" || option == "-h")) {
    // Only noted here: the rest of the command line is still read and checked, so a mistake
    // elsewhere is reported in place of the help.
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
    // A lone "-" is an operand that stands for standard input, so it must be caught before the
    // options. After "--" all that follows is an operand, which allows a file whose name begins
    // with a dash, as in "-- -run.csv".
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      line.files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!TakeOption(line, cursor, argument)) {
      throw UsageError("unknown option \"" + std::string(argument) + "\"");
    }
  }
  // Checked after the loop, when all operands are collected, so that the message can give their
  // number.
  if (line.files.size() > 1)
    throw UsageError("one FILE at most, not " + std::to_string(line.files.size()));
  CheckRanges(line);
  ChooseReading(line);
  RangesToBase(line);
  ApplyView(line);
  return line;
}

// Qt's own debug messages and warnings (such as a missing XDG_RUNTIME_DIR)
// are not the tool's to report; its critical and fatal ones still are.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  // An installed handler takes the place of Qt's own output, so a message that is not printed here
  // is dropped.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::cerr << Program << ": " << message.toStdString() << '\n';
  }
}

// The states of the named input, or nothing when it cannot be read.
std::optional<chart::ReadStates> ReadInput(std::string_view file,
                                           const chart::InputOptions& options,
                                           std::string_view labelColumn) {
  if (file == "-") {
    chart::ReadStates read = chart::ReadUserStates(std::cin, "<stdin>", options, labelColumn);
    // Only bad() marks a failed read, while reaching the end of the input sets other flags. After
    // a read error the states read so far are thrown away, so a chart is not drawn from part of
    // the input.
    if (std::cin.bad()) {
      std::cerr << Program << ": <stdin>: read error\n";
      return std::nullopt;
    }
    return read;
  }
  const std::filesystem::path path(file);
  std::error_code error;
  // On Linux a directory can be opened like a file and fails only when it is read, so it is
  // refused here with a clear reason. The error code form does not throw; for a path that does not
  // exist it gives false, and opening the file then reports the trouble.
  if (std::filesystem::is_directory(path, error)) {
    std::cerr << Program << ": " << file << ": is a directory\n";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << Program << ": " << file << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  // The file's name is handed on for the reader's messages, as "<stdin>" is above.
  chart::ReadStates read = chart::ReadUserStates(in, file, options, labelColumn);
  if (in.bad()) {
    std::cerr << Program << ": " << file << ": read error\n";
    return std::nullopt;
  }
  return read;
}

// Reads the states, sets Qt up, then builds the scene and writes it, and returns the exit status.
// The command line is not const because the states are moved into its view.
int Run(int argc, char** argv, CommandLine& line) {
  chart::ReadStates input;
  // Without a file the states and problems stay empty, so the bare diagram is drawn and can end in
  // success.
  if (!line.files.empty()) {
    std::optional<chart::ReadStates> read =
        ReadInput(line.files.front(), line.input, line.labelColumn);
    if (!read) return ExitTrouble;
    input = std::move(*read);
    // The rejected lines are reported before any drawing, so the user sees them even if the chart
    // then cannot be written.
    for (const std::string& problem : input.problems) std::cerr << problem << '\n';
  }
  // Installed before the application object exists, because constructing that object can already
  // give the warnings to be silenced.
  qInstallMessageHandler(QuietQtMessages);
  // Painting text needs a QGuiApplication, and that a platform; the
  // offscreen one needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The platform is chosen during construction, so the variable has to be set above this line; a
  // value set by the user is left alone. Qt keeps a reference to argc, and this function's
  // parameter lives longer than the application.
  const QGuiApplication application(argc, argv);
  // Only the states are moved out; input.problems stays whole and decides the exit status at the
  // end.
  line.view.states = std::move(input.states);
  const drawing::Scene scene = drawing::BuildScene(line.view, line.width, line.height);
  const std::string problem = drawing::WriteChart(scene, line.output);
  // An empty text means that the chart was written. This test comes before the one for rejected
  // lines, so a failed write gives 2 even when some lines were refused as well.
  if (!problem.empty()) {
    std::cerr << Program << ": " << problem << '\n';
    return ExitTrouble;
  }
  return input.problems.empty() ? ExitSuccess : ExitRejectedLines;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    CommandLine line = ParseCommandLine(argc, argv);
    // Help and version go through one function, so text that cannot be written gives status 2 here
    // too.
    const auto answer = [](std::string_view text) {
      return vapomatic::app::WriteAnswer(Program, text) ? ExitSuccess : ExitTrouble;
    };
    // Both answers return before Run, so no input is opened and no Qt application is created for
    // them. With both options given, the help is shown.
    if (line.help) return answer(UsageText());
    if (line.version) return answer(std::string(Program) + ' ' + VAPOMATIC_VERSION + '\n');
    return Run(argc, argv, line);
  } catch (const UsageError& error) {
    // Only a wrong command line gets the hint to --help; the handler below prints the bare reason,
    // as the help would not explain those failures.
    std::cerr << Program << ": " << error.Message() << "\nTry \"" << Program << " --help\".\n";
    return ExitTrouble;
  } catch (const std::exception& error) {
    // Takes what the standard library throws, such as std::bad_alloc, which would otherwise end
    // the program without the documented exit status.
    std::cerr << Program << ": " << error.what() << '\n';
    return ExitTrouble;
  }
}
