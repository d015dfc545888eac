// A chart to embed: a view laid out for the size it is painted at, painted
// into any QPainter (a widget, a QImage, an SVG or a PDF), and the mapping
// between the painter's pixels and the diagram's axis values.
//
//   drawing::View view;
//   view.kind = drawing::DiagramKind::HS;
//   view.x = drawing::AxisRange{5.0, 9.5};      // kJ/(kg K)
//   view.y = drawing::AxisRange{1800.0, 4000.0};  // kJ/kg
//   drawing::Chart chart(view);
//   chart.Paint(painter, QRectF(widget->rect()));  // in paintEvent
//   const drawing::Point axis = chart.ToAxis(event->position(), QRectF(widget->rect()));
//   const StateResult state = chart.StateAt(axis);  // T, p, h, s, x at the cursor
//
// Painting text needs a QGuiApplication. Laying out (tracing the lines) is
// the costly part and is done once per view and size; mapping pixels costs
// nothing.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <optional>

#include "axis.hpp"
#include "scene.hpp"
#include "view.hpp"

namespace vapomatic::drawing {

class Chart {
 public:
  explicit Chart(View view);

  [[nodiscard]] const View& GetView() const { return view_; }
  // A new view (a zoom, other states): laid out again at the next paint.
  void SetView(View view);

  // The chart laid out for a target of that size, in whole pixels.
  const Scene& SceneFor(const QSizeF& size);

  // Paints the whole chart (title, axes, plot) into the target rectangle.
  void Paint(QPainter& painter, const QRectF& target);

  // The plot area inside a target, in the painter's pixels.
  [[nodiscard]] QRectF PlotIn(const QRectF& target) const;
  // A point of the plane (x, y in the axis units) at a pixel of the target,
  // and back; points outside the plot map outside it.
  [[nodiscard]] QPointF ToPixel(Point axisValue, const QRectF& target) const;
  [[nodiscard]] Point ToAxis(const QPointF& pixel, const QRectF& target) const;

  // The state at a point of the plane; see drawing::StateAt.
  [[nodiscard]] StateResult StateAt(Point axisValue) const;

 private:
  [[nodiscard]] Frame FrameIn(const QRectF& target) const;

  View view_;
  std::optional<Scene> scene_;
};

}  // namespace vapomatic::drawing
