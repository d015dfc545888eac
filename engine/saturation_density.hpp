// The densities of the saturated liquid and vapour where the saturation line
// runs through region 3 (623.15 K to the critical point).
#pragma once

namespace vapomatic::detail {

struct SaturatedDensities {
  double liquid;  // kg/m^3, or -1 where none was found
  double vapour;  // kg/m^3, or -1 where none was found
};

// For 623.15 K < T <= 647.096 K and the saturation pressure ps (bar) at T:
// the two roots of the region 3 pressure relation p(T, rho) = ps, the liquid
// one above and the vapour one below the critical density, each on the
// rising part of its branch and within 1e-10 of ps. At 647.096 K both are
// the critical density.
SaturatedDensities Region3SaturatedDensities(double T, double ps);

}  // namespace vapomatic::detail
