#include "render.hpp"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <QSvgGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace vapomatic::drawing {
namespace {

constexpr QRgb kBackground = qRgb(255, 255, 255);
constexpr QRgb kMajorGrid = qRgb(218, 218, 218);
constexpr QRgb kMinorGrid = qRgb(238, 238, 238);
constexpr QRgb kText = qRgb(20, 20, 20);
constexpr QRgb kDome = qRgb(0, 0, 0);
constexpr QRgb kIsobar = qRgb(31, 88, 192);
constexpr QRgb kIsotherm = qRgb(196, 52, 34);
constexpr QRgb kQuality = qRgb(112, 150, 96);
constexpr QRgb kIsenthalp = qRgb(0, 140, 140);
constexpr QRgb kIsentrope = qRgb(132, 64, 170);
constexpr QRgb kRegionBoundary = qRgb(165, 165, 165);
constexpr QRgb kCriticalPoint = qRgb(0, 0, 0);
constexpr const char* kFontFamily = "DejaVu Sans";

struct Style {
  QRgb colour;
  double width;  // pixels at scale 1
  Qt::PenStyle pen;
};

Style StyleOf(Family family) {
  switch (family) {
    case Family::SaturatedLiquid:
    case Family::SaturatedVapour:
      return {kDome, 2.4, Qt::SolidLine};
    case Family::Isobar:
      return {kIsobar, 1.2, Qt::SolidLine};
    case Family::Isotherm:
      return {kIsotherm, 1.2, Qt::SolidLine};
    case Family::Quality:
      return {kQuality, 0.9, Qt::SolidLine};
    case Family::Isenthalp:
      return {kIsenthalp, 1.0, Qt::DashLine};
    case Family::Isentrope:
      return {kIsentrope, 1.0, Qt::DashLine};
    case Family::RegionBoundary:
      return {kRegionBoundary, 1.0, Qt::DashDotLine};
  }
  return {kText, 1.0, Qt::SolidLine};
}

QPen PenOf(const Style& style, double scale) {
  QPen pen(QColor(style.colour), style.width * scale, style.pen, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

QFont FontOf(double pixels, bool bold = false) {
  QFont font(kFontFamily);
  font.setPixelSize(std::max(6, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  return font;
}

QPointF ToQt(Point point) { return {point.x, point.y}; }

QRectF ToQt(const Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TitleOf(const Scene& scene) {
  return Text(scene.view.title.empty() ? std::string_view(scene.diagram.title)
                                       : std::string_view(scene.view.title));
}

void PaintGrid(QPainter& painter, const Scene& scene) {
  const Rect& plot = scene.frame.Plot();
  for (const bool major : {false, true}) {
    painter.setPen(QPen(QColor(major ? kMajorGrid : kMinorGrid), scene.scale));
    for (const Tick& tick : scene.xTicks) {
      if (tick.major != major) continue;
      const double x = scene.frame.ToPixel({tick.value, scene.frame.Y().Minimum()}).x;
      painter.drawLine(QPointF(x, plot.top), QPointF(x, plot.Bottom()));
    }
    for (const Tick& tick : scene.yTicks) {
      if (tick.major != major) continue;
      const double y = scene.frame.ToPixel({scene.frame.X().Minimum(), tick.value}).y;
      painter.drawLine(QPointF(plot.left, y), QPointF(plot.Right(), y));
    }
  }
}

void PaintCurves(QPainter& painter, const Scene& scene) {
  for (const Curve& curve : scene.curves) {
    painter.setPen(PenOf(StyleOf(curve.family), scene.scale));
    for (const auto& run : curve.pieces) {
      if (run.empty()) continue;
      QPainterPath path(ToQt(scene.frame.ToPixel(run.front())));
      for (const Point& point : run) path.lineTo(ToQt(scene.frame.ToPixel(point)));
      painter.drawPath(path);
    }
  }
}

// A text in a box of its own, centred on a point but kept inside an area.
QRectF BoxAround(const QFontMetricsF& metrics, const QString& text, QPointF centre,
                 const QRectF& area, double padding) {
  const QSizeF size = metrics.size(0, text) + QSizeF(2 * padding, 2 * padding);
  QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
  box.moveLeft(std::clamp(box.left(), area.left(), area.right() - box.width()));
  box.moveTop(std::clamp(box.top(), area.top(), area.bottom() - box.height()));
  return box;
}

// Each label goes to the first of its places where its box overlaps no box
// placed before it (the legend's and the critical point's included); where
// every place is taken, to the first.
void PaintCurveLabels(QPainter& painter, const Scene& scene, std::vector<QRectF>& taken) {
  const QFont font = FontOf(11.0 * scene.scale);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const QRectF area = ToQt(scene.frame.Plot()).adjusted(2, 2, -2, -2);
  const double padding = 1.5 * scene.scale;
  for (const CurveLabel& label : scene.labels) {
    const QString text = Text(label.text);
    const auto boxAt = [&](Point place) {
      return BoxAround(metrics, text, ToQt(place), area, padding);
    };
    QRectF box = boxAt(label.places.front());
    for (const Point& place : label.places) {
      const QRectF candidate = boxAt(place);
      const bool free = std::none_of(taken.begin(), taken.end(), [&](const QRectF& other) {
        return other.intersects(candidate);
      });
      if (free) {
        box = candidate;
        break;
      }
    }
    taken.push_back(box.adjusted(-padding, -padding, padding, padding));
    painter.fillRect(box, QColor(255, 255, 255, 215));
    painter.setPen(QColor(StyleOf(label.family).colour).darker(115));
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

void PaintCriticalPoint(QPainter& painter, const Scene& scene, std::vector<QRectF>& taken) {
  if (!scene.criticalPoint) return;
  const double radius = 4.0 * scene.scale;
  const QPointF centre = ToQt(scene.criticalPoint->pixel);
  painter.setPen(QPen(QColor(kCriticalPoint), scene.scale));
  painter.setBrush(QColor(kCriticalPoint));
  painter.drawEllipse(centre, radius, radius);
  painter.setBrush(Qt::NoBrush);
  const QFont font = FontOf(11.0 * scene.scale);
  painter.setFont(font);
  const QString text = Text(scene.criticalPoint->label);
  const QFontMetricsF metrics(font);
  // Above the point, clear of the dome's flanks.
  const QPointF where = centre + QPointF(0, -radius - metrics.height() * 0.9);
  const QRectF box = BoxAround(metrics, text, where, ToQt(scene.frame.Plot()), 1.5 * scene.scale);
  painter.fillRect(box, QColor(255, 255, 255, 215));
  painter.setPen(QColor(kText));
  painter.drawText(box, Qt::AlignCenter, text);
  taken.push_back(box);
  taken.emplace_back(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
}

void PaintStates(QPainter& painter, const Scene& scene) {
  if (scene.states.empty()) return;
  const QColor colour{kStateColour};
  if (scene.statePath.size() > 1) {
    QPainterPath path(ToQt(scene.statePath.front()));
    for (const Point& point : scene.statePath) path.lineTo(ToQt(point));
    painter.setPen(QPen(colour, 2.0 * scene.scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }
  const double radius = 5.0 * scene.scale;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (const MarkedState& state : scene.states) {
    painter.drawEllipse(ToQt(state.pixel), radius, radius);
  }
  painter.setBrush(Qt::NoBrush);
  if (!scene.view.labelStates) return;
  const QFont font = FontOf(13.0 * scene.scale, true);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (const MarkedState& state : scene.states) {
    if (state.label.empty()) continue;
    const QString text = Text(state.label);
    const QPointF where = ToQt(state.pixel) + QPointF(radius + metrics.horizontalAdvance(text) / 2,
                                                      -radius - metrics.height() / 2);
    const QRectF box = BoxAround(metrics, text, where, ToQt(scene.frame.Plot()), scene.scale);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.setPen(colour.darker(130));
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

void PaintAxes(QPainter& painter, const Scene& scene) {
  const Rect& plot = scene.frame.Plot();
  // The frame's lines lie just outside the plot, whose edges are the ends of
  // the axes: a whole-pixel line on whole-pixel edges stays crisp.
  const double frameWidth = std::max(1.0, std::round(scene.scale));
  painter.setPen(
      QPen(QColor(kFrameColour), frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(
      ToQt(plot).adjusted(-frameWidth / 2, -frameWidth / 2, frameWidth / 2, frameWidth / 2));

  const QFont font = FontOf(13.0 * scene.scale);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double major = 7.0 * scene.scale;
  const double minor = 3.5 * scene.scale;
  const double gap = 4.0 * scene.scale;
  for (const Tick& tick : scene.xTicks) {
    const double x = scene.frame.ToPixel({tick.value, scene.frame.Y().Minimum()}).x;
    painter.setPen(QPen(QColor(kText), scene.scale));
    painter.drawLine(QPointF(x, plot.Bottom()),
                     QPointF(x, plot.Bottom() + (tick.major ? major : minor)));
    if (tick.label.empty()) continue;
    const QString text = Text(tick.label);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(x - width / 2, plot.Bottom() + major + gap + metrics.ascent()), text);
  }
  for (const Tick& tick : scene.yTicks) {
    const double y = scene.frame.ToPixel({scene.frame.X().Minimum(), tick.value}).y;
    painter.setPen(QPen(QColor(kText), scene.scale));
    painter.drawLine(QPointF(plot.left - (tick.major ? major : minor), y), QPointF(plot.left, y));
    if (tick.label.empty()) continue;
    const QString text = Text(tick.label);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(plot.left - major - gap - width, y + metrics.ascent() / 2 - 1), text);
  }

  const QFont titleFont = FontOf(15.0 * scene.scale);
  painter.setFont(titleFont);
  const QFontMetricsF titleMetrics(titleFont);
  painter.setPen(QColor(kText));
  const QString xTitle = Text(AxisTitle(scene.diagram.x.quantity));
  painter.drawText(
      QPointF(plot.left + plot.width / 2 - titleMetrics.horizontalAdvance(xTitle) / 2,
              plot.Bottom() + major + gap + metrics.height() + gap + titleMetrics.ascent()),
      xTitle);
  const QString yTitle = Text(AxisTitle(scene.diagram.y.quantity));
  painter.save();
  painter.translate(plot.left - major - gap - metrics.horizontalAdvance("0000.00") - gap,
                    plot.top + plot.height / 2);
  painter.rotate(-90);
  painter.drawText(QPointF(-titleMetrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
  painter.restore();
}

void PaintTitle(QPainter& painter, const Scene& scene) {
  const QFont font = FontOf(18.0 * scene.scale, true);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const QString title = TitleOf(scene);
  const Rect& plot = scene.frame.Plot();
  painter.setPen(QColor(kText));
  painter.drawText(QPointF(plot.left + plot.width / 2 - metrics.horizontalAdvance(title) / 2,
                           plot.top - metrics.descent() - 12.0 * scene.scale),
                   title);
}

void PaintLegendSample(QPainter& painter, LegendEntry entry, const QRectF& sample, double scale) {
  const QPointF left(sample.left(), sample.center().y());
  const QPointF right(sample.right(), sample.center().y());
  const auto line = [&](Family family) {
    painter.setPen(PenOf(StyleOf(family), scale));
    painter.drawLine(left, right);
  };
  switch (entry) {
    case LegendEntry::Saturation:
      line(Family::SaturatedLiquid);
      break;
    case LegendEntry::CriticalPoint:
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(kCriticalPoint));
      painter.drawEllipse(sample.center(), 4.0 * scale, 4.0 * scale);
      painter.setBrush(Qt::NoBrush);
      break;
    case LegendEntry::Isobar:
      line(Family::Isobar);
      break;
    case LegendEntry::Isotherm:
      line(Family::Isotherm);
      break;
    case LegendEntry::Quality:
      line(Family::Quality);
      break;
    case LegendEntry::Isenthalp:
      line(Family::Isenthalp);
      break;
    case LegendEntry::Isentrope:
      line(Family::Isentrope);
      break;
    case LegendEntry::RegionBoundary:
      line(Family::RegionBoundary);
      break;
    case LegendEntry::UserStates:
      painter.setPen(QPen(QColor(kStateColour), 2.0 * scale));
      painter.drawLine(left, right);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(kStateColour));
      painter.drawEllipse(sample.center(), 5.0 * scale, 5.0 * scale);
      painter.setBrush(Qt::NoBrush);
      break;
  }
}

void PaintLegend(QPainter& painter, const Scene& scene, std::vector<QRectF>& taken) {
  const std::vector<LegendLine> lines = LegendLines(scene);
  const QFont font = FontOf(12.0 * scene.scale);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double padding = 8.0 * scene.scale;
  const double sampleWidth = 30.0 * scene.scale;
  const double rowHeight = metrics.height() * 1.25;
  double textWidth = 0.0;
  for (const LegendLine& line : lines) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(Text(line.text)));
  }
  const QSizeF size(padding * 3 + sampleWidth + textWidth,
                    padding * 2 + rowHeight * static_cast<double>(lines.size()));
  const QRectF plot = ToQt(scene.frame.Plot());
  const double inset = 10.0 * scene.scale;
  const bool left =
      scene.legendCorner == Corner::TopLeft || scene.legendCorner == Corner::BottomLeft;
  const bool top = scene.legendCorner == Corner::TopLeft || scene.legendCorner == Corner::TopRight;
  const QPointF corner(left ? plot.left() + inset : plot.right() - inset - size.width(),
                       top ? plot.top() + inset : plot.bottom() - inset - size.height());
  const QRectF box(corner, size);
  painter.setPen(QPen(QColor(kMajorGrid).darker(130), scene.scale));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  taken.push_back(box);
  double y = box.top() + padding;
  for (const LegendLine& line : lines) {
    const QRectF sample(box.left() + padding, y, sampleWidth, rowHeight);
    PaintLegendSample(painter, line.entry, sample, scene.scale);
    painter.setPen(QColor(kText));
    painter.setFont(font);
    painter.drawText(QRectF(sample.right() + padding, y, textWidth + padding, rowHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, Text(line.text));
    y += rowHeight;
  }
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::optional<ImageFormat> FormatOfName(std::string_view name) {
  const std::string lower = Lowercase(name);
  if (lower.size() > 4 && lower.ends_with(".png")) return ImageFormat::Png;
  if (lower.size() > 4 && lower.ends_with(".svg")) return ImageFormat::Svg;
  return std::nullopt;
}

void Paint(QPainter& painter, const Scene& scene, const QRectF& target) {
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / scene.width, target.height() / scene.height);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, scene.width, scene.height), QColor(kBackground));
  PaintGrid(painter, scene);
  painter.save();
  painter.setClipRect(ToQt(scene.frame.Plot()));
  PaintCurves(painter, scene);
  std::vector<QRectF> taken;
  PaintLegend(painter, scene, taken);
  PaintCriticalPoint(painter, scene, taken);
  PaintCurveLabels(painter, scene, taken);
  PaintStates(painter, scene);
  painter.restore();
  PaintAxes(painter, scene);
  PaintTitle(painter, scene);
  painter.restore();
}

void Paint(QPainter& painter, const Scene& scene) {
  Paint(painter, scene, QRectF(0, 0, scene.width, scene.height));
}

QImage RenderImage(const Scene& scene) {
  QImage image(scene.width, scene.height, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  Paint(painter, scene);
  painter.end();
  return image;
}

QByteArray RenderPng(const Scene& scene) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  RenderImage(scene).save(&buffer, "PNG");
  return bytes;
}

QByteArray RenderSvg(const Scene& scene) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // At the 96 dots per inch of CSS pixels a browser shows the SVG at the
  // size of the PNG.
  generator.setResolution(96);
  generator.setSize(QSize(scene.width, scene.height));
  generator.setViewBox(QRectF(0, 0, scene.width, scene.height));
  generator.setTitle(TitleOf(scene));
  generator.setDescription(QStringLiteral("Drawn by vapomatic-chart from the IAPWS-IF97 states"));
  QPainter painter(&generator);
  Paint(painter, scene);
  painter.end();
  return bytes;
}

std::string WriteChart(const Scene& scene, const std::string& fileName) {
  const std::optional<ImageFormat> format = FormatOfName(fileName);
  if (!format) return "cannot tell the format of \"" + fileName + "\": name it .png or .svg";
  const QByteArray bytes = *format == ImageFormat::Png ? RenderPng(scene) : RenderSvg(scene);
  if (bytes.isEmpty()) return "cannot draw " + fileName;
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + fileName + ": " + std::strerror(errno);
  out.write(bytes.constData(), bytes.size());
  out.close();
  if (!out) return "cannot write " + fileName + ": " + std::strerror(errno);
  return {};
}

}  // namespace vapomatic::drawing
