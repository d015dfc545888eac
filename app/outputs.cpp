#include "app/outputs.hpp"

namespace vapomatic::app {

const std::array<Output, kOutputCount> kOutputs = {{
    {"Isobaric Heat Capacity:", "isobaric heat capacity", "kJ/(kg K)", &IsobaricHeatCapacity,
     &StateProperties::isobaricHeatCapacity},
    {"Isochoric Heat Capacity:", "isochoric heat capacity", "kJ/(kg K)", &IsochoricHeatCapacity,
     &StateProperties::isochoricHeatCapacity},
    {"Density:", "density", "kg/m^3", &Density, &StateProperties::density},
    {"Internal Energy:", "internal energy", "kJ/kg", &InternalEnergy,
     &StateProperties::internalEnergy},
    {"Enthalpy:", "enthalpy", "kJ/kg", &Enthalpy, &StateProperties::enthalpy},
    {"Entropy:", "entropy", "kJ/(kg K)", &Entropy, &StateProperties::entropy},
    // "Saturartion" is the window's own spelling.
    {"Saturartion Pressure:", "saturation pressure", "bar",
     [](double T, double) { return SaturationPressure(T); }, &StateProperties::saturationPressure},
    {"Thermal Conductivity:", "thermal conductivity", "W/(m K)", &ThermalConductivity,
     &StateProperties::thermalConductivity},
    {"Saturation Temperature:", "saturation temperature", "K",
     [](double, double p) { return SaturationTemperature(p); },
     &StateProperties::saturationTemperature},
    {"Dynamic Viscosity:", "dynamic viscosity", "Pa s", &DynamicViscosity,
     &StateProperties::dynamicViscosity},
}};

std::array<double, kOutputCount> EvaluateOutputs(double T, double p) {
  std::array<double, kOutputCount> values{};
  for (std::size_t k = 0; k < kOutputCount; ++k) values[k] = kOutputs[k].function(T, p);
  return values;
}

std::array<double, kOutputCount> OutputsOf(const StateProperties& state) {
  std::array<double, kOutputCount> values{};
  for (std::size_t k = 0; k < kOutputCount; ++k) values[k] = state.*kOutputs[k].field;
  return values;
}

}  // namespace vapomatic::app
