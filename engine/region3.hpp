// Region 3 internals shared by the property functions, the density solver
// and EvaluateState.
#pragma once

#include <cmath>

namespace vapomatic::detail {

struct Region3Derivatives {
  double phi;
  double phiDelta;
  double phiDeltaDelta;
  double phiTau;
  double phiTauTau;
  double phiDeltaTau;
};

Region3Derivatives Region3AllDerivatives(double tau, double delta);

// phi_delta and phi_deltadelta only: what the pressure relation and its
// slope need in each step of the density solver.
Region3Derivatives Region3DensityDerivatives(double tau, double delta);

// phi_delta, phi_deltadelta and phi_deltatau: what the conductivity needs.
Region3Derivatives Region3PressureDerivatives(double tau, double delta);

inline double Region3Tau(double T) { return 647.096 / T; }
inline double Region3Delta(double rho) { return rho / 322.0; }

// The property relations of IF97 Table 31, R = 0.461526 kJ/(kg K).
inline double Region3InternalEnergyOf(double T, double tau, double phiTau) {
  return 0.461526 * T * tau * phiTau;
}
inline double Region3EntropyOf(double tau, double phiTau, double phi) {
  return 0.461526 * (tau * phiTau - phi);
}
inline double Region3EnthalpyOf(double T, double tau, double delta, double phiTau,
                                double phiDelta) {
  return 0.461526 * T * (tau * phiTau + delta * phiDelta);
}
inline double Region3CpOf(double tau, double delta, double phiTauTau, double phiDelta,
                          double phiDeltaTau, double phiDeltaDelta) {
  const double x = delta * phiDelta - delta * tau * phiDeltaTau;
  return 0.461526 * (-tau * tau * phiTauTau +
                     x * x / (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta));
}
inline double Region3CvOf(double tau, double phiTauTau) {
  return 0.461526 * (-tau * tau * phiTauTau);
}

// The speed of sound in m/s (R = 461.526 J/(kg K)).
inline double Region3SpeedOfSoundOf(double T, double tau, double delta, double phiDelta,
                                    double phiDeltaDelta, double phiTauTau, double phiDeltaTau) {
  const double x = delta * phiDelta - delta * tau * phiDeltaTau;
  return std::sqrt(
      461.526 * T *
      (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta - x * x / (tau * tau * phiTauTau)));
}

// alpha_v = kappa_T (dp/dT)_rho in 1/K.
inline double Region3ExpansionOf(double T, double tau, double delta, double phiDelta,
                                 double phiDeltaDelta, double phiDeltaTau) {
  return (phiDelta - tau * phiDeltaTau) / (T * (2.0 * phiDelta + delta * phiDeltaDelta));
}

// kappa_T = 1 / (rho (dp/drho)_T) in 1/MPa; (dp/drho)_T comes out in Pa per kg/m^3.
inline double Region3CompressibilityOf(double T, double rho, double delta, double phiDelta,
                                       double phiDeltaDelta) {
  const double slope = 461.526 * T * (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta);
  return 1e6 / (rho * slope);
}

}  // namespace vapomatic::detail
