// Every partial derivative of the full state as an output of the front
// ends, by its written name: "d(rho)/d(h)@p" is (drho/dh) at constant p, of
// the variables T, p, rho, v, u, h, s, g and f (their symbols as
// vapomatic::SymbolOf writes them). The value is vapomatic::Derivative's,
// in the library's units (K, bar, kg/m^3, m^3/kg, kJ/kg, kJ/(kg K)),
// whatever units are chosen; empty where the derivative does not exist.
#pragma once

#include <string_view>

#include "app/state_outputs.hpp"

namespace vapomatic::app {

// The derivative that a written name names, with blanks around its parts
// and its symbols in any letter case ("d(Rho)/d(H)@P"), or nullptr. The
// three variables must differ.
[[nodiscard]] const StateOutput* FindDerivativeOutput(std::string_view name) noexcept;

}  // namespace vapomatic::app
