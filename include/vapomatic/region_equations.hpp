// The region-level equations of IAPWS-IF97: the dimensionless free energies
// of regions 1, 2, 3 and 5 with their derivatives, each region's properties
// from them, and the region 3 density, for those who assemble states of their
// own. <vapomatic/building_blocks.hpp> adds the transport correlations in
// their reduced form; most users want <vapomatic/functions.hpp> instead.
//
//   #include <vapomatic/region_equations.hpp>
//
//   // Region 1 at 300 K and 30 bar, the first check point of IF97 Table 5.
//   const double v = vapomatic::Region1Volume(300.0, 30.0);   // 0.00100215 m^3/kg
//
// None of these functions tests its range. Each evaluates its equation for
// whatever arguments it gets, and a result is a property of water only for a
// state of the region that the equation belongs to: the region test of the
// functions of state is what picks the right one. The -1 of the functions of
// state does not apply here.
#pragma once

namespace vapomatic {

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
// state (vapomatic/state.hpp); the functions of state end at 1073.15 K.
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

// The density of (T, p) from the region 3 equation, or -2 when its
// iteration finds none. Meaningful only for a state of region 3: for any
// other (T, p) it returns some root of the region 3 pressure relation, which
// is not the state's density (300 K and 1 bar give about 800 kg/m^3, not
// the liquid's 996.5). Density() tests the region first.
double Region3Density(double T, double p);

}  // namespace vapomatic
