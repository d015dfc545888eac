// The texts of the state layer's errors: which input crossed which limit.
#pragma once

#include <string_view>

#include "vapomatic/state.hpp"

namespace vapomatic::detail {

using Input = StateError::Input;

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
