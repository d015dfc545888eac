// The chart tab apart from its widget: the diagram, the part of it in view,
// the states it marks (the history and the current state), and what the
// mouse does: a wheel step zooms about the cursor, a band zooms to the box
// dragged, a reset gives the diagram's own view back, and a pixel names the
// state at that point of the plane.
#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vapomatic/state.hpp>
#include <vector>

#include "drawing/chart.hpp"

namespace vapomatic::workbench {

class ChartController {
 public:
  ChartController();

  void SetDiagram(drawing::DiagramKind kind);
  [[nodiscard]] drawing::DiagramKind Diagram() const { return chart_.GetView().kind; }

  // The units the axes, their ticks and the line labels are written in;
  // the ranges stay in the library's units.
  void SetUnits(const units::UnitChoice& units);

  // The states marked: the history's, in order, then the current one.
  void SetStates(const std::vector<WaterState>& history, const std::optional<WaterState>& current);

  // Zooms by factor (below 1 zooms in) about a pixel of the target.
  void ZoomAbout(const QPointF& pixel, double factor, const QRectF& target);
  // Zooms to the band dragged, in pixels of the target; a band of a few
  // pixels only is no zoom (returns false).
  bool ZoomTo(const QRectF& band, const QRectF& target);
  // Moves the view by fractions of the plot's width and height (right and
  // up for positive values), as the arrow keys do.
  void Pan(double right, double up, const QRectF& target);
  void ResetZoom();
  [[nodiscard]] bool Zoomed() const;

  // The ranges the axes span now, in the axis units.
  [[nodiscard]] drawing::AxisRange XRange() const;
  [[nodiscard]] drawing::AxisRange YRange() const;

  // The state at a pixel of the target, through the diagram's axis pair.
  [[nodiscard]] StateResult StateAtPixel(const QPointF& pixel, const QRectF& target) const;

  void Paint(QPainter& painter, const QRectF& target) { chart_.Paint(painter, target); }
  [[nodiscard]] QRectF PlotIn(const QRectF& target) const { return chart_.PlotIn(target); }
  [[nodiscard]] drawing::Chart& Chart() { return chart_; }

 private:
  void SetRanges(drawing::AxisRange x, drawing::AxisRange y);

  drawing::Chart chart_;
};

}  // namespace vapomatic::workbench
