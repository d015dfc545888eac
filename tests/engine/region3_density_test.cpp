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
// above the critical density. The plain iteration from the vapour start
// reaches that root, and only the branch check sends it to the search on the
// far side of rho_c; so a vapour row whose density lies above rho_c must have
// been safeguarded.
TEST(Region3Density, JustBelowTheCriticalTemperature) {
  const std::pair<double, double> states[] = {
      {647.09599999999966, 220.64000000320385},
      {647.0959999999, 220.64},
      {647.096 - 1e-8, SaturationPressure(647.096 - 1e-8) - 1e-9},
      {647.096 - 3e-5, SaturationPressure(647.096 - 3e-5) - 1e-9},
      {647.096 - 1e-6, SaturationPressure(647.096 - 1e-6)},
      {647.096 - 1e-6, SaturationPressure(647.096 - 1e-6) + 1e-7},
  };
  SweepStatistics stats;
  for (const auto& [T, p] : states) {
    SCOPED_TRACE(::testing::Message() << T << " K, " << p << " bar");
    CheckState(T, p, stats);
    const auto solution = detail::SolveRegion3Density(T, p);
    EXPECT_NEAR(solution.density, kRhoC, 1.0);
    if (BranchOf(T, p) == Branch::Vapour) {
      EXPECT_GT(solution.density, kRhoC);
      EXPECT_TRUE(solution.safeguarded);
    }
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

// About 3.4655e-5 K below Tc the saturation pressure crosses the top of the
// isotherm's loop. There a vapour state a few ulps below the saturation
// pressure lies within rounding of the vapour spinodal, where the sign of
// p(rho) - p is noise, and a root with dp/drho <= 0 would give cp < 0 and no
// conductivity. Every state of that band, a few ulps either side of the
// saturation pressure, must have a rising root and its properties.
TEST(Region3Density, WhereTheSaturationPressureCrossesTheTopOfTheLoop) {
  constexpr double kFirstBelow = 3.4650e-5;  // K below Tc
  constexpr double kStep = 4e-12;            // K
  constexpr int kTemperatures = 2750;        // to 3.4661e-5 K below Tc
  constexpr int kUlps = 8;
  long states = 0;
  long safeguarded = 0;
  for (int i = 0; i <= kTemperatures; ++i) {
    const double T = kTc - (kFirstBelow + i * kStep);
    double p = SaturationPressure(T);
    for (int k = 0; k < kUlps; ++k) p = std::nextafter(p, 0.0);
    for (int k = -kUlps; k <= kUlps; ++k, p = std::nextafter(p, 1000.0)) {
      const auto solution = detail::SolveRegion3Density(T, p);
      const StateProperties s = EvaluateState(T, p);
      ++states;
      safeguarded += solution.safeguarded;
      ASSERT_EQ(s.density, solution.density);
      ASSERT_GT(Slope(T, s.density), 0.0) << T << " K, " << p << " bar, " << s.density;
      ASSERT_GT(s.isochoricHeatCapacity, 0.0) << T << " K, " << p << " bar";
      ASSERT_GT(s.isobaricHeatCapacity, s.isochoricHeatCapacity) << T << " K, " << p << " bar";
      ASSERT_GT(s.thermalConductivity, 0.0) << T << " K, " << p << " bar";
    }
  }
  std::cout << "band below Tc: " << states << " states, " << safeguarded << " safeguarded\n";
}

// Up to about 1e-9 K above Tc the equation's isotherm keeps a loop a few
// 1e-3 kg/m^3 wide whose height is below the rounding of p(rho): around the
// pressure at rho_c the excess has no reliable sign over some 0.01 kg/m^3.
// A density found there must still be one where the isotherm rises. The two
// rows have a rising root only on the far side of the loop from where the
// search for a supercritical root closed in.
TEST(Region3Density, JustAboveTheCriticalTemperature) {
  SweepStatistics stats;
  for (const auto& [T, p] : {std::pair{647.09600000002001, 220.63999999956928},
                             std::pair{647.09600000043997, 220.64000000069643}}) {
    CheckState(T, p, stats);
  }
  long states = 0;
  long withoutDensity = 0;
  for (int i = 0; i <= 110; ++i) {
    const double T = kTc + i * 1e-11;
    double p = Pressure(T, kRhoC);
    for (int k = 0; k < 100; ++k) p = std::nextafter(p, 0.0);
    for (int k = -100; k <= 100; ++k, p = std::nextafter(p, 1000.0)) {
      const StateProperties s = EvaluateState(T, p);
      ++states;
      if (s.density == -1.0) {
        ++withoutDensity;
        continue;
      }
      ASSERT_GT(Slope(T, s.density), 0.0) << T << " K, " << p << " bar, " << s.density;
      ASSERT_GT(s.isobaricHeatCapacity, s.isochoricHeatCapacity) << T << " K, " << p << " bar";
      ASSERT_GT(s.thermalConductivity, 0.0) << T << " K, " << p << " bar";
    }
  }
  std::cout << "just above Tc: " << states << " states, " << withoutDensity
            << " without a density\n";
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
