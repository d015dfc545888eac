// Region 2 against IF97 Table 15 and its derivative values.
#include "gibbs_cases.hpp"
#include "support/digits.hpp"
#include "support/exact_values.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::DerivativeCase;
using test::SameDigits;
using test::StateCase;

// IF97 Table 15, pressures in bar, with cv at the same states.
const StateCase kTable15[] = {
    {300.0, 0.035, 39.4913866, 2549.91145, 2411.69160, 8.52238967, 1.91300162, 1.44132662},
    {700.0, 0.035, 92.3015898, 3335.68375, 3012.62819, 10.1749996, 2.08141274, 1.61978333},
    {700.0, 300.0, 0.00542946619, 2631.49474, 2468.61076, 5.17540298, 10.3505092, 2.97553837},
};

// In the unnamed namespace, so the region 1 test can define a type of the same name without a
// clash.
struct SpeedCase {
  double T, p;  // K, bar
  double w;     // m/s
};

// IF97 Table 15, the speed of sound.
const SpeedCase kTable15Speed[] = {
    {300.0, 0.035, 427.920172},
    {700.0, 0.035, 644.289068},
    {700.0, 300.0, 480.386523},
};

TEST(Region2, SpeedOfSoundMatchesTable15) {
  for (const SpeedCase& c : kTable15Speed) {
    EXPECT_TRUE(SameDigits(Region2SpeedOfSound(c.T, c.p), c.w)) << c.T << " K, " << c.p << " bar";
  }
}

TEST(Region2, PropertiesMatchTable15) {
  // The functions pair with the columns of kTable15 by position: v, h, u, s, cp, cv. Reordering
  // one side alone compares unlike quantities.
  test::ExpectProperties(kTable15, {Region2Volume, Region2Enthalpy, Region2InternalEnergy,
                                    Region2Entropy, Region2Cp, Region2Cv});
}

// At 700 K and 300 bar: tau = 540 / 700, pi = 30.
constexpr double kTau = 0.7714285714285715;
constexpr double kPi = 30.0;
const DerivativeCase kDerivatives[] = {
    {"gamma0", Region2Gamma0, -2.66518467},
    {"gamma0_pi", Region2Gamma0Pi, 0.0333333333},
    {"gamma0_pipi", Region2Gamma0PiPi, -0.00111111111},
    {"gamma0_tau", Region2Gamma0Tau, 13.3844736},
    {"gamma0_tautau", Region2Gamma0TauTau, -7.57760018},
    {"gammaR", Region2GammaR, -0.403168525},
    {"gammaR_pi", Region2GammaRPi, -0.0165273890},
    {"gammaR_pipi", Region2GammaRPiPi, -0.000264306516},
    {"gammaR_tau", Region2GammaRTau, -2.82572194},
    {"gammaR_tautau", Region2GammaRTauTau, -30.1078844},
    {"gammaR_pitau", Region2GammaRPiTau, -0.170392504},
};

TEST(Region2, DerivativesTakeTauFirst) {
  test::ExpectDerivativesTakeTauFirst(kDerivatives, kTau, kPi);
}

// Every sum of Tables 10 and 11 at points where each coefficient's 10th
// significant digit shows, against exact values from the published digits.
TEST(Region2, SumsMatchTheirExactValues) {
  // gamma0_pi, gamma0_pipi and gamma0_pitau have no row here because they contain no table
  // coefficients: they are 1/pi, -1/pi^2 and 0.
  const test::NamedFunction functions[] = {
      {"gamma0", Region2Gamma0},
      {"gamma0_tau", Region2Gamma0Tau},
      {"gamma0_tautau", Region2Gamma0TauTau},
      {"gammaR", Region2GammaR},
      {"gammaR_pi", Region2GammaRPi},
      {"gammaR_pipi", Region2GammaRPiPi},
      {"gammaR_tau", Region2GammaRTau},
      {"gammaR_tautau", Region2GammaRTauTau},
      {"gammaR_pitau", Region2GammaRPiTau},
  };
  test::Report("region 2", test::ExpectExactValues(test::kRegion2ExactSums, functions));
}

// gamma0 depends on pi only through ln pi, so a pi derivative loses tau and a tau derivative loses
// pi. Exact equality holds because the other argument must not enter the arithmetic, even as
// rounding.
TEST(Region2, IdealGasPartsDependOnOneVariableOnly) {
  EXPECT_EQ(Region2Gamma0PiTau(kTau, kPi), 0.0);
  EXPECT_EQ(Region2Gamma0PiTau(0.3, 123.0), 0.0);
  EXPECT_EQ(Region2Gamma0Pi(kTau, kPi), Region2Gamma0Pi(1.7, kPi));
  EXPECT_EQ(Region2Gamma0PiPi(kTau, kPi), Region2Gamma0PiPi(1.7, kPi));
  EXPECT_EQ(Region2Gamma0Tau(kTau, kPi), Region2Gamma0Tau(kTau, 0.5));
  EXPECT_EQ(Region2Gamma0TauTau(kTau, kPi), Region2Gamma0TauTau(kTau, 0.5));
}

TEST(Region2, DensityIsTheInverseVolume) {
  // 1 / 0.00542946619 = 184.180169, from the third row of kTable15. Density is given no region, so
  // this also needs 700 K and 300 bar to be assigned to region 2.
  EXPECT_TRUE(SameDigits(Density(700.0, 300.0), 184.180169));
}

}  // namespace
}  // namespace vapomatic
