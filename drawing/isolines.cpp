#include "isolines.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "axis.hpp"
#include "vapomatic/constants.hpp"
#include "vapomatic/vapomatic.hpp"
#include "water.hpp"

namespace vapomatic::drawing {
namespace {

// On diagrams without a pressure axis the lines of constant temperature,
// enthalpy or entropy are followed down to this pressure, where the vapour's
// entropy lies beyond every view.
constexpr double kLowestTracedPressure = 1e-5;  // bar

// Sampling: the first pass, the finest subdivision of a smooth stretch, the
// longest chord and the largest bow of a chord from the curve, in fractions of
// the plot's width and height; and how closely the end of a line (where its
// states end) is searched for, relative to the parameter's span.
constexpr int kFirstSamples = 48;
constexpr int kShapeDepth = 14;
constexpr int kEndDepth = 48;
constexpr double kLongestChord = 0.01;
constexpr double kLargestBow = 0.0004;
constexpr double kEndTolerance = 1e-10;

using StateAt = std::function<StateResult(double parameter)>;

struct Sample {
  double parameter;
  std::optional<Point> point;  // empty where the parameter has no state
  Point fraction;              // the point in fractions of the frame
};

class Tracer {
 public:
  Tracer(const Diagram& diagram, const Frame& frame, StateAt stateAt)
      : diagram_(diagram), frame_(frame), stateAt_(std::move(stateAt)) {}

  // The runs of points for parameters from first to last.
  std::vector<std::vector<Point>> Trace(double first, double last) {
    span_ = std::fabs(last - first);
    std::vector<Sample> samples;
    Sample previous = At(first);
    samples.push_back(previous);
    for (int i = 1; i <= kFirstSamples; ++i) {
      const double t = i == kFirstSamples ? last : first + (last - first) * i / kFirstSamples;
      const Sample next = At(t);
      Between(previous, next, 0, samples);
      samples.push_back(next);
      previous = next;
    }
    return Runs(samples);
  }

 private:
  [[nodiscard]] Sample At(double t) const {
    const StateResult state = stateAt_(t);
    if (!state) return {t, std::nullopt, {0.0, 0.0}};
    const Point point = Coordinates(diagram_, *state);
    return {t, point, frame_.ToFraction(point)};
  }

  static double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

  // Both ends beyond the same edge of the frame: no detail there is seen.
  static bool BothOutside(const Sample& a, const Sample& b) {
    const Point& p = a.fraction;
    const Point& q = b.fraction;
    return (p.x < -0.05 && q.x < -0.05) || (p.x > 1.05 && q.x > 1.05) ||
           (p.y < -0.05 && q.y < -0.05) || (p.y > 1.05 && q.y > 1.05);
  }

  [[nodiscard]] static bool Smooth(const Sample& a, const Sample& middle, const Sample& b) {
    if (!middle.point) return false;
    if (BothOutside(a, b)) return true;
    const Point chordMiddle{0.5 * (a.fraction.x + b.fraction.x),
                            0.5 * (a.fraction.y + b.fraction.y)};
    return Distance(a.fraction, b.fraction) <= kLongestChord &&
           Distance(middle.fraction, chordMiddle) <= kLargestBow;
  }

  // Adds the samples strictly between a and b that the line needs there.
  void Between(const Sample& a, const Sample& b, int depth, std::vector<Sample>& out) const {
    if (!a.point && !b.point) return;
    const bool atEnd = !a.point || !b.point;
    if (atEnd &&
        (depth >= kEndDepth || std::fabs(b.parameter - a.parameter) <= kEndTolerance * span_)) {
      return;
    }
    const Sample middle = At(0.5 * (a.parameter + b.parameter));
    if (!atEnd && (depth >= kShapeDepth || Smooth(a, middle, b))) return;
    Between(a, middle, depth + 1, out);
    out.push_back(middle);
    Between(middle, b, depth + 1, out);
  }

  static std::vector<std::vector<Point>> Runs(const std::vector<Sample>& samples) {
    std::vector<std::vector<Point>> runs;
    std::vector<Point> run;
    for (const Sample& sample : samples) {
      if (sample.point) {
        run.push_back(*sample.point);
      } else if (!run.empty()) {
        runs.push_back(std::move(run));
        run.clear();
      }
    }
    if (!run.empty()) runs.push_back(std::move(run));
    return runs;
  }

  const Diagram& diagram_;
  const Frame& frame_;
  StateAt stateAt_;
  double span_ = 1.0;
};

std::vector<std::vector<Point>> Trace(const Diagram& diagram, const Frame& frame, StateAt stateAt,
                                      double first, double last) {
  return Tracer(diagram, frame, std::move(stateAt)).Trace(first, last);
}

// Parameters along pressure run in ln p, so that each decade gets its share.
StateAt InLogPressure(std::function<StateResult(double p)> stateAtP) {
  return [stateAtP = std::move(stateAtP)](double lnP) { return stateAtP(std::exp(lnP)); };
}

double LowestPressure(const Diagram& diagram) {
  if (diagram.y.quantity == Quantity::Pressure) return diagram.y.minimum;
  if (diagram.x.quantity == Quantity::Pressure) return diagram.x.minimum;
  return kLowestTracedPressure;
}

// Appends the runs of b to a, joining a's last run to b's first.
void Join(std::vector<std::vector<Point>>& a, std::vector<std::vector<Point>> b) {
  if (b.empty()) return;
  auto next = b.begin();
  if (!a.empty()) {
    a.back().insert(a.back().end(), next->begin(), next->end());
    ++next;
  }
  a.insert(a.end(), std::make_move_iterator(next), std::make_move_iterator(b.end()));
}

std::string Label(double value, std::string_view unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%g %.*s", value, static_cast<int>(unit.size()), unit.data());
  return text;
}

Curve SaturationLine(const Diagram& diagram, const Frame& frame, Family family,
                     StateResult (*saturated)(double) noexcept) {
  return {
      family, 0.0, {}, Trace(diagram, frame, saturated, kMinimumTemperature, kCriticalTemperature)};
}

}  // namespace

LineSets LineValues(DiagramKind /*kind*/) {
  return {{0.01, 0.1, 1, 10, 50, 100, 200, 500, 1000},
          {300, 400, 500, 600, 700, 800, 900, 1000, 1100},
          {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
          {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
}

Curve SaturatedLiquidLine(const Diagram& diagram, const Frame& frame) {
  return SaturationLine(diagram, frame, Family::SaturatedLiquid,
                        water::SaturatedLiquidAtTemperature);
}

Curve SaturatedVapourLine(const Diagram& diagram, const Frame& frame) {
  return SaturationLine(diagram, frame, Family::SaturatedVapour,
                        water::SaturatedVapourAtTemperature);
}

std::optional<WaterState> CriticalState() {
  const StateResult state = water::SaturatedLiquidAtTemperature(kCriticalTemperature);
  if (!state) return std::nullopt;
  return *state;
}

Curve Isobar(const Diagram& diagram, const Frame& frame, double p) {
  const double hottest = water::MaximumTemperatureAt(p);
  Curve curve{Family::Isobar, p, Label(p, "bar"), {}};
  const auto atT = [p](double T) { return water::StateFromTP(T, p); };
  if (p < kMinimumSaturationPressure || p >= kCriticalPressure) {
    curve.pieces = Trace(diagram, frame, atT, kMinimumTemperature, hottest);
    return curve;
  }
  // The saturation temperature's own states end each side exactly on the
  // dome, whichever side of the line StateFromTP would put them.
  const double boiling = SaturationTemperature(p);
  const auto liquidSide = [&](double T) {
    return T == boiling ? water::SaturatedLiquidAtPressure(p) : atT(T);
  };
  const auto vapourSide = [&](double T) {
    return T == boiling ? water::SaturatedVapourAtPressure(p) : atT(T);
  };
  curve.pieces = Trace(diagram, frame, liquidSide, kMinimumTemperature, boiling);
  Join(curve.pieces, Trace(diagram, frame, vapourSide, boiling, hottest));
  return curve;
}

Curve Isotherm(const Diagram& diagram, const Frame& frame, double T) {
  const double highest = T > kMaximumTemperature ? kRegion5MaximumPressure : kMaximumPressure;
  const double lowest = LowestPressure(diagram);
  Curve curve{Family::Isotherm, T, Label(T, "K"), {}};
  const auto atP = [T](double p) { return water::StateFromTP(T, p); };
  if (T >= kCriticalTemperature) {
    curve.pieces = Trace(diagram, frame, InLogPressure(atP), std::log(lowest), std::log(highest));
    return curve;
  }
  const double boiling = SaturationPressure(T);
  const double lnBoiling = std::log(boiling);
  const auto vapourSide = [&](double lnP) {
    return lnP == lnBoiling ? water::SaturatedVapourAtTemperature(T) : atP(std::exp(lnP));
  };
  const auto liquidSide = [&](double lnP) {
    return lnP == lnBoiling ? water::SaturatedLiquidAtTemperature(T) : atP(std::exp(lnP));
  };
  curve.pieces = Trace(diagram, frame, vapourSide, std::log(lowest), lnBoiling);
  Join(curve.pieces, Trace(diagram, frame, liquidSide, lnBoiling, std::log(highest)));
  return curve;
}

Curve QualityLine(const Diagram& diagram, const Frame& frame, double x) {
  char text[24];
  std::snprintf(text, sizeof text, "x = %g", x);
  return {Family::Quality, x, text,
          Trace(
              diagram, frame, [x](double T) { return water::StateFromTX(T, x); },
              kMinimumTemperature, kCriticalTemperature)};
}

Curve Isenthalp(const Diagram& diagram, const Frame& frame, double h) {
  return {Family::Isenthalp, h, Label(h, "kJ/kg"),
          Trace(diagram, frame, InLogPressure([h](double p) { return water::StateFromPH(p, h); }),
                std::log(LowestPressure(diagram)), std::log(kMaximumPressure))};
}

Curve Isentrope(const Diagram& diagram, const Frame& frame, double s) {
  char text[24];
  std::snprintf(text, sizeof text, "s = %g", s);
  return {Family::Isentrope, s, text,
          Trace(diagram, frame, InLogPressure([s](double p) { return water::StateFromPS(p, s); }),
                std::log(LowestPressure(diagram)), std::log(kMaximumPressure))};
}

std::vector<std::vector<Point>> IsobarPath(const Diagram& diagram, const Frame& frame, double p,
                                           double hFrom, double hTo) {
  return Trace(
      diagram, frame, [p](double h) { return water::StateFromPH(p, h); }, hFrom, hTo);
}

std::vector<Curve> RegionBoundaries(const Diagram& diagram, const Frame& frame) {
  std::vector<Curve> curves;
  // Regions 1 and 3 meet at 623.15 K from the saturation line up.
  const double lnSaturation = std::log(SaturationPressure(kRegion13Temperature));
  const auto region13 = [lnSaturation](double lnP) {
    return lnP == lnSaturation ? water::SaturatedLiquidAtTemperature(kRegion13Temperature)
                               : water::StateFromTP(kRegion13Temperature, std::exp(lnP));
  };
  curves.push_back({Family::RegionBoundary,
                    kRegion13Temperature,
                    {},
                    Trace(diagram, frame, region13, lnSaturation, std::log(kMaximumPressure))});
  // Regions 2 and 3 meet along B23, from 623.15 K at 165.292 bar to 863.15 K
  // at 1000 bar.
  const auto b23 = InLogPressure([](double p) { return water::StateFromTP(B23Temperature(p), p); });
  curves.push_back({Family::RegionBoundary,
                    0.0,
                    {},
                    Trace(diagram, frame, b23, std::log(B23Pressure(kRegion13Temperature)),
                          std::log(kMaximumPressure))});
  // Regions 2 and 5 meet at 1073.15 K up to 500 bar.
  const auto region25 =
      InLogPressure([](double p) { return water::StateFromTP(kMaximumTemperature, p); });
  curves.push_back({Family::RegionBoundary,
                    kMaximumTemperature,
                    {},
                    Trace(diagram, frame, region25, std::log(LowestPressure(diagram)),
                          std::log(kRegion5MaximumPressure))});
  return curves;
}

std::vector<Curve> AllLines(const Diagram& diagram, const Frame& frame,
                            const std::vector<Family>& families) {
  const LineSets sets = LineValues(diagram.kind);
  const auto has = [&](Family family) {
    return std::find(families.begin(), families.end(), family) != families.end();
  };
  std::vector<Curve> curves;
  if (has(Family::RegionBoundary)) curves = RegionBoundaries(diagram, frame);
  if (has(Family::Quality)) {
    for (const double x : sets.qualities) curves.push_back(QualityLine(diagram, frame, x));
  }
  if (has(Family::Isenthalp)) {
    for (const double h : sets.isenthalps) curves.push_back(Isenthalp(diagram, frame, h));
  }
  if (has(Family::Isentrope)) {
    for (const double s : sets.isentropes) curves.push_back(Isentrope(diagram, frame, s));
  }
  if (has(Family::Isotherm)) {
    for (const double T : sets.isotherms) curves.push_back(Isotherm(diagram, frame, T));
  }
  if (has(Family::Isobar)) {
    for (const double p : sets.isobars) curves.push_back(Isobar(diagram, frame, p));
  }
  curves.push_back(SaturatedLiquidLine(diagram, frame));
  curves.push_back(SaturatedVapourLine(diagram, frame));
  return curves;
}

}  // namespace vapomatic::drawing
