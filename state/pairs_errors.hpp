// The errors of the input-pair functions: which input, which limit, in the
// system's own words. Messages are built in a fixed buffer; nothing
// allocates.
#pragma once

#include "state/pairs_solve.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::detail {

using Input = StateError::Input;

// "enthalpy is not a number"
[[nodiscard]] StateError NotANumberError(Input input) noexcept;

// "pressure 0 bar is not above 0 bar", "pressure 1200 bar is above 1000 bar"
[[nodiscard]] StateError PressureRangeError(double p) noexcept;

// "enthalpy 9000 kJ/kg is above 7365.8 kJ/kg, its value at 2273.15 K and 500 bar"
// (BelowRange with "below" when value < limit).
[[nodiscard]] StateError LimitError(Input input, double value, double limit, double T,
                                    double p) noexcept;

// "enthalpy 1670.865 kJ/kg at 165.3 bar lies in the gap between regions 1
// and 3": an input in the small gap that the regions' equations leave
// between their values at a boundary.
[[nodiscard]] StateError GapError(Input input, double value, double p, PairRegion lower,
                                  PairRegion upper) noexcept;

// An (h, s) pair that no state of the range has: one that would be colder
// than 273.15 K, one beyond the highest pressure or temperature, one whose
// pressure would be below 1e-300 bar (the lowest the (h, s) search takes).
enum class MollierLimit { Cold, Hot, Dilute };
[[nodiscard]] StateError MollierRangeError(double h, double s, MollierLimit limit) noexcept;

// An (h, s) pair in the gap that two regions' equations leave between them.
[[nodiscard]] StateError MollierGapError(double h, double s, PairRegion lower,
                                         PairRegion upper) noexcept;

// A (rho, u) within a few 1e-3 K of the critical point that no state
// gives back to 1e-12: there the dome's ends, found to 1e-10 of the
// saturation pressure on nearly flat isotherms, scatter the mixtures' u
// from one ulp of T to the next by up to some 1e-7 kJ/kg, and a mixture's
// (rho, u) may be met by its own T alone.
[[nodiscard]] StateError NearCriticalError(double rho, double u) noexcept;

// The equations gave no state where one should be: a fault of the solver,
// reported rather than guessed.
[[nodiscard]] StateError NoStateError(Input input, double value, double other,
                                      Input otherInput) noexcept;

}  // namespace vapomatic::detail
