// How the front ends write numbers: by default the shortest text that reads
// back to the same double, in the C locale, so that a file of results
// carries every bit the engine computed; or correctly rounded to a number
// of significant digits; with a decimal point or a decimal comma.
#pragma once

#include <string>

namespace vapomatic::app {

inline constexpr int kMostDigits = 17;  // enough for every double

struct NumberFormat {
  // Significant digits, 1 to kMostDigits; 0 for the shortest round trip.
  int digits = 0;
  char decimalSeparator = '.';  // or ','
};

// Appends the shortest round-trip form of value ("373.15", "1.2e-05",
// "-1"); at most 24 characters ("-2.2250738585072014e-308").
void AppendShortest(double value, std::string& text);

// Appends value correctly rounded to digits significant digits (1 to
// kMostDigits), without trailing zeros, in fixed notation where its
// exponent lies from -5 to digits - 1 and in scientific notation elsewhere,
// as printf's %g: 273.15999999999997 to 6 digits is "273.16", 3200 "3200",
// 1.23456789e-7 "1.23457e-07". Exact, not an approximation of the
// rounding: the digits are those of the decimal expansion of the double.
void AppendSignificant(double value, int digits, std::string& text);

// Appends value in the format: AppendShortest or AppendSignificant, the
// decimal point replaced by the separator.
void AppendNumber(double value, const NumberFormat& format, std::string& text);

}  // namespace vapomatic::app
