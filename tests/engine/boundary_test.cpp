// The saturation line and the region 2-3 boundary.
#include <cmath>
#include <functional>
#include <limits>

#include "support/digits.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

struct Case {
  const char* name;
  double (*function)(double);
  double argument;
  double expected;  // -1 for an argument outside the range
  int digits = 9;   // significant digits that the expected value is known to
};

// IF97 Tables 35 and 36 (pressures in bar), and the values at and around the
// ends of each range.
const Case kCases[] = {
    {"Psat 300 K", SaturationPressure, 300.0, 0.0353658941},
    {"Psat 500 K", SaturationPressure, 500.0, 26.3889776},
    {"Psat 600 K", SaturationPressure, 600.0, 123.443146},
    {"Psat lower end", SaturationPressure, 273.15, 0.0061121, 5},
    {"Psat upper end", SaturationPressure, 647.096, 220.64, 5},
    {"Psat below", SaturationPressure, 273.1499, -1.0},
    {"Psat above", SaturationPressure, 647.0961, -1.0},
    {"Tsat 1 bar", SaturationTemperature, 1.0, 372.755919},
    {"Tsat 10 bar", SaturationTemperature, 10.0, 453.035632},
    {"Tsat 100 bar", SaturationTemperature, 100.0, 584.149488},
    {"Tsat lower end", SaturationTemperature, 0.00611213, 273.15, 5},
    {"Tsat upper end", SaturationTemperature, 220.64, 647.096, 6},
    {"Tsat below", SaturationTemperature, 0.0061121, -1.0},
    {"Tsat above", SaturationTemperature, 220.65, -1.0},
    {"B23p lower end", B23Pressure, 623.15, 165.291643},
    {"B23p upper end", B23Pressure, 863.15, 1000.0, 7},
    {"B23p below", B23Pressure, 623.1499, -1.0},
    {"B23p above", B23Pressure, 863.16, -1.0},
    {"B23T at B23p(623.15)", B23Temperature, 165.291643, -1.0},
    {"B23T lower end", B23Temperature, 165.292, 623.150347},
    {"B23T upper end", B23Temperature, 1000.0, 863.15, 7},
    {"B23T above", B23Temperature, 1000.0001, -1.0},
};

TEST(BoundaryFunctions, CheckValuesAndRangeEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double value = c.function(c.argument);
    if (c.expected == -1.0) {
      EXPECT_EQ(value, -1.0);
    } else {
      EXPECT_TRUE(SameDigits(value, c.expected, c.digits));
    }
  }
}

// B23Pressure(863.15 K) lies a hair above 1000 bar, where the range ends.
TEST(BoundaryFunctions, B23PressureAtItsUpperEndExceeds1000Bar) {
  EXPECT_GT(B23Pressure(863.15), 1000.0);
}

TEST(BoundaryFunctions, NonFiniteArgumentsGiveMinusOne) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto f : {SaturationPressure, SaturationTemperature, B23Pressure, B23Temperature}) {
    for (double x : {nan, -nan, inf, -inf}) EXPECT_EQ(f(x), -1.0) << x;
  }
}

TEST(BoundaryFunctions, B23EquationsInvertEachOther) {
  for (double T = 623.2; T < 863.0; T += 10.0) {
    EXPECT_NEAR(B23Temperature(B23Pressure(T)), T, 1e-9) << T;
  }
}

}  // namespace
}  // namespace vapomatic
