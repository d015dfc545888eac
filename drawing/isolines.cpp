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

// The lowest pressure a line is followed to: the pressure axis's own end,
// or below every entropy and enthalpy in view.
double LowestPressure(const Diagram& diagram, const Frame& frame) {
  if (diagram.y.quantity == Quantity::Pressure) return frame.Y().Minimum();
  if (diagram.x.quantity == Quantity::Pressure) return frame.X().Minimum();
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

// Round steps: the one of 1, 2 or 5 times a power of ten nearest to span /
// count.
double NiceStep(double span, int count) {
  const double raw = span / count;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double mantissa = raw / magnitude;
  const double factor = mantissa < 1.5 ? 1.0 : mantissa < 3.5 ? 2.0 : mantissa < 7.5 ? 5.0 : 10.0;
  return factor * magnitude;
}

// The multiples of a round step from low to high, each rounded to the
// step's own digits so that its label reads "0.3", not "0.30000000000000004".
std::vector<double> Multiples(double low, double high, double step) {
  std::vector<double> values;
  if (!(high > low) || !(step > 0.0)) return values;
  const double digits = std::pow(10.0, std::ceil(-std::log10(step)) + 2);
  for (auto i = static_cast<long long>(std::ceil(low / step));
       static_cast<double>(i) * step <= high && values.size() < 100; ++i) {
    const double value = static_cast<double>(i) * step;
    values.push_back(digits > 1.0 ? std::round(value * digits) / digits : value);
  }
  return values;
}

constexpr int kLinesInView = 12;

std::vector<double> LinearValues(double low, double high) {
  if (!(high > low)) return {};
  return Multiples(low, high, NiceStep(high - low, kLinesInView));
}

// Pressures and volumes: decades where they span many, 1, 2 and 5 times
// each decade where they span a few, round linear steps within a decade.
// manyDecades: from how many decades on only the decades themselves are
// drawn.
std::vector<double> LogarithmicValues(double low, double high, double manyDecades) {
  if (!(low > 0.0) || !(high > low)) return {};
  const double decades = std::log10(high / low);
  if (decades < 1.0) return LinearValues(low, high);
  const std::vector<double> multiples =
      decades >= manyDecades ? std::vector<double>{1.0} : std::vector<double>{1.0, 2.0, 5.0};
  std::vector<double> values;
  for (int decade = static_cast<int>(std::floor(std::log10(low)));
       decade <= static_cast<int>(std::ceil(std::log10(high))); ++decade) {
    for (const double multiple : multiples) {
      const double value = multiple * std::pow(10.0, decade);
      if (value >= low && value <= high) values.push_back(value);
    }
  }
  return values;
}

std::vector<double> QualityValues(double low, double high) {
  low = std::max(low, 0.0);
  high = std::min(high, 1.0);
  if (!(high > low)) return {};
  const double step = high - low >= 0.5 ? 0.1 : NiceStep(high - low, 8);
  std::vector<double> values;
  for (const double x : Multiples(low, high, step)) {
    if (x > 0.0 && x < 1.0) values.push_back(x);
  }
  return values;
}

bool Same(double a, double b) {
  constexpr double kShared = 1e-9;
  return std::fabs(a - b) <= kShared * std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace

LineSets LineValues(DiagramKind /*kind*/) {
  return {{0.01, 0.1, 1, 10, 50, 100, 200, 500, 1000},
          {300, 400, 500, 600, 700, 800, 900, 1000, 1100},
          {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
          {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
          {0.01, 0.1, 1, 10, 100}};
}

LineSets LineValuesFor(const SpanInView& span, const units::UnitChoice& choice) {
  // Round values of the displayed numbers, each turned back into the base
  // unit (every unit grows with its base unit, so the span's ends stay
  // its ends).
  const auto in = [&](units::Quantity quantity, double low, double high, auto values) {
    const units::Unit& unit = AxisUnit(choice, quantity);
    std::vector<double> result = values(units::FromBase(low, unit), units::FromBase(high, unit));
    for (double& value : result) value = units::ToBase(value, unit);
    return result;
  };
  const auto logarithmic = [](double manyDecades) {
    return [manyDecades](double low, double high) {
      return LogarithmicValues(low, high, manyDecades);
    };
  };
  const auto linear = [](double low, double high) { return LinearValues(low, high); };
  // Isochores crowd where isobars run close beside them: fewer of them.
  return {in(units::Quantity::Pressure, span.lowP, span.highP, logarithmic(6.5)),
          in(units::Quantity::Temperature, span.lowT, span.highT, linear),
          QualityValues(span.lowX, span.highX),
          in(units::Quantity::SpecificEnergy, span.lowH, span.highH, linear),
          in(units::Quantity::SpecificEntropy, span.lowS, span.highS, linear),
          in(units::Quantity::SpecificVolume, span.lowV, span.highV, logarithmic(3.0))};
}

std::string LabelOf(Family family, double value, const units::UnitChoice& choice) {
  const auto text = [&](units::Quantity quantity, std::string_view before, bool withUnit) {
    const units::Unit& unit = AxisUnit(choice, quantity);
    char number[32];
    std::snprintf(number, sizeof number, "%g", units::FromBase(value, unit));
    std::string label(before);
    label.append(number);
    if (withUnit) label.append(" ").append(PrettySymbol(unit.symbol));
    return label;
  };
  switch (family) {
    case Family::Isobar:
      return text(units::Quantity::Pressure, "", true);
    case Family::Isotherm:
      return text(units::Quantity::Temperature, "", true);
    case Family::Quality:
      return text(units::Quantity::Dimensionless, "x = ", false);
    case Family::Isenthalp:
      return text(units::Quantity::SpecificEnergy, "", true);
    case Family::Isentrope:
      return text(units::Quantity::SpecificEntropy, "s = ", false);
    case Family::Isochore:
      return text(units::Quantity::SpecificVolume, "", true);
    case Family::SaturatedLiquid:
    case Family::SaturatedVapour:
    case Family::RegionBoundary:
      break;
  }
  return {};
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
  const double lowest = LowestPressure(diagram, frame);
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

Curve Isochore(const Diagram& diagram, const Frame& frame, double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g m\u00b3/kg", v);
  return {Family::Isochore, v, text,
          Trace(
              diagram, frame, [v](double T) { return water::StateFromTV(T, v); },
              kMinimumTemperature, kRegion5MaximumTemperature)};
}

Step ProcessStep(const Diagram& diagram, const Frame& frame, const WaterState& from,
                 const WaterState& to) {
  const Point first = Coordinates(diagram, from);
  const Point last = Coordinates(diagram, to);
  const double lnFrom = std::log(from.pressure);
  const double lnTo = std::log(to.pressure);
  Shared shared = Shared::Nothing;
  std::vector<std::vector<Point>> runs;
  if (Same(from.pressure, to.pressure)) {
    shared = Shared::Pressure;
    const double p = from.pressure;
    runs = Trace(
        diagram, frame, [p](double h) { return water::StateFromPH(p, h); }, from.enthalpy,
        to.enthalpy);
  } else if (Same(from.entropy, to.entropy)) {
    shared = Shared::Entropy;
    const double s = from.entropy;
    runs = Trace(diagram, frame, InLogPressure([s](double p) { return water::StateFromPS(p, s); }),
                 lnFrom, lnTo);
  } else if (Same(from.enthalpy, to.enthalpy)) {
    shared = Shared::Enthalpy;
    const double h = from.enthalpy;
    runs = Trace(diagram, frame, InLogPressure([h](double p) { return water::StateFromPH(p, h); }),
                 lnFrom, lnTo);
  } else if (Same(from.temperature, to.temperature)) {
    shared = Shared::Temperature;
    const double T = from.temperature;
    runs = Trace(diagram, frame, InLogPressure([T](double p) { return water::StateFromTP(T, p); }),
                 lnFrom, lnTo);
  }
  if (shared == Shared::Nothing || runs.size() != 1) return {Shared::Nothing, {first, last}};
  // The states themselves at the ends: a mixture's own point, which a line
  // of one temperature reaches only across the dome.
  std::vector<Point> points{first};
  points.insert(points.end(), runs.front().begin(), runs.front().end());
  points.push_back(last);
  return {shared, std::move(points)};
}

Curve Isenthalp(const Diagram& diagram, const Frame& frame, double h) {
  return {Family::Isenthalp, h, Label(h, "kJ/kg"),
          Trace(diagram, frame, InLogPressure([h](double p) { return water::StateFromPH(p, h); }),
                std::log(LowestPressure(diagram, frame)), std::log(kMaximumPressure))};
}

Curve Isentrope(const Diagram& diagram, const Frame& frame, double s) {
  char text[24];
  std::snprintf(text, sizeof text, "s = %g", s);
  return {Family::Isentrope, s, text,
          Trace(diagram, frame, InLogPressure([s](double p) { return water::StateFromPS(p, s); }),
                std::log(LowestPressure(diagram, frame)), std::log(kMaximumPressure))};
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
                    Trace(diagram, frame, region25, std::log(LowestPressure(diagram, frame)),
                          std::log(kRegion5MaximumPressure))});
  return curves;
}

std::vector<Curve> AllLines(const Diagram& diagram, const Frame& frame,
                            const std::vector<Family>& families, const LineSets& sets) {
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
  if (has(Family::Isochore)) {
    for (const double v : sets.isochores) curves.push_back(Isochore(diagram, frame, v));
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
