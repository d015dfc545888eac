/*
 * Paints the logo and the window icon from the same layers: a rounded badge, then steam, then the
 * drop, with the wordmark last on the logo alone. The shape helpers measure from the rectangle
 * they are given, so they serve the logo and the icon sizes alike. Each painting helper sets the
 * pen it needs and leaves it set, so none may count on the painter's earlier state.
 */
#include "artwork.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vapomatic::window {

namespace {

const QColor kDeepBlue(0x0b, 0x3d, 0x6e);
const QColor kSeaBlue(0x1f, 0x7a, 0xb8);
const QColor kIce(0xe8, 0xf4, 0xfc);

// A drop with its tip up, inside the given rectangle.
QPainterPath DropPath(const QRectF& box) {
  const qreal cx = box.center().x();
  const qreal r = box.width() / 2.0;
  const QPointF tip(cx, box.top());
  // The round part belongs to a circle of radius r resting on the bottom of the box; a box wider
  // than tall would put bulgeTop above the tip. The logo's 26 by 34 box at (9, 15) gives r = 13,
  // bulgeTop = 23 and the tip at (22, 15).
  const qreal bulgeTop = box.bottom() - 2.0 * r;
  QPainterPath path(tip);
  // The second control point is straight above the end point, so the side runs into the circle
  // without a corner.
  path.cubicTo(QPointF(cx + 0.15 * r, bulgeTop + 0.35 * r), QPointF(cx + r, bulgeTop + 0.6 * r),
               QPointF(cx + r, box.bottom() - r));
  // Qt counts angles counter-clockwise from three o'clock, so -180 goes from the right side
  // through the bottom to the left.
  path.arcTo(QRectF(cx - r, box.bottom() - 2.0 * r, 2.0 * r, 2.0 * r), 0.0, -180.0);
  path.cubicTo(QPointF(cx - r, bulgeTop + 0.6 * r), QPointF(cx - 0.15 * r, bulgeTop + 0.35 * r),
               tip);
  path.closeSubpath();
  return path;
}

void PaintDrop(QPainter& painter, const QRectF& box) {
  QRadialGradient water(box.left() + 0.35 * box.width(), box.bottom() - 0.4 * box.width(),
                        box.width());
  water.setColorAt(0.0, QColor(0xcf, 0xee, 0xff));
  water.setColorAt(0.45, QColor(0x5c, 0xb8, 0xf0));
  water.setColorAt(1.0, QColor(0x12, 0x5a, 0xa0));
  painter.setPen(QPen(QColor(255, 255, 255, 200), box.width() / 22.0));
  painter.setBrush(water);
  painter.drawPath(DropPath(box));
}

// Two rising wisps of steam, each an S-shaped stroke.
void PaintSteam(QPainter& painter, const QRectF& area) {
  // After PaintBadge the brush is still its gradient, which would fill the open curves.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 190), area.width() / 7.0, Qt::SolidLine, Qt::RoundCap));
  for (const qreal share : {0.3, 0.75}) {
    const qreal x = area.left() + share * area.width();
    QPainterPath wisp(QPointF(x, area.bottom()));
    const qreal h = area.height();
    wisp.cubicTo(QPointF(x - 0.3 * area.width(), area.bottom() - 0.35 * h),
                 QPointF(x + 0.3 * area.width(), area.bottom() - 0.6 * h), QPointF(x, area.top()));
    painter.drawPath(wisp);
  }
}

void PaintBadge(QPainter& painter, const QRectF& box, qreal radius) {
  QLinearGradient sky(box.topLeft(), box.bottomRight());
  sky.setColorAt(0.0, kSeaBlue);
  sky.setColorAt(1.0, kDeepBlue);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(box, radius, radius);
}

// The largest bold size at which the text fits the width, so that the name
// is never cut whatever the font's exact metrics.
QFont FittingBoldFont(const QString& text, int largestPixelSize, qreal width) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // Counting down makes the first fit the largest; 9 is the last size tried and stays set if
  // nothing fits.
  for (int size = largestPixelSize; size > 8; --size) {
    font.setPixelSize(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) break;
  }
  return font;
}

void PaintWordmark(QPainter& painter) {
  const QString name = QStringLiteral("Vapomatic");
  const QRectF nameBox(45, 5, 100, 26);
  painter.setFont(FittingBoldFont(name, 19, nameBox.width()));
  painter.setPen(Qt::white);
  painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);

  QFont motto(QStringLiteral("DejaVu Sans"));
  motto.setPixelSize(9);
  painter.setFont(motto);
  painter.setPen(kIce);
  painter.drawText(QRectF(46, 30, 102, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("water & steam tables"));

  painter.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
  painter.drawLine(QPointF(46, 44.5), QPointF(142, 44.5));
}

QPixmap DrawIconPixmap(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  PaintBadge(painter, QRectF(0.5, 0.5, s - 1.0, s - 1.0), s / 5.0);
  PaintSteam(painter, QRectF(0.36 * s, 0.08 * s, 0.28 * s, 0.26 * s));
  PaintDrop(painter, QRectF(0.28 * s, 0.3 * s, 0.44 * s, 0.62 * s));
  return pixmap;
}

}  // namespace

QPixmap DrawLogo(qreal devicePixelRatio) {
  // A ratio of 2 gives 300 by 106 device pixels; with the ratio set before the painter starts, the
  // drawing below still works in 150 by 53.
  QPixmap pixmap(QSize(kLogoWidth, kLogoHeight) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintBadge(painter, QRectF(0.5, 0.5, kLogoWidth - 1.0, kLogoHeight - 1.0), 7.0);
  PaintSteam(painter, QRectF(15, 4, 14, 13));
  PaintDrop(painter, QRectF(9, 15, 26, 34));
  PaintWordmark(painter);
  return pixmap;
}

QIcon DrawWindowIcon() {
  QIcon icon;
  // Each size is painted afresh, not scaled from one picture, so its edges are smoothed for its
  // own pixels.
  for (const int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(DrawIconPixmap(side));
  return icon;
}

}  // namespace vapomatic::window
