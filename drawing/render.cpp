/*
 * Turns a finished Scene into PNG, SVG or PDF bytes, or into a file. WriteChart reads the format
 * from the file name, Render picks the matching function, and that one sets up its Qt device and
 * hands a QPainter to Paint, which draws the same layers in the same order for the three formats.
 * The scene brings its ticks, curves, texts, legend and frame with it; the code here maps property
 * values to pixels through the frame and cuts lines and dots to the plot. The helpers share one
 * painter, whose pen, font and brush carry over from call to call, so they set what they need and
 * put the brush back to none.
 */
#include "render.hpp"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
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
constexpr QRgb kPhaseText = qRgb(110, 110, 110);
constexpr QRgb kDome = qRgb(0, 0, 0);
constexpr QRgb kIsobar = qRgb(31, 88, 192);
constexpr QRgb kIsotherm = qRgb(196, 52, 34);
constexpr QRgb kQuality = qRgb(112, 150, 96);
constexpr QRgb kIsenthalp = qRgb(0, 140, 140);
constexpr QRgb kIsentrope = qRgb(132, 64, 170);
constexpr QRgb kIsochore = qRgb(190, 120, 0);
constexpr QRgb kRegionBoundary = qRgb(165, 165, 165);
// Serves the triple point's dot as well, in the plot and in the legend.
constexpr QRgb kCriticalPoint = qRgb(0, 0, 0);
// The pixels of CSS, in which the SVG and the PDF keep the PNG's size.
constexpr int kCssPixelsPerInch = 96;
constexpr double kPointsPerInch = 72.0;

struct Style {
  QRgb colour;
  double width;  // pixels at scale 1
  Qt::PenStyle pen;
};

// The one source of line looks: the curves, their legend samples and, darkened, their labels take
// their colours from here, so a change shows in the three together. The switch has no default,
// which lets a compiler warn when a new family is left out; the return after it serves values
// outside the enum.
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
    case Family::Isochore:
      return {kIsochore, 1.0, Qt::DotLine};
    case Family::RegionBoundary:
      return {kRegionBoundary, 1.0, Qt::DashDotLine};
  }
  return {kText, 1.0, Qt::SolidLine};
}

// Scales the width for the image: the dome's 2.4 becomes 4.8 pixels at scale 2. Qt measures dash
// patterns in pen widths, so dashes and gaps grow along with it.
QPen PenOf(const Style& style, double scale) {
  return {QColor(style.colour), style.width * scale, style.pen, Qt::RoundCap, Qt::RoundJoin};
}

// Dashed for straight pieces of the path, solid for the others. The legend calls it with both
// values for its two samples, so they match the plot.
QPen PathPen(bool straight, double scale) {
  return {QColor(kStateColour), 2.0 * scale, straight ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
          Qt::RoundJoin};
}

QPointF ToQt(Point point) { return {point.x, point.y}; }

QRectF ToQt(const Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Decodes UTF-8, which symbols such as "m³/kg" need. The length is passed on because a string_view
// need not end in a null character.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Minor lines go first so that the major ones lie on top where they cross. ToPixel wants a whole
// point, so the other coordinate is filled with that axis's minimum, a value that also exists on a
// logarithmic axis, where 0 would not.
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

// A line in pixels, cut to the plot.
void PaintPolyline(QPainter& painter, const std::vector<Point>& pixels, const Rect& plot) {
  // A line that leaves the plot and comes back yields several runs; drawing them as separate paths
  // keeps a false chord from joining them.
  for (const auto& run : ClipPolyline(pixels, plot)) {
    // Fewer than two points make no segment, and front() needs a run that is not empty.
    if (run.size() < 2) continue;
    QPainterPath path(ToQt(run.front()));
    for (std::size_t i = 1; i < run.size(); ++i) path.lineTo(ToQt(run[i]));
    painter.drawPath(path);
  }
}

// Curves are painted in the order of the vector, so later ones cover earlier ones. The pieces of a
// curve are converted and drawn one by one, which leaves the gaps open where its states end.
void PaintCurves(QPainter& painter, const Scene& scene) {
  std::vector<Point> pixels;
  for (const Curve& curve : scene.curves) {
    painter.setPen(PenOf(StyleOf(curve.family), scene.scale));
    for (const auto& run : curve.pieces) {
      pixels.clear();
      for (const Point& point : run) pixels.push_back(scene.frame.ToPixel(point));
      PaintPolyline(painter, pixels, scene.frame.Plot());
    }
  }
}

// A dot at a point of the plot, cut at the plot's edge in every format.
void PaintDot(QPainter& painter, const Scene& scene, Point centre, double radius, QColor colour) {
  // The circle is cut as geometry, by intersecting two paths, so the result does not depend on how
  // a paint device treats the clip set in Paint. A dot wholly outside leaves an empty path and
  // draws nothing.
  QPainterPath inside;
  inside.addRect(ToQt(scene.frame.Plot()));
  QPainterPath dot;
  dot.addEllipse(ToQt(centre), radius, radius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(dot.intersected(inside));
  // drawPath fills with the current brush: a colour left here would fill the area under the state
  // path that PaintStates draws next.
  painter.setBrush(Qt::NoBrush);
}

void PaintPoints(QPainter& painter, const Scene& scene) {
  // Either point may be absent, and is then skipped.
  for (const auto& point : {scene.criticalPoint, scene.triplePoint}) {
    if (point) PaintDot(painter, scene, point->pixel, kPointRadius * scene.scale, kCriticalPoint);
  }
}

// The path goes first so that the dots cover its corners. Its pieces are already in pixels, unlike
// the curves, and are only clipped here.
void PaintStates(QPainter& painter, const Scene& scene) {
  for (const PathPiece& piece : scene.path) {
    painter.setPen(PathPen(piece.straight, scene.scale));
    PaintPolyline(painter, piece.pixels, scene.frame.Plot());
  }
  for (const MarkedState& state : scene.states) {
    // A state whose centre lies outside the plot gets no dot at all, where PaintDot alone would
    // still show the part that reaches in.
    if (scene.frame.Plot().Contains(state.pixel)) {
      PaintDot(painter, scene, state.pixel, kStateRadius * scene.scale, QColor(kStateColour));
    }
  }
}

// Curve labels take their line's colour a little darker, so that thin letters stay readable yet
// still point to their line. darker(115) divides the brightness by 1.15: the isotherms' 196 drops
// to about 170, while the dome's black stays black.
QColor ColourOf(const PlacedText& text) {
  switch (text.kind) {
    case TextKind::Curve:
      return QColor(StyleOf(text.family).colour).darker(115);
    case TextKind::State:
      return QColor(kStateColour).darker(130);
    case TextKind::CriticalPoint:
    case TextKind::TriplePoint:
      return {kText};
    case TextKind::Phase:
      return {kPhaseText};
  }
  return {kText};
}

Font FontOfText(TextKind kind) {
  switch (kind) {
    case TextKind::State:
      return Font::StateLabel;
    case TextKind::Phase:
      return Font::Phase;
    case TextKind::Curve:
    case TextKind::CriticalPoint:
    case TextKind::TriplePoint:
      break;
  }
  return Font::CurveLabel;
}

void PaintTexts(QPainter& painter, const Scene& scene) {
  for (const PlacedText& text : scene.texts) {
    const QRectF box = ToQt(text.box);
    // White at 215 of 255, about 84 % opaque, fades the lines behind a label without hiding them.
    // Phase names get no such box, so the lines run on beneath them.
    if (text.kind != TextKind::Phase) painter.fillRect(box, QColor(255, 255, 255, 215));
    painter.setFont(FontOf(FontOfText(text.kind), scene.scale));
    painter.setPen(ColourOf(text));
    painter.drawText(box, Qt::AlignCenter, Text(text.text));
  }
}

void PaintAxes(QPainter& painter, const Scene& scene) {
  const Rect& plot = scene.frame.Plot();
  // The frame's lines lie just outside the plot, whose edges are the ends of
  // the axes: a whole-pixel line on whole-pixel edges stays crisp.
  const double frameWidth = std::max(1.0, std::round(scene.scale));
  painter.setPen(
      QPen(QColor(kFrameColour), frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // Qt centres a pen on the rectangle's edge, so moving the rectangle out by half the pen's width
  // puts the line's inner side on the plot's edge. At scale 1.5 the width rounds to 2 and the
  // rectangle moves out by 1 pixel on each side.
  painter.drawRect(
      ToQt(plot).adjusted(-frameWidth / 2, -frameWidth / 2, frameWidth / 2, frameWidth / 2));

  const QFont font = FontOf(Font::Tick, scene.scale);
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
    // A tick without a label still has its mark, drawn just above.
    if (tick.label.empty()) continue;
    const QString text = Text(tick.label);
    const double width = metrics.horizontalAdvance(text);
    // drawText at a point takes the baseline, hence the added ascent. The offset uses the major
    // tick's length for minor ticks too, which keeps the labels in one row.
    painter.drawText(QPointF(x - width / 2, plot.Bottom() + major + gap + metrics.ascent()), text);
  }
  for (const Tick& tick : scene.yTicks) {
    const double y = scene.frame.ToPixel({scene.frame.X().Minimum(), tick.value}).y;
    painter.setPen(QPen(QColor(kText), scene.scale));
    painter.drawLine(QPointF(plot.left - (tick.major ? major : minor), y), QPointF(plot.left, y));
    if (tick.label.empty()) continue;
    const QString text = Text(tick.label);
    const double width = metrics.horizontalAdvance(text);
    // Subtracting the text's own width lines the labels up at their right ends; half the ascent
    // puts the digits roughly level with the mark.
    painter.drawText(QPointF(plot.left - major - gap - width, y + metrics.ascent() / 2 - 1), text);
  }

  const QFont titleFont = FontOf(Font::AxisTitle, scene.scale);
  painter.setFont(titleFont);
  const QFontMetricsF titleMetrics(titleFont);
  painter.setPen(QColor(kText));
  const QString xTitle = Text(AxisTitle(scene.diagram.x.quantity, scene.view.units));
  // Centred on the plot, not on the image, and set below the row of tick labels: tick, gap, label
  // height, gap, then the title's ascent down to its baseline.
  painter.drawText(
      QPointF(plot.left + plot.width / 2 - titleMetrics.horizontalAdvance(xTitle) / 2,
              plot.Bottom() + major + gap + metrics.height() + gap + titleMetrics.ascent()),
      xTitle);
  const QString yTitle = Text(AxisTitle(scene.diagram.y.quantity, scene.view.units));
  painter.save();
  // The room left for the tick labels is that of a sample text, not of the widest label, so the
  // title keeps its distance from the plot whatever the ticks say.
  painter.translate(plot.left - major - gap - metrics.horizontalAdvance("0000.00") - gap,
                    plot.top + plot.height / 2);
  // After the quarter turn the painter's x runs up the page, so starting at minus half the width
  // centres the title on the plot's middle, where the origin was moved first. The save and restore
  // around it keep the turn from what is drawn later.
  painter.rotate(-90);
  painter.drawText(QPointF(-titleMetrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
  painter.restore();
}

void PaintTitle(QPainter& painter, const Scene& scene) {
  const QFont font = FontOf(Font::Title, scene.scale);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const Rect& plot = scene.frame.Plot();
  // A title too long for the image is cut with an ellipsis, not run off it.
  const QString title =
      metrics.elidedText(Text(TitleOf(scene)), Qt::ElideRight, scene.width - 8.0 * scene.scale);
  painter.setPen(QColor(kText));
  // Centred over the plot, then held 4 scaled pixels inside the image on both sides, which the 8
  // taken off for the ellipsis makes possible. With scale 1, an image 1000 wide, a plot centred at
  // 520 and a title of 990, centring gives 25, but the right side allows at most 996 - 990 = 6, so
  // it starts at 6.
  const double x = std::max(4.0 * scene.scale,
                            plot.left + plot.width / 2 - metrics.horizontalAdvance(title) / 2);
  painter.drawText(
      QPointF(std::min(x, scene.width - 4.0 * scene.scale - metrics.horizontalAdvance(title)),
              plot.top - metrics.descent() - 12.0 * scene.scale),
      title);
}

// Draws with the same pens, colours and radii as the plot, so that the legend cannot drift from
// it. One saturation entry stands for both sides of the dome, which share a style.
void PaintLegendSample(QPainter& painter, LegendEntry entry, const QRectF& sample, double scale) {
  const QPointF left(sample.left(), sample.center().y());
  const QPointF right(sample.right(), sample.center().y());
  const auto line = [&](Family family) {
    painter.setPen(PenOf(StyleOf(family), scale));
    painter.drawLine(left, right);
  };
  const auto dot = [&](QColor colour, double radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(sample.center(), radius * scale, radius * scale);
    painter.setBrush(Qt::NoBrush);
  };
  switch (entry) {
    case LegendEntry::Saturation:
      line(Family::SaturatedLiquid);
      break;
    case LegendEntry::CriticalPoint:
    case LegendEntry::TriplePoint:
      dot(QColor(kCriticalPoint), kPointRadius);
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
    case LegendEntry::Isochore:
      line(Family::Isochore);
      break;
    case LegendEntry::RegionBoundary:
      line(Family::RegionBoundary);
      break;
    case LegendEntry::UserStates:
      painter.setPen(PathPen(false, scale));
      painter.drawLine(left, right);
      dot(QColor(kStateColour), kStateRadius);
      break;
    case LegendEntry::StraightStep:
      painter.setPen(PathPen(true, scale));
      painter.drawLine(left, right);
      break;
  }
}

// The box comes ready from the scene, while the rows are laid out from its top with the padding,
// sample width and row height set here. Nothing fits the box to them, so a change to these sizes
// needs a matching change to the box.
void PaintLegend(QPainter& painter, const Scene& scene) {
  const QFont font = FontOf(Font::Legend, scene.scale);
  const QFontMetricsF metrics(font);
  const double padding = 8.0 * scene.scale;
  const double sampleWidth = 30.0 * scene.scale;
  const double rowHeight = metrics.height() * 1.25;
  const QRectF box = ToQt(scene.legendBox);
  painter.setPen(QPen(QColor(kMajorGrid).darker(130), scene.scale));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  double y = box.top() + padding;
  for (const LegendLine& line : scene.legend) {
    const QRectF sample(box.left() + padding, y, sampleWidth, rowHeight);
    PaintLegendSample(painter, line.entry, sample, scene.scale);
    painter.setPen(QColor(kText));
    painter.setFont(font);
    painter.drawText(QRectF(sample.right() + padding, y, box.right() - sample.right(), rowHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, Text(line.text));
    y += rowHeight;
  }
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, which bytes of UTF-8 beyond ASCII can be as
  // plain char; taking them as unsigned char prevents that.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

// Looks at the end of the name, in either case: "Chart.PNG" is a PNG. The length test asks for
// something before the suffix, so a bare ".png" has no format.
std::optional<ImageFormat> FormatOfName(std::string_view name) {
  const std::string lower = Lowercase(name);
  if (lower.size() > 4 && lower.ends_with(".png")) return ImageFormat::Png;
  if (lower.size() > 4 && lower.ends_with(".svg")) return ImageFormat::Svg;
  if (lower.size() > 4 && lower.ends_with(".pdf")) return ImageFormat::Pdf;
  return std::nullopt;
}

// Draws in the scene's pixels and lets the painter map them to the target, so a scene 1200 wide on
// a target 600 wide is drawn at half size; a target of other proportions stretches it. The scene's
// width and height must be above zero, since both are divisors. The outer save and restore give
// the caller back its transform, hints and pen.
void Paint(QPainter& painter, const Scene& scene, const QRectF& target) {
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / scene.width, target.height() / scene.height);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRectF(0, 0, scene.width, scene.height), QColor(kBackground));
  PaintGrid(painter, scene);
  painter.save();
  // The clip holds for the layers up to the inner restore. The axes and the title must come after
  // that, as their ticks and texts lie outside the plot.
  painter.setClipRect(ToQt(scene.frame.Plot()));
  PaintCurves(painter, scene);
  // Goes over the curves, whose lines would otherwise run through its rows, but under the points,
  // states and labels, which stay visible where they meet it.
  PaintLegend(painter, scene);
  PaintPoints(painter, scene);
  PaintStates(painter, scene);
  PaintTexts(painter, scene);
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
  // Ends painting before the image is handed back; the painter's destructor would run only after
  // the return value is made.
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
  generator.setResolution(kCssPixelsPerInch);
  // Size and view box are equal, so one unit of the SVG is one pixel of the scene. These settings
  // must precede the painter, as the generator refuses to change them while it is being painted
  // on.
  generator.setSize(QSize(scene.width, scene.height));
  generator.setViewBox(QRectF(0, 0, scene.width, scene.height));
  generator.setTitle(Text(TitleOf(scene)));
  generator.setDescription(QStringLiteral("Drawn by vapomatic-chart from the IAPWS-IF97 states"));
  QPainter painter(&generator);
  Paint(painter, scene);
  // The generator writes out its document when painting ends, so the bytes are complete only after
  // this call.
  painter.end();
  return bytes;
}

QByteArray RenderPdf(const Scene& scene) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  // A page of the image's size at 96 pixels to the inch, without margins:
  // the painter's pixels are the scene's.
  writer.setResolution(kCssPixelsPerInch);
  // From pixels to points: 1200 pixels are 1200 * 72 / 96 = 900 points. The factor 72.0 is a
  // double, so odd sizes keep their fractions.
  const QSizeF points(scene.width * kPointsPerInch / kCssPixelsPerInch,
                      scene.height * kPointsPerInch / kCssPixelsPerInch);
  // ExactMatch keeps Qt from taking a standard paper size that is merely close to the image's.
  writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setTitle(Text(TitleOf(scene)));
  writer.setCreator(QStringLiteral("vapomatic-chart"));
  QPainter painter(&writer);
  Paint(painter, scene);
  // Ending the painter finishes the PDF, whose closing part is missing from the bytes until then.
  painter.end();
  return bytes;
}

QByteArray Render(const Scene& scene, ImageFormat format) {
  switch (format) {
    case ImageFormat::Png:
      return RenderPng(scene);
    case ImageFormat::Svg:
      return RenderSvg(scene);
    case ImageFormat::Pdf:
      return RenderPdf(scene);
  }
  return {};
}

// Returns an empty string on success, otherwise a message for the user. The chart is drawn in
// memory before the file is opened, because opening truncates: an unknown suffix or an empty
// drawing leaves an existing file as it was.
std::string WriteChart(const Scene& scene, const std::string& fileName) {
  const std::optional<ImageFormat> format = FormatOfName(fileName);
  if (!format) {
    return "cannot tell the format of \"" + fileName + "\": name it .png, .svg or .pdf";
  }
  const QByteArray bytes = Render(scene, *format);
  if (bytes.isEmpty()) return "cannot draw " + fileName;
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write " + fileName + ": " + std::strerror(errno);
  out.write(bytes.constData(), bytes.size());
  // Closing flushes what the stream still buffers, so a failure such as a full disk may show only
  // now; the check therefore comes after it.
  out.close();
  if (!out) return "cannot write " + fileName + ": " + std::strerror(errno);
  return {};
}

}  // namespace vapomatic::drawing
