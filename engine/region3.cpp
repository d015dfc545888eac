// IF97 region 3, around the critical point: the Helmholtz free energy
// phi(delta, tau) = n1 ln(delta) + sum of n_i delta^I_i tau^J_i.
#include "engine/region3.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {

using namespace detail;

namespace {

// Evaluates properties near the critical point from the Helmholtz energy, whose variables are
// temperature and density. The functions therefore take rho, not p: a caller that has a pressure
// must find the density first, as OfState does through Region3StateDensity. Each property function
// reduces T and rho to tau and delta, gathers the sums it needs and passes them to a relation. The
// public derivative functions use this helper for one sum at a time.
template <Derivative D>
double Sum(double tau, double delta) {
  return Region3Sums<D>(tau, delta)[0];
}

}  // namespace

double Region3Phi(double tau, double delta) { return Sum<kRegion3Phi>(tau, delta); }
double Region3PhiDelta(double tau, double delta) { return Sum<kRegion3Delta>(tau, delta); }
double Region3PhiDeltaDelta(double tau, double delta) {
  return Sum<kRegion3DeltaDelta>(tau, delta);
}
double Region3PhiTau(double tau, double delta) { return Sum<kRegion3Tau>(tau, delta); }
double Region3PhiTauTau(double tau, double delta) { return Sum<kRegion3TauTau>(tau, delta); }
double Region3PhiDeltaTau(double tau, double delta) { return Sum<kRegion3DeltaTau>(tau, delta); }

namespace detail {

// tau comes before delta here and in the sums, while the property functions take T and rho; all
// are doubles, so a swap would compile unnoticed.
Region3Derivatives Region3AllDerivatives(double tau, double delta) {
  return Region3AllDerivativesOf(tau, delta);
}

Region3Derivatives Region3DensityDerivatives(double tau, double delta) {
  return Region3DensityDerivativesOf(tau, delta);
}

Region3Derivatives Region3PressureDerivatives(double tau, double delta) {
  return Region3PressureDerivativesOf(tau, delta);
}

}  // namespace detail

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region3InternalEnergy(double T, double rho) {
  const double tau = Region3Tau(T);
  return Region3InternalEnergyOf(T, tau, Region3PhiTau(tau, Region3Delta(rho)));
}

double Region3Entropy(double T, double rho) {
  const double tau = Region3Tau(T);
  // phi contains ln(delta), so rho must be above 0. OfState returns -1 without calling this when
  // no density is found.
  const auto [phiTau, phi] = Region3Sums<kRegion3Tau, kRegion3Phi>(tau, Region3Delta(rho));
  return Region3EntropyOf(tau, phiTau, phi);
}

double Region3Enthalpy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  // phiDelta carries the p v term that enthalpy adds to the internal energy.
  const auto [phiTau, phiDelta] = Region3Sums<kRegion3Tau, kRegion3Delta>(tau, delta);
  return Region3EnthalpyOf(T, tau, delta, phiTau, phiDelta);
}

double Region3Cp(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  // Holding pressure constant lets density change with temperature, hence the three delta
  // derivatives. cp grows without bound towards the critical point, so small errors in rho weigh
  // heavily there.
  const auto [phiTauTau, phiDelta, phiDeltaTau, phiDeltaDelta] =
      Region3Sums<kRegion3TauTau, kRegion3Delta, kRegion3DeltaTau, kRegion3DeltaDelta>(tau, delta);
  return Region3CpOf(tau, delta, phiTauTau, phiDelta, phiDeltaTau, phiDeltaDelta);
}

double Region3SpeedOfSound(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  // Takes the full set of derivatives, though the relation reads just four of them.
  const auto f = Region3AllDerivatives(tau, delta);
  return Region3SpeedOfSoundOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiTauTau,
                               f.phiDeltaTau);
}

double Region3Cv(double T, double rho) {
  // At constant volume delta is fixed, so the second tau derivative is sufficient.
  const double tau = Region3Tau(T);
  return Region3CvOf(tau, Region3PhiTauTau(tau, Region3Delta(rho)));
}

}  // namespace vapomatic
