// The (h, s) solver's table of starts and map of the regions: where the map
// says a cell lies wholly in a region, the search agrees; the table-started
// steps give the state of (T, p) back near every boundary, at the table's
// edges and in its hardest cells; and inputs that no state has keep the
// search's errors.
#include "state/mollier_starts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "state/pairs_equations.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::PairRegion;

double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

std::string Message(const StateResult& result) {
  return result ? std::string("a state") : std::string(result.error().message());
}

bool GivesBack(const WaterState& found, double h, double s) {
  return std::fabs(found.enthalpy - h) <= 1e-12 * std::max(std::fabs(h), 1000.0) &&
         std::fabs(found.entropy - s) <= 1e-12 * std::max(std::fabs(s), 1.0);
}

// The map's promise: on a lattice over the whole chart, set off from the
// grids' nodes, every point of a cell that the map has wholly in a region
// lies in that region by the search, which reads no table.
TEST(MollierStarts, CellsWhollyInARegionAreItsBySearch) {
  int inside = 0;
  for (int j = 0; j < 330; ++j) {
    const double s = -0.04 + 0.0366 * j + 0.0071;
    for (int i = 0; i < 300; ++i) {
      const double h = -15.0 + 25.3 * i + 0.37;
      const auto start = detail::LookUpMollierStart(h, s);
      if (!start || !start->inside) continue;
      ++inside;
      const detail::PairOutcome searched = detail::SolveHS(h, s);
      ASSERT_TRUE(searched) << h << " kJ/kg, " << s << " kJ/(kg K)";
      EXPECT_EQ(searched->region, start->region) << h << " kJ/kg, " << s << " kJ/(kg K)";
    }
  }
  // The lattice reaches all four regions' inner cells.
  EXPECT_GT(inside, 20000);
}

// States of (T, p) by region: the inner states each region's cells hold,
// states a hair inside every boundary (within the map's bound, where a cell
// may be tried in the neighbour first), at the grids' edges, and where the
// starts are worst (region 1 near 600 K at high pressure, region 2 by the
// B23 line, region 3 near the critical point).
enum class Of { Bar, Saturation, B23 };  // p in bar, or relative to ps(T) or p_B23(T)

struct Case {
  const char* where;
  double T;  // K
  double pGiven;
  Of of = Of::Bar;
  [[nodiscard]] double p() const {
    return of == Of::Bar ? pGiven
                         : pGiven * (of == Of::Saturation ? SaturationPressure(T) : B23Pressure(T));
  }
};

constexpr Case kCases[] = {
    // Inner states: the table alone answers them.
    {"cold liquid", 300.0, 30.0},
    {"compressed liquid", 300.0, 800.0},
    {"hot liquid", 450.0, 150.0},
    {"low-pressure vapour", 700.0, 0.035},
    {"steam", 1000.0, 50.0},
    {"dense steam", 700.0, 300.0},
    {"region 3", 720.0, 500.0},
    {"hot gas", 1500.0, 5.0},
    {"dense hot gas", 2000.0, 300.0},
    // A hair inside each boundary.
    {"liquid by the saturation line", 400.0, 1.0001, Of::Saturation},
    {"liquid by the saturation line, hot", 600.0, 1.0001, Of::Saturation},
    {"liquid on the saturation line, cold", 280.0, 1.0, Of::Saturation},
    {"vapour by the saturation line", 400.0, 0.9999, Of::Saturation},
    {"vapour by the saturation line, hot", 600.0, 0.9999, Of::Saturation},
    {"vapour just below the saturation line", 300.0, 0.99, Of::Saturation},
    {"liquid at 273.15 K", 273.15, 500.0},
    {"liquid at 1000 bar", 500.0, 1000.0},
    {"liquid just below 623.15 K", 623.14, 500.0},
    {"region 3 just above 623.15 K", 623.16, 500.0},
    {"region 3 at 1000 bar", 700.0, 1000.0},
    {"region 3 just above B23", 700.0, 1.0002, Of::B23},
    {"region 2 just below B23", 700.0, 0.9998, Of::B23},
    {"region 2 at 1000 bar", 1000.0, 1000.0},
    {"region 2 just below 1073.15 K", 1073.14, 100.0},
    {"region 5 just above 1073.15 K", 1073.16, 100.0},
    {"region 5 at 500 bar", 1500.0, 500.0},
    {"region 5 at 2273.15 K", 2273.15, 100.0},
    {"vapour at 273.15 K", 273.15, 0.006},
    // The grids' edges: the lowest pressures they reach and beyond.
    {"vapour at s about 13", 1000.0, 8e-4},
    {"vapour beyond the grids", 500.0, 1e-5},
    {"hot gas at s about 14", 2200.0, 6e-3},
    {"hot gas beyond the grids", 2200.0, 1e-3},
    {"liquid at the top of region 1", 623.15, 1000.0},
    // The hardest cells.
    {"hot compressed liquid", 600.0, 400.0},
    {"steam by B23, high", 850.0, 0.99, Of::B23},
    {"steam by B23, low", 640.0, 0.99, Of::B23},
    {"region 3 near the critical point", 650.0, 230.0},
    {"region 3 near the critical point, vapour side", 647.5, 220.0},
};

TEST(MollierStarts, StatesNearEveryBoundaryComeBack) {
  for (const Case& c : kCases) {
    const StateResult state = StateFromTP(c.T, c.p());
    ASSERT_TRUE(state) << c.where;
    const double h = state->enthalpy;
    const double s = state->entropy;
    const StateResult found = StateFromHS(h, s);
    ASSERT_TRUE(found) << c.where << ": " << Message(found);
    EXPECT_TRUE(GivesBack(*found, h, s)) << c.where;
    // Where two regions' equations overlap beside their boundary (at
    // 1073.15 K region 2's root of a state of region 5 may lie just below
    // it), the neighbour's state has the same h and s, as well found.
    if (found->region != state->region) {
      EXPECT_LE(Relative(found->temperature, c.T), 1e-4) << c.where;
      continue;
    }
    // In liquid h and s hardly depend on p: p is fixed only to about 1e-9
    // there by the last bits of h and s.
    EXPECT_LE(Relative(found->temperature, c.T), 1e-10) << c.where;
    EXPECT_LE(Relative(found->pressure, c.p()), state->region == 1 ? 1e-7 : 1e-9) << c.where;
  }
}

// Where the map has a state's cell wholly in its region, the table-started
// steps alone answer it: they settle on a point of that region which gives
// back h and s, without the search.
TEST(MollierStarts, InnerStatesNeedNoSearch) {
  for (const Case& c : kCases) {
    const StateResult state = StateFromTP(c.T, c.p());
    ASSERT_TRUE(state) << c.where;
    const double h = state->enthalpy;
    const double s = state->entropy;
    const auto start = detail::LookUpMollierStart(h, s);
    if (!start || !start->inside) continue;
    detail::SolveTrace trace;
    const auto point = detail::PolishHS(h, s, &trace);
    ASSERT_TRUE(point) << c.where;
    EXPECT_EQ(detail::RegionNumber(point->region), state->region) << c.where;
    // Two Newton steps from the table's start (and region 3's point once
    // more for its pressure), where the search takes five to seven; in
    // region 5 a single step of third order.
    const int most = point->region == PairRegion::Three  ? 5
                     : point->region == PairRegion::Five ? 1
                                                         : 4;
    EXPECT_LE(trace.evaluations, most) << c.where;
    const StateResult made =
        point->region == PairRegion::Three
            ? detail::Region3StateAt(point->temperature, point->pressure, point->density)
            : StateFromTP(point->temperature, point->pressure);
    ASSERT_TRUE(made) << c.where;
    EXPECT_TRUE(GivesBack(*made, h, s)) << c.where;
  }
  // The inner states of the table above are all in cells wholly inside.
  for (const Case& c : {kCases[0], kCases[1], kCases[3], kCases[4], kCases[7], kCases[8]}) {
    const StateResult state = StateFromTP(c.T, c.p());
    const auto start = detail::LookUpMollierStart(state->enthalpy, state->entropy);
    ASSERT_TRUE(start) << c.where;
    EXPECT_EQ(detail::RegionNumber(start->region), state->region) << c.where;
  }
}

// The gaps between regions' equations at 623.15 K, along B23 and at
// 1073.15 K, and states beyond the range next to the grids' cells: the
// table-started steps may try a region there, and the answer is still the
// search's, state or error alike.
TEST(MollierStarts, GapsAndStatesBeyondTheRangeKeepTheSearchsAnswer) {
  struct Point {
    const char* where;
    double h;
    double s;
  };
  std::vector<Point> points;
  for (const double p : {200.0, 400.0, 700.0, 990.0}) {
    const double rho = Region3Density(623.15, p);
    const auto r1 = detail::Region1Point(623.15, p);
    const auto r3 = detail::Region3PointAt(623.15, rho);
    points.push_back({"between regions 1 and 3", 0.5 * (r1.h + r3.h), 0.5 * (r1.s + r3.s)});
  }
  for (const double T : {660.0, 750.0, 850.0}) {
    const double p = B23Pressure(T);
    const auto r2 = detail::Region2Point(T, p);
    const auto r3 = detail::Region3PointAt(T, Region3Density(T, p));
    points.push_back({"between regions 3 and 2", 0.5 * (r2.h + r3.h), 0.5 * (r2.s + r3.s)});
  }
  for (const double p : {0.1, 10.0, 300.0, 490.0}) {
    const auto r2 = detail::Region2Point(1073.15, p);
    const auto r5 = detail::Region5Point(1073.15, p);
    points.push_back({"between regions 2 and 5", 0.5 * (r2.h + r5.h), 0.5 * (r2.s + r5.s)});
  }
  for (const double T : {300.0, 500.0, 620.0}) {
    const auto r1 = detail::Region1Point(T, 1010.0);
    points.push_back({"region 1's equation above 1000 bar", r1.h, r1.s});
  }
  for (const double T : {1200.0, 2000.0}) {
    const auto r5 = detail::Region5Point(T, 510.0);
    points.push_back({"region 5's equation above 500 bar", r5.h, r5.s});
  }
  const auto hot = detail::Region5Point(2280.0, 100.0);
  points.push_back({"region 5's equation above 2273.15 K", hot.h, hot.s});
  const auto hot2 = detail::Region2Point(1000.0, 1005.0);
  points.push_back({"region 2's equation above 1000 bar", hot2.h, hot2.s});
  for (const Point& point : points) {
    const StateResult found = StateFromHS(point.h, point.s);
    const detail::PairOutcome searched = detail::SolveHS(point.h, point.s);
    if (!searched) {
      ASSERT_FALSE(found) << point.where;
      EXPECT_EQ(found.error().message(), searched.error().message()) << point.where;
      continue;
    }
    // Where the equations overlap, either region's state gives back h, s.
    ASSERT_TRUE(found) << point.where << ": " << Message(found);
    EXPECT_TRUE(GivesBack(*found, point.h, point.s)) << point.where;
  }
}

}  // namespace
}  // namespace vapomatic
