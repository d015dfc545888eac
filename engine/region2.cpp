// IF97 region 2, vapour: the Gibbs free energy as an ideal-gas part
// gamma0(pi, tau) and a residual part gammaR(pi, tau), with c = tau - 0.5.
#include "engine/region2.hpp"

#include <cmath>

#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {

using namespace detail;

namespace {

// Evaluates vapour properties at (T, p) as an ideal-gas part plus a residual part, each with its
// own table and powers. The tau derivatives of the two parts are added here before a relation in
// the header uses them. The pi derivatives go in as residual only, because the relations supply
// the ideal-gas share themselves as exact constants. The ideal sum takes a start value for ln(pi),
// which is no power of tau; its tau derivatives start from 0.
template <Derivative D>
double Ideal(double tau, double start = 0.0) {
  return Region2IdealSums<D>(tau, {start})[0];
}

template <Derivative D>
double Residual(double tau, double pi) {
  return Region2ResidualSums<D>(tau, pi)[0];
}

}  // namespace

double Region2Gamma0(double tau, double pi) {
  // The sum starts from ln(pi): libm's, the faster for a double alone (a state takes
  // Region2LogPi, the engine's own, which its lanes share).
  return Ideal<kRegion2Value>(tau, std::log(pi));
}
double Region2Gamma0Pi(double /*tau*/, double pi) { return 1.0 / pi; }
// pi * pi underflows long before pi does: at pi = 1e-200 it is 0 and the result is minus infinity,
// while Region2Gamma0Pi still gives 1e200.
double Region2Gamma0PiPi(double /*tau*/, double pi) { return -1.0 / (pi * pi); }
double Region2Gamma0Tau(double tau, double /*pi*/) { return Ideal<kRegion2Tau>(tau); }
double Region2Gamma0TauTau(double tau, double /*pi*/) { return Ideal<kRegion2TauTau>(tau); }
// Zero for every state, since gamma0 is ln(pi) plus a function of tau alone.
double Region2Gamma0PiTau(double /*tau*/, double /*pi*/) { return 0.0; }

double Region2GammaR(double tau, double pi) { return Residual<kRegion2Value>(tau, pi); }
double Region2GammaRPi(double tau, double pi) { return Residual<kRegion2Pi>(tau, pi); }
double Region2GammaRPiPi(double tau, double pi) { return Residual<kRegion2PiPi>(tau, pi); }
double Region2GammaRTau(double tau, double pi) { return Residual<kRegion2Tau>(tau, pi); }
double Region2GammaRTauTau(double tau, double pi) { return Residual<kRegion2TauTau>(tau, pi); }
double Region2GammaRPiTau(double tau, double pi) { return Residual<kRegion2PiTau>(tau, pi); }

namespace detail {

// logPi is an argument because pi alone may not give it: where pi has underflowed to 0,
// Region2LogPi works from p instead.
Region2Derivatives Region2AllDerivatives(double tau, double pi, double logPi) {
  return Region2AllDerivativesOf(tau, pi, logPi);
}

Region2Derivatives Region2TemperatureDerivatives(double tau, double pi, double logPi) {
  const auto [ideal, idealTau, idealTauTau] =
      Region2IdealSums<kRegion2Value, kRegion2Tau, kRegion2TauTau>(tau, {logPi, 0.0, 0.0});
  const auto [r, rTau, rTauTau] =
      Region2ResidualSums<kRegion2Value, kRegion2Tau, kRegion2TauTau>(tau, pi);
  // The two tau derivatives come straight after gamma here, whereas Region1Derivatives puts
  // pressure derivatives there. The zeros are the residual pressure derivatives, which are not
  // computed.
  return {ideal + r, idealTau + rTau, idealTauTau + rTauTau, 0.0, 0.0, 0.0};
}

Region2Derivatives Region2PressureDerivatives(double tau, double pi) {
  return Region2PressureDerivativesOf(tau, pi);
}

}  // namespace detail

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region2Volume(double T, double p) {
  const double pi = Region2Pi(p);
  return Region2VolumeOf(T, p, pi, Region2GammaRPi(Region2Tau(T), pi));
}

double Region2InternalEnergy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto [rTau, rPi] = Region2ResidualSums<kRegion2Tau, kRegion2Pi>(tau, pi);
  // Only the residual rPi is passed: the relation adds the ideal-gas 1 itself, so adding 1 / pi
  // here would count it twice.
  return Region2InternalEnergyOf(T, tau, pi, Ideal<kRegion2Tau>(tau) + rTau, rPi);
}

double Region2Entropy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  // The start values follow the order of the template arguments: ln(pi) belongs to the value sum
  // and 0 to its tau derivative.
  const auto [ideal, idealTau] =
      Region2IdealSums<kRegion2Value, kRegion2Tau>(tau, {Region2LogPi(p, pi), 0.0});
  const auto [r, rTau] = Region2ResidualSums<kRegion2Value, kRegion2Tau>(tau, pi);
  return Region2EntropyOf(tau, idealTau + rTau, ideal + r);
}

// Pressure enters through the residual part alone, as Region2Gamma0Tau ignores its pi. As pi goes
// to 0, h tends to a function of T only.
double Region2Enthalpy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return Region2EnthalpyOf(T, tau, Region2Gamma0Tau(tau, pi) + Region2GammaRTau(tau, pi));
}

double Region2Cp(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return Region2CpOf(tau, Region2Gamma0TauTau(tau, pi) + Region2GammaRTauTau(tau, pi));
}

double Region2Cv(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto [rTauTau, rPi, rPiTau, rPiPi] =
      Region2ResidualSums<kRegion2TauTau, kRegion2Pi, kRegion2PiTau, kRegion2PiPi>(tau, pi);
  // At vanishing pi the relation reduces to R * (-tau * tau * gTauTau - 1), which is cp - R, the
  // ideal-gas result.
  return Region2CvOf(tau, pi, Ideal<kRegion2TauTau>(tau) + rTauTau, rPi, rPiTau, rPiPi);
}

double Region2SpeedOfSound(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto [rTauTau, rPi, rPiTau, rPiPi] =
      Region2ResidualSums<kRegion2TauTau, kRegion2Pi, kRegion2PiTau, kRegion2PiPi>(tau, pi);
  // At vanishing pi this becomes the square root of R T / (1 - R / cp), the ideal-gas speed of
  // sound.
  return Region2SpeedOfSoundOf(T, tau, pi, Ideal<kRegion2TauTau>(tau) + rTauTau, rPi, rPiTau,
                               rPiPi);
}

}  // namespace vapomatic
