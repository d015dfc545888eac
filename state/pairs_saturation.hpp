// The saturated liquid and vapour as the input-pair solvers see them: the
// ends of the two-phase part of an isobar (at a pressure) or of a tie line
// (at a temperature), each with the equation and the variables that give it.
#pragma once

#include "engine/region3_density.hpp"

namespace vapomatic::detail {

// One end of a tie line: up to 623.15 K region 1 (the liquid) or region 2
// (the vapour) at (T, p); above, region 3 at (T, rho).
struct SaturatedEnd {
  double density;  // kg/m^3
  double h;        // kJ/kg
  double s;        // kJ/(kg K)
};

struct TieLine {
  double temperature;  // K
  double pressure;     // bar
  bool region3;        // both ends lie in region 3 (above 623.15 K)
  SaturatedEnd liquid;
  SaturatedEnd vapour;
};

// The saturated liquid or vapour at T and the pressure p of the saturation
// line there (T = SaturationTemperature(p) or p = SaturationPressure(T)).
// Above 623.15 K the densities are those of the full state's saturated
// states (Region3SaturatedDensities): the two roots of the region 3
// pressure relation at p, each on its own branch where dp/drho > 0, the
// vapour's at the top of the isotherm's loop where the saturation pressure
// lies a hair above it (a few 1e-5 K below Tc).
SaturatedEnd SaturatedLiquidEnd(double T, double p);
SaturatedEnd SaturatedVapourEnd(double T, double p);

// Both ends at a pressure from SaturationPressure(273.15 K) to 220.64 bar
// (at the temperature SaturationLineTemperature gives), or at a temperature
// from 273.15 K to 647.096 K.
TieLine TieLineAtPressure(double p);
TieLine TieLineAtTemperature(double T);

// The region 3 density of (T, p) on one branch, by safeguarded Newton steps
// inside that branch's bracket: the liquid's (above rho_c) or the vapour's
// (below rho_c, or the first rising root above it where no vapour root lies
// below). A start inside the bracket saves steps. NaN where none is found.

// Over the region 3 domain the isotherms at 50 kg/m^3 stay below the B23
// pressure, and at 800 kg/m^3 lie above 1000 bar on their rising part: every
// state of region 3 has a density between.
inline constexpr double kRegion3LowestDensity = 50.0;
inline constexpr double kRegion3HighestDensity = 800.0;

double Region3BranchDensity(double T, double p, DensityBranch branch, double start);

}  // namespace vapomatic::detail
