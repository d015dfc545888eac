// A plain evaluation of the same IF97 and IAPS-85 formulas as the engine:
// every term written out, every power taken by std::pow, nothing shared
// between functions or calls. It is the baseline that the benchmarks measure
// the engine against, and the yardstick that the benchmark binary checks the
// engine's results with before it times anything.
//
// Units and argument orders are those of include/vapomatic/vapomatic.hpp.
#pragma once

#include <vapomatic/vapomatic.hpp>

namespace vapomatic::reference {

// Saturation line and region 2-3 boundary (T in K, p in bar; -1 out of range).
double SaturationPressure(double T);
double SaturationTemperature(double p);
double B23Pressure(double T);
double B23Temperature(double p);

// Region 1 (tau = 1386 / T, pi = 0.1 p / 16.53).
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

// Region 2 (tau = 540 / T, pi = 0.1 p).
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

// Region 3 (tau = 647.096 / T, delta = rho / 322); properties of (T, rho).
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

// The bare Newton iteration on the region 3 pressure relation from the fixed
// start values, without any safeguard: -2 when it does not settle.
double Region3Density(double T, double p);

// Functions of state (T, p): -1 outside regions 1 to 3.
double Density(double T, double p);
double InternalEnergy(double T, double p);
double Entropy(double T, double p);
double Enthalpy(double T, double p);
double IsobaricHeatCapacity(double T, double p);
double IsochoricHeatCapacity(double T, double p);

// Transport properties (tau = 647.226 / T, delta = rho / 317.763).
double ViscosityRatio(double tau, double delta);
double DynamicViscosity(double T, double p);
double ConductivityRatio(double T, double p, double tau, double delta);
double ThermalConductivity(double T, double p);

// The window's request: the ten functions called one after the other, in the
// window's order, each evaluating everything afresh.
StateProperties TenCallRequest(double T, double p);

}  // namespace vapomatic::reference
