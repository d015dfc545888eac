// A whole chart as data: the frame and its ticks, the traced lines with the
// places of their labels, the critical point, the user's states and the
// legend, laid out for an image size. Painting it (render.hpp) adds nothing
// but ink.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "axis.hpp"
#include "diagram.hpp"
#include "isolines.hpp"
#include "vapomatic/state.hpp"
#include "view.hpp"

namespace vapomatic::drawing {

// A line's label: its text centred on one of the places along the line
// (pixels, inside the plot), the first that is free when it is painted.
struct CurveLabel {
  std::string text;
  std::vector<Point> places;  // most wanted first
  Family family;
};

struct MarkedState {
  Point pixel;
  std::string label;  // empty for a state that shares an earlier state's label
};

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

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
  std::vector<CurveLabel> labels;
  std::optional<MarkedState> criticalPoint;
  std::vector<MarkedState> states;  // the user's, in input order
  // With joinStates, the line through them in pixels: along the isobar
  // between two states of one pressure (a heat exchanger's path), straight
  // between others.
  std::vector<Point> statePath;
  Corner legendCorner;  // the corner of the plot the legend sits in
};

// The image's plot area for a size and scale: room left for the title
// above, the tick labels and axis titles left and below.
Rect PlotArea(int width, int height, double scale);

// Sizes of text, lines and marks for an image size: 1 at 1200 x 800.
double ScaleFor(int width, int height);

// The view's axes over the plot area of an image of that size.
Frame FrameFor(const View& view, int width, int height);

// Traces the view's lines and lays the chart out for an image of that size.
Scene BuildScene(const View& view, int width, int height);

// The legend's entries in the scene's order: the families it shows.
enum class LegendEntry {
  Saturation,
  CriticalPoint,
  Isobar,
  Isotherm,
  Quality,
  Isenthalp,
  Isentrope,
  RegionBoundary,
  UserStates,
};
struct LegendLine {
  LegendEntry entry;
  std::string text;
};
std::vector<LegendLine> LegendLines(const Scene& scene);

}  // namespace vapomatic::drawing
