// The units of every quantity, shared by every front end, free of Qt.
//
// Two parts:
// - The window's units of temperature and pressure (TemperatureTable,
//   PressureTable), with the window's own factors kept to their last digit;
//   the window (and only the window) converts with them.
// - One table per quantity (UnitsOf) with the conversions from the exact
//   definitions of the units (1 lbm = 0.45359237 kg, 1 ft = 0.3048 m,
//   1 in = 0.0254 m, 1 Btu (IT) = 1055.05585262 J, 1 lbf = 0.45359237 kg ×
//   9.80665 m/s², 1 psi = 1 lbf/in², 1 cP = 1 mPa s, °R = K × 9/5,
//   °F = °R − 459.67), the unit systems "si", "si-celsius" and "us", and
//   gauge pressures. The batch tool, the chart tool, the Python package and
//   any other front end read and write every quantity through these.
//
// A unit text is looked up with blanks around it ignored and in any letter
// case ("celsius", " Bar ", "MMHG"), among the unit's name and its aliases
// ("mmHg" for "mm Hg", "°C"). A text that names no unit is no unit: the
// lookup says so rather than guessing one.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/quantities.hpp"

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

// ---------------------------------------------------------------------------
// Every quantity's units, from their exact definitions.

// One unit of one quantity. A value v in this unit is, in the quantity's base
// unit (the library's: K, bar, kg/m^3, kJ/kg, ...),
//   base = (v + offset) × factor / divisor       (+ the atmosphere if gauge)
// Factors and divisors are the doubles nearest the exact definitions, one
// of them 1 wherever the definition allows, so that a conversion rounds as
// few times as it can (the kilopascal divides by 100 rather than multiply
// by 0.01, which is no double).
struct Unit {
  Quantity quantity;
  std::string_view name;                      // "degree Fahrenheit", for a list a person reads
  std::string_view symbol;                    // "°F": as a column header and a list write it
  std::span<const std::string_view> aliases;  // other texts that name it
  double factor = 1.0;
  double divisor = 1.0;
  double offset = 0.0;  // temperatures only
  // A gauge pressure, measured from the atmosphere: reading one adds the
  // atmospheric pressure, writing one takes it away.
  bool gauge = false;
};

// The atmosphere gauge pressures are measured from unless a front end is
// told another: 1.01325 bar.
inline constexpr double kStandardAtmosphere = 1.01325;

// The units of a quantity; the first is its base unit.
[[nodiscard]] std::span<const Unit> UnitsOf(Quantity quantity) noexcept;
[[nodiscard]] inline const Unit& BaseUnit(Quantity quantity) noexcept {
  return UnitsOf(quantity).front();
}

// The unit of that quantity a text names: its symbol, its name or an alias,
// in any letter case (ASCII letters), blanks around it ignored; nullptr
// for none. A text that takes a mega prefix for a milli one ("mPa") names
// nothing rather than the megapascal.
[[nodiscard]] const Unit* FindUnit(Quantity quantity, std::string_view text) noexcept;

// Every unit of every quantity that a text names, for a message that says
// which quantity a unit is of ("psi is a unit of pressure").
[[nodiscard]] std::vector<const Unit*> UnitsNamed(std::string_view text);

// "K (Kelvin, degK), °C (C, degC, Celsius), ...": a quantity's units for a
// help text or an error message, each symbol followed by its aliases (the
// units' long names are found too, but not listed); a name with a blank in
// it in double quotes ("mm Hg"), or every name when quoted.
[[nodiscard]] std::string UnitList(Quantity quantity, bool quoted = false);

// Why a text names no unit of the quantity, for a message: "unknown
// specific energy unit \"x\"" or "\"psi\" is a unit of pressure, not of
// specific energy", then "; the units of specific energy, in any letter
// case: ..." with the quantity's units.
[[nodiscard]] std::string NoUnitMessage(Quantity quantity, std::string_view text);

// Conversions to and from the base unit; atmosphere (in bar) for a gauge
// pressure.
[[nodiscard]] inline double ToBase(double value, const Unit& unit,
                                   double atmosphere = kStandardAtmosphere) noexcept {
  // No offset is no addition: -0 + 0 would be +0.
  const double shifted = unit.offset == 0.0 ? value : value + unit.offset;
  const double base = shifted * unit.factor / unit.divisor;
  return unit.gauge ? base + atmosphere : base;
}
[[nodiscard]] inline double FromBase(double base, const Unit& unit,
                                     double atmosphere = kStandardAtmosphere) noexcept {
  if (unit.gauge) base -= atmosphere;
  return base * unit.divisor / unit.factor - unit.offset;
}

// From one unit to another of the same quantity, through the base unit.
[[nodiscard]] inline double Convert(double value, const Unit& from, const Unit& to,
                                    double atmosphere = kStandardAtmosphere) noexcept {
  if (&from == &to) return value;
  return FromBase(ToBase(value, from, atmosphere), to, atmosphere);
}

// ---------------------------------------------------------------------------
// The unit of a partial derivative (dX/dY): X's unit over Y's.
//
// A derivative is a ratio of differences, so only the slopes of the two
// units' scales count: an offset (°C, °F) and the atmosphere of a gauge
// pressure drop out of a difference. 1 K/bar is 1.8 °F/bar and 1 °C/bar.

// How many of the unit one base unit's difference is: 1.8 for °F and °R, 1
// for °C, 1e5 for Pa; a gauge pressure's as its absolute unit's.
[[nodiscard]] constexpr long double PerBaseUnit(const Unit& unit) noexcept {
  return static_cast<long double>(unit.divisor) / static_cast<long double>(unit.factor);
}

// What a derivative in the base units (K/bar) is multiplied by to be in of's
// unit over per's (°F/psi): PerBaseUnit(of) / PerBaseUnit(per), worked out
// in long double from the units' factors and rounded once. Exactly 1 for
// two base units, so that a derivative in the library's units is written
// as it is.
[[nodiscard]] double QuotientFactor(const Unit& of, const Unit& per) noexcept;

// A derivative in the base units, in of's unit over per's, and back.
[[nodiscard]] inline double QuotientFromBase(double base, const Unit& of,
                                             const Unit& per) noexcept {
  return base * QuotientFactor(of, per);
}
[[nodiscard]] inline double QuotientToBase(double value, const Unit& of, const Unit& per) noexcept {
  return value / QuotientFactor(of, per);
}

// The symbol of of's unit over per's: "°F/psi", "K/bar", "(kJ/kg)/bar",
// "(kg/m^3)/(kJ/kg)", "(kJ/(kg K))/K". A symbol that is itself a quotient or
// a product (a "/" or a blank in it) stands in parentheses, so that the text
// reads one way only.
[[nodiscard]] std::string QuotientSymbol(const Unit& of, const Unit& per);

// The same of two quantities' base units ("K/bar"), as a text that lives as
// long as the program.
[[nodiscard]] std::string_view BaseQuotientSymbol(Quantity of, Quantity per) noexcept;

// A unit for every quantity, and the atmosphere of its gauge pressures: how
// a front end reads and writes numbers. By default the base units.
class UnitChoice {
 public:
  UnitChoice();

  [[nodiscard]] const Unit& operator[](Quantity quantity) const noexcept {
    return *units_[static_cast<std::size_t>(quantity)];
  }
  // unit takes the place of its quantity's unit.
  void Set(const Unit& unit) noexcept { units_[static_cast<std::size_t>(unit.quantity)] = &unit; }

  [[nodiscard]] double Atmosphere() const noexcept { return atmosphere_; }
  void SetAtmosphere(double bar) noexcept { atmosphere_ = bar; }

  [[nodiscard]] double ToBase(double value, Quantity quantity) const noexcept {
    return units::ToBase(value, (*this)[quantity], atmosphere_);
  }
  [[nodiscard]] double FromBase(double base, Quantity quantity) const noexcept {
    return units::FromBase(base, (*this)[quantity], atmosphere_);
  }

  // A derivative of a quantity of by a quantity per, from the base units
  // (K/bar) to the chosen ones (°F/psi) and back; the symbol of its unit.
  [[nodiscard]] double QuotientFromBase(double base, Quantity of, Quantity per) const noexcept {
    return units::QuotientFromBase(base, (*this)[of], (*this)[per]);
  }
  [[nodiscard]] double QuotientToBase(double value, Quantity of, Quantity per) const noexcept {
    return units::QuotientToBase(value, (*this)[of], (*this)[per]);
  }
  [[nodiscard]] std::string QuotientSymbol(Quantity of, Quantity per) const {
    return units::QuotientSymbol((*this)[of], (*this)[per]);
  }

  friend bool operator==(const UnitChoice&, const UnitChoice&) = default;

 private:
  std::array<const Unit*, kQuantityCount> units_;
  double atmosphere_ = kStandardAtmosphere;
};

// A named set of units, one per quantity, by their symbols.
struct UnitSystem {
  std::string_view name;                                 // "si", "si-celsius", "us"
  std::string_view description;                          // for a help text
  std::array<std::string_view, kQuantityCount> symbols;  // in the order of Quantity
};

extern const std::array<UnitSystem, 3> kUnitSystems;

// The system of that name (any letter case), or nullptr.
[[nodiscard]] const UnitSystem* FindUnitSystem(std::string_view name) noexcept;

// "temperature, pressure, density, ...": the keys of the quantities that
// have units.
[[nodiscard]] std::string QuantityKeys();

// "K, bar, kg/m^3, ...": a system's units, each once, in the order of
// Quantity.
[[nodiscard]] std::string SymbolsOf(const UnitSystem& system);

// "si, si-celsius, us".
[[nodiscard]] std::string UnitSystemNames();

// The units of a system.
[[nodiscard]] UnitChoice ChoiceOf(const UnitSystem& system);

// The quantity a key names, for "--unit KEY=UNIT": the quantity's key
// ("energy") or its name ("specific energy"), in any letter case.
[[nodiscard]] std::optional<Quantity> FindQuantity(std::string_view key) noexcept;

}  // namespace vapomatic::units
