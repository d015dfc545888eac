// The one table of units of temperature and pressure, shared by the window
// and the batch tool: names, the other texts that name a unit, and the
// conversion to and from the engine's kelvin and bar. Free of Qt.
//
// A unit text is looked up with blanks around it ignored and in any letter
// case ("celsius", " Bar ", "MMHG"), among the unit's name and its aliases
// ("mmHg" for "mm Hg", "°C"). A text that names no unit is no unit: the
// lookup says so rather than guessing one.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vapomatic::units {

struct TemperatureUnit {
  std::string_view name;    // as the window lists it, or the unit's own name
  std::string_view symbol;  // for a column heading: "K", "°C", ...
  std::span<const std::string_view> aliases;
  bool inWindow;  // one of the window's list entries
  double (*toKelvin)(double value);
  double (*fromKelvin)(double kelvin);
};

struct PressureUnit {
  std::string_view name;
  std::string_view symbol;
  std::span<const std::string_view> aliases;
  bool inWindow;
  // The pressure in bar is the number times factor, divided by divisor:
  // the window's units multiply by its own factor, while the pascal divides
  // by 1e5 (which 1e-5 as a double would not give to the last digit), so
  // that both ways round once.
  double factor;
  double divisor = 1.0;
};

// The window's rules, kept to their last digit (see units.cpp).
double KelvinToKelvin(double value);
double CelsiusToKelvin(double value);
double FahrenheitToKelvin(double value);
double RankineToKelvin(double value);
double KelvinToCelsius(double kelvin);
double KelvinToFahrenheit(double kelvin);
double KelvinToRankine(double kelvin);

inline constexpr std::array<std::string_view, 2> KelvinAliases = {"K", "degK"};
inline constexpr std::array<std::string_view, 3> CelsiusAliases = {"C", "°C", "degC"};
inline constexpr std::array<std::string_view, 3> FahrenheitAliases = {"F", "°F", "degF"};
inline constexpr std::array<std::string_view, 3> RankineAliases = {"R", "°R", "degR"};

// The window's four first, in its order.
inline constexpr std::array<TemperatureUnit, 4> TemperatureTable = {{
    {"Kelvin", "K", KelvinAliases, true, &KelvinToKelvin, &KelvinToKelvin},
    {"Celsius", "°C", CelsiusAliases, true, &CelsiusToKelvin, &KelvinToCelsius},
    {"Fahrenheit", "°F", FahrenheitAliases, true, &FahrenheitToKelvin, &KelvinToFahrenheit},
    {"Rankine", "°R", RankineAliases, true, &RankineToKelvin, &KelvinToRankine},
}};

inline constexpr std::array<std::string_view, 1> MmHgAliases = {"mmHg"};
inline constexpr std::array<std::string_view, 1> TorrAliases = {"torr"};

// The window's six first, in its order; then the units it does not list.
// The factors of "atm", "mm Hg", "psi" and "torrs" are the window's own,
// which differ from the defined values in their last digits: "atm" is not
// 1.01325, and "mm Hg" is the torr (101325/760 Pa), not 133.322387415 Pa.
inline constexpr std::array<PressureUnit, 8> PressureTable = {{
    {"Bar", "bar", {}, true, 1.0},
    {"atm", "atm", {}, true, 1.0132500000164},
    {"mm Hg", "mmHg", MmHgAliases, true, 0.0013332236845521},
    {"kPa", "kPa", {}, true, 0.01},
    {"psi", "psi", {}, true, 0.068947572932926},
    {"torrs", "torr", TorrAliases, true, 0.0013332236845521},
    {"MPa", "MPa", {}, false, 10.0},
    {"Pa", "Pa", {}, false, 1.0, 1e5},
}};

inline constexpr const TemperatureUnit& Kelvin = TemperatureTable[0];
inline constexpr const PressureUnit& Bar = PressureTable[0];

// The entries of the window's two unit lists, in the order it offers them.
inline constexpr std::array<std::string_view, 4> TemperatureUnits = {"Kelvin", "Celsius",
                                                                     "Fahrenheit", "Rankine"};
inline constexpr std::array<std::string_view, 6> PressureUnits = {"Bar", "atm", "mm Hg",
                                                                  "kPa", "psi", "torrs"};

// The unit a text names, or nullptr when it names none.
const TemperatureUnit* FindTemperatureUnit(std::string_view text);
const PressureUnit* FindPressureUnit(std::string_view text);

inline double ToKelvin(double value, const TemperatureUnit& unit) { return unit.toKelvin(value); }
inline double FromKelvin(double kelvin, const TemperatureUnit& unit) {
  return unit.fromKelvin(kelvin);
}
inline double ToBar(double value, const PressureUnit& unit) {
  return value * unit.factor / unit.divisor;
}
inline double FromBar(double bar, const PressureUnit& unit) {
  return bar * unit.divisor / unit.factor;
}

// "Bar, atm, mm Hg, kPa, psi, torrs": the window's names, for a message.
std::string WindowTemperatureNames();
std::string WindowPressureNames();

// Every name a command line takes, with its aliases, for a message:
// "\"Kelvin\" (\"K\", \"degK\"), \"Celsius\" (\"C\", ...), ...".
std::string AllTemperatureNames();
std::string AllPressureNames();

}  // namespace vapomatic::units
