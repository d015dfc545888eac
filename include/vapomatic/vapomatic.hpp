// Vapomatic: the properties of water and steam.
//
// IAPWS-IF97 (regions 1, 2 and 3, the saturation line and the region 2-3
// boundary) with the IAPS 1985 viscosity and thermal conductivity in their
// industrial form, over 273.15 K to 1073.15 K and pressures above 0 up to
// 1000 bar.
//
//   #include <vapomatic/vapomatic.hpp>
//
//   double rho = vapomatic::Density(300.0, 30.0);          // 997.85 kg/m^3
//   vapomatic::StateProperties s = vapomatic::EvaluateState(373.15, 1.0);
//   double h = s.enthalpy;                                 // 2675.8 kJ/kg
//
// Units at every function boundary: temperature in K, pressure in bar,
// density in kg/m^3, specific energies in kJ/kg, specific entropy and heat
// capacities in kJ/(kg K), thermal conductivity in W/(m K), dynamic
// viscosity in Pa s. Every function is pure and safe to call from any
// number of threads at once. Nothing throws.
//
// The functions of this header test their range: a state (or argument)
// outside the range a function serves gives -1, which is never a valid
// value; a region 3 state whose density cannot be found gives -1 too, and
// Density passes on the solver's -2. The region-level building blocks, which
// test nothing, are declared apart in <vapomatic/building_blocks.hpp>.
//
// The full state of water (region 5 up to 2273.15 K, saturated liquid and
// vapour, the speed of sound and every derived and transport property, with
// errors as values instead of -1) is in <vapomatic/state.hpp>, and the same
// state from (p, h), (p, s) and (h, s) in <vapomatic/pairs.hpp>, both
// included here; EvaluateStates and StatesFromTP, for many states at once,
// are in <vapomatic/batch.hpp>.
#pragma once

#include "vapomatic/batch.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/constants.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/version.hpp"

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

// Transport properties, 273.15 K to 1073.15 K, above 0 up to 1000 bar.
double DynamicViscosity(double T, double p);     // Pa s
double ThermalConductivity(double T, double p);  // W/(m K)

// All ten outputs of one state, in the window's order. Each field equals, bit
// for bit, the function of the same name called on its own.
struct StateProperties {
  double isobaricHeatCapacity;   // kJ/(kg K)
  double isochoricHeatCapacity;  // kJ/(kg K)
  double density;                // kg/m^3
  double internalEnergy;         // kJ/kg
  double enthalpy;               // kJ/kg
  double entropy;                // kJ/(kg K)
  double saturationPressure;     // bar, at T
  double thermalConductivity;    // W/(m K)
  double saturationTemperature;  // K, at p
  double dynamicViscosity;       // Pa s
};

// One region test, one region 3 density and each derivative sum once.
StateProperties EvaluateState(double T, double p);

}  // namespace vapomatic
