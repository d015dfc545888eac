// EvaluateState against the ten functions, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "support/ten_functions.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

// Every state goes through test::TenFunctions and through EvaluateState, and the ten outputs of
// each are compared as bytes: a NaN matches an identical NaN, while 0.0 and -0.0 differ. One test
// sweeps a grid, the other a list of boundary and odd states. The ASSERT in the shared helper
// leaves only the helper, so both loops ask HasFatalFailure() and stop at the first state that
// differs.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameAsTheTenFunctions(double T, double p) {
  const auto separate = test::TenFunctions(T, p);
  const auto together = test::Fields(EvaluateState(T, p));
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(SameBits(together[i], separate[i]))
        << "output " << i << " at " << T << " K, " << p << " bar: " << together[i] << " vs "
        << separate[i];
  }
}

TEST(EvaluateState, EqualsTheTenFunctionsOnAGridOfEveryRegion) {
  for (double T = 263.15; T <= 1083.15; T += 2.5) {
    // The pressures start at -5.0 and -1.3 bar, so the answers for states out of range are
    // compared as well.
    for (double p = -5.0; p <= 1010.0; p += 3.7) {
      ExpectSameAsTheTenFunctions(T, p);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(EvaluateState, EqualsTheTenFunctionsOnBoundariesAndOddStates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<std::pair<double, double>> states = {{623.1501, 165.2918},
                                                   {647.096, 220.64},
                                                   {630.0, 900.0},
                                                   {648.0, 200.0},
                                                   {863.15, B23Pressure(863.15)},
                                                   {1073.15, 1000.0},
                                                   {273.15, 1000.0},
                                                   {273.15, 0.00611213},
                                                   {0.0, 0.0},
                                                   {nan, 1.0},
                                                   {1.0, nan},
                                                   {inf, -inf},
                                                   {373.15, 1.0132500000164}};
  for (double T = 273.15; T <= 623.15; T += 7.0) states.emplace_back(T, SaturationPressure(T));
  for (double T = 623.15; T <= 863.15; T += 4.0) {
    // Each boundary pressure is followed by one larger by a factor of 1 + 1e-12, a few thousand
    // doubles away: a pair for the boundary itself and for a point just above it.
    states.emplace_back(T, B23Pressure(T));
    states.emplace_back(T, B23Pressure(T) * (1.0 + 1e-12));
  }
  for (const auto& [T, p] : states) {
    ExpectSameAsTheTenFunctions(T, p);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vapomatic
