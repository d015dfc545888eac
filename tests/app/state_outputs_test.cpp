// The full state's list of outputs: names as the front ends take them, and
// each field written as the batch tool writes it.
#include "app/state_outputs.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>

namespace vapomatic::app {
namespace {

// Finds the output by its exact name and returns the text written for it in the library's own
// units. EXPECT_NE records an unknown name but lets the test run on, so the null check below must
// guard the call. The result is then "", the same text as for a property the state lacks; only the
// recorded failure tells the two apart.
std::string Field(const WaterState& state, std::string_view name) {
  const StateOutput* output = FindStateOutput(name);
  EXPECT_NE(output, nullptr) << name;
  std::string text;
  if (output != nullptr) AppendStateOutput(state, *output, text);
  return text;
}

// from_chars yields the double nearest to the text in any locale, so callers can compare with
// EXPECT_EQ: equality means that no bit was lost in writing. Text that is no number leaves 0.0.
double ReadBack(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(StateOutputs, EveryNameIsFoundOnceAndUnknownNamesAreNot) {
  std::set<std::string_view> names;
  for (const StateOutput& output : kStateOutputs) {
    // The second member of insert's result is false when the name is already in the set, which is
    // how a duplicate shows.
    EXPECT_TRUE(names.insert(output.name).second) << output.name;
    // Addresses are compared, so the lookup must return the table's own row and not a copy.
    EXPECT_EQ(FindStateOutput(output.name), &output);
  }
  // This lookup is exact: a capital letter or a trailing blank is enough to miss.
  // FindStateOutputByAnyName is the one that ignores case.
  EXPECT_EQ(FindStateOutput("Density"), nullptr);
  EXPECT_EQ(FindStateOutput(""), nullptr);
  EXPECT_EQ(FindStateOutput("density "), nullptr);
}

// A person's names: the name or the short symbol, in any letter case; each
// ambiguous letter has its one documented meaning.
TEST(StateOutputs, NamesAndSymbolsInAnyLetterCase) {
  const std::pair<const char*, const char*> names[] = {{"Enthalpy", "enthalpy"},
                                                       {"H", "enthalpy"},
                                                       {"rho", "density"},
                                                       {"RHO", "density"},
                                                       {"v", "volume"},
                                                       {"u", "internal_energy"},
                                                       {"s", "entropy"},
                                                       {"CP", "cp"},
                                                       {"w", "speed_of_sound"},
                                                       {"x", "quality"},
                                                       {"mu", "viscosity"},
                                                       {"k", "conductivity"},
                                                       {"nu", "kinematic_viscosity"},
                                                       {"Pr", "prandtl"},
                                                       {"sigma", "surface_tension"},
                                                       {"kappa", "isentropic_exponent"},
                                                       {"T", "T"},
                                                       {"t", "T"},
                                                       {"P", "p"},
                                                       {"Speed_Of_Sound", "speed_of_sound"}};
  for (const auto& [text, name] : names) {
    const StateOutput* output = FindStateOutputByAnyName(text);
    ASSERT_NE(output, nullptr) << text;
    EXPECT_EQ(output->name, name) << text;
  }
  EXPECT_EQ(FindStateOutputByAnyName("dens"), nullptr);
  EXPECT_EQ(FindStateOutputByAnyName(""), nullptr);
  // Every output's unit is its quantity's base unit; the count is the table's.
  EXPECT_EQ(FindStateOutput("density")->Unit(), "kg/m^3");
  // Per MPa, although the library takes its pressures in bar.
  EXPECT_EQ(FindStateOutput("compressibility")->Unit(), "1/MPa");
  EXPECT_EQ(FindStateOutput("phase")->Unit(), "");
  EXPECT_EQ(kStateOutputCount, kStateOutputs.size());
}

// In the chosen units, the same value the base unit has, converted once.
TEST(StateOutputs, WrittenInTheChosenUnits) {
  const StateResult state = StateFromTP(373.15, 1.0);
  ASSERT_TRUE(state);
  const units::UnitChoice us = units::ChoiceOf(*units::FindUnitSystem("us"));
  std::string text;
  AppendStateOutput(*state, *FindStateOutput("enthalpy"), us, NumberFormat{}, text);
  // 1 Btu/lbm is 2.326 kJ/kg. Exact equality holds only if the conversion rounds as this one
  // division does and the default format keeps every digit.
  EXPECT_EQ(ReadBack(text), state->enthalpy / 2.326);
  // Output is added to the end of text, so the enthalpy must go first.
  text.clear();
  AppendStateOutput(*state, *FindStateOutput("T"), us, NumberFormat{6, ','}, text);
  // 373.15 K x 1.8 - 459.67 = 671.67 - 459.67 = 212 °F. Six digits hide the rounding of the
  // conversion, and a whole number is written with neither decimal mark nor zeros.
  EXPECT_EQ(text, "212");
}

TEST(StateOutputs, ASingleStateIsWrittenWithEveryBit) {
  const StateResult state = StateFromTP(300.0, 30.0);
  ASSERT_TRUE(state);
  EXPECT_EQ(ReadBack(Field(*state, "density")), state->density);
  EXPECT_EQ(ReadBack(Field(*state, "speed_of_sound")), state->speedOfSound.value());
  EXPECT_EQ(ReadBack(Field(*state, "T")), 300.0);
  EXPECT_EQ(Field(*state, "phase"), "liquid");
  EXPECT_EQ(Field(*state, "region"), "1");
  // Away from the saturation line there is no quality and no surface tension.
  EXPECT_EQ(Field(*state, "quality"), "");
  EXPECT_EQ(Field(*state, "surface_tension"), "");
}

TEST(StateOutputs, AMixtureHasNoHeatCapacityNorTransportAndIsTwoPhase) {
  const StateResult mixture = StateFromTX(373.15, 0.5);
  ASSERT_TRUE(mixture);
  // These are optional in a state, and a missing one is written as an empty field, not as 0.
  for (const char* absent : {"cp", "cv", "speed_of_sound", "viscosity", "conductivity", "prandtl"})
    EXPECT_EQ(Field(*mixture, absent), "") << absent;
  EXPECT_EQ(Field(*mixture, "phase"), "two-phase");
  EXPECT_EQ(Field(*mixture, "region"), "4");
  EXPECT_EQ(Field(*mixture, "quality"), "0.5");
}

TEST(StateOutputs, PhasesHaveTheirWords) {
  EXPECT_EQ(PhaseName(Phase::Vapour), "vapour");
  EXPECT_EQ(PhaseName(Phase::Supercritical), "supercritical");
  // Both inputs lie above the critical point (647.096 K, 220.64 bar), which decides the phase
  // word; the region number is separate and is 5 here.
  const StateResult hot = StateFromTP(1500.0, 300.0);
  ASSERT_TRUE(hot);
  EXPECT_EQ(Field(*hot, "phase"), "supercritical");
  EXPECT_EQ(Field(*hot, "region"), "5");
  // The transport correlations end at 1073.15 K.
  EXPECT_EQ(Field(*hot, "viscosity"), "");
}

}  // namespace
}  // namespace vapomatic::app
