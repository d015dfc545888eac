// Surface tension against the values that the IAPWS formula gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/digits.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

// Checks SurfaceTension against four printed values to five digits, then at both ends of its
// temperature range, where a step outside must give -1.0.
struct TensionCase {
  double T;      // K
  double sigma;  // mN/m, as printed
};

const TensionCase kPrinted[] = {
    {273.16, 75.646},
    {298.15, 71.972},
    {373.15, 58.912},
    {573.15, 14.360},
};

TEST(SurfaceTension, MatchesThePrintedValues) {
  for (const TensionCase& c : kPrinted) {
    // The function's result is scaled by 1000 to compare with the table's mN/m.
    EXPECT_TRUE(SameDigits(1000.0 * SurfaceTension(c.T), c.sigma, 5)) << c.T << " K";
  }
}

TEST(SurfaceTension, VanishesAtTheCriticalPointAndEndsWithTheSaturationLine) {
  EXPECT_EQ(SurfaceTension(647.096), 0.0);
  EXPECT_GT(SurfaceTension(647.0959), 0.0);
  EXPECT_GT(SurfaceTension(273.15), SurfaceTension(273.16));
  // Both ends belong to the range: 273.15 and 647.096 give a tension, 0.0001 K beyond them gives
  // -1.0, as does NaN.
  for (double T : {273.1499, 647.0961, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(SurfaceTension(T), -1.0) << T;
  }
}

}  // namespace
}  // namespace vapomatic
