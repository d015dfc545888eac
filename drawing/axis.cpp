/*
 * Maps property values to pixels and back, picks and labels the ticks of an axis, and cuts
 * polylines at a rectangle. A value goes through Axis::Fraction to a share of the axis length, and
 * Frame turns the shares of its two axes into a pixel; ValueAt and ToProperty run the same path
 * backwards. Ticks are chosen in the display unit and handed back in base units, so Fraction can
 * place them. ClipPolyline works on the resulting pixels and relies on non-finite ones to break a
 * line.
 */
#include "axis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace vapomatic::drawing {
namespace {

// Room for rounding when deciding whether a tick lies on the axis.
constexpr double kTickSlack = 1e-9;

struct Step {
  double size;
  // Digits after the point that a label needs so that neighbouring multiples of size read
  // differently.
  int decimals;
  int minorDivisions;
};

// The round step (1, 2 or 5 times a power of ten) nearest to span / count.
Step RoundStep(double span, int count) {
  // The span must be above 0, as its logarithm is taken next; a count of zero or less is taken as
  // 1.
  const double raw = span / std::max(1, count);
  const double power = std::floor(std::log10(raw));
  const double magnitude = std::pow(10.0, power);
  const double mantissa = raw / magnitude;
  // A mantissa of 7.5 or more rounds up to the next power of ten. A raw step of 0.08 has power -2
  // and mantissa 8, so the step is 0.1, and the exponent is raised to -1 to give one decimal.
  double factor = 10.0;
  int minor = 5;
  if (mantissa < 1.5) {
    factor = 1.0;
  } else if (mantissa < 3.5) {
    factor = 2.0;
    // A step of 2 splits into four parts of 0.5; steps of 1, 5 and 10 split into five parts of
    // 0.2, 1 and 2, so minor ticks are round as well.
    minor = 4;
  } else if (mantissa < 7.5) {
    factor = 5.0;
  }
  const int exponent = static_cast<int>(power) + (factor == 10.0 ? 1 : 0);
  return {factor * magnitude, std::max(0, -exponent), minor};
}

// Ticks are whole multiples of the minor step, so rounding does not add up along the axis and the
// remainder tells the major ones. For 0 to 11 with a count of 8 the step is 1 and the minor step
// 0.2: i runs from 0 to 55, and every fifth tick is labelled.
std::vector<Tick> LinearTicks(double minimum, double maximum, int count) {
  const Step step = RoundStep(maximum - minimum, count);
  const double minorSize = step.size / step.minorDivisions;
  const double slack = kTickSlack * (maximum - minimum);
  std::vector<Tick> ticks;
  // Without the slack, a tick lying exactly on an end could be lost to rounding in the division.
  const auto first = static_cast<long long>(std::ceil((minimum - slack) / minorSize));
  const auto last = static_cast<long long>(std::floor((maximum + slack) / minorSize));
  for (long long i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * minorSize;
    const bool major = i % step.minorDivisions == 0;
    ticks.push_back({value, major, major ? FormatNumber(value, step.decimals) : std::string()});
  }
  return ticks;
}

std::vector<Tick> LogarithmicTicks(double minimum, double maximum) {
  std::vector<Tick> ticks;
  const double low = std::log10(minimum);
  const double high = std::log10(maximum);
  // The decades are rounded outwards, so the first and last may stick out of the axis; the test on
  // the exponent drops their outer multiples. From 0.001 to 1000, the decade 3 keeps just 1000.
  for (int decade = static_cast<int>(std::floor(low)); decade <= static_cast<int>(std::ceil(high));
       ++decade) {
    for (int multiple = 1; multiple <= 9; ++multiple) {
      const double exponent = decade + std::log10(multiple);
      if (exponent < low - kTickSlack || exponent > high + kTickSlack) continue;
      const double value = multiple * std::pow(10.0, decade);
      const bool major = multiple == 1;
      ticks.push_back(
          {value, major, major ? FormatNumber(value, std::max(0, -decade)) : std::string()});
    }
  }
  return ticks;
}

}  // namespace

Axis::Axis(double minimum, double maximum, Scale scale, const units::Unit* display)
    : minimum_(minimum), maximum_(maximum), scale_(scale), display_(display) {}

double Axis::Fraction(double value) const {
  if (scale_ == Scale::Logarithmic) {
    // Written as a negation so that NaN takes this branch too. The infinite fraction becomes a
    // non-finite pixel, where ClipPolyline breaks the line.
    if (!(value > 0.0)) return -HUGE_VAL;
    return std::log(value / minimum_) / std::log(maximum_ / minimum_);
  }
  return (value - minimum_) / (maximum_ - minimum_);
}

// Inverse of Fraction, which also extrapolates outside 0 to 1. On a logarithmic axis from 0.001 to
// 1000, the fraction 0.5 gives 1.
double Axis::ValueAt(double fraction) const {
  if (scale_ == Scale::Logarithmic) return minimum_ * std::pow(maximum_ / minimum_, fraction);
  return minimum_ + fraction * (maximum_ - minimum_);
}

std::vector<Tick> Axis::Ticks(int targetCount) const {
  // A unit equal to the base unit skips the conversion, which leaves the values free of needless
  // rounding.
  const bool converted =
      display_ != nullptr &&
      (display_->factor != 1.0 || display_->divisor != 1.0 || display_->offset != 0.0);
  const double low = converted ? units::FromBase(minimum_, *display_) : minimum_;
  const double high = converted ? units::FromBase(maximum_, *display_) : maximum_;
  std::vector<Tick> ticks = scale_ == Scale::Logarithmic ? LogarithmicTicks(low, high)
                                                         : LinearTicks(low, high, targetCount);
  if (converted) {
    // The label stays in the display unit while the value returns to the base unit: on an axis in
    // °C, the tick labelled 100 has the value 373.15 K.
    for (Tick& tick : ticks) tick.value = units::ToBase(tick.value, *display_);
  }
  return ticks;
}

Point Frame::ToFraction(Point property) const {
  return {x_.Fraction(property.x), y_.Fraction(property.y)};
}

// Pixel y grows downwards, so the fraction is taken off the bottom edge: with top 10 and height
// 100, a fraction of 0.25 lies at 85.
Point Frame::ToPixel(Point property) const {
  const Point f = ToFraction(property);
  return {plot_.left + f.x * plot_.width, plot_.Bottom() - f.y * plot_.height};
}

Point Frame::ToProperty(Point pixel) const {
  return {x_.ValueAt((pixel.x - plot_.left) / plot_.width),
          y_.ValueAt((plot_.Bottom() - pixel.y) / plot_.height)};
}

namespace {

// The part of the segment a-b inside the rectangle, as the segment's
// parameters t0 <= t1 (Liang and Barsky), if any.
std::optional<std::pair<double, double>> ClipSegment(Point a, Point b, const Rect& rect) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double directions[4] = {-dx, dx, -dy, dy};
  const double distances[4] = {a.x - rect.left, rect.Right() - a.x, a.y - rect.top,
                               rect.Bottom() - a.y};
  for (int i = 0; i < 4; ++i) {
    const double q = directions[i];
    const double r = distances[i];
    // The segment runs parallel to this edge, so it is either wholly outside it or not limited by
    // it.
    if (q == 0.0) {
      if (r < 0.0) return std::nullopt;
      continue;
    }
    const double t = r / q;
    // A negative direction enters through the edge and raises t0, a positive one leaves and lowers
    // t1. From x = -10 to 10 with the left edge at 0, t is -10 / -20 = 0.5, so the first half is
    // cut off.
    if (q < 0.0) {
      if (t > t1) return std::nullopt;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return std::nullopt;
      t1 = std::min(t1, t);
    }
  }
  return std::make_pair(t0, t1);
}

Point Along(Point a, Point b, double t) {
  // Uncut ends are returned exactly, without the rounding of the interpolation.
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace

std::vector<std::vector<Point>> ClipPolyline(const std::vector<Point>& line, const Rect& rect) {
  std::vector<std::vector<Point>> runs;
  std::vector<Point> run;
  const auto endRun = [&] {
    if (run.size() > 1) runs.push_back(run);
    run.clear();
  };
  const auto finite = [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  // A lone point has no segment for the loop below, so it is returned here as a run of one.
  if (line.size() == 1 && finite(line.front()) && rect.Contains(line.front())) {
    return {{line.front()}};
  }
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Point a = line[i - 1];
    const Point b = line[i];
    if (!finite(a) || !finite(b)) {
      endRun();
      continue;
    }
    const auto part = ClipSegment(a, b, rect);
    if (!part) {
      endRun();
      continue;
    }
    // In an unbroken run the segment's start is already the last point stored. With the left edge
    // at 0, x values of -10, 10 and 20 give the one run 0, 10, 20.
    if (run.empty() || part->first > 0.0) {
      endRun();
      run.push_back(Along(a, b, part->first));
    }
    run.push_back(Along(a, b, part->second));
    if (part->second < 1.0) endRun();
  }
  endRun();
  return runs;
}

std::string FormatNumber(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  // A small negative value can round to zero: -0.001 with one decimal prints as "-0.0" and loses
  // its sign, while "-0.5" keeps it.
  if (result.find_first_not_of("-0.") == std::string::npos && result.starts_with('-')) {
    result.erase(0, 1);
  }
  return result;
}

}  // namespace vapomatic::drawing
