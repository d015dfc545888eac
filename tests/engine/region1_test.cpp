// Region 1 against IF97 Table 5 and its derivative values.
#include "gibbs_cases.hpp"
#include "support/digits.hpp"
#include "support/exact_values.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using test::DerivativeCase;
using test::SameDigits;
using test::StateCase;

// IF97 Table 5, pressures in bar, with cv at the same states.
const StateCase kTable5[] = {
    {300.0, 30.0, 0.00100215168, 115.331273, 112.324818, 0.392294792, 4.17301218, 4.12120160},
    {300.0, 800.0, 0.000971180894, 184.142828, 106.448356, 0.368563852, 4.01008987, 3.91736606},
    {500.0, 30.0, 0.00120241800, 975.542239, 971.934985, 2.58041912, 4.65580682, 3.22139223},
};

struct SpeedCase {
  double T, p;  // K, bar
  double w;     // m/s
};

// IF97 Table 5, the speed of sound.
const SpeedCase kTable5Speed[] = {
    {300.0, 30.0, 1507.73921},
    {300.0, 800.0, 1634.69054},
    {500.0, 30.0, 1240.71337},
};

TEST(Region1, SpeedOfSoundMatchesTable5) {
  for (const SpeedCase& c : kTable5Speed) {
    EXPECT_TRUE(SameDigits(Region1SpeedOfSound(c.T, c.p), c.w)) << c.T << " K, " << c.p << " bar";
  }
}

TEST(Region1, PropertiesMatchTable5) {
  test::ExpectProperties(kTable5, {Region1Volume, Region1Enthalpy, Region1InternalEnergy,
                                   Region1Entropy, Region1Cp, Region1Cv});
}

// At 300 K and 30 bar: tau = 1386 / 300, pi = 3 / 16.53.
constexpr double kTau = 4.62;
constexpr double kPi = 0.18148820326678763;
const DerivativeCase kDerivatives[] = {
    {"gamma", Region1Gamma, -0.0170244269},
    {"gamma_pi", Region1GammaPi, 0.119643438},
    {"gamma_pipi", Region1GammaPiPi, -0.000882812619},
    {"gamma_tau", Region1GammaTau, 0.180296661},
    {"gamma_tautau", Region1GammaTauTau, -0.423613244},
    {"gamma_pitau", Region1GammaPiTau, 0.0237420657},
};

TEST(Region1, DerivativesTakeTauFirst) {
  test::ExpectDerivativesTakeTauFirst(kDerivatives, kTau, kPi);
}

// Every sum at points where each coefficient's 10th significant digit shows,
// against exact values computed from the published digits of Table 2.
TEST(Region1, SumsMatchTheirExactValues) {
  const test::NamedFunction functions[] = {
      {"gamma", Region1Gamma},
      {"gamma_pi", Region1GammaPi},
      {"gamma_pipi", Region1GammaPiPi},
      {"gamma_tau", Region1GammaTau},
      {"gamma_tautau", Region1GammaTauTau},
      {"gamma_pitau", Region1GammaPiTau},
  };
  test::Report("region 1", test::ExpectExactValues(test::kRegion1ExactSums, functions));
}

TEST(Region1, DensityIsTheInverseVolume) {
  EXPECT_TRUE(SameDigits(Density(300.0, 30.0), 997.852940));
}

}  // namespace
}  // namespace vapomatic
