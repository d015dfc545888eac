// Every partial derivative of the full state as an output of the front
// ends, by its written name: "d(rho)/d(h)@p" is (drho/dh) at constant p, of
// the variables T, p, rho, v, u, h, s, g and f (their symbols as
// vapomatic::SymbolOf writes them). The value is vapomatic::Derivative's
// (in the library's units: K, bar, kg/m^3, m^3/kg, kJ/kg, kJ/(kg K)),
// empty where the derivative does not exist; a front end writes it in the
// chosen unit of X over that of Y (StateOutput::FromBase, UnitIn: °F/psi
// with US units), since only the slopes of the two units' scales count.
#pragma once

#include <string_view>

#include "app/state_outputs.hpp"

namespace vapomatic::app {

// The quantity whose units a variable is written in: u, h, g and f are
// specific energies.
[[nodiscard]] constexpr units::Quantity QuantityOf(Variable variable) noexcept {
  switch (variable) {
    case Variable::Temperature:
      return units::Quantity::Temperature;
    case Variable::Pressure:
      return units::Quantity::Pressure;
    case Variable::Density:
      return units::Quantity::Density;
    case Variable::Volume:
      return units::Quantity::SpecificVolume;
    case Variable::InternalEnergy:
    case Variable::Enthalpy:
    case Variable::GibbsEnergy:
    case Variable::HelmholtzEnergy:
      return units::Quantity::SpecificEnergy;
    case Variable::Entropy:
      return units::Quantity::SpecificEntropy;
  }
  return units::Quantity::Dimensionless;
}

// The derivative that a written name names, with blanks around its parts
// and its symbols in any letter case ("d(Rho)/d(H)@P"), or nullptr. The
// three variables must differ.
[[nodiscard]] const StateOutput* FindDerivativeOutput(std::string_view name) noexcept;

}  // namespace vapomatic::app
