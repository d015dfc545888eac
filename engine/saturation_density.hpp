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

// One of the two, the very double that Region3SaturatedDensities gives
// where it finds both; -1 where this one is not found.
double Region3SaturatedDensity(double T, double ps, bool liquid);

// The lowest pressure of the saturation line as its temperature side has
// it: about SaturationPressure(273.15 K), 0.0061121267744434485 bar (the
// lowest of the few ulps above 273.15 K, whose pressures carry rounding), a
// hair below the 0.00611213 bar from which SaturationTemperature serves.
double LowestSaturationPressure();

// The highest pressure of the saturation line as its temperature side has
// it: SaturationPressure(647.096 K), 220.64000000320564 bar (or the highest
// of the few ulps below Tc), a hair above the 220.64 bar up to which
// SaturationTemperature serves.
double HighestSaturationPressure();

// The temperature of the saturation line's point at p, as the saturated
// states and the pair solvers take it, so that each point of the line is one
// state whether it is reached by its temperature or by its pressure:
//   - from LowestSaturationPressure() up to 0.00611213 bar, the temperature
//     whose SaturationPressure is p (the largest that is at most p), from
//     273.15 K up: the ends of the line are the same number from both sides;
//   - up to the highest pressure of the line at or below 623.15 K (its
//     pressure there, give or take its rounding), SaturationTemperature(p)
//     but at most 623.15 K: the two saturation equations are each other's
//     inverse only to a few ulps, and the point where regions 1, 2 and 3
//     meet belongs to regions 1 and 2 from either side;
//   - above, SaturationTemperature(p) up to 220.64 bar;
//   - above 220.64 bar up to HighestSaturationPressure(), the coldest
//     temperature whose SaturationPressure reaches p, up to 647.096 K: the
//     top of the line's pressures, too, are served from both sides.
// -1 outside the line (NaN included).
double SaturationLineTemperature(double p);

}  // namespace vapomatic::detail
