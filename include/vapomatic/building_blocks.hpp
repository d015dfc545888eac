// Vapomatic's building blocks, for those who assemble states of their own:
// the region-level equations of IAPWS-IF97 (<vapomatic/region_equations.hpp>,
// included here) and the reduced forms of the transport correlations. Most
// users want the functions of <vapomatic/functions.hpp> instead.
//
//   #include <vapomatic/building_blocks.hpp>
//
//   // The viscosity at 300 K and 30 bar from its reduced form.
//   const double rho = 1.0 / vapomatic::Region1Volume(300.0, 30.0);
//   const double ratio = vapomatic::ViscosityRatio(647.226 / 300.0, rho / 317.763);
//   const double mu = ratio * 55.071e-6;                        // 0.000853 Pa s
//
// None of these functions tests its range. Each evaluates its equation for
// whatever arguments it gets, and a result is a property of water only for a
// state of the region (or the range) that the equation belongs to: the region
// test of the functions of state is what picks the right one. The -1 of the
// functions of state does not apply here.
#pragma once

#include "vapomatic/region_equations.hpp"

namespace vapomatic {

// Transport correlations in their reduced variables, tau = 647.226 / T and
// delta = rho / 317.763: mu / mu* (mu* = 55.071e-6 Pa s) and lambda / lambda*
// (lambda* = 0.4945 W/(m K)). Both return -1 only for a non-finite argument
// or tau <= 0; the conductivity's critical enhancement takes its derivatives
// from the region that holds (T, p).
double ViscosityRatio(double tau, double delta);
double ConductivityRatio(double T, double p, double tau, double delta);

}  // namespace vapomatic
