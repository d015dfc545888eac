// vapomatic-chart run as a user runs it: the files it writes, and its errors.
#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "app/units.hpp"
#include "chart_runner.hpp"

namespace vapomatic::charttest {
namespace {

namespace units = vapomatic::units;

// Each name serves both as the value of --diagram and as the stem of the files written for it.
const std::vector<std::string> kDiagrams{"ts", "hs", "ph", "pt"};

// The result of load is not passed on: a file that is missing or cannot be decoded leaves a null
// image, whose size is 0 by 0, so the callers' checks of the size fail for it.
QImage LoadPng(const std::filesystem::path& path) {
  QImage image;
  image.load(QString::fromStdString(path.string()), "PNG");
  return image;
}

// The PNG run gives its options as separate words and the SVG run joins them with "=", so both
// forms are tried on each diagram. No size is given, so 1200 by 800 is the default one.
TEST(ChartProgram, WritesPngAndSvgForEveryDiagram) {
  const ScratchDirectory files;
  for (const std::string& diagram : kDiagrams) {
    SCOPED_TRACE(diagram);
    const auto png = files.Path() / (diagram + ".png");
    // The ending is in capitals here and in small letters in the next test: the format must be
    // found in either letter case.
    const auto svg = files.Path() / (diagram + ".SVG");
    const ChartRun pngRun = RunChart({"--diagram", diagram, "--output", png.string()});
    EXPECT_EQ(pngRun.status, 0) << pngRun.err;
    const QImage image = LoadPng(png);
    EXPECT_EQ(image.width(), 1200);
    EXPECT_EQ(image.height(), 800);

    const ChartRun svgRun = RunChart({"--diagram=" + diagram, "--output=" + svg.string()});
    EXPECT_EQ(svgRun.status, 0) << svgRun.err;
    const std::string text = ReadFile(svg);
    EXPECT_TRUE(text.starts_with("<?xml")) << text.substr(0, 40);
    // The opening characters alone would pass for a truncated file, so Qt parses the whole text.
    // Its view box must equal the PNG's default size, which keeps one user unit to one pixel.
    QSvgRenderer renderer(QByteArray::fromStdString(text));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 1200, 800));
  }
}

TEST(ChartProgram, DefaultsToTemperatureEntropyAndTakesTheSize) {
  const ScratchDirectory files;
  const auto png = files.Path() / "chart.png";
  // One command mixes the separate form, the "=" form and the short -o. The sides differ from the
  // defaults and from each other, so an option ignored or a swap of the two shows in the size.
  const ChartRun run = RunChart({"--width", "900", "--height=600", "-o", png.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LoadPng(png).size(), QSize(900, 600));

  // The default diagram is checked through an SVG because its title can be searched for as text,
  // which a PNG's pixels do not allow.
  const auto svg = files.Path() / "chart.svg";
  EXPECT_EQ(RunChart({"--output", svg.string()}).status, 0);
  EXPECT_NE(ReadFile(svg).find("Temperature-entropy (T-s) diagram"), std::string::npos);
}

// One command that must fail. The "@" may stand in the message as well as in the arguments, since
// the errors quote the path as it was given.
struct BadCommand {
  std::vector<std::string> arguments;  // "@" stands for the scratch directory
  std::string message;                 // the whole first line of standard error
};

// The commands run one by one against one scratch directory. A command that cannot be carried out
// exits with 2 and leaves standard output empty, unlike bad input lines, which give 1 and still a
// chart.
TEST(ChartProgram, BadCommandsSayWhatIsWrongAndFail) {
  const ScratchDirectory files;
  const std::string dir = files.Path().string();
  // A regular file used as a parent directory gives "Not a directory", and a directory whose name
  // ends in .png passes the check of the ending and fails only when written to. The directory
  // "missing" is left uncreated for the third case.
  files.Write("plain.txt", "not a directory\n");
  std::filesystem::create_directory(files.Path() / "folder.png");
  // Two rows take the end of their message from the unit table's own functions, so a unit added
  // there needs no change here. The other texts are written out and must follow the program's
  // wording.
  const std::vector<BadCommand> cases{
      {{"--diagram", "xy"}, "vapomatic-chart: unknown diagram \"xy\"; valid names: ts, hs, ph, pt"},
      {{"--diagram"}, "vapomatic-chart: --diagram needs a value"},
      {{"--output", "chart.jpg"},
       "vapomatic-chart: --output \"chart.jpg\" names no image format; end it in .png, .svg or "
       ".pdf"},
      {{"--width", "12x"},
       "vapomatic-chart: --width takes a whole number of pixels from 200 to 20000, not \"12x\""},
      {{"--colour", "red"}, "vapomatic-chart: unknown option \"--colour\""},
      {{"--input", "hx"},
       "vapomatic-chart: unknown input pair \"hx\"; valid names: tp, tx, px, ph, ps, hs, trho, tv, "
       "prho, pv, rhou, uv, ts, th"},
      {{"--pressure-unit", "furlong"},
       "vapomatic-chart: --pressure-unit: " +
           units::NoUnitMessage(units::Quantity::Pressure, "furlong")},
      {{"--unit", "enthalpy=psi"},
       "vapomatic-chart: --unit: \"psi\" is a unit of pressure, not "
       "of specific energy; the units of specific energy, in any "
       "letter case: " +
           units::UnitList(units::Quantity::SpecificEnergy, true)},
      {{"--units", "imperial"},
       "vapomatic-chart: --units: unknown unit system \"imperial\"; the systems: si, "
       "si-celsius, us"},
      {{"--decimal-comma", "--delimiter", ","},
       "vapomatic-chart: --decimal-comma takes another --delimiter than \",\""},
      {{"--columns", "2"},
       "vapomatic-chart: --columns takes two fields, by position or by the header's name, such "
       "as \"2,3\" or \"T,p\", not \"2\""},
      {{"--output", "@/missing/chart.png"},
       "vapomatic-chart: cannot write @/missing/chart.png: No such file or directory"},
      {{"--output", "@/plain.txt/chart.svg"},
       "vapomatic-chart: cannot write @/plain.txt/chart.svg: Not a directory"},
      {{"--output", "@/folder.png"}, "vapomatic-chart: cannot write @/folder.png: Is a directory"},
      {{"--range", "x=5:9,y=4000:1800"},
       "vapomatic-chart: --range: the y range 4000:1800 is empty: its low end is not below its "
       "high end"},
      {{"--diagram", "ph", "--range", "y=0:100"},
       "vapomatic-chart: --range: the y range 0:100 must lie above 0 on a logarithmic axis"},
      {{"--range", "x=5"},
       "vapomatic-chart: --range takes x=LO:HI,y=LO:HI (either alone), not "
       "\"x=5\""},
      {{"--range", "z=1:2"},
       "vapomatic-chart: --range takes x=LO:HI,y=LO:HI (either alone), not "
       "\"z=1:2\""},
      {{"--range", "x=a:2"}, "vapomatic-chart: --range: \"x=a:2\" is not LO:HI with two numbers"},
      {{"--view", "mollier", "--diagram", "ts"},
       "vapomatic-chart: --view mollier is a view of the hs diagram, not of ts"},
      {{"--view", "wide"}, "vapomatic-chart: unknown view \"wide\"; valid names: mollier, dome"},
      {{"--isolines", "isobars,isotopes"},
       "vapomatic-chart: unknown family of lines \"isotopes\" in --isolines; valid names: "
       "isobars, isotherms, isochores, isenthalps, isentropes, qualities, boundaries, or none"},
  };
  for (const BadCommand& bad : cases) {
    std::vector<std::string> arguments = bad.arguments;
    for (std::string& argument : arguments) {
      // In an argument only a leading "@" is replaced, as a path begins with it; in the message it
      // can stand anywhere, so the loop below searches the whole text.
      if (argument.starts_with('@')) argument.replace(0, 1, dir);
    }
    std::string message = bad.message;
    for (std::size_t at = message.find('@'); at != std::string::npos; at = message.find('@')) {
      message.replace(at, 1, dir);
    }
    SCOPED_TRACE(message);
    const ChartRun run = RunChart(arguments);
    EXPECT_EQ(run.status, 2);
    // Only the first line is compared, so further lines may follow it. Without a line break find
    // gives npos, and substr then takes the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), message);
    EXPECT_TRUE(run.out.empty());
  }
}

// The states of a file are drawn and its bad lines reported; the chart is
// still written, and the exit status says that lines were left out.
TEST(ChartProgram, DrawsTheGoodLinesAndReportsTheBadOnes) {
  const ScratchDirectory files;
  const auto input = files.Write("cycle.csv", "T,p\n300,1\n300;1\n823.15,100\n");
  const auto png = files.Path() / "cycle.png";
  const ChartRun run = RunChart({"--line", "--labels", "--output", png.string(), input.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, input.string() + ":3: expected 2 fields (temperature,pressure), found 1\n");
  EXPECT_EQ(LoadPng(png).size(), QSize(1200, 800));

  // This input has no header: its first line is already a state.
  const ChartRun fromStdin = RunChart({"--output", png.string(), "-"}, "300,1\n823.15,100\n");
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_TRUE(fromStdin.err.empty());

  // The units by the batch tool's names, in any letter case.
  const ChartRun inCelsius = RunChart(
      {"--temperature-unit", "celsius", "--pressure-unit", "MPa", "--output", png.string(), "-"},
      "26.85,0.1\n550,10\n");
  // These are the two states of the run above: 26.85 °C is 300 K, 0.1 MPa is 1 bar, 550 °C is
  // 823.15 K and 10 MPa is 100 bar.
  EXPECT_EQ(inCelsius.status, 0) << inCelsius.err;
  EXPECT_TRUE(inCelsius.err.empty());

  // An input that cannot be opened is an error of the command, status 2, not a rejected line,
  // status 1.
  const ChartRun missing =
      RunChart({"--output", png.string(), (files.Path() / "none.csv").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "vapomatic-chart: " + (files.Path() / "none.csv").string() +
                             ": No such file or directory\n");
}

// The help lists the pairs and the units from the tables the reader takes
// them from.
TEST(ChartProgram, HelpListsThePairsAndUnitsOfTheTables) {
  const ChartRun run = RunChart({"--help"});
  ASSERT_EQ(run.status, 0);
  for (const std::string line :
       {"tp  temperature,pressure", "tx  temperature,quality", "px  pressure,quality",
        "ph  pressure,enthalpy", "ps  pressure,entropy", "hs  enthalpy,entropy"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  // Every quantity's units, as the batch tool lists them: --unit takes them.
  for (const std::string unit :
       {"\"MPa\"", "\"Pa\"", "\"kPa\"", "\"Rankine\"", "Btu/lbm (Btu/lb)", "ft^2/h (ft2/h"}) {
    // The last text leaves its bracket open, so more spellings of the unit may follow ft2/h.
    EXPECT_NE(run.out.find(unit), std::string::npos) << unit;
  }
}

// A spreadsheet's export in US units, read with the batch tool's options,
// drawn with axes, labels and a title in those units, as SVG and as PDF.
TEST(ChartProgram, ReadsAndDrawsInTheChosenUnits) {
  const ScratchDirectory files;
  const auto input =
      files.Write("export.csv", "\"tag\";\"T\";\"p\"\npump;113;1,45\nboiler;1022;1450\n");
  // No --delimiter is given: with --decimal-comma the semicolons must still part the fields, so
  // that 1,45 is the one number 1.45 psia. The output is left out because the two runs below share
  // these options and add their own.
  const std::vector<std::string> options = {
      "--units",   "us", "--decimal-comma", "--columns",   "T,p",         "--label-column", "tag",
      "--diagram", "ph", "--title",         "Plant cycle", input.string()};
  const auto svg = files.Path() / "cycle.svg";
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"--output", svg.string()});
  const ChartRun run = RunChart(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFile(svg);
  for (const std::string expected :
       {"Plant cycle", "Pressure p [psia]", "Specific enthalpy h [Btu/lbm]", "pump", "boiler",
        "isotherms (\u00b0F)", "critical point 705.103 \u00b0F, 3200.1 psia"}) {
    // The critical point is converted too: 647.096 K times 1.8 less 459.67 is 705.103 °F, and
    // 220.64 bar is 3200.1 psia.
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  const auto pdf = files.Path() / "cycle.pdf";
  // Starting again from the shared options drops the --output of the SVG run.
  arguments = options;
  arguments.insert(arguments.end(), {"--output", pdf.string()});
  ASSERT_EQ(RunChart(arguments).status, 0);
  // A PDF's text is not plainly readable in its bytes, so pdftotext, which must be installed,
  // extracts it; "-" sends it to standard output.
  const ChartRun words = RunProgram("pdftotext", {pdf.string(), "-"});
  ASSERT_EQ(words.status, 0) << words.err;
  EXPECT_NE(words.out.find("Plant cycle"), std::string::npos) << words.out.substr(0, 200);
  EXPECT_NE(words.out.find("psia"), std::string::npos);
}

// A line of hundreds of megabytes (here of NUL bytes, as from /dev/zero) is
// read past in bounded memory: under a data limit far below its size the
// chart is still drawn and the line reported.
TEST(ChartProgram, ReadsAHugeLineInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps its shadow memory beyond any data limit";
#endif
  const ScratchDirectory files;
  const auto png = files.Path() / "chart.png";
  // The shell's ulimit -d counts in KiB, so 250000 is 256 million bytes against an input of 400
  // million. The limit is set in the shell and inherited by the chart program, and "&&" stops the
  // command if it cannot be set.
  const std::string command = "ulimit -d 250000 && head -c 400000000 /dev/zero | \"" +
                              std::string(VAPOMATIC_CHART_EXECUTABLE) + "\" --output \"" +
                              png.string() + "\" -";
  const ChartRun run = RunProgram("bash", {"-c", command});
  // A pipeline's status is that of its last command, here the chart program: 1 for the one
  // rejected line, which ends with the input, as it holds no line break.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "<stdin>:1: line longer than 1 MiB\n");
  EXPECT_EQ(LoadPng(png).size(), QSize(1200, 800));
}

}  // namespace
}  // namespace vapomatic::charttest
