// The geometry of a chart, free of any painting: an axis maps a property to
// a fraction of its length (linearly, or by the logarithm for pressures that
// span decades), names its ticks, and a frame maps a pair of properties to a
// pixel of the image.
#pragma once

#include <string>
#include <vector>

#include "app/units.hpp"

namespace vapomatic::drawing {

// A point of the plane, in the diagram's properties or in pixels.
struct Point {
  double x;
  double y;
};

struct Rect {
  double left;
  double top;
  double width;
  double height;

  [[nodiscard]] double Right() const { return left + width; }
  [[nodiscard]] double Bottom() const { return top + height; }
  [[nodiscard]] bool Contains(Point p) const {
    return p.x >= left && p.x <= Right() && p.y >= top && p.y <= Bottom();
  }
};

enum class Scale { Linear, Logarithmic };

struct Tick {
  double value;
  bool major;         // labelled and gridded; minor ticks only marked
  std::string label;  // empty on minor ticks
};

class Axis {
 public:
  // minimum < maximum; both above 0 on a logarithmic axis. The values are
  // in the library's base units; display, if given (an absolute unit of the
  // axis's quantity, kept alive by the caller), is the unit the ticks are
  // round numbers of and are labelled in.
  Axis(double minimum, double maximum, Scale scale, const units::Unit* display = nullptr);

  [[nodiscard]] double Minimum() const { return minimum_; }
  [[nodiscard]] double Maximum() const { return maximum_; }
  [[nodiscard]] Scale GetScale() const { return scale_; }
  [[nodiscard]] const units::Unit* Display() const { return display_; }

  // 0 at the minimum, 1 at the maximum; outside for values beyond the ends
  // (and -inf for 0 or below on a logarithmic axis).
  [[nodiscard]] double Fraction(double value) const;
  [[nodiscard]] double ValueAt(double fraction) const;

  // Linear: round steps of 1, 2 or 5 times a power of ten, about
  // targetCount of them, each labelled, with four or five minor ticks
  // between. Logarithmic: each decade labelled, 2 to 9 times it minor.
  [[nodiscard]] std::vector<Tick> Ticks(int targetCount = 8) const;

 private:
  double minimum_;
  double maximum_;
  Scale scale_;
  const units::Unit* display_;
};

// The plot area of an image and the axes that span it: the x axis from its
// left to its right edge, the y axis from its bottom to its top edge.
class Frame {
 public:
  Frame(Rect plot, Axis x, Axis y) : plot_(plot), x_(x), y_(y) {}

  [[nodiscard]] const Rect& Plot() const { return plot_; }
  [[nodiscard]] const Axis& X() const { return x_; }
  [[nodiscard]] const Axis& Y() const { return y_; }

  [[nodiscard]] Point ToPixel(Point property) const;
  [[nodiscard]] Point ToProperty(Point pixel) const;
  // The point in fractions of the two axes (the unit square is the plot).
  [[nodiscard]] Point ToFraction(Point property) const;

 private:
  Rect plot_;
  Axis x_;
  Axis y_;
};

// The parts of a polyline (in pixels) that lie inside the rectangle, each a
// run of points, cut exactly at the rectangle's edges; a point that is not
// finite breaks the line. Every format (PNG, SVG, PDF) gets lines that end
// at the plot's frame, whether or not it honours a painter's clipping.
std::vector<std::vector<Point>> ClipPolyline(const std::vector<Point>& line, const Rect& rect);

// Text of a number with the given count of decimals, without a trailing
// "-0": "0.001", "250", "-5".
std::string FormatNumber(double value, int decimals);

}  // namespace vapomatic::drawing
