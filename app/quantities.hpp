// The physical quantities that the front ends read and write, each with its
// table of units (app/units.hpp). Free of Qt and of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vapomatic::units {

// Specific entropy and the heat capacities share one quantity, as they share
// their units; so do the internal energy and the enthalpy. The kinematic
// viscosity and the thermal diffusivity have the same units but are kept
// apart, so that each can be chosen on its own.
enum class Quantity {
  Temperature,
  Pressure,
  Density,
  SpecificVolume,
  SpecificEnergy,
  SpecificEntropy,
  SpeedOfSound,
  DynamicViscosity,
  KinematicViscosity,
  ThermalConductivity,
  ThermalDiffusivity,
  SurfaceTension,
  Expansion,
  Compressibility,
  Dimensionless,  // the quality, the Prandtl number, ...: no unit
};

inline constexpr std::size_t kQuantityCount = static_cast<std::size_t>(Quantity::Dimensionless) + 1;

struct QuantityInfo {
  Quantity quantity;
  std::string_view name;  // "specific energy", as messages and help texts name it
  std::string_view key;   // "energy", as --unit KEY=UNIT takes it
};

// In the order of the enumeration.
inline constexpr std::array<QuantityInfo, kQuantityCount> kQuantities = {{
    {Quantity::Temperature, "temperature", "temperature"},
    {Quantity::Pressure, "pressure", "pressure"},
    {Quantity::Density, "density", "density"},
    {Quantity::SpecificVolume, "specific volume", "volume"},
    {Quantity::SpecificEnergy, "specific energy", "energy"},
    {Quantity::SpecificEntropy, "specific entropy and heat capacity", "entropy"},
    {Quantity::SpeedOfSound, "speed of sound", "speed"},
    {Quantity::DynamicViscosity, "dynamic viscosity", "viscosity"},
    {Quantity::KinematicViscosity, "kinematic viscosity", "kinematic_viscosity"},
    {Quantity::ThermalConductivity, "thermal conductivity", "conductivity"},
    {Quantity::ThermalDiffusivity, "thermal diffusivity", "diffusivity"},
    {Quantity::SurfaceTension, "surface tension", "surface_tension"},
    {Quantity::Expansion, "expansion coefficient", "expansion"},
    {Quantity::Compressibility, "compressibility", "compressibility"},
    {Quantity::Dimensionless, "pure number", "number"},
}};

[[nodiscard]] constexpr const QuantityInfo& InfoOf(Quantity quantity) noexcept {
  return kQuantities[static_cast<std::size_t>(quantity)];
}

namespace detail {
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kQuantities.size(); ++i) {
    if (static_cast<std::size_t>(kQuantities[i].quantity) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder());
}  // namespace detail

}  // namespace vapomatic::units
