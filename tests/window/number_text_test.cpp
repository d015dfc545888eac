// The window's number text, on its own: results written and inputs read in a
// point locale that groups digits (English) and in a comma locale (German).
#include "window/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vapomatic::window {
namespace {

// Both locales are fixed here, so the results don't depend on the language of the machine or on
// the default locale. The case tables hold pointers to them.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

struct FormatCase {
  double value;
  const QLocale* locale;
  const char* text;
};

// Texts have the form of C's %.15g: fifteen significant digits at most, trailing zeros dropped.
// The rows on both sides of each switch to an exponent matter most: 0.0001 is still written out
// while 1.22693e-05 is not, and 123456789012345, with fifteen digits, is written out while 1e15,
// which would need sixteen, becomes 1e+15.
TEST(FormatNumber, FifteenDigitsUngroupedWithTheLocalesSeparator) {
  const FormatCase cases[] = {
      {-1.0, &kEnglish, "-1"},
      {-2.0, &kGerman, "-2"},
      {0.0, &kEnglish, "0"},
      {2675.5, &kEnglish, "2675.5"},
      {2675.5, &kGerman, "2675,5"},
      {1234567.25, &kEnglish, "1234567.25"},  // no grouping, though English groups
      {1234567.25, &kGerman, "1234567,25"},
      {1.0 / 3.0, &kEnglish, "0.333333333333333"},
      {2.0 / 3.0, &kEnglish, "0.666666666666667"},  // rounded, not cut
      {0.0001, &kEnglish, "0.0001"},
      {-0.000147, &kEnglish, "-0.000147"},
      {1.22693e-05, &kEnglish, "1.22693e-05"},
      {1.22693e-05, &kGerman, "1,22693e-05"},
      {2.5e-302, &kEnglish, "2.5e-302"},
      {123456789012345.0, &kEnglish, "123456789012345"},
      {1e15, &kEnglish, "1e+15"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, *c.locale).toStdString(), c.text)
        << c.locale->name().toStdString() << " " << c.value;
  }
}

// In the rows that expect a problem the value is a filler 0 and is not compared.
struct ReadCase {
  const char* text;
  const QLocale* locale;
  NumberProblem problem;
  double value;  // when readable
};

// An infinity that was typed and a number that overflows are different problems: "inf" is
// kNotFinite, but "1e999" is kTooLarge. The row with kMax is the other side of that limit, the
// largest double, which must still be read.
TEST(ReadNumber, LocaleNumbersWithoutGroupingOrNonFiniteValues) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const ReadCase cases[] = {
      {"12.5", &kEnglish, NumberProblem::kNone, 12.5},
      {"  12.5\t", &kEnglish, NumberProblem::kNone, 12.5},
      {"-3e-5", &kEnglish, NumberProblem::kNone, -3e-5},
      {"1.7976931348623157e308", &kEnglish, NumberProblem::kNone, kMax},
      {"100,5", &kGerman, NumberProblem::kNone, 100.5},
      {"1,22693e-05", &kGerman, NumberProblem::kNone, 1.22693e-05},  // as the window writes
      {"1.22693E-05", &kEnglish, NumberProblem::kNone, 1.22693e-05},
      {"", &kEnglish, NumberProblem::kEmpty, 0},
      {" \t ", &kGerman, NumberProblem::kEmpty, 0},
      {"abc", &kEnglish, NumberProblem::kNotANumber, 0},
      {"12 K", &kEnglish, NumberProblem::kNotANumber, 0},
      {"1,000", &kEnglish, NumberProblem::kNotANumber, 0},  // grouping
      {"1.000", &kGerman, NumberProblem::kNotANumber, 0},   // grouping
      {"100,5", &kEnglish, NumberProblem::kNotANumber, 0},
      {"nan", &kEnglish, NumberProblem::kNotFinite, 0},
      {"inf", &kGerman, NumberProblem::kNotFinite, 0},
      {"-inf", &kEnglish, NumberProblem::kNotFinite, 0},
      {"1e999", &kEnglish, NumberProblem::kTooLarge, 0},
      {"-1e999", &kEnglish, NumberProblem::kTooLarge, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.locale->name().toStdString());
    const NumberReading reading = ReadNumber(QString::fromUtf8(c.text), *c.locale);
    EXPECT_EQ(reading.problem, c.problem);
    // The comparison is exact, with no tolerance: the text and the literal spell the same decimal
    // number, so both must give the same nearest double.
    if (c.problem == NumberProblem::kNone) {
      EXPECT_EQ(reading.value, c.value);
    }
  }
}

}  // namespace
}  // namespace vapomatic::window
