// Comparison of a computed value with a published one to its printed digits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace vapomatic::test {

// x rounded to `digits` significant digits, as text.
inline std::string Rounded(double x, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
  return text;
}

// Passes when actual and expected agree once both are rounded to `digits`
// significant digits.
inline ::testing::AssertionResult SameDigits(double actual, double expected, int digits = 9) {
  if (Rounded(actual, digits) == Rounded(expected, digits)) return ::testing::AssertionSuccess();
  char full[64];
  std::snprintf(full, sizeof full, "%.17g", actual);
  return ::testing::AssertionFailure()
         << full << " is " << Rounded(actual, digits) << ", expected " << Rounded(expected, digits);
}

}  // namespace vapomatic::test
