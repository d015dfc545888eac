// The forward equations as the input-pair solvers need them: the enthalpy
// and entropy of one region at one point, with their partial derivatives.
// Every h and s here is formed by the same relation, from the same sums, as
// the region's property function, so a state that the solvers find gives
// back their inputs through the state functions to the last bit.
#pragma once

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "engine/region5.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// A point of a Gibbs-energy region (1, 2, 5) at (T, p): h and s, their
// temperature derivatives at constant p, and their derivatives by ln p at
// constant T. dsdT is cp / T.
struct GibbsPoint {
  double h;        // kJ/kg
  double s;        // kJ/(kg K)
  double dhdT;     // cp, kJ/(kg K)
  double dsdT;     // kJ/(kg K^2)
  double dhdLogP;  // kJ/kg
  double dsdLogP;  // kJ/(kg K)
  double density;  // kg/m^3
};

inline GibbsPoint Region1Point(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  const double cp = Region1CpOf(tau, g.gammaTauTau);
  // d/d ln p = pi d/d pi at constant tau.
  return {Region1EnthalpyOf(T, tau, g.gammaTau),
          Region1EntropyOf(tau, g.gammaTau, g.gamma),
          cp,
          cp / T,
          kGasConstant * T * tau * pi * g.gammaPiTau,
          kGasConstant * pi * (tau * g.gammaPiTau - g.gammaPi),
          1.0 / Region1VolumeOf(T, p, pi, g.gammaPi)};
}

// Regions 2 and 5 share their relations; only the sums differ. The ideal-gas
// parts of the pressure derivatives are taken exactly: pi gamma0_pi = 1 and
// gamma0_pitau = 0.
inline GibbsPoint GibbsGasPoint(double T, double p, double tau, double pi,
                                const Region2Derivatives& g) {
  const double cp = Region2CpOf(tau, g.gammaTauTau);
  const double piTauPi = tau * pi * g.residualPiTau;
  return {Region2EnthalpyOf(T, tau, g.gammaTau),
          Region2EntropyOf(tau, g.gammaTau, g.gamma),
          cp,
          cp / T,
          kGasConstant * T * piTauPi,
          kGasConstant * (piTauPi - Region2PiGammaPi(pi, g.residualPi)),
          Region2DensityOf(T, p, pi, g.residualPi)};
}

inline GibbsPoint Region2Point(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return GibbsGasPoint(T, p, tau, pi, Region2AllDerivatives(tau, pi, Region2LogPi(p, pi)));
}

inline GibbsPoint Region5Point(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  return GibbsGasPoint(T, p, tau, pi, Region5AllDerivatives(tau, pi, Region2LogPi(p, pi)));
}

// A point of region 3 at (T, rho): p, h and s with their derivatives by T at
// constant rho and by rho at constant T.
struct Region3Point {
  double p;  // bar
  double h;  // kJ/kg
  double s;  // kJ/(kg K)
  double dpdT;
  double dpdRho;  // bar per kg/m^3; > 0 on the branches of stable states
  double dhdT;
  double dhdRho;
  double dsdT;
  double dsdRho;
};

inline Region3Point Region3PointAt(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const double rt = kGasConstant * T;
  // p = rho R T delta phi_delta, in bar from R in kJ/(kg K): kPa / 100.
  const double toBar = 1.0 / (kPascalPerBar / 1000.0);
  const double dPhi = delta * f.phiDelta;
  const double dTauPhi = delta * tau * f.phiDeltaTau;
  const double ttPhi = tau * tau * f.phiTauTau;
  return {rho * rt * dPhi * toBar,
          Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
          Region3EntropyOf(tau, f.phiTau, f.phi),
          rho * kGasConstant * (dPhi - dTauPhi) * toBar,
          rt * (2.0 * dPhi + delta * delta * f.phiDeltaDelta) * toBar,
          kGasConstant * (-ttPhi + dPhi - dTauPhi),
          rt * (tau * f.phiDeltaTau + f.phiDelta + delta * f.phiDeltaDelta) / kCriticalDensity,
          -kGasConstant * ttPhi / T,
          kGasConstant * (tau * f.phiDeltaTau - f.phiDelta) / kCriticalDensity};
}

}  // namespace vapomatic::detail
