// Region 5 internals shared by the property functions, the full state and
// the solvers: the equation's tables and the sums a Newton step takes.
#pragma once

#include <array>

#include "engine/region2.hpp"

namespace vapomatic::detail {

struct Region5IdealRow {
  int J;  // exponent of tau
  double n;
};

// IAPWS-IF97 (2007 revision), Table 37.
inline constexpr std::array<Region5IdealRow, 6> kRegion5IdealCoefficients = {{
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
inline constexpr std::array<Region5ResidualRow, 6> kRegion5ResidualCoefficients = {{
    {1, 1, 0.15736404855259e-2},
    {1, 2, 0.90153761673944e-3},
    {1, 3, -0.50270077677648e-2},
    {2, 3, 0.22440037409485e-5},
    {2, 9, -0.41163275453471e-5},
    {3, 7, 0.37919454822955e-7},
}};

// The derivatives of gamma = gamma0 + gammaR at one (tau, pi), in the shape
// of region 2's: the pressure derivatives residual only, since the ideal-gas
// parts are 1/pi and -1/pi^2 exactly as in region 2.
using Region5Derivatives = Region2Derivatives;

// logPi is ln(pi), from Region2LogPi (region 5 reduces p the same way).
Region5Derivatives Region5AllDerivatives(double tau, double pi, double logPi);

// What a step of a root finder in (tau, ln p) takes of gamma, and no more:
// the value and the first three tau derivatives of the whole gamma, the
// pressure derivatives of the residual part (pi gamma0_pi = 1,
// pi^2 gamma0_pipi = -1 and gamma0_pitau = 0 exactly). Summed in a factored
// order of their own, so within a few roundings of Region5AllDerivatives
// and not bit for bit; for solvers, whose answers are made into states by the
// property functions themselves. Always inlined, so that the sums a caller
// leaves unused cost nothing: gamma, gamma_tau and gamma_tautau alone, what
// a step along an isobar takes, cost about half of Region5AllDerivatives.
struct Region5StepSums {
  double gamma;
  double gammaTau;
  double gammaTauTau;
  double gammaTauTauTau;
  double residualPi;
  double residualPiPi;
  double residualPiTau;
  double residualPiTauTau;
  double residualPiPiTau;
};

// The coefficient of the term tau^J of the ideal-gas part, and of pi^I tau^J
// of the residual part, at compile time: a term that the tables do not have
// ends in NoSuchRegion5Term, which is not constexpr (and never defined), so
// asking for it fails to compile.
double NoSuchRegion5Term();
consteval double Region5IdealN(int J) {
  for (const Region5IdealRow& row : kRegion5IdealCoefficients) {
    if (row.J == J) return row.n;
  }
  return NoSuchRegion5Term();
}
consteval double Region5ResidualN(int I, int J) {
  for (const Region5ResidualRow& row : kRegion5ResidualCoefficients) {
    if (row.I == I && row.J == J) return row.n;
  }
  return NoSuchRegion5Term();
}

// The residual part is pi a1(tau) + pi^2 a2(tau) + pi^3 a3(tau), with
// a1 = n11 tau + n12 tau^2 + n13 tau^3, a2 = n23 tau^3 + n29 tau^9 and
// a3 = n37 tau^7, so that each derivative is a short polynomial in pi of
// those and their tau derivatives; the ideal-gas part is a polynomial in
// tau and in 1/tau, taken by Horner's rule in each.
// perTau is 1 / tau (T / 1000 K), for a caller that has T at hand and
// need not divide.
VAPOMATIC_SUM_INLINE Region5StepSums Region5StepDerivatives(double tau, double perTau, double pi,
                                                            double logPi) {
  constexpr double n11 = Region5ResidualN(1, 1);
  constexpr double n12 = Region5ResidualN(1, 2);
  constexpr double n13 = Region5ResidualN(1, 3);
  constexpr double n23 = Region5ResidualN(2, 3);
  constexpr double n29 = Region5ResidualN(2, 9);
  constexpr double n37 = Region5ResidualN(3, 7);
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
  const double a1TauTauTau = 6.0 * n13;
  const double a2TauTauTau = 6.0 * n23 + t6 * (504.0 * n29);
  const double a3TauTauTau = t2 * t2 * (210.0 * n37);
  const double residual = pi * (a1 + pi * (a2 + pi * a3));
  const double residualTau = pi * (a1Tau + pi * (a2Tau + pi * a3Tau));
  const double residualTauTau = pi * (a1TauTau + pi * (a2TauTau + pi * a3TauTau));
  const double residualTauTauTau = pi * (a1TauTauTau + pi * (a2TauTauTau + pi * a3TauTauTau));
  const double residualPi = a1 + pi * (2.0 * a2 + pi * (3.0 * a3));
  const double residualPiPi = 2.0 * a2 + pi * (6.0 * a3);
  const double residualPiTau = a1Tau + pi * (2.0 * a2Tau + pi * (3.0 * a3Tau));
  const double residualPiTauTau = a1TauTau + pi * (2.0 * a2TauTau + pi * (3.0 * a3TauTau));
  const double residualPiPiTau = 2.0 * a2Tau + pi * (6.0 * a3Tau);

  constexpr double m0 = Region5IdealN(0);
  constexpr double m1 = Region5IdealN(1);
  constexpr double m2 = Region5IdealN(2);
  constexpr double mm1 = Region5IdealN(-1);
  constexpr double mm2 = Region5IdealN(-2);
  constexpr double mm3 = Region5IdealN(-3);
  const double u = perTau;
  const double u2 = u * u;
  const double ideal = logPi + m0 + tau * (m1 + tau * m2) + u * (mm1 + u * (mm2 + u * mm3));
  const double idealTau = m1 + tau * (2.0 * m2) - u2 * (mm1 + u * (2.0 * mm2 + u * (3.0 * mm3)));
  const double idealTauTau = 2.0 * m2 + u2 * u * (2.0 * mm1 + u * (6.0 * mm2 + u * (12.0 * mm3)));
  const double idealTauTauTau = -(u2 * u2) * (6.0 * mm1 + u * (24.0 * mm2 + u * (60.0 * mm3)));
  return {ideal + residual,
          idealTau + residualTau,
          idealTauTau + residualTauTau,
          idealTauTauTau + residualTauTauTau,
          residualPi,
          residualPiPi,
          residualPiTau,
          residualPiTauTau,
          residualPiPiTau};
}

VAPOMATIC_SUM_INLINE Region5StepSums Region5StepDerivatives(double tau, double pi, double logPi) {
  return Region5StepDerivatives(tau, 1.0 / tau, pi, logPi);
}

inline double Region5Tau(double T) { return 1000.0 / T; }
inline double Region5Pi(double p) { return 0.1 * p; }

// Region 5's property relations are those of region 2 (IF97 Table 39 equals
// Table 12): Region2VolumeOf, Region2EnthalpyOf, ... apply unchanged.

}  // namespace vapomatic::detail
