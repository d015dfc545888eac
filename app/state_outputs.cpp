#include "app/state_outputs.hpp"

#include <algorithm>

#include "app/numbers.hpp"

namespace vapomatic::app {
namespace {

using Read = std::optional<double> (*)(const WaterState&);

constexpr std::array<Phase, 4> kPhases = {Phase::Liquid, Phase::Vapour, Phase::Supercritical,
                                          Phase::TwoPhase};

constexpr StateOutput Number(std::string_view name, std::string_view unit, Read read,
                             Quantity quantity = Quantity::Other) {
  return {name, unit, quantity, read};
}

}  // namespace

const std::array<StateOutput, kStateOutputCount> kStateOutputs = {{
    Number(
        "T", "K", [](const WaterState& s) -> std::optional<double> { return s.temperature; },
        Quantity::Temperature),
    Number(
        "p", "bar", [](const WaterState& s) -> std::optional<double> { return s.pressure; },
        Quantity::Pressure),
    Number("density", "kg/m^3",
           [](const WaterState& s) -> std::optional<double> { return s.density; }),
    Number("volume", "m^3/kg",
           [](const WaterState& s) -> std::optional<double> { return s.specificVolume; }),
    Number("internal_energy", "kJ/kg",
           [](const WaterState& s) -> std::optional<double> { return s.internalEnergy; }),
    Number("enthalpy", "kJ/kg",
           [](const WaterState& s) -> std::optional<double> { return s.enthalpy; }),
    Number("entropy", "kJ/(kg K)",
           [](const WaterState& s) -> std::optional<double> { return s.entropy; }),
    Number("cp", "kJ/(kg K)", [](const WaterState& s) { return s.isobaricHeatCapacity; }),
    Number("cv", "kJ/(kg K)", [](const WaterState& s) { return s.isochoricHeatCapacity; }),
    Number("speed_of_sound", "m/s", [](const WaterState& s) { return s.speedOfSound; }),
    Number("quality", "", [](const WaterState& s) { return s.quality; }),
    {"phase", "", Quantity::Phase,
     [](const WaterState& s) -> std::optional<double> {
       const auto* const at = std::find(kPhases.begin(), kPhases.end(), s.phase);
       return static_cast<double>(at - kPhases.begin());
     }},
    {"region", "", Quantity::Region,
     [](const WaterState& s) -> std::optional<double> { return s.region; }},
    Number("viscosity", "Pa s", [](const WaterState& s) { return s.dynamicViscosity; }),
    Number("conductivity", "W/(m K)", [](const WaterState& s) { return s.thermalConductivity; }),
    Number("kinematic_viscosity", "m^2/s",
           [](const WaterState& s) { return s.kinematicViscosity; }),
    Number("thermal_diffusivity", "m^2/s",
           [](const WaterState& s) { return s.thermalDiffusivity; }),
    Number("prandtl", "", [](const WaterState& s) { return s.prandtlNumber; }),
    Number("expansion", "1/K", [](const WaterState& s) { return s.expansion; }),
    Number("compressibility", "1/MPa", [](const WaterState& s) { return s.compressibility; }),
    Number("isentropic_exponent", "", [](const WaterState& s) { return s.isentropicExponent; }),
    Number("surface_tension", "N/m", [](const WaterState& s) { return s.surfaceTension; }),
    Number(
        "saturation_pressure", "bar", [](const WaterState& s) { return s.saturationPressure; },
        Quantity::Pressure),
    Number(
        "saturation_temperature", "K", [](const WaterState& s) { return s.saturationTemperature; },
        Quantity::Temperature),
}};

const StateOutput* FindStateOutput(std::string_view name) noexcept {
  const auto* const at =
      std::find_if(kStateOutputs.begin(), kStateOutputs.end(),
                   [&](const StateOutput& output) { return output.name == name; });
  return at == kStateOutputs.end() ? nullptr : &*at;
}

std::string_view PhaseName(Phase phase) noexcept {
  switch (phase) {
    case Phase::Liquid:
      return "liquid";
    case Phase::Vapour:
      return "vapour";
    case Phase::Supercritical:
      return "supercritical";
    case Phase::TwoPhase:
      return "two-phase";
  }
  return "";
}

std::string StateOutputNames() {
  std::string names;
  for (const StateOutput& output : kStateOutputs) {
    if (!names.empty()) names += ", ";
    names += output.name;
  }
  return names;
}

void AppendStateOutput(const WaterState& state, const StateOutput& output, std::string& text) {
  switch (output.quantity) {
    case Quantity::Phase:
      text += PhaseName(state.phase);
      return;
    case Quantity::Region:
      text += static_cast<char>('0' + state.region);
      return;
    case Quantity::Temperature:
    case Quantity::Pressure:
    case Quantity::Other:
      break;
  }
  if (const std::optional<double> value = output.read(state)) AppendShortest(*value, text);
}

}  // namespace vapomatic::app
