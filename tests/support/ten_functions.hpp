// The window's ten outputs of one state, each from its own function, in the
// window's order: the reference that every shared evaluation must equal.
#pragma once

#include <array>

#include "vapomatic/vapomatic.hpp"

namespace vapomatic::test {

inline std::array<double, 10> TenFunctions(double T, double p) {
  return {IsobaricHeatCapacity(T, p),
          IsochoricHeatCapacity(T, p),
          Density(T, p),
          InternalEnergy(T, p),
          Enthalpy(T, p),
          Entropy(T, p),
          SaturationPressure(T),
          ThermalConductivity(T, p),
          SaturationTemperature(p),
          DynamicViscosity(T, p)};
}

inline std::array<double, 10> Fields(const StateProperties& s) {
  return {s.isobaricHeatCapacity,
          s.isochoricHeatCapacity,
          s.density,
          s.internalEnergy,
          s.enthalpy,
          s.entropy,
          s.saturationPressure,
          s.thermalConductivity,
          s.saturationTemperature,
          s.dynamicViscosity};
}

}  // namespace vapomatic::test
