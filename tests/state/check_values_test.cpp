// The full state at the check points of IF97 Tables 5, 15 and 42: the state
// picks the region, and its properties have every printed digit.
#include <gtest/gtest.h>

#include <cmath>

#include "support/digits.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

struct CheckCase {
  double T, p;  // K, bar
  int region;
  Phase phase;
  double v, h, u, s, cp, w;
};

const CheckCase kCheckPoints[] = {
    // IF97 Table 5, region 1.
    {300.0, 30.0, 1, Phase::Liquid, 0.00100215168, 115.331273, 112.324818, 0.392294792, 4.17301218,
     1507.73921},
    {300.0, 800.0, 1, Phase::Liquid, 0.000971180894, 184.142828, 106.448356, 0.368563852,
     4.01008987, 1634.69054},
    {500.0, 30.0, 1, Phase::Liquid, 0.00120241800, 975.542239, 971.934985, 2.58041912, 4.65580682,
     1240.71337},
    // IF97 Table 15, region 2.
    {300.0, 0.035, 2, Phase::Vapour, 39.4913866, 2549.91145, 2411.69160, 8.52238967, 1.91300162,
     427.920172},
    {700.0, 0.035, 2, Phase::Vapour, 92.3015898, 3335.68375, 3012.62819, 10.1749996, 2.08141274,
     644.289068},
    {700.0, 300.0, 2, Phase::Supercritical, 0.00542946619, 2631.49474, 2468.61076, 5.17540298,
     10.3505092, 480.386523},
    // IF97 Table 42, region 5.
    {1500.0, 5.0, 5, Phase::Vapour, 1.38455090, 5219.76855, 4527.49310, 9.65408875, 2.61609445,
     917.068690},
    {1500.0, 300.0, 5, Phase::Supercritical, 0.0230761299, 5167.23514, 4474.95124, 7.72970133,
     2.72724317, 928.548002},
    {2000.0, 300.0, 5, Phase::Supercritical, 0.0311385219, 6571.22604, 5637.07038, 8.53640523,
     2.88569882, 1067.36948},
};

TEST(StateCheckValues, MatchIf97Tables5And15And42) {
  for (const CheckCase& c : kCheckPoints) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.p << " bar");
    const StateResult state = StateFromTP(c.T, c.p);
    ASSERT_TRUE(state.has_value()) << state.error().message();
    EXPECT_EQ(state->region, c.region);
    EXPECT_EQ(state->phase, c.phase);
    EXPECT_FALSE(state->quality.has_value());
    EXPECT_TRUE(SameDigits(state->specificVolume, c.v));
    EXPECT_TRUE(SameDigits(state->enthalpy, c.h));
    EXPECT_TRUE(SameDigits(state->internalEnergy, c.u));
    EXPECT_TRUE(SameDigits(state->entropy, c.s));
    ASSERT_TRUE(state->isobaricHeatCapacity.has_value());
    EXPECT_TRUE(SameDigits(*state->isobaricHeatCapacity, c.cp));
    ASSERT_TRUE(state->speedOfSound.has_value());
    EXPECT_TRUE(SameDigits(*state->speedOfSound, c.w));
  }
}

// IF97 Table 33 gives region 3 at (T, rho); the state at the printed
// pressure has that density to the seven digits the pressure carries
// through the flat isotherms, and the speed of sound of the region's own
// function at its density.
TEST(StateCheckValues, Table33ThroughTheDensitySolver) {
  struct Region3Case {
    double T, p, rho;
  };
  const Region3Case cases[] = {
      {650.0, 255.837018, 500.0}, {650.0, 222.930643, 200.0}, {750.0, 783.095639, 500.0}};
  for (const Region3Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.p << " bar");
    const StateResult state = StateFromTP(c.T, c.p);
    ASSERT_TRUE(state.has_value()) << state.error().message();
    EXPECT_EQ(state->region, 3);
    EXPECT_TRUE(SameDigits(state->density, c.rho, 7));
    EXPECT_EQ(state->speedOfSound, Region3SpeedOfSound(c.T, state->density));
  }
}

// Up to 1073.15 K the state is region 2 (the single functions' range), above
// it region 5.
TEST(StateCheckValues, Region5BeginsAbove1073K) {
  const double above = std::nextafter(1073.15, 2000.0);
  EXPECT_EQ(StateFromTP(1073.15, 100.0)->region, 2);
  EXPECT_EQ(StateFromTP(above, 100.0)->region, 5);
  EXPECT_EQ(StateFromTP(above, 100.0)->enthalpy, Region5Enthalpy(above, 100.0));
  EXPECT_EQ(StateFromTP(2273.15, 500.0)->region, 5);
}

}  // namespace
}  // namespace vapomatic
