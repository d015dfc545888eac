// The texts of the state layer's errors: which input crossed which limit.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "vapomatic/state.hpp"

namespace vapomatic::detail {

using Input = StateError::Input;

// "temperature", "pressure", ...: the input as a message names it.
[[nodiscard]] std::string_view NameOf(Input input) noexcept;

// " K", " bar", " kJ/kg", ...: its unit with the blank before it; "" for the
// quality.
[[nodiscard]] std::string_view UnitOf(Input input) noexcept;

// The significant digits of the numbers in a message: an input is written
// as given, the shortest text that reads back as the same double (so that an
// input a hair above a limit never reads as the limit itself: "pressure
// 1000.0000000000002 bar is above 1000 bar"); a limit found by the equations
// to six. The longest message, two inputs such as -1.2345678901234567e-300
// and the longest words, fits an error's buffer with room.
inline constexpr int kLimitDigits = 6;

// A message of a few words and numbers built in a fixed buffer: nothing
// allocates, nothing throws.
class Message {
 public:
  Message& operator<<(std::string_view text) noexcept;
  Message& Given(double value) noexcept { return Number(value, 0); }
  Message& Limit(double value) noexcept { return Number(value, kLimitDigits); }

  [[nodiscard]] std::string_view text() const noexcept { return {text_.data(), length_}; }

 private:
  Message& Number(double value, int digits) noexcept;

  std::array<char, 160> text_{};
  std::size_t length_ = 0;
};

// "temperature is not a number"
[[nodiscard]] StateError NotANumber(Input input) noexcept;

// "pressure 1200 bar is above 1000 bar", with the context, if any, after it
// (" at temperatures above 1073.15 K").
[[nodiscard]] StateError AboveLimit(Input input, double value, double limit,
                                    std::string_view context = {}) noexcept;

// "temperature 250 K is below 273.15 K"
[[nodiscard]] StateError BelowLimit(Input input, double value, double limit,
                                    std::string_view context = {}) noexcept;

// For an excluded lower limit: "pressure 0 bar is not above 0 bar".
[[nodiscard]] StateError NotAboveLimit(Input input, double value, double limit) noexcept;

// Inside the range, but no state: "no saturated densities found at 640 K",
// the input's value and unit after the text.
[[nodiscard]] StateError NoSolution(Input input, std::string_view text, double value) noexcept;

// The same at a temperature and a pressure (the input is the pressure):
// "no region 3 density found at 650 K and 300 bar".
[[nodiscard]] StateError NoSolutionAt(std::string_view text, double T, double p) noexcept;

}  // namespace vapomatic::detail
