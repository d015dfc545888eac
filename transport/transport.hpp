// Transport internals shared by the public functions, EvaluateState and the
// lanes, each relation written once over the number type (numbers.hpp).
#pragma once

#include <array>

#include "engine/exponential.hpp"
#include "engine/logarithm.hpp"
#include "engine/numbers.hpp"
#include "engine/properties.hpp"
#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "engine/sums.hpp"
#include "transport/conductivity_coefficients.hpp"
#include "transport/viscosity_coefficients.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// The reference state of both IAPS 1985 correlations, and their own reduced
// variables (not those of the IF97 regions).
inline constexpr double kReferenceTemperature = 647.226;  // K
inline constexpr double kReferenceDensity = 317.763;      // kg/m^3
template <typename V>
inline V TransportTau(V T) {
  return V(kReferenceTemperature) / T;
}
template <typename V>
inline V TransportDelta(V rho) {
  return rho / V(kReferenceDensity);
}

inline constexpr double kReferenceViscosity = 0.000055071;  // Pa s
inline constexpr double kReferenceConductivity = 0.4945;    // W/(m K)

// Both IAPS 1985 correlations share their shape. The dilute-gas term:
// 1 / (sqrt(tau) * (c0 + c1 tau + c2 tau^2 + c3 tau^3)).
template <typename V>
inline V DiluteGasTerm(const std::array<double, 4>& c, V tau) {
  const V sum = c[0] + c[1] * tau + c[2] * (tau * tau) + c[3] * (tau * tau * tau);
  return 1.0 / (sum * Sqrt(tau));
}

// The residual sums of both correlations, sum of n_ij (tau - 1)^i (delta - 1)^j
// in the table's order; row.I is i and row.J is j. The ranges of the
// viscosity serve both: the powers below a range's end do not depend on where
// it ends.
template <typename V>
struct ResidualSums {
  V viscosity;
  V conductivity;
};

template <typename V>
inline V ViscosityResidualSum(V tau, V delta) {
  return DerivativeSum<ViscosityResidualCoefficients, Derivative{0, 0}>(
      Powers<0, 5>(tau - 1.0), Powers<0, 6>(delta - 1.0), V(0.0));
}

template <typename V>
inline V ConductivityResidualSum(V tau, V delta) {
  return DerivativeSum<kConductivityResidualRows, Derivative{0, 0}>(
      Powers<0, 4>(tau - 1.0), Powers<0, 5>(delta - 1.0), V(0.0));
}

// Both sums side by side.
template <typename V>
inline ResidualSums<V> BothResidualSums(V tau, V delta) {
  const auto t = Powers<0, 5>(tau - 1.0);
  const auto x = Powers<0, 6>(delta - 1.0);
  const auto [viscosity, conductivity] =
      DerivativeSumsOfTwo<ViscosityResidualCoefficients, Derivative{0, 0},
                          kConductivityResidualRows, Derivative{0, 0}, V>(t, x);
  return {viscosity, conductivity};
}

// mu / mu* from the reduced state and the viscosity's residual sum; -1 where
// the dilute-gas term has no value (it needs tau > 0; NaN fails the test too).
// A state without a value passes 0 to the exponential instead of its own
// argument, so that exp sees only what a state with a value gives it.
template <typename V>
inline V ViscosityRatioFromSum(V tau, V delta, V sum) {
  const auto valid = And(tau > 0.0, And(IsFinite(tau), IsFinite(delta)));
  if (!Any(valid)) return V(-1.0);
  const V residual = Exp(Select(valid, delta * sum, V(0.0)));
  return Select(valid, DiluteGasTerm(ViscosityDiluteCoefficients, tau) * residual, V(-1.0));
}

// Reduced derivatives of the conductivity's critical enhancement:
// dT = (T*/p*) (dp/dT) at constant density, dRho = (p*/rho*) (drho/dp) at
// constant temperature, from the equation of the region that holds (T, p).
template <typename V>
struct Enhancement {
  V dT;
  V dRho;
};
using EnhancementDerivatives = Enhancement<double>;

// lambda / lambda* from the reduced state, the reduced viscosity mu of the
// same state, the two derivatives and the conductivity's residual sum; -1
// where the enhancement has no value. The enhancement takes delta^0.5 and
// (delta dRho)^0.4678: both exist for the density of every stable state, not
// for a density that is none. A state without a value passes 0 (or 1, for
// the power) to exp and pow, as above.
template <typename V>
inline V ConductivityRatioFromSum(V tau, V delta, V mu, const Enhancement<V>& d, V sum) {
  const V compressibility = delta * d.dRho;
  const auto valid = And(delta > 0.0, compressibility >= 0.0);
  if (!Any(valid)) return V(-1.0);
  const V base =
      DiluteGasTerm(kConductivityDiluteCoefficients, tau) * Exp(Select(valid, delta * sum, V(0.0)));
  const V inverseT = 1.0 / tau - 1.0;
  const V densityExcess = delta - 1.0;
  // (tau delta)^-2 dT^2 as one square: for a dilute gas dT and delta both
  // vanish in proportion, and their quotient stays finite where either
  // factor alone would overflow or underflow.
  const V reducedSlope = d.dT / (tau * delta);
  const V exponent = kTemperatureExponentFactor * (inverseT * inverseT) -
                     (densityExcess * densityExcess) * (densityExcess * densityExcess);
  const V enhancement = (kEnhancementCoefficient / mu) * (reducedSlope * reducedSlope) *
                        Pow(Select(valid, compressibility, V(1.0)), kCompressibilityExponent) *
                        Sqrt(delta) * Exp(Select(valid, exponent, V(0.0)));
  return Select(valid, base + enhancement, V(-1.0));
}

// Both ratios of one state, the residual sums side by side.
template <typename V>
struct TransportRatios {
  V viscosity;
  V conductivity;
};

template <typename V>
inline TransportRatios<V> TransportRatiosOf(V tau, V delta, const Enhancement<V>& d) {
  const ResidualSums<V> sums = BothResidualSums(tau, delta);
  const V mu = ViscosityRatioFromSum(tau, delta, sums.viscosity);
  return {mu, ConductivityRatioFromSum(tau, delta, mu, d, sums.conductivity)};
}

// Derivatives from a Gibbs equation (regions 1 and 2), gamma_pi, gamma_pipi
// and gamma_pitau at the region's reduced variables.
template <typename V>
inline Enhancement<V> EnhancementFromGibbs(double pressureTimesT, double reducingTemperature, V T,
                                           V gPi, V gPiPi, V gPiTau) {
  const V dT = pressureTimesT * (reducingTemperature * gPiTau - T * gPi) /
               (kReferencePressureBar * (T * T) * gPiPi);
  const V dRho = -(kReferencePressurePa * gPiPi) / (kDensityTimesR * T * (gPi * gPi));
  return {dT, dRho};
}

// The same derivatives from pi gamma_pi, pi^2 gamma_pipi and pi gamma_pitau,
// numerator and denominator multiplied by pi^2. Region 2 needs this form:
// there the ideal-gas parts make gamma_pi and gamma_pipi overflow at tiny
// pressures, while the scaled ones stay near 1 and -1.
template <typename V>
inline Enhancement<V> EnhancementFromScaledGibbs(double pressureTimesT, double reducingTemperature,
                                                 V T, V pi, V piGPi, V pi2GPiPi, V piGPiTau) {
  const V dT = pressureTimesT * pi * (reducingTemperature * piGPiTau - T * piGPi) /
               (kReferencePressureBar * (T * T) * pi2GPiPi);
  const V dRho = -(kReferencePressurePa * pi2GPiPi) / (kDensityTimesR * T * (piGPi * piGPi));
  return {dT, dRho};
}

// The reduced variables that the conductivity forms for each region: the
// same quantities as the regions' own, rounded on another path, so the
// derivative sums there are sums of their own.
template <typename V>
inline V ConductivityRegion1Pi(V p) {
  return p / V(165.3);
}
template <typename V>
inline V ConductivityRegion2Pi(V p) {
  return p / V(10.0);
}
template <typename V>
inline V ConductivityRegion3Density(V delta) {
  return V(kReferenceDensity) * delta;
}

// The two derivatives from a region's derivative sums, taken at tau = 1386 / T
// and ConductivityRegion1Pi(p), at tau = 540 / T and pi = ConductivityRegion2Pi(p),
// or at tau = 647.096 / T and delta = rho / 322.
template <typename V>
inline Enhancement<V> Region1Enhancement(V T, const Region1DerivativesOf<V>& g) {
  return EnhancementFromGibbs(kRegion1PressureTimesT, 1386.0, T, g.gammaPi, g.gammaPiPi,
                              g.gammaPiTau);
}

template <typename V>
inline Enhancement<V> Region2Enhancement(V T, V pi, const Region2DerivativesOf<V>& g) {
  return EnhancementFromScaledGibbs(kRegion2PressureTimesT, 540.0, T, pi, 1.0 + pi * g.residualPi,
                                    -1.0 + pi * pi * g.residualPiPi, pi * g.residualPiTau);
}

template <typename V>
inline Enhancement<V> Region3Enhancement(V T, V rho, const Region3DerivativesOf<V>& f) {
  const V tau3 = Region3Tau(T);
  const V delta3 = Region3Delta(rho);
  const V dT = kRTimesT * (rho * rho) * (f.phiDelta - tau3 * f.phiDeltaTau) / kPressureTimesDensity;
  const V dRho = kPressureTimesDensity /
                 (rho * kDensityTimesR * T * (2.0 * f.phiDelta + delta3 * f.phiDeltaDelta));
  return {dT, dRho};
}

EnhancementDerivatives EnhancementDerivativesOf(Region region, double T, double p, double delta);

// lambda / lambda* given mu, for a double; -1 where the enhancement has no value.
double ConductivityRatioOf(double tau, double delta, double mu, EnhancementDerivatives d);

// Range of both transport properties: 273.15 K to 1073.15 K, above 0 up to 1000 bar.
template <typename V>
inline auto InTransportRange(V T, V p) {
  return And(InRange(T, kMinimumTemperature, kMaximumTemperature),
             And(p > V(0.0), p <= V(kMaximumPressure)));
}

}  // namespace vapomatic::detail
