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

struct Region5IdealRow {
  int J;  // exponent of tau
  double n;
};

// IAPWS-IF97 (2007 revision), Table 37.
constexpr std::array<Region5IdealRow, 6> Region5IdealCoefficients = {{
    {0, -0.13179983674201e2},
    {1, 0.68540841634434e1},
    {-3, -0.24805148933466e-1},
    {-2, 0.36901534980333},
    {-1, -0.31161318213925e1},
    {2, -0.32961626538917},
}};

struct Region5ResidualRow {
  int I;  // exponent of pi
  int J;  // exponent of tau
  double n;
};

// IAPWS-IF97 (2007 revision), Table 38.
constexpr std::array<Region5ResidualRow, 6> Region5ResidualCoefficients = {{
    {1, 1, 0.15736404855259e-2},
    {1, 2, 0.90153761673944e-3},
    {1, 3, -0.50270077677648e-2},
    {2, 3, 0.22440037409485e-5},
    {2, 9, -0.41163275453471e-5},
    {3, 7, 0.37919454822955e-7},
}};

// The ideal-gas sums have one variable; a constant first variable of power 0
// lets them share the two-variable machinery (its factor is exactly 1).
constexpr std::array<Region5ResidualRow, 6> Region5IdealPairs = [] {
  std::array<Region5ResidualRow, 6> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {0, Region5IdealCoefficients[i].J, Region5IdealCoefficients[i].n};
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
  return detail::DerivativeSum<Region5ResidualCoefficients, D>(p, t, 0.0);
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

namespace {

// The coefficient of the term tau^J of the ideal-gas part, and of pi^I tau^J
// of the residual part (a term the tables do not have fails to compile).
constexpr double IdealN(int J) {
  for (const Region5IdealRow& row : Region5IdealCoefficients) {
    if (row.J == J) return row.n;
  }
  throw "no such term";
}
constexpr double ResidualN(int I, int J) {
  for (const Region5ResidualRow& row : Region5ResidualCoefficients) {
    if (row.I == I && row.J == J) return row.n;
  }
  throw "no such term";
}

}  // namespace

// The residual part is pi a1(tau) + pi^2 a2(tau) + pi^3 a3(tau), with
// a1 = n11 tau + n12 tau^2 + n13 tau^3, a2 = n23 tau^3 + n29 tau^9 and
// a3 = n37 tau^7, so that each derivative is a short polynomial in pi of
// those and their tau derivatives; the ideal-gas part is a polynomial in
// tau and in 1/tau, taken by Horner's rule in each.
Region5StepSums Region5StepDerivatives(double tau, double pi, double logPi) {
  constexpr double n11 = ResidualN(1, 1);
  constexpr double n12 = ResidualN(1, 2);
  constexpr double n13 = ResidualN(1, 3);
  constexpr double n23 = ResidualN(2, 3);
  constexpr double n29 = ResidualN(2, 9);
  constexpr double n37 = ResidualN(3, 7);
  const double t2 = tau * tau;
  const double t3 = t2 * tau;
  const double t5 = t3 * t2;
  const double t6 = t3 * t3;
  const double t7 = t6 * tau;
  const double a1 = tau * (n11 + tau * (n12 + tau * n13));
  const double a1Tau = n11 + tau * (2.0 * n12 + tau * (3.0 * n13));
  const double a1TauTau = 2.0 * n12 + tau * (6.0 * n13);
  const double a2 = t3 * (n23 + t6 * n29);
  const double a2Tau = t2 * (3.0 * n23 + t6 * (9.0 * n29));
  const double a2TauTau = tau * (6.0 * n23 + t6 * (72.0 * n29));
  const double a3 = t7 * n37;
  const double a3Tau = t6 * (7.0 * n37);
  const double a3TauTau = t5 * (42.0 * n37);
  const double residual = pi * (a1 + pi * (a2 + pi * a3));
  const double residualTau = pi * (a1Tau + pi * (a2Tau + pi * a3Tau));
  const double residualTauTau = pi * (a1TauTau + pi * (a2TauTau + pi * a3TauTau));
  const double residualPi = a1 + pi * (2.0 * a2 + pi * (3.0 * a3));
  const double residualPiTau = a1Tau + pi * (2.0 * a2Tau + pi * (3.0 * a3Tau));

  constexpr double m0 = IdealN(0);
  constexpr double m1 = IdealN(1);
  constexpr double m2 = IdealN(2);
  constexpr double mm1 = IdealN(-1);
  constexpr double mm2 = IdealN(-2);
  constexpr double mm3 = IdealN(-3);
  const double u = 1.0 / tau;
  const double u2 = u * u;
  const double ideal = logPi + m0 + tau * (m1 + tau * m2) + u * (mm1 + u * (mm2 + u * mm3));
  const double idealTau = m1 + tau * (2.0 * m2) - u2 * (mm1 + u * (2.0 * mm2 + u * (3.0 * mm3)));
  const double idealTauTau = 2.0 * m2 + u2 * u * (2.0 * mm1 + u * (6.0 * mm2 + u * (12.0 * mm3)));
  return {ideal + residual, idealTau + residualTau, idealTauTau + residualTauTau, residualPi,
          residualPiTau};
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
