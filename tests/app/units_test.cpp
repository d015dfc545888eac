// The shared unit table against the published definitions of the units:
// 1 bar = 100 000 Pa; 1 atm = 101 325 Pa; 1 psi = 1 lbf/in² = 6 894.757293168 Pa;
// 1 mm Hg (conventional) = 133.322387415 Pa; 1 torr = 101 325/760 Pa;
// T/K = t/°C + 273.15; T/K = (t/°F + 459.67) × 5/9; T/K = t/°R × 5/9.
// The window's own factors differ from some of these in their last digits on
// purpose; each such row states its difference, so that any other digit is
// still caught. References are computed in long double from the definitions.
#include "app/units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vapomatic::units {
namespace {

using Long = long double;

// One unit in the last place of the double nearest to x.
Long Ulp(Long x) {
  const auto d = static_cast<double>(x);
  return static_cast<Long>(std::nextafter(std::abs(d), std::numeric_limits<double>::infinity())) -
         std::abs(d);
}

const PressureUnit& PressureNamed(std::string_view name) {
  const PressureUnit* unit = FindPressureUnit(name);
  if (unit == nullptr) throw std::runtime_error("no pressure unit " + std::string(name));
  return *unit;
}

const TemperatureUnit& TemperatureNamed(std::string_view name) {
  const TemperatureUnit* unit = FindTemperatureUnit(name);
  if (unit == nullptr) throw std::runtime_error("no temperature unit " + std::string(name));
  return *unit;
}

struct PressureDefinition {
  Long pascals;     // one unit in Pa, as defined
  Long difference;  // the stored factor minus the defined one, in bar
  const char* unit;
  const char* why;
};

const PressureDefinition kPressureDefinitions[] = {
    {1e5L, 0, "Bar", "defined"},
    {1e3L, 0, "kPa", "defined"},
    {1e6L, 0, "MPa", "defined"},
    {1, 0, "Pa", "defined"},
    {101325, 1.64e-11L, "atm", "the window's 1.0132500000164 instead of 1.01325"},
    {6894.757293168L, 1.246e-12L, "psi",
     "the window's 0.068947572932926 instead of 0.06894757293168"},
    {133.322387415L, -1.895979e-10L, "mm Hg",
     "the window's 0.0013332236845521 is the torr to 10 digits, not the conventional mm Hg"},
    {101325.0L / 760.0L, 3.415736842105263e-13L, "torrs",
     "the window's 0.0013332236845521 instead of 101325/760e5 = 0.00133322368421053"},
};

TEST(PressureTable, FactorsAreTheDefinitionsUpToEachRowsStatedDifference) {
  ASSERT_EQ(std::size(kPressureDefinitions), PressureTable.size());
  for (const PressureDefinition& row : kPressureDefinitions) {
    SCOPED_TRACE(std::string(row.unit) + ": " + row.why);
    const PressureUnit& unit = PressureNamed(row.unit);
    const Long defined = row.pascals / 1e5L;
    const Long stored = static_cast<Long>(unit.factor) / unit.divisor;
    // Within one unit in the last place of the stated value: every digit counts.
    EXPECT_LE(std::abs(stored - (defined + row.difference)), Ulp(defined + row.difference))
        << "stored " << static_cast<double>(stored) << ", defined " << static_cast<double>(defined);
    // The stated difference is the whole of it: far below one part in 10^6.
    EXPECT_LE(std::abs(row.difference / defined), 1.5e-7L);
  }
}

TEST(PressureTable, ConversionsAgreeWithTheDefinitionsBothWays) {
  const double values[] = {0, 1, 760, 14.5, 101.325, 1e-3, 1e5, -3, 2.5e300, 4e-320};
  for (const PressureDefinition& row : kPressureDefinitions) {
    SCOPED_TRACE(row.unit);
    const PressureUnit& unit = PressureNamed(row.unit);
    const Long factor = row.pascals / 1e5L + row.difference;
    for (const double value : values) {
      SCOPED_TRACE(value);
      const Long expected = value * factor;
      const double bar = ToBar(value, unit);
      if (std::abs(expected) < std::numeric_limits<double>::min()) {
        // Subnormal results keep only their absolute accuracy.
        EXPECT_LE(std::abs(bar - expected), 2 * std::numeric_limits<double>::denorm_min());
        continue;
      }
      EXPECT_LE(std::abs(bar - expected), 2 * Ulp(expected));
      EXPECT_LE(std::abs(FromBar(bar, unit) - value), 2 * Ulp(value));
    }
  }
  // Exact where the definitions are: 1 bar is 100 000 Pa, 0.1 MPa, 100 kPa.
  EXPECT_EQ(FromBar(1.0, PressureNamed("Pa")), 1e5);
  EXPECT_EQ(ToBar(1e5, PressureNamed("Pa")), 1.0);
  EXPECT_EQ(FromBar(1.0, PressureNamed("kPa")), 100.0);
  EXPECT_EQ(ToBar(0.1, PressureNamed("MPa")), 1.0);
  EXPECT_EQ(ToBar(-0.0, Bar), 0.0);
  EXPECT_TRUE(std::signbit(ToBar(-0.0, Bar)));  // bar passes the number on as it is
}

struct TemperatureDefinition {
  Long factor;      // kelvin per degree, as defined
  Long offset;      // T/K = (t + offset) × factor
  Long difference;  // the stored factor minus the defined one
  const char* unit;
  const char* why;
};

const TemperatureDefinition kTemperatureDefinitions[] = {
    {1, 0, 0, "Kelvin", "defined"},
    {1, 273.15L, 0, "Celsius", "defined"},
    {5.0L / 9.0L, 459.67L, 0, "Fahrenheit", "defined, as (t - 32) x 5/9 + 273.15"},
    {5.0L / 9.0L, 0, -1.4e-13L / 9.0L, "Rankine",
     "the window's 0.55555555555554 instead of 5/9 = 0.555555555555556"},
};

TEST(TemperatureTable, ConversionsAgreeWithTheDefinitionsBothWays) {
  ASSERT_EQ(std::size(kTemperatureDefinitions), TemperatureTable.size());
  const double values[] = {0, 1, 32, 100, 212, 491.67, 373.15, -40, -459.67, 1000, 1.5e-3};
  for (const TemperatureDefinition& row : kTemperatureDefinitions) {
    SCOPED_TRACE(std::string(row.unit) + ": " + row.why);
    const TemperatureUnit& unit = TemperatureNamed(row.unit);
    const Long factor = row.factor + row.difference;
    for (const double value : values) {
      SCOPED_TRACE(value);
      const Long expected = (value + row.offset) * factor;
      // An offset rounds to the unit in the last place of 273.15 (5.7e-14 K)
      // before the degrees are added; a factor alone keeps every digit.
      const Long slack = row.offset != 0 ? 4 * Ulp(273.15L) : 0;
      const double kelvin = ToKelvin(value, unit);
      EXPECT_LE(std::abs(kelvin - expected), 2 * Ulp(expected) + slack);
      EXPECT_LE(std::abs(FromKelvin(kelvin, unit) - value), 2 * Ulp(value) + 2 * slack);
    }
  }
}

struct Lookup {
  const char* text;
  const char* unit;  // the name of the unit it names, or nullptr for none
};

TEST(UnitLookup, NamesInAnyLetterCaseAliasesAndBlanksAroundThem) {
  const Lookup temperatures[] = {
      {"Kelvin", "Kelvin"},
      {"kelvin", "Kelvin"},
      {"K", "Kelvin"},
      {"k", "Kelvin"},
      {" Celsius ", "Celsius"},
      {"CELSIUS", "Celsius"},
      {"C", "Celsius"},
      {"°C", "Celsius"},
      {"\t°c\r\n", "Celsius"},
      {"degC", "Celsius"},
      {"F", "Fahrenheit"},
      {"°F", "Fahrenheit"},
      {"fahrenheit", "Fahrenheit"},
      {"R", "Rankine"},
      {"degR", "Rankine"},
      {"celsiuss", nullptr},
      {"Kelvins", nullptr},
      {"", nullptr},
      {"  ", nullptr},
      {"deg C", nullptr},
      {"Cel sius", nullptr},
  };
  for (const Lookup& lookup : temperatures) {
    SCOPED_TRACE(std::string("\"") + lookup.text + "\"");
    const TemperatureUnit* unit = FindTemperatureUnit(lookup.text);
    if (lookup.unit == nullptr) {
      EXPECT_EQ(unit, nullptr) << unit->name;
    } else {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->name, lookup.unit);
    }
  }
  const Lookup pressures[] = {
      {"Bar", "Bar"},     {"bar", "Bar"},      {" BAR", "Bar"},   {"atm", "atm"},
      {"ATM ", "atm"},    {"mm Hg", "mm Hg"},  {"mmHg", "mm Hg"}, {"MMHG", "mm Hg"},
      {"kPa", "kPa"},     {"kpa", "kPa"},      {"psi", "psi"},    {"PSI", "psi"},
      {"torrs", "torrs"}, {"torr", "torrs"},   {"Torr", "torrs"}, {"MPa", "MPa"},
      {"mpa", "MPa"},     {"MPA", "MPa"},      {"Pa", "Pa"},      {"pa", "Pa"},
      {"mPa", nullptr},   {"mm  Hg", nullptr}, {"bars", nullptr}, {"hPa", nullptr},
      {"", nullptr},      {"1 bar", nullptr},
  };
  for (const Lookup& lookup : pressures) {
    SCOPED_TRACE(std::string("\"") + lookup.text + "\"");
    const PressureUnit* unit = FindPressureUnit(lookup.text);
    if (lookup.unit == nullptr) {
      EXPECT_EQ(unit, nullptr) << unit->name;
    } else {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->name, lookup.unit);
    }
  }
}

TEST(UnitLookup, TheWindowsListsAreTheTablesWindowRowsInOrder) {
  EXPECT_EQ(WindowTemperatureNames(), "Kelvin, Celsius, Fahrenheit, Rankine");
  EXPECT_EQ(WindowPressureNames(), "Bar, atm, mm Hg, kPa, psi, torrs");
  EXPECT_FALSE(PressureNamed("MPa").inWindow);
  EXPECT_FALSE(PressureNamed("Pa").inWindow);
  EXPECT_TRUE(PressureNamed("torr").inWindow);
}

}  // namespace
}  // namespace vapomatic::units
