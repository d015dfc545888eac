// Requests outside the range are error values that name the input and the
// limit it crossed.
#include "state/errors.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "state/pairs_errors.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using Kind = StateError::Kind;
using Input = StateError::Input;

// NaN compares false with every number, so neither `x < low` nor `x > high` catches it. The rows
// that pass it expect a kind of their own, NotANumber, and a message that names the input but no
// limit.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity is ordered, unlike NaN: it is greater than any finite limit, so the row that uses it
// expects AboveRange and the text "inf" in the message.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ErrorCase {
  const char* call;
  // The call is stored, not made, when the table is built. It runs inside the test loop, where
  // SCOPED_TRACE already names the row if something goes wrong.
  std::function<StateResult()> make;
  Kind kind;
  Input input;
  std::string_view message;
};

// Each row crosses one limit and keeps the other input acceptable, so kind, input and message have
// one right answer. Limits can depend on the other input: 600 bar is refused at 1500 K, though it
// is under the 1000 bar that holds up to 1073.15 K. Zero pressure is itself out of range, hence
// "not above 0 bar", while inclusive limits read "below". Doubles near 1000 lie about 1.1e-13
// apart, so 1000.0000000000002 is only two steps over the limit.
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
    // This must stop the test, because the lines below read error(), which a result holding a
    // state does not have. Rows after a failing one are then not run.
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(result.error().kind(), c.kind);
    EXPECT_EQ(result.error().input(), c.input);
    // The whole text is compared, so a change in wording, unit or number format has to be made in
    // the table too.
    EXPECT_EQ(result.error().message(), c.message);
  }
}

// The ends of each range are served.
TEST(StateErrors, RangeEndsAreStates) {
  // These are the inclusive counterparts of the rows above: 1073.15 K still takes 1000 bar, since
  // the 500 bar limit starts only above it. Pressure has no lowest end to test because 0 is
  // refused, so 1e-300 bar stands in for it.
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
    // The streamed error() is evaluated only when the expectation fails, so it is not read from a
    // result that holds a state.
    EXPECT_TRUE(end.has_value()) << end.error().message();
  }
}

// No message is cut: with the longest numbers an input can have (seventeen
// digits, a sign and a three-digit exponent), every message of the state
// and the pairs ends with its own last words. Inputs are written as given,
// limits to six significant digits.
TEST(StateErrors, NoMessageIsCut) {
  // The first value fills 24 characters: a sign, seventeen digits, the point and "e-300". These go
  // straight to the functions that build the errors, so they need not be possible pressures or
  // entropies.
  const double longest[] = {-1.2345678901234567e-300, -1.7976931348623157e308,
                            -2.2250738585072014e-308, 2.9210568339892822, -4.9406564584124654e-324};
  using detail::MollierLimit;
  using detail::PairRegion;
  for (const double a : longest) {
    // Pairing the list with itself puts the longest number in both places of a message at once.
    for (const double b : longest) {
      const struct {
        StateError error;
        // A cut removes the tail and leaves a plausible beginning, so the last words are what is
        // checked. The region gap endings also fix the order of the numbers: Three, Two is written
        // "2 and 3".
        std::string_view ending;
      } cases[] = {
          {detail::MollierRangeError(a, b, MollierLimit::Hot),
           " lie above 1000 bar or the highest temperature"},
          {detail::MollierRangeError(a, b, MollierLimit::Cold), " lie below 273.15 K"},
          {detail::MollierRangeError(a, b, MollierLimit::Dilute), " lie below 1e-300 bar"},
          {detail::MollierGapError(a, b, PairRegion::Three, PairRegion::Two),
           " lie in the gap between regions 2 and 3"},
          {detail::NoStateError(Input::Pressure, a, b, Input::Entropy),
           ": the equations gave no state"},
          {detail::GapError(Input::Entropy, a, b, PairRegion::One, PairRegion::Three),
           " bar lies in the gap between regions 1 and 3"},
          // The limit's state: an end of the isobar, at a pressure of the range.
          {detail::LimitError(Input::Entropy, a, b, 2273.15, 1.2345678901234567e-300), " bar"},
          {detail::PressureRangeError(a), " is not above 0 bar"},
          {detail::AboveLimit(Input::Pressure, a, b, " at temperatures above 1073.15 K"),
           " at temperatures above 1073.15 K"},
          {detail::NoSolutionAt("no region 3 density found", a, b), " bar"},
      };
      for (const auto& c : cases) {
        const std::string_view message = c.error.message();
        // The sizes are unsigned: for a message shorter than its ending the subtraction below
        // would wrap, and substr would throw instead of reporting a failure.
        ASSERT_GE(message.size(), c.ending.size()) << message;
        EXPECT_EQ(message.substr(message.size() - c.ending.size()), c.ending) << message;
        EXPECT_LT(message.size(), 240u) << message;
      }
    }
  }
  // The digits: an input as typed, never rounded onto the limit it crossed.
  EXPECT_EQ(StateFromPH(1200.0, 1.0).error().message(), "pressure 1200 bar is above 1000 bar");
  // At six significant digits this input would print as 1000, and the message would say that 1000
  // bar is above 1000 bar.
  EXPECT_EQ(StateFromPH(1000.0001, 1.0).error().message(),
            "pressure 1000.0001 bar is above 1000 bar");
  // Seventeen significant digits, the most a double needs to be read back unchanged, must all
  // appear.
  EXPECT_EQ(StateFromPS(1234.5678901234567, 1.0).error().message(),
            "pressure 1234.5678901234567 bar is above 1000 bar");
}

// A message longer than the error's buffer is cut, never overrun.
TEST(StateErrors, LongMessagesAreCut) {
  std::string longText;
  // Forty times ten digits make 400 characters. The view below points into this string, which must
  // stay unchanged while it is used.
  for (int i = 0; i < 40; ++i) longText += "0123456789";
  const std::string_view text(longText);
  const StateError error(Kind::NoSolution, Input::Pressure, text);
  EXPECT_EQ(error.message(), text.substr(0, error.message().size()));
  // Together with the prefix check above, this shows that the text was really shortened. It holds
  // only while the buffer takes fewer than 400 characters; a larger one needs a longer text here.
  EXPECT_LT(error.message().size(), text.size());
}

}  // namespace
}  // namespace vapomatic
