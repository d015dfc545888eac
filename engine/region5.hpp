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

inline double Region5Tau(double T) { return 1000.0 / T; }
inline double Region5Pi(double p) { return 0.1 * p; }

// Region 5's property relations are those of region 2 (IF97 Table 39 equals
// Table 12): Region2VolumeOf, Region2EnthalpyOf, ... apply unchanged.

}  // namespace vapomatic::detail
