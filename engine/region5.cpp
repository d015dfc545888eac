// IF97 region 5, high-temperature steam (1073.15 K to 2273.15 K, up to
// 50 MPa): the Gibbs free energy as an ideal-gas part gamma0(pi, tau) and a
// residual part gammaR(pi, tau), tau = 1000 K / T, pi = p / 1 MPa. Unlike
// region 2 the residual part is a power series in tau itself.
#include "engine/region5.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {
namespace {

// The ideal-gas sums have one variable; a constant first variable of power 0
// lets them share the two-variable machinery (its factor is exactly 1).
constexpr std::array<detail::Region5ResidualRow, 6> Region5IdealPairs = [] {
  std::array<detail::Region5ResidualRow, 6> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {0, detail::kRegion5IdealCoefficients[i].J, detail::kRegion5IdealCoefficients[i].n};
  }
  return rows;
}();

constexpr detail::Derivative kValue{0, 0};
constexpr detail::Derivative kPi{1, 0};
constexpr detail::Derivative kPiPi{2, 0};
constexpr detail::Derivative kTau{0, 1};
constexpr detail::Derivative kTauTau{0, 2};
constexpr detail::Derivative kPiTau{1, 1};

// One table of powers of tau serves both parts: J0 runs -3..2 and J 1..9,
// lowered by up to 2 by the derivatives.
using One = detail::PowerTable<double, 0, 0>;
using TauPowers = detail::PowerTable<double, -5, 9>;
using PiPowers = detail::PowerTable<double, 0, 3>;

constexpr One kOne{{1.0}};

TauPowers PowersOfTau(double tau) { return detail::Powers<-5, 9>(tau); }
PiPowers PowersOfPi(double pi) { return detail::Powers<0, 3>(pi); }

template <detail::Derivative D>
double Ideal(const TauPowers& t, double start = 0.0) {
  return detail::DerivativeSum<Region5IdealPairs, D>(kOne, t, start);
}

template <detail::Derivative D>
double Residual(const PiPowers& p, const TauPowers& t) {
  return detail::DerivativeSum<detail::kRegion5ResidualCoefficients, D>(p, t, 0.0);
}

template <detail::Derivative D>
double Residual(double tau, double pi) {
  return Residual<D>(PowersOfPi(pi), PowersOfTau(tau));
}

}  // namespace

double Region5Gamma0(double tau, double pi) {
  // The sum starts from ln(pi).
  return Ideal<kValue>(PowersOfTau(tau), std::log(pi));
}
double Region5Gamma0Pi(double /*tau*/, double pi) { return 1.0 / pi; }
double Region5Gamma0PiPi(double /*tau*/, double pi) { return -1.0 / (pi * pi); }
double Region5Gamma0Tau(double tau, double /*pi*/) { return Ideal<kTau>(PowersOfTau(tau)); }
double Region5Gamma0TauTau(double tau, double /*pi*/) { return Ideal<kTauTau>(PowersOfTau(tau)); }
double Region5Gamma0PiTau(double /*tau*/, double /*pi*/) { return 0.0; }

double Region5GammaR(double tau, double pi) { return Residual<kValue>(tau, pi); }
double Region5GammaRPi(double tau, double pi) { return Residual<kPi>(tau, pi); }
double Region5GammaRPiPi(double tau, double pi) { return Residual<kPiPi>(tau, pi); }
double Region5GammaRTau(double tau, double pi) { return Residual<kTau>(tau, pi); }
double Region5GammaRTauTau(double tau, double pi) { return Residual<kTauTau>(tau, pi); }
double Region5GammaRPiTau(double tau, double pi) { return Residual<kPiTau>(tau, pi); }

namespace detail {

Region5Derivatives Region5AllDerivatives(double tau, double pi, double logPi) {
  const TauPowers t = PowersOfTau(tau);
  const PiPowers p = PowersOfPi(pi);
  return {Ideal<kValue>(t, logPi) + Residual<kValue>(p, t),
          Ideal<kTau>(t) + Residual<kTau>(p, t),
          Ideal<kTauTau>(t) + Residual<kTauTau>(p, t),
          Residual<kPi>(p, t),
          Residual<kPiPi>(p, t),
          Residual<kPiTau>(p, t)};
}

}  // namespace detail

using namespace detail;

// Each property function takes its sums from one bundle; the relations are
// region 2's.
double Region5Volume(double T, double p) {
  const double pi = Region5Pi(p);
  return Region2VolumeOf(T, p, pi, Region5GammaRPi(Region5Tau(T), pi));
}

double Region5InternalEnergy(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi);
}

double Region5Entropy(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return Region2EntropyOf(tau, g.gammaTau, g.gamma);
}

double Region5Enthalpy(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  return Region2EnthalpyOf(T, tau, Region5Gamma0Tau(tau, pi) + Region5GammaRTau(tau, pi));
}

double Region5Cp(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  return Region2CpOf(tau, Region5Gamma0TauTau(tau, pi) + Region5GammaRTauTau(tau, pi));
}

double Region5Cv(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi);
}

double Region5SpeedOfSound(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return Region2SpeedOfSoundOf(T, tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau,
                               g.residualPiPi);
}

}  // namespace vapomatic
