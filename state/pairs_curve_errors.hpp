// The errors of the pairs that search an isotherm, an isobar or an
// isochore, in the words of the other pairs' errors (state/pairs_errors.hpp
// has the ones they share).
#pragma once

#include "state/pairs_errors.hpp"

namespace vapomatic::detail {

// "density 300 kg/m^3 at 700 K lies in the gap between regions 2 and 3"
[[nodiscard]] StateError CurveGapError(Input input, double value, Input fixed, double fixedValue,
                                       int lower, int upper) noexcept;

// "entropy 0.0005 kJ/(kg K) at 274 K has 2 states, at 3.2 bar and 610.5
// bar; a phase hint picks one", "... has 3 states, from 0.0061 bar to ..."
[[nodiscard]] StateError ManyStatesError(Input input, double value, Input fixed, double fixedValue,
                                         Input varied, int count, double first,
                                         double second) noexcept;

// "internal energy 9000 kJ/kg at 10 kg/m^3 is above 7000.12 kJ/kg, its value
// at 2273.15 K": the limit of an isochore.
[[nodiscard]] StateError IsochoreLimitError(double u, double rho, double limit, double T) noexcept;

// "density 2000 kg/m^3 is above 999.975 kg/m^3, its value at 277.113 K and
// 1 bar": the limit of an isobar, at the temperature found.
[[nodiscard]] StateError IsobarLimitError(double rho, double limit, double T, double p) noexcept;

}  // namespace vapomatic::detail
