// How far a pixel lies from a drawn line: the tests that find a state on
// its isoline or a line without a gap measure it so.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/axis.hpp"

namespace vapomatic::drawing {

// The distance from target to the nearest point of the polyline through
// line's vertices (HUGE_VAL for fewer than two).
inline double DistanceToPolyline(Point target, const std::vector<Point>& line) {
  double nearest = HUGE_VAL;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Point a = line[i - 1];
    const Point b = line[i];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0.0
            ? std::clamp(((target.x - a.x) * dx + (target.y - a.y) * dy) / length2, 0.0, 1.0)
            : 0.0;
    nearest = std::min(nearest, std::hypot(a.x + t * dx - target.x, a.y + t * dy - target.y));
  }
  return nearest;
}

}  // namespace vapomatic::drawing
