// Region 3 against IF97 Table 33, the coefficient sums and the critical point.
#include <cmath>

#include "support/digits.hpp"
#include "support/exact_values.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::SameDigits;

// The pressure relation p = rho R T delta phi_delta, in MPa.
double PressureMPa(double T, double rho) {
  const double delta = rho / 322.0;
  return rho * 0.461526 * T * delta * Region3PhiDelta(647.096 / T, delta) / 1000.0;
}

struct StateCase {
  double T, rho;  // K, kg/m^3
  double pMPa, u, s, h, cp, cv;
};

// IF97 Table 33.
const StateCase kTable33[] = {
    {650.0, 500.0, 25.5837018, 1812.26279, 4.05427273, 1863.43019, 13.8935717, 3.19131787},
    {650.0, 200.0, 22.2930643, 2263.65868, 4.85438792, 2375.12401, 44.6579342, 4.04118076},
    {750.0, 500.0, 78.3095639, 2102.06932, 4.46971906, 2258.68845, 6.34165359, 2.71701677},
};

TEST(Region3, PropertiesMatchTable33) {
  for (const StateCase& c : kTable33) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.rho << " kg/m3");
    EXPECT_TRUE(SameDigits(PressureMPa(c.T, c.rho), c.pMPa));
    EXPECT_TRUE(SameDigits(Region3InternalEnergy(c.T, c.rho), c.u));
    EXPECT_TRUE(SameDigits(Region3Entropy(c.T, c.rho), c.s));
    EXPECT_TRUE(SameDigits(Region3Enthalpy(c.T, c.rho), c.h));
    EXPECT_TRUE(SameDigits(Region3Cp(c.T, c.rho), c.cp));
    EXPECT_TRUE(SameDigits(Region3Cv(c.T, c.rho), c.cv));
  }
}

// IF97 Table 33, the speed of sound, m/s.
TEST(Region3, SpeedOfSoundMatchesTable33) {
  const double w[] = {502.005554, 383.444594, 760.696041};
  for (int i = 0; i < 3; ++i) {
    const StateCase& c = kTable33[i];
    EXPECT_TRUE(SameDigits(Region3SpeedOfSound(c.T, c.rho), w[i])) << c.T << " K, " << c.rho;
  }
}

struct SumCase {
  const char* name;
  double (*function)(double, double);
  double expected;
};

// At tau = delta = 1 every power is 1: each sum is a sum of coefficients.
const SumCase kSumsAtOne[] = {
    {"phi", Region3Phi, -2.79916888882},
    {"phi_delta", Region3PhiDelta, 0.229437018225},
    {"phi_deltadelta", Region3PhiDeltaDelta, -0.458874036453},
    {"phi_tau", Region3PhiTau, 6.76046909958},
    {"phi_tautau", Region3PhiTauTau, -9.83405868977},
    {"phi_deltatau", Region3PhiDeltaTau, -1.57559582618},
};

TEST(Region3, SumsAtTauAndDeltaOne) {
  for (const SumCase& c : kSumsAtOne) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameDigits(c.function(1.0, 1.0), c.expected, 11));
  }
}

// Away from tau = delta = 1 every row of Table 30 weighs differently: at
// points where each coefficient's 10th significant digit shows, against exact
// values from the published digits.
TEST(Region3, SumsMatchTheirExactValues) {
  const test::NamedFunction functions[] = {
      {"phi", Region3Phi},
      {"phi_delta", Region3PhiDelta},
      {"phi_deltadelta", Region3PhiDeltaDelta},
      {"phi_tau", Region3PhiTau},
      {"phi_tautau", Region3PhiTauTau},
      {"phi_deltatau", Region3PhiDeltaTau},
  };
  test::Report("region 3", test::ExpectExactValues(test::kRegion3ExactSums, functions));
}

TEST(Region3, DerivativesTakeTauFirst) {
  const double tau = 647.096 / 650.0;
  const double delta = 500.0 / 322.0;
  for (auto f : {Region3Phi, Region3PhiDelta, Region3PhiDeltaDelta, Region3PhiTau, Region3PhiTauTau,
                 Region3PhiDeltaTau}) {
    EXPECT_NE(f(tau, delta), f(delta, tau));
  }
}

TEST(Region3, CriticalPoint) {
  EXPECT_TRUE(SameDigits(PressureMPa(647.096, 322.0), 22.064, 5));
  // The cp denominator 2 delta phi_delta + delta^2 phi_deltadelta vanishes
  // there, up to rounding, against terms of order 1.
  const double denominator = 2.0 * Region3PhiDelta(1.0, 1.0) + Region3PhiDeltaDelta(1.0, 1.0);
  EXPECT_LT(std::fabs(denominator), 1e-6);
}

TEST(Region3, CpGrowsWithoutBoundTowardsTheCriticalPoint) {
  EXPECT_TRUE(SameDigits(Region3Cp(650.0, 322.0), 269.616, 6));
  EXPECT_TRUE(SameDigits(Region3Cp(647.2, 322.0), 7628.33, 6));
  for (double T : {650.0, 647.2}) EXPECT_NEAR(Region3Cv(T, 322.0), 4.5, 0.5) << T;
}

}  // namespace
}  // namespace vapomatic
