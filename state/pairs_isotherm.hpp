// The state on an isotherm with a given density, entropy or enthalpy.
#pragma once

#include "vapomatic/pairs.hpp"

namespace vapomatic::detail {

enum class IsothermProperty { Density, Enthalpy, Entropy };

// T from 273.15 K to 2273.15 K, y not NaN.
[[nodiscard]] StateResult SolveOnIsotherm(IsothermProperty property, double T, double y,
                                          PhaseHint hint) noexcept;

}  // namespace vapomatic::detail
