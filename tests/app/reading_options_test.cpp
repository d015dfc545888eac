// The reading options that the batch tool and the chart share: what each
// command line chooses, the message of each wrong one, and the help lines
// both print. The tools' own tests run the same options end to end.
#include "app/reading_options.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/lines.hpp"

namespace vapomatic::app {
namespace {

// Walks arguments as a front end does: every reading option is taken, and
// a UsageError's message is returned instead.
struct Walked {
  ReadingOptions options;
  std::vector<std::string> untaken;
  std::string message;
};

Walked Walk(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "program");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Walked walked;
  try {
    ArgumentCursor cursor(static_cast<int>(argv.size()), argv.data());
    while (!cursor.Done()) {
      const std::string_view argument = cursor.Take();
      const auto [option, inlineValue] = SplitOption(argument);
      if (!TakeReadingOption(walked.options, cursor, option, inlineValue)) {
        walked.untaken.emplace_back(argument);
      }
    }
    // As the tools do once the command line is read.
    (void)ChooseUnits(walked.options);
    (void)InputDelimiter(walked.options);
  } catch (const UsageError& error) {
    walked.message = error.Message();
  }
  return walked;
}

TEST(ReadingOptions, ChooseTheUnitsOfTheInputAndTheOutput) {
  using units::Quantity;
  // A system, then overrides over it in their order; --temperature-unit
  // and --pressure-unit are the input's only, --unit both sides'.
  Walked walked = Walk({"--units", "us", "--unit", "h=kJ/kg", "--temperature-unit=C"});
  ASSERT_EQ(walked.message, "");
  ChosenUnits chosen = ChooseUnits(walked.options);
  EXPECT_EQ(chosen.input[Quantity::Temperature].symbol, "°C");
  EXPECT_EQ(chosen.output[Quantity::Temperature].symbol, "°F");
  EXPECT_EQ(chosen.input[Quantity::SpecificEnergy].symbol, "kJ/kg");
  EXPECT_EQ(chosen.output[Quantity::SpecificEnergy].symbol, "kJ/kg");
  EXPECT_EQ(chosen.input[Quantity::Pressure].symbol, "psia");

  // The atmosphere is read in the pressure unit as an absolute pressure:
  // 14.5 psi is 14.5 * 0.06894757293168361 bar.
  walked = Walk({"--unit", "pressure=psig", "--atmosphere", "14.5"});
  ASSERT_EQ(walked.message, "");
  chosen = ChooseUnits(walked.options);
  EXPECT_NEAR(chosen.input.Atmosphere(), 14.5 * 0.06894757293168361, 1e-15);
  EXPECT_EQ(chosen.output.Atmosphere(), chosen.input.Atmosphere());
  EXPECT_NEAR(chosen.input.ToBase(0.0, Quantity::Pressure), chosen.input.Atmosphere(), 1e-15);
}

TEST(ReadingOptions, ReadTheLayoutOfALine) {
  Walked walked = Walk({"--decimal-comma", "--columns", " T , p ", "--other"});
  ASSERT_EQ(walked.message, "");
  EXPECT_EQ(InputDelimiter(walked.options), ';');  // a decimal comma's default
  ASSERT_TRUE(walked.options.columns);
  EXPECT_TRUE(walked.options.columns->byName);
  EXPECT_EQ(walked.options.columns->names, (std::array<std::string, 2>{"T", "p"}));
  EXPECT_EQ(walked.untaken, std::vector<std::string>{"--other"});

  walked = Walk({"--delimiter", "tab", "--columns=3,1"});
  ASSERT_EQ(walked.message, "");
  EXPECT_EQ(InputDelimiter(walked.options), '\t');
  EXPECT_FALSE(walked.options.columns->byName);
  EXPECT_EQ(walked.options.columns->positions, (std::array<std::size_t, 2>{2, 0}));

  // A flag takes no value: "--decimal-comma=yes" is no reading option.
  walked = Walk({"--decimal-comma=yes"});
  EXPECT_FALSE(walked.options.decimalComma);
  EXPECT_EQ(walked.untaken, std::vector<std::string>{"--decimal-comma=yes"});
}

TEST(ReadingOptions, SayWhatAWrongValueShouldBe) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--units", "imperial"},
       "--units: unknown unit system \"imperial\"; the systems: si, si-celsius, us"},
      {{"--unit", "enthalpy"},
       "--unit takes QUANTITY=UNIT, such as enthalpy=Btu/lbm, not \"enthalpy\""},
      {{"--unit", "enthalpy=psi"},
       "--unit: " + units::NoUnitMessage(units::Quantity::SpecificEnergy, "psi")},
      {{"--unit", "phase=K"},
       "--unit: unknown quantity \"phase\"; the quantities: " + units::QuantityKeys() +
           ", or the name of an output of one, such as enthalpy"},
      {{"--pressure-unit", "furlong"},
       "--pressure-unit: " + units::NoUnitMessage(units::Quantity::Pressure, "furlong")},
      {{"--atmosphere", "0"}, "--atmosphere takes a pressure above 0, not \"0\""},
      {{"--atmosphere", "1e308", "--pressure-unit", "MPa"},
       "--atmosphere: the pressure is beyond a double"},
      {{"--delimiter", "."},
       "--delimiter takes one character that cannot be part of a number or a quote, such as "
       "\";\" or a tab, not \".\""},
      {{"--decimal-comma", "--delimiter", ","},
       "--decimal-comma takes another --delimiter than \",\""},
      {{"--columns", "2"},
       "--columns takes two fields, by position or by the header's name, such as \"2,3\" or "
       "\"T,p\", not \"2\""},
      {{"--columns", "0,2"}, "--columns: a position counts from 1, not \"0\""},
      {{"--columns", "2,T"}, "--columns takes two positions or two names, not one of each"},
      {{"--columns", "2,2"}, "--columns names one field twice"},
      {{"--units"}, "--units needs a value"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Walk(test.arguments).message, test.message) << test.arguments.front();
  }
  EXPECT_EQ(ParseDigits("17"), 17);
  for (const char* digits : {"0", "18", "6x", ""}) {
    try {
      (void)ParseDigits(digits);
      ADD_FAILURE() << digits;
    } catch (const UsageError& error) {
      EXPECT_EQ(error.Message(),
                "--digits takes a whole number from 1 to 17, not \"" + std::string(digits) + "\"");
    }
  }
}

// Both tools print these lines: each option named, in 79 columns.
TEST(ReadingOptions, HelpNamesEveryOptionWithinTheWidth) {
  const std::string help = UnitOptionsHelp("the input") + LayoutOptionsHelp(true) +
                           LayoutOptionsHelp(false) + DigitsOptionHelp();
  for (const char* option :
       {"  --units SYSTEM ", "  --unit QUANTITY=UNIT ", "  --temperature-unit NAME ",
        "  --pressure-unit NAME ", "  --atmosphere P ", "  --delimiter C ", "  --decimal-comma ",
        "  --columns A,B ", "  --digits N ", "psig", "Rankine", "kinematic_viscosity"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    const std::string line = help.substr(start, end - start);
    // Columns are characters: a UTF-8 continuation byte takes none.
    std::size_t columns = 0;
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(columns, 79U) << line;
    start = end + 1;
  }
}

}  // namespace
}  // namespace vapomatic::app
