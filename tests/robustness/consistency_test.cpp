// Physical consistency over dense grids of every region: relations that any
// correct set of properties obeys, whatever the equation behind them.
//
//   h - u = p v   (p in kPa, v = 1/rho in m^3/kg, energies in kJ/kg)
//   cp >= cv > 0, rho > 0, every result finite
//   viscosity and conductivity positive and finite wherever there is a density
//
// and the saturation line read both ways gives back where it started.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/properties.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::Region;

constexpr double kCriticalTemperature = 647.096;  // K
constexpr double kCriticalPressure = 220.64;      // bar

struct State {
  double T;  // K
  double p;  // bar
};

// n points from `from` to `to`, both included.
std::vector<double> Linear(double from, double to, int n) {
  std::vector<double> points;
  for (int i = 0; i < n; ++i) points.push_back(from + (to - from) * i / (n - 1));
  points.back() = to;
  return points;
}

// n points from `from` to `to` (both above 0 and included), evenly in log.
std::vector<double> Logarithmic(double from, double to, int n) {
  std::vector<double> points;
  const double a = std::log(from);
  const double b = std::log(to);
  for (int i = 0; i < n; ++i) points.push_back(std::exp(a + (b - a) * i / (n - 1)));
  points.front() = from;
  points.back() = to;
  return points;
}

// Offsets on both sides of 0, from `smallest` to `largest` in size, and 0.
std::vector<double> BothSides(double smallest, double largest, int perSide) {
  std::vector<double> offsets{0.0};
  for (const double d : Logarithmic(smallest, largest, perSide)) {
    offsets.push_back(d);
    offsets.push_back(-d);
  }
  return offsets;
}

// Every T with every p of its row.
std::vector<State> Grid(const std::vector<double>& temperatures,
                        const std::function<std::vector<double>(double)>& pressuresAt) {
  std::vector<State> states;
  for (const double T : temperatures) {
    for (const double p : pressuresAt(T)) states.push_back({T, p});
  }
  return states;
}

// Relative offsets that put a state on a boundary curve and just off it.
const std::vector<double> kAcrossCurve = BothSides(1e-13, 1e-2, 12);

std::vector<double> Around(double onCurve) {
  std::vector<double> pressures;
  for (const double f : kAcrossCurve) pressures.push_back(onCurve * (1.0 + f));
  return pressures;
}

struct GridCase {
  const char* name;
  std::function<std::vector<State>()> states;
};

// Together these reach every region, their shared boundaries and the
// critical point, where the derivatives are at their most extreme.
const GridCase kGrids[] = {
    {"whole range, 2 K by 2.5 bar",
     [] {
       return Grid(Linear(273.15, 1073.15, 401), [](double) { return Linear(0.0, 1000.0, 401); });
     }},
    {"low pressures, 1e-300 to 1 bar",
     [] {
       return Grid(Linear(273.15, 1073.15, 161),
                   [](double) { return Logarithmic(1e-300, 1.0, 120); });
     }},
    {"across the saturation line",
     [] {
       return Grid(Linear(273.15, 623.15, 351),
                   [](double T) { return Around(SaturationPressure(T)); });
     }},
    {"across the saturation line, closing in on the critical point",
     [] {
       std::vector<double> temperatures;
       for (const double d : Logarithmic(1e-12, 24.0, 200)) {
         temperatures.push_back(kCriticalTemperature - d);
       }
       return Grid(temperatures, [](double T) { return Around(SaturationPressure(T)); });
     }},
    {"across the B23 line",
     [] {
       return Grid(Linear(623.15, 863.15, 241), [](double T) { return Around(B23Pressure(T)); });
     }},
    {"around the critical point",
     [] {
       std::vector<double> temperatures;
       for (const double d : BothSides(1e-10, 2.0, 50)) {
         temperatures.push_back(kCriticalTemperature + d);
       }
       return Grid(temperatures, [](double) {
         std::vector<double> pressures;
         for (const double d : BothSides(1e-10, 20.0, 50)) {
           pressures.push_back(kCriticalPressure + d);
         }
         return pressures;
       });
     }},
    {"region 3, dense liquid and the B23 corner",
     [] {
       return Grid(Linear(623.15, 863.15, 481), [](double) { return Linear(165.0, 1000.0, 168); });
     }},
};

// Gathers the states that break one relation; prints the first few.
class Breaks {
 public:
  explicit Breaks(const char* relation) : relation_(relation) {}

  void Check(bool holds, const State& s, const char* detailFormat = "", double detail = 0.0) {
    if (holds) return;
    if (++count_ > kListed) return;
    char line[200];
    std::snprintf(line, sizeof line, "\n  T = %.17g K, p = %.17g bar", s.T, s.p);
    listed_ += line;
    if (*detailFormat != '\0') {
      std::snprintf(line, sizeof line, detailFormat, detail);
      listed_ += line;
    }
  }

  [[nodiscard]] ::testing::AssertionResult None() const {
    if (count_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << relation_ << " fails at " << count_ << " states, among them:" << listed_;
  }

 private:
  static constexpr int kListed = 10;
  const char* relation_;
  int count_ = 0;
  std::string listed_;
};

bool InTransportRange(double T, double p) {
  return T >= 273.15 && T <= 1073.15 && p > 0.0 && p <= 1000.0;
}

bool AllFinite(const StateProperties& s) {
  return std::isfinite(s.isobaricHeatCapacity) && std::isfinite(s.isochoricHeatCapacity) &&
         std::isfinite(s.density) && std::isfinite(s.internalEnergy) && std::isfinite(s.enthalpy) &&
         std::isfinite(s.entropy);
}

// EvaluateState equals the ten functions bit for bit (tested with the
// engine), so one call checks all of them at a state.
TEST(PhysicalConsistency, DenseGridsOfEveryRegion) {
  for (const GridCase& grid : kGrids) {
    SCOPED_TRACE(grid.name);
    Breaks finite("every result finite");
    Breaks density("density > 0");
    Breaks work("h - u = p v to 1e-9");
    Breaks capacities("cp >= cv > 0");
    Breaks transport("viscosity and conductivity positive and finite");
    int inRegion[3] = {0, 0, 0};

    for (const State& state : grid.states()) {
      const Region region = detail::RegionOf(state.T, state.p);
      if (region == Region::None) continue;
      ++inRegion[static_cast<int>(region)];
      const StateProperties s = EvaluateState(state.T, state.p);
      finite.Check(AllFinite(s), state);
      density.Check(s.density > 0.0, state, ", density %.17g", s.density);
      // Without a density the other relations say nothing more.
      if (!(s.density > 0.0)) continue;
      const double pv = 100.0 * state.p / s.density;  // kPa * m^3/kg = kJ/kg
      const double excess = (s.enthalpy - s.internalEnergy - pv) / pv;
      work.Check(std::fabs(excess) <= 1e-9, state, ", (h - u - pv) / pv = %.3g", excess);
      capacities.Check(
          s.isobaricHeatCapacity >= s.isochoricHeatCapacity && s.isochoricHeatCapacity > 0.0, state,
          ", cp - cv = %.3g", s.isobaricHeatCapacity - s.isochoricHeatCapacity);
      if (InTransportRange(state.T, state.p)) {
        transport.Check(s.dynamicViscosity > 0.0 && std::isfinite(s.dynamicViscosity) &&
                            s.thermalConductivity > 0.0 && std::isfinite(s.thermalConductivity),
                        state, ", conductivity %.17g", s.thermalConductivity);
      }
    }
    EXPECT_TRUE(finite.None());
    EXPECT_TRUE(density.None());
    EXPECT_TRUE(work.None());
    EXPECT_TRUE(capacities.None());
    EXPECT_TRUE(transport.None());
    EXPECT_GT(inRegion[0] + inRegion[1] + inRegion[2], 1000) << "the grid misses the regions";
  }
}

// The whole-range grid reaches each region with thousands of states, so the
// test above covers all three.
TEST(PhysicalConsistency, WholeRangeGridReachesEveryRegion) {
  int inRegion[4] = {0, 0, 0, 0};
  for (const State& s : kGrids[0].states())
    ++inRegion[static_cast<int>(detail::RegionOf(s.T, s.p))];
  EXPECT_GT(inRegion[static_cast<int>(Region::One)], 10000);
  EXPECT_GT(inRegion[static_cast<int>(Region::Two)], 10000);
  EXPECT_GT(inRegion[static_cast<int>(Region::Three)], 10000);
}

// Wherever both functions are in range; each is -1 exactly where its
// argument lies beyond its own limits (the saturation pressure at exactly
// 273.15 K lies a hair below the lower limit of SaturationTemperature, and at
// 647.096 K a hair above its upper one).
TEST(SaturationLine, TemperatureFromItsPressureGivesItBack) {
  Breaks roundTrip("SaturationTemperature(SaturationPressure(T)) = T to 1e-9 K");
  Breaks outside("SaturationTemperature is -1 exactly outside 0.00611213..220.64 bar");
  int checked = 0;
  for (const double T : Linear(273.15, kCriticalTemperature, 200001)) {
    const double p = SaturationPressure(T);
    ASSERT_GT(p, 0.0) << "T = " << T;
    const double back = SaturationTemperature(p);
    const bool inRange = p >= 0.00611213 && p <= kCriticalPressure;
    outside.Check((back == -1.0) == !inRange, {T, p});
    if (!inRange) continue;
    ++checked;
    roundTrip.Check(std::fabs(back - T) <= 1e-9, {T, p}, ", T back - T = %.3g K", back - T);
  }
  EXPECT_TRUE(roundTrip.None());
  EXPECT_TRUE(outside.None());
  EXPECT_GE(checked, 200001 - 2) << "only the two ends may lie outside";
}

TEST(SaturationLine, PressureFromItsTemperatureGivesItBack) {
  Breaks roundTrip("SaturationPressure(SaturationTemperature(p)) = p to 1e-11 relative");
  Breaks outside("SaturationPressure is -1 exactly outside 273.15..647.096 K");
  int checked = 0;
  for (const double p : Logarithmic(0.00611213, kCriticalPressure, 200001)) {
    const double T = SaturationTemperature(p);
    ASSERT_GT(T, 0.0) << "p = " << p;
    const double back = SaturationPressure(T);
    const bool inRange = T >= 273.15 && T <= kCriticalTemperature;
    outside.Check((back == -1.0) == !inRange, {T, p});
    if (!inRange) continue;
    ++checked;
    const double relative = (back - p) / p;
    roundTrip.Check(std::fabs(relative) <= 1e-11, {T, p}, ", (p back - p) / p = %.3g", relative);
  }
  EXPECT_TRUE(roundTrip.None());
  EXPECT_TRUE(outside.None());
  EXPECT_GE(checked, 200001 - 2) << "only the two ends may lie outside";
}

}  // namespace
}  // namespace vapomatic
