// Region 2 internals shared by the property functions and EvaluateState.
#pragma once

#include <cmath>

#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// The derivatives of gamma = gamma0 + gammaR at one (tau, pi). Each field is
// the sum of the ideal-gas and the residual value of the public functions,
// except the pressure derivatives: those are kept residual only, because the
// ideal-gas parts 1/pi and -1/pi^2 overflow at tiny pressures while
// pi * gamma0_pi = 1 and pi^2 * gamma0_pipi = -1 exactly.
struct Region2Derivatives {
  double gamma;
  double gammaTau;
  double gammaTauTau;
  double residualPi;
  double residualPiPi;
  double residualPiTau;
};

// logPi is ln(pi), from Region2LogPi.
Region2Derivatives Region2AllDerivatives(double tau, double pi, double logPi);

// gamma, gamma_tau, gamma_tautau only: what h, s and cp along an isobar need.
Region2Derivatives Region2TemperatureDerivatives(double tau, double pi, double logPi);

// The residual pressure derivatives only: what the conductivity needs.
Region2Derivatives Region2PressureDerivatives(double tau, double pi);

inline double Region2Tau(double T) { return 540.0 / T; }
inline double Region2Pi(double p) { return 0.1 * p; }

// ln(pi), also where pi = 0.1 p underflows to 0 for the smallest subnormal p.
inline double Region2LogPi(double p, double pi) {
  return pi > 0.0 ? std::log(pi) : std::log(0.1) + std::log(p);
}

// pi * gamma_pi, with the ideal-gas part pi * gamma0_pi = 1 taken exactly.
inline double Region2PiGammaPi(double pi, double rPi) { return 1.0 + pi * rPi; }

// The property relations of IF97 Table 12, for p in bar.
inline double Region2VolumeOf(double T, double p, double pi, double rPi) {
  return kGasConstantJoule * T * Region2PiGammaPi(pi, rPi) / (kPascalPerBar * p);
}
// 1 / v, formed directly: v itself overflows below about 1e-303 bar.
inline double Region2DensityOf(double T, double p, double pi, double rPi) {
  return kPascalPerBar * p / (kGasConstantJoule * T * Region2PiGammaPi(pi, rPi));
}
inline double Region2InternalEnergyOf(double T, double tau, double pi, double gTau, double rPi) {
  return kGasConstant * T * (tau * gTau - Region2PiGammaPi(pi, rPi));
}
inline double Region2EntropyOf(double tau, double gTau, double g) {
  return kGasConstant * (tau * gTau - g);
}
inline double Region2EnthalpyOf(double T, double tau, double gTau) {
  return kGasConstant * T * tau * gTau;
}
inline double Region2CpOf(double tau, double gTauTau) {
  return -kGasConstant * tau * tau * gTauTau;
}
inline double Region2CvOf(double tau, double pi, double gTauTau, double rPi, double rPiTau,
                          double rPiPi) {
  const double x = 1.0 + pi * rPi - tau * pi * rPiTau;
  return kGasConstant * (-tau * tau * gTauTau - x * x / (1.0 - pi * pi * rPiPi));
}

// The speed of sound in m/s (R = 461.526 J/(kg K)), with the ideal-gas
// pressure derivatives taken exactly as in the relations above.
inline double Region2SpeedOfSoundOf(double T, double tau, double pi, double gTauTau, double rPi,
                                    double rPiTau, double rPiPi) {
  const double piRPi = pi * rPi;
  const double x = 1.0 + piRPi - tau * pi * rPiTau;
  const double numerator = 1.0 + 2.0 * piRPi + piRPi * piRPi;
  const double denominator = (1.0 - pi * pi * rPiPi) + x * x / (tau * tau * gTauTau);
  return std::sqrt(461.526 * T * numerator / denominator);
}

// alpha_v = (1/v) (dv/dT)_p in 1/K.
inline double Region2ExpansionOf(double T, double tau, double pi, double rPi, double rPiTau) {
  const double piGammaPi = Region2PiGammaPi(pi, rPi);
  return (piGammaPi - tau * pi * rPiTau) / (piGammaPi * T);
}

// kappa_T = -(1/v) (dv/dp)_T in 1/MPa (p* = 1 MPa, so pi is p in MPa).
inline double Region2CompressibilityOf(double pi, double rPi, double rPiPi) {
  return (1.0 - pi * pi * rPiPi) / (Region2PiGammaPi(pi, rPi) * pi);
}

}  // namespace vapomatic::detail
