// The single functions of Vapomatic: each property of water at one state,
// one function each. The thermodynamic ones (<vapomatic/thermodynamics.hpp>,
// included here) and the IAPS 1985 viscosity and thermal conductivity in
// their industrial form.
//
//   #include <vapomatic/functions.hpp>
//
//   const double rho = vapomatic::Density(300.0, 30.0);               // 997.85 kg/m^3
//   const double mu = vapomatic::DynamicViscosity(300.0, 30.0);       // 0.000853 Pa s
//   const double lambda = vapomatic::ThermalConductivity(300.0, 30.0);  // 0.612 W/(m K)
//
// The range of every function: 273.15 K to 1073.15 K, pressures above 0 up
// to 1000 bar (the saturation line, B23 and the surface tension as their
// declarations say); outside it a function gives -1. Pure, thread-safe,
// nothing throws.
#pragma once

#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {

// Transport properties, 273.15 K to 1073.15 K, above 0 up to 1000 bar.
double DynamicViscosity(double T, double p);     // Pa s
double ThermalConductivity(double T, double p);  // W/(m K)

}  // namespace vapomatic
