// Reading a rendered chart back: where its frame is, and where a mark of a
// given colour sits.
#pragma once

#include <QImage>
#include <QPointF>
#include <optional>

namespace vapomatic::charttest {

// The plot area as the image shows it: the edges just inside the frame's
// dark lines, in pixel coordinates (a pixel i spans i to i + 1).
struct FoundFrame {
  double left;
  double top;
  double right;
  double bottom;
};
std::optional<FoundFrame> FindFrame(const QImage& image);

// The centre of the pixels of exactly this colour within radius of near.
std::optional<QPointF> CentreOfColour(const QImage& image, QPointF near, double radius,
                                      QRgb colour);

// The pixels with a colour (not white, grey or black: the text and the frame
// are grey to black) more than margin pixels outside the found frame; the
// first of them in where, if any.
int ColouredOutside(const QImage& image, const FoundFrame& frame, double margin,
                    QPoint* where = nullptr);

// Whether the pixel that holds the point has any ink (is not the white
// background).
bool Inked(const QImage& image, QPointF point);

}  // namespace vapomatic::charttest
