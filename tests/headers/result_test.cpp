// A result holds a state or an error, and asking it for the other one stops
// the program with what it held, instead of reading an object that is not
// there.
#include <gtest/gtest.h>

#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace {

TEST(ResultDeathTest, TheValueOfAnErrorStopsTheProgramWithItsMessage) {
  const vapomatic::StateResult tooHigh = vapomatic::StateFromTP(400.0, 1200.0);
  ASSERT_FALSE(tooHigh.has_value());
  const char* expected =
      "the value of a result that holds the error \"pressure 1200 bar is above 1000 bar\"";
  EXPECT_DEATH((void)tooHigh.value(), expected);
  EXPECT_DEATH((void)*tooHigh, expected);
  EXPECT_DEATH((void)tooHigh->enthalpy, expected);
  // As from a solver: an error made from a pair.
  const vapomatic::StateResult none = vapomatic::StateFromPH(0.0, 100.0);
  ASSERT_FALSE(none.has_value());
  EXPECT_DEATH((void)none->temperature, "the value of a result that holds the error");
}

TEST(ResultDeathTest, TheErrorOfAValueStopsTheProgram) {
  const vapomatic::StateResult water = vapomatic::StateFromTP(300.0, 1.0);
  ASSERT_TRUE(water.has_value());
  EXPECT_DEATH((void)water.error(), "the error of a result that holds a value");
}

TEST(Result, EachSideReadsWhatItHolds) {
  const vapomatic::StateResult water = vapomatic::StateFromTP(300.0, 1.0);
  ASSERT_TRUE(water);
  EXPECT_EQ(&water.value(), &*water);
  EXPECT_EQ(&water.value(), water.operator->());
  EXPECT_EQ(water->temperature, 300.0);
  const vapomatic::StateResult cold = vapomatic::StateFromTP(200.0, 1.0);
  ASSERT_FALSE(cold);
  EXPECT_EQ(cold.error().kind(), vapomatic::StateError::Kind::BelowRange);
  EXPECT_EQ(cold.error().input(), vapomatic::StateError::Input::Temperature);
}

}  // namespace
