// The thermodynamic functions of IAPWS-IF97 at one state: the six functions
// of state (T, p) in regions 1, 2 and 3, the saturation line (region 4), the
// region 2-3 boundary, and the surface tension of IAPWS 1994. The viscosity
// and the thermal conductivity join them in <vapomatic/functions.hpp>.
//
//   #include <vapomatic/thermodynamics.hpp>
//
//   const double rho = vapomatic::Density(300.0, 30.0);        // 997.85 kg/m^3
//   const double ps = vapomatic::SaturationPressure(373.15);   // 1.01418 bar
//   const double none = vapomatic::Density(300.0, 2000.0);     // -1: above 1000 bar
//
// T in K, p in bar, density in kg/m^3, u and h in kJ/kg, s, cp and cv in
// kJ/(kg K), surface tension in N/m. Each function tests its range: a state
// (or argument) outside the range it serves gives -1, which is never a valid
// value; a region 3 state whose density cannot be found gives -1 too, and
// Density passes on the solver's -2. Pure, thread-safe, nothing throws.
#pragma once

namespace vapomatic {

// Functions of state (T, p): region 1, 2 or 3 as the state lies, else -1.
double Density(double T, double p);                // kg/m^3
double InternalEnergy(double T, double p);         // kJ/kg
double Entropy(double T, double p);                // kJ/(kg K)
double Enthalpy(double T, double p);               // kJ/kg
double IsobaricHeatCapacity(double T, double p);   // kJ/(kg K)
double IsochoricHeatCapacity(double T, double p);  // kJ/(kg K)

// The saturation line (region 4) and the region 2-3 boundary, each -1
// outside the range given.
double SaturationPressure(double T);     // bar, 273.15 K <= T <= 647.096 K
double SaturationTemperature(double p);  // K, 0.00611213 bar <= p <= 220.64 bar
double B23Pressure(double T);            // bar, 623.15 K <= T <= 863.15 K
double B23Temperature(double p);         // K, 165.292 bar <= p <= 1000 bar

// Surface tension of water against its vapour (IAPWS 1994, revised 2014),
// N/m: 273.15 K <= T <= 647.096 K, 0 at the critical point, else -1.
double SurfaceTension(double T);

}  // namespace vapomatic
