// The full state against the ten single functions: within their range the
// ten shared outputs are the very same doubles; where a function gives -1
// the state has no such value (or, outside the range, is an error).
#include "support/ten_functions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult Same(const std::optional<double>& field, double single) {
  if (single == -1.0) {
    if (!field) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "present (" << *field << ") where the function gives -1";
  }
  if (!field) return ::testing::AssertionFailure() << "absent where the function gives " << single;
  if (SameBits(*field, single)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << *field << " vs " << single;
}

void ExpectSameAsTheTenFunctions(double T, double p) {
  SCOPED_TRACE(::testing::Message() << T << " K, " << p << " bar");
  const auto ten = test::TenFunctions(T, p);
  const StateResult state = StateFromTP(T, p);
  if (!state) {
    // Outside the range, or no region 3 density: no thermodynamic or
    // transport output there either.
    for (const int i : {0, 1, 2, 3, 4, 5, 7, 9}) ASSERT_EQ(ten[i], -1.0) << "output " << i;
    return;
  }
  if (ten[2] == -1.0) {
    // The state serves what the single functions do not: region 5, and
    // the sliver of region 3 below 165.292 bar that their region test misses.
    ASSERT_TRUE(state->region == 5 || (state->region == 3 && p < 165.292)) << state->region;
    return;
  }
  const WaterState& s = *state;
  ASSERT_TRUE(Same(s.isobaricHeatCapacity, ten[0]));
  ASSERT_TRUE(Same(s.isochoricHeatCapacity, ten[1]));
  ASSERT_TRUE(SameBits(s.density, ten[2]));
  ASSERT_TRUE(SameBits(s.internalEnergy, ten[3]));
  ASSERT_TRUE(SameBits(s.enthalpy, ten[4]));
  ASSERT_TRUE(SameBits(s.entropy, ten[5]));
  ASSERT_TRUE(Same(s.saturationPressure, ten[6]));
  ASSERT_TRUE(Same(s.thermalConductivity, ten[7]));
  ASSERT_TRUE(Same(s.saturationTemperature, ten[8]));
  ASSERT_TRUE(Same(s.dynamicViscosity, ten[9]));
}

TEST(StateAndTheTenFunctions, AgreeBitForBitOnAGridOfEveryRegion) {
  for (double T = 263.15; T <= 1083.15; T += 2.5) {
    for (double p = -5.0; p <= 1010.0; p += 3.7) {
      ExpectSameAsTheTenFunctions(T, p);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(StateAndTheTenFunctions, AgreeBitForBitOnBoundariesAndOddStates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::pair<double, double>> states = {{623.1501, 165.2918},
                                                   {647.096, 220.64},
                                                   {630.0, 900.0},
                                                   {648.0, 200.0},
                                                   {863.15, B23Pressure(863.15)},
                                                   {1073.15, 1000.0},
                                                   {273.15, 1000.0},
                                                   {273.15, 0.00611213},
                                                   {nan, 1.0},
                                                   {1.0, nan},
                                                   {373.15, 1.0132500000164},
                                                   {300.0, 1e-300},
                                                   {623.2, 4.9406564584124654e-324}};
  for (double T = 273.15; T <= 623.15; T += 7.0) states.emplace_back(T, SaturationPressure(T));
  for (double T = 623.15; T <= 863.15; T += 4.0) {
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
