// The chart's geometry, without painting: the axes, the dome and the
// isobars as the scene lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/axis.hpp"
#include "drawing/diagram.hpp"
#include "drawing/isolines.hpp"
#include "drawing/scene.hpp"
#include "polyline.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::drawing {
namespace {

const Curve& CurveOf(const Scene& scene, Family family, double value = 0.0) {
  const auto found = std::find_if(scene.curves.begin(), scene.curves.end(), [&](const Curve& c) {
    return c.family == family && c.value == value;
  });
  if (found == scene.curves.end()) throw std::runtime_error("no such curve in the scene");
  return *found;
}

std::vector<std::string> MajorLabels(const Axis& axis) {
  std::vector<std::string> labels;
  for (const Tick& tick : axis.Ticks()) {
    if (tick.major) labels.push_back(tick.label);
  }
  return labels;
}

TEST(ChartAxes, TicksAreRoundAndCoverTheAxis) {
  using Labels = std::vector<std::string>;
  EXPECT_EQ(MajorLabels(Axis(0.0, 11.0, Scale::Linear)),
            (Labels{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(MajorLabels(Axis(273.15, 1200.0, Scale::Linear)),
            (Labels{"300", "400", "500", "600", "700", "800", "900", "1000", "1100", "1200"}));
  EXPECT_EQ(MajorLabels(Axis(0.0, 0.7, Scale::Linear)),
            (Labels{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}));
  EXPECT_EQ(MajorLabels(Axis(0.001, 1000.0, Scale::Logarithmic)),
            (Labels{"0.001", "0.01", "0.1", "1", "10", "100", "1000"}));
  // Eight minor ticks (2 to 9) in each of the six decades, and the seven
  // decades themselves.
  EXPECT_EQ(Axis(0.001, 1000.0, Scale::Logarithmic).Ticks().size(), 6u * 8u + 7u);
}

// A line that leaves the plot and comes back is two runs, each ending
// exactly on the edge it crosses; a break in the line (an infinite pixel, a
// pressure of 0 on a logarithmic axis) ends a run too.
TEST(ChartAxes, LinesAreCutAtThePlotsEdges) {
  const Rect plot{10.0, 20.0, 100.0, 50.0};  // x 10 to 110, y 20 to 70
  using Runs = std::vector<std::vector<Point>>;
  const auto same = [](const Runs& a, const Runs& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].size() != b[i].size()) return false;
      for (std::size_t j = 0; j < a[i].size(); ++j) {
        if (std::fabs(a[i][j].x - b[i][j].x) > 1e-12 || std::fabs(a[i][j].y - b[i][j].y) > 1e-12)
          return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(ClipPolyline({{0, 30}, {50, 30}, {50, 100}, {80, 40}, {200, 40}}, plot),
                   (Runs{{{10, 30}, {50, 30}, {50, 70}}, {{65, 70}, {80, 40}, {110, 40}}})));
  EXPECT_TRUE(same(ClipPolyline({{0, 0}, {200, 0}, {200, 100}}, plot), Runs{}));
  EXPECT_TRUE(same(ClipPolyline({{20, 30}, {30, 40}, {40, 50}}, plot),
                   (Runs{{{20, 30}, {30, 40}, {40, 50}}})));
  EXPECT_TRUE(same(ClipPolyline({{20, 30}, {-HUGE_VAL, 40}, {30, 40}, {40, 50}}, plot),
                   (Runs{{{30, 40}, {40, 50}}})));
}

TEST(ChartAxes, LogarithmicAxisGivesEachDecadeTheSameLength) {
  const Axis axis(0.001, 1000.0, Scale::Logarithmic);
  for (int decade = -3; decade <= 3; ++decade) {
    EXPECT_NEAR(axis.Fraction(std::pow(10.0, decade)), (decade + 3) / 6.0, 1e-15);
  }
  EXPECT_NEAR(axis.Fraction(2.0) - axis.Fraction(1.0), std::log10(2.0) / 6.0, 1e-15);
  EXPECT_NEAR(axis.ValueAt(axis.Fraction(37.5)), 37.5, 1e-12);
}

TEST(ChartAxes, FrameSpansThePlotFromTheLowerLeftCorner) {
  const Frame frame({100, 50, 1000, 700}, Axis(0.0, 10.0, Scale::Linear),
                    Axis(0.01, 100.0, Scale::Logarithmic));
  const Point lowerLeft = frame.ToPixel({0.0, 0.01});
  const Point upperRight = frame.ToPixel({10.0, 100.0});
  const Point middle = frame.ToPixel({5.0, 1.0});
  EXPECT_DOUBLE_EQ(lowerLeft.x, 100.0);
  EXPECT_DOUBLE_EQ(lowerLeft.y, 750.0);
  EXPECT_DOUBLE_EQ(upperRight.x, 1100.0);
  EXPECT_DOUBLE_EQ(upperRight.y, 50.0);
  EXPECT_DOUBLE_EQ(middle.x, 600.0);
  EXPECT_NEAR(middle.y, 400.0, 1e-9);
}

class TemperatureEntropyScene : public testing::Test {
 protected:
  static void SetUpTestSuite() { scene_ = new Scene(BuildScene(View{}, 1200, 800)); }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
  }
  static const Scene& TS() { return *scene_; }

 private:
  static Scene* scene_;
};
Scene* TemperatureEntropyScene::scene_ = nullptr;

// The dome's two lines end, together, at the critical point: Tc, pc and the
// entropy of the region 3 equation at the critical density.
TEST_F(TemperatureEntropyScene, DomeTopIsTheCriticalPoint) {
  const double criticalEntropy = Region3Entropy(kCriticalTemperature, kCriticalDensity);
  for (const Family family : {Family::SaturatedLiquid, Family::SaturatedVapour}) {
    const Curve& line = CurveOf(TS(), family);
    ASSERT_EQ(line.pieces.size(), 1u);
    const Point top = line.pieces.front().back();
    EXPECT_NEAR(top.x, criticalEntropy, 1e-6);
    EXPECT_EQ(top.y, kCriticalTemperature);
    for (const Point& point : line.pieces.front()) EXPECT_LE(point.y, kCriticalTemperature);
  }
  ASSERT_TRUE(TS().criticalPoint.has_value());
  const Point pixel = TS().frame.ToPixel({criticalEntropy, kCriticalTemperature});
  EXPECT_NEAR(TS().criticalPoint->pixel.x, pixel.x, 0.01);
  EXPECT_NEAR(TS().criticalPoint->pixel.y, pixel.y, 0.01);
  EXPECT_EQ(TS().criticalPoint->label, "critical point 647.096 K, 220.64 bar");
}

// An isobar below pc crosses the dome in one straight segment at its
// saturation temperature, from the saturated liquid's entropy to the
// vapour's. Saturation temperatures: IF97 Table 35.
struct DomeCrossing {
  double pressure;     // bar
  double saturationT;  // K
};
constexpr DomeCrossing kCrossings[] = {{1.0, 372.755919}, {10.0, 453.035632}, {100.0, 584.149488}};

TEST_F(TemperatureEntropyScene, IsobarCrossesTheDomeAtItsSaturationTemperature) {
  for (const DomeCrossing& crossing : kCrossings) {
    SCOPED_TRACE(crossing.pressure);
    const double Ts = SaturationTemperature(crossing.pressure);
    EXPECT_NEAR(Ts, crossing.saturationT, 1e-6);
    const double liquid = Region1Entropy(Ts, crossing.pressure);
    const double vapour = Region2Entropy(Ts, crossing.pressure);
    const Curve& isobar = CurveOf(TS(), Family::Isobar, crossing.pressure);
    ASSERT_EQ(isobar.pieces.size(), 1u);
    const std::vector<Point>& run = isobar.pieces.front();
    const auto edge = std::find_if(run.begin(), run.end(), [&](Point p) {
      return std::fabs(p.x - liquid) < 1e-9 && std::fabs(p.y - Ts) < 1e-9;
    });
    ASSERT_NE(edge, run.end()) << "no vertex on the saturated liquid";
    ASSERT_NE(edge + 1, run.end());
    EXPECT_NEAR((edge + 1)->x, vapour, 1e-9);
    EXPECT_NEAR((edge + 1)->y, Ts, 1e-9);
  }
}

// Every isobar is a single run from 273.15 K to the highest temperature
// served at its pressure, and the vertices next to the dome's edges lie
// within a line's width of them: the line has no gap there.
TEST_F(TemperatureEntropyScene, IsobarsAreContinuousAcrossTheDomeEdges) {
  const double lineWidth = 1.2;  // pixels, the isobars' pen at 1200 x 800
  for (const double p : LineValues(DiagramKind::TS).isobars) {
    SCOPED_TRACE(p);
    const Curve& isobar = CurveOf(TS(), Family::Isobar, p);
    ASSERT_EQ(isobar.pieces.size(), 1u);
    const std::vector<Point>& run = isobar.pieces.front();
    EXPECT_EQ(run.front().y, kMinimumTemperature);
    EXPECT_EQ(run.back().y,
              p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature);
    if (p >= kCriticalPressure) continue;
    const double Ts = SaturationTemperature(p);
    const Point edges[] = {{Region1Entropy(Ts, p), Ts}, {Region2Entropy(Ts, p), Ts}};
    for (const Point& edge : edges) {
      const Point target = TS().frame.ToPixel(edge);
      std::vector<Point> pixels;
      for (const Point& vertex : run) pixels.push_back(TS().frame.ToPixel(vertex));
      const double nearest = DistanceToPolyline(target, pixels);
      EXPECT_LT(nearest, lineWidth / 2);
    }
  }
}

// Lines stop where the states end: the 1000 bar isobar at 1073.15 K, and the
// quality lines at 273.15 K and the critical point.
TEST_F(TemperatureEntropyScene, LinesStopAtTheRangeLimits) {
  const Point end = CurveOf(TS(), Family::Isobar, 1000.0).pieces.back().back();
  EXPECT_EQ(end.y, kMaximumTemperature);
  EXPECT_NEAR(end.x, Entropy(kMaximumTemperature, 1000.0), 1e-12);
  for (const double x : LineValues(DiagramKind::TS).qualities) {
    const Curve& line = CurveOf(TS(), Family::Quality, x);
    ASSERT_EQ(line.pieces.size(), 1u);
    EXPECT_EQ(line.pieces.front().front().y, kMinimumTemperature);
    EXPECT_EQ(line.pieces.front().back().y, kCriticalTemperature);
  }
}

}  // namespace
}  // namespace vapomatic::drawing
