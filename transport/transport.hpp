// Transport internals shared by the public functions and EvaluateState.
#pragma once

#include <array>
#include <cmath>

#include "engine/properties.hpp"
#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "engine/sums.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// The reference state of both IAPS 1985 correlations, and their own reduced
// variables (not those of the IF97 regions).
inline constexpr double kReferenceTemperature = 647.226;  // K
inline constexpr double kReferenceDensity = 317.763;      // kg/m^3
inline double TransportTau(double T) { return kReferenceTemperature / T; }
inline double TransportDelta(double rho) { return rho / kReferenceDensity; }

// Both IAPS 1985 correlations share their shape. The dilute-gas term:
// 1 / (sqrt(tau) * (c0 + c1 tau + c2 tau^2 + c3 tau^3)).
inline double DiluteGasTerm(const std::array<double, 4>& c, double tau) {
  const double sum = c[0] + c[1] * tau + c[2] * (tau * tau) + c[3] * (tau * tau * tau);
  return 1.0 / (sum * std::sqrt(tau));
}

// The residual term exp(delta * sum of n_ij (tau - 1)^i (delta - 1)^j), the
// sum in the table's order; row.I is i and row.J is j.
template <const auto& Table, int MaxI, int MaxJ>
inline double ResidualFactor(double tau, double delta) {
  const auto t = Powers<0, MaxI>(tau - 1.0);
  const auto d = Powers<0, MaxJ>(delta - 1.0);
  return std::exp(delta * DerivativeSum<Table, Derivative{0, 0}>(t, d));
}

// Reduced derivatives of the conductivity's critical enhancement:
// dT = (T*/p*) (dp/dT) at constant density, dRho = (p*/rho*) (drho/dp) at
// constant temperature, from the equation of the region that holds (T, p).
struct EnhancementDerivatives {
  double dT;
  double dRho;
};

EnhancementDerivatives EnhancementDerivativesOf(Region region, double T, double p, double delta);

// The reduced variables that the conductivity forms for each region: the
// same quantities as the regions' own, rounded on another path, so the
// derivative sums there are sums of their own.
inline double ConductivityRegion1Pi(double p) { return p / 165.3; }
inline double ConductivityRegion2Pi(double p) { return p / 10.0; }
inline double ConductivityRegion3Density(double delta) { return kReferenceDensity * delta; }

// The two derivatives from a region's derivative sums, taken at tau = 1386 / T
// and ConductivityRegion1Pi(p), at tau = 540 / T and pi = ConductivityRegion2Pi(p),
// or at tau = 647.096 / T and delta = rho / 322.
EnhancementDerivatives Region1Enhancement(double T, const Region1Derivatives& g);
EnhancementDerivatives Region2Enhancement(double T, double pi, const Region2Derivatives& g);
EnhancementDerivatives Region3Enhancement(double T, double rho, const Region3Derivatives& f);

// lambda / lambda* from the reduced state, the reduced viscosity mu of the
// same state and the two derivatives; -1 where the enhancement has no value.
double ConductivityRatioOf(double tau, double delta, double mu, EnhancementDerivatives d);

// Range of both transport properties: 273.15 K to 1073.15 K, above 0 up to 1000 bar.
inline bool InTransportRange(double T, double p) {
  return T >= kMinimumTemperature && T <= kMaximumTemperature && p > 0.0 && p <= kMaximumPressure;
}

inline constexpr double kReferenceViscosity = 0.000055071;  // Pa s
inline constexpr double kReferenceConductivity = 0.4945;    // W/(m K)

}  // namespace vapomatic::detail
