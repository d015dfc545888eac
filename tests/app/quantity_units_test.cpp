// Every quantity's units against their definitions: 1 lbm = 0.45359237 kg,
// 1 ft = 0.3048 m, 1 in = 0.0254 m, 1 Btu (IT) = 1055.05585262 J,
// 1 lbf = 0.45359237 kg × 9.80665 m/s², 1 psi = 1 lbf/in², 1 atm = 101 325 Pa,
// 1 torr = 101 325/760 Pa, 1 mmHg = 133.322387415 Pa, 1 cP = 1 mPa s,
// 1 kcal (IT) = 4.1868 kJ, T/K = t/°C + 273.15 = (t/°F + 459.67) × 5/9 =
// t/°R × 5/9. References in long double, computed here from the
// definitions, not from the table; each row states the difference it
// accepts, in units in the last place of the double nearest the definition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/units.hpp"

namespace vapomatic::units {
namespace {

using Long = long double;

// These constants hold each customary unit in kilograms, metres, joules, newtons or pascals, so
// the rows below still have to scale them to the quantity's base unit. kPsi works out at about
// 6894.757 Pa, and dividing it by 1e5 gives the 0.06894757 bar of the psi rows.
constexpr Long kLb = 0.45359237L;
constexpr Long kFt = 0.3048L;
constexpr Long kIn = 0.0254L;
constexpr Long kBtu = 1055.05585262L;
constexpr Long kLbf = kLb * 9.80665L;
constexpr Long kPsi = kLbf / (kIn * kIn);
constexpr Long kR = 5.0L / 9.0L;  // K per °R
constexpr Long kH = 3600.0L;

// Rounds x to a double and measures the gap to the next double of larger magnitude, so the sign
// does not matter and zero gives the smallest subnormal. Tolerances built on it scale with the
// number: 2^-52 at 1, and twice that at 2.
Long Ulp(Long x) {
  const auto d = static_cast<double>(x);
  return static_cast<Long>(std::nextafter(std::abs(d), std::numeric_limits<double>::infinity())) -
         std::abs(d);
}

// The offset is added before scaling, so it is in the unit's own degrees: 32 °F gives (32 +
// 459.67) × 5/9 = 273.15 K. A row does not say whether a pressure is gauge, which is why barg has
// the same numbers as bar; the conversion test takes that from the unit itself.
struct Definition {
  Quantity quantity;
  const char* symbol;
  Long base;         // one unit, in the quantity's base unit
  Long offset = 0;   // base = (value + offset) × base
  int accepted = 0;  // ulps between the stored factor and the definition
};

// Every unit of every table; the base units first.
const Definition kDefinitions[] = {
    {Quantity::Temperature, "K", 1},
    {Quantity::Temperature, "°C", 1, 273.15L},
    {Quantity::Temperature, "°F", kR, 459.67L},
    {Quantity::Temperature, "°R", kR},
    {Quantity::Pressure, "bar", 1},
    {Quantity::Pressure, "Pa", 1e-5L},
    {Quantity::Pressure, "kPa", 1e-2L},
    {Quantity::Pressure, "MPa", 10},
    {Quantity::Pressure, "mbar", 1e-3L},
    {Quantity::Pressure, "atm", 1.01325L},
    {Quantity::Pressure, "psi", kPsi / 1e5L},
    {Quantity::Pressure, "psia", kPsi / 1e5L},
    {Quantity::Pressure, "mmHg", 133.322387415L / 1e5L},
    {Quantity::Pressure, "torr", 101325.0L / 760.0L / 1e5L},
    {Quantity::Pressure, "barg", 1},
    {Quantity::Pressure, "kPag", 1e-2L},
    {Quantity::Pressure, "psig", kPsi / 1e5L},
    {Quantity::Density, "kg/m^3", 1},
    {Quantity::Density, "g/cm^3", 1000},
    {Quantity::Density, "lbm/ft^3", kLb / (kFt * kFt * kFt)},
    {Quantity::SpecificVolume, "m^3/kg", 1},
    {Quantity::SpecificVolume, "cm^3/g", 1e-3L},
    {Quantity::SpecificVolume, "ft^3/lbm", kFt* kFt* kFt / kLb},
    {Quantity::SpecificEnergy, "kJ/kg", 1},
    {Quantity::SpecificEnergy, "J/kg", 1e-3L},
    {Quantity::SpecificEnergy, "MJ/kg", 1e3L},
    {Quantity::SpecificEnergy, "Btu/lbm", kBtu / kLb / 1000},
    {Quantity::SpecificEnergy, "kcal/kg", 4.1868L},
    {Quantity::SpecificEntropy, "kJ/(kg K)", 1},
    {Quantity::SpecificEntropy, "J/(kg K)", 1e-3L},
    {Quantity::SpecificEntropy, "Btu/(lbm °R)", kBtu / (kLb * kR) / 1000},
    {Quantity::SpecificEntropy, "kcal/(kg K)", 4.1868L},
    {Quantity::SpeedOfSound, "m/s", 1},
    {Quantity::SpeedOfSound, "km/h", 1 / 3.6L},
    {Quantity::SpeedOfSound, "ft/s", kFt},
    {Quantity::DynamicViscosity, "Pa s", 1},
    {Quantity::DynamicViscosity, "mPa s", 1e-3L},
    {Quantity::DynamicViscosity, "µPa s", 1e-6L},
    {Quantity::DynamicViscosity, "P", 0.1L},
    {Quantity::DynamicViscosity, "lbm/(ft h)", kLb / (kFt * kH)},
    {Quantity::DynamicViscosity, "lbm/(ft s)", kLb / kFt},
    {Quantity::DynamicViscosity, "lbf s/ft^2", kLbf / (kFt * kFt)},
    {Quantity::KinematicViscosity, "m^2/s", 1},
    {Quantity::KinematicViscosity, "mm^2/s", 1e-6L},
    {Quantity::KinematicViscosity, "St", 1e-4L},
    {Quantity::KinematicViscosity, "ft^2/s", kFt* kFt},
    {Quantity::KinematicViscosity, "ft^2/h", kFt* kFt / kH},
    {Quantity::ThermalConductivity, "W/(m K)", 1},
    {Quantity::ThermalConductivity, "mW/(m K)", 1e-3L},
    {Quantity::ThermalConductivity, "Btu/(h ft °F)", kBtu / (kH * kFt * kR)},
    {Quantity::ThermalDiffusivity, "m^2/s", 1},
    {Quantity::ThermalDiffusivity, "mm^2/s", 1e-6L},
    {Quantity::ThermalDiffusivity, "cm^2/s", 1e-4L},
    {Quantity::ThermalDiffusivity, "ft^2/s", kFt* kFt},
    {Quantity::ThermalDiffusivity, "ft^2/h", kFt* kFt / kH},
    {Quantity::SurfaceTension, "N/m", 1},
    {Quantity::SurfaceTension, "mN/m", 1e-3L},
    {Quantity::SurfaceTension, "lbf/ft", kLbf / kFt},
    {Quantity::SurfaceTension, "lbf/in", kLbf / kIn},
    {Quantity::Expansion, "1/K", 1},
    {Quantity::Expansion, "1/°R", 1 / kR},
    {Quantity::Compressibility, "1/MPa", 1},
    {Quantity::Compressibility, "1/bar", 10},
    {Quantity::Compressibility, "1/kPa", 1e3L},
    {Quantity::Compressibility, "1/Pa", 1e6L},
    {Quantity::Compressibility, "1/atm", 1 / 0.101325L},
    {Quantity::Compressibility, "1/psi", 1e6L / kPsi},
    {Quantity::Dimensionless, "", 1},
};

// Throws where the lookup finds nothing, so a misspelt or removed symbol fails the test with its
// name in the message instead of dereferencing a null pointer.
const Unit& Named(Quantity quantity, std::string_view symbol) {
  const Unit* unit = FindUnit(quantity, symbol);
  if (unit == nullptr) throw std::runtime_error("no unit " + std::string(symbol));
  return *unit;
}

TEST(QuantityUnits, EveryFactorIsItsDefinitionWithinTheStatedDifference) {
  std::size_t units = 0;
  // The loop over the rows below would never visit a unit that has no row, so the totals are
  // compared first. Adding a unit to a table therefore means adding its definition here too.
  for (const QuantityInfo& info : kQuantities) units += UnitsOf(info.quantity).size();
  ASSERT_EQ(std::size(kDefinitions), units) << "a unit without its definition here";
  for (const Definition& row : kDefinitions) {
    SCOPED_TRACE(row.symbol);
    const Unit& unit = Named(row.quantity, row.symbol);
    // FindUnit also accepts names and aliases, so this makes sure that the row's text is the
    // unit's own symbol and not another spelling of it.
    EXPECT_EQ(unit.symbol, row.symbol);
    // The division is done in long double so that, where that type is wider than double, it adds
    // no double rounding of its own to the difference being measured.
    const Long stored = static_cast<Long>(unit.factor) / static_cast<Long>(unit.divisor);
    // The factor and the divisor each round once: the ratio is within an
    // ulp and a half of the definition, plus the row's stated difference.
    EXPECT_LE(std::abs(stored - row.base), (1.5L + row.accepted) * Ulp(row.base))
        << "stored " << static_cast<double>(stored);
    // Offsets get no tolerance. The definition is first rounded to double because 459.67 has no
    // exact binary form, and the long double constant could otherwise differ from a correctly
    // stored offset.
    EXPECT_EQ(static_cast<Long>(unit.offset), static_cast<Long>(static_cast<double>(row.offset)));
  }
}

TEST(QuantityUnits, ConversionsAgreeWithTheDefinitionsBothWays) {
  // The values include a negative one, small ones that nearly vanish beside an offset, and
  // 2.5e200, which stays finite even under the largest factor here, 1e6.
  const double values[] = {1, 0.5, 3, 14.5, 100, 1e-3, 1e5, -3, 373.15, 2.5e200};
  for (const Definition& row : kDefinitions) {
    SCOPED_TRACE(row.symbol);
    const Unit& unit = Named(row.quantity, row.symbol);
    for (const double value : values) {
      SCOPED_TRACE(value);
      // A gauge unit counts from the atmosphere, which is added after scaling because it is in
      // bar: 14.5 barg is expected to be 14.5 + 1.01325 = 15.51325 bar.
      const Long gauge = unit.gauge ? kStandardAtmosphere : 0;
      // With a double value and a long double offset the whole sum is in long double: 100 °F gives
      // 559.67 × 5/9, about 310.928 K.
      const Long expected = (value + row.offset) * row.base + gauge;
      const double base = ToBase(value, unit);
      // An offset or an atmosphere is one more rounding, of a number as
      // large as 459.67 or 1.01325.
      const Long slack = row.offset != 0 || unit.gauge ? 4 * Ulp(row.offset + gauge) : 0;
      // Units with neither offset nor atmosphere have zero slack and must agree within three ulps
      // of the result alone.
      EXPECT_LE(std::abs(base - expected), 3 * Ulp(expected) + slack);
      // The way back starts from the rounded base, so it carries the error of both directions,
      // hence twice the slack, divided by row.base to bring it into the unit's own scale. Without
      // it 0.001 °C would fail: 273.151 K is rounded at the size of 273, far more coarsely than an
      // ulp of 0.001.
      EXPECT_LE(std::abs(FromBase(base, unit) - value), 3 * Ulp(value) + 2 * slack / row.base);
    }
  }
}

// Equality without tolerance guards the split into factor and divisor. 1e-5 is no exact double but
// 1e5 is, and 1055.05585262 / 0.45359237 is exactly 2326 J/kg, so one Btu/lbm has to give the
// double 2.326.
TEST(QuantityUnits, ExactWhereTheDefinitionsAre) {
  EXPECT_EQ(ToBase(1e5, Named(Quantity::Pressure, "Pa")), 1.0);
  EXPECT_EQ(ToBase(100, Named(Quantity::Pressure, "kPa")), 1.0);
  EXPECT_EQ(ToBase(1, Named(Quantity::SpecificEnergy, "Btu/lbm")), 2.326);
  EXPECT_EQ(ToBase(1, Named(Quantity::SpecificEntropy, "Btu/(lbm °R)")), 4.1868);
  EXPECT_EQ(ToBase(1, Named(Quantity::DynamicViscosity, "cP")), 1e-3);
  EXPECT_EQ(ToBase(0, Named(Quantity::Temperature, "°C")), 273.15);
  EXPECT_EQ(FromBase(273.15, Named(Quantity::Temperature, "°C")), 0.0);
  EXPECT_EQ(ToBase(491.67, Named(Quantity::Temperature, "°R")), 273.15);
  EXPECT_EQ(ToBase(0, Named(Quantity::Pressure, "barg")), 1.01325);
  // The optional third argument is the local atmosphere in bar and replaces the standard one: 0
  // psig at 0.9 bar is 0.9 bar absolute, and below 1.5 bar less 0.5 bar is 1 barg.
  EXPECT_EQ(ToBase(0, Named(Quantity::Pressure, "psig"), 0.9), 0.9);
  EXPECT_EQ(FromBase(1.5, Named(Quantity::Pressure, "barg"), 0.5), 1.0);
  // The base unit passes every number on as it is, -0 and NaN too.
  EXPECT_TRUE(std::signbit(FromBase(-0.0, BaseUnit(Quantity::Density))));
  EXPECT_TRUE(std::isnan(ToBase(std::nan(""), BaseUnit(Quantity::Pressure))));
}

struct Lookup {
  Quantity quantity;
  const char* text;
  const char* symbol;  // of the unit it names; nullptr for none
};

// Letter case and outer blanks are ignored except where case changes the meaning: "mpa" finds the
// megapascal, while "mPa" finds nothing. The quantity limits the search, so "psi" is no unit of
// energy.
TEST(QuantityUnits, NamesSymbolsAndAliasesInAnyLetterCase) {
  const Lookup lookups[] = {
      {Quantity::Temperature, " degree fahrenheit ", "°F"},
      {Quantity::Temperature, "KELVIN", "K"},
      {Quantity::Temperature, "°c", "°C"},
      {Quantity::Pressure, "PSIG", "psig"},
      {Quantity::Pressure, "psi(g)", "psig"},
      {Quantity::Pressure, "Bar", "bar"},
      {Quantity::Pressure, "mm Hg", "mmHg"},
      {Quantity::Pressure, "torrs", "torr"},
      {Quantity::Pressure, "HPA", "mbar"},
      {Quantity::Pressure, "mPa", nullptr},  // the millipascal is no megapascal
      {Quantity::Pressure, "mpa", "MPa"},
      {Quantity::Pressure, "psi", "psi"},
      {Quantity::Density, "LB/FT3", "lbm/ft^3"},
      {Quantity::SpecificEnergy, "btu/lb", "Btu/lbm"},
      {Quantity::SpecificEntropy, "Btu/(lbm R)", "Btu/(lbm °R)"},
      {Quantity::DynamicViscosity, "P", "P"},
      {Quantity::DynamicViscosity, "cp", "mPa s"},
      {Quantity::DynamicViscosity, "CP", "mPa s"},
      {Quantity::KinematicViscosity, "cSt", "mm^2/s"},
      {Quantity::ThermalConductivity, "btu/(h ft f)", "Btu/(h ft °F)"},
      {Quantity::SurfaceTension, "dyn/cm", "mN/m"},
      {Quantity::Compressibility, "1/mPa", nullptr},
      {Quantity::Compressibility, "1/PSIA", "1/psi"},
      {Quantity::SpecificEnergy, "psi", nullptr},
      {Quantity::Pressure, "", nullptr},
      {Quantity::Pressure, "bar bar", nullptr},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(std::string("\"") + lookup.text + "\"");
    const Unit* unit = FindUnit(lookup.quantity, lookup.text);
    if (lookup.symbol == nullptr) {
      // The symbol is read only if the expectation fails, which is when unit is not null.
      EXPECT_EQ(unit, nullptr) << unit->symbol;
    } else {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->symbol, lookup.symbol);
    }
  }
  // No text names two units of one quantity.
  for (const QuantityInfo& info : kQuantities) {
    for (const Unit& unit : UnitsOf(info.quantity)) {
      // Addresses are compared, not symbols, so a text that an earlier unit of the same quantity
      // also answers to would return that other unit and fail here.
      EXPECT_EQ(FindUnit(info.quantity, unit.symbol), &unit) << unit.symbol;
      EXPECT_EQ(FindUnit(info.quantity, unit.name), &unit) << unit.name;
      for (const std::string_view alias : unit.aliases) {
        EXPECT_EQ(FindUnit(info.quantity, alias), &unit) << alias;
      }
    }
  }
}

// UnitsNamed searches across quantities and returns every match. The sizes are asserted before the
// elements are read, and the order is checked as well: kinematic viscosity comes before thermal
// diffusivity.
TEST(QuantityUnits, AUnitOfAnotherQuantityIsFoundAsSuch) {
  const std::vector<const Unit*> psi = UnitsNamed("psi");
  ASSERT_EQ(psi.size(), 1U);
  EXPECT_EQ(psi.front()->quantity, Quantity::Pressure);
  // m^2/s is the unit of two quantities.
  const std::vector<const Unit*> squareMetres = UnitsNamed("m2/s");
  ASSERT_EQ(squareMetres.size(), 2U);
  EXPECT_EQ(squareMetres[0]->quantity, Quantity::KinematicViscosity);
  EXPECT_EQ(squareMetres[1]->quantity, Quantity::ThermalDiffusivity);
  EXPECT_TRUE(UnitsNamed("furlong").empty());
}

TEST(UnitSystems, EverySymbolOfASystemIsAUnitOfItsQuantity) {
  EXPECT_EQ(UnitSystemNames(), "si, si-celsius, us");
  for (const UnitSystem& system : kUnitSystems) {
    SCOPED_TRACE(system.name);
    const UnitChoice choice = ChoiceOf(system);
    for (const QuantityInfo& info : kQuantities) {
      // A system's symbols are indexed by the numeric value of Quantity, so their order must
      // follow the enumeration; inserting or moving a quantity means changing each system's list.
      EXPECT_EQ(choice[info.quantity].symbol,
                system.symbols[static_cast<std::size_t>(info.quantity)])
          << info.name;
      // The symbol alone is not enough: "m^2/s" belongs to both kinematic viscosity and thermal
      // diffusivity, and only the quantity tells which table the unit came from.
      EXPECT_EQ(choice[info.quantity].quantity, info.quantity);
    }
  }
  // A default UnitChoice must equal the si system, so code that chooses nothing works in the base
  // units. The capitals also show that system names ignore case.
  EXPECT_EQ(ChoiceOf(*FindUnitSystem("SI")), UnitChoice());
  const UnitChoice us = ChoiceOf(*FindUnitSystem("us"));
  EXPECT_EQ(us[Quantity::Temperature].symbol, "°F");
  EXPECT_EQ(us[Quantity::Pressure].symbol, "psia");
  EXPECT_EQ(us[Quantity::ThermalConductivity].symbol, "Btu/(h ft °F)");
  const UnitChoice celsius = ChoiceOf(*FindUnitSystem("si-celsius"));
  EXPECT_EQ(celsius[Quantity::Temperature].symbol, "°C");
  EXPECT_EQ(celsius[Quantity::Pressure].symbol, "MPa");
  EXPECT_EQ(celsius[Quantity::Density].symbol, "kg/m^3");
  EXPECT_EQ(FindUnitSystem("imperial"), nullptr);
}

TEST(UnitSystems, QuantitiesByKeyOrName) {
  EXPECT_EQ(FindQuantity("energy"), Quantity::SpecificEnergy);
  EXPECT_EQ(FindQuantity("Specific Energy"), Quantity::SpecificEnergy);
  EXPECT_EQ(FindQuantity("PRESSURE"), Quantity::Pressure);
  EXPECT_EQ(FindQuantity("kinematic_viscosity"), Quantity::KinematicViscosity);
  EXPECT_EQ(FindQuantity("enthalpy"), std::nullopt);  // an output's name, not a quantity's
  std::set<std::string_view> keys;
  // insert reports false for a key already present, so two quantities sharing one key would fail
  // here.
  for (const QuantityInfo& info : kQuantities) EXPECT_TRUE(keys.insert(info.key).second);
}

}  // namespace
}  // namespace vapomatic::units
