// Region 2 internals shared by the property functions and EvaluateState.
#pragma once

namespace vapomatic::detail {

// The derivatives of gamma = gamma0 + gammaR at one (tau, pi); each field is
// the sum of the ideal-gas and the residual value of the public functions.
struct Region2Derivatives {
  double gamma;
  double gammaPi;
  double gammaPiPi;
  double gammaTau;
  double gammaTauTau;
  double gammaPiTau;
  double residualPi;  // gammaR_pi, gammaR_pipi and gammaR_pitau enter cv alone
  double residualPiPi;
  double residualPiTau;
};

Region2Derivatives Region2AllDerivatives(double tau, double pi);

// gamma_pi, gamma_pipi and gamma_pitau only: what the conductivity needs.
Region2Derivatives Region2PressureDerivatives(double tau, double pi);

inline double Region2Tau(double T) { return 540.0 / T; }
inline double Region2Pi(double p) { return 0.1 * p; }

// The property relations of IF97 Table 12, for p in bar.
inline double Region2VolumeOf(double T, double p, double pi, double gPi) {
  return 461.526 * T * pi * gPi / (100000.0 * p);
}
inline double Region2InternalEnergyOf(double T, double tau, double pi, double gTau, double gPi) {
  return 0.461526 * T * (tau * gTau - pi * gPi);
}
inline double Region2EntropyOf(double tau, double gTau, double g) {
  return 0.461526 * (tau * gTau - g);
}
inline double Region2EnthalpyOf(double T, double tau, double gTau) {
  return 0.461526 * T * tau * gTau;
}
inline double Region2CpOf(double tau, double gTauTau) { return -0.461526 * tau * tau * gTauTau; }
inline double Region2CvOf(double tau, double pi, double gTauTau, double rPi, double rPiTau,
                          double rPiPi) {
  const double x = 1.0 + pi * rPi - tau * pi * rPiTau;
  return 0.461526 * (-tau * tau * gTauTau - x * x / (1.0 - pi * pi * rPiPi));
}

}  // namespace vapomatic::detail
