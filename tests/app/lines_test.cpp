// The shared line reader over every input pair: which fields get the units,
// how a reason names the pair's fields, and the pieces the chart reads the
// batch tool's output with. The rules common to all pairs (quotes, header,
// blanks, numbers) are tested through the batch tool in tests/tool.
#include "app/lines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "app/units.hpp"

namespace vapomatic::app {
namespace {

struct PairCase {
  const char* name;
  InputPair pair;
  std::string line;
  std::array<double, 2> values;  // empty reason: the values expected
  std::string reason = {};
};

// Celsius and MPa throughout: only temperatures and pressures take them,
// 100 °C = 373.15 K and 1 MPa = 10 bar by the units' definitions.
LineFormat CelsiusAndMPa(InputPair pair) {
  return {pair, units::FindTemperatureUnit("Celsius"), units::FindPressureUnit("MPa"), ','};
}

TEST(Lines, EachPairReadsItsFieldsInItsUnits) {
  const std::vector<PairCase> cases = {
      {"tp", InputPair::TP, "100,1", {373.15, 10}},
      {"ph", InputPair::PH, "1,2500.5", {10, 2500.5}},
      {"ps", InputPair::PS, "1,-0.25", {10, -0.25}},
      {"hs", InputPair::HS, "2500.5,6.5", {2500.5, 6.5}},
      {"tx", InputPair::TX, "100,1.5", {373.15, 1.5}},
      {"px", InputPair::PX, "+1,-0", {10, -0.0}},
      {"hs names", InputPair::HS, "2500,", {}, "entropy is empty"},
      {"ph names", InputPair::PH, "x,1", {}, "pressure is not a number"},
      {"hs count", InputPair::HS, "1,2,3", {}, "expected 2 fields (enthalpy,entropy), found 3"},
      {"tx count", InputPair::TX, "1", {}, "expected 2 fields (temperature,quality), found 1"},
      {"px overflow",
       InputPair::PX,
       "1.7976931348623157e308,0",
       {},
       "pressure overflows on conversion to bar"},
      {"no unit, no overflow",
       InputPair::HS,
       "1.7976931348623157e308,0",
       {1.7976931348623157e308, 0}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LineResult result = ReadLine(c.line, CelsiusAndMPa(c.pair), false);
    if (!c.reason.empty()) {
      ASSERT_TRUE(std::holds_alternative<RejectedLine>(result));
      EXPECT_EQ(std::get<RejectedLine>(result).reason, c.reason);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<InputLine>(result));
    const InputLine& read = std::get<InputLine>(result);
    EXPECT_EQ(read.values[0], c.values[0]);
    EXPECT_EQ(read.values[1], c.values[1]);
    EXPECT_EQ(std::signbit(read.values[1]), std::signbit(c.values[1]));
  }
}

// With a unit for every quantity, each field is read in its own: h in
// Btu/lbm (2.326 kJ/kg), s in Btu/(lbm °R) (4.1868 kJ/(kg K)), p in psig.
// Then a decimal comma, and two fields of a wider line.
TEST(Lines, EveryFieldInItsQuantitysUnitDecimalCommaAndWideLines) {
  units::UnitChoice us = units::ChoiceOf(*units::FindUnitSystem("us"));
  us.Set(*units::FindUnit(units::Quantity::Pressure, "barg"));
  struct Case {
    const char* name;
    LineFormat format;
    std::string line;
    std::array<double, 2> values;
    std::string reason = {};
  };
  LineFormat comma{InputPair::HS, &units::Kelvin, &units::Bar, ';', &us};
  comma.decimalComma = true;
  LineFormat wide{InputPair::PH, &units::Kelvin, &units::Bar, ',', &us};
  wide.wideLines = true;
  wide.columns = {3, 1};
  LineFormat counted = wide;
  counted.fieldCount = 4;
  const std::vector<Case> cases = {
      {"hs", {InputPair::HS, &units::Kelvin, &units::Bar, ',', &us}, "1,1", {2.326, 4.1868}},
      {"ph gauge", {InputPair::PH, &units::Kelvin, &units::Bar, ',', &us}, "0,1", {1.01325, 2.326}},
      {"tx", {InputPair::TX, &units::Kelvin, &units::Bar, ',', &us}, "32,0.5", {273.15, 0.5}},
      {"decimal comma", comma, "1,5;\"2,0\"", {1.5 * 2.326, 2 * 4.1868}},
      {"a point is no decimal comma", comma, "1.5;2", {}, "enthalpy is not a number"},
      {"thousands", comma, "1.234,5;2", {}, "enthalpy is not a number"},
      {"wide", wide, "x,1,y,0", {1.01325, 2.326}},
      {"wide and short", wide, "x,1,y", {}, "expected at least 4 fields, found 3"},
      {"wide and counted",
       counted,
       "x,1,y,0,z",
       {},
       "expected 4 fields, as the first line has, found 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineResult result = ReadLine(c.line, c.format, false);
    if (!c.reason.empty()) {
      ASSERT_TRUE(std::holds_alternative<RejectedLine>(result));
      EXPECT_EQ(std::get<RejectedLine>(result).reason, c.reason);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<InputLine>(result));
    EXPECT_EQ(std::get<InputLine>(result).values[0], c.values[0]);
    EXPECT_EQ(std::get<InputLine>(result).values[1], c.values[1]);
  }
  // A first line of decimal-comma numbers is data, not a header.
  EXPECT_TRUE(std::holds_alternative<InputLine>(ReadLine("1,5;2", comma, true)));
  EXPECT_TRUE(std::holds_alternative<SkippedLine>(ReadLine("h;s", comma, true)));
  EXPECT_TRUE(std::holds_alternative<SkippedLine>(ReadLine("tag,p,x,h", wide, true)));
}

// A header holds the names of a pair's two fields, whichever pair.
TEST(Lines, HeaderOfEveryPair) {
  for (const InputPairInfo& info : kInputPairs) {
    SCOPED_TRACE(info.name);
    const LineFormat format{info.pair};
    EXPECT_TRUE(std::holds_alternative<SkippedLine>(ReadLine("h [kJ/kg],s", format, true)));
    EXPECT_TRUE(std::holds_alternative<RejectedLine>(ReadLine("h [kJ/kg],s", format, false)));
  }
}

TEST(Lines, PairsByName) {
  EXPECT_EQ(InputPairNames(), "tp, ph, ps, hs, tx, px, trho, tv, prho, pv, rhou, uv, ts, th");
  for (const InputPairInfo& info : kInputPairs) {
    ASSERT_NE(FindInputPair(info.name), nullptr);
    EXPECT_EQ(FindInputPair(info.name)->pair, info.pair);
    EXPECT_EQ(&InfoOf(info.pair), FindInputPair(info.name));
  }
  EXPECT_EQ(FindInputPair("pt"), nullptr);
  EXPECT_EQ(FindInputPair("TP"), nullptr);
  EXPECT_EQ(FindInputPair(""), nullptr);
  EXPECT_EQ(PairFields(InputPair::PS, '\t'), "pressure<TAB>entropy");
}

// Fields of any number, cut as ReadLine cuts them; their text unquoted; a
// number or the reason it is none; a name.
TEST(Lines, FieldsOfOtherLayouts) {
  const std::vector<std::string_view> fields = SplitFields(R"(line, "T [°C]" ,"a,""b""",,1e999)"
                                                           "\r",
                                                           ',');
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(FieldText(fields[0]), "line");
  EXPECT_EQ(FieldText(fields[1]), "T [°C]");
  EXPECT_EQ(FieldText(fields[2]), R"("a,""b""")");  // an inner quote: kept as it is
  EXPECT_EQ(FieldText(fields[3]), "");
  EXPECT_EQ(ReadNumber(fields[4]).problem, "is beyond the range of a double");
  EXPECT_EQ(ReadNumber(fields[3]).problem, "is empty");
  EXPECT_EQ(ReadNumber(fields[0]).problem, "is not a number");
  EXPECT_EQ(ReadNumber(" \"+2.5\" ").value, 2.5);
  EXPECT_EQ(ReadNumber(" \"+2.5\" ").problem, "");
  EXPECT_EQ(ReadNumber("nan").problem, "is not finite");
  EXPECT_TRUE(IsName(fields[0]));
  EXPECT_TRUE(IsName(fields[1]));
  EXPECT_FALSE(IsName(fields[3]));
  EXPECT_FALSE(IsName(fields[4]));  // a number, if not a double
  EXPECT_FALSE(IsName("inf"));
  EXPECT_EQ(SplitFields("", ',').size(), 1u);
}

}  // namespace
}  // namespace vapomatic::app
