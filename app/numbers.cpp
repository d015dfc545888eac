#include "app/numbers.hpp"

#include <algorithm>
#include <charconv>

namespace vapomatic::app {

void AppendShortest(double value, std::string& text) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

// std::to_chars with a precision gives the exactly rounded digits (it works
// on the double's exact binary value, as glibc's printf does), ties to even.
void AppendSignificant(double value, int digits, std::string& text) {
  char buffer[48];
  const int precision = std::clamp(digits, 1, kMostDigits);
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  text.append(buffer, result.ptr);
}

void AppendNumber(double value, const NumberFormat& format, std::string& text) {
  const std::size_t start = text.size();
  if (format.digits == 0) {
    AppendShortest(value, text);
  } else {
    AppendSignificant(value, format.digits, text);
  }
  if (format.decimalSeparator != '.') {
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '.',
                 format.decimalSeparator);
  }
}

}  // namespace vapomatic::app
