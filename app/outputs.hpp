// The one list of the outputs that the front ends show and write: the
// window's ten, in the order the window calls their functions and fills its
// boxes. The window takes its captions from here, the batch tool its columns,
// the tests and benchmarks their references.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vapomatic/vapomatic.hpp>

#include "app/quantities.hpp"

namespace vapomatic::app {

struct Output {
  std::string_view caption;  // the window's label, as it has always read
  std::string_view name;     // the batch tool's column name, before its unit
  std::string_view unit;     // the window's label; the base unit's symbol
  units::Quantity quantity;  // the units the batch tool writes it in
  // The engine function behind the output; the two saturation functions
  // take only T or only p.
  double (*function)(double T, double p);
  // The same output inside EvaluateState's result.
  double StateProperties::*field;
};

inline constexpr std::array<Output, 10> kOutputs = {{
    {"Isobaric Heat Capacity:", "isobaric heat capacity", "kJ/(kg K)",
     units::Quantity::SpecificEntropy, &IsobaricHeatCapacity,
     &StateProperties::isobaricHeatCapacity},
    {"Isochoric Heat Capacity:", "isochoric heat capacity", "kJ/(kg K)",
     units::Quantity::SpecificEntropy, &IsochoricHeatCapacity,
     &StateProperties::isochoricHeatCapacity},
    {"Density:", "density", "kg/m^3", units::Quantity::Density, &Density,
     &StateProperties::density},
    {"Internal Energy:", "internal energy", "kJ/kg", units::Quantity::SpecificEnergy,
     &InternalEnergy, &StateProperties::internalEnergy},
    {"Enthalpy:", "enthalpy", "kJ/kg", units::Quantity::SpecificEnergy, &Enthalpy,
     &StateProperties::enthalpy},
    {"Entropy:", "entropy", "kJ/(kg K)", units::Quantity::SpecificEntropy, &Entropy,
     &StateProperties::entropy},
    // "Saturartion" is the window's own spelling.
    {"Saturartion Pressure:", "saturation pressure", "bar", units::Quantity::Pressure,
     [](double T, double) { return SaturationPressure(T); }, &StateProperties::saturationPressure},
    {"Thermal Conductivity:", "thermal conductivity", "W/(m K)",
     units::Quantity::ThermalConductivity, &ThermalConductivity,
     &StateProperties::thermalConductivity},
    {"Saturation Temperature:", "saturation temperature", "K", units::Quantity::Temperature,
     [](double, double p) { return SaturationTemperature(p); },
     &StateProperties::saturationTemperature},
    {"Dynamic Viscosity:", "dynamic viscosity", "Pa s", units::Quantity::DynamicViscosity,
     &DynamicViscosity, &StateProperties::dynamicViscosity},
}};

inline constexpr std::size_t kOutputCount = kOutputs.size();

// The ten values of one state, each from its own function, in the order of
// kOutputs (and of the calls).
std::array<double, kOutputCount> EvaluateOutputs(double T, double p);

// The ten values of EvaluateState's result, in the order of kOutputs.
std::array<double, kOutputCount> OutputsOf(const StateProperties& state);

}  // namespace vapomatic::app
