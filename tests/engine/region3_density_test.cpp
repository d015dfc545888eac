// The region 3 density: always the state's own root of the pressure relation.
#include "engine/region3_density.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "support/digits.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

constexpr double kTc = 647.096;
constexpr double kRhoC = 322.0;

// Pressure relation in bar and its slope in bar per kg/m^3.
double Pressure(double T, double rho) {
  const double delta = rho / kRhoC;
  return rho * 461.526 * T * delta * Region3PhiDelta(kTc / T, delta) / 1e5;
}
double Slope(double T, double rho) {
  const double delta = rho / kRhoC;
  const double tau = kTc / T;
  return 461.526 * T / kRhoC *
         (2.0 * rho * Region3PhiDelta(tau, delta) +
          rho * rho * Region3PhiDeltaDelta(tau, delta) / kRhoC) /
         1e5;
}

struct Example {
  double T, p, rho, tolerance;
};

const Example kExamples[] = {
    {650.0, 255.837018, 500.0, 5e-5},  // IF97 Table 33
    {650.0, 222.930643, 200.0, 5e-5},  // IF97 Table 33
    {750.0, 783.095639, 500.0, 5e-5},  // IF97 Table 33
    {640.0, 190.0, 128.678, 5e-4},     // vapour start
    {640.0, 300.0, 590.958, 5e-4},     // liquid start
    {647.096, 220.64, 322.09, 5e-3},   // creeps along the critical isotherm
    {630.0, 900.0, 741.904, 5e-4},     // plain Newton ends near 960.59
    {648.0, 200.0, 130.618, 5e-4},     // plain Newton ends near -1199.41
};

TEST(Region3Density, Examples) {
  for (const Example& e : kExamples) {
    EXPECT_NEAR(Region3Density(e.T, e.p), e.rho, e.tolerance) << e.T << " K, " << e.p << " bar";
  }
}

TEST(Region3Density, WrongRootsOfThePlainIterationAreMended) {
  for (const auto& [T, p] : {std::pair{630.0, 900.0}, std::pair{648.0, 200.0}}) {
    const auto solution = detail::SolveRegion3Density(T, p);
    EXPECT_TRUE(solution.safeguarded) << T << " K, " << p << " bar";
    EXPECT_GT(Slope(T, solution.density), 0.0);
  }
  EXPECT_FALSE(detail::SolveRegion3Density(650.0, 255.837018).safeguarded);
}

enum class Branch { Vapour, Liquid, Supercritical };

Branch BranchOf(double T, double p) {
  if (T >= kTc) return Branch::Supercritical;
  return p < SaturationPressure(T) ? Branch::Vapour : Branch::Liquid;
}

// Whether some root of p(rho) = p with a rising slope lies in (from, to):
// a crossing from below to above on a grid of about 4 kg/m^3.
bool RisingRootBetween(double T, double p, double from, double to) {
  const int steps = std::max(2, static_cast<int>((to - from) / 4.0));
  double previous = Pressure(T, from) - p;
  for (int k = 1; k < steps; ++k) {
    const double current = Pressure(T, from + (to - from) * k / steps) - p;
    if (previous < 0.0 && current >= 0.0) return true;
    previous = current;
  }
  return false;
}

struct SweepStatistics {
  long states = 0;
  long safeguarded = 0;
  int mostEvaluations = 0;
  int mostSafeguardedEvaluations = 0;
};

void CheckState(double T, double p, SweepStatistics& stats) {
  const auto solution = detail::SolveRegion3Density(T, p);
  const double rho = solution.density;
  ++stats.states;
  stats.safeguarded += solution.safeguarded;
  stats.mostEvaluations = std::max(stats.mostEvaluations, solution.evaluations);
  stats.mostSafeguardedEvaluations =
      std::max(stats.mostSafeguardedEvaluations, solution.safeguardedEvaluations);

  ASSERT_GT(rho, 0.0) << T << " K, " << p << " bar";
  ASSERT_GT(Slope(T, rho), 0.0) << T << " K, " << p << " bar, " << rho;
  ASSERT_NEAR(Pressure(T, rho) / p, 1.0, 1e-10) << T << " K, " << p << " bar, " << rho;
  // The root lies on the state's branch, and no rising root comes before it.
  const Branch branch = BranchOf(T, p);
  if (branch == Branch::Liquid) {
    ASSERT_GT(rho, kRhoC) << T << " K, " << p << " bar";
  }
  const double from = branch == Branch::Liquid ? kRhoC : 1.0;
  ASSERT_FALSE(RisingRootBetween(T, p, from, rho - 0.5)) << T << " K, " << p << " bar, " << rho;
}

// Every state of the region 3 domain in a grid: 623.15 K to B23Temperature(p),
// B23Pressure(T) to 1000 bar.
void Sweep(double T0, double T1, double dT, double dp, SweepStatistics& stats) {
  for (double T = T0; T <= T1; T += dT) {
    const double pLow = std::max(B23Pressure(T), 165.292);
    for (double p = pLow; p <= 1000.0; p += dp) {
      if (T > B23Temperature(p) || p < B23Pressure(T)) continue;
      CheckState(T, p, stats);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

void Report(const char* grid, const SweepStatistics& stats) {
  std::cout << grid << ": " << stats.states << " region 3 states, " << stats.safeguarded
            << " safeguarded (" << 100.0 * stats.safeguarded / stats.states
            << " %), most evaluations " << stats.mostEvaluations
            << ", most in the safeguarded search " << stats.mostSafeguardedEvaluations << "\n";
}

// Within a few 1e-5 K below Tc the saturation pressure lies above the top of
// the isotherm's tiny loop: a vapour state there has its one root a little
// above the critical density.
TEST(Region3Density, JustBelowTheCriticalTemperature) {
  const std::pair<double, double> states[] = {
      {647.09599999999966, 220.64000000320385},
      {647.0959999999, 220.64},
      {647.096 - 3e-5, SaturationPressure(647.096 - 3e-5) - 1e-9},
      {647.096 - 1e-6, SaturationPressure(647.096 - 1e-6)},
      {647.096 - 1e-6, SaturationPressure(647.096 - 1e-6) + 1e-7},
  };
  SweepStatistics stats;
  for (const auto& [T, p] : states) {
    CheckState(T, p, stats);
    EXPECT_NEAR(Region3Density(T, p), kRhoC, 1.0) << T << " K, " << p << " bar";
  }
  // Around the saturation pressure, closing in on Tc.
  for (double below = 1e-3; below > 1e-9; below /= 2.0) {
    const double T = kTc - below;
    const double ps = SaturationPressure(T);
    for (int k = -10; k <= 10; ++k) {
      CheckState(T, ps * (1.0 + k * 1e-11), stats);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_LE(stats.mostSafeguardedEvaluations, 60);
}

TEST(Region3Density, SweepOfTheWholeRegionFindsTheStatesOwnRoot) {
  SweepStatistics uniform;
  Sweep(623.15, 863.15, 0.5, 2.0, uniform);
  Report("every 0.5 K and 2 bar", uniform);
  // Where the plain iteration fails: light fluid just above Tc near the B23
  // line, and dense liquid just above 623.15 K.
  SweepStatistics fine;
  Sweep(646.0, 651.0, 0.05, 0.5, fine);
  Sweep(623.15, 643.0, 0.25, 1.0, fine);
  Report("fine grids", fine);
  // A bounded search: a few dozen evaluations at the most.
  EXPECT_LE(std::max(uniform.mostSafeguardedEvaluations, fine.mostSafeguardedEvaluations), 36);
}

}  // namespace
}  // namespace vapomatic
