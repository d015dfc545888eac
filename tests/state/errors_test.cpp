// Requests outside the range are error values that name the input and the
// limit it crossed.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string_view>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using Kind = StateError::Kind;
using Input = StateError::Input;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ErrorCase {
  const char* call;
  std::function<StateResult()> make;
  Kind kind;
  Input input;
  std::string_view message;
};

const ErrorCase kCases[] = {
    {"T,p above 1000 bar", [] { return StateFromTP(400.0, 1200.0); }, Kind::AboveRange,
     Input::Pressure, "pressure 1200 bar is above 1000 bar"},
    {"T,p a hair above 1000 bar", [] { return StateFromTP(400.0, 1000.0001); }, Kind::AboveRange,
     Input::Pressure, "pressure 1000.0001 bar is above 1000 bar"},
    // B23Pressure(863.15 K) = 1000.00000000027 bar ends no region above 1000 bar.
    {"T,p at 863.15 K a hair above 1000 bar",
     [] { return StateFromTP(863.15, 1000.0000000000002); }, Kind::AboveRange, Input::Pressure,
     "pressure 1000.0000000000002 bar is above 1000 bar"},
    {"T,p above 500 bar in region 5", [] { return StateFromTP(1500.0, 600.0); }, Kind::AboveRange,
     Input::Pressure, "pressure 600 bar is above 500 bar at temperatures above 1073.15 K"},
    {"T,p at 0 bar", [] { return StateFromTP(400.0, 0.0); }, Kind::BelowRange, Input::Pressure,
     "pressure 0 bar is not above 0 bar"},
    {"T,p at a negative pressure", [] { return StateFromTP(400.0, -1.5); }, Kind::BelowRange,
     Input::Pressure, "pressure -1.5 bar is not above 0 bar"},
    {"T,p below 273.15 K", [] { return StateFromTP(273.14, 1.0); }, Kind::BelowRange,
     Input::Temperature, "temperature 273.14 K is below 273.15 K"},
    {"T,p above 2273.15 K", [] { return StateFromTP(2300.0, 1.0); }, Kind::AboveRange,
     Input::Temperature, "temperature 2300 K is above 2273.15 K"},
    {"T,p infinite", [] { return StateFromTP(kInfinity, 1.0); }, Kind::AboveRange,
     Input::Temperature, "temperature inf K is above 2273.15 K"},
    {"T,p NaN temperature", [] { return StateFromTP(kNaN, 1.0); }, Kind::NotANumber,
     Input::Temperature, "temperature is not a number"},
    {"T,p NaN pressure", [] { return StateFromTP(300.0, kNaN); }, Kind::NotANumber, Input::Pressure,
     "pressure is not a number"},
    {"saturation above Tc", [] { return SaturatedLiquidAtTemperature(647.1); }, Kind::AboveRange,
     Input::Temperature, "temperature 647.1 K is above 647.096 K"},
    {"saturation below 273.15 K", [] { return SaturatedVapourAtTemperature(273.0); },
     Kind::BelowRange, Input::Temperature, "temperature 273 K is below 273.15 K"},
    {"saturation above pc", [] { return SaturatedVapourAtPressure(220.65); }, Kind::AboveRange,
     Input::Pressure, "pressure 220.65 bar is above 220.64 bar"},
    {"saturation below the triple pressure", [] { return SaturatedLiquidAtPressure(0.0061121); },
     Kind::BelowRange, Input::Pressure, "pressure 0.0061121 bar is below 0.00611213 bar"},
    {"quality above 1", [] { return StateFromPX(1.0, 1.5); }, Kind::AboveRange, Input::Quality,
     "quality 1.5 is above 1"},
    {"quality below 0", [] { return StateFromTX(373.15, -0.25); }, Kind::BelowRange, Input::Quality,
     "quality -0.25 is below 0"},
    {"quality NaN", [] { return StateFromTX(373.15, kNaN); }, Kind::NotANumber, Input::Quality,
     "quality is not a number"},
    {"quality with a temperature out of range", [] { return StateFromTX(700.0, 0.5); },
     Kind::AboveRange, Input::Temperature, "temperature 700 K is above 647.096 K"},
};

TEST(StateErrors, NameTheInputAndTheLimit) {
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.call);
    const StateResult result = c.make();
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.error().kind(), c.kind);
    EXPECT_EQ(result.error().input(), c.input);
    EXPECT_EQ(result.error().message(), c.message);
  }
}

// The ends of each range are served.
TEST(StateErrors, RangeEndsAreStates) {
  const StateResult ends[] = {
      StateFromTP(273.15, 1000.0),
      StateFromTP(1073.15, 1000.0),
      StateFromTP(2273.15, 500.0),
      StateFromTP(2273.15, 1e-300),
      StateFromTP(863.15, 1000.0),
      SaturatedLiquidAtTemperature(273.15),
      SaturatedVapourAtTemperature(647.096),
      SaturatedLiquidAtPressure(0.00611213),
      SaturatedVapourAtPressure(220.64),
      StateFromTX(300.0, 0.0),
      StateFromPX(10.0, 1.0),
  };
  for (const StateResult& end : ends) {
    EXPECT_TRUE(end.has_value()) << end.error().message();
  }
}

// A message longer than the error's buffer is cut, never overrun.
TEST(StateErrors, LongMessagesAreCut) {
  const std::string_view text(
      "0123456789012345678901234567890123456789012345678901234567890123456789"
      "0123456789012345678901234567890123456789012345678901234567890123456789");
  const StateError error(Kind::NoSolution, Input::Pressure, text);
  EXPECT_EQ(error.message(), text.substr(0, error.message().size()));
  EXPECT_LT(error.message().size(), text.size());
}

}  // namespace
}  // namespace vapomatic
