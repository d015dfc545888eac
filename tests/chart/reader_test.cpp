// The user's states read from the batch tool's CSV: its input pairs in the
// units chosen, its own output, and the lines that give no state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/reading_options.hpp"
#include "chart/user_input.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::chart {
namespace {

// Options of a pair, with the temperature and pressure units by their names.
InputOptions Options(InputPair pair, std::string_view temperature = "K",
                     std::string_view pressure = "bar") {
  InputOptions options;
  options.pair = pair;
  options.units.Set(*units::FindUnit(units::Quantity::Temperature, temperature));
  options.units.Set(*units::FindUnit(units::Quantity::Pressure, pressure));
  return options;
}

ReadStates Read(const std::string& text, const InputOptions& options = {},
                std::string_view labelColumn = {}) {
  std::istringstream in(text);
  return ReadUserStates(in, "cycle.csv", options, labelColumn);
}

struct ExpectedState {
  long line;
  double T;  // K
  double p;  // bar
};

struct ReaderCase {
  std::string name;
  std::string text;
  InputOptions options;
  std::vector<ExpectedState> states;
  std::vector<std::string> problems;
};

// Saturation temperatures at 0.1 and 100 bar, IF97 Table 35; 823.15 K at
// 100 bar has the entropy 6.758370774388777 kJ/(kg K) (vapomatic-table).
const std::vector<ReaderCase>& Cases() {
  static const std::vector<ReaderCase> cases{
      {"header, comment, blank and CRLF lines",
       "\xEF\xBB\xBFT,p\r\n# a comment\r\n\r\n300,1\r\n 823.15 ,\t+100\n",
       {},
       {{4, 300.0, 1.0}, {5, 823.15, 100.0}},
       {}},
      {"bad lines as the batch tool reports them",
       "300,1\nx,1\n300,1,2\n300,\n300,2000\n1e999,1\n",
       {},
       {{1, 300.0, 1.0}},
       {"cycle.csv:2: temperature is not a number",
        "cycle.csv:3: expected 2 fields (temperature,pressure), found 3; --columns takes two of "
        "them",
        "cycle.csv:4: pressure is empty", "cycle.csv:5: pressure 2000 bar is above 1000 bar",
        "cycle.csv:6: temperature is beyond the range of a double"}},
      {"the window's units",
       "26.85,1\n",
       Options(InputPair::TP, "Celsius", "atm"),
       {{1, 300.0, 1.01325}},
       {}},
      {"pressure and quality",
       "1,0.5\n100,0\n",
       Options(InputPair::PX),
       {{1, 372.755919, 1.0}, {2, 584.149488, 100.0}},
       {}},
      {"pressure and entropy",
       "100,6.758370774388777\n100,x\n",
       Options(InputPair::PS),
       {{1, 823.15, 100.0}},
       {"cycle.csv:2: entropy is not a number"}},
      // h and s of 773.15 K at 100 bar: vapomatic-table --outputs enthalpy,entropy.
      {"enthalpy and entropy",
       "h,s\n3375.0584418464077,6.599322534689143\n",
       Options(InputPair::HS),
       {{2, 773.15, 100.0}},
       {}},
      {"the batch tool's output, whatever the units asked for",
       "temperature [K],pressure [bar],a,b,c,d,e,f,g,h,i,j\n"
       "373.15,1,2.0,1.5,0.59,2506,2675,7.35,1.01,0.025,372.75,1.2e-05\n373.15,1\n",
       Options(InputPair::TP, "Celsius", "psi"),
       {{2, 373.15, 1.0}},
       {"cycle.csv:3: expected 12 fields (the batch tool's columns), found 2"}},
      // 100 °C is 373.15 K and 101.325 kPa 1.01325 bar by the units'
      // definitions; a row that is not a state is named by its column.
      {"the batch tool's --outputs, in their units, after the line column",
       "line,phase,T [°C],p [kPa],enthalpy [kJ/kg]\n2,liquid,100,101.325,419\n"
       "3,liquid,x,100,2\n4,,,,\n",
       Options(InputPair::PH),
       {{2, 373.15, 1.01325}},
       {"cycle.csv:3: temperature is not a number", "cycle.csv:4: temperature is empty"}},
  };
  return cases;
}

TEST(ChartReader, ReadsStatesAndReportsBadLines) {
  for (const ReaderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const ReadStates read = Read(c.text, c.options);
    ASSERT_EQ(read.states.size(), c.states.size());
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      EXPECT_EQ(read.states[i].line, c.states[i].line);
      EXPECT_NEAR(read.states[i].state.temperature, c.states[i].T, 1e-6);
      EXPECT_NEAR(read.states[i].state.pressure, c.states[i].p, 1e-9);
    }
    EXPECT_EQ(read.problems, c.problems);
  }
}

// A mixture read from (p, x) has the quality asked for; the same state from
// (p, s) has it too.
TEST(ChartReader, TwoPhaseStatesKeepTheirQuality) {
  const ReadStates fromQuality = Read("0.1,0.8\n", Options(InputPair::PX));
  ASSERT_EQ(fromQuality.states.size(), 1u);
  const WaterState& wet = fromQuality.states.front().state;
  ASSERT_TRUE(wet.quality.has_value());
  EXPECT_DOUBLE_EQ(*wet.quality, 0.8);
  const ReadStates fromEntropy =
      Read("0.1," + std::to_string(wet.entropy) + "\n", Options(InputPair::PS));
  ASSERT_EQ(fromEntropy.states.size(), 1u);
  ASSERT_TRUE(fromEntropy.states.front().state.quality.has_value());
  EXPECT_NEAR(*fromEntropy.states.front().state.quality, 0.8, 1e-6);
}

// The batch tool's rows of saturation states (--input tx) lie on the line,
// where T and p alone give the liquid: the quality column tells the vapour.
TEST(ChartReader, OutputRowsWithAQualityAreSaturationStates) {
  const ReadStates read = Read(
      "T [K],p [bar],quality\n373.15,1.0141797792130998,0\n373.15,1.0141797792130998,1\n"
      "700,1,\n");
  ASSERT_EQ(read.states.size(), 3u);
  EXPECT_EQ(read.states[0].state.phase, Phase::Liquid);
  EXPECT_EQ(read.states[1].state.phase, Phase::Vapour);
  ASSERT_TRUE(read.states[1].state.quality.has_value());
  EXPECT_EQ(*read.states[1].state.quality, 1.0);
  EXPECT_LT(read.states[1].state.density, read.states[0].state.density / 1000);
  EXPECT_EQ(read.states[2].state.phase, Phase::Vapour);
  EXPECT_FALSE(read.states[2].state.quality.has_value());
  EXPECT_TRUE(read.problems.empty());
}

// A line far past the limit is read past, not held, and rejected; the
// lines after it are read as ever (it still counts as the input's first
// line, so no header may follow it).
TEST(ChartReader, OverlongLinesAreRejectedAndReadPast) {
  const std::string longLine(3 * app::kMaxLineBytes, '7');
  const ReadStates read = Read(longLine + "\nT,p\n300,1\n" + longLine);
  ASSERT_EQ(read.states.size(), 1u);
  EXPECT_EQ(read.states[0].line, 3);
  EXPECT_EQ(read.problems, (std::vector<std::string>{"cycle.csv:1: line longer than 1 MiB",
                                                     "cycle.csv:2: temperature is not a number",
                                                     "cycle.csv:4: line longer than 1 MiB"}));
  // At the limit a line is read whole: 1 MiB of blanks and a comment.
  const std::string atLimit = std::string(app::kMaxLineBytes - 1, ' ') + "#";
  EXPECT_TRUE(Read(atLimit + "\n300,1\n").problems.empty());
}

// As the batch tool: 100 messages for one input, then one line counting the
// others.
TEST(ChartReader, ReportsAHundredProblemsAndCountsTheRest) {
  std::string text = "300,1\n";
  for (int i = 0; i < 150; ++i) text += "x,1\n";
  const ReadStates read = Read(text);
  ASSERT_EQ(read.problems.size(), kMaxMessages + 1);
  EXPECT_EQ(read.problems[0], "cycle.csv:2: temperature is not a number");
  EXPECT_EQ(read.problems[99], "cycle.csv:101: temperature is not a number");
  EXPECT_EQ(read.problems[100],
            "cycle.csv: 50 more lines rejected (only the first 100 are reported)");
  EXPECT_EQ(read.states.size(), 1u);
}

// States are named by their number among the data lines, or by a column of
// the user's own.
TEST(ChartReader, NamesStatesByDataLineOrByALabelColumn) {
  const auto names = [](const ReadStates& read) {
    std::vector<std::string> result;
    for (const UserState& user : read.states) result.push_back(user.name);
    return result;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(Read("T,p\n# pump inlet\n\n300,1\nx,1\n400,1\n")), (Names{"1", "3"}));
  const std::string named = "tag,T,p\npump, 300,1\n\"boiler\",400,100\n,500,1\n";
  EXPECT_EQ(names(Read(named, {}, "tag")), (Names{"pump", "boiler", "3"}));
  EXPECT_EQ(names(Read(named, {}, "1")), (Names{"pump", "boiler", "3"}));
  const ReadStates last = Read("300,1,in\n400,1,out\n", {}, "3");
  EXPECT_EQ(names(last), (Names{"in", "out"}));
  EXPECT_NEAR(last.states[1].state.temperature, 400.0, 1e-12);
  const ReadStates missing = Read("T,p\n300,1\n", {}, "tag");
  EXPECT_TRUE(missing.states.empty());
  EXPECT_EQ(missing.problems.front(),
            "cycle.csv:1: the header has no column \"tag\" for --label-column");
  EXPECT_EQ(Read("300,1\n", {}, "4").problems,
            (std::vector<std::string>{"cycle.csv:1: no field 4 for the label"}));
}

// The batch tool's reading options: a unit system, gauge pressures, a
// spreadsheet's decimal comma and semicolons, and the pair's two columns
// of a wider line by position or by the header's names.
TEST(ChartReader, ReadsWithTheBatchToolsOptions) {
  InputOptions us;
  us.units = units::ChoiceOf(*units::FindUnitSystem("us"));
  // 212 °F and 14.695948775513449 psia: 373.15 K and 1.01325 bar.
  ReadStates read = Read("212,14.695948775513449\n", us);
  ASSERT_EQ(read.states.size(), 1u) << read.problems.front();
  EXPECT_NEAR(read.states[0].state.temperature, 373.15, 1e-9);
  EXPECT_NEAR(read.states[0].state.pressure, 1.01325, 1e-12);

  InputOptions gauge = Options(InputPair::TP, "K", "barg");
  read = Read("400,0\n", gauge);
  ASSERT_EQ(read.states.size(), 1u);
  EXPECT_NEAR(read.states[0].state.pressure, 1.01325, 1e-15);

  InputOptions sheet = Options(InputPair::TP, "C", "bar");
  sheet.delimiter = ';';
  sheet.decimalComma = true;
  sheet.columnNames = {"T", "p"};
  const std::string exported = "\"tag\";\"T\";\"p\"\npump;45;0,1\nboiler;550;100\n";
  read = Read(exported, sheet, "tag");
  ASSERT_EQ(read.states.size(), 2u) << read.problems.front();
  EXPECT_EQ(read.states[0].name, "pump");
  EXPECT_NEAR(read.states[0].state.temperature, 318.15, 1e-9);
  EXPECT_NEAR(read.states[0].state.pressure, 0.1, 1e-15);
  EXPECT_EQ(read.states[1].name, "boiler");
  sheet.columnNames = {};
  sheet.columns = std::array<std::size_t, 2>{1, 2};
  read = Read(exported, sheet);
  EXPECT_EQ(read.states.size(), 2u);
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  sheet.columns.reset();
  sheet.columnNames = {"T", "pressure"};
  read = Read(exported, sheet);
  EXPECT_TRUE(read.states.empty());
  ASSERT_FALSE(read.problems.empty());
  EXPECT_EQ(read.problems.front(),
            "cycle.csv:1: the header has no columns \"T\" and \"pressure\" for --columns");

  // The header's names are found as the batch tool finds them: in any
  // letter case, and with their units after them; two names of one field
  // name no pair.
  sheet.columnNames = {"t", "P"};
  read = Read("tag;T [°C];p (bar)\npump;45;0,1\n", sheet);
  ASSERT_EQ(read.states.size(), 1u) << read.problems.front();
  EXPECT_NEAR(read.states[0].state.temperature, 318.15, 1e-9);
  sheet.columnNames = {"T", "t"};
  read = Read(exported, sheet);
  EXPECT_TRUE(read.states.empty());
  ASSERT_FALSE(read.problems.empty());
  EXPECT_EQ(read.problems.front(), "cycle.csv:1: both names of --columns are of one field");
}

// The units the command line chooses reach every field through the unit
// table, h and s as well as T and p: --units us, 212 °F and 14.696 psia are
// 373.15 K and 1.01325 bar (14.696 psia to the rounding of its five
// digits), and (p, h) lines read Btu/lbm.
TEST(ChartReader, ReadsInTheUnitsTheCommandLineChooses) {
  app::ReadingOptions reading;
  reading.system = units::FindUnitSystem("us");
  InputOptions us;
  us.units = app::ChooseUnits(reading).input;
  ReadStates read = Read("212,14.696\n", us);
  ASSERT_EQ(read.states.size(), 1u) << read.problems.front();
  EXPECT_NEAR(read.states[0].state.temperature, 373.15, 1e-9);
  EXPECT_NEAR(read.states[0].state.pressure, 1.01325, 1.01325 * 0.0005 / 14.696);

  // 1000 kJ/kg at 10 bar, as 145.03773773020923 psia and
  // 1000 / 2.326 Btu/lbm (1 Btu/lbm is 2.326 kJ/kg exactly).
  us.pair = InputPair::PH;
  read = Read("145.03773773020923," + std::to_string(1000.0 / 2.326) + "\n", us);
  ASSERT_EQ(read.states.size(), 1u) << read.problems.front();
  EXPECT_NEAR(read.states[0].state.pressure, 10.0, 1e-12);
  EXPECT_NEAR(read.states[0].state.enthalpy, 1000.0, 1e-3);
}

}  // namespace
}  // namespace vapomatic::chart
