#include "scene.hpp"

#include <algorithm>
#include <cmath>

#include "vapomatic/constants.hpp"

namespace vapomatic::drawing {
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

std::string NameOf(const UserState& user) {
  return user.name.empty() ? std::to_string(user.line) : user.name;
}

}  // namespace

Rect PlotArea(int width, int height, double scale) {
  return {kLeftMargin * scale, kTopMargin * scale, width - (kLeftMargin + kRightMargin) * scale,
          height - (kTopMargin + kBottomMargin) * scale};
}

double ScaleFor(int width, int height) {
  return std::clamp(std::min(width / kReferenceWidth, height / kReferenceHeight), 0.5, 4.0);
}

Frame FrameFor(const View& view, int width, int height) {
  return {PlotArea(width, height, ScaleFor(width, height)), XAxisOf(view), YAxisOf(view)};
}

Scene BuildScene(const View& view, int width, int height) {
  const Diagram& diagram = DiagramOf(view.kind);
  const std::vector<UserState>& states = view.states;
  const double scale = ScaleFor(width, height);
  const Frame frame = FrameFor(view, width, height);
  Scene scene{view,
              diagram,
              width,
              height,
              scale,
              frame,
              frame.X().Ticks(),
              frame.Y().Ticks(),
              AllLines(diagram, frame, view.families ? *view.families : DefaultFamilies(view.kind)),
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
      same->label += ", " + NameOf(user);
      scene.states.push_back({pixel, {}});
    } else {
      scene.states.push_back({pixel, NameOf(user)});
    }
  }
  if (view.joinStates) scene.statePath = StatePath(diagram, frame, states);
  return scene;
}

std::vector<LegendLine> LegendLines(const Scene& scene) {
  const auto drawn = [&](Family family) {
    return std::any_of(scene.curves.begin(), scene.curves.end(), [&](const Curve& curve) {
      return curve.family == family && !curve.pieces.empty();
    });
  };
  std::vector<LegendLine> lines;
  lines.push_back({LegendEntry::Saturation, scene.diagram.kind == DiagramKind::PT
                                                ? "saturation line"
                                                : "saturated liquid and vapour"});
  lines.push_back({LegendEntry::CriticalPoint, "critical point"});
  if (drawn(Family::Isobar)) lines.push_back({LegendEntry::Isobar, "isobars (bar)"});
  if (drawn(Family::Isotherm)) lines.push_back({LegendEntry::Isotherm, "isotherms (K)"});
  if (drawn(Family::Quality)) {
    lines.push_back({LegendEntry::Quality, "vapour quality x = 0.1 ... 0.9"});
  }
  if (drawn(Family::Isenthalp)) lines.push_back({LegendEntry::Isenthalp, "isenthalps (kJ/kg)"});
  if (drawn(Family::Isentrope)) {
    lines.push_back({LegendEntry::Isentrope, "isentropes (kJ/(kg K))"});
  }
  if (drawn(Family::RegionBoundary)) {
    lines.push_back({LegendEntry::RegionBoundary, "IF97 region boundaries"});
  }
  if (!scene.states.empty()) lines.push_back({LegendEntry::UserStates, "states"});
  return lines;
}

}  // namespace vapomatic::drawing
