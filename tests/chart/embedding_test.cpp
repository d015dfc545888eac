// The drawing library as a widget uses it: a chart painted into part of a
// device, its pixels mapped to the diagram's axes and back, and the state
// under a pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "drawing/chart.hpp"
#include "drawing/diagram.hpp"
#include "drawing/render.hpp"
#include "drawing/water.hpp"
#include "image_probe.hpp"

namespace vapomatic::drawing {
namespace {

using charttest::CentreOfColour;

// Liquid, wet steam, superheated vapour and a supercritical state: each
// diagram's pair of axes gives each of them back.
struct Known {
  double T;                 // K
  double p;                 // bar; for the wet steam, its saturation pressure
  std::optional<double> x;  // the wet steam's quality
};
constexpr Known kKnown[] = {
    {320.0, 5.0, std::nullopt},
    {400.0, 0.0, 0.35},
    {700.0, 20.0, std::nullopt},
    {900.0, 400.0, std::nullopt},
};

WaterState StateOf(const Known& known) {
  const StateResult state =
      known.x ? water::StateFromTX(known.T, *known.x) : water::StateFromTP(known.T, known.p);
  if (!state) throw std::runtime_error(std::string(state.error().message()));
  return *state;
}

class EmbeddedChart : public testing::TestWithParam<DiagramKind> {};

TEST_P(EmbeddedChart, PixelsMapToTheAxesAndTheStateBeneath) {
  View view;
  view.kind = GetParam();
  const Chart chart(view);
  const QRectF target(37.0, 21.0, 900.0, 640.0);
  const QRectF plot = chart.PlotIn(target);
  ASSERT_TRUE(target.contains(plot));
  for (const Known& known : kKnown) {
    const WaterState state = StateOf(known);
    SCOPED_TRACE(testing::Message() << state.temperature << " K, " << state.pressure << " bar");
    const Point axis = Coordinates(DiagramOf(view.kind), state);
    const QPointF pixel = chart.ToPixel(axis, target);
    EXPECT_TRUE(plot.contains(pixel));
    const Point back = chart.ToAxis(pixel, target);
    EXPECT_NEAR(back.x, axis.x, 1e-12 * std::fabs(axis.x));
    EXPECT_NEAR(back.y, axis.y, 1e-12 * std::fabs(axis.y));
    // On p-T the saturation line holds every quality: no one state.
    if (view.kind == DiagramKind::PT && known.x) continue;
    const StateResult found = chart.StateAt(axis);
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_NEAR(found->temperature, state.temperature, 1e-9 * state.temperature);
    EXPECT_NEAR(found->pressure, state.pressure, 1e-7 * state.pressure);
    EXPECT_NEAR(found->enthalpy, state.enthalpy, 1e-7 * std::fabs(state.enthalpy));
    EXPECT_EQ(found->quality.has_value(), state.quality.has_value());
  }
  // A point beyond every state has none.
  EXPECT_FALSE(chart.StateAt(chart.ToAxis(plot.topLeft() - QPointF(1e4, -1e4), target)));
}

// Painted into a part of a larger device, the marks land where ToPixel says.
TEST_P(EmbeddedChart, PaintsIntoAnyPartOfADevice) {
  View view;
  view.kind = GetParam();
  for (const Known& known : kKnown) view.states.push_back({StateOf(known), 1, {}});
  Chart chart(view);
  QImage image(1100, 800, QImage::Format_RGB32);
  image.fill(Qt::gray);
  const QRectF target(60.0, 40.0, 1000.0, 700.0);
  QPainter painter(&image);
  chart.Paint(painter, target);
  painter.end();
  EXPECT_EQ(image.pixel(10, 10), QColor(Qt::gray).rgb()) << "painted outside its target";
  for (const UserState& user : view.states) {
    const QPointF expected = chart.ToPixel(Coordinates(DiagramOf(view.kind), user.state), target);
    const std::optional<QPointF> mark = CentreOfColour(image, expected, 8.0, kStateColour);
    ASSERT_TRUE(mark.has_value()) << "no mark near " << expected.x() << ", " << expected.y();
    EXPECT_NEAR(mark->x(), expected.x(), 0.75);
    EXPECT_NEAR(mark->y(), expected.y(), 0.75);
  }
}

INSTANTIATE_TEST_SUITE_P(Drawing, EmbeddedChart,
                         testing::Values(DiagramKind::TS, DiagramKind::HS, DiagramKind::PH,
                                         DiagramKind::PT),
                         [](const testing::TestParamInfo<DiagramKind>& info) {
                           return std::string(DiagramOf(info.param).name);
                         });

}  // namespace
}  // namespace vapomatic::drawing
