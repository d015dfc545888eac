// The painted chart read back pixel by pixel: the user's states land where
// the axes put their properties, and the isobars are drawn without gaps.
#include "drawing/render.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "drawing/diagram.hpp"
#include "drawing/scene.hpp"
#include "drawing/water.hpp"
#include "image_probe.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::drawing {
namespace {

using charttest::CentreOfColour;
using charttest::FindFrame;
using charttest::FoundFrame;
using charttest::Inked;

struct KnownState {
  double T;  // K
  double p;  // bar
};
// Compressed liquid, superheated vapour at low and high pressure, a
// supercritical state: far enough apart that their marks do not touch on
// any diagram.
constexpr KnownState kKnownStates[] = {
    {300.0, 1.0}, {500.0, 10.0}, {800.0, 100.0}, {1000.0, 0.05}, {700.0, 400.0}};

// The property of a known state as the public single functions give it.
double PropertyOf(const KnownState& known, Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return known.T;
    case Quantity::Pressure:
      return known.p;
    case Quantity::Enthalpy:
      return Enthalpy(known.T, known.p);
    case Quantity::Entropy:
      return Entropy(known.T, known.p);
  }
  return std::nan("");
}

// Where an axis from low to high over the pixels from first to last puts a
// value: in proportion, or in proportion to the logarithm.
double PixelAlong(const AxisSpec& axis, double value, double first, double last) {
  const double share =
      axis.scale == Scale::Logarithmic
          ? std::log10(value / axis.minimum) / std::log10(axis.maximum / axis.minimum)
          : (value - axis.minimum) / (axis.maximum - axis.minimum);
  return first + share * (last - first);
}

std::vector<UserState> StatesOf() {
  std::vector<UserState> states;
  long line = 1;
  for (const KnownState& known : kKnownStates) {
    const StateResult state = water::StateFromTP(known.T, known.p);
    if (state) states.push_back({*state, line++, {}});
  }
  return states;
}

class EveryDiagram : public testing::TestWithParam<DiagramKind> {};

TEST_P(EveryDiagram, StatesLandAtThePixelsTheAxesGiveThem) {
  const Diagram& diagram = DiagramOf(GetParam());
  const std::vector<UserState> states = StatesOf();
  ASSERT_EQ(states.size(), std::size(kKnownStates));
  View view;
  view.kind = diagram.kind;
  view.states = states;
  const QImage image = RenderImage(BuildScene(view, 1200, 800));
  const std::optional<FoundFrame> frame = FindFrame(image);
  ASSERT_TRUE(frame.has_value()) << "no frame found in the image";
  for (const KnownState& known : kKnownStates) {
    SCOPED_TRACE(testing::Message() << known.T << " K, " << known.p << " bar");
    const QPointF expected(
        PixelAlong(diagram.x, PropertyOf(known, diagram.x.quantity), frame->left, frame->right),
        PixelAlong(diagram.y, PropertyOf(known, diagram.y.quantity), frame->bottom, frame->top));
    const std::optional<QPointF> mark = CentreOfColour(image, expected, 8.0, kStateColour);
    ASSERT_TRUE(mark.has_value()) << "no state mark near " << expected.x() << ", " << expected.y();
    EXPECT_NEAR(mark->x(), expected.x(), 0.75);
    EXPECT_NEAR(mark->y(), expected.y(), 0.75);
  }
}

// A saturated state of an isobar below 623.15 K in a diagram's plane, from
// the region 1 and 2 equations.
Point SaturatedPoint(const Diagram& diagram, double p, bool liquid) {
  const double T = SaturationTemperature(p);
  const auto value = [&](Quantity quantity) {
    switch (quantity) {
      case Quantity::Temperature:
        return T;
      case Quantity::Pressure:
        return p;
      case Quantity::Enthalpy:
        return liquid ? Region1Enthalpy(T, p) : Region2Enthalpy(T, p);
      case Quantity::Entropy:
        return liquid ? Region1Entropy(T, p) : Region2Entropy(T, p);
    }
    return std::nan("");
  };
  return {value(diagram.x.quantity), value(diagram.y.quantity)};
}

// Along each isobar of T-s and h-s, every point of its line within 40 pixels
// of the dome's edges, and across the dome, is inked.
TEST(ChartImage, IsobarsAreDrawnWithoutGapsAtTheDome) {
  for (const DiagramKind kind : {DiagramKind::TS, DiagramKind::HS}) {
    const Diagram& diagram = DiagramOf(kind);
    View view;
    view.kind = diagram.kind;
    const Scene scene = BuildScene(view, 1200, 800);
    const QImage image = RenderImage(scene);
    int checked = 0;
    for (const Curve& curve : scene.curves) {
      if (curve.family != Family::Isobar || curve.value >= kCriticalPressure) continue;
      if (SaturationTemperature(curve.value) > kRegion13Temperature) continue;
      SCOPED_TRACE(testing::Message() << diagram.name << ", " << curve.label);
      const Point edges[] = {scene.frame.ToPixel(SaturatedPoint(diagram, curve.value, true)),
                             scene.frame.ToPixel(SaturatedPoint(diagram, curve.value, false))};
      const auto nearEdge = [&](Point p) {
        return std::hypot(p.x - edges[0].x, p.y - edges[0].y) < 40.0 ||
               std::hypot(p.x - edges[1].x, p.y - edges[1].y) < 40.0;
      };
      for (const auto& run : curve.pieces) {
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
          const Point a = scene.frame.ToPixel(run[i]);
          const Point b = scene.frame.ToPixel(run[i + 1]);
          if (!nearEdge(a) && !nearEdge(b)) continue;
          const int steps = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) * 2.0));
          for (int k = 0; k <= steps; ++k) {
            const double t = steps == 0 ? 0.0 : static_cast<double>(k) / steps;
            const Point point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            if (!scene.frame.Plot().Contains(point)) continue;
            ++checked;
            EXPECT_TRUE(Inked(image, QPointF(point.x, point.y)))
                << "gap at " << point.x << ", " << point.y;
          }
        }
      }
    }
    EXPECT_GT(checked, 1000) << diagram.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Chart, EveryDiagram,
                         testing::Values(DiagramKind::TS, DiagramKind::HS, DiagramKind::PH,
                                         DiagramKind::PT),
                         [](const testing::TestParamInfo<DiagramKind>& info) {
                           return std::string(DiagramOf(info.param).name);
                         });

}  // namespace
}  // namespace vapomatic::drawing
