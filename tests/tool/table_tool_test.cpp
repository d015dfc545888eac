// vapomatic-table through its executable: lines to rows or messages, the
// unit options, determinism over --jobs, files, options and exit statuses.
// Every row is checked against the engine's ten functions of the window.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/units.hpp"
#include "support/ten_functions.hpp"
#include "tool_runner.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"
#include "vapomatic/version.hpp"

namespace vapomatic::tooltest {
namespace {

// A pair of doubles handed around as one input line. K and bar hold wherever the pair goes to the
// engine; LinesOf and Row::given also use it for the numbers as typed, which are then in whatever
// unit the options name, so check the use before converting.
struct State {
  double temperature;  // K
  double pressure;     // bar
};

// Names for failure messages, indexed by a column's place in the row. The order has to follow
// EngineRow: the two inputs first, then the ten outputs in the window's order. RowMismatch checks
// the row's length before it indexes here, so a row of the wrong width cannot read past the end.
constexpr const char* ColumnNames[] = {"temperature",
                                       "pressure",
                                       "isobaric heat capacity",
                                       "isochoric heat capacity",
                                       "density",
                                       "internal energy",
                                       "enthalpy",
                                       "entropy",
                                       "saturation pressure",
                                       "thermal conductivity",
                                       "saturation temperature",
                                       "dynamic viscosity"};

// The header of a run without unit, line number or output options, compared as literal text and
// without its newline. It is also the default of Columns::header, so changing it changes the
// expectation of each case that names no columns of its own.
constexpr std::string_view ExpectedHeader =
    "temperature [K],pressure [bar],isobaric heat capacity [kJ/(kg K)],"
    "isochoric heat capacity [kJ/(kg K)],density [kg/m^3],internal energy [kJ/kg],"
    "enthalpy [kJ/kg],entropy [kJ/(kg K)],saturation pressure [bar],"
    "thermal conductivity [W/(m K)],saturation temperature [K],dynamic viscosity [Pa s]";

// Puts the two inputs in front of the ten outputs, so output i sits in column i + 2: the
// saturation pressure, output 6, is column 8, and the saturation temperature, output 8, is column
// 10.
std::vector<double> EngineRow(const State& state) {
  const auto outputs = test::TenFunctions(state.temperature, state.pressure);
  std::vector<double> row{state.temperature, state.pressure};
  row.insert(row.end(), outputs.begin(), outputs.end());
  return row;
}

// Without a precision argument to_chars writes the shortest text that reads back as the same
// double, so 300.0 becomes "300" and -1.0 becomes "-1". The text has no closing NUL, hence the
// string built from two pointers. Thirty-two bytes suffice, as such a text takes at most 24.
std::string Exact(double value) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Empty when the row holds exactly the engine's doubles for the state.
std::string RowMismatch(const std::vector<double>& row, const State& state) {
  const std::vector<double> expected = EngineRow(state);
  // The width is checked first because the loop below indexes both vectors and ColumnNames by the
  // same i.
  if (row.size() != expected.size()) return "row has " + std::to_string(row.size()) + " columns";
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Compares bit patterns, not values: == would take 0.0 and -0.0 for equal, and would call a
    // NaN different from itself.
    if (std::bit_cast<std::uint64_t>(row[i]) != std::bit_cast<std::uint64_t>(expected[i])) {
      return std::string(ColumnNames[i]) + " at T=" + Exact(state.temperature) +
             " p=" + Exact(state.pressure) + ": tool " + Exact(row[i]) + ", engine " +
             Exact(expected[i]);
    }
  }
  return {};
}

// Parses the CSV and holds row i against state i, so the states must be in the order of the
// accepted input lines, with rejected lines left out. The ASSERT leaves only this function; the
// calling test goes on after a wrong row count.
void ExpectRowsOfStates(const std::string& csv, const std::vector<State>& states) {
  const std::vector<std::vector<double>> rows = DataRows(csv);
  ASSERT_EQ(rows.size(), states.size());
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string mismatch = RowMismatch(rows[i], states[i]);
    // The count goes up only for a real mismatch, since && stops at an empty text. The first five
    // are printed in full and later ones are just counted, which keeps a run over 100,000 rows
    // readable when everything is off.
    if (!mismatch.empty() && ++mismatches <= 5)
      ADD_FAILURE() << "row " << i + 1 << ": " << mismatch;
  }
  // Reports the total, including the mismatches beyond the five that were printed.
  EXPECT_EQ(mismatches, 0U);
}

// --- One invocation: options, files and input bytes to rows and messages ----

// The temperature and pressure columns' units, as conversions from kelvin and
// bar written out from the units' definitions (the window's factors where
// the window has the unit, as its rules turned round), and the header that
// names them. An empty header: no output at all.
struct Columns {
  // The three defaults together describe plain K and bar output. A Columns made from a header
  // alone therefore keeps the identity conversions, which kLineColumns and kFileAndLineColumns
  // depend on.
  std::string header = std::string(ExpectedHeader);
  // A plain function pointer, so the lambdas assigned to it must not capture anything.
  double (*temperature)(double kelvin) = [](double kelvin) { return kelvin; };
  double (*pressure)(double bar) = [](double bar) { return bar; };
};

// A number in a unit of the one table, in K or bar, and back: the tool
// converts by the table, whose factors tests/app/units_test.cpp holds
// against the units' definitions.
double ToKelvin(double value, std::string_view unit) {
  // The result of FindUnit is dereferenced at once, so the name has to be one the table knows. The
  // spelling need not be the symbol: the cases below pass both "mm Hg" and "mmHg" for the same
  // unit.
  return units::ToBase(value, *units::FindUnit(units::Quantity::Temperature, unit));
}
double ToBar(double value, std::string_view unit) {
  return units::ToBase(value, *units::FindUnit(units::Quantity::Pressure, unit));
}
// The way back, used for the expected output columns. Going through the table's own rule gives the
// same rounding as the tool's conversion, which matters because the rows are compared as exact
// text.
double FromKelvin(double kelvin, std::string_view unit) {
  return units::FromBase(kelvin, *units::FindUnit(units::Quantity::Temperature, unit));
}
double FromBar(double bar, std::string_view unit) {
  return units::FromBase(bar, *units::FindUnit(units::Quantity::Pressure, unit));
}

// Here kelvin and bar are the unit symbols to print, not values. Each goes in twice, once for the
// input column and once for its saturation counterpart; the other units are fixed. A prefix has to
// bring its own closing comma, as "line," does.
std::string HeaderWith(std::string_view prefix, std::string_view kelvin, std::string_view bar) {
  std::string header(prefix);
  header.append("temperature [").append(kelvin).append("],pressure [").append(bar);
  header.append(
      "],isobaric heat capacity [kJ/(kg K)],isochoric heat capacity [kJ/(kg K)],"
      "density [kg/m^3],internal energy [kJ/kg],enthalpy [kJ/kg],entropy [kJ/(kg K)],"
      "saturation pressure [");
  // The saturation pressure shares the pressure column's unit, and the saturation temperature
  // below shares the temperature's, matching the two conversions in RowText.
  header.append(bar).append("],thermal conductivity [W/(m K)],saturation temperature [");
  header.append(kelvin).append("],dynamic viscosity [Pa s]");
  return header;
}

const Columns kKelvinAndBar{};
const Columns kLineColumns{HeaderWith("line,", "K", "bar")};
const Columns kFileAndLineColumns{HeaderWith("file,line,", "K", "bar")};
// The empty header is a marker: ExpectOutput then demands that not even a header line was written,
// and does not look at the rows.
const Columns kNoOutput{""};
const Columns kCelsiusAndAtm{HeaderWith("", "°C", "atm"),
                             [](double k) { return FromKelvin(k, "°C"); },
                             [](double bar) { return FromBar(bar, "atm"); }};
const Columns kFahrenheitAndPsi{HeaderWith("", "°F", "psi"),
                                [](double k) { return FromKelvin(k, "°F"); },
                                [](double bar) { return FromBar(bar, "psi"); }};
const Columns kRankineAndMmHg{HeaderWith("", "°R", "mmHg"),
                              [](double k) { return FromKelvin(k, "°R"); },
                              [](double bar) { return FromBar(bar, "mmHg"); }};
// The factor is written out here instead of taken from the table: 1 bar is 1e5 Pa, so a line at 1
// bar must show 100000.
const Columns kKelvinAndPa{HeaderWith("", "K", "Pa"), [](double k) { return k; },
                           [](double bar) { return bar * 1e5; }};
// Only the temperature conversion is given; the pressure keeps the default identity, in line with
// "bar" in the header.
const Columns kCelsiusAndBar{HeaderWith("", "°C", "bar"), [](double k) { return k - 273.15; }};

// An output row: the columns before the twelve, and the state (K, bar) the
// twelve are of, or none for the empty row of a rejected line. A state's
// temperature and pressure columns are the Columns' conversion of it, or
// the numbers given when the line's unit is the output's.
struct Row {
  // Left implicit so that {300, 1} inside a braced list of rows becomes a Row. Marking it explicit
  // would break the tables in LineCases.
  Row(double kelvin, double bar) : state(State{kelvin, bar}) {}
  static Row Prefixed(std::string prefix, double kelvin, double bar) {
    Row row(kelvin, bar);
    row.prefix = std::move(prefix);
    return row;
  }
  // There is no default constructor, so a dummy state is made and then removed. What remains is
  // the prefix, which still carries the line number when a rejected line is kept.
  static Row Empty(std::string prefix = {}) {
    Row row(0, 0);
    row.state.reset();
    row.prefix = std::move(prefix);
    return row;
  }
  // The first two arguments go to the engine, the last two are what the row must show.
  // Row::Given(298.15, 1, 25, 1) expects the outputs at 298.15 K behind a printed "25", so the
  // expectation does not rest on a conversion to kelvin and back.
  static Row Given(double kelvin, double bar, double temperature, double pressure) {
    Row row(kelvin, bar);
    row.given = State{temperature, pressure};
    return row;
  }

  // Text put in front of the row as it stands, closing comma included: "2," for a line number, or
  // "a.csv,1," for a file and a line.
  std::string prefix;
  std::optional<State> state;
  std::optional<State> given;
};

// The saturation functions' -1 is a marker that no unit changes.
double Converted(double value, double (*convert)(double)) {
  // Without this test a missing saturation temperature would turn from -1 into -274.15 in a
  // Celsius column, and the marker would be lost.
  return value == -1.0 ? value : convert(value);
}

std::string RowText(const Row& row, const Columns& columns) {
  if (!row.state) return row.prefix + ",,,,,,,,,,,";
  const State& state = *row.state;
  const auto outputs = test::TenFunctions(state.temperature, state.pressure);
  // The numbers as given win over the conversion. The engine was still asked with the state in K
  // and bar above, so only the first two columns are affected.
  std::vector<double> values{
      row.given ? row.given->temperature : columns.temperature(state.temperature),
      row.given ? row.given->pressure : columns.pressure(state.pressure)};
  values.insert(values.end(), outputs.begin(), outputs.end());
  // Columns 8 and 10 are outputs 6 and 8 moved up by the two inputs in front. They are the only
  // outputs with a convertible unit here; the others keep the units fixed in the header.
  values[8] = Converted(values[8], columns.pressure);       // saturation pressure
  values[10] = Converted(values[10], columns.temperature);  // saturation temperature
  std::string text = row.prefix;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += Exact(values[i]);
  }
  return text;
}

// Compares line by line; the shortest round-trip texts are equal exactly
// when the doubles are.
void ExpectOutput(const std::string& out, const std::vector<Row>& rows, const Columns& columns) {
  // For a run that must leave standard output untouched. The rows of such a case are not compared.
  if (columns.header.empty()) {
    EXPECT_EQ(out, "");
    return;
  }
  const std::vector<std::string> lines = SplitLines(out);
  // One line more than the rows, for the header. This must be an ASSERT because the loop reads
  // lines[i + 1]. The excerpt is cut at 2000 bytes so that a failure does not print a whole large
  // output.
  ASSERT_EQ(lines.size(), rows.size() + 1) << out.substr(0, 2000);
  EXPECT_EQ(lines[0], columns.header);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(lines[i + 1], RowText(rows[i], columns)) << "row " << i + 1;
  }
}

// No exit status can be -1, so it is free to mean "derive it". Cases whose messages merely count
// rows holding -1 must set 0 themselves, since such rows are accepted and the derived value would
// be 1.
constexpr int kStatusFromMessages = -1;  // 0 without messages, 1 with

struct LineCase {
  // Becomes the suffix of the gtest name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  std::string input;
  std::vector<Row> rows;
  // Compared as a whole, order and final newline included, so a case with no text here also
  // asserts that the tool stayed silent.
  std::string messages;  // standard error, whole
  std::vector<std::string> options = {};
  Columns columns = {};
  std::vector<InputFile> files = {};  // in the tool's working directory
  int status = kStatusFromMessages;
  // Set when standard output is sent to a path such as /dev/full. The test then has no text to
  // compare and checks the status and the messages only.
  std::string stdoutPath = {};  // standard output goes there, unread
};

// Pads with blanks at the end, which the tool strips from the last field: the line keeps its
// meaning at any length. Padded("300,1", MiB) is a line of exactly 1,048,576 bytes before its line
// ending. A length below the text's own would cut the text.
std::string Padded(std::string line, std::size_t length) {
  line.resize(length, ' ');
  return line;
}

// Copies the text with nothing in between, so the caller supplies the newline, as in "x\n".
std::string Repeated(std::string_view line, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(line);
  return text;
}

// "NAME:N: reason\n" for the lines first ... last.
std::string Messages(std::string_view name, std::size_t first, std::size_t last,
                     std::string_view reason) {
  // Both ends count: first 1 and last 100 give one hundred lines. A first above last gives an
  // empty text.
  std::string text;
  for (std::size_t n = first; n <= last; ++n) {
    text.append(name).append(":").append(std::to_string(n)).append(": ").append(reason);
    text += '\n';
  }
  return text;
}

// The tool's limit for one line. The cases sit on both sides of it: MiB bytes are accepted and MiB
// + 1 are rejected, with the line ending and a leading byte order mark left out of the count.
constexpr std::size_t MiB = std::size_t{1} << 20;
// The three bytes of the UTF-8 byte order mark.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The message for a line that yields a single field, shared by many cases. A semicolon or a tab
// between the numbers ends up here too, because neither separates fields unless --delimiter says
// so.
const std::string kOneField = "expected 2 fields (temperature,pressure), found 1";
const std::string kThreeFields =
    "expected 2 fields (temperature,pressure), found 3; --columns takes two fields of a wider "
    "line";
// The singular form with its comma and blank, to be followed by "at line N". For two rows or more
// the tool changes to "rows hold" and "the first at line N", which those cases write out.
const std::string kOneMinusOne = "1 row holds -1 (outside the range of a property), ";
const std::string kLineNumbered = "T,p\n300,1\n\n# note\nsteam\n400,2\n";

// The table of inputs for LineCaseTest. The fields after the messages are optional and positional,
// so a case that needs a later one, such as the status, has to write the empty ones before it.
std::vector<LineCase> LineCases() {
  // A std::string copy, because a string_view cannot be joined to a string with + in the cases
  // below.
  const std::string bom(kBom);
  // Inputs holding a NUL byte pass their length, as a plain literal would end at the NUL. In the
  // NulByte case 12 counts 5 + 1 + 1 + 5 bytes and so stops right after "400,2", leaving out its
  // newline; the 15 of the comment case covers the whole literal.
  return {
      {"PlainLine", "300,1\n", {{300, 1}}, ""},
      {"LastLineWithoutNewline", "300,1", {{300, 1}}, ""},
      {"CrLf", "300,1\r\n400,2\r\n", {{300, 1}, {400, 2}}, ""},
      {"BlanksAroundFields", " \t300 \t,\t 1 \r\n", {{300, 1}}, ""},
      // Above the critical temperature the saturation pressure is -1: the
      // row is written, and one line at the end counts such rows.
      {"PlusSignExponentAndBareFraction",
       "+6.5e2,.5\n",
       {{650, 0.5}},
       "<stdin>: " + kOneMinusOne + "at line 1\n",
       {},
       {},
       {},
       0},
      {"Region3State",
       "650,250\n",
       {{650, 250}},
       "<stdin>: " + kOneMinusOne + "at line 1\n",
       {},
       {},
       {},
       0},
      {"StatesOutsideTheRange",
       "0,0\n-1,-1\n2000,1\n300,1001\n",
       {{0, 0}, {-1, -1}, {2000, 1}, {300, 1001}},
       "<stdin>: 4 rows hold -1 (outside the range of a property), the first at line 1\n",
       {},
       {},
       {},
       0},
      {"HeaderSkipped", "temperature,pressure\r\n450,10\n", {{450, 10}}, ""},
      {"CommentsAndBlanksBeforeHeader",
       "# plant data\n\n  \t\n  # more\nT [K],p [bar]\n450,10\n",
       {{450, 10}},
       ""},
      {"ByteOrderMarkIgnored", "\xEF\xBB\xBFT,p\n300,1\n", {{300, 1}}, ""},
      {"HeaderOnlyOnFirstDataLine",
       "300,1\nT,p\n400,2\n",
       {{300, 1}, {400, 2}},
       "<stdin>:2: temperature is not a number\n"},
      {"FirstLineWithANumberIsNoHeader", "T,300\n", {}, "<stdin>:1: temperature is not a number\n"},
      {"OneField", "300\n", {}, "<stdin>:1: " + kOneField + "\n"},
      {"ThreeFields", "300,1,2\n", {}, "<stdin>:1: " + kThreeFields + "\n"},
      {"SemicolonIsNoSeparator", "300,1\n400;1\n", {{300, 1}}, "<stdin>:2: " + kOneField + "\n"},
      {"JunkAfterNumber", "300,1x\n", {}, "<stdin>:1: pressure is not a number\n"},
      {"BlankInsideNumber", "300,1 2\n", {}, "<stdin>:1: pressure is not a number\n"},
      {"EmptyField", "300,\n", {}, "<stdin>:1: pressure is empty\n"},
      {"TwoSigns", "+-300,1\n", {}, "<stdin>:1: temperature is not a number\n"},
      {"HexNotAccepted", "0x10,1\n", {}, "<stdin>:1: temperature is not a number\n"},
      {"CarriageReturnInsideLine", "300\r,1\n", {}, "<stdin>:1: temperature is not a number\n"},
      // Only one final "\r" belongs to the line ending.
      {"TwoCarriageReturns", "300,1\n\r\r\n", {{300, 1}}, "<stdin>:2: " + kOneField + "\n"},
      {"NaN", "nan,1\n", {}, "<stdin>:1: temperature is not finite\n"},
      {"Infinity", "300,-inf\n", {}, "<stdin>:1: pressure is not finite\n"},
      {"Overflow", "1e400,1\n", {}, "<stdin>:1: temperature is beyond the range of a double\n"},
      {"Underflow", "300,1e-400\n", {}, "<stdin>:1: pressure is beyond the range of a double\n"},
      {"OverflowAfterUnitFactor",
       "300,1.7976931348623157e308\n",
       {},
       "<stdin>:1: pressure overflows on conversion to bar\n",
       {"--pressure-unit", "atm"}},
      {"NulByte",
       std::string("300,1\0\n400,2\n", 12),
       {{400, 2}},
       "<stdin>:1: line holds a NUL byte\n"},
      {"GoodLinesAroundBadOnesKept",
       "300,1\nwater\n400,2\n",
       {{300, 1}, {400, 2}},
       "<stdin>:2: " + kOneField + "\n"},
      {"LineOfExactlyOneMiBAccepted",
       Padded("300,1", MiB) + "\r\n400,2\n",
       {{300, 1}, {400, 2}},
       ""},
      {"LineLongerThanOneMiBRejected",
       Padded("300,1", MiB + 1) + "\n400,2\n" + Padded("500,3", 5 * MiB) + "\r\n600,4",
       {{400, 2}, {600, 4}},
       "<stdin>:1: line longer than 1 MiB\n<stdin>:3: line longer than 1 MiB\n"},

      // A header has exactly two fields, names that are not numbers. A
      // first line that cannot be read is a data line with its error, and
      // a rejected first line is still the first: nothing after it is a
      // header.
      {"SemicolonLineIsNoHeader", "300;1", {}, "<stdin>:1: " + kOneField + "\n"},
      {"TabLineIsNoHeader", "300\t1\n", {}, "<stdin>:1: " + kOneField + "\n"},
      {"ThreeNamesAreNoHeader", "T,p,x\n300,1\n", {{300, 1}}, "<stdin>:1: " + kThreeFields + "\n"},
      {"EmptyNameIsNoHeader",
       "T,\n300,1\n",
       {{300, 1}},
       "<stdin>:1: temperature is not a number\n"},
      {"HeaderAfterLongFirstLine",
       Padded("300,1", MiB + 1) + "\nT,p\n400,2\n",
       {{400, 2}},
       "<stdin>:1: line longer than 1 MiB\n<stdin>:2: temperature is not a number\n"},
      // Longer still, the stream drops the line's bytes as it reads them:
      // the line is still the input's first, and "T,p" after it is data.
      {"HeaderAfterDroppedLongFirstLine",
       Padded("300,1", 2 * MiB + 7) + "\nT,p\n400,2\n",
       {{400, 2}},
       "<stdin>:1: line longer than 1 MiB\n<stdin>:2: temperature is not a number\n"},
      {"HeaderAfterDroppedLongFirstLineWithByteOrderMark",
       std::string(kBom) + Padded("300,1", MiB + 2) + "\r\nT,p\n400,2\n",
       {{400, 2}},
       "<stdin>:1: line longer than 1 MiB\n<stdin>:2: temperature is not a number\n"},
      {"HeaderAfterLongBlankFirstLine",
       std::string(MiB + 1, ' ') + "\nT,p\n400,2\n",
       {{400, 2}},
       "<stdin>:1: line longer than 1 MiB\n<stdin>:2: temperature is not a number\n"},
      {"HeaderAfterCommentWithNulByte",
       std::string("# x\0\nT,p\n400,2\n", 15),
       {{400, 2}},
       "<stdin>:1: line holds a NUL byte\n<stdin>:2: temperature is not a number\n"},

      // RFC 4180 quotes, and other delimiters.
      {"QuotedFields", "\"300\",\"1\"\n", {{300, 1}}, ""},
      {"QuotedFieldsWithBlanks", " \" 300 \" ,\t\"1\"\r\n", {{300, 1}}, ""},
      {"QuotedHeader", "\"temperature [K]\",\"pressure, abs [bar]\"\n300,1\n", {{300, 1}}, ""},
      {"DelimiterInsideQuotes", "\"1,5\",2\n", {}, "<stdin>:1: temperature is not a number\n"},
      {"UnclosedQuote", "\"300,1\n", {}, "<stdin>:1: " + kOneField + "\n"},
      {"TextAfterClosingQuote", "\"300\"x,1\n", {}, "<stdin>:1: temperature is not a number\n"},
      {"EscapedQuoteIsNoNumber", "\"3\"\"00\",1\n", {}, "<stdin>:1: temperature is not a number\n"},
      // A quote inside a field, not at its start, opens nothing: it is a
      // character of the field, and the delimiter after it still cuts.
      {"QuoteInsideAField",
       "30\"0,1\n300,1\"0\n300,1\n",
       {{300, 1}},
       "<stdin>:1: temperature is not a number\n<stdin>:2: pressure is not a number\n"},
      {"QuoteInsideAFieldThenAQuotedOne",
       "30\"0,\"1\"\n",
       {},
       "<stdin>:1: temperature is not a number\n"},
      {"SemicolonDelimiter",
       "T;p\n300;1\n\"400\";2\n",
       {{300, 1}, {400, 2}},
       "",
       {"--delimiter", ";"}},
      {"SemicolonDelimiterRejectsCommas",
       "300,1\n",
       {},
       "<stdin>:1: expected 2 fields (temperature;pressure), found 1\n",
       {"--delimiter=;"}},
      {"TabDelimiter", "T\tp\n300\t1\n", {{300, 1}}, "", {"--delimiter", "\t"}},
      {"TabDelimiterByName",
       "300\t1\n300,1\n",
       {{300, 1}},
       "<stdin>:2: expected 2 fields (temperature<TAB>pressure), found 1\n",
       {"--delimiter", "tab"}},
      {"TabDelimiterAsBackslashT", "300\t1\n", {{300, 1}}, "", {"--delimiter", R"(\t)"}},

      // Rows matched back to input lines.
      {"LineNumbers",
       kLineNumbered,
       {Row::Prefixed("2,", 300, 1), Row::Prefixed("6,", 400, 2)},
       "<stdin>:5: " + kOneField + "\n",
       {"--line-numbers"},
       kLineColumns},
      {"KeepRejected",
       kLineNumbered,
       {{300, 1}, Row::Empty(), {400, 2}},
       "<stdin>:5: " + kOneField + "\n",
       {"--keep-rejected"}},
      {"LineNumbersAndKeepRejected",
       kLineNumbered,
       {Row::Prefixed("2,", 300, 1), Row::Empty("5,"), Row::Prefixed("6,", 400, 2)},
       "<stdin>:5: " + kOneField + "\n",
       {"--line-numbers", "--keep-rejected"},
       kLineColumns},
      {"KeepRejectedLongLine",
       Padded("300,1", MiB + 1) + "\n400,2\n",
       {Row::Empty(), {400, 2}},
       "<stdin>:1: line longer than 1 MiB\n",
       {"--keep-rejected"}},
      {"FileColumnWhenSeveralFilesAreRead",
       "350,3\n",
       {Row::Prefixed("a.csv,1,", 300, 1), Row::Prefixed("<stdin>,1,", 350, 3),
        Row::Prefixed(R"("b,""2"".csv",2,)", 400, 2)},
       "",
       {"--line-numbers", "a.csv", "-", "b,\"2\".csv"},
       kFileAndLineColumns,
       {{"a.csv", "300,1\n"}, {"b,\"2\".csv", "T,p\n400,2\n"}}},
      {"NoFileColumnForOneFile",
       "",
       {Row::Prefixed("1,", 300, 1)},
       "",
       {"--line-numbers", "a.csv"},
       kLineColumns,
       {{"a.csv", "300,1\n"}}},

      // Units by name in any letter case, or by symbol.
      {"UnitNamesInLowerCase",
       "100,1\n",
       {{100 + 273.15, 1}},
       "",
       {"--temperature-unit", "celsius", "--pressure-unit", "bar"}},
      {"FahrenheitAndMPaSymbols",
       "212,0.5\n",
       {{ToKelvin(212, "°F"), 5}},
       "",
       {"--temperature-unit=F", "--pressure-unit=MPa"}},
      {"DegreeSymbolAndPascal",
       "25,100000\n",
       {{25 + 273.15, 1}},
       "",
       {"--temperature-unit", "°C", "--pressure-unit", "pa"}},
      {"MmHgWithoutBlank",
       "300,760\n",
       {{300, ToBar(760, "mm Hg")}},
       "",
       {"--pressure-unit", "mmHg"}},
      {"Torr", "300,760\n", {{300, ToBar(760, "torr")}}, "", {"--pressure-unit", "TORR"}},
      {"RankineSymbol", "540,1\n", {{ToKelvin(540, "°R"), 1}}, "", {"--temperature-unit", "R"}},
      // Every temperature and pressure column in the output units; -1
      // (outside the saturation line) stays -1.
      {"OutputInCelsiusAndAtm",
       "373.15,1\n700,1\n300,2000\n",
       {{373.15, 1}, {700, 1}, {300, 2000}},
       "<stdin>: 2 rows hold -1 (outside the range of a property), the first at line 2\n",
       {"--output-temperature-unit", "Celsius", "--output-pressure-unit", "atm"},
       kCelsiusAndAtm,
       {},
       0},
      {"OutputInFahrenheitAndPsi",
       "300,10\n",
       {{300, 10}},
       "",
       {"--output-temperature-unit=degF", "--output-pressure-unit=psi"},
       kFahrenheitAndPsi},
      {"OutputInRankineAndMmHg",
       "450,10\n",
       {{450, 10}},
       "",
       {"--output-temperature-unit", "rankine", "--output-pressure-unit", "mm Hg"},
       kRankineAndMmHg},
      {"OutputInPascal", "300,1\n", {{300, 1}}, "", {"--output-pressure-unit", "Pa"}, kKelvinAndPa},
      {"OutputInTheInputUnitIsWrittenAsGiven",
       "25,1\n",
       {Row::Given(25 + 273.15, 1, 25, 1)},
       "",
       {"--temperature-unit", "C", "--output-temperature-unit", "Celsius"},
       kCelsiusAndBar},

      // Inputs that cannot be read, outputs that cannot be written.
      {"OnlyFileMissingGivesNoOutput",
       "300,1\n",
       {},
       "vapomatic-table: missing.csv: No such file or directory\n",
       {"missing.csv"},
       kNoOutput,
       {},
       2},
      {"MissingFileBeforeAPresentOne",
       "",
       {{300, 1}},
       "vapomatic-table: missing.csv: No such file or directory\n",
       {"missing.csv", "a.csv"},
       kKelvinAndBar,
       {{"a.csv", "300,1\n"}},
       2},
      {"FullDisk",
       "300,1\n",
       {},
       "vapomatic-table: cannot write standard output: No space left on device\n",
       {},
       kNoOutput,
       {},
       2,
       "/dev/full"},

      // At most 100 messages per input, then one line counts the rest.
      {"HundredMessagesThenACount",
       Repeated("x\n", 150),
       {},
       Messages("<stdin>", 1, 100, kOneField) +
           "<stdin>: 50 more lines rejected (only the first 100 are reported)\n"},
      {"MessageLimitPerFile",
       "",
       {{300, 1}},
       Messages("a.csv", 1, 100, kOneField) +
           "a.csv: 1 more line rejected (only the first 100 are reported)\n" +
           Messages("b.csv", 1, 100, kOneField),
       {"a.csv", "b.csv"},
       kKelvinAndBar,
       {{"a.csv", Repeated("x\n", 101)}, {"b.csv", Repeated("x\n", 100) + "300,1\n"}}},
      {"KeepRejectedRowsPastTheMessageLimit",
       Repeated("x\n", 102),
       std::vector<Row>(102, Row::Empty()),
       Messages("<stdin>", 1, 100, kOneField) +
           "<stdin>: 2 more lines rejected (only the first 100 are reported)\n",
       {"--keep-rejected"}},

      // A byte order mark is no part of the first line, its length included.
      {"ByteOrderMarkNotCountedInLineLimit",
       bom + Padded("300,1", MiB) + "\r\n400,2\n",
       {{300, 1}, {400, 2}},
       ""},
      {"ByteOrderMarkThenALineTooLong",
       bom + Padded("300,1", MiB + 1) + "\n400,2\n",
       {{400, 2}},
       "<stdin>:1: line longer than 1 MiB\n"},
      {"ByteOrderMarkOfEachFile",
       "",
       {{300, 1}, {400, 2}},
       "",
       {"a.csv", "b.csv"},
       kKelvinAndBar,
       {{"a.csv", bom + "T,p\n300,1\n"}, {"b.csv", bom + "\"T\",\"p\"\n400,2\n"}}},
  };
}

// Found by gtest through the type's namespace. It prints the name where gtest would otherwise dump
// the bytes of the struct.
void PrintTo(const LineCase& line, std::ostream* out) { *out << line.name; }

class LineCaseTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineCaseTest, GivesRowsAndMessages) {
  const LineCase& line = GetParam();
  // Runs each case with one job and with several against the same expectation, so a difference in
  // row order or message order between the two shows up.
  for (const char* jobs : {"1", "4"}) {
    ToolCall call{line.options, line.input, line.files, line.stdoutPath};
    // Put at the front so that the case's own options and file names follow in the order the case
    // gives them.
    call.arguments.insert(call.arguments.begin(), {"--jobs", jobs});
    const ToolRun run = RunTool(call);
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    // An explicit status wins. Otherwise the messages decide: none means 0, any text means 1, the
    // status for rejected lines. Failures to read or write give 2 and are stated in the case.
    const int status =
        line.status != kStatusFromMessages ? line.status : (line.messages.empty() ? 0 : 1);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.err, line.messages);
    // With a redirected output there is nothing in run.out to hold against the rows.
    if (line.stdoutPath.empty()) ExpectOutput(run.out, line.rows, line.columns);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineCaseTest, testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The full state's outputs: --outputs and --input -------------------------

// The state's value of an output, by the test's own reading of the names, so
// that a column mapped to the wrong property in the tool's list shows.
std::optional<double> ValueOf(const WaterState& s, std::string_view name) {
  // Pairs each output name with its member of the state. Members that are plain doubles become
  // filled optionals; those the state may lack stay empty, and an empty one means an empty field
  // in the row.
  const std::pair<std::string_view, std::optional<double>> values[] = {
      {"T", s.temperature},
      {"p", s.pressure},
      {"density", s.density},
      {"volume", s.specificVolume},
      {"internal_energy", s.internalEnergy},
      {"enthalpy", s.enthalpy},
      {"entropy", s.entropy},
      {"cp", s.isobaricHeatCapacity},
      {"cv", s.isochoricHeatCapacity},
      {"speed_of_sound", s.speedOfSound},
      {"quality", s.quality},
      {"viscosity", s.dynamicViscosity},
      {"conductivity", s.thermalConductivity},
      {"kinematic_viscosity", s.kinematicViscosity},
      {"thermal_diffusivity", s.thermalDiffusivity},
      {"prandtl", s.prandtlNumber},
      {"expansion", s.expansion},
      {"compressibility", s.compressibility},
      {"isentropic_exponent", s.isentropicExponent},
      {"surface_tension", s.surfaceTension},
      {"saturation_pressure", s.saturationPressure},
      {"saturation_temperature", s.saturationTemperature},
      {"joule_thomson", s.jouleThomson},
      {"density_by_enthalpy", s.densityByEnthalpy}};
  // The one derivative these cases write by name: pressure by temperature at constant volume.
  // Another written derivative needs its own branch here, otherwise it ends in the failure below.
  if (name == "d(p)/d(T)@v") {
    const Result<double> d =
        Derivative(s, Variable::Pressure, Variable::Temperature, Variable::Volume);
    // A derivative that cannot be formed is expected as an empty field, just like an absent
    // property.
    return d ? std::optional<double>(*d) : std::nullopt;
  }
  for (const auto& [known, value] : values) {
    if (known == name) return value;
  }
  // An unknown name has to fail loudly: the nullopt returned next reads as "property absent" and
  // would otherwise pass for an empty column.
  ADD_FAILURE() << "no output " << name;
  return std::nullopt;
}

// Spells out the words that the tool must write, apart from the tool's own list. The switch has no
// default label, so a compiler can warn when a phase is added; the "?" after it matches none of
// the four words.
std::string PhaseText(Phase phase) {
  switch (phase) {
    case Phase::Liquid:
      return "liquid";
    case Phase::Vapour:
      return "vapour";
    case Phase::Supercritical:
      return "supercritical";
    case Phase::TwoPhase:
      return "two-phase";
  }
  return "?";
}

// The output units as conversions from kelvin and bar, written out from
// their definitions.
struct OutputUnits {
  // The identity defaults serve the cases that set no output unit. A case may give the temperature
  // alone, and the pressure then stays in bar.
  double (*temperature)(double kelvin) = [](double kelvin) { return kelvin; };
  double (*pressure)(double bar) = [](double bar) { return bar; };
};

std::string ExpectedField(const WaterState& state, std::string_view name,
                          const OutputUnits& units) {
  // The phase is a word and the region a whole number, so both are answered before ValueOf, which
  // knows doubles only and would report these names as missing.
  if (name == "phase") return PhaseText(state.phase);
  if (name == "region") return std::to_string(state.region);
  const std::optional<double> value = ValueOf(state, name);
  // The full state leaves an absent property blank. This differs from the ten-output rows, where
  // -1 is written instead.
  if (!value) return "";
  // These two lines cover the four columns that follow the output units. Other columns with K or
  // bar in their unit, such as joule_thomson in K/bar, are expected unconverted.
  if (name == "T" || name == "saturation_temperature") return Exact(units.temperature(*value));
  if (name == "p" || name == "saturation_pressure") return Exact(units.pressure(*value));
  return Exact(*value);
}

// A row of the full state: the columns before the outputs, and the state
// that the test made itself from the line's inputs, or none for the empty
// row of a rejected line; a temperature the line gives in the output unit
// is written as given.
struct StateRow {
  std::string prefix;
  // Held by value, made directly by the engine from K and bar, so the comparison covers the tool's
  // parsing, unit conversion, choice of columns and number format.
  std::optional<WaterState> state;
  // Replaces the "T" column only. A saturation_temperature column in the same row is still
  // converted from the state.
  std::optional<double> givenTemperature = {};
};

// An error result becomes a row without a state instead of being dereferenced, so building the
// tables does not depend on the engine accepting each input.
StateRow Of(const StateResult& result, std::string prefix = {}) {
  return {std::move(prefix), result ? std::optional<WaterState>(*result) : std::nullopt};
}

std::string StateRowText(const StateRow& row, const std::vector<std::string_view>& outputs,
                         const OutputUnits& units) {
  std::string text = row.prefix;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // The comma comes before the check for a state, so a rejected row still has one field per
    // output. With three outputs and the prefix "1," the text is "1,,,".
    if (i > 0) text += ',';
    if (!row.state) continue;
    // The number from the line is printed as given, so 25 °C has to come back as "25" whatever the
    // conversion to kelvin does.
    if (outputs[i] == "T" && row.givenTemperature) {
      text += Exact(*row.givenTemperature);
    } else {
      text += ExpectedField(*row.state, outputs[i], units);
    }
  }
  return text;
}

struct StateCase {
  const char* name;
  std::vector<std::string> options;
  std::string input;
  std::string header;                     // as the tool must write it
  // Has to repeat the names of the --outputs option in the same order, since the expected fields
  // are built from this list and not from the option. Without that option it is kDefaultOutputs.
  std::vector<std::string_view> outputs;  // the columns' names, for the rows
  std::vector<StateRow> rows;
  std::string messages = {};
  OutputUnits units = {};
  int status = kStatusFromMessages;
};

// The columns expected when --input is given without --outputs. The header text below lists the
// same fourteen in the same order, so the two have to change together. Phase and quality have no
// unit and therefore no brackets.
const std::vector<std::string_view> kDefaultOutputs = {
    "T",        "p",       "phase", "quality", "density",        "volume",    "internal_energy",
    "enthalpy", "entropy", "cp",    "cv",      "speed_of_sound", "viscosity", "conductivity"};
const std::string kDefaultHeader =
    "T [K],p [bar],phase,quality,density [kg/m^3],volume [m^3/kg],internal_energy [kJ/kg],"
    "enthalpy [kJ/kg],entropy [kJ/(kg K)],cp [kJ/(kg K)],cv [kJ/(kg K)],speed_of_sound [m/s],"
    "viscosity [Pa s],conductivity [W/(m K)]";

// Saturation at 100 °C and 1 bar; the liquid, vapour, supercritical and
// region 5 states of the four phases' words and the regions' digits.
std::vector<StateCase> StateCases() {
  // The expected states are made with inputs already in K and bar: a line with 10 under
  // --pressure-unit kPa is matched by StateFromPS(0.1, ...), and 0.1 MPa by StateFromPX(1, 1). For
  // StatesOfNoPair the reason is taken from the engine's own error, so rewording it there does not
  // break the case.
  return {
      {"EveryOutputOfTP",
       {"--outputs",
        "T,p,density,volume,internal_energy,enthalpy,entropy,cp,cv,speed_of_sound,quality,phase,"
        "region,viscosity,conductivity,kinematic_viscosity,thermal_diffusivity,prandtl,expansion,"
        "compressibility,isentropic_exponent,surface_tension,saturation_pressure,"
        "saturation_temperature"},
       "T,p\n300,1\n500,1\n700,300\n650,250\n1500,300\n",
       "T [K],p [bar],density [kg/m^3],volume [m^3/kg],internal_energy [kJ/kg],enthalpy [kJ/kg],"
       "entropy [kJ/(kg K)],cp [kJ/(kg K)],cv [kJ/(kg K)],speed_of_sound [m/s],quality,phase,"
       "region,viscosity [Pa s],conductivity [W/(m K)],kinematic_viscosity [m^2/s],"
       "thermal_diffusivity [m^2/s],prandtl,expansion [1/K],compressibility [1/MPa],"
       "isentropic_exponent,surface_tension [N/m],saturation_pressure [bar],"
       "saturation_temperature [K]",
       {"T",
        "p",
        "density",
        "volume",
        "internal_energy",
        "enthalpy",
        "entropy",
        "cp",
        "cv",
        "speed_of_sound",
        "quality",
        "phase",
        "region",
        "viscosity",
        "conductivity",
        "kinematic_viscosity",
        "thermal_diffusivity",
        "prandtl",
        "expansion",
        "compressibility",
        "isentropic_exponent",
        "surface_tension",
        "saturation_pressure",
        "saturation_temperature"},
       {Of(StateFromTP(300, 1)), Of(StateFromTP(500, 1)), Of(StateFromTP(700, 300)),
        Of(StateFromTP(650, 250)), Of(StateFromTP(1500, 300))}},
      {"TemperatureAndQualityAbsentPropertiesEmpty",
       {"--input", "tx", "--outputs",
        "T,p,quality,phase,region,enthalpy,cp,speed_of_sound,"
        "viscosity,surface_tension"},
       "373.15,0\n373.15,1\n373.15,0.5\n",
       "T [K],p [bar],quality,phase,region,enthalpy [kJ/kg],cp [kJ/(kg K)],speed_of_sound [m/s],"
       "viscosity [Pa s],surface_tension [N/m]",
       {"T", "p", "quality", "phase", "region", "enthalpy", "cp", "speed_of_sound", "viscosity",
        "surface_tension"},
       {Of(StateFromTX(373.15, 0)), Of(StateFromTX(373.15, 1)), Of(StateFromTX(373.15, 0.5))}},
      {"PressureAndQualityWithTheDefaultOutputs",
       {"--input=px"},
       "p,x\n1,0\n1,0.25\n220.64,1\n",
       kDefaultHeader,
       kDefaultOutputs,
       {Of(StateFromPX(1, 0)), Of(StateFromPX(1, 0.25)), Of(StateFromPX(220.64, 1))}},
      {"InputUnitsOfEachPair",
       {"--input", "px", "--pressure-unit", "MPa", "--outputs", "p,T,quality"},
       "0.1,1\n",
       "p [bar],T [K],quality",
       {"p", "T", "quality"},
       {Of(StateFromPX(1, 1))}},
      // A vessel heated at constant volume, by (T, rho) and (rho, u), with
      // the flow derivatives and one by its written name.
      {"TemperatureAndDensityWithDerivatives",
       {"--input", "trho", "--outputs",
        "T,p,quality,joule_thomson,density_by_enthalpy,d(p)/d(T)@v"},
       "573.15,100\n700,300\n",
       "T [K],p [bar],quality,joule_thomson [K/bar],density_by_enthalpy [(kg/m^3)/(kJ/kg)],"
       "d(p)/d(T)@v [bar/K]",
       {"T", "p", "quality", "joule_thomson", "density_by_enthalpy", "d(p)/d(T)@v"},
       {Of(StateFromTRho(573.15, 100)), Of(StateFromTRho(700, 300))}},
      {"DensityAndInternalEnergy",
       {"--input", "rhou", "--outputs", "T,p,phase,internal_energy"},
       "100,1500\n1.5,2600\n",
       "T [K],p [bar],phase,internal_energy [kJ/kg]",
       {"T", "p", "phase", "internal_energy"},
       {Of(StateFromRhoU(100, 1500)), Of(StateFromRhoU(1.5, 2600))}},
      {"PressureAndEnthalpy",
       {"--input", "ph", "--outputs", "T,p,phase,quality,enthalpy,entropy"},
       "300,100\n1,2000\n100,3375\n",
       "T [K],p [bar],phase,quality,enthalpy [kJ/kg],entropy [kJ/(kg K)]",
       {"T", "p", "phase", "quality", "enthalpy", "entropy"},
       {Of(StateFromPH(300, 100)), Of(StateFromPH(1, 2000)), Of(StateFromPH(100, 3375))}},
      {"PressureAndEntropyInKilopascal",
       {"--input", "ps", "--pressure-unit", "kPa", "--outputs", "p,T,phase,quality,entropy"},
       "10,6.6\n10,9\n",
       "p [bar],T [K],phase,quality,entropy [kJ/(kg K)]",
       {"p", "T", "phase", "quality", "entropy"},
       {Of(StateFromPS(0.1, 6.6)), Of(StateFromPS(0.1, 9))}},
      {"EnthalpyAndEntropyWithTheDefaultOutputs",
       {"--input", "hs"},
       "h [kJ/kg],s [kJ/(kg K)]\n3375,6.6\n2500,7\n",
       kDefaultHeader,
       kDefaultOutputs,
       {Of(StateFromHS(3375, 6.6)), Of(StateFromHS(2500, 7))}},
      // The README's isentropic expansion: h and s at the turbine inlet, then
      // the outlet state at the condenser pressure from that entropy.
      {"IsentropicExpansionOutlet",
       {"--input", "ps", "--outputs", "T,p,phase,quality,enthalpy"},
       "0.1," + Exact(StateFromTP(773.15, 100)->entropy) + "\n",
       "T [K],p [bar],phase,quality,enthalpy [kJ/kg]",
       {"T", "p", "phase", "quality", "enthalpy"},
       {Of(StateFromPS(0.1, StateFromTP(773.15, 100)->entropy))}},
      {"StatesOfNoPair",
       {"--input", "ph", "--outputs", "T"},
       "100,1e6\n0,100\nnan,1\n",
       "T [K]",
       {"T"},
       {},
       "<stdin>:1: " + std::string(StateFromPH(100, 1e6).error().message()) +
           "\n<stdin>:2: " + std::string(StateFromPH(0, 100).error().message()) +
           "\n<stdin>:3: pressure is not finite\n"},
      // Every temperature and pressure column in the output units; a
      // temperature given in the output unit is written as given.
      {"OutputUnitsOfTheTemperatureAndPressureColumns",
       {"--input", "tx", "--outputs", "T,p,saturation_pressure,saturation_temperature,enthalpy",
        "--output-temperature-unit", "C", "--output-pressure-unit", "kPa"},
       "373.15,1\n",
       "T [°C],p [kPa],saturation_pressure [kPa],saturation_temperature [°C],enthalpy [kJ/kg]",
       {"T", "p", "saturation_pressure", "saturation_temperature", "enthalpy"},
       {Of(StateFromTX(373.15, 1))},
       "",
       {[](double k) { return k - 273.15; }, [](double bar) { return bar * 100; }}},
      {"TemperatureGivenInTheOutputUnit",
       {"--temperature-unit", "C", "--output-temperature-unit", "Celsius", "--outputs",
        "T,p,phase"},
       "25,1\n",
       "T [°C],p [bar],phase",
       {"T", "p", "phase"},
       {{{}, *StateFromTP(25 + 273.15, 1), 25}},
       "",
       {[](double k) { return k - 273.15; }}},
      // A line whose state cannot be made is rejected with the state's
      // reason; its empty row has a field per output.
      {"StatesThatCannotBeMade",
       {"--outputs", "T,p,phase", "--line-numbers", "--keep-rejected"},
       "300,1200\n2500,1\n300,1\n",
       "line,T [K],p [bar],phase",
       {"T", "p", "phase"},
       {{"1,", {}}, {"2,", {}}, Of(StateFromTP(300, 1), "3,")},
       "<stdin>:1: pressure 1200 bar is above 1000 bar\n"
       "<stdin>:2: temperature 2500 K is above 2273.15 K\n"},
      {"QualityOutsideZeroToOne",
       {"--input", "tx", "--outputs", "quality", "--keep-rejected"},
       "373.15,1.5\n373.15,-0.5\n700,0\n373.15,x\n",
       "quality",
       {"quality"},
       {{{}, {}}, {{}, {}}, {{}, {}}, {{}, {}}},
       "<stdin>:1: quality 1.5 is above 1\n<stdin>:2: quality -0.5 is below 0\n"
       "<stdin>:3: temperature 700 K is above 647.096 K\n<stdin>:4: quality is not a number\n"},
      {"FieldsOfThePairInTheMessages",
       {"--input", "px", "--delimiter", ";"},
       "1\n",
       kDefaultHeader,
       kDefaultOutputs,
       {},
       "<stdin>:1: expected 2 fields (pressure;quality), found 1\n"},
      // The README's saturation table: the liquid and the vapour at each
      // temperature of a column.
      {"SaturationTable",
       {"--input", "tx", "--temperature-unit", "C", "--output-temperature-unit", "C", "--outputs",
        "T,p,quality,volume,enthalpy,entropy"},
       "20,0\n20,1\n100,0\n100,1\n180,0\n180,1\n",
       "T [°C],p [bar],quality,volume [m^3/kg],enthalpy [kJ/kg],entropy [kJ/(kg K)]",
       {"T", "p", "quality", "volume", "enthalpy", "entropy"},
       {{{}, *SaturatedLiquidAtTemperature(20 + 273.15), 20},
        {{}, *SaturatedVapourAtTemperature(20 + 273.15), 20},
        {{}, *SaturatedLiquidAtTemperature(100 + 273.15), 100},
        {{}, *SaturatedVapourAtTemperature(100 + 273.15), 100},
        {{}, *SaturatedLiquidAtTemperature(180 + 273.15), 180},
        {{}, *SaturatedVapourAtTemperature(180 + 273.15), 180}}},
  };
}

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class StateCaseTest : public testing::TestWithParam<StateCase> {};

// Follows the path of LineCaseTest, but the rows come from full states and the columns differ from
// case to case. The header is checked as literal text; the rows are formatted here from the
// engine's values.
TEST_P(StateCaseTest, GivesTheStatesOwnValues) {
  const StateCase& c = GetParam();
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.begin(), {"--jobs", jobs});
    const ToolRun run = RunTool(arguments, c.input);
    EXPECT_EQ(run.status, c.status != kStatusFromMessages ? c.status : c.messages.empty() ? 0 : 1);
    EXPECT_EQ(run.err, c.messages);
    const std::vector<std::string> lines = SplitLines(run.out);
    // Rejected lines have no entry in the rows unless --keep-rejected is on, so a case with
    // nothing but rejected lines expects the header alone. The ASSERT guards the indexing below.
    ASSERT_EQ(lines.size(), c.rows.size() + 1) << run.out.substr(0, 2000);
    EXPECT_EQ(lines[0], c.header);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(lines[i + 1], StateRowText(c.rows[i], c.outputs, c.units)) << "row " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, StateCaseTest, testing::ValuesIn(StateCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrong name has to stop the tool before it writes anything, and the message has to help the
// user on by listing what is valid.
TEST(StateOptions, UnknownNamesExitWith2AndListTheValidOnes) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;                    // in the message
    // Each entry is looked for as one piece of text. A list written as a single entry therefore
    // also fixes the order of the names and the ", " between them.
    std::vector<std::string_view> valid;  // listed in the message
  };
  const std::vector<std::string_view> everyOutput = {
      "T, p, density, volume, internal_energy, enthalpy, entropy, cp, cv, speed_of_sound, "
      "quality, phase, region, viscosity, conductivity, kinematic_viscosity, thermal_diffusivity, "
      "prandtl, expansion, compressibility, isentropic_exponent, surface_tension, "
      "saturation_pressure, saturation_temperature"};
  // Names of outputs and pairs are matched with their letter case, unlike unit names: "TP" and
  // "Dens" are refused. The pair list is sought as a substring, so pairs the tool lists after px
  // do not disturb it.
  const std::vector<Case> cases = {
      {{"--outputs", "T,dens,p"}, "unknown output \"dens\"", everyOutput},
      {{"--outputs=T,,p"}, "an empty name", everyOutput},
      {{"--outputs", ""}, "an empty name", everyOutput},
      {{"--outputs", "Dens"}, "unknown output \"Dens\"", everyOutput},
      {{"--input", "pt"}, "unknown input pair \"pt\"", {"tp, ph, ps, hs, tx, px"}},
      {{"--input", "TP"}, "unknown input pair \"TP\"", {"tp, ph, ps, hs, tx, px"}},
      {{"--input"}, "--input needs a value", {}},
      {{"--outputs"}, "--outputs needs a value", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // The input holds a good line, so an empty standard output shows that the refusal came before
    // any reading or header.
    const ToolRun run = RunTool(c.arguments, "300,1\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    for (const std::string_view valid : c.valid) {
      EXPECT_NE(run.err.find(valid), std::string::npos) << run.err;
    }
  }
}

// --- Unit options against the window's conversion ---------------------------

std::string LinesOf(const std::vector<State>& values) {
  // Writes the shortest round-trip texts, so the tool reads exactly the doubles held here. There
  // is no header, and each line ends in a newline, the last one included.
  std::string text;
  for (const State& value : values) {
    text += Exact(value.temperature) + "," + Exact(value.pressure) + "\n";
  }
  return text;
}

// Every unit of the table, by its symbol, converts as the table has it
// (the factors themselves are held against their definitions in
// tests/app/units_test.cpp); a gauge pressure from 1.01325 bar.
TEST(UnitOptions, EveryTemperatureAndPressureUnitConvertsByTheTable) {
  // The numbers are in the unit under test, not in K or bar, so one and the same list is read as
  // degrees Celsius in one round and as Rankine in the next.
  struct Quantity {
    units::Quantity quantity;
    std::string option;
    std::vector<double> numbers;
  };
  const Quantity quantities[] = {
      {units::Quantity::Temperature,
       "--temperature-unit",
       {0, 100, 212, 491.67, 373.15, -40, 1000, 671.67, 1.5e-3}},
      {units::Quantity::Pressure, "--pressure-unit", {1, 760, 14.5, 100, 1e5, 0.25, 3000, 1e-3}}};
  for (const Quantity& quantity : quantities) {
    // Walks the table itself, so a unit added there is covered without a change here.
    for (const units::Unit& unit : units::UnitsOf(quantity.quantity)) {
      SCOPED_TRACE(unit.symbol);
      std::vector<State> inputs;
      std::vector<State> converted;
      for (const double number : quantity.numbers) {
        const bool temperature = quantity.quantity == units::Quantity::Temperature;
        // Only the quantity under test varies; the other column stays at 10 bar or 450 K, whose
        // units are left at their defaults.
        inputs.push_back(temperature ? State{number, 10} : State{450, number});
        // The expected value comes from the same rule the tool uses, so the bits can be compared.
        // 212 in °F, for instance, goes in as "212" and must come out in the kelvin column as
        // ToBase gives it.
        const double base = units::ToBase(number, unit);
        converted.push_back(temperature ? State{base, 10} : State{450, base});
      }
      const ToolRun run =
          RunTool({quantity.option + "=" + std::string(unit.symbol)}, LinesOf(inputs));
      // Many of these numbers are outside the engine's range, such as 0 K. Such rows hold -1 but
      // are not rejected, so the status is still 0.
      EXPECT_EQ(run.status, 0) << run.err;
      ExpectRowsOfStates(run.out, converted);
    }
  }
}

// The quotes matter in the search: a short symbol such as K would otherwise be found inside some
// other word of the message.
std::string Quoted(std::string_view name) {
  std::string quoted = "\"";
  quoted.append(name).append("\"");
  return quoted;
}

struct UnknownUnit {
  std::string option;
  std::string name;
  // The symbols of the right quantity only: a wrong temperature unit is checked against
  // temperature names, a wrong pressure unit against pressure names.
  std::vector<std::string_view> validNames;
};

TEST(UnitOptions, UnknownNameListsValidNamesAndExitsWith2) {
  auto symbols = [](units::Quantity quantity) {
    std::vector<std::string_view> names;
    for (const units::Unit& unit : units::UnitsOf(quantity)) names.push_back(unit.symbol);
    return names;
  };
  const std::vector<std::string_view> temperatures = symbols(units::Quantity::Temperature);
  const std::vector<std::string_view> pressures = symbols(units::Quantity::Pressure);
  // Names in other letter case ("kelvin", "bar") or with blanks around them
  // are units now; these name none, or one that is not served ("mPa", the
  // millipascal, is not the megapascal).
  const std::vector<UnknownUnit> cases = {{"--temperature-unit", "celsiuss", temperatures},
                                          {"--temperature-unit", "Kelvins", temperatures},
                                          {"--output-temperature-unit", "centigrade", temperatures},
                                          {"--pressure-unit", "bars", pressures},
                                          {"--pressure-unit", "mPa", pressures},
                                          {"--pressure-unit", "", pressures},
                                          {"--output-pressure-unit", "hPas", pressures}};
  for (const UnknownUnit& unknown : cases) {
    SCOPED_TRACE(unknown.option + " \"" + unknown.name + "\"");
    const ToolRun run = RunTool({unknown.option, unknown.name}, "300,1\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // For the case with an empty name this looks for a bare pair of quotes, so the message has to
    // show even an empty name.
    EXPECT_NE(run.err.find(Quoted(unknown.name)), std::string::npos) << run.err;
    for (const std::string_view valid : unknown.validNames) {
      EXPECT_NE(run.err.find(Quoted(valid)), std::string::npos) << run.err;
    }
  }
}

// --- The same bytes for every number of jobs ----------------------------------

// A reproducible stream of fractions in [0, 1).
class Fractions {
 public:
  // Each call moves the state on by a fixed odd step, wrapping modulo 2^64, and mixes a copy of
  // it. With the fixed start value, a new object gives the same sequence on every run, which
  // MakeMixedInput relies on.
  double Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    // The shift by 11 leaves 53 bits, as many as a double holds exactly. Scaled by 2^-53 the
    // largest result is (2^53 - 1) / 2^53, so 1 is not reached.
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1p-53;
  }
  // Expects low not above high. The low end can occur; the high end can come up only by rounding.
  double Between(double low, double high) { return low + (high - low) * Next(); }

 private:
  std::uint64_t state_ = 20240601;
};

// Moves the value by whole steps between neighbouring doubles, up for a positive count and down
// for a negative one. At most one of the loops runs, and a count of 0 returns the value unchanged.
double Nudged(double value, int ulps) {
  for (; ulps > 0; --ulps) value = std::nextafter(value, INFINITY);
  for (; ulps < 0; ++ulps) value = std::nextafter(value, -INFINITY);
  return value;
}

// Regions 1, 2 and 3, states on and next to the saturation line and the
// region 2-3 boundary, the corners of the range, and states outside it.
State MixedState(std::size_t index, Fractions& random) {
  // The index picks the kind of state and the generator fills in the numbers. The result depends
  // on the index and on the draws made so far, so the states repeat only when they are made in the
  // same order from a new generator.
  constexpr double Corners[][2] = {{273.15, 0.00611213}, {273.15, 1000}, {623.15, 165.292},
                                   {647.096, 220.64},    {863.15, 1000}, {1073.15, 1e-9},
                                   {1073.15, 1000},      {623.15, 1000}, {273.15, 220.64}};
  // Gives -1, 0 or 1. As 3 and 8 have no common factor, each kind below meets all three over 24
  // indices: index 18 is one step below the saturation pressure, 10 is exactly on it, and 2 is one
  // step above.
  const int ulps = static_cast<int>(index % 3) - 1;
  switch (index % 8) {
    case 0:
      // The pressure is drawn evenly in its logarithm, from e^-9, about 0.00012 bar, to 1000 bar,
      // so low pressures get their share. Braces evaluate from left to right, which fixes the
      // temperature as the first draw.
      return {random.Between(273.15, 1073.15), std::exp(random.Between(-9.0, std::log(1000.0)))};
    case 1: {
      const double T = random.Between(623.15, 863.15);
      // Starts at the boundary pressure for this temperature and goes up to 1000 bar, which keeps
      // the state on the region 3 side.
      return {T, random.Between(B23Pressure(T), 1000)};
    }
    case 2: {
      const double T = random.Between(273.15, 647.096);
      // One step of the double is enough to change sides at the saturation line, so a pressure
      // whose last bit is lost in text or parsing can show as a different region.
      return {T, Nudged(SaturationPressure(T), ulps)};
    }
    case 3: {
      const double T = random.Between(623.15, 863.15);
      return {T, Nudged(B23Pressure(T), ulps)};
    }
    case 4:
      // A small box around the critical point at 647.096 K and 220.64 bar.
      return {random.Between(640, 660), random.Between(200, 250)};
    case 5:
      // The temperature stays below 273.15 K, so the state is out of range whatever the pressure,
      // which may be negative here.
      return {random.Between(-100, 273.1499), random.Between(-10, 1200)};
    case 6:
      return {random.Between(1073.16, 3000), random.Between(1000.001, 5000)};
    default: {
      // Dividing by 8 first gives the running number of the corner states, so successive ones walk
      // through the nine corners: index 7 takes the first and index 15 the second. This kind makes
      // no draw from the generator.
      const auto& corner = Corners[(index / 8) % std::size(Corners)];
      return {Nudged(corner[0], ulps), Nudged(corner[1], ulps)};
    }
  }
}

// 3 MB of random bytes: a message for each of the first 100 rejected lines,
// then one line that counts the rest, instead of thousands of messages.
TEST(Messages, RandomBytesGiveAHundredMessagesAndOneCount) {
  Fractions random;
  std::string bytes(3000000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random.Next() * 256);
  const ToolRun run = RunTool({}, bytes);
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> messages = SplitLines(run.err);
  // One hundred messages and the count line. The ASSERT also protects the indexing and back()
  // below.
  ASSERT_EQ(messages.size(), 101U) << run.err.substr(0, 2000);
  for (std::size_t i = 0; i < 100; ++i) EXPECT_TRUE(messages[i].starts_with("<stdin>:"));
  const std::string& count = messages.back();
  const std::string ending = " more lines rejected (only the first 100 are reported)";
  ASSERT_TRUE(count.starts_with("<stdin>: ") && count.ends_with(ending)) << count;
  // Nine is the length of "<stdin>: ". With that and the ending cut off, only the digits are left
  // for stoul.
  const std::string number = count.substr(9, count.size() - 9 - ending.size());
  EXPECT_GT(std::stoul(number), 1000U) << count;
}

// An input together with what the tool must make of it: the states in the order of their rows, and
// standard error as the tool writes it when reading standard input.
struct MixedInput {
  std::string text;
  std::vector<State> states;
  std::string messages;
};

// 100 000 states behind a header, with comments, blank lines and bad lines
// mixed in.
MixedInput MakeMixedInput(std::size_t stateCount) {
  MixedInput input;
  input.text = "T,p\n";
  // Holds the number of the last line written, so it starts at 1 for the header and must go up
  // with each line added. A line added without it would shift the later message numbers.
  std::size_t lineNumber = 1;
  std::size_t minusOneRows = 0;
  std::size_t firstMinusOne = 0;
  Fractions random;
  for (std::size_t i = 0; i < stateCount; ++i) {
    if (i % 997 == 0) input.text += "# batch " + std::to_string(i) + "\n", ++lineNumber;
    if (i % 1009 == 0) input.text += "\r\n", ++lineNumber;
    // The number of bad lines has to stay within the tool's limit of 100 messages per input, as no
    // count line is expected here. With 100,000 states there are 99 of them; more than 101,300
    // states would pass the limit.
    if (i % 1013 == 0) {
      input.text += "300,1,2\n";
      // The increment sits inside the message, so the number printed is that of the line just
      // added.
      input.messages += "<stdin>:" + std::to_string(++lineNumber) + ": " + kThreeFields + "\n";
    }
    const State state = MixedState(i, random);
    input.states.push_back(state);
    input.text += Exact(state.temperature) + "," + Exact(state.pressure) + "\n";
    ++lineNumber;
    const auto outputs = test::TenFunctions(state.temperature, state.pressure);
    // The second half runs only for a row that holds a -1, and its increment counts that row. The
    // comparison with 0 is true the first time only, so firstMinusOne keeps the line of the first
    // such row.
    if (std::ranges::find(outputs, -1.0) != outputs.end() && minusOneRows++ == 0) {
      firstMinusOne = lineNumber;
    }
  }
  // Appended last because the tool writes this line after the rejections. The wording is the
  // plural one and needs at least two such rows; the kinds of MixedState outside the range supply
  // them within the first few states.
  if (minusOneRows > 0) {
    input.messages += "<stdin>: " + std::to_string(minusOneRows) +
                      " rows hold -1 (outside the range of a property), the first at line " +
                      std::to_string(firstMinusOne) + "\n";
  }
  return input;
}

TEST(Jobs, OutputIsTheSameForEveryNumberOfJobs) {
  const MixedInput input = MakeMixedInput(100000);
  // The run with one job is the reference: it is checked against the engine and the expected
  // messages, and the other runs are then compared with its bytes.
  const ToolRun serial = RunTool({"--jobs", "1"}, input.text);
  // The bad lines mixed in make the status 1; the rows with -1 alone would leave it at 0.
  EXPECT_EQ(serial.status, 1);
  EXPECT_EQ(serial.err, input.messages);
  ExpectRowsOfStates(serial.out, input.states);
  for (const char* jobs : {"8", "3"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const ToolRun parallel = RunTool({"--jobs", jobs}, input.text);
    EXPECT_EQ(parallel.status, serial.status);
    // A plain comparison inside EXPECT_TRUE, as EXPECT_EQ would print both outputs of 100,000 rows
    // on a difference.
    EXPECT_TRUE(parallel.out == serial.out) << "standard output differs from --jobs 1";
    EXPECT_EQ(parallel.err, serial.err);
  }
}

// --- A named file, read in parallel, against standard input -----------------

// "<stdin>" in the stdin path's messages is the file's name in the file
// path's.
std::string Renamed(std::string text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a new name that contains the old one is not
  // replaced again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string WithCrLf(std::string_view text) {
  std::string crlf;
  for (const char c : text) {
    // A newline that already follows "\r" is left alone. The mixed input has blank lines ending in
    // "\r\n", and a second "\r" would make them bad lines.
    if (c == '\n' && !crlf.ends_with('\r')) crlf += '\r';
    crlf += c;
  }
  return crlf;
}

struct FileCase {
  const char* name;
  std::string content;
  std::vector<std::string> options = {};
  // Empty means "not known here", not "none expected": the standard input run is then not checked
  // on its own and serves only as the reference for the file runs.
  std::string messages = {};  // of the stdin path, when they are known
};

// The file path cuts a file into ranges of 64 KiB; these inputs cross many
// of them, with lines longer than a range and longer than the limit, and
// with what the header rule and the byte order mark need from the start of
// the file.
std::vector<FileCase> FileCases() {
  const MixedInput mixed = MakeMixedInput(20000);
  std::string noFinalNewline = mixed.text;
  // Removes the newline of the last state line. The line must still be read, so the expected
  // messages are the same as for the full text.
  noFinalNewline.pop_back();
  const std::string states = LinesOf({{300, 1}, {400, 2}, {650, 250}, {500, 10}});
  // The line of 200,000 bytes reaches over more than three ranges and is still accepted. The ones
  // of MiB + 1 and 5 MiB are over the limit and rejected, "x" is a bad line after them, and the
  // 300,000 blanks are a blank line that gives no row but counts as a line.
  const std::string longLines = Repeated(states, 2000) + Padded("300,1", 200000) + "\n" +
                                Padded("350,1", MiB + 1) + "\n" + states +
                                Padded("400,2", 5 * MiB) + "\r\n" + Repeated(states, 2000) + "x\n" +
                                std::string(300000, ' ') + "\n" + states;
  // Each comment is 32 bytes with its newline, so 5000 of them are 160,000 bytes, more than two
  // ranges of 65,536. What follows them starts in the third range.
  const std::string comments = Repeated("# a comment a comment a comment\n", 5000);
  // The line number and rejection options change the rows but not standard error, so that case
  // shares the messages of MixedLines. FullStateOfAPair rejects two lines in four, 10,000 in all,
  // and so also compares the message limit and its count line on both paths.
  return {
      {"MixedLines", mixed.text, {}, mixed.messages},
      {"NoFinalNewline", noFinalNewline, {}, mixed.messages},
      {"CrLf", WithCrLf(mixed.text), {}, mixed.messages},
      {"ByteOrderMarkAndHeader", std::string(kBom) + mixed.text, {}, mixed.messages},
      {"LinesLongerThanARange", longLines},
      {"FirstLineTooLong", std::string(kBom) + Padded("300,1", MiB + 1) + "\nT,p\n" + states},
      {"LongFirstLineWithItsByteOrderMark",
       std::string(kBom) + Padded("300,1", MiB) + "\n" + states},
      // The header is the first line that is no comment, ranges after the
      // file's start; one more range on, a header is a bad line.
      {"HeaderAfterARangeOfComments", comments + "T,p\n" + Repeated(states, 3000)},
      {"NoHeaderAfterADataLine", "300,1\n" + comments + "T,p\n" + states},
      {"OnlyBlankLines", Repeated("\n", 200000) + "  \n"},
      {"LineNumbersAndKeptRejections",
       mixed.text,
       {"--line-numbers", "--keep-rejected"},
       mixed.messages},
      {"FullStateOfAPair",
       Repeated("373.15,0\n373.15,0.5\n700,0\n373.15,1.5\n", 5000),
       {"--input", "tx", "--outputs", "T,p,phase,quality,enthalpy,cp"}},
  };
}

TEST(FilePath, WritesWhatStandardInputGivesByteForByte) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.name);
    // The reference for this case: the same bytes through standard input, without a --jobs option.
    const ToolRun stdinPath = RunTool(ToolCall{c.options, c.content});
    if (!c.messages.empty()) {
      EXPECT_EQ(stdinPath.err, c.messages);
    }
    for (const char* jobs : {"1", "3", "8"}) {
      SCOPED_TRACE(std::string("--jobs ") + jobs);
      ToolCall call{c.options, "", {{"in.csv", c.content}}};
      // Appended after the case's own options, with the file name last. It is a relative name, and
      // the tool finds it because the call's files are placed in its working directory.
      call.arguments.insert(call.arguments.end(), {"--jobs", jobs, "in.csv"});
      const ToolRun filePath = RunTool(call);
      EXPECT_EQ(filePath.status, stdinPath.status);
      EXPECT_TRUE(filePath.out == stdinPath.out)
          << "standard output differs: " << filePath.out.size() << " bytes, "
          << stdinPath.out.size() << " from standard input";
      // The messages may differ in the name of the input and in nothing else: order, line numbers
      // and the limit on messages must all agree.
      EXPECT_EQ(filePath.err, Renamed(stdinPath.err, "<stdin>", "in.csv"));
    }
  }
}

// The rows of a CSV after its header, each after prefix.
std::string PrefixedRows(const std::string& csv, const std::string& prefix) {
  // Expects a header line: what follows the first newline is taken as rows. Without any newline,
  // npos + 1 wraps to 0 and the whole text would be treated as rows.
  std::string rows;
  for (const std::string& line : SplitLines(csv.substr(csv.find('\n') + 1))) {
    rows += prefix + line + "\n";
  }
  return rows;
}

// Each file of several is read in parallel with its own line numbers, and
// the rows keep the order of the inputs.
TEST(FilePath, SeveralFilesKeepTheirOrderAndNumbers) {
  // Both inputs start from a new generator, so the states of b are the first 3000 of a. The
  // comment in front of b moves its line numbers up by one, so the rows of the two differ in
  // number as well as in file name.
  const std::string a = MakeMixedInput(5000).text;
  const std::string b = "# b\n" + MakeMixedInput(3000).text;
  // Each input on its own through standard input. The joint run must equal these three put
  // together, after the names are changed and the file column is added.
  const ToolRun alone[] = {RunTool({"--line-numbers"}, a), RunTool({"--line-numbers"}, "300,1\n"),
                           RunTool({"--line-numbers"}, b)};
  const ToolRun run = RunTool(ToolCall{{"--line-numbers", "--jobs", "4", "a.csv", "-", "b.csv"},
                                       "300,1\n",
                                       {{"a.csv", a}, {"b.csv", b}}});
  EXPECT_EQ(run.status, 1);
  // Messages follow the order of the inputs too. The middle part, from standard input, keeps its
  // name and is not renamed.
  EXPECT_EQ(run.err, Renamed(alone[0].err, "<stdin>", "a.csv") + alone[1].err +
                         Renamed(alone[2].err, "<stdin>", "b.csv"));
  // The header is taken once, with its newline, from the first run; the file column goes in front
  // of the line column.
  const std::string header = "file," + alone[0].out.substr(0, alone[0].out.find('\n') + 1);
  EXPECT_TRUE(run.out == header + PrefixedRows(alone[0].out, "a.csv,") +
                             PrefixedRows(alone[1].out, "<stdin>,") +
                             PrefixedRows(alone[2].out, "b.csv,"));
}

// --- Header, files, options -------------------------------------------------

TEST(Output, HeaderNamesEveryColumnWithItsUnitOnce) {
  const ScratchDirectory files;
  const std::string a = files.Write("a.csv", "300,1\n").string();
  const std::string b = files.Write("b.csv", "400,2\n").string();
  const ToolRun run = RunTool({a, b});
  const std::vector<std::string> lines = SplitLines(run.out);
  // One header and two rows: the second file must not bring a header of its own.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], ExpectedHeader);
  EXPECT_EQ(run.status, 0);
}

TEST(Output, OutOfRangeResultIsWrittenAsMinusOne) {
  const ToolRun run = RunTool({}, "0,0\n");
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_EQ(lines.size(), 2U);
  // The inputs come back as given, followed by ten times -1. The line is accepted, as it is
  // readable and merely outside the range.
  EXPECT_EQ(lines[1], "0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1");
}

TEST(Output, EmptyInputGivesOnlyTheHeader) {
  // The type is written out because a bare {} could be either an argument list or a ToolCall.
  const ToolRun run = RunTool(std::vector<std::string>{});
  EXPECT_EQ(run.out, std::string(ExpectedHeader) + "\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Files, EachFileHasItsOwnHeaderAndLineNumbers) {
  const ScratchDirectory files;
  const std::string a = files.Write("a.csv", "T,p\n300,1\nsteam\n").string();
  const std::string b = files.Write("b.csv", "# second\nT,p\n400,2\n500,x\n").string();
  // The "-" stands for standard input and is read in its place between the two files, which the
  // order of the rows below confirms.
  const ToolRun run = RunTool({a, "-", b}, "350,3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, a + ":3: expected 2 fields (temperature,pressure), found 1\n" + b +
                         ":4: pressure is not a number\n");
  ExpectRowsOfStates(run.out, {{300, 1}, {350, 3}, {400, 2}});
}

TEST(Files, MissingFileIsNamedAndTheOthersAreStillRead) {
  const ScratchDirectory files;
  const std::string missing = (files.Path() / "missing.csv").string();
  const std::string present = files.Write("present.csv", "300,1\n").string();
  // The second bad input is the directory itself, which exists but cannot be read as a file. It
  // must be treated like the missing one.
  for (const std::string& bad : {missing, files.Path().string()}) {
    SCOPED_TRACE(bad);
    const ToolRun run = RunTool({bad, present});
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match only at the start, so this is a prefix test. The system's
    // reason after the name is left open, as it differs between the two inputs.
    EXPECT_EQ(run.err.rfind("vapomatic-table: " + bad + ": ", 0), 0U) << run.err;
    // The status is 2 because of the bad input, yet the good file after it must still give its
    // row.
    ExpectRowsOfStates(run.out, {{300, 1}});
  }
}

TEST(Options, HelpShowsUsageColumnUnitsAndExamples) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  // Each text may stand anywhere in the help, so wording and layout can change freely as long as
  // these option names, units and examples stay in it.
  for (const char* text : {"Usage: vapomatic-table",
                           "--jobs N",
                           "--temperature-unit NAME",
                           "--pressure-unit NAME",
                           "--output-temperature-unit NAME",
                           "--output-pressure-unit NAME",
                           "--delimiter C",
                           "--line-numbers",
                           "--keep-rejected",
                           "MPa",
                           "°C",
                           "any letter case",
                           R"x(("300","1"))x",
                           "Ctrl-D",
                           "kJ/(kg K)",
                           "kg/m^3",
                           "kJ/kg",
                           "W/(m K)",
                           "Pa s",
                           "bar",
                           "Examples:",
                           "\"mm Hg\"",
                           "Rankine",
                           "--input PAIR",
                           "--outputs LIST",
                           "hs    enthalpy,entropy",
                           "tx    temperature,quality",
                           "trho  temperature,density",
                           "speed_of_sound",
                           "isentropic_exponent",
                           "saturation_temperature",
                           "m^3/kg",
                           "m/s",
                           "1/K",
                           "1/MPa",
                           "m^2/s",
                           "N/m",
                           "two-phase",
                           "--units SYSTEM",
                           "--unit QUANTITY=UNIT",
                           "--atmosphere P",
                           "--digits N",
                           "--decimal-comma",
                           "--output-delimiter C",
                           "--columns A,B",
                           "--keep-columns",
                           "--strict",
                           "si-celsius",
                           "Btu/(lbm °R)",
                           "psig",
                           "kinematic_viscosity",
                           "rho",
                           "rows that hold a -1"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}

TEST(Options, VersionIsTheProjectVersion) {
  const ToolRun run = RunTool({"--version"});
  EXPECT_EQ(run.status, 0);
  // VAPOMATIC_VERSION must be a string literal, because the three parts are joined by the
  // compiler.
  EXPECT_EQ(run.out, "vapomatic-table " VAPOMATIC_VERSION "\n");
}

TEST(Options, JobsEqualsFormWorks) {
  // Both options use the form with an equals sign. The 100 in the line is read as Celsius, so the
  // row must show 373.15 K, the default output unit.
  const ToolRun run = RunTool({"--jobs=2", "--temperature-unit=Celsius"}, "100,1\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectRowsOfStates(run.out, {{373.15, 1}});
}

TEST(Options, WrongCommandLineExitsWith2WithoutOutput) {
  // Among the delimiters refused are characters that can be part of a number: with "." the field
  // 0.5 would be cut in two, and "e" and "5" would cut others. The quote and the blank already
  // have a meaning within a line, and flags such as --line-numbers take no value.
  const std::vector<std::vector<std::string>> cases = {
      {"--jobs", "0"},       {"--jobs", "-1"},     {"--jobs", "two"},      {"--jobs=1.5"},
      {"--jobs", "99999"},   {"--jobs"},           {"--help=yes"},         {"--frobnicate"},
      {"-x", "a.csv"},       {"--pressure-unit"},  {"--delimiter"},        {"--delimiter", ""},
      {"--delimiter", ";;"}, {"--delimiter", "."}, {"--delimiter", "\""},  {"--delimiter", "e"},
      {"--delimiter", "5"},  {"--delimiter", " "}, {"--line-numbers=yes"}, {"--keep-rejected=1"}};
  for (const std::vector<std::string>& arguments : cases) {
    // Shows the option and, when there is one, its value, so a failure names the exact command
    // line.
    SCOPED_TRACE(arguments.front() + (arguments.size() > 1 ? " " + arguments[1] : ""));
    const ToolRun run = RunTool(arguments, "300,1\n");
    EXPECT_EQ(run.status, 2);
    // Not even the header may appear, although the input holds a good line: the command line is
    // judged before any output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("vapomatic-table: ", 0), 0U) << run.err;
  }
}

}  // namespace
}  // namespace vapomatic::tooltest
