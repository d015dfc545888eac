/*
 * Keeps one laid-out scene for the current view, builds it when first asked for, and paints it
 * into a target rectangle. Pixel mapping does not touch that scene: it derives a frame from the
 * view with the same rounding of the target's size. Painting and mapping therefore match when both
 * get the same target.
 */
#include "chart.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render.hpp"

namespace vapomatic::drawing {
namespace {

// The scene of a target is laid out at the target's size in whole pixels,
// no smaller than a legible chart.
constexpr int kSmallestSide = 50;

// Rounds to the nearest pixel, then applies the minimum: 300.4 gives 300, and 20 gives 50.
int Side(double length) { return std::max(kSmallestSide, static_cast<int>(std::lround(length))); }

}  // namespace

Chart::Chart(View view) : view_(std::move(view)) {}

void Chart::SetView(View view) {
  view_ = std::move(view);
  // SceneFor compares sizes alone, so a scene of the old view would otherwise be reused.
  scene_.reset();
}

// The reference holds until SetView or a call with another rounded size replaces the scene.
const Scene& Chart::SceneFor(const QSizeF& size) {
  const int width = Side(size.width());
  const int height = Side(size.height());
  if (!scene_ || scene_->width != width || scene_->height != height) {
    scene_ = BuildScene(view_, width, height);
  }
  return *scene_;
}

void Chart::Paint(QPainter& painter, const QRectF& target) {
  const Scene& scene = SceneFor(target.size());
  // The scene keeps its own whole-pixel size and is not squeezed into the target, so a side below
  // 50 pixels is overrun.
  drawing::Paint(painter, scene, QRectF(target.topLeft(), QSizeF(scene.width, scene.height)));
}

Frame Chart::FrameIn(const QRectF& target) const {
  const Frame frame = FrameFor(view_, Side(target.width()), Side(target.height()));
  const Rect& plot = frame.Plot();
  // FrameFor knows just a size, so the plot is moved by the target's corner here; the axes stay as
  // they are.
  return {{plot.left + target.left(), plot.top + target.top(), plot.width, plot.height},
          frame.X(),
          frame.Y()};
}

QRectF Chart::PlotIn(const QRectF& target) const {
  const Rect plot = FrameIn(target).Plot();
  return {plot.left, plot.top, plot.width, plot.height};
}

QPointF Chart::ToPixel(Point axisValue, const QRectF& target) const {
  const Point pixel = FrameIn(target).ToPixel(axisValue);
  return {pixel.x, pixel.y};
}

Point Chart::ToAxis(const QPointF& pixel, const QRectF& target) const {
  return FrameIn(target).ToProperty({pixel.x(), pixel.y()});
}

StateResult Chart::StateAt(Point axisValue) const {
  return drawing::StateAt(view_.kind, axisValue);
}

}  // namespace vapomatic::drawing
