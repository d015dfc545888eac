/*
 * Looks up units of measure by the text a person types, holds the conversion factors for each
 * quantity, and writes the lists and messages that tell a user which units exist. Two sets stand
 * side by side: the window's temperature and pressure rules, and the tables of all quantities, one
 * per Quantity, whose first row is the base unit. The tables are computed and checked at compile
 * time, then reached through kTables by the Quantity's position. FindUnit trims the text and
 * returns a pointer to a table row, which a UnitChoice can hold because the tables last as long as
 * the program. Unit systems name their rows by symbol, and ChoiceOf resolves those symbols against
 * the same tables.
 */
#include "app/units.hpp"

#include <algorithm>

namespace vapomatic::units {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";

// The result is a view into the caller's text, so it must not outlive it. For " bar " the first
// non-blank is at 1 and the last at 3, which gives a length of 3 - 1 + 1 = 3; text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Written out rather than taken from the C library, so that the locale has no say and the function
// can run at compile time. 'K' (75) becomes 'k' (107).
constexpr char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Letter case is ignored for the ASCII letters only; "°" and other bytes of
// UTF-8 compare as they are.
bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

// A window unit answers to its name or to one of its aliases; the tables further down also have a
// symbol, which NamesUnit compares as well.
template <typename Unit>
bool Names(const Unit& unit, std::string_view text) {
  return SameText(unit.name, text) ||
         std::ranges::any_of(unit.aliases,
                             [text](std::string_view alias) { return SameText(alias, text); });
}

// The first matching row wins, so the table's order decides if two rows share a name. The pointer
// refers to the table passed in, not to a copy.
template <typename Unit, std::size_t N>
const Unit* Find(const std::array<Unit, N>& table, std::string_view text) {
  for (const Unit& unit : table) {
    if (Names(unit, text)) return &unit;
  }
  return nullptr;
}

template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& names) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

// True if the rows marked inWindow are exactly the first M and stand in the same order as the
// names. The test i < M comes before names[i] is read, so the longer table never indexes past the
// shorter list.
template <typename Unit, std::size_t N, std::size_t M>
constexpr bool WindowRowsFirst(const std::array<Unit, N>& table,
                               const std::array<std::string_view, M>& names) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].inWindow != (i < M) || (i < M && table[i].name != names[i])) return false;
  }
  return true;
}

// A row moved or renamed in one list but not in the other stops the build here, so a position in
// the window's list of names is also the row's position in the table.
static_assert(WindowRowsFirst(TemperatureTable, TemperatureUnits));
static_assert(WindowRowsFirst(PressureTable, PressureUnits));

}  // namespace

// The identity, which gives the kelvin a function of the same form as the other scales have.
double KelvinToKelvin(double value) { return value; }
double CelsiusToKelvin(double value) { return value + 273.15; }
// 5 / 9 is evaluated as a floating-point division, as the window always has.
double FahrenheitToKelvin(double value) { return (value - 32.0) * (5.0 / 9.0) + 273.15; }
// Rankine's factor is this constant, not 5/9, and has no offset.
double RankineToKelvin(double value) { return value * 0.55555555555554; }

// The inverses of the window's rules, with the same constants.
double KelvinToCelsius(double kelvin) { return kelvin - 273.15; }
// The steps of FahrenheitToKelvin undone in reverse order: 373.15 K gives 100 / (5/9) + 32 = 212
// °F. The offset has to come off before the scaling and the 32 go on after it.
double KelvinToFahrenheit(double kelvin) { return (kelvin - 273.15) / (5.0 / 9.0) + 32.0; }
// Divides by the same shortened constant that RankineToKelvin multiplies by, so that there and
// back agree. It is about 3 parts in 10^14 below 5/9, so results can differ in the last digits
// from those of the table of all units below, which uses 5/9.
double KelvinToRankine(double kelvin) { return kelvin / 0.55555555555554; }

// Blanks around the text are ignored; a null pointer means that no row has the name.
const TemperatureUnit* FindTemperatureUnit(std::string_view text) {
  return Find(TemperatureTable, Trim(text));
}

const PressureUnit* FindPressureUnit(std::string_view text) {
  text = Trim(text);
  // Letter case is ignored, except that "mPa" is the millipascal, 1e-9 of
  // the megapascal: taking it as MPa would be a wrong result shown as right.
  if (text == "mPa") return nullptr;
  // The refusal above is for that exact spelling. "mpa" still comes here and is compared without
  // regard to letter case.
  return Find(PressureTable, text);
}

std::string WindowTemperatureNames() { return Joined(TemperatureUnits); }
std::string WindowPressureNames() { return Joined(PressureUnits); }

namespace {

// Writes each name in quotes with its aliases in brackets after it, as in "bar" ("bara"). The
// alias text doubles as the flag for the first one: while it is empty the separator is the opening
// bracket, and a unit without aliases gets no brackets.
template <typename Unit, std::size_t N>
std::string NamesAndAliases(const std::array<Unit, N>& table) {
  std::string list;
  for (const Unit& unit : table) {
    if (!list.empty()) list += ", ";
    list.append("\"").append(unit.name).append("\"");
    std::string aliases;
    for (const std::string_view alias : unit.aliases) {
      aliases.append(aliases.empty() ? " (" : ", ").append("\"").append(alias).append("\"");
    }
    if (!aliases.empty()) list.append(aliases).append(")");
  }
  return list;
}

}  // namespace

std::string AllTemperatureNames() { return NamesAndAliases(TemperatureTable); }
std::string AllPressureNames() { return NamesAndAliases(PressureTable); }

}  // namespace vapomatic::units

// ---------------------------------------------------------------------------
// Every quantity's units.

namespace vapomatic::units {
namespace {

using Long = long double;

// The exact definitions, from which every factor is computed in long double
// and then rounded once to a double.
constexpr Long kPound = 0.45359237L;                  // kg
constexpr Long kFoot = 0.3048L;                       // m
constexpr Long kInch = 0.0254L;                       // m
constexpr Long kBtu = 1055.05585262L;                 // J (International Table)
// The force that standard gravity, 9.80665 m/s^2, gives one pound-mass: about 4.44822 N.
constexpr Long kPoundForce = kPound * 9.80665L;       // N
// About 4.44822 / 0.00064516 = 6894.757 Pa. Dividing by 1e5 gives bar for the pressure table, by
// 1e6 gives MPa for the compressibility table.
constexpr Long kPsi = kPoundForce / (kInch * kInch);  // Pa
// The size of one degree Rankine or Fahrenheit in kelvins. It has no offset, so it suits units
// "per degree" and not Fahrenheit temperatures.
constexpr Long kRankine = 5.0L / 9.0L;                // K
constexpr Long kHour = 3600.0L;                       // s

// The one place where a computed factor loses precision. Rounding the pound or the foot earlier
// would let the errors add up through the products and quotients.
constexpr double Rounded(Long exact) { return static_cast<double>(exact); }

// The count has to match the names listed. Too many names do not compile, but too few leave empty
// ones at the end, which would match an empty text. The rows refer to these arrays through a span,
// so they need static storage.
template <std::size_t N>
using NameList = std::array<std::string_view, N>;

// A unit that is factor base units.
constexpr Unit Times(Quantity q, std::string_view name, std::string_view symbol,
                     std::span<const std::string_view> aliases, Long factor) {
  // The last four values are the factor, the divisor, the offset and the gauge flag. A value is
  // taken to the base unit by (value + offset) * factor / divisor, as the Fahrenheit row shows.
  return {q, name, symbol, aliases, Rounded(factor), 1.0, 0.0, false};
}
// A unit that is the base unit divided by divisor.
constexpr Unit Per(Quantity q, std::string_view name, std::string_view symbol,
                   std::span<const std::string_view> aliases, Long divisor) {
  // Keeps the divisor as it is instead of storing its reciprocal: 1e5 is exact as a double and
  // 1e-5 is not, so a value in Pa is divided by an exact number and rounded once.
  return {q, name, symbol, aliases, 1.0, Rounded(divisor), 0.0, false};
}
// Marks a copy of the row and leaves its scale alone: psig has the same factor as psi and an
// offset of 0. The flag is what tells the two apart, so code that converts a pressure has to look
// at it.
constexpr Unit Gauge(Unit unit) {
  unit.gauge = true;
  return unit;
}

// Temperature, in K.
constexpr NameList<2> kKelvinNames = {"Kelvin", "degK"};
constexpr NameList<3> kCelsiusNames = {"C", "degC", "Celsius"};
constexpr NameList<3> kFahrenheitNames = {"F", "degF", "Fahrenheit"};
constexpr NameList<3> kRankineNames = {"R", "degR", "Rankine"};
// The offset is added before the scaling, in the unit's own degrees: 212 °F gives (212 + 459.67) ×
// 5 / 9 = 373.15 K. The 5 and 9 are kept apart because both are exact as doubles and their
// quotient is not.
constexpr std::array kTemperature = {
    Unit{Quantity::Temperature, "kelvin", "K", kKelvinNames},
    Unit{Quantity::Temperature, "degree Celsius", "°C", kCelsiusNames, 1.0, 1.0, 273.15},
    // K = (°F + 459.67) × 5/9
    Unit{Quantity::Temperature, "degree Fahrenheit", "°F", kFahrenheitNames, 5.0, 9.0, 459.67},
    Unit{Quantity::Temperature, "degree Rankine", "°R", kRankineNames, 5.0, 9.0},
};

// Pressure, in bar.
constexpr NameList<1> kBarNames = {"bara"};
constexpr NameList<2> kMbarNames = {"hPa", "millibar"};
constexpr NameList<2> kPsiNames = {"lbf/in^2", "lbf/in2"};
constexpr NameList<1> kMmHgNames = {"mm Hg"};
constexpr NameList<1> kTorrNames = {"torrs"};
constexpr NameList<1> kBargNames = {"bar(g)"};
constexpr NameList<1> kPsigNames = {"psi(g)"};
// "psi" and "psia" are the same unit, about 0.0689476 bar, in two rows, so that the symbol chosen
// is the one shown. The mmHg and the torr differ by about 1.4 parts in 10^7, so neither can be an
// alias of the other.
constexpr std::array kPressure = {
    Unit{Quantity::Pressure, "bar", "bar", kBarNames},
    Per(Quantity::Pressure, "pascal", "Pa", {}, 1e5L),
    Per(Quantity::Pressure, "kilopascal", "kPa", {}, 100.0L),
    Times(Quantity::Pressure, "megapascal", "MPa", {}, 10.0L),
    Per(Quantity::Pressure, "millibar", "mbar", kMbarNames, 1000.0L),
    Times(Quantity::Pressure, "standard atmosphere", "atm", {}, 1.01325L),
    Times(Quantity::Pressure, "pound-force per square inch", "psi", kPsiNames, kPsi / 1e5L),
    Times(Quantity::Pressure, "pound-force per square inch absolute", "psia", {}, kPsi / 1e5L),
    // The conventional millimetre of mercury, not the torr.
    Times(Quantity::Pressure, "millimetre of mercury", "mmHg", kMmHgNames, 133.322387415L / 1e5L),
    Times(Quantity::Pressure, "torr", "torr", kTorrNames, 1.01325L / 760.0L),
    Gauge({Quantity::Pressure, "bar gauge", "barg", kBargNames}),
    Gauge(Per(Quantity::Pressure, "kilopascal gauge", "kPag", {}, 100.0L)),
    Gauge(Times(Quantity::Pressure, "pound-force per square inch gauge", "psig", kPsigNames,
                kPsi / 1e5L)),
};

// Density, in kg/m^3.
constexpr NameList<2> kKgM3Names = {"kg/m3", "kg/m³"};
constexpr NameList<5> kGCm3Names = {"g/cm3", "g/cm³", "kg/L", "g/mL", "kg/dm^3"};
constexpr NameList<5> kLbFt3Names = {"lbm/ft3", "lbm/ft³", "lb/ft^3", "lb/ft3", "lb/cu ft"};
// One lbm/ft^3 is 0.45359237 / 0.3048^3, about 16.0185 kg/m^3.
constexpr std::array kDensity = {
    Unit{Quantity::Density, "kilogram per cubic metre", "kg/m^3", kKgM3Names},
    Times(Quantity::Density, "gram per cubic centimetre", "g/cm^3", kGCm3Names, 1000.0L),
    Times(Quantity::Density, "pound-mass per cubic foot", "lbm/ft^3", kLbFt3Names,
          kPound / (kFoot * kFoot * kFoot)),
};

// Specific volume, in m^3/kg.
constexpr NameList<2> kM3KgNames = {"m3/kg", "m³/kg"};
constexpr NameList<4> kCm3GNames = {"cm3/g", "cm³/g", "L/kg", "mL/g"};
constexpr NameList<4> kFt3LbNames = {"ft3/lbm", "ft³/lbm", "ft^3/lb", "ft3/lb"};
// The reciprocals of the density units, with the pound and the cubic foot changing places: one
// ft^3/lbm is about 0.062428 m^3/kg.
constexpr std::array kVolume = {
    Unit{Quantity::SpecificVolume, "cubic metre per kilogram", "m^3/kg", kM3KgNames},
    Per(Quantity::SpecificVolume, "cubic centimetre per gram", "cm^3/g", kCm3GNames, 1000.0L),
    Times(Quantity::SpecificVolume, "cubic foot per pound-mass", "ft^3/lbm", kFt3LbNames,
          kFoot* kFoot* kFoot / kPound),
};

// Specific energy (internal energy, enthalpy), in kJ/kg.
constexpr NameList<1> kBtuLbNames = {"Btu/lb"};
// The Btu is given in joules, so its row divides by 1000 to reach the kJ of the base unit; leaving
// that out would make the factor 1000 times too large.
constexpr std::array kEnergy = {
    Unit{Quantity::SpecificEnergy, "kilojoule per kilogram", "kJ/kg", {}},
    Per(Quantity::SpecificEnergy, "joule per kilogram", "J/kg", {}, 1000.0L),
    Times(Quantity::SpecificEnergy, "megajoule per kilogram", "MJ/kg", {}, 1000.0L),
    // 1 Btu/lbm = 2.326 kJ/kg exactly: the IT Btu is defined so.
    Times(Quantity::SpecificEnergy, "British thermal unit per pound-mass", "Btu/lbm", kBtuLbNames,
          kBtu / kPound / 1000.0L),
    Times(Quantity::SpecificEnergy, "kilocalorie (IT) per kilogram", "kcal/kg", {}, 4.1868L),
};

// Specific entropy and heat capacity, in kJ/(kg K).
constexpr NameList<4> kKJKgKNames = {"kJ/kg/K", "kJ/(kg·K)", "kJ/(kg*K)", "kJ/kgK"};
constexpr NameList<4> kJKgKNames = {"J/kg/K", "J/(kg·K)", "J/(kg*K)", "J/kgK"};
// Spellings with °F stand beside those with °R because a heat capacity is per degree of
// difference, and a difference of 1 °F equals one of 1 °R.
constexpr NameList<8> kBtuLbRNames = {"Btu/(lbm R)",  "Btu/lbm/R",   "Btu/(lb °R)", "Btu/(lb R)",
                                      "Btu/(lbm °F)", "Btu/(lbm F)", "Btu/lbm/F",   "Btu/lbm-R"};
constexpr NameList<1> kKcalKgKNames = {"kcal/kg/K"};
constexpr std::array kEntropy = {
    Unit{Quantity::SpecificEntropy, "kilojoule per kilogram kelvin", "kJ/(kg K)", kKJKgKNames},
    Per(Quantity::SpecificEntropy, "joule per kilogram kelvin", "J/(kg K)", kJKgKNames, 1000.0L),
    // 1 Btu/(lbm °R) = 4.1868 kJ/(kg K) exactly.
    Times(Quantity::SpecificEntropy, "British thermal unit per pound-mass degree Rankine",
          "Btu/(lbm °R)", kBtuLbRNames, kBtu / (kPound * kRankine) / 1000.0L),
    Times(Quantity::SpecificEntropy, "kilocalorie (IT) per kilogram kelvin", "kcal/(kg K)",
          kKcalKgKNames, 4.1868L),
};

// Speed of sound, in m/s.
constexpr NameList<1> kKmhNames = {"kph"};
constexpr NameList<1> kFtsNames = {"fps"};
// Kilometres per hour are held as a divisor, so 36 km/h gives 36 / 3.6 = 10 m/s.
constexpr std::array kSpeed = {
    Unit{Quantity::SpeedOfSound, "metre per second", "m/s", {}},
    Per(Quantity::SpeedOfSound, "kilometre per hour", "km/h", kKmhNames, 3.6L),
    Times(Quantity::SpeedOfSound, "foot per second", "ft/s", kFtsNames, kFoot),
};

// Dynamic viscosity, in Pa s.
constexpr NameList<4> kPasNames = {"Pa·s", "Pa*s", "Pas", "kg/(m s)"};
// The centipoise can be an alias since it equals the millipascal second: 0.01 of a poise, which is
// itself 0.1 Pa s.
constexpr NameList<4> kMPasNames = {"mPa·s", "mPa*s", "cP", "centipoise"};
constexpr NameList<4> kUPasNames = {"uPa s", "µPa·s", "uPa·s", "micropascal second"};
constexpr NameList<1> kPoiseNames = {"poise"};
constexpr NameList<3> kLbFtHNames = {"lb/(ft h)", "lbm/ft/h", "lbm/(ft hr)"};
constexpr NameList<2> kLbFtSNames = {"lb/(ft s)", "lbm/ft/s"};
constexpr NameList<1> kLbfSFt2Names = {"lbf s/ft2"};
// Two kinds of pound meet here. The pound-mass rows use kPound, and lbm/(ft h) is about
// 0.000413379 Pa s; the last row uses kPoundForce, and lbf s/ft^2 is about 47.88 Pa s.
constexpr std::array kViscosity = {
    Unit{Quantity::DynamicViscosity, "pascal second", "Pa s", kPasNames},
    Per(Quantity::DynamicViscosity, "millipascal second", "mPa s", kMPasNames, 1e3L),
    Per(Quantity::DynamicViscosity, "micropascal second", "µPa s", kUPasNames, 1e6L),
    Per(Quantity::DynamicViscosity, "poise", "P", kPoiseNames, 10.0L),
    Times(Quantity::DynamicViscosity, "pound-mass per foot hour", "lbm/(ft h)", kLbFtHNames,
          kPound / (kFoot * kHour)),
    Times(Quantity::DynamicViscosity, "pound-mass per foot second", "lbm/(ft s)", kLbFtSNames,
          kPound / kFoot),
    Times(Quantity::DynamicViscosity, "pound-force second per square foot", "lbf s/ft^2",
          kLbfSFt2Names, kPoundForce / (kFoot * kFoot)),
};

// Kinematic viscosity, in m^2/s.
constexpr NameList<2> kM2SNames = {"m2/s", "m²/s"};
constexpr NameList<4> kMm2SNames = {"mm2/s", "mm²/s", "cSt", "centistokes"};
constexpr NameList<4> kStokesNames = {"stokes", "cm^2/s", "cm2/s", "cm²/s"};
constexpr NameList<2> kFt2SNames = {"ft2/s", "ft²/s"};
constexpr NameList<3> kFt2HNames = {"ft2/h", "ft²/h", "ft^2/hr"};
// One ft^2/h is 0.09290304 / 3600, about 2.58064e-5 m^2/s.
constexpr std::array kKinematic = {
    Unit{Quantity::KinematicViscosity, "square metre per second", "m^2/s", kM2SNames},
    Per(Quantity::KinematicViscosity, "square millimetre per second", "mm^2/s", kMm2SNames, 1e6L),
    Per(Quantity::KinematicViscosity, "stokes", "St", kStokesNames, 1e4L),
    Times(Quantity::KinematicViscosity, "square foot per second", "ft^2/s", kFt2SNames,
          kFoot* kFoot),
    Times(Quantity::KinematicViscosity, "square foot per hour", "ft^2/h", kFt2HNames,
          kFoot* kFoot / kHour),
};

// Thermal conductivity, in W/(m K).
constexpr NameList<4> kWMKNames = {"W/m/K", "W/(m·K)", "W/(m*K)", "W/mK"};
constexpr NameList<1> kMWMKNames = {"mW/m/K"};
constexpr NameList<5> kBtuHFtFNames = {"Btu/(h ft F)", "Btu/(hr ft °F)", "Btu/(hr ft F)",
                                       "Btu/h/ft/F", "Btu/(h ft °R)"};
// The degree is in the denominator, so kRankine divides: 1055.05585262 / (3600 × 0.3048 × 5/9) =
// 1055.05585262 / 609.6, about 1.73073 W/(m K).
constexpr std::array kConductivity = {
    Unit{Quantity::ThermalConductivity, "watt per metre kelvin", "W/(m K)", kWMKNames},
    Per(Quantity::ThermalConductivity, "milliwatt per metre kelvin", "mW/(m K)", kMWMKNames,
        1000.0L),
    Times(Quantity::ThermalConductivity, "British thermal unit per hour foot degree Fahrenheit",
          "Btu/(h ft °F)", kBtuHFtFNames, kBtu / (kHour * kFoot * kRankine)),
};

// Thermal diffusivity, in m^2/s.
constexpr NameList<2> kMm2SDiffusivityNames = {"mm2/s", "mm²/s"};
constexpr NameList<2> kCm2SNames = {"cm2/s", "cm²/s"};
constexpr std::array kDiffusivity = {
    Unit{Quantity::ThermalDiffusivity, "square metre per second", "m^2/s", kM2SNames},
    Per(Quantity::ThermalDiffusivity, "square millimetre per second", "mm^2/s",
        kMm2SDiffusivityNames, 1e6L),
    Per(Quantity::ThermalDiffusivity, "square centimetre per second", "cm^2/s", kCm2SNames, 1e4L),
    Times(Quantity::ThermalDiffusivity, "square foot per second", "ft^2/s", kFt2SNames,
          kFoot* kFoot),
    Times(Quantity::ThermalDiffusivity, "square foot per hour", "ft^2/h", kFt2HNames,
          kFoot* kFoot / kHour),
};

// Surface tension, in N/m.
constexpr NameList<1> kMNmNames = {"dyn/cm"};
// The pound here is a force: one lbf/ft is about 14.5939 N/m, and one lbf/in is twelve times that.
constexpr std::array kSurfaceTension = {
    Unit{Quantity::SurfaceTension, "newton per metre", "N/m", {}},
    Per(Quantity::SurfaceTension, "millinewton per metre", "mN/m", kMNmNames, 1000.0L),
    Times(Quantity::SurfaceTension, "pound-force per foot", "lbf/ft", {}, kPoundForce / kFoot),
    Times(Quantity::SurfaceTension, "pound-force per inch", "lbf/in", {}, kPoundForce / kInch),
};

// Expansion coefficient, in 1/K. A difference of 1 °R is 5/9 K, so a
// coefficient per °R is 9/5 of the same per K.
constexpr NameList<3> kPerKNames = {"K^-1", "1/°C", "1/C"};
constexpr NameList<4> kPerRNames = {"1/R", "°R^-1", "1/°F", "1/F"};
constexpr std::array kExpansion = {
    Unit{Quantity::Expansion, "per kelvin", "1/K", kPerKNames},
    Unit{Quantity::Expansion, "per degree Rankine", "1/°R", kPerRNames, 9.0, 5.0},
};

// Compressibility, in 1/MPa.
constexpr NameList<1> kPerMPaNames = {"MPa^-1"};
constexpr NameList<1> kPerPsiNames = {"1/psia"};
// Being reciprocals of pressures, these scale the other way: 1 MPa is 10 bar, so 1/bar is 10 per
// MPa. One psi is about 0.00689476 MPa, which as a divisor makes 1/psi about 145.038 per MPa.
constexpr std::array kCompressibility = {
    Unit{Quantity::Compressibility, "per megapascal", "1/MPa", kPerMPaNames},
    Times(Quantity::Compressibility, "per bar", "1/bar", {}, 10.0L),
    Times(Quantity::Compressibility, "per kilopascal", "1/kPa", {}, 1e3L),
    Times(Quantity::Compressibility, "per pascal", "1/Pa", {}, 1e6L),
    Per(Quantity::Compressibility, "per standard atmosphere", "1/atm", {}, 0.101325L),
    Per(Quantity::Compressibility, "per pound-force per square inch", "1/psi", kPerPsiNames,
        kPsi / 1e6L),
};

// A pure number: the quality, the Prandtl number, the isentropic exponent.
constexpr std::array kDimensionless = {
    Unit{Quantity::Dimensionless, "pure number", "", {}},
};

// True if all rows carry the table's own quantity and the first row is the base unit itself: scale
// 1, no offset, not gauge. UnitChoice and BaseQuotientSymbol take the first row as the base unit
// without looking further.
template <typename Table>
constexpr bool AllOf(const Table& table, Quantity quantity) {
  for (const Unit& unit : table) {
    if (unit.quantity != quantity) return false;
  }
  return table.front().factor == 1.0 && table.front().divisor == 1.0 &&
         table.front().offset == 0.0 && !table.front().gauge;
}

// These check each table by itself, not its place in kTables. A new Quantity needs its table there
// at the same position as its enumerator, since the lookups index by that position.
static_assert(AllOf(kTemperature, Quantity::Temperature));
static_assert(AllOf(kPressure, Quantity::Pressure));
static_assert(AllOf(kDensity, Quantity::Density));
static_assert(AllOf(kVolume, Quantity::SpecificVolume));
static_assert(AllOf(kEnergy, Quantity::SpecificEnergy));
static_assert(AllOf(kEntropy, Quantity::SpecificEntropy));
static_assert(AllOf(kSpeed, Quantity::SpeedOfSound));
static_assert(AllOf(kViscosity, Quantity::DynamicViscosity));
static_assert(AllOf(kKinematic, Quantity::KinematicViscosity));
static_assert(AllOf(kConductivity, Quantity::ThermalConductivity));
static_assert(AllOf(kDiffusivity, Quantity::ThermalDiffusivity));
static_assert(AllOf(kSurfaceTension, Quantity::SurfaceTension));
static_assert(AllOf(kExpansion, Quantity::Expansion));
static_assert(AllOf(kCompressibility, Quantity::Compressibility));
static_assert(AllOf(kDimensionless, Quantity::Dimensionless));

// In the order of Quantity.
const std::array<std::span<const Unit>, kQuantityCount> kTables = {
    kTemperature, kPressure,       kDensity,   kVolume,          kEnergy,
    kEntropy,     kSpeed,          kViscosity, kKinematic,       kConductivity,
    kDiffusivity, kSurfaceTension, kExpansion, kCompressibility, kDimensionless,
};

bool NamesUnit(const Unit& unit, std::string_view text) {
  return SameText(unit.symbol, text) || SameText(unit.name, text) ||
         std::ranges::any_of(unit.aliases,
                             [text](std::string_view alias) { return SameText(alias, text); });
}

// "mPa" for "MPa": the same text but a milli prefix written where the unit
// has a mega one, which letter case alone must not turn into a factor of
// 10^9.
bool MilliForMega(const Unit& unit, std::string_view text) {
  // Looks at the first capital M of the symbol. In "1/MPa" it is at 2, so the text "1/mPa" is
  // caught too; a symbol without one, such as "mPa s", can't match.
  const auto mega = unit.symbol.find('M');
  if (mega == std::string_view::npos || text.size() != unit.symbol.size()) return false;
  std::string milli(unit.symbol);
  milli[mega] = 'm';
  // Compared with letter case, so "mPa" is caught and "mpa" is not; the latter goes on to be read
  // as MPa.
  return text == milli;
}

}  // namespace

// The first unit of the span is the base unit. The quantity is used as an index with no range
// check, so it has to be one of the enumerators.
std::span<const Unit> UnitsOf(Quantity quantity) noexcept {
  return kTables[static_cast<std::size_t>(quantity)];
}

const Unit* FindUnit(Quantity quantity, std::string_view text) noexcept {
  text = Trim(text);
  for (const Unit& unit : UnitsOf(quantity)) {
    // This pass has to finish before names are compared, because the comparison without letter
    // case below would accept "mPa" as MPa. The whole lookup ends here, so no later row is tried.
    if (MilliForMega(unit, text)) return nullptr;
  }
  // The symbol as written first: "P" is the poise, whatever else "p" may be.
  for (const Unit& unit : UnitsOf(quantity)) {
    if (unit.symbol == text) return &unit;
  }
  for (const Unit& unit : UnitsOf(quantity)) {
    // Symbols in another letter case, names and aliases come last, and the first row in table
    // order wins.
    if (NamesUnit(unit, text)) return &unit;
  }
  return nullptr;
}

// Asks each quantity in turn, so a text gives at most one unit per quantity, in the order of
// kQuantities. "mm2/s" gives two: one of kinematic viscosity and one of thermal diffusivity.
std::vector<const Unit*> UnitsNamed(std::string_view text) {
  std::vector<const Unit*> found;
  for (const QuantityInfo& info : kQuantities) {
    if (info.quantity == Quantity::Dimensionless) continue;
    if (const Unit* unit = FindUnit(info.quantity, text)) found.push_back(unit);
  }
  return found;
}

std::string UnitList(Quantity quantity, bool quoted) {
  auto shown = [quoted](std::string_view name) {
    // A name with a blank in it is quoted even when quotes weren't asked for, since "kJ/(kg K)"
    // would otherwise read as two words in a list or on a command line.
    const bool quote = quoted || name.find(' ') != std::string_view::npos;
    std::string text;
    if (quote) text += '"';
    text.append(name);
    if (quote) text += '"';
    return text;
  };
  std::string list;
  for (const Unit& unit : UnitsOf(quantity)) {
    if (!list.empty()) list += ", ";
    list += shown(unit.symbol);
    std::string others;
    auto add = [&](std::string_view name) {
      // An alias spelled exactly like the symbol would be listed twice; one that differs in letter
      // case is kept.
      if (name == unit.symbol) return;
      others.append(others.empty() ? " (" : ", ").append(shown(name));
    };
    for (const std::string_view alias : unit.aliases) add(alias);
    if (!others.empty()) list.append(others).append(")");
  }
  return list;
}

// Meant for text that FindUnit has rejected for this quantity. It tells a unit of some other
// quantity from a text that names no unit at all, then lists the units that would do.
std::string NoUnitMessage(Quantity quantity, std::string_view text) {
  const std::string_view quantityName = InfoOf(quantity).name;
  std::string message;
  const std::vector<const Unit*> others = UnitsNamed(text);
  if (others.empty()) {
    message.append("unknown ").append(quantityName).append(" unit \"").append(text).append("\"");
  } else {
    message.append("\"").append(text).append("\" is a unit of ");
    for (std::size_t i = 0; i < others.size(); ++i) {
      // Commas between the names and "and" before the last, so three read "a, b and c" and two
      // read "a and b".
      if (i > 0) message.append(i + 1 == others.size() ? " and " : ", ");
      message.append(InfoOf(others[i]->quantity).name);
    }
    message.append(", not of ").append(quantityName);
  }
  message.append("; the units of ").append(quantityName).append(", in any letter case: ");
  return message.append(UnitList(quantity, true));
}

std::string QuantityKeys() {
  std::string keys;
  for (const QuantityInfo& info : kQuantities) {
    if (info.quantity == Quantity::Dimensionless) continue;
    if (!keys.empty()) keys += ", ";
    keys += info.key;
  }
  return keys;
}

// The factor for a derivative's unit, from the two scales alone. Offsets play no part because a
// derivative is a ratio of differences, so °C counts like K here.
double QuotientFactor(const Unit& of, const Unit& per) noexcept {
  // Units with the scale of their base, such as °C over bar, give exactly 1 with no arithmetic,
  // and values in them stay unchanged to the last digit.
  if (of.factor == of.divisor && per.factor == per.divisor) return 1.0;
  return static_cast<double>(PerBaseUnit(of) / PerBaseUnit(per));
}

namespace {

// A symbol as a part of a quotient: "(kJ/kg)" where it is one itself.
void AppendQuotientPart(std::string_view symbol, std::string& text) {
  // A blank counts as well as a slash, since it stands for a product: "Pa s" becomes "(Pa s)".
  // Without brackets "kJ/kg/bar" would leave open what is divided by what.
  const bool compound = symbol.find_first_of("/ ") != std::string_view::npos;
  if (compound) text += '(';
  text.append(symbol);
  if (compound) text += ')';
}

}  // namespace

std::string QuotientSymbol(const Unit& of, const Unit& per) {
  std::string symbol;
  AppendQuotientPart(of.symbol, symbol);
  symbol += '/';
  AppendQuotientPart(per.symbol, symbol);
  return symbol;
}

std::string_view BaseQuotientSymbol(Quantity of, Quantity per) noexcept {
  // Built once, at the first call, for each pair of quantities, including pairs that no output
  // uses. The function returns a view, so the strings behind it have to outlive the call, and the
  // static array sees to that.
  static const std::array<std::array<std::string, kQuantityCount>, kQuantityCount> kSymbols = [] {
    std::array<std::array<std::string, kQuantityCount>, kQuantityCount> symbols;
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
      for (std::size_t j = 0; j < kQuantityCount; ++j) {
        symbols[i][j] = QuotientSymbol(kTables[i].front(), kTables[j].front());
      }
    }
    return symbols;
  }();
  return kSymbols[static_cast<std::size_t>(of)][static_cast<std::size_t>(per)];
}

UnitChoice::UnitChoice() {
  // Starts with the base unit of each quantity, which is the same choice as the "si" system below.
  // No entry is left null, even if nothing is set afterwards.
  for (std::size_t i = 0; i < kQuantityCount; ++i) units_[i] = &kTables[i].front();
}

// The symbols stand in the order of Quantity, because ChoiceOf takes them by position; that is why
// "m^2/s" appears twice, for kinematic viscosity and for thermal diffusivity. Each has to be
// spelled exactly as in its table.
const std::array<UnitSystem, 3> kUnitSystems = {{
    {"si",
     "the library's units",
     {"K", "bar", "kg/m^3", "m^3/kg", "kJ/kg", "kJ/(kg K)", "m/s", "Pa s", "m^2/s", "W/(m K)",
      "m^2/s", "N/m", "1/K", "1/MPa", ""}},
    {"si-celsius",
     "°C and MPa for the state, the rest as si",
     {"°C", "MPa", "kg/m^3", "m^3/kg", "kJ/kg", "kJ/(kg K)", "m/s", "Pa s", "m^2/s", "W/(m K)",
      "m^2/s", "N/m", "1/K", "1/MPa", ""}},
    {"us",
     "US customary, as in ASME steam tables",
     {"°F", "psia", "lbm/ft^3", "ft^3/lbm", "Btu/lbm", "Btu/(lbm °R)", "ft/s", "lbm/(ft h)",
      "ft^2/h", "Btu/(h ft °F)", "ft^2/h", "lbf/ft", "1/°R", "1/psi", ""}},
}};

// Blanks around the name and its letter case are ignored, so " US " finds "us"; an unknown name
// gives a null pointer.
const UnitSystem* FindUnitSystem(std::string_view name) noexcept {
  name = Trim(name);
  for (const UnitSystem& system : kUnitSystems) {
    if (SameText(system.name, name)) return &system;
  }
  return nullptr;
}

std::string SymbolsOf(const UnitSystem& system) {
  std::string list;
  for (std::size_t i = 0; i < system.symbols.size(); ++i) {
    const std::string_view symbol = system.symbols[i];
    // The pure number has no symbol to show, and an empty entry would leave a stray comma in the
    // list.
    if (symbol.empty()) continue;
    // m^2/s is both viscosity's and diffusivity's: listed once.
    if (std::find(system.symbols.begin(), system.symbols.begin() + static_cast<std::ptrdiff_t>(i),
                  symbol) != system.symbols.begin() + static_cast<std::ptrdiff_t>(i)) {
      continue;
    }
    if (!list.empty()) list += ", ";
    list += symbol;
  }
  return list;
}

std::string UnitSystemNames() {
  std::string names;
  for (const UnitSystem& system : kUnitSystems) {
    if (!names.empty()) names += ", ";
    names += system.name;
  }
  return names;
}

UnitChoice ChoiceOf(const UnitSystem& system) {
  UnitChoice choice;
  for (const QuantityInfo& info : kQuantities) {
    const std::string_view symbol = system.symbols[static_cast<std::size_t>(info.quantity)];
    for (const Unit& unit : UnitsOf(info.quantity)) {
      // Compared exactly, unlike what a person types. A symbol that matches no row leaves the base
      // unit that the constructor put there, with no error, so a misspelled symbol in a system
      // would go unnoticed here.
      if (unit.symbol == symbol) choice.Set(unit);
    }
  }
  return choice;
}

// Matches the short key or the full name, ignoring letter case and surrounding blanks. The result
// is empty if neither fits; symbols of outputs, such as "h", are not looked at here.
std::optional<Quantity> FindQuantity(std::string_view key) noexcept {
  key = Trim(key);
  for (const QuantityInfo& info : kQuantities) {
    if (SameText(info.key, key) || SameText(info.name, key)) return info.quantity;
  }
  return std::nullopt;
}

}  // namespace vapomatic::units
