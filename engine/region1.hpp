// Region 1 internals shared by the property functions and EvaluateState.
#pragma once

#include <cmath>

#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// The region 1 derivatives of gamma at one (tau, pi), each from the same sum
// that the public derivative function of the same name evaluates.
struct Region1Derivatives {
  double gamma;
  double gammaPi;
  double gammaPiPi;
  double gammaTau;
  double gammaTauTau;
  double gammaPiTau;
};

Region1Derivatives Region1AllDerivatives(double tau, double pi);

// gamma, gamma_tau, gamma_tautau only: what h, s and cp along an isobar need.
Region1Derivatives Region1TemperatureDerivatives(double tau, double pi);

// gamma_pi, gamma_pipi, gamma_pitau only: what the conductivity needs.
Region1Derivatives Region1PressureDerivatives(double tau, double pi);

// Reduced variables of a state (T in K, p in bar).
inline double Region1Tau(double T) { return 1386.0 / T; }
inline double Region1Pi(double p) { return 0.1 * p / 16.53; }

// The property relations of IF97 Table 3, for p in bar.
inline double Region1VolumeOf(double T, double p, double pi, double gPi) {
  return kGasConstantJoule * T * pi * gPi / (kPascalPerBar * p);
}
inline double Region1InternalEnergyOf(double T, double tau, double pi, double gTau, double gPi) {
  return kGasConstant * T * (tau * gTau - pi * gPi);
}
inline double Region1EntropyOf(double tau, double gTau, double g) {
  return kGasConstant * (tau * gTau - g);
}
inline double Region1EnthalpyOf(double T, double tau, double gTau) {
  return kGasConstant * T * tau * gTau;
}
inline double Region1CpOf(double tau, double gTauTau) {
  return -kGasConstant * tau * tau * gTauTau;
}
inline double Region1CvOf(double tau, double gTauTau, double gPi, double gPiTau, double gPiPi) {
  const double x = gPi - tau * gPiTau;
  return kGasConstant * (-tau * tau * gTauTau + x * x / gPiPi);
}

// The speed of sound in m/s (R = 461.526 J/(kg K)).
inline double Region1SpeedOfSoundOf(double T, double tau, double gPi, double gPiPi, double gTauTau,
                                    double gPiTau) {
  const double x = gPi - tau * gPiTau;
  return std::sqrt(461.526 * T * gPi * gPi / (x * x / (tau * tau * gTauTau) - gPiPi));
}

// alpha_v = (1/v) (dv/dT)_p in 1/K, from v proportional to T gamma_pi(tau).
inline double Region1ExpansionOf(double T, double tau, double gPi, double gPiTau) {
  return (1.0 - tau * gPiTau / gPi) / T;
}

// kappa_T = -(1/v) (dv/dp)_T in 1/MPa: -gamma_pipi / (p* gamma_pi), p* = 16.53 MPa.
inline double Region1CompressibilityOf(double gPi, double gPiPi) { return -gPiPi / (16.53 * gPi); }

}  // namespace vapomatic::detail
