// Vapomatic: properties of water and steam.
//
// IAPWS-IF97 regions 1, 2, 3 and 5, the saturation line and the region 2-3
// boundary, with the IAPS-1985 viscosity and thermal conductivity in their
// industrial form.
//
// Units at every function boundary: temperature in K, pressure in bar,
// density in kg/m^3, specific volume in m^3/kg, specific energies in kJ/kg,
// specific entropy and heat capacities in kJ/(kg K), thermal conductivity in
// W/(m K), dynamic viscosity in Pa s.
//
// A function of state returns -1 for a state outside the range it serves;
// Region3Density returns -2 when it cannot find a density. Nothing throws.
//
// The full state of water, with every property and errors as values instead
// of -1, is in vapomatic/state.hpp (included here).
#pragma once

#include "vapomatic/state.hpp"

namespace vapomatic {

// Saturation line (region 4) and region 2-3 boundary.
double SaturationPressure(double T);     // 273.15 K <= T <= 647.096 K
double SaturationTemperature(double p);  // 0.00611213 bar <= p <= 220.64 bar
double B23Pressure(double T);            // 623.15 K <= T <= 863.15 K
double B23Temperature(double p);         // 165.292 bar <= p <= 1000 bar

// Surface tension of water against its vapour in N/m (IAPWS 1994, revised
// 2014): 273.15 K <= T <= 647.096 K, 0 at the critical point.
double SurfaceTension(double T);

// Region 1: dimensionless Gibbs free energy, tau = 1386 / T, pi = 0.1 p / 16.53.
double Region1Gamma(double tau, double pi);
double Region1GammaPi(double tau, double pi);
double Region1GammaPiPi(double tau, double pi);
double Region1GammaTau(double tau, double pi);
double Region1GammaTauTau(double tau, double pi);
double Region1GammaPiTau(double tau, double pi);

double Region1Volume(double T, double p);
double Region1InternalEnergy(double T, double p);
double Region1Entropy(double T, double p);
double Region1Enthalpy(double T, double p);
double Region1Cp(double T, double p);
double Region1Cv(double T, double p);
double Region1SpeedOfSound(double T, double p);  // m/s

// Region 2: ideal-gas part gamma0 and residual part gammaR,
// tau = 540 / T, pi = 0.1 p.
double Region2Gamma0(double tau, double pi);
double Region2Gamma0Pi(double tau, double pi);
double Region2Gamma0PiPi(double tau, double pi);
double Region2Gamma0Tau(double tau, double pi);
double Region2Gamma0TauTau(double tau, double pi);
double Region2Gamma0PiTau(double tau, double pi);
double Region2GammaR(double tau, double pi);
double Region2GammaRPi(double tau, double pi);
double Region2GammaRPiPi(double tau, double pi);
double Region2GammaRTau(double tau, double pi);
double Region2GammaRTauTau(double tau, double pi);
double Region2GammaRPiTau(double tau, double pi);

double Region2Volume(double T, double p);
double Region2InternalEnergy(double T, double p);
double Region2Entropy(double T, double p);
double Region2Enthalpy(double T, double p);
double Region2Cp(double T, double p);
double Region2Cv(double T, double p);
double Region2SpeedOfSound(double T, double p);  // m/s

// Region 3: dimensionless Helmholtz free energy, tau = 647.096 / T,
// delta = rho / 322. The property functions take (T, rho).
double Region3Phi(double tau, double delta);
double Region3PhiDelta(double tau, double delta);
double Region3PhiDeltaDelta(double tau, double delta);
double Region3PhiTau(double tau, double delta);
double Region3PhiTauTau(double tau, double delta);
double Region3PhiDeltaTau(double tau, double delta);

double Region3InternalEnergy(double T, double rho);
double Region3Entropy(double T, double rho);
double Region3Enthalpy(double T, double rho);
double Region3Cp(double T, double rho);
double Region3Cv(double T, double rho);
double Region3SpeedOfSound(double T, double rho);  // m/s

// Region 5, 1073.15 K to 2273.15 K up to 500 bar: ideal-gas part gamma0
// and residual part gammaR, tau = 1000 / T, pi = 0.1 p. Served by the full
// state (vapomatic/state.hpp); the functions of state below end at 1073.15 K.
double Region5Gamma0(double tau, double pi);
double Region5Gamma0Pi(double tau, double pi);
double Region5Gamma0PiPi(double tau, double pi);
double Region5Gamma0Tau(double tau, double pi);
double Region5Gamma0TauTau(double tau, double pi);
double Region5Gamma0PiTau(double tau, double pi);
double Region5GammaR(double tau, double pi);
double Region5GammaRPi(double tau, double pi);
double Region5GammaRPiPi(double tau, double pi);
double Region5GammaRTau(double tau, double pi);
double Region5GammaRTauTau(double tau, double pi);
double Region5GammaRPiTau(double tau, double pi);

double Region5Volume(double T, double p);
double Region5InternalEnergy(double T, double p);
double Region5Entropy(double T, double p);
double Region5Enthalpy(double T, double p);
double Region5Cp(double T, double p);
double Region5Cv(double T, double p);
double Region5SpeedOfSound(double T, double p);  // m/s

// Density of a region 3 state, or -2 when none can be found.
double Region3Density(double T, double p);

// Functions of state (T, p): region 1, 2 or 3 as the state lies, else -1.
double Density(double T, double p);
double InternalEnergy(double T, double p);
double Entropy(double T, double p);
double Enthalpy(double T, double p);
double IsobaricHeatCapacity(double T, double p);
double IsochoricHeatCapacity(double T, double p);

// Transport properties. tau = 647.226 / T, delta = rho / 317.763.
double ViscosityRatio(double tau, double delta);
double DynamicViscosity(double T, double p);
double ConductivityRatio(double T, double p, double tau, double delta);
double ThermalConductivity(double T, double p);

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
