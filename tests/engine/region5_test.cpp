// Region 5 against IF97 Table 42 (2007 revision).
#include "engine/region5.hpp"

#include <algorithm>
#include <cmath>

#include "support/digits.hpp"
#include "support/exact_values.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

struct Table42Case {
  double T, p;  // K, bar
  double v, h, u, s, cp, w;
};

// IF97 Table 42, pressures in bar (0.5 MPa and 30 MPa).
const Table42Case kTable42[] = {
    {1500.0, 5.0, 1.38455090, 5219.76855, 4527.49310, 9.65408875, 2.61609445, 917.068690},
    {1500.0, 300.0, 0.0230761299, 5167.23514, 4474.95124, 7.72970133, 2.72724317, 928.548002},
    {2000.0, 300.0, 0.0311385219, 6571.22604, 5637.07038, 8.53640523, 2.88569882, 1067.36948},
};

TEST(Region5, PropertiesMatchTable42) {
  for (const Table42Case& c : kTable42) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.p << " bar");
    EXPECT_TRUE(SameDigits(Region5Volume(c.T, c.p), c.v));
    EXPECT_TRUE(SameDigits(Region5Enthalpy(c.T, c.p), c.h));
    EXPECT_TRUE(SameDigits(Region5InternalEnergy(c.T, c.p), c.u));
    EXPECT_TRUE(SameDigits(Region5Entropy(c.T, c.p), c.s));
    EXPECT_TRUE(SameDigits(Region5Cp(c.T, c.p), c.cp));
    EXPECT_TRUE(SameDigits(Region5SpeedOfSound(c.T, c.p), c.w));
  }
}

// The public derivative functions, called (tau, pi), give the printed
// properties through the relations of IF97 Table 39; called in the
// standard's order (pi, tau) they do not.
struct Gibbs {
  double g, gPi, gTau, gTauTau;
};

Gibbs DerivativesAt(double tau, double pi) {
  return {Region5Gamma0(tau, pi) + Region5GammaR(tau, pi),
          Region5Gamma0Pi(tau, pi) + Region5GammaRPi(tau, pi),
          Region5Gamma0Tau(tau, pi) + Region5GammaRTau(tau, pi),
          Region5Gamma0TauTau(tau, pi) + Region5GammaRTauTau(tau, pi)};
}

TEST(Region5, DerivativesTakeTauFirst) {
  for (const Table42Case& c : kTable42) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.p << " bar");
    const double tau = 1000.0 / c.T;
    const double pi = 0.1 * c.p;
    const Gibbs d = DerivativesAt(tau, pi);
    EXPECT_TRUE(SameDigits(0.461526 * c.T * pi * d.gPi / (100.0 * c.p), c.v));
    EXPECT_TRUE(SameDigits(0.461526 * c.T * tau * d.gTau, c.h));
    EXPECT_TRUE(SameDigits(0.461526 * (tau * d.gTau - d.g), c.s));
    EXPECT_TRUE(SameDigits(-0.461526 * tau * tau * d.gTauTau, c.cp));
    const Gibbs swapped = DerivativesAt(pi, tau);
    EXPECT_FALSE(SameDigits(0.461526 * c.T * tau * swapped.gTau, c.h, 3));
  }
}

TEST(Region5, IdealGasPartsDependOnOneVariableOnly) {
  EXPECT_EQ(Region5Gamma0PiTau(0.6, 30.0), 0.0);
  EXPECT_EQ(Region5Gamma0Pi(0.6, 30.0), 1.0 / 30.0);
  EXPECT_EQ(Region5Gamma0PiPi(0.6, 30.0), -1.0 / 900.0);
  EXPECT_EQ(Region5Gamma0Tau(0.6, 30.0), Region5Gamma0Tau(0.6, 0.5));
  EXPECT_EQ(Region5Gamma0TauTau(0.6, 30.0), Region5Gamma0TauTau(0.6, 0.5));
}

// cv from the relation of Table 39, which has no printed value: at low
// pressure region 5 is nearly an ideal gas, cp - cv -> R.
TEST(Region5, CvApproachesCpMinusRAtLowPressure) {
  for (double T : {1100.0, 1500.0, 2200.0}) {
    EXPECT_NEAR(Region5Cp(T, 1e-7) - Region5Cv(T, 1e-7), 0.461526, 1e-9) << T;
    EXPECT_LT(Region5Cv(T, 300.0), Region5Cp(T, 300.0)) << T;
  }
}

// Every sum of Tables 37 and 38 at points where each coefficient's 10th
// significant digit shows, against exact values from the published digits.
TEST(Region5, SumsMatchTheirExactValues) {
  const test::NamedFunction functions[] = {
      {"gamma0", Region5Gamma0},
      {"gamma0_tau", Region5Gamma0Tau},
      {"gamma0_tautau", Region5Gamma0TauTau},
      {"gammaR", Region5GammaR},
      {"gammaR_pi", Region5GammaRPi},
      {"gammaR_pipi", Region5GammaRPiPi},
      {"gammaR_tau", Region5GammaRTau},
      {"gammaR_tautau", Region5GammaRTauTau},
      {"gammaR_pitau", Region5GammaRPiTau},
  };
  test::Report("region 5", test::ExpectExactValues(test::kRegion5ExactSums, functions));
}

// The sums a Newton step takes, in their own factored order, against the
// property functions' own over the region and a little beyond (solvers step
// there): each within a few roundings. The residual part's pressure
// derivatives pass through zero near 1520 K at low pressures, so they are
// held to roundings of their terms (below 1e-2) rather than of themselves;
// a wrong factor in any term shows at the high pressures, where the terms of
// pi^2 and pi^3 reach 1e-4 of the sums.
TEST(Region5, StepSumsMatchThePropertyFunctionsSums) {
  for (const double T : {1000.0, 1073.15, 1300.0, 1520.0, 1800.0, 2273.15, 2400.0}) {
    for (const double p : {1e-8, 1e-3, 1.0, 50.0, 200.0, 500.0, 600.0}) {
      SCOPED_TRACE(::testing::Message() << T << " K, " << p << " bar");
      const double tau = detail::Region5Tau(T);
      const double pi = detail::Region5Pi(p);
      const double logPi = std::log(pi);
      const detail::Region5StepSums step = detail::Region5StepDerivatives(tau, pi, logPi);
      const detail::Region5Derivatives all = detail::Region5AllDerivatives(tau, pi, logPi);
      const auto near = [](double a, double b, double scale) {
        return std::fabs(a - b) <= 1e-14 * std::max(std::fabs(b), scale);
      };
      EXPECT_TRUE(near(step.gamma, all.gamma, 0.0)) << step.gamma << " " << all.gamma;
      EXPECT_TRUE(near(step.gammaTau, all.gammaTau, 0.0)) << step.gammaTau << " " << all.gammaTau;
      EXPECT_TRUE(near(step.gammaTauTau, all.gammaTauTau, 0.0))
          << step.gammaTauTau << " " << all.gammaTauTau;
      EXPECT_TRUE(near(step.residualPi, all.residualPi, 1e-2))
          << step.residualPi << " " << all.residualPi;
      EXPECT_TRUE(near(step.residualPiTau, all.residualPiTau, 1e-2))
          << step.residualPiTau << " " << all.residualPiTau;
      EXPECT_TRUE(near(step.residualPiPi, all.residualPiPi, 1e-6))
          << step.residualPiPi << " " << all.residualPiPi;
    }
  }
}

// The third derivatives, which no property function has, against central
// differences of the second: a step of 1e-4 of tau leaves 1e-8 of the
// difference to its error, and residualPiTau is a quadratic in pi, whose
// central difference is exact but for roundings at any step (half of pi).
TEST(Region5, StepSumsThirdDerivativesMatchDifferences) {
  for (const double T : {1073.15, 1520.0, 2273.15}) {
    for (const double p : {1e-3, 1.0, 100.0, 500.0}) {
      SCOPED_TRACE(::testing::Message() << T << " K, " << p << " bar");
      const double tau = detail::Region5Tau(T);
      const double pi = detail::Region5Pi(p);
      const auto at = [](double t, double q) {
        return detail::Region5StepDerivatives(t, q, std::log(q));
      };
      const detail::Region5StepSums step = at(tau, pi);
      const double dt = 1e-4 * tau;
      const detail::Region5StepSums colder = at(tau + dt, pi);
      const detail::Region5StepSums hotter = at(tau - dt, pi);
      const auto near = [](double a, double b, double tolerance, double scale) {
        return std::fabs(a - b) <= tolerance * std::max(std::fabs(b), scale);
      };
      const double tauTauTau = (colder.gammaTauTau - hotter.gammaTauTau) / (2.0 * dt);
      EXPECT_TRUE(near(step.gammaTauTauTau, tauTauTau, 1e-7, 0.0))
          << step.gammaTauTauTau << " " << tauTauTau;
      const double piTauTau = (colder.residualPiTau - hotter.residualPiTau) / (2.0 * dt);
      EXPECT_TRUE(near(step.residualPiTauTau, piTauTau, 1e-7, 1e-2))
          << step.residualPiTauTau << " " << piTauTau;
      const double dp = 0.5 * pi;
      const double piPiTau =
          (at(tau, pi + dp).residualPiTau - at(tau, pi - dp).residualPiTau) / (2.0 * dp);
      EXPECT_TRUE(near(step.residualPiPiTau, piPiTau, 1e-9, 1e-4))
          << step.residualPiPiTau << " " << piPiTau;
    }
  }
}

}  // namespace
}  // namespace vapomatic
