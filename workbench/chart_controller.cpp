/*
 * Keeps the chart's view and changes it by copying it out of chart_, editing the copy and handing
 * it back. Zooms and pans work in pixels: two opposite corners of the plot or band are placed,
 * mapped to the axes by ToAxis and passed to SetRanges, which takes both ranges or neither. A view
 * without ranges shows the diagram's own extent.
 */
#include "chart_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vapomatic::workbench {
namespace {

// Zooming in stops where the span is a millionth of the diagram's own: the
// lines are traced no finer.
constexpr double kSmallestSpan = 1e-6;

// Pixels count downwards, so on an upright axis the top corner holds the larger value; sorting
// spares the callers from knowing which way an axis runs.
drawing::AxisRange Ordered(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

}  // namespace

ChartController::ChartController() : chart_(drawing::View{}) {}

// Ranges belong to the axes of the old diagram, so a change of kind drops them. Choosing the same
// kind again returns early and keeps the zoom.
void ChartController::SetDiagram(drawing::DiagramKind kind) {
  drawing::View view = chart_.GetView();
  if (view.kind == kind) return;
  view.kind = kind;
  view.x.reset();
  view.y.reset();
  chart_.SetView(view);
}

void ChartController::SetUnits(const units::UnitChoice& units) {
  drawing::View view = chart_.GetView();
  if (view.units == units) return;
  view.units = units;
  chart_.SetView(view);
}

void ChartController::SetStates(const std::vector<WaterState>& history,
                                const std::optional<WaterState>& current) {
  drawing::View view = chart_.GetView();
  view.states.clear();
  long line = 1;
  for (const WaterState& state : history) {
    view.states.push_back({state, line, std::to_string(line)});
    ++line;
  }
  if (current) view.states.push_back({*current, line, "now"});
  view.labelStates = true;
  chart_.SetView(view);
}

drawing::AxisRange ChartController::XRange() const {
  const drawing::Axis axis = drawing::XAxisOf(chart_.GetView());
  return {axis.Minimum(), axis.Maximum()};
}

drawing::AxisRange ChartController::YRange() const {
  const drawing::Axis axis = drawing::YAxisOf(chart_.GetView());
  return {axis.Minimum(), axis.Maximum()};
}

void ChartController::SetRanges(drawing::AxisRange x, drawing::AxisRange y) {
  const drawing::Diagram& diagram = drawing::DiagramOf(chart_.GetView().kind);
  const auto span = [](const drawing::AxisSpec& axis) { return axis.maximum - axis.minimum; };
  // Written as !(a > b) so that a NaN span is refused too. On an axis from 0 to 1000 the span must
  // exceed 0.001.
  if (!(x.maximum - x.minimum > kSmallestSpan * span(diagram.x)) ||
      !(y.maximum - y.minimum > kSmallestSpan * span(diagram.y))) {
    return;
  }
  // A logarithmic axis keeps above 0.
  if (diagram.x.scale == drawing::Scale::Logarithmic && !(x.minimum > 0.0)) return;
  if (diagram.y.scale == drawing::Scale::Logarithmic && !(y.minimum > 0.0)) return;
  // An infinite end gives an infinite span, which passes the first test.
  if (!std::isfinite(x.minimum) || !std::isfinite(x.maximum) || !std::isfinite(y.minimum) ||
      !std::isfinite(y.maximum)) {
    return;
  }
  drawing::View view = chart_.GetView();
  view.x = x;
  view.y = y;
  chart_.SetView(view);
}

// The plot's corners moved towards (or away from) the pixel, mapped back to
// the axes: on a logarithmic axis the zoom is even in decades, as it looks.
void ChartController::ZoomAbout(const QPointF& pixel, double factor, const QRectF& target) {
  const QRectF plot = chart_.PlotIn(target);
  // A cursor outside the plot zooms about the nearest point of its edge.
  const QPointF centre(std::clamp(pixel.x(), plot.left(), plot.right()),
                       std::clamp(pixel.y(), plot.top(), plot.bottom()));
  // The centre stays where it is: with factor 0.8 a corner 100 pixels away moves to 80 pixels
  // away.
  const QPointF topLeft = centre + (plot.topLeft() - centre) * factor;
  const QPointF bottomRight = centre + (plot.bottomRight() - centre) * factor;
  const drawing::Point a = chart_.ToAxis(topLeft, target);
  const drawing::Point b = chart_.ToAxis(bottomRight, target);
  SetRanges(Ordered(a.x, b.x), Ordered(a.y, b.y));
}

bool ChartController::ZoomTo(const QRectF& band, const QRectF& target) {
  const QRectF box = band.normalized().intersected(chart_.PlotIn(target));
  if (box.width() < 4.0 || box.height() < 4.0) return false;
  const drawing::Point a = chart_.ToAxis(box.topLeft(), target);
  const drawing::Point b = chart_.ToAxis(box.bottomRight(), target);
  SetRanges(Ordered(a.x, b.x), Ordered(a.y, b.y));
  return true;
}

void ChartController::Pan(double right, double up, const QRectF& target) {
  const QRectF plot = chart_.PlotIn(target);
  // Pixel y grows downwards, hence the minus sign. Both corners get the same shift, so the view
  // moves without changing size: 0.1 of a plot 500 pixels wide is 50 pixels.
  const QPointF shift(right * plot.width(), -up * plot.height());
  const drawing::Point a = chart_.ToAxis(plot.topLeft() + shift, target);
  const drawing::Point b = chart_.ToAxis(plot.bottomRight() + shift, target);
  SetRanges(Ordered(a.x, b.x), Ordered(a.y, b.y));
}

void ChartController::ResetZoom() {
  drawing::View view = chart_.GetView();
  view.x.reset();
  view.y.reset();
  chart_.SetView(view);
}

// Testing x is enough, since SetRanges and the resets set or clear x and y together.
bool ChartController::Zoomed() const { return chart_.GetView().x.has_value(); }

StateResult ChartController::StateAtPixel(const QPointF& pixel, const QRectF& target) const {
  return chart_.StateAt(chart_.ToAxis(pixel, target));
}

}  // namespace vapomatic::workbench
