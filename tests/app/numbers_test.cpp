// Numbers as the front ends write them: the shortest round trip, or
// correctly rounded to N significant digits, with a point or a comma.
#include "app/numbers.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace vapomatic::app {
namespace {

std::string Significant(double value, int digits) {
  std::string text;
  AppendSignificant(value, digits, text);
  return text;
}

struct Case {
  double value;
  int digits;
  const char* text;
};

TEST(Numbers, SignificantDigitsAreCorrectlyRounded) {
  const Case cases[] = {
      {273.15999999999997, 6, "273.16"},  // 0.01 °C in K
      {3199.999999999998, 6, "3200"},     // an enthalpy given as 3200
      {3199.999999999998, 15, "3200"},
      {3199.999999999998, 16, "3199.999999999998"},
      {0.1, 17, "0.10000000000000001"},  // the double's own digits
      {2.5, 1, "2"},                     // a tie, to even
      {3.5, 1, "4"},
      {0.125, 2, "0.12"},  // 0.125 is exact: a tie
      {0.375, 2, "0.38"},
      {1.005, 3, "1"},  // 1.005 is 1.00499999999999989...: down
      {123456789.0, 3, "1.23e+08"},
      {1.23456789e-7, 6, "1.23457e-07"},
      {-0.000123456, 2, "-0.00012"},
      {-1.0, 6, "-1"},
      {0.0, 3, "0"},
      {99999.5, 5, "1e+05"},
      {std::numeric_limits<double>::denorm_min(), 3, "4.94e-324"},
      {std::numeric_limits<double>::max(), 17, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.digits) + " digits of " + std::to_string(c.value));
    EXPECT_EQ(Significant(c.value, c.digits), c.text);
  }
}

// Across many doubles, every digit count agrees with glibc's %.Ng, which
// rounds the exact binary value, and 17 digits read back to the same double.
TEST(Numbers, SignificantDigitsAgreeWithPrintfAndSeventeenRoundTrip) {
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    double value = 0;
    const std::uint64_t bits = (state >> 1) & 0x7FEFFFFFFFFFFFFFULL;
    std::memcpy(&value, &bits, sizeof value);
    const int digits = 1 + i % 17;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*g", digits, value);
    ASSERT_EQ(Significant(value, digits), expected) << value;
    const std::string full = Significant(value, 17);
    double back = 0;
    std::from_chars(full.data(), full.data() + full.size(), back);
    ASSERT_EQ(back, value) << full;
  }
}

TEST(Numbers, ADecimalCommaReplacesThePointOnly) {
  std::string text = "x;";
  AppendNumber(1234.5, NumberFormat{0, ','}, text);
  EXPECT_EQ(text, "x;1234,5");
  text.clear();
  AppendNumber(1.25e-7, NumberFormat{2, ','}, text);
  EXPECT_EQ(text, "1,2e-07");
  text.clear();
  AppendNumber(273.15999999999997, NumberFormat{}, text);
  EXPECT_EQ(text, "273.15999999999997");  // shortest round trip by default
}

}  // namespace
}  // namespace vapomatic::app
