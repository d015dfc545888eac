// The starting tables of the (p, h) and (p, s) solvers: their stated bounds
// hold between the pressures the generator measured them at, and the solver
// that starts from them answers as the search from the end values answers,
// at values on, within and beyond each end value's bound, at the edges of
// the cells, of the cells without tables and of the tables themselves.
#include "state/isobar_starts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/saturation_density.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_isobar.hpp"
#include "state/pairs_saturation.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail::isobar_starts {
namespace {

#include "state/isobar_starts.inc"

// The end values of the isobar's parts, written afresh from the regions'
// functions as the solver takes them.
double Gibbs(int region, bool entropy, double T, double p) {
  switch (region) {
    case 1:
      return entropy ? Region1Entropy(T, p) : Region1Enthalpy(T, p);
    case 2:
      return entropy ? Region2Entropy(T, p) : Region2Enthalpy(T, p);
    default:
      break;
  }
  return entropy ? Region5Entropy(T, p) : Region5Enthalpy(T, p);
}

double EndValue(IsobarKind kind, int curve, bool entropy, double p) {
  const bool saturation = kind == IsobarKind::Saturation;
  switch (curve) {
    case kLowest:
      return Gibbs(kind == IsobarKind::Vapour ? 2 : 1, entropy, 273.15, p);
    case kLiquidTop:
      return Gibbs(1, entropy, saturation ? SaturationLineTemperature(p) : 623.15, p);
    case kLiquid3:
    case kVapour3: {
      const double Ts = SaturationLineTemperature(p);
      const SaturatedEnd end =
          curve == kLiquid3 ? SaturatedLiquidEnd(Ts, p) : SaturatedVapourEnd(Ts, p);
      return entropy ? end.s : end.h;
    }
    case kVapourBottom:
      return Gibbs(2, entropy, saturation ? SaturationLineTemperature(p) : B23Temperature(p), p);
    case kRegion2Top:
      return Gibbs(2, entropy, 1073.15, p);
    case kRegion5Bottom:
      return Gibbs(5, entropy, std::nextafter(1073.15, 2000.0), p);
    default:
      break;
  }
  return Gibbs(5, entropy, 2273.15, p);
}

double TableEnd(int table, const Place& at, int curve) {
  const auto& value = kCurveValue[table];
  const auto& slope = kCurveSlope[table];
  return CurveAt(value[at.cell][curve], slope[at.cell][curve], value[at.cell + 1][curve],
                 slope[at.cell + 1][curve], at.t, at.octaveCell);
}

// Pressures inside a cell that the generator did not measure at (it took 65
// equally spaced ones, ends included).
std::vector<double> Between(int cell, int count) {
  const double p0 = NodePressure(cell);
  const double p1 = NodePressure(cell + 1);
  std::vector<double> pressures;
  for (int k = 0; k < count; ++k) {
    const double p = p0 + (p1 - p0) * (k + 0.37) / count;
    if (p <= 1000.0) pressures.push_back(p);
  }
  return pressures;
}

TEST(IsobarStarts, EndValuesLieWithinTheirBounds) {
  int checked = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const IsobarKind kind = kCellKind[cell];
    for (const double p : Between(cell, 23)) {
      Place at{};
      ASSERT_TRUE(Locate(p, at));
      ASSERT_EQ(at.cell, cell) << p;
      for (int table = 0; table < 2; ++table) {
        for (int curve = 0; curve < kCurveCount; ++curve) {
          if (!CurveUsed(kind, curve)) continue;
          const double error =
              std::fabs(TableEnd(table, at, curve) - EndValue(kind, curve, table == 1, p));
          EXPECT_LE(error, kCurveBound[table][cell][curve])
              << (table == 0 ? "h" : "s") << ", end " << curve << " at " << p << " bar";
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 20000);
}

// The bound on |y''| that lets one Newton step be the answer: at
// temperatures between the ones the generator took, along isobars between
// its pressures, inside each interval of u (between the temperatures of
// its two u nodes, which the ends' search finds).
TEST(IsobarStarts, CurvatureBoundsHoldInsideEachInterval) {
  struct GibbsPart {
    Slot slot;
    int region;
    int low;
    int high;
  };
  int checked = 0;
  for (int cell = 0; cell < kCells; cell += 3) {
    const IsobarKind kind = kCellKind[cell];
    std::vector<GibbsPart> parts;
    if (kind != IsobarKind::None && kind != IsobarKind::Vapour) {
      parts.push_back({kSlotRegion1, 1, kLowest, kLiquidTop});
    }
    if (kind != IsobarKind::None) {
      parts.push_back(
          {kSlotRegion2, 2, kind == IsobarKind::Vapour ? kLowest : kVapourBottom, kRegion2Top});
    }
    if (kind != IsobarKind::None && kind != IsobarKind::Dense) {
      parts.push_back({kSlotRegion5, 5, kRegion5Bottom, kHighest});
    }
    for (const double p : Between(cell, 3)) {
      if (kind == IsobarKind::Supercritical && p > 500.0) continue;
      for (const GibbsPart& part : parts) {
        for (const bool entropy : {false, true}) {
          const IsobarProperty which = entropy ? IsobarProperty::Entropy : IsobarProperty::Enthalpy;
          const double low = EndValue(kind, part.low, entropy, p);
          const double high = EndValue(kind, part.high, entropy, p);
          for (int k = 0; k + 1 < kUNodes; ++k) {
            const auto nodeT = [&](int node) {
              const double u = static_cast<double>(node) / (kUNodes - 1);
              // Just inside the part, where the ends' search has its state.
              const double y = low + std::clamp(u, 1e-9, 1.0 - 1e-9) * (high - low);
              const PairOutcome found = SolveOnIsobarFromEnds(which, p, y);
              return found ? found->temperature : std::nan("");
            };
            const double from = nodeT(k);
            const double to = nodeT(k + 1);
            ASSERT_TRUE(std::isfinite(from) && std::isfinite(to))
                << p << " bar, part " << part.slot;
            const double bound = kCurvature[entropy][cell][GibbsSlot(part.slot)][k];
            for (int j = 0; j <= 6; ++j) {
              const double T = from + (to - from) * (j + 0.5) / 7.0;
              const double d = 2e-3;
              const auto slope = [&](double t) {
                const GibbsPoint at = part.region == 1   ? Region1Point(t, p)
                                      : part.region == 2 ? Region2Point(t, p)
                                                         : Region5Point(t, p);
                return entropy ? at.dsdT : at.dhdT;
              };
              const double second = (slope(T + d) - slope(T - d)) / (2.0 * d);
              EXPECT_LE(std::fabs(second), bound)
                  << (entropy ? "s" : "h") << ", region " << part.region << " at " << T << " K, "
                  << p << " bar";
              ++checked;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

// Whether two answers of the isobar solvers agree: the same error, or the
// same region with T (and in region 3 rho) within 1e-9 and the same
// quality to 1e-12.
std::string Disagreement(const PairOutcome& tables, const PairOutcome& ends) {
  const auto text = [](const PairOutcome& o) {
    if (!o) return std::string(o.error().message());
    char line[160];
    std::snprintf(line, sizeof line, "region %d at %.17g K, %.17g kg/m^3, x = %.17g",
                  RegionNumber(o->region), o->temperature, o->density, o->quality);
    return std::string(line);
  };
  const auto near = [](double a, double b, double tolerance) {
    return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= tolerance * std::fabs(b);
  };
  bool same = static_cast<bool>(tables) == static_cast<bool>(ends);
  if (same && tables) {
    same = tables->region == ends->region && near(tables->temperature, ends->temperature, 1e-9) &&
           near(tables->density, ends->density, 1e-8) &&
           (std::isnan(ends->quality) || std::fabs(tables->quality - ends->quality) <= 1e-12);
  } else if (same) {
    same = std::string(tables.error().message()) == ends.error().message();
  }
  return same ? std::string() : "tables: " + text(tables) + "; ends: " + text(ends);
}

// The pressures where the tables are likeliest to fail: every node and the
// doubles beside it, each cell's middle, the ends of the tables (2^-10 and
// 1000 bar) and the pressures where the cells without tables begin.
std::vector<double> HardPressures() {
  std::vector<double> pressures = {
      0x1p-10,   std::nextafter(0x1p-10, 0.0), 1000.0,   std::nextafter(1000.0, 0.0),
      500.0,     std::nextafter(500.0, 1e9),   165.2916, 220.64,
      0.00611213};
  for (int node = 0; node <= kCells; ++node) {
    const double p = NodePressure(node);
    for (const double q : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e9),
                           0.5 * (p + NodePressure(std::min(node + 1, kCells)))}) {
      if (q > 0.0 && q <= 1000.0) pressures.push_back(q);
    }
  }
  return pressures;
}

TEST(IsobarStarts, TablesAnswerAsTheEndsAnswer) {
  int compared = 0;
  int failures = 0;
  for (const double p : HardPressures()) {
    Place at{};
    const bool tabled = Locate(p, at);
    const IsobarKind kind = tabled ? kCellKind[at.cell] : IsobarKind::None;
    for (int table = 0; table < 2; ++table) {
      const bool entropy = table == 1;
      const IsobarProperty which = entropy ? IsobarProperty::Entropy : IsobarProperty::Enthalpy;
      std::vector<double> values;
      // On, within and beyond the bound of every end value, and a few ulps
      // from it; then fractions of the way between neighbouring ends.
      std::vector<double> ends;
      for (int curve = 0; curve < kCurveCount; ++curve) {
        if (!CurveUsed(kind, curve)) continue;
        const double y = EndValue(kind, curve, entropy, p);
        const double bound = kCurveBound[table][at.cell][curve];
        ends.push_back(y);
        for (const double k : {0.0, 0.5, 0.99, 1.01, 2.0, 10.0, 1000.0}) {
          values.push_back(y + k * bound);
          values.push_back(y - k * bound);
        }
        double up = y;
        double down = y;
        for (int ulp = 0; ulp < 3; ++ulp) {
          values.push_back(up = std::nextafter(up, 1e9));
          values.push_back(down = std::nextafter(down, -1e9));
        }
      }
      if (!tabled) {
        for (const double y : entropy ? std::vector<double>{0.5, 4.0, 7.0, 9.0, 12.0}
                                      : std::vector<double>{100.0, 1000.0, 2600.0, 4000.0}) {
          values.push_back(y);
        }
      }
      std::sort(ends.begin(), ends.end());
      for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        for (const double u : {1e-6, 0.1, 0.37, 0.5, 0.83, 1.0 - 1e-6}) {
          values.push_back(ends[k] + u * (ends[k + 1] - ends[k]));
        }
      }
      for (const double y : values) {
        const std::string problem =
            Disagreement(SolveOnIsobar(which, p, y), SolveOnIsobarFromEnds(which, p, y));
        ++compared;
        if (!problem.empty() && ++failures <= 10) {
          ADD_FAILURE() << (entropy ? "s = " : "h = ") << y << " at " << p << " bar: " << problem;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << "of " << compared;
  EXPECT_GT(compared, 50000);
}

// Region 5's own start (in h, or s + R ln pi, and p) answers as the search
// from the ends does across region 5, at its temperatures' ends, beside the
// seam with region 2, at 500 bar and at the lowest pressures.
TEST(Region5Start, AnswersAsTheSearchFromTheEnds) {
  std::vector<double> temperatures;
  for (double T = kMaximumTemperature; T <= kRegion5MaximumTemperature; T += 6.1) {
    temperatures.push_back(T);
  }
  for (const double d : {0.0, 1e-9, 0.5, 1.99, 2.0, 2.01, 3.0}) {
    temperatures.push_back(kMaximumTemperature + d);
    temperatures.push_back(kRegion5MaximumTemperature - d);
  }
  temperatures.push_back(std::nextafter(kMaximumTemperature, 1e9));
  const std::vector<double> pressures = {0x1p-10, std::nextafter(0x1p-10, 0.0),
                                         1e-5,    0.01,
                                         0.3,     1.0,
                                         5.0,     22.0,
                                         100.0,   220.64,
                                         333.3,   499.0,
                                         500.0,   std::nextafter(500.0, 1e9),
                                         501.0};
  int failures = 0;
  for (const bool entropy : {false, true}) {
    const IsobarProperty which = entropy ? IsobarProperty::Entropy : IsobarProperty::Enthalpy;
    for (const double p : pressures) {
      for (const double T : temperatures) {
        const double y = Gibbs(5, entropy, T, p);
        // Beyond region 5's highest value, and just above it.
        for (const double value : {y, std::nextafter(y, 1e9), y + 1e-3}) {
          const std::string problem =
              Disagreement(SolveOnIsobar(which, p, value), SolveOnIsobarFromEnds(which, p, value));
          if (!problem.empty() && ++failures <= 10) {
            ADD_FAILURE() << (entropy ? "s = " : "h = ") << value << " at " << p
                          << " bar: " << problem;
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The start lies so close to the root that the one Newton step from it is
// certain across region 5 (2 K inside its temperatures, where it is used):
// within 1e-5 K, some hundred times inside the 1e-3 K that the bound of y''
// allows; that bound holds for y'' taken from cp's own change; and the solve
// takes that one step alone.
TEST(Region5Start, IsCloseEnoughForOneCertainStep) {
  std::vector<double> pressures;
  for (double p = 0x1p-10; p < 500.0; p *= 1.37) pressures.push_back(p);
  pressures.push_back(500.0);
  double worst = 0.0;
  for (const bool entropy : {false, true}) {
    const IsobarProperty which = entropy ? IsobarProperty::Entropy : IsobarProperty::Enthalpy;
    for (const double p : pressures) {
      for (double T = kMaximumTemperature + 2.0; T <= kRegion5MaximumTemperature - 2.0; T += 3.7) {
        const double y = Gibbs(5, entropy, T, p);
        const Region5TableStart start = Region5StartOf(which, p, y);
        ASSERT_TRUE(std::isfinite(start.T)) << T << " K, " << p << " bar";
        worst = std::max(worst, std::fabs(start.T - T));
        EXPECT_LE(std::fabs(start.T - T), 1e-5) << T << " K, " << p << " bar";
        // y'' from y's second difference over 0.1 K.
        const double dT = 0.1;
        const double second =
            (Gibbs(5, entropy, T + dT, p) - 2.0 * y + Gibbs(5, entropy, T - dT, p)) / (dT * dT);
        EXPECT_LE(std::fabs(second), start.curvature) << T << " K, " << p << " bar";
        // Exactly 2 K inside, the step may end on either side of the limit.
        if (T > kMaximumTemperature + 2.5 && std::fmod(T - kMaximumTemperature, 37.0) < 3.7) {
          SolveTrace trace;
          const PairOutcome found = SolveOnIsobar(which, p, y, &trace);
          ASSERT_TRUE(static_cast<bool>(found));
          EXPECT_EQ(trace.evaluations, 1) << T << " K, " << p << " bar";
        }
      }
    }
  }
  std::printf("largest start error in region 5: %.3g K\n", worst);
  // Beyond the table, no start.
  EXPECT_TRUE(std::isnan(Region5StartOf(IsobarProperty::Enthalpy, 1.0, 100.0).T));
  EXPECT_TRUE(std::isnan(Region5StartOf(IsobarProperty::Enthalpy, 1.0, 1e5).T));
  EXPECT_TRUE(std::isnan(Region5StartOf(IsobarProperty::Entropy, 1.0, std::nan("")).T));
}

}  // namespace
}  // namespace vapomatic::detail::isobar_starts
