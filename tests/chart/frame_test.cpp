// Every format ends the lines at the plot's frame: the PNG as written, the
// SVG as Qt SVG renders it and the PDF as poppler's pdftoppm renders it show
// no line colour outside the frame (the title, axes and ticks are black and
// grey), with the cycle's states drawn and a zoomed view that cuts through
// every family of lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <string>
#include <vector>

#include "chart_runner.hpp"
#include "image_probe.hpp"

namespace vapomatic::charttest {
namespace {

// The README's Rankine cycle in (p, s).
constexpr const char* kCycle =
    "0.1,0.6386240526271145\n100,0.6386240526271145\n100,6.758370774388777\n"
    "0.1,6.758370774388777\n0.1,0.6386240526271145\n";

struct FrameCase {
  std::string name;
  std::vector<std::string> arguments;
};

std::vector<FrameCase> Cases() {
  return {
      {"ts", {"--diagram", "ts"}},
      {"hs", {"--diagram", "hs"}},
      {"ph", {"--diagram", "ph"}},
      {"pt", {"--diagram", "pt"}},
      // Zoomed into the middle of each: every line crosses the frame.
      {"ts zoomed", {"--diagram", "ts", "--range", "x=4:8,y=400:800"}},
      {"hs zoomed", {"--diagram", "hs", "--range", "x=6:8,y=2500:3500"}},
      {"ph zoomed", {"--diagram", "ph", "--range", "x=1500:3000,y=1:100"}},
  };
}

QImage RenderSvgFile(const std::filesystem::path& path) {
  QSvgRenderer renderer(QString::fromStdString(path.string()));
  QImage image(1200, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, 1200, 800));
  painter.end();
  return image;
}

QImage RenderPdfFile(const ScratchDirectory& files, const std::filesystem::path& path) {
  const auto prefix = files.Path() / "page";
  const ChartRun run =
      RunProgram("pdftoppm", {"-r", "96", "-png", "-singlefile", path.string(), prefix.string()});
  EXPECT_EQ(run.status, 0) << "pdftoppm: " << run.err;
  QImage image;
  image.load(QString::fromStdString(prefix.string() + ".png"), "PNG");
  return image.convertToFormat(QImage::Format_RGB32);
}

void ExpectNothingOutsideTheFrame(const QImage& image) {
  ASSERT_EQ(image.size(), QSize(1200, 800));
  const std::optional<FoundFrame> frame = FindFrame(image);
  ASSERT_TRUE(frame.has_value()) << "no frame found";
  QPoint first;
  // A line's antialiased edge may touch the frame's own pixels.
  const int outside = ColouredOutside(image, *frame, 2.0, &first);
  EXPECT_EQ(outside, 0) << "coloured pixels outside the frame, the first at " << first.x() << ", "
                        << first.y();
}

TEST(ChartFrame, NoLineRunsOutsideThePlotInAnyFormat) {
  const ScratchDirectory files;
  const auto cycle = files.Write("cycle.csv", kCycle);
  for (const FrameCase& c : Cases()) {
    for (const std::string format : {"png", "svg", "pdf"}) {
      SCOPED_TRACE(c.name + " as " + format);
      const auto output = files.Path() / ("chart." + format);
      std::vector<std::string> arguments = c.arguments;
      arguments.insert(arguments.end(), {"--input", "ps", "--line", "--labels", "--output",
                                         output.string(), cycle.string()});
      const ChartRun run = RunChart(arguments);
      ASSERT_EQ(run.status, 0) << run.err;
      if (format == "png") {
        QImage image;
        image.load(QString::fromStdString(output.string()), "PNG");
        ExpectNothingOutsideTheFrame(image.convertToFormat(QImage::Format_RGB32));
      } else if (format == "svg") {
        ExpectNothingOutsideTheFrame(RenderSvgFile(output));
      } else {
        ExpectNothingOutsideTheFrame(RenderPdfFile(files, output));
      }
    }
  }
}

}  // namespace
}  // namespace vapomatic::charttest
