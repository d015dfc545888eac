// The partial derivatives as outputs by their written names: the names the
// front ends take, and the values, which are the library's.
#include "app/derivative_outputs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/numbers.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::app {
namespace {

TEST(DerivativeOutputs, AreFoundByTheirWrittenNames) {
  const WaterState state = *StateFromTP(500.0, 50.0);
  struct Case {
    std::string_view name;
    Variable of, wrt, held;
  };
  const Case cases[] = {
      {"d(rho)/d(h)@p", Variable::Density, Variable::Enthalpy, Variable::Pressure},
      {"d(p)/d(T)@v", Variable::Pressure, Variable::Temperature, Variable::Volume},
      {" d( Rho ) / d(S) @ U ", Variable::Density, Variable::Entropy, Variable::InternalEnergy},
      {"D(g)/D(f)@T", Variable::GibbsEnergy, Variable::HelmholtzEnergy, Variable::Temperature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StateOutput* output = FindStateOutputByAnyName(c.name);
    ASSERT_NE(output, nullptr);
    const std::optional<double> value = output->read(state);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, *Derivative(state, c.of, c.wrt, c.held));
  }
  // The written name of a flow derivative is the state output's symbol.
  EXPECT_EQ(FindStateOutputByAnyName("d(T)/d(p)@h"), FindStateOutput("joule_thomson"));
  EXPECT_EQ(FindStateOutputByAnyName("d(rho)/d(h)@p"), FindStateOutput("density_by_enthalpy"));
  EXPECT_EQ(FindStateOutputByAnyName("d(rho)/d(h)@p")->read(state), state.densityByEnthalpy);
  EXPECT_EQ(FindDerivativeOutput("d(u)/d(T)@v")->name, "d(u)/d(T)@v");
}

TEST(DerivativeOutputs, RejectNamesOfNoDerivative) {
  for (const std::string_view name : {"d(h)/d(p)@p", "d(h)/d(h)@p", "d(x)/d(p)@T", "d(h)/d(p)",
                                      "dh/dp@T", "d(h)@T/d(p)", "", "d()/d(p)@T", "d(h)/d(p)@"}) {
    EXPECT_EQ(FindDerivativeOutput(name), nullptr) << name;
  }
}

// Where the derivative has no value the output is empty, as any property
// the state lacks.
TEST(DerivativeOutputs, AreEmptyWhereNoDerivativeExists) {
  const WaterState mixture = *StateFromTX(400.0, 0.5);
  EXPECT_FALSE(FindDerivativeOutput("d(h)/d(T)@p")->read(mixture));
  EXPECT_TRUE(FindDerivativeOutput("d(p)/d(T)@v")->read(mixture));
}

// ---------------------------------------------------------------------------
// Derivatives in the units chosen: the value in the library's units times
// the slope of the numerator's unit over that of the denominator's, from
// the units' definitions (1 lbm = 0.45359237 kg, 1 ft = 0.3048 m, 1 in =
// 0.0254 m, 1 lbf = 0.45359237 kg × 9.80665 m/s², 1 Btu (IT) =
// 1055.05585262 J, a kelvin 9/5 of a degree Fahrenheit), worked out here in
// long double, not taken from the tables.

namespace unitcases {

using Long = long double;

// How many of each unit one base unit is, as a difference.
constexpr Long kPsiPerBar = 1e5L / (0.45359237L * 9.80665L / (0.0254L * 0.0254L));
constexpr Long kFahrenheitPerKelvin = 9.0L / 5.0L;
constexpr Long kLbFt3PerKgM3 = 0.3048L * 0.3048L * 0.3048L / 0.45359237L;
constexpr Long kFt3LbPerM3Kg = 0.45359237L / (0.3048L * 0.3048L * 0.3048L);
constexpr Long kBtuLbPerKJKg = 1000.0L * 0.45359237L / 1055.05585262L;
constexpr Long kBtuLbRPerKJKgK = kBtuLbPerKJKg / kFahrenheitPerKelvin;
constexpr Long kMPaPerBar = 0.1L;

struct UnitCase {
  const char* units;  // a system and overrides, as the batch tool takes them
  const char* output;
  Long factor;        // the derivative in these units over the same in the library's
  const char* label;  // the unit's symbol
};

units::UnitChoice ChoiceOf(std::string_view text) {
  units::UnitChoice choice;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
      const std::string problem =
          ChooseUnit(item.substr(0, equals), item.substr(equals + 1), choice);
      EXPECT_EQ(problem, "") << item;
    } else {
      const units::UnitSystem* system = units::FindUnitSystem(item);
      EXPECT_NE(system, nullptr) << item;
      if (system != nullptr) choice = units::ChoiceOf(*system);
    }
  }
  return choice;
}

const UnitCase kUnitCases[] = {
    // The library's units: the value as it is, labelled as the descriptions
    // of the four named derivatives write it.
    {"si", "joule_thomson", 1, "K/bar"},
    {"si", "isothermal_throttling", 1, "(kJ/kg)/bar"},
    {"si", "density_by_pressure", 1, "(kg/m^3)/bar"},
    {"si", "density_by_enthalpy", 1, "(kg/m^3)/(kJ/kg)"},
    {"si", "d(s)/d(T)@p", 1, "(kJ/(kg K))/K"},
    // US customary.
    {"us", "joule_thomson", kFahrenheitPerKelvin / kPsiPerBar, "°F/psia"},
    {"us", "density_by_enthalpy", kLbFt3PerKgM3 / kBtuLbPerKJKg, "(lbm/ft^3)/(Btu/lbm)"},
    {"us", "isothermal_throttling", kBtuLbPerKJKg / kPsiPerBar, "(Btu/lbm)/psia"},
    {"us", "d(v)/d(s)@p", kFt3LbPerM3Kg / kBtuLbRPerKJKgK, "(ft^3/lbm)/(Btu/(lbm °R))"},
    {"us", "d(p)/d(T)@v", kPsiPerBar / kFahrenheitPerKelvin, "psia/°F"},
    {"us", "d(g)/d(f)@T", 1, "(Btu/lbm)/(Btu/lbm)"},
    // °C and MPa: a degree Celsius is a kelvin, whatever its offset.
    {"si-celsius", "joule_thomson", 1 / kMPaPerBar, "°C/MPa"},
    {"si-celsius", "d(T)/d(s)@p", 1, "°C/(kJ/(kg K))"},
    {"si-celsius", "d(rho)/d(p)@T", 1 / kMPaPerBar, "(kg/m^3)/MPa"},
    // One quantity's unit over the library's: a gauge pressure scales as
    // its absolute unit, the atmosphere drops out.
    {"pressure=psig", "joule_thomson", 1 / kPsiPerBar, "K/psig"},
    {"pressure=psig", "d(p)/d(h)@s", kPsiPerBar, "psig/(kJ/kg)"},
    {"temperature=°F", "joule_thomson", kFahrenheitPerKelvin, "°F/bar"},
    {"temperature=°F;pressure=psig", "d(T)/d(p)@h", kFahrenheitPerKelvin / kPsiPerBar, "°F/psig"},
    {"us;energy=kJ/kg", "density_by_enthalpy", kLbFt3PerKgM3, "(lbm/ft^3)/(kJ/kg)"},
    {"si-celsius;temperature=degR", "d(h)/d(T)@p", 1 / kFahrenheitPerKelvin, "(kJ/kg)/°R"},
};

}  // namespace unitcases

TEST(DerivativeOutputs, AreWrittenInTheChosenUnitsOverEachOther) {
  using unitcases::Long;
  // Liquid, vapour and supercritical: the factor is the same for each.
  const WaterState states[] = {*StateFromTP(350.0, 50.0), *StateFromTP(773.15, 100.0),
                               *StateFromTP(700.0, 300.0)};
  for (const unitcases::UnitCase& c : unitcases::kUnitCases) {
    SCOPED_TRACE(std::string(c.units) + " " + c.output);
    const StateOutput* output = FindStateOutputByAnyName(c.output);
    ASSERT_NE(output, nullptr);
    const units::UnitChoice choice = unitcases::ChoiceOf(c.units);
    EXPECT_EQ(output->UnitIn(choice), c.label);
    for (const WaterState& state : states) {
      const double base = *output->read(state);
      const double value = output->FromBase(base, choice);
      if (c.factor == 1) {
        EXPECT_EQ(value, base);  // bit for bit: no conversion at all
      } else {
        const Long expected = static_cast<Long>(base) * c.factor;
        // The factors' own roundings and the product's: a few in 1e16.
        EXPECT_NEAR(static_cast<double>((value - expected) / expected), 0.0, 1e-15) << value;
      }
      // And back, as a front end that reads a derivative in these units.
      EXPECT_NEAR(output->ToBase(value, choice), base, 4e-16 * std::abs(base));
      // The text a front end writes is the number in these units.
      std::string text;
      AppendStateOutput(state, *output, choice, NumberFormat(), text);
      std::string expectedText;
      AppendNumber(value, NumberFormat(), expectedText);
      EXPECT_EQ(text, expectedText);
    }
  }
}

// In the library's units every derivative is written as it is, labelled
// with the base units' symbols, and has no unit of its own to choose.
TEST(DerivativeOutputs, KeepTheLibrarysValueAndNameBothUnits) {
  const WaterState state = *StateFromTP(773.15, 100.0);
  const units::UnitChoice si;
  for (const std::string_view name : {"d(T)/d(p)@h", "d(u)/d(v)@T", "d(f)/d(rho)@s", "d(s)/d(g)@p",
                                      "joule_thomson", "density_by_pressure"}) {
    SCOPED_TRACE(name);
    const StateOutput& output = *FindStateOutputByAnyName(name);
    EXPECT_TRUE(output.IsDerivative());
    EXPECT_EQ(output.UnitIn(si), output.Unit());
    EXPECT_EQ(output.FromBase(*output.read(state), si), *output.read(state));
    // "--unit d(T)/d(p)@h=..." names no quantity: the unit follows T's and p's.
    EXPECT_FALSE(QuantityNamed(name));
  }
  EXPECT_EQ(FindDerivativeOutput("d(u)/d(v)@T")->Unit(), "(kJ/kg)/(m^3/kg)");
  EXPECT_EQ(FindDerivativeOutput("d(f)/d(rho)@s")->Unit(), "(kJ/kg)/(kg/m^3)");
  // Not a derivative: its own quantity's unit, as before.
  EXPECT_FALSE(FindStateOutput("enthalpy")->IsDerivative());
  EXPECT_EQ(FindStateOutput("enthalpy")->UnitIn(units::ChoiceOf(*units::FindUnitSystem("us"))),
            "Btu/lbm");
}

// The state's four derivatives have the quantities of the variables their
// written names name, as every derivative by its name has.
TEST(DerivativeOutputs, NamedOnesHaveTheQuantitiesOfTheirVariables) {
  for (const StateOutput& output : kStateOutputs) {
    if (!output.IsDerivative()) {
      EXPECT_EQ(output.of, units::Quantity::Dimensionless) << output.name;
      continue;
    }
    SCOPED_TRACE(output.name);
    const StateOutput* byName = FindDerivativeOutput(output.symbol);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(output.of, byName->of);
    EXPECT_EQ(output.per, byName->per);
    EXPECT_EQ(output.quantity, units::Quantity::Dimensionless);
  }
  EXPECT_EQ(FindDerivativeOutput("d(g)/d(s)@v")->of, units::Quantity::SpecificEnergy);
  EXPECT_EQ(FindDerivativeOutput("d(g)/d(s)@v")->per, units::Quantity::SpecificEntropy);
  EXPECT_EQ(FindDerivativeOutput("d(v)/d(rho)@h")->of, units::Quantity::SpecificVolume);
  EXPECT_EQ(FindDerivativeOutput("d(v)/d(rho)@h")->per, units::Quantity::Density);
}

}  // namespace
}  // namespace vapomatic::app
