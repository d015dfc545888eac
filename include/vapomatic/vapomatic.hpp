// Vapomatic: the properties of water and steam, every public header at once.
//
// IAPWS-IF97 (regions 1, 2, 3 and 5, the saturation line and the region 2-3
// boundary) with the IAPS 1985 viscosity and thermal conductivity in their
// industrial form, over 273.15 K to 1073.15 K and pressures above 0 up to
// 1000 bar (region 5 to 2273.15 K up to 500 bar in the full state).
//
//   #include <vapomatic/vapomatic.hpp>
//
//   const double rho = vapomatic::Density(300.0, 30.0);                     // 997.85 kg/m^3
//   const vapomatic::StateProperties s = vapomatic::EvaluateState(373.15, 1.0);
//   const double h = s.enthalpy;                                            // 2675.8 kJ/kg
//   const vapomatic::StateResult state = vapomatic::StateFromPH(1.0, 2675.8);
//   const double T = state->temperature;                                    // 373.166 K
//
// Units at every function boundary: temperature in K, pressure in bar,
// density in kg/m^3, specific energies in kJ/kg, specific entropy and heat
// capacities in kJ/(kg K), thermal conductivity in W/(m K), dynamic
// viscosity in Pa s. Every function is pure and safe to call from any
// number of threads at once. Nothing throws.
//
// Each header stands alone and may be included by itself:
// - constants.hpp: the constants of water and the limits of the range;
// - thermodynamics.hpp: Density, Enthalpy, ..., the saturation line, B23, SurfaceTension;
// - functions.hpp: the above and DynamicViscosity, ThermalConductivity;
// - region_equations.hpp: the region-level equations, which test no range;
// - building_blocks.hpp: the above and the reduced transport correlations;
// - state_properties.hpp: StateProperties and EvaluateState, the ten outputs at once;
// - state.hpp: the full state, with errors as values instead of -1;
// - pairs.hpp: the full state from (p, h), (p, s) and (h, s);
// - batch.hpp: EvaluateStates and StatesFromTP, for many states at once;
// - version.hpp: the release of the library.
#pragma once

#include "vapomatic/batch.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/constants.hpp"
#include "vapomatic/functions.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/state_properties.hpp"
#include "vapomatic/thermodynamics.hpp"
#include "vapomatic/version.hpp"
