/*
 * Measures rendered charts by their pixels: it locates the plot's frame from long dark runs,
 * averages the position of an exact colour, and counts tinted pixels beyond a frame found earlier.
 * Pixel i covers the span from i to i + 1, and the edges and centres returned follow that
 * convention.
 */
#include "image_probe.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vapomatic::charttest {
namespace {

bool Dark(QRgb pixel) { return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

// The index of the longest dark run along each column (or row) in the first
// or second half of the image: the frame's lines are the only long straight
// dark lines of a chart.
int LongestDarkLine(const QImage& image, bool columns, bool firstHalf) {
  const int count = columns ? image.width() : image.height();
  const int length = columns ? image.height() : image.width();
  int best = -1;
  int bestRun = 0;
  const int from = firstHalf ? 0 : count / 2;
  const int to = firstHalf ? count / 2 : count;
  for (int i = from; i < to; ++i) {
    int run = 0;
    int longest = 0;
    for (int j = 0; j < length; ++j) {
      const QRgb pixel = columns ? image.pixel(i, j) : image.pixel(j, i);
      // A single lighter pixel ends the run, so text and dashes stay short.
      run = Dark(pixel) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    // On a tie the lower index wins, as for a line two pixels thick.
    if (longest > bestRun) {
      bestRun = longest;
      best = i;
    }
  }
  // In an image 800 pixels high a column needs a run of at least 267.
  return bestRun > length / 3 ? best : -1;
}

}  // namespace

std::optional<FoundFrame> FindFrame(const QImage& image) {
  const int left = LongestDarkLine(image, true, true);
  const int right = LongestDarkLine(image, true, false);
  const int top = LongestDarkLine(image, false, true);
  const int bottom = LongestDarkLine(image, false, false);
  if (left < 0 || right < 0 || top < 0 || bottom < 0) return std::nullopt;
  // These are the inner edges: a left line in column 100 gives 101, a right line in column 1100
  // gives 1100.
  return FoundFrame{left + 1.0, top + 1.0, static_cast<double>(right), static_cast<double>(bottom)};
}

std::optional<QPointF> CentreOfColour(const QImage& image, QPointF near, double radius,
                                      QRgb colour) {
  double sumX = 0.0;
  double sumY = 0.0;
  int count = 0;
  const int x0 = static_cast<int>(std::floor(near.x() - radius));
  const int y0 = static_cast<int>(std::floor(near.y() - radius));
  for (int x = std::max(0, x0); x <= near.x() + radius && x < image.width(); ++x) {
    for (int y = std::max(0, y0); y <= near.y() + radius && y < image.height(); ++y) {
      // The mask drops alpha; blended edge pixels differ from the colour and are not counted.
      if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) continue;
      sumX += x + 0.5;
      sumY += y + 0.5;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return QPointF(sumX / count, sumY / count);
}

int ColouredOutside(const QImage& image, const FoundFrame& frame, double margin, QPoint* where) {
  // Antialiased lines blend towards the white ground, so that a faint tint
  // is a colour too.
  constexpr int kLeastChroma = 24;
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // With left at 101 and a margin of 2, column 98 still counts as inside and column 97 does
      // not.
      const bool inside = x + 1 >= frame.left - margin && x <= frame.right + margin &&
                          y + 1 >= frame.top - margin && y <= frame.bottom + margin;
      if (inside) continue;
      const QRgb pixel = image.pixel(x, y);
      // Greys have equal channels and so no chroma, whatever their brightness; (255, 231, 231)
      // differs by 24 and just counts.
      const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
      const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
      if (high - low < kLeastChroma) continue;
      // The scan goes row by row, so this is the leftmost pixel of the topmost row; where stays
      // untouched if nothing is found.
      if (count == 0 && where != nullptr) *where = QPoint(x, y);
      ++count;
    }
  }
  return count;
}

bool Inked(const QImage& image, QPointF point) {
  // Rounding down turns -0.5 into -1, which is rejected below; a plain cast would give pixel 0.
  const int x = static_cast<int>(std::floor(point.x()));
  const int y = static_cast<int>(std::floor(point.y()));
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  return (image.pixel(x, y) & 0xffffff) != 0xffffff;
}

}  // namespace vapomatic::charttest
