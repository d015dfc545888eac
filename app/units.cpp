#include "app/units.hpp"

namespace vapomatic::units {

double PressureToBar(double value, std::string_view unit) {
  // The factors are the program's own, kept to their last digit: "atm" is
  // not 1.01325, and "torrs" shares the factor of "mm Hg".
  if (unit == "atm") return value * 1.0132500000164;
  if (unit == "mm Hg") return value * 0.0013332236845521;
  if (unit == "kPa") return value * 0.01;
  if (unit == "psi") return value * 0.068947572932926;
  if (unit == "torrs") return value * 0.0013332236845521;
  return value;
}

double TemperatureToKelvin(double value, std::string_view unit) {
  if (unit == "Celsius") return value + 273.15;
  // Rankine's factor is this constant, not 5/9, and has no offset.
  if (unit == "Rankine") return value * 0.55555555555554;
  if (unit == "Fahrenheit") return (value - 32.0) * (5.0 / 9.0) + 273.15;
  return value;
}

}  // namespace vapomatic::units
