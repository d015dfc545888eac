#include "app/numbers.hpp"

#include <charconv>

namespace vapomatic::app {

void AppendShortest(double value, std::string& text) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

}  // namespace vapomatic::app
