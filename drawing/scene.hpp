// A whole chart as data: the frame and its ticks, the traced lines, the
// critical point, the user's states and the path between them, the legend
// and every text on the plot, laid out for an image size. Painting it
// (render.hpp) adds nothing but ink.
//
// The layout measures its texts with Qt's font metrics, so that building a
// scene needs a QGuiApplication, as painting does.
#pragma once

#include <QFont>
#include <optional>
#include <string>
#include <vector>

#include "axis.hpp"
#include "diagram.hpp"
#include "isolines.hpp"
#include "vapomatic/state.hpp"
#include "view.hpp"

namespace vapomatic::drawing {

struct MarkedState {
  Point pixel;
  std::string label;  // empty for a state that shares an earlier state's label
};

// The texts on the plot, each in a box of its own.
enum class TextKind { Curve, State, CriticalPoint, TriplePoint, Phase };

struct PlacedText {
  std::string text;
  Rect box;  // pixels: the text and the padding around it
  TextKind kind;
  Family family;  // the line's, for a curve's label
};

// A step of the user's process in pixels: along the line of the property
// the two states share, or straight (and dashed) where they share none.
struct PathPiece {
  std::vector<Point> pixels;
  bool straight;
};

// The legend's entries in the scene's order: what the plot shows.
enum class LegendEntry {
  Saturation,
  CriticalPoint,
  TriplePoint,
  Isobar,
  Isotherm,
  Quality,
  Isenthalp,
  Isentrope,
  Isochore,
  RegionBoundary,
  UserStates,
  StraightStep,
};
struct LegendLine {
  LegendEntry entry;
  std::string text;
};

struct Scene {
  View view;
  Diagram diagram;
  int width;   // pixels
  int height;  // pixels
  // Sizes of text, lines and marks grow with the image: 1 at 1200 x 800.
  double scale;
  Frame frame;
  std::vector<Tick> xTicks;
  std::vector<Tick> yTicks;
  std::vector<Curve> curves;  // in the diagram's properties, in drawing order
  std::optional<MarkedState> criticalPoint;
  std::optional<MarkedState> triplePoint;  // on p-T
  std::vector<MarkedState> states;         // the user's, in input order
  std::vector<PathPiece> path;             // with joinStates
  std::vector<LegendLine> legend;
  Rect legendBox;
  // Pairwise apart, and apart from the legend and from every mark inside
  // the plot; a text that finds no free place is left out.
  std::vector<PlacedText> texts;
};

// The fonts of a chart's texts at a scale.
enum class Font { CurveLabel, StateLabel, Phase, Legend, Tick, AxisTitle, Title };
QFont FontOf(Font font, double scale);

// The radii of the marks at scale 1, in pixels.
inline constexpr double kStateRadius = 5.0;
inline constexpr double kPointRadius = 4.0;  // the critical and triple points

// The image's plot area for a size and scale: room left for the title
// above, the tick labels and axis titles left and below.
Rect PlotArea(int width, int height, double scale);

// Sizes of text, lines and marks for an image size: 1 at 1200 x 800.
double ScaleFor(int width, int height);

// The view's axes over the plot area of an image of that size.
Frame FrameFor(const View& view, int width, int height);

// Traces the view's lines and lays the chart out for an image of that size.
Scene BuildScene(const View& view, int width, int height);

// The title the chart is painted with: the view's, or the diagram's own.
std::string_view TitleOf(const Scene& scene);

}  // namespace vapomatic::drawing
