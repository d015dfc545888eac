// The window's unit tables and the conversion of its two inputs to the
// engine's units. Free of Qt, so that the batch tool converts with the very
// same code and constants.
#pragma once

#include <array>
#include <string_view>

namespace vapomatic::units {

// The entries of the two unit lists, in the order the window offers them.
inline constexpr std::array<std::string_view, 4> TemperatureUnits = {"Kelvin", "Celsius",
                                                                     "Fahrenheit", "Rankine"};
inline constexpr std::array<std::string_view, 6> PressureUnits = {"Bar", "atm", "mm Hg",
                                                                  "kPa", "psi", "torrs"};

// The unit text is matched exactly (whole text, case-sensitive, no trimming);
// a text that matches no row is taken as bar or kelvin, as the window does.
double PressureToBar(double value, std::string_view unit);
double TemperatureToKelvin(double value, std::string_view unit);

}  // namespace vapomatic::units
