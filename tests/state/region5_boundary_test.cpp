// Regions 2 and 5 meet at 1073.15 K. IF97 permits inconsistencies between
// neighbouring regions of 0.05 % in v, 0.2 kJ/kg in h and 0.2 J/(kg K) in s
// along their boundary; the state crosses it at 1073.15 K.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

struct Differences {
  double volume = 0.0;    // relative
  double enthalpy = 0.0;  // kJ/kg
  double entropy = 0.0;   // kJ/(kg K)
};

TEST(Region5Boundary, AgreesWithRegion2WithinIf97Consistency) {
  const double T = 1073.15;
  const double above = std::nextafter(T, 2000.0);
  Differences largest;
  for (double p = 1e-3; p <= 500.0; p = p < 1.0 ? p * 1.2 : p + 0.5) {
    SCOPED_TRACE(::testing::Message() << p << " bar");
    const StateResult region2 = StateFromTP(T, p);
    const StateResult region5 = StateFromTP(above, p);
    ASSERT_TRUE(region2 && region5);
    ASSERT_EQ(region2->region, 2);
    ASSERT_EQ(region5->region, 5);
    largest.volume = std::max(largest.volume,
                              std::fabs(region5->specificVolume / region2->specificVolume - 1.0));
    largest.enthalpy = std::max(largest.enthalpy, std::fabs(region5->enthalpy - region2->enthalpy));
    largest.entropy = std::max(largest.entropy, std::fabs(region5->entropy - region2->entropy));
  }
  EXPECT_LE(largest.volume, 5e-4);
  EXPECT_LE(largest.enthalpy, 0.2);
  EXPECT_LE(largest.entropy, 0.2e-3);
  RecordProperty("largest_relative_volume_difference", std::to_string(largest.volume));
  RecordProperty("largest_enthalpy_difference_kJ_per_kg", std::to_string(largest.enthalpy));
  RecordProperty("largest_entropy_difference_kJ_per_kg_K", std::to_string(largest.entropy));
}

}  // namespace
}  // namespace vapomatic
