// IF97 region 1, compressed liquid: the Gibbs free energy gamma(pi, tau),
// with a = 7.1 - pi and b = tau - 1.222 the bases of every power.
#include "engine/region1.hpp"

#include <array>

#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {

using namespace detail;

namespace {

// Evaluates compressed-liquid properties at (T, p) from one table of power terms. Each property
// function reduces T and p to tau and pi, takes the derivative sums it needs from Region1Sums, and
// hands them to a relation in the header that applies the gas constant. The public derivative
// functions go through this helper, which asks for a single sum. The state must already be known
// to lie in region 1, as when OfState has picked the region.
template <Derivative D>
double Sum(double tau, double pi) {
  return Region1Sums<D>(tau, pi)[0];
}

}  // namespace

double Region1Gamma(double tau, double pi) { return Sum<kRegion1Gamma>(tau, pi); }
double Region1GammaPi(double tau, double pi) { return Sum<kRegion1Pi>(tau, pi); }
double Region1GammaPiPi(double tau, double pi) { return Sum<kRegion1PiPi>(tau, pi); }
double Region1GammaTau(double tau, double pi) { return Sum<kRegion1Tau>(tau, pi); }
double Region1GammaTauTau(double tau, double pi) { return Sum<kRegion1TauTau>(tau, pi); }
double Region1GammaPiTau(double tau, double pi) { return Sum<kRegion1PiTau>(tau, pi); }

namespace detail {

Region1Derivatives Region1AllDerivatives(double tau, double pi) {
  return Region1AllDerivativesOf(tau, pi);
}

Region1Derivatives Region1TemperatureDerivatives(double tau, double pi) {
  // The names bind by position to the template arguments. All are doubles, so a swapped pair would
  // still compile.
  const auto [g, gTau, gTauTau] = Region1Sums<kRegion1Gamma, kRegion1Tau, kRegion1TauTau>(tau, pi);
  // The zeros stand for gammaPi, gammaPiPi and gammaPiTau, so volume, cv and the speed of sound
  // cannot be formed from this result.
  return {g, 0.0, 0.0, gTau, gTauTau, 0.0};
}

Region1Derivatives Region1PressureDerivatives(double tau, double pi) {
  return Region1PressureDerivativesOf(tau, pi);
}

}  // namespace detail

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region1Volume(double T, double p) {
  const double pi = Region1Pi(p);
  // p must not be 0, or the relation divides 0 by 0. At p = 165.3 bar, pi is 0.1 * 165.3 / 16.53 =
  // 1.
  return Region1VolumeOf(T, p, pi, Region1GammaPi(Region1Tau(T), pi));
}

double Region1InternalEnergy(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto [gTau, gPi] = Region1Sums<kRegion1Tau, kRegion1Pi>(tau, pi);
  return Region1InternalEnergyOf(T, tau, pi, gTau, gPi);
}

double Region1Entropy(double T, double p) {
  const double tau = Region1Tau(T);
  const auto [gTau, g] = Region1Sums<kRegion1Tau, kRegion1Gamma>(tau, Region1Pi(p));
  return Region1EntropyOf(tau, gTau, g);
}

// One sum is enough: h = u + p v, and the pi * gPi that u subtracts comes back as p v.
double Region1Enthalpy(double T, double p) {
  const double tau = Region1Tau(T);
  return Region1EnthalpyOf(T, tau, Region1GammaTau(tau, Region1Pi(p)));
}

double Region1Cp(double T, double p) {
  const double tau = Region1Tau(T);
  return Region1CpOf(tau, Region1GammaTauTau(tau, Region1Pi(p)));
}

double Region1Cv(double T, double p) {
  const double tau = Region1Tau(T);
  const auto [gTauTau, gPi, gPiTau, gPiPi] =
      Region1Sums<kRegion1TauTau, kRegion1Pi, kRegion1PiTau, kRegion1PiPi>(tau, Region1Pi(p));
  // Region1CvOf and Region1SpeedOfSoundOf take the same four sums in different orders; match each
  // call to its own signature.
  return Region1CvOf(tau, gTauTau, gPi, gPiTau, gPiPi);
}

double Region1SpeedOfSound(double T, double p) {
  const double tau = Region1Tau(T);
  const auto [gPi, gPiPi, gTauTau, gPiTau] =
      Region1Sums<kRegion1Pi, kRegion1PiPi, kRegion1TauTau, kRegion1PiTau>(tau, Region1Pi(p));
  return Region1SpeedOfSoundOf(T, tau, gPi, gPiPi, gTauTau, gPiTau);
}

}  // namespace vapomatic
