// The state on an isotherm with a given density, entropy or enthalpy.
#pragma once

#include "engine/region2.hpp"
#include "vapomatic/pairs.hpp"

namespace vapomatic::detail {

// Region 2's residual part to first order in pi, its terms with I = 1:
// gammaR_pi and gammaR_pitau at pi = 0 (the second virial coefficient and
// its slope), what the dilute gas's values differ by from the ideal gas's;
// and gammaR_pipi there, of the terms with I = 2 (the third).
struct FirstOrderInPi {
  double rPi;
  double rPiTau;
  double rPiPi = 0.0;
};

[[nodiscard]] inline FirstOrderInPi Region2FirstOrderInPi(double tau) noexcept {
  FirstOrderInPi sums{0.0, 0.0, 0.0};
  const double t = tau - 0.5;
  // The rows run by I, and within one I by J: the powers of t grow along.
  int lastI = 0;
  int exponent = 0;
  double power = 1.0;  // t^exponent
  for (const Region2ResidualRow& row : kRegion2ResidualCoefficients) {
    if (row.I > 2) break;
    if (row.I != lastI) {
      lastI = row.I;
      exponent = 0;
      power = 1.0;
    }
    for (; exponent < row.J - 1; ++exponent) power *= t;
    // power = t^(J - 1) for J >= 1, and 1 for J = 0
    const double value = row.J > 0 ? row.n * power * t : row.n;
    if (row.I == 2) {
      sums.rPiPi += 2.0 * value;
    } else {
      sums.rPi += value;
      sums.rPiTau += row.n * row.J * power;
    }
  }
  return sums;
}

enum class IsothermProperty { Density, Enthalpy, Entropy };

// T from 273.15 K to 2273.15 K, y not NaN.
[[nodiscard]] StateResult SolveOnIsotherm(IsothermProperty property, double T, double y,
                                          PhaseHint hint) noexcept;

}  // namespace vapomatic::detail
