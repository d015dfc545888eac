// Calculation requests through the real Command1 click: the unit tables, the
// ten boxes filled from the engine, the example of the product's overview and
// a comma locale.
#include <cmath>
#include <vapomatic/vapomatic.hpp>

#include "window_fixture.hpp"

namespace vapomatic::window::test {
namespace {

using CalculationTest = WindowTest;

// The input boxes open at "0" with the units Kelvin and Bar, so pressing the button without
// entering text asks for 0 K and 0 bar. The output boxes also open at "0", so seeing "-1" proves
// that the press wrote to them.
TEST_F(CalculationTest, FreshWindowShowsMinusOneInAllTenBoxes) {
  PressCommand1();  // 0 kelvin and 0 bar: outside every function's range
  EXPECT_EQ(OutputTexts(), std::vector<std::string>(10, "-1"));
}

// The first five texts go into the window. kelvin and bar never do: they go straight to the engine
// to make the expected texts, so a row passes only if the window's own conversion arrives at the
// same state.
struct EdgeCase {
  const char* name;
  const char* temperature;
  const char* temperatureUnit;
  const char* pressure;
  const char* pressureUnit;
  double kelvin;  // the state the inputs stand for
  double bar;
};

// These repeat the window's factors digit for digit, since results are compared as text. One atm
// and 760 mm Hg are not interchangeable here: 760 * 0.0013332236845521 is 1.01325000026, a little
// above kAtm.
constexpr double kAtm = 1.0132500000164;       // bar
constexpr double kMmHg = 0.0013332236845521;   // bar, also one torr
constexpr double kRankine = 0.55555555555554;  // kelvin per degree Rankine

const EdgeCase kEdgeCases[] = {
    {"100 Celsius", "100", "Celsius", "1", "atm", 373.15, kAtm},
    {"212 Fahrenheit, same as 100 Celsius", "212", "Fahrenheit", "1", "atm", 373.15, kAtm},
    {"373.15 Kelvin", "373.15", "Kelvin", "1", "atm", 373.15, kAtm},
    {"0 Celsius", "0", "Celsius", "1", "Bar", 273.15, 1.0},
    {"32 Fahrenheit, same as 0 Celsius", "32", "Fahrenheit", "1", "Bar", 273.15, 1.0},
    {"491.67 Rankine, just below 273.15 K", "491.67", "Rankine", "1", "Bar", 491.67 * kRankine,
     1.0},
    {"760 mm Hg", "300", "Kelvin", "760", "mm Hg", 300.0, 760 * kMmHg},
    {"760 torrs, same as mm Hg", "300", "Kelvin", "760", "torrs", 300.0, 760 * kMmHg},
    {"101.325 kPa", "300", "Kelvin", "101.325", "kPa", 300.0, 1.01325},
    {"14.5 psi", "300", "Kelvin", "14.5", "psi", 300.0, 14.5 * 0.068947572932926},
    // A unit text the user obviously means takes that unit.
    {"lower-case celsius is Celsius", "300", "celsius", "1", "Bar", 300 + 273.15, 1.0},
    {"Celsius with a blank is Celsius", "300", "Celsius ", "1", "Bar", 300 + 273.15, 1.0},
    {"blanks around FAHRENHEIT", "212", " FAHRENHEIT\t", "1", "Bar", 373.15, 1.0},
    {"C is Celsius", "100", "C", "1", "Bar", 373.15, 1.0},
    {"degR is Rankine", "491.67", "degR", "1", "Bar", 491.67 * kRankine, 1.0},
    {"k is Kelvin", "400", "k", "1", "Bar", 400.0, 1.0},
    {"mmHg without blank is mm Hg", "400", "Kelvin", "760", "mmHg", 400.0, 760 * kMmHg},
    {"MM HG is mm Hg", "400", "Kelvin", "760", "MM HG", 400.0, 760 * kMmHg},
    {"torr is torrs", "400", "Kelvin", "760", "torr", 400.0, 760 * kMmHg},
    {"ATM with blanks is atm", "400", "Kelvin", "1", "  ATM ", 400.0, kAtm},
    {"KPA is kPa", "400", "Kelvin", "101.325", "KPA", 400.0, 1.01325},
    {"lower-case bar is bar", "400", "Kelvin", "5", "bar", 400.0, 5.0},
    {"blanks around the numbers", " 400 ", "Kelvin", "\t5 ", "Bar", 400.0, 5.0},
    {"-300 Celsius is no error", "-300", "Celsius", "1", "Bar", -300 + 273.15, 1.0},
    {"0 bar is no error", "300", "Kelvin", "0", "Bar", 300.0, 0.0},
    {"1.78e308 bar is no error", "300", "Kelvin", "1.78e308", "Bar", 300.0, 1.78e308},
};

TEST_F(CalculationTest, UnitTablesAndEdgeCasesShowTheEngineResultsOfTheState) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    EnterInputs(c.temperature, c.temperatureUnit, c.pressure, c.pressureUnit);
    PressCommand1();
    // Refused input leaves the old results in the boxes, and the first three rows all stand for
    // 373.15 K and 1 atm. Without this check a refused second row could pass on the results of the
    // first.
    EXPECT_EQ(ShownInputMessage(), nullptr);
    EXPECT_EQ(OutputTexts(), EngineTexts(c.kelvin, c.bar));
  }
}

// Both conversions must give exactly 273.15, because the line includes its end point but nothing
// below it: 0 + 273.15, and (32 - 32) * 5/9 + 273.15. The tolerance is half a unit of the last
// digit of 0.0061121, so a text that does not parse, read as 0, fails too.
TEST_F(CalculationTest, SaturationPressureAtTheIcePoint) {
  auto* text9 = Control<QLineEdit>("Text9");
  // 0 Celsius and 32 Fahrenheit are 273.15 K, where the line begins.
  for (const auto& [value, unit] : {std::pair{"0", "Celsius"}, std::pair{"32", "Fahrenheit"}}) {
    EnterInputs(value, unit, "1", "Bar");
    PressCommand1();
    EXPECT_NEAR(text9->text().toDouble(), 0.0061121, 5e-8) << unit;
  }
  // Rankine's factor is a hair below 5/9, so 491.67 falls off the line.
  EnterInputs("491.67", "Rankine", "1", "Bar");
  // 491.67 * 0.55555555555554 is about 273.149999999992 K, some 8e-12 below the limit, and that is
  // enough to lose the value.
  PressCommand1();
  EXPECT_EQ(text9->text(), QStringLiteral("-1"));
}

TEST_F(CalculationTest, OverviewExampleOf100CelsiusAnd1Atm) {
  EnterInputs("100", "Celsius", "1", "atm");
  PressCommand1();
  struct Expected {
    const char* box;
    double value;
    // For example, 2675.58 ends in hundredths, so it allows 5e-3.
    double tolerance;  // half a unit of the last digit given
  };
  const Expected expected[] = {
      {"Text3", 2.07727, 5e-6},       {"Text5", 0.597579, 5e-7}, {"Text7", 2675.58, 5e-3},
      {"Text9", 1.01418, 5e-6},       {"Text11", 373.124, 5e-4}, {"Text10", 0.0250951, 5e-8},
      {"Text12", 1.22693e-05, 5e-11},
  };
  for (const Expected& e : expected) {
    bool ok = false;
    const double shown = QLocale().toDouble(Control<QLineEdit>(e.box)->text(), &ok);
    ASSERT_TRUE(ok) << e.box;
    EXPECT_NEAR(shown, e.value, e.tolerance) << e.box;
  }
}

TEST_F(CalculationTest, ChangingInputsWithoutPressingLeavesTheResults) {
  EnterInputs("100", "Celsius", "1", "atm");
  PressCommand1();
  const std::vector<std::string> shown = OutputTexts();
  // Had the first press done nothing, the boxes would still show "0" and the comparison after the
  // edits would prove nothing.
  ASSERT_NE(shown, std::vector<std::string>(10, "0"));

  EnterInputs("500", "Kelvin", "50", "Bar");
  Control<QComboBox>("Combo1")->setEditText(QStringLiteral("Fahrenheit"));
  EXPECT_EQ(OutputTexts(), shown);

  PressCommand1();
  // The second press uses the unit typed last, not the Kelvin entered before it: 500 Fahrenheit is
  // 468 * 5/9 + 273.15 = 533.15 K.
  EXPECT_EQ(OutputTexts(), EngineTexts((500.0 - 32.0) * (5.0 / 9.0) + 273.15, 50.0));
}

TEST_F(CalculationTest, CommaLocaleReadsAndWritesDecimalCommas) {
  // The object is named so that it lives to the end of the test; an unnamed temporary would be
  // destroyed at the end of this statement.
  const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
  EnterInputs("100,5", "Celsius", "1,5", "Bar");
  PressCommand1();
  EXPECT_EQ(ShownInputMessage(), nullptr);
  const std::vector<std::string> shown = OutputTexts();
  EXPECT_EQ(shown, WithDecimalComma(EngineTexts(100.5 + 273.15, 1.5)));
  // Texts without decimals, such as "-1", would be equal in either locale. This makes sure that at
  // least one result really carries a decimal comma.
  EXPECT_NE(shown[4].find(','), std::string::npos) << shown[4];  // the enthalpy
}

}  // namespace
}  // namespace vapomatic::window::test
