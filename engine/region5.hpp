// Region 5 internals shared by the property functions and the full state.
#pragma once

#include "engine/region2.hpp"

namespace vapomatic::detail {

// The derivatives of gamma = gamma0 + gammaR at one (tau, pi), in the shape
// of region 2's: the pressure derivatives residual only, since the ideal-gas
// parts are 1/pi and -1/pi^2 exactly as in region 2.
using Region5Derivatives = Region2Derivatives;

// logPi is ln(pi), from Region2LogPi (region 5 reduces p the same way).
Region5Derivatives Region5AllDerivatives(double tau, double pi, double logPi);

// What a Newton step in (tau, ln p) takes of gamma, and no more: the value
// and the tau derivatives of the whole gamma, the pressure derivatives of the
// residual part (pi gamma0_pi = 1 and gamma0_pitau = 0 exactly). Summed in a
// factored order of its own, so within a few roundings of
// Region5AllDerivatives and not bit for bit; for solvers, whose answers are
// made into states by the property functions themselves.
struct Region5StepSums {
  double gamma;
  double gammaTau;
  double gammaTauTau;
  double residualPi;
  double residualPiTau;
};
Region5StepSums Region5StepDerivatives(double tau, double pi, double logPi);

inline double Region5Tau(double T) { return 1000.0 / T; }
inline double Region5Pi(double p) { return 0.1 * p; }

// Region 5's property relations are those of region 2 (IF97 Table 39 equals
// Table 12): Region2VolumeOf, Region2EnthalpyOf, ... apply unchanged.

}  // namespace vapomatic::detail
