#include "app/outputs.hpp"

namespace vapomatic::app {

const std::array<Output, kOutputCount> kOutputs = {{
    {"Isobaric Heat Capacity:", "isobaric heat capacity", "kJ/(kg K)", Quantity::Other,
     &IsobaricHeatCapacity, &StateProperties::isobaricHeatCapacity},
    {"Isochoric Heat Capacity:", "isochoric heat capacity", "kJ/(kg K)", Quantity::Other,
     &IsochoricHeatCapacity, &StateProperties::isochoricHeatCapacity},
    {"Density:", "density", "kg/m^3", Quantity::Other, &Density, &StateProperties::density},
    {"Internal Energy:", "internal energy", "kJ/kg", Quantity::Other, &InternalEnergy,
     &StateProperties::internalEnergy},
    {"Enthalpy:", "enthalpy", "kJ/kg", Quantity::Other, &Enthalpy, &StateProperties::enthalpy},
    {"Entropy:", "entropy", "kJ/(kg K)", Quantity::Other, &Entropy, &StateProperties::entropy},
    // "Saturartion" is the window's own spelling.
    {"Saturartion Pressure:", "saturation pressure", "bar", Quantity::Pressure,
     [](double T, double) { return SaturationPressure(T); }, &StateProperties::saturationPressure},
    {"Thermal Conductivity:", "thermal conductivity", "W/(m K)", Quantity::Other,
     &ThermalConductivity, &StateProperties::thermalConductivity},
    {"Saturation Temperature:", "saturation temperature", "K", Quantity::Temperature,
     [](double, double p) { return SaturationTemperature(p); },
     &StateProperties::saturationTemperature},
    {"Dynamic Viscosity:", "dynamic viscosity", "Pa s", Quantity::Other, &DynamicViscosity,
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
