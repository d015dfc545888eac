#include "scene.hpp"

#include <algorithm>
#include <cmath>

#include "vapomatic/constants.hpp"

namespace vapomatic::chart {
namespace {

constexpr double kReferenceWidth = 1200.0;
constexpr double kReferenceHeight = 800.0;
// Margins around the plot at scale 1, in pixels: the tick labels and the
// axis title on the left and below, the title above.
constexpr double kLeftMargin = 95.0;
constexpr double kRightMargin = 30.0;
constexpr double kTopMargin = 55.0;
constexpr double kBottomMargin = 75.0;
// A line's label sits this far inside the plot's edges at scale 1.
constexpr double kLabelInset = 28.0;
constexpr double kLabelStep = 10.0;
// Marks closer than this (pixels at scale 1) are one mark to the eye.
constexpr double kSameMark = 3.0;
// Pressures that agree to this share are one pressure.
constexpr double kSamePressure = 1e-9;
// The share of an axis added beyond a user state that lies outside the view.
constexpr double kWideningMargin = 0.05;
// The widest view of each quantity: what the states can reach.
constexpr double kLowestPressure = 1e-6;  // bar

double ScaleFor(int width, int height) {
  return std::clamp(std::min(width / kReferenceWidth, height / kReferenceHeight), 0.5, 4.0);
}

struct Limits {
  double lowest;
  double highest;
};

Limits LimitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Temperature:
      return {kMinimumTemperature, kRegion5MaximumTemperature};
    case Quantity::Pressure:
      return {kLowestPressure, kMaximumPressure};
    case Quantity::Enthalpy:
    case Quantity::Entropy:
      break;
  }
  return {-HUGE_VAL, HUGE_VAL};
}

Axis Widened(const AxisSpec& view, const std::vector<UserState>& states) {
  double low = view.minimum;
  double high = view.maximum;
  for (const UserState& user : states) {
    const double value = ValueOf(user.state, view.quantity);
    if (view.scale == Scale::Logarithmic) {
      if (value > 0.0 && value < low) low = std::pow(10.0, std::floor(std::log10(value)));
      if (value > high) high = std::pow(10.0, std::ceil(std::log10(value)));
    } else {
      const double margin = kWideningMargin * (view.maximum - view.minimum);
      if (value < low) low = value - margin;
      if (value > high) high = value + margin;
    }
  }
  const Limits limits = LimitsOf(view.quantity);
  return {std::max(low, limits.lowest), std::min(high, limits.highest), view.scale};
}

// Where a line is labelled: its end at the top of the view for lines that
// rise out of it (isobars on T-s and h-s), its low-pressure or cold end for
// the others, at the outermost point inside the plot drawn in by the inset.
bool LabelAtEnd(const Diagram& diagram, Family family) {
  return family == Family::Isobar || family == Family::Isentrope ||
         (family == Family::Isotherm && diagram.kind == DiagramKind::PH);
}

// Quality lines crowd at the cold end, where the dome is wide and other
// lines are labelled too: their labels start further up.
double FirstLabelShare(Family family) { return family == Family::Quality ? 0.3 : 0.0; }

// The places along a line where its label may go, every kLabelStep pixels
// of its length inside the plot drawn in by the inset, from the wanted end.
std::vector<Point> LabelPlaces(const Curve& curve, const Frame& frame, bool fromEnd, double inset,
                               double step) {
  const Rect& plot = frame.Plot();
  const Rect inner{plot.left + inset, plot.top + inset, plot.width - 2 * inset,
                   plot.height - 2 * inset};
  std::vector<Point> pixels;
  for (const auto& run : curve.pieces) {
    for (const Point& point : run) pixels.push_back(frame.ToPixel(point));
  }
  if (fromEnd) std::reverse(pixels.begin(), pixels.end());
  std::vector<Point> places;
  double sinceLast = step;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (i > 0) {
      sinceLast += std::hypot(pixels[i].x - pixels[i - 1].x, pixels[i].y - pixels[i - 1].y);
    }
    if (!inner.Contains(pixels[i]) || sinceLast < step) continue;
    places.push_back(pixels[i]);
    sinceLast = 0.0;
  }
  return places;
}

Corner LegendCorner(DiagramKind kind) {
  switch (kind) {
    case DiagramKind::TS:
    case DiagramKind::HS:
      return Corner::TopLeft;
    case DiagramKind::PH:
      return Corner::BottomLeft;
    case DiagramKind::PT:
      return Corner::BottomRight;
  }
  return Corner::TopLeft;
}

std::string CriticalPointText(const WaterState& state) {
  return "critical point " + FormatNumber(state.temperature, 3) + " K, " +
         FormatNumber(state.pressure, 2) + " bar";
}

// Two states of one pressure, to the rounding of a number read from a file.
bool SamePressure(const WaterState& a, const WaterState& b) {
  return std::fabs(a.pressure - b.pressure) <= kSamePressure * std::fmax(a.pressure, b.pressure);
}

std::vector<Point> StatePath(const Diagram& diagram, const Frame& frame,
                             const std::vector<UserState>& states) {
  std::vector<Point> path;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const WaterState& to = states[i].state;
    if (i > 0 && SamePressure(states[i - 1].state, to)) {
      const auto runs =
          IsobarPath(diagram, frame, to.pressure, states[i - 1].state.enthalpy, to.enthalpy);
      if (runs.size() == 1) {
        for (const Point& point : runs.front()) path.push_back(frame.ToPixel(point));
      }
    }
    path.push_back(frame.ToPixel(Coordinates(diagram, to)));
  }
  return path;
}

}  // namespace

Rect PlotArea(int width, int height, double scale) {
  return {kLeftMargin * scale, kTopMargin * scale, width - (kLeftMargin + kRightMargin) * scale,
          height - (kTopMargin + kBottomMargin) * scale};
}

Frame FrameFor(const Diagram& diagram, const Rect& plot, const std::vector<UserState>& states) {
  return {plot, Widened(diagram.x, states), Widened(diagram.y, states)};
}

Scene BuildScene(const Diagram& diagram, const std::vector<UserState>& states,
                 const ChartOptions& options) {
  const double scale = ScaleFor(options.width, options.height);
  const Frame frame = FrameFor(diagram, PlotArea(options.width, options.height, scale), states);
  Scene scene{diagram,
              options,
              scale,
              frame,
              frame.X().Ticks(),
              frame.Y().Ticks(),
              AllLines(diagram, frame),
              {},
              std::nullopt,
              {},
              {},
              LegendCorner(diagram.kind)};
  for (const Curve& curve : scene.curves) {
    if (curve.label.empty()) continue;
    std::vector<Point> places = LabelPlaces(curve, frame, LabelAtEnd(diagram, curve.family),
                                            kLabelInset * scale, kLabelStep * scale);
    const auto skipped = static_cast<std::ptrdiff_t>(FirstLabelShare(curve.family) *
                                                     static_cast<double>(places.size()));
    std::rotate(places.begin(), places.begin() + skipped, places.end());
    if (!places.empty()) scene.labels.push_back({curve.label, std::move(places), curve.family});
  }
  if (const auto critical = CriticalState()) {
    scene.criticalPoint =
        MarkedState{frame.ToPixel(Coordinates(diagram, *critical)), CriticalPointText(*critical)};
  }
  for (const UserState& user : states) {
    const Point pixel = frame.ToPixel(Coordinates(diagram, user.state));
    // States that share their mark (a cycle's first state repeated at its
    // end, a pump's inlet and outlet) share one label: "1, 2, 5".
    const auto same = std::find_if(scene.states.begin(), scene.states.end(), [&](const auto& m) {
      return !m.label.empty() &&
             std::hypot(m.pixel.x - pixel.x, m.pixel.y - pixel.y) <= kSameMark * scale;
    });
    if (same != scene.states.end()) {
      same->label += ", " + std::to_string(user.line);
      scene.states.push_back({pixel, {}});
    } else {
      scene.states.push_back({pixel, std::to_string(user.line)});
    }
  }
  if (options.joinStates) scene.statePath = StatePath(diagram, frame, states);
  return scene;
}

std::vector<LegendLine> LegendLines(const Scene& scene) {
  const LineSets sets = DefaultLineSets(scene.diagram.kind);
  std::vector<LegendLine> lines;
  lines.push_back({LegendEntry::Saturation, scene.diagram.kind == DiagramKind::PT
                                                ? "saturation line"
                                                : "saturated liquid and vapour"});
  lines.push_back({LegendEntry::CriticalPoint, "critical point"});
  if (!sets.isobars.empty()) lines.push_back({LegendEntry::Isobar, "isobars (bar)"});
  if (!sets.isotherms.empty()) lines.push_back({LegendEntry::Isotherm, "isotherms (K)"});
  if (!sets.qualities.empty()) {
    lines.push_back({LegendEntry::Quality, "vapour quality x = 0.1 ... 0.9"});
  }
  if (!sets.isenthalps.empty()) {
    lines.push_back({LegendEntry::Isenthalp, "isenthalps (kJ/kg)"});
  }
  if (!sets.isentropes.empty()) {
    lines.push_back({LegendEntry::Isentrope, "isentropes (kJ/(kg K))"});
  }
  lines.push_back({LegendEntry::RegionBoundary, "IF97 region boundaries"});
  if (!scene.states.empty()) lines.push_back({LegendEntry::UserStates, "states"});
  return lines;
}

}  // namespace vapomatic::chart
