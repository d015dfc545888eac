#include "scene.hpp"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vapomatic/constants.hpp"
#include "vapomatic/vapomatic.hpp"
#include "water.hpp"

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
// Padding around a text in its box, and the legend's inner spacing, at
// scale 1.
constexpr double kTextPadding = 1.5;
constexpr double kLegendPadding = 8.0;
constexpr double kLegendSample = 30.0;
constexpr double kLegendInset = 10.0;
// Marks closer than this (pixels at scale 1) are one mark to the eye.
constexpr double kSameMark = 3.0;
constexpr const char* kFontFamily = "DejaVu Sans";

// The triple point of water (IAPWS R6-95 and IF97: 273.16 K, 611.657 Pa).
constexpr double kTriplePointTemperature = 273.16;   // K
constexpr double kTriplePointPressure = 0.00611657;  // bar

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The boxes taken on the plot, and whether a new one is free of them.
class Layout {
 public:
  explicit Layout(const Rect& area) : area_(area) {}

  [[nodiscard]] bool Free(const Rect& box) const {
    return Inside(box, area_) && std::none_of(taken_.begin(), taken_.end(), [&](const Rect& other) {
             return Overlap(box, other);
           });
  }
  void Take(const Rect& box) { taken_.push_back(box); }

 private:
  Rect area_;
  std::vector<Rect> taken_;
};

struct TextSize {
  double width;
  double height;
};

TextSize SizeOf(const QFontMetricsF& metrics, const std::string& text, double padding) {
  const QSizeF size = metrics.size(0, Text(text));
  return {size.width() + 2 * padding, size.height() + 2 * padding};
}

Rect Centred(Point centre, TextSize size) {
  return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// The boxes beside a mark a label may take, most wanted first: above right,
// above left, below right, below left, right, left, above, below; then the
// same a little further out.
std::vector<Rect> BesideMark(Point mark, double radius, TextSize size) {
  std::vector<Rect> boxes;
  for (const double reach : {radius + 1.0, 2.5 * radius + 2.0}) {
    const double w = size.width;
    const double h = size.height;
    boxes.push_back({mark.x + reach * 0.7, mark.y - reach * 0.7 - h, w, h});
    boxes.push_back({mark.x - reach * 0.7 - w, mark.y - reach * 0.7 - h, w, h});
    boxes.push_back({mark.x + reach * 0.7, mark.y + reach * 0.7, w, h});
    boxes.push_back({mark.x - reach * 0.7 - w, mark.y + reach * 0.7, w, h});
    boxes.push_back({mark.x + reach, mark.y - h / 2, w, h});
    boxes.push_back({mark.x - reach - w, mark.y - h / 2, w, h});
    boxes.push_back({mark.x - w / 2, mark.y - reach - h, w, h});
    boxes.push_back({mark.x - w / 2, mark.y + reach, w, h});
  }
  return boxes;
}

Rect MarkBox(Point centre, double radius) {
  return {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

// Where a line is labelled: its end at the top of the view for lines that
// rise out of it (isobars on T-s and h-s), its hot end for isochores, which
// start in the dome's cold corner, its low-pressure or cold end for the others, at the outermost
// point inside the plot drawn in by the inset.
bool LabelAtEnd(const Diagram& diagram, Family family) {
  return family == Family::Isobar || family == Family::Isentrope || family == Family::Isochore ||
         (family == Family::Isotherm && diagram.kind == DiagramKind::PH);
}

// Quality lines crowd at the cold end, where the dome is wide and other
// lines are labelled too: their labels start further up.
double FirstLabelShare(Family family) { return family == Family::Quality ? 0.3 : 0.0; }

// The places along a line where its label may go, every step pixels of its
// length inside the plot drawn in by the inset, from the wanted end.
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

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The corners in the order a diagram's legend wants them: where its lines
// leave the most room.
std::vector<Corner> LegendCorners(DiagramKind kind) {
  switch (kind) {
    case DiagramKind::TS:
    case DiagramKind::HS:
      return {Corner::TopLeft, Corner::BottomRight, Corner::TopRight, Corner::BottomLeft};
    case DiagramKind::PH:
      return {Corner::BottomRight, Corner::BottomLeft, Corner::TopLeft, Corner::TopRight};
    case DiagramKind::PT:
      return {Corner::BottomRight, Corner::TopLeft, Corner::TopRight, Corner::BottomLeft};
  }
  return {Corner::TopLeft};
}

// "647.096 K, 220.64 bar" in the units chosen, to the digits given in K and
// bar (about as many in any unit).
std::string PointText(double T, double p, int temperatureDigits, int pressureDigits,
                      const units::UnitChoice& choice) {
  const units::Unit& t = AxisUnit(choice, units::Quantity::Temperature);
  const units::Unit& bar = AxisUnit(choice, units::Quantity::Pressure);
  char text[96];
  std::snprintf(text, sizeof text, "%.*g %s, %.*g %s", temperatureDigits, units::FromBase(T, t),
                PrettySymbol(t.symbol).c_str(), pressureDigits, units::FromBase(p, bar),
                PrettySymbol(bar.symbol).c_str());
  return text;
}

std::string CriticalPointText(const WaterState& state, const units::UnitChoice& choice) {
  return "critical point " + PointText(state.temperature, state.pressure, 6, 5, choice);
}

std::string NameOf(const UserState& user) {
  return user.name.empty() ? std::to_string(user.line) : user.name;
}

std::vector<LegendLine> LegendOf(const Scene& scene) {
  const auto drawn = [&](Family family) {
    return std::any_of(scene.curves.begin(), scene.curves.end(), [&](const Curve& curve) {
      return curve.family == family && !curve.pieces.empty();
    });
  };
  const bool pt = scene.diagram.kind == DiagramKind::PT;
  std::vector<LegendLine> lines;
  lines.push_back(
      {LegendEntry::Saturation, pt ? "saturation line" : "saturated liquid and vapour"});
  if (scene.criticalPoint) lines.push_back({LegendEntry::CriticalPoint, "critical point"});
  if (scene.triplePoint) lines.push_back({LegendEntry::TriplePoint, "triple point"});
  const auto unitOf = [&](units::Quantity quantity) {
    return " (" + PrettySymbol(AxisUnit(scene.view.units, quantity).symbol) + ")";
  };
  if (drawn(Family::Isobar)) {
    lines.push_back({LegendEntry::Isobar, "isobars" + unitOf(units::Quantity::Pressure)});
  }
  if (drawn(Family::Isotherm)) {
    lines.push_back({LegendEntry::Isotherm, "isotherms" + unitOf(units::Quantity::Temperature)});
  }
  if (drawn(Family::Quality)) lines.push_back({LegendEntry::Quality, "vapour quality x"});
  if (drawn(Family::Isenthalp)) {
    lines.push_back(
        {LegendEntry::Isenthalp, "isenthalps" + unitOf(units::Quantity::SpecificEnergy)});
  }
  if (drawn(Family::Isentrope)) {
    lines.push_back(
        {LegendEntry::Isentrope, "isentropes" + unitOf(units::Quantity::SpecificEntropy)});
  }
  if (drawn(Family::Isochore)) {
    lines.push_back({LegendEntry::Isochore, "isochores" + unitOf(units::Quantity::SpecificVolume)});
  }
  if (drawn(Family::RegionBoundary)) {
    lines.push_back({LegendEntry::RegionBoundary, "IF97 region boundaries"});
  }
  if (!scene.states.empty()) lines.push_back({LegendEntry::UserStates, "states"});
  if (std::any_of(scene.path.begin(), scene.path.end(),
                  [](const PathPiece& piece) { return piece.straight; })) {
    lines.push_back({LegendEntry::StraightStep, "straight: no property in common"});
  }
  return lines;
}

// The legend's box: in the first of the diagram's corners where it covers
// none of the user's states, else in its first.
Rect LegendBox(const Scene& scene) {
  const QFontMetricsF metrics(FontOf(Font::Legend, scene.scale));
  double textWidth = 0.0;
  for (const LegendLine& line : scene.legend) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(Text(line.text)));
  }
  const double padding = kLegendPadding * scene.scale;
  const double width = padding * 3 + kLegendSample * scene.scale + textWidth;
  const double height =
      padding * 2 + metrics.height() * 1.25 * static_cast<double>(scene.legend.size());
  const Rect& plot = scene.frame.Plot();
  const double inset = kLegendInset * scene.scale;
  const double radius = kStateRadius * scene.scale;
  std::optional<Rect> first;
  for (const Corner corner : LegendCorners(scene.diagram.kind)) {
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    const Rect box{left ? plot.left + inset : plot.Right() - inset - width,
                   top ? plot.top + inset : plot.Bottom() - inset - height, width, height};
    if (!first) first = box;
    const bool clear = std::none_of(scene.states.begin(), scene.states.end(), [&](const auto& m) {
      return Overlap(box, MarkBox(m.pixel, radius));
    });
    if (clear) return box;
  }
  return *first;
}

// The phases of the p-T plane at a point of it, by the saturation line
// and the critical point; nothing below 273.15 K.
std::optional<std::string> PhaseAt(Point axis) {
  const double T = axis.x;
  const double p = axis.y;
  if (!(T >= kMinimumTemperature) || !(p > 0.0)) return std::nullopt;
  if (T >= kCriticalTemperature) {
    return p >= kCriticalPressure ? "supercritical fluid" : "vapour";
  }
  return p > SaturationPressure(T) ? "liquid" : "vapour";
}

class SceneBuilder {
 public:
  SceneBuilder(Scene& scene)
      : scene_(scene),
        layout_(Rect{scene.frame.Plot().left + 2, scene.frame.Plot().top + 2,
                     scene.frame.Plot().width - 4, scene.frame.Plot().height - 4}) {}

  void Build() {
    MarkPoints();
    MarkStates();
    if (scene_.view.joinStates) TracePath();
    scene_.legend = LegendOf(scene_);
    scene_.legendBox = LegendBox(scene_);
    layout_.Take(scene_.legendBox);
    for (const MarkedState& state : scene_.states) TakeMark(state.pixel, kStateRadius);
    if (scene_.criticalPoint) TakeMark(scene_.criticalPoint->pixel, kPointRadius);
    if (scene_.triplePoint) TakeMark(scene_.triplePoint->pixel, kPointRadius);
    if (scene_.view.labelStates) LabelStates();
    if (scene_.criticalPoint) LabelPoint(*scene_.criticalPoint, TextKind::CriticalPoint);
    if (scene_.triplePoint) LabelPoint(*scene_.triplePoint, TextKind::TriplePoint);
    if (scene_.diagram.kind == DiagramKind::PT) NamePhases();
    // The lines' labels keep off the user's process too.
    TakePath();
    LabelCurves();
  }

 private:
  [[nodiscard]] bool InPlot(Point pixel) const { return scene_.frame.Plot().Contains(pixel); }

  void TakeMark(Point pixel, double radius) {
    if (InPlot(pixel)) layout_.Take(MarkBox(pixel, (radius + 1.0) * scene_.scale));
  }

  void TakePath() {
    const double size = 3.0 * scene_.scale;
    for (const PathPiece& piece : scene_.path) {
      for (std::size_t i = 1; i < piece.pixels.size(); ++i) {
        const Point a = piece.pixels[i - 1];
        const Point b = piece.pixels[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const int count = std::min(2000, static_cast<int>(std::ceil(length / size)));
        for (int k = 0; k <= count; ++k) {
          const double t = count == 0 ? 0.0 : static_cast<double>(k) / count;
          const Point p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
          if (InPlot(p)) layout_.Take({p.x - size / 2, p.y - size / 2, size, size});
        }
      }
    }
  }

  void MarkPoints() {
    const Diagram& diagram = scene_.diagram;
    if (const auto critical = CriticalState()) {
      const Point pixel = scene_.frame.ToPixel(Coordinates(diagram, *critical));
      if (InPlot(pixel)) {
        scene_.criticalPoint = MarkedState{pixel, CriticalPointText(*critical, scene_.view.units)};
      }
    }
    if (diagram.kind == DiagramKind::PT) {
      const Point pixel = scene_.frame.ToPixel({kTriplePointTemperature, kTriplePointPressure});
      if (InPlot(pixel)) {
        scene_.triplePoint = MarkedState{
            pixel, "triple point " + PointText(kTriplePointTemperature, kTriplePointPressure, 5, 6,
                                               scene_.view.units)};
      }
    }
  }

  void MarkStates() {
    for (const UserState& user : scene_.view.states) {
      const Point pixel = scene_.frame.ToPixel(Coordinates(scene_.diagram, user.state));
      // States that share their mark (a cycle's first state repeated at its
      // end, a pump's inlet and outlet) share one label: "1, 2, 5".
      const auto same =
          std::find_if(scene_.states.begin(), scene_.states.end(), [&](const MarkedState& m) {
            return !m.label.empty() &&
                   std::hypot(m.pixel.x - pixel.x, m.pixel.y - pixel.y) <= kSameMark * scene_.scale;
          });
      if (same != scene_.states.end()) {
        same->label += ", " + NameOf(user);
        scene_.states.push_back({pixel, {}});
      } else {
        scene_.states.push_back({pixel, NameOf(user)});
      }
    }
  }

  void TracePath() {
    const std::vector<UserState>& states = scene_.view.states;
    for (std::size_t i = 1; i < states.size(); ++i) {
      const Step step =
          ProcessStep(scene_.diagram, scene_.frame, states[i - 1].state, states[i].state);
      PathPiece piece{{}, step.shared == Shared::Nothing};
      for (const Point& point : step.points) piece.pixels.push_back(scene_.frame.ToPixel(point));
      scene_.path.push_back(std::move(piece));
    }
  }

  bool PlaceFirstFree(const std::vector<Rect>& boxes, const std::string& text, TextKind kind,
                      Family family = Family::SaturatedLiquid) {
    const auto free = std::find_if(boxes.begin(), boxes.end(),
                                   [&](const Rect& box) { return layout_.Free(box); });
    if (free == boxes.end()) return false;
    layout_.Take(*free);
    scene_.texts.push_back({text, *free, kind, family});
    return true;
  }

  void LabelStates() {
    const QFontMetricsF metrics(FontOf(Font::StateLabel, scene_.scale));
    for (const MarkedState& state : scene_.states) {
      if (state.label.empty() || !InPlot(state.pixel)) continue;
      const TextSize size = SizeOf(metrics, state.label, scene_.scale);
      PlaceFirstFree(BesideMark(state.pixel, kStateRadius * scene_.scale, size), state.label,
                     TextKind::State);
    }
  }

  void LabelPoint(const MarkedState& point, TextKind kind) {
    const QFontMetricsF metrics(FontOf(Font::CurveLabel, scene_.scale));
    const TextSize size = SizeOf(metrics, point.label, kTextPadding * scene_.scale);
    const double radius = kPointRadius * scene_.scale;
    // Above the critical point first, clear of the dome's flanks.
    std::vector<Rect> boxes{
        Centred({point.pixel.x, point.pixel.y - radius - size.height * 0.9}, size)};
    const std::vector<Rect> beside = BesideMark(point.pixel, radius, size);
    boxes.insert(boxes.end(), beside.begin(), beside.end());
    PlaceFirstFree(boxes, point.label, kind);
  }

  // Each phase's name on a point of a grid over the plot that lies in it,
  // the point nearest the middle of the phase's points first.
  void NamePhases() {
    constexpr int kGrid = 24;
    const QFontMetricsF metrics(FontOf(Font::Phase, scene_.scale));
    const Rect& plot = scene_.frame.Plot();
    for (const std::string name : {"liquid", "vapour", "supercritical fluid"}) {
      std::vector<Point> points;
      for (int i = 1; i < kGrid; ++i) {
        for (int j = 1; j < kGrid; ++j) {
          const Point pixel{plot.left + plot.width * i / kGrid, plot.top + plot.height * j / kGrid};
          if (PhaseAt(scene_.frame.ToProperty(pixel)) == name) points.push_back(pixel);
        }
      }
      if (points.empty()) continue;
      Point middle{0.0, 0.0};
      for (const Point& p : points) {
        middle.x += p.x / static_cast<double>(points.size());
        middle.y += p.y / static_cast<double>(points.size());
      }
      std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) {
        return std::hypot(a.x - middle.x, a.y - middle.y) <
               std::hypot(b.x - middle.x, b.y - middle.y);
      });
      const TextSize size = SizeOf(metrics, name, kTextPadding * scene_.scale);
      std::vector<Rect> boxes;
      for (const Point& p : points) {
        const Rect box = Centred(p, size);
        // The whole name inside its phase: each corner of its box.
        const bool within = PhaseAt(scene_.frame.ToProperty({box.left, box.top})) == name &&
                            PhaseAt(scene_.frame.ToProperty({box.Right(), box.top})) == name &&
                            PhaseAt(scene_.frame.ToProperty({box.left, box.Bottom()})) == name &&
                            PhaseAt(scene_.frame.ToProperty({box.Right(), box.Bottom()})) == name;
        if (within) boxes.push_back(box);
      }
      PlaceFirstFree(boxes, name, TextKind::Phase);
    }
  }

  void LabelCurves() {
    const QFontMetricsF metrics(FontOf(Font::CurveLabel, scene_.scale));
    const double padding = kTextPadding * scene_.scale;
    for (const Curve& curve : scene_.curves) {
      if (curve.label.empty()) continue;
      std::vector<Point> places =
          LabelPlaces(curve, scene_.frame, LabelAtEnd(scene_.diagram, curve.family),
                      kLabelInset * scene_.scale, kLabelStep * scene_.scale);
      const auto skipped = static_cast<std::ptrdiff_t>(FirstLabelShare(curve.family) *
                                                       static_cast<double>(places.size()));
      std::rotate(places.begin(), places.begin() + skipped, places.end());
      const TextSize size = SizeOf(metrics, curve.label, padding);
      std::vector<Rect> boxes;
      boxes.reserve(places.size());
      for (const Point& place : places) boxes.push_back(Centred(place, size));
      PlaceFirstFree(boxes, curve.label, TextKind::Curve, curve.family);
    }
  }

  Scene& scene_;
  Layout layout_;
};

}  // namespace

QFont FontOf(Font font, double scale) {
  double pixels = 11.0;
  bool bold = false;
  switch (font) {
    case Font::CurveLabel:
      pixels = 11.0;
      break;
    case Font::StateLabel:
      pixels = 13.0;
      bold = true;
      break;
    case Font::Phase:
      pixels = 15.0;
      break;
    case Font::Legend:
      pixels = 12.0;
      break;
    case Font::Tick:
      pixels = 13.0;
      break;
    case Font::AxisTitle:
      pixels = 15.0;
      break;
    case Font::Title:
      pixels = 18.0;
      bold = true;
      break;
  }
  QFont result(kFontFamily);
  result.setPixelSize(std::max(6, static_cast<int>(std::lround(pixels * scale))));
  result.setBold(bold);
  return result;
}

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
              AllLines(diagram, frame, view.families ? *view.families : DefaultFamilies(view.kind),
                       LineValuesOf(view, frame)),
              std::nullopt,
              std::nullopt,
              {},
              {},
              {},
              {},
              {}};
  for (Curve& curve : scene.curves) {
    if (!curve.label.empty()) curve.label = LabelOf(curve.family, curve.value, view.units);
  }
  SceneBuilder(scene).Build();
  return scene;
}

std::string_view TitleOf(const Scene& scene) {
  return scene.view.title.empty() ? scene.diagram.title : std::string_view(scene.view.title);
}

}  // namespace vapomatic::drawing
