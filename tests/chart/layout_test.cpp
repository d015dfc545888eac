// The chart's layout: process steps along the line their states share,
// texts that keep clear of one another, of the marks and of the legend,
// the lines of a zoomed view with their labels, the isochores and the p-T
// diagram's phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/units.hpp"
#include "drawing/diagram.hpp"
#include "drawing/scene.hpp"
#include "drawing/view.hpp"
#include "drawing/water.hpp"
#include "polyline.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::drawing {
namespace {

// The README's Rankine cycle: pump inlet, boiler inlet, turbine inlet,
// turbine outlet, the pump inlet again.
std::vector<UserState> Cycle() {
  const double low = 0.1;
  const double high = 100.0;
  const double sLiquid = 0.6386240526271145;
  const double sVapour = 6.758370774388777;
  std::vector<UserState> states;
  long line = 1;
  for (const auto& [p, s] :
       {std::pair{low, sLiquid}, std::pair{high, sLiquid}, std::pair{high, sVapour},
        std::pair{low, sVapour}, std::pair{low, sLiquid}}) {
    const StateResult state = water::StateFromPS(p, s);
    if (!state) throw std::runtime_error(std::string(state.error().message()));
    states.push_back({*state, line++, {}});
  }
  return states;
}

View CycleView(DiagramKind kind) {
  View view;
  view.kind = kind;
  view.states = Cycle();
  view.joinStates = true;
  view.labelStates = true;
  return view;
}

// The turbine runs down its isentrope: the state halfway in ln p (1 bar)
// lies on the drawn step within a pixel, on p-h and on h-s; so does the
// boiler's 100 bar state of 600 K on its isobar.
TEST(ChartProcess, StepsFollowTheLineTheirStatesShare) {
  for (const DiagramKind kind : {DiagramKind::PH, DiagramKind::HS, DiagramKind::TS}) {
    SCOPED_TRACE(DiagramOf(kind).name);
    const Scene scene = BuildScene(CycleView(kind), 1200, 800);
    ASSERT_EQ(scene.path.size(), 4u);
    for (const PathPiece& piece : scene.path) EXPECT_FALSE(piece.straight);
    const StateResult middle = water::StateFromPS(1.0, Cycle()[2].state.entropy);
    ASSERT_TRUE(middle);
    const Point turbine = scene.frame.ToPixel(Coordinates(scene.diagram, *middle));
    EXPECT_LT(DistanceToPolyline(turbine, scene.path[2].pixels), 1.0);
    const StateResult boiler = water::StateFromTP(600.0, 100.0);
    ASSERT_TRUE(boiler);
    const Point heated = scene.frame.ToPixel(Coordinates(scene.diagram, *boiler));
    EXPECT_LT(DistanceToPolyline(heated, scene.path[1].pixels), 1.0);
    const bool straightInLegend =
        std::any_of(scene.legend.begin(), scene.legend.end(),
                    [](const LegendLine& line) { return line.entry == LegendEntry::StraightStep; });
    EXPECT_FALSE(straightInLegend);
  }
}

// A throttle (one enthalpy) and a step of one temperature follow their
// lines; a step that shares nothing is straight, and the legend says so.
TEST(ChartProcess, OtherStepsAreStraightAndSaySo) {
  const auto state = [](double T, double p) {
    const StateResult result = water::StateFromTP(T, p);
    if (!result) throw std::runtime_error(std::string(result.error().message()));
    return *result;
  };
  const WaterState inlet = state(700.0, 100.0);
  const StateResult throttled = water::StateFromPH(5.0, inlet.enthalpy);
  ASSERT_TRUE(throttled);
  View view;
  view.kind = DiagramKind::TS;
  view.states = {{inlet, 1, {}},
                 {*throttled, 2, {}},
                 {state(throttled->temperature, 1.0), 3, {}},
                 {state(400.0, 20.0), 4, {}}};
  view.joinStates = true;
  const Scene scene = BuildScene(view, 1200, 800);
  ASSERT_EQ(scene.path.size(), 3u);
  EXPECT_FALSE(scene.path[0].straight);
  EXPECT_FALSE(scene.path[1].straight);
  EXPECT_TRUE(scene.path[2].straight);
  EXPECT_EQ(scene.path[2].pixels.size(), 2u);
  const StateResult halfway = water::StateFromPH(std::sqrt(100.0 * 5.0), inlet.enthalpy);
  ASSERT_TRUE(halfway);
  EXPECT_LT(DistanceToPolyline(scene.frame.ToPixel(Coordinates(scene.diagram, *halfway)),
                               scene.path[0].pixels),
            1.0);
  const StateResult isothermal = water::StateFromTP(throttled->temperature, 2.0);
  ASSERT_TRUE(isothermal);
  EXPECT_LT(DistanceToPolyline(scene.frame.ToPixel(Coordinates(scene.diagram, *isothermal)),
                               scene.path[1].pixels),
            1.0);
  EXPECT_TRUE(std::any_of(scene.legend.begin(), scene.legend.end(), [](const LegendLine& line) {
    return line.entry == LegendEntry::StraightStep;
  }));
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// On each diagram with the cycle drawn and labelled, and zoomed in: no two
// texts overlap, none covers the legend or a mark, and each lies inside the
// plot; the states' labels are all there.
TEST(ChartLayout, TextsKeepClearOfOneAnotherTheMarksAndTheLegend) {
  std::vector<View> views;
  for (const DiagramKind kind :
       {DiagramKind::TS, DiagramKind::HS, DiagramKind::PH, DiagramKind::PT}) {
    views.push_back(CycleView(kind));
  }
  View mollier = CycleView(DiagramKind::HS);
  mollier.x = AxisRange{5.0, 9.5};
  mollier.y = AxisRange{1800.0, 4000.0};
  views.push_back(mollier);
  for (const View& view : views) {
    SCOPED_TRACE(DiagramOf(view.kind).name);
    const Scene scene = BuildScene(view, 1200, 800);
    ASSERT_GT(scene.texts.size(), 5u);
    std::vector<Rect> marks;
    for (const MarkedState& mark : scene.states) {
      const double r = kStateRadius * scene.scale;
      if (scene.frame.Plot().Contains(mark.pixel)) {
        marks.push_back({mark.pixel.x - r, mark.pixel.y - r, 2 * r, 2 * r});
      }
    }
    for (const auto& point : {scene.criticalPoint, scene.triplePoint}) {
      const double r = kPointRadius * scene.scale;
      if (point) marks.push_back({point->pixel.x - r, point->pixel.y - r, 2 * r, 2 * r});
    }
    const Rect& plot = scene.frame.Plot();
    int stateLabels = 0;
    for (std::size_t i = 0; i < scene.texts.size(); ++i) {
      const PlacedText& text = scene.texts[i];
      SCOPED_TRACE(text.text);
      if (text.kind == TextKind::State) ++stateLabels;
      EXPECT_TRUE(text.box.left >= plot.left && text.box.Right() <= plot.Right() &&
                  text.box.top >= plot.top && text.box.Bottom() <= plot.Bottom());
      EXPECT_FALSE(Overlap(text.box, scene.legendBox));
      for (const Rect& mark : marks) EXPECT_FALSE(Overlap(text.box, mark));
      for (std::size_t j = i + 1; j < scene.texts.size(); ++j) {
        EXPECT_FALSE(Overlap(text.box, scene.texts[j].box)) << "and " << scene.texts[j].text;
      }
    }
    const auto labelled = std::count_if(scene.states.begin(), scene.states.end(), [&](auto& m) {
      return !m.label.empty() && plot.Contains(m.pixel);
    });
    EXPECT_EQ(stateLabels, labelled);
  }
}

// Zoomed into the Mollier window, each family gets a dozen or so round
// values over what the window shows, and most of its lines keep a label.
TEST(ChartLayout, ZoomedViewsChooseTheirLinesAndLabelThem) {
  View view;
  view.kind = DiagramKind::HS;
  view.x = AxisRange{6.0, 8.0};
  view.y = AxisRange{2500.0, 3500.0};
  const Scene scene = BuildScene(view, 1200, 800);
  for (const Family family : {Family::Isobar, Family::Isotherm, Family::Quality}) {
    SCOPED_TRACE(static_cast<int>(family));
    int lines = 0;
    int labels = 0;
    for (const Curve& curve : scene.curves) {
      if (curve.family != family || curve.pieces.empty()) continue;
      ++lines;
      const bool shown =
          std::any_of(scene.texts.begin(), scene.texts.end(),
                      [&](const PlacedText& text) { return text.text == curve.label; });
      labels += shown ? 1 : 0;
    }
    EXPECT_GE(lines, family == Family::Quality ? 3 : 8);
    EXPECT_GE(labels * 3, lines * 2) << labels << " of " << lines << " lines labelled";
  }
  // Isotherms every 20 K or 50 K over the window's 430 to 900 K or so: round
  // labels, each once.
  std::set<std::string> seen;
  for (const PlacedText& text : scene.texts) {
    EXPECT_TRUE(seen.insert(text.text).second) << text.text;
    if (text.kind == TextKind::Curve && text.family == Family::Isotherm) {
      const double T = std::stod(text.text);
      EXPECT_EQ(std::fmod(T, 10.0), 0.0) << text.text;
    }
  }
}

// An isochore's points have its specific volume; the p-T diagram names its
// phases and marks the triple point.
TEST(ChartLayout, IsochoresAndThePhaseDiagram) {
  const Scene ts = BuildScene(View{}, 1200, 800);
  int checked = 0;
  for (const Curve& curve : ts.curves) {
    if (curve.family != Family::Isochore) continue;
    for (const auto& run : curve.pieces) {
      for (std::size_t i = 0; i < run.size(); i += 17) {
        // Below 4 °C a point of the T-s plane can be a liquid's and a
        // mixture's at once: not a point to read an isochore by.
        if (run[i].y < 280.0) continue;
        const StateResult state = StateAt(DiagramKind::TS, run[i]);
        ASSERT_TRUE(state) << state.error().message();
        EXPECT_NEAR(state->specificVolume, curve.value, 1e-7 * curve.value);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);

  View pt;
  pt.kind = DiagramKind::PT;
  const Scene scene = BuildScene(pt, 1200, 800);
  std::set<std::string> phases;
  for (const PlacedText& text : scene.texts) {
    if (text.kind == TextKind::Phase) phases.insert(text.text);
  }
  EXPECT_EQ(phases, (std::set<std::string>{"liquid", "vapour", "supercritical fluid"}));
  ASSERT_TRUE(scene.triplePoint.has_value());
  const Point triple = scene.frame.ToPixel({273.16, 0.00611657});
  EXPECT_NEAR(scene.triplePoint->pixel.x, triple.x, 1e-9);
  EXPECT_NEAR(scene.triplePoint->pixel.y, triple.y, 1e-9);
}

// The axes take in every state: one at 1e-9 bar lies inside the p-h and
// p-T plots, its mark whole, and the lines reach down to it.
TEST(ChartLayout, TheAxesTakeInEveryState) {
  const StateResult thin = water::StateFromTP(300.0, 1e-9);
  ASSERT_TRUE(thin);
  for (const DiagramKind kind : {DiagramKind::PH, DiagramKind::PT}) {
    View view;
    view.kind = kind;
    view.states = {{*thin, 1, {}}};
    const Scene scene = BuildScene(view, 1200, 800);
    EXPECT_LE(scene.frame.Y().Minimum(), 1e-9);
    ASSERT_EQ(scene.states.size(), 1u);
    const Point mark = scene.states.front().pixel;
    const Rect& plot = scene.frame.Plot();
    EXPECT_LT(mark.y, plot.Bottom() - kStateRadius * scene.scale);
    EXPECT_GT(mark.y, plot.top);
    if (kind == DiagramKind::PH) {
      double lowest = HUGE_VAL;
      for (const Curve& curve : scene.curves) {
        if (curve.family != Family::Isotherm) continue;
        for (const auto& run : curve.pieces) {
          for (const Point& point : run) lowest = std::min(lowest, point.y);
        }
      }
      EXPECT_LE(lowest, 1e-9 * (1 + 1e-9));
    }
  }
}

// In US units the axes are titled and ticked in °F, psia, Btu/lbm and
// Btu/(lbm °R), at round numbers of them, and the lines are labelled so.
TEST(ChartLayout, AxesAndLabelsInTheChosenUnits) {
  const units::UnitChoice us = units::ChoiceOf(*units::FindUnitSystem("us"));
  EXPECT_EQ(AxisTitle(Quantity::Temperature, us), "Temperature T [\u00b0F]");
  EXPECT_EQ(AxisTitle(Quantity::Pressure, us), "Pressure p [psia]");
  EXPECT_EQ(AxisTitle(Quantity::Enthalpy, us), "Specific enthalpy h [Btu/lbm]");
  EXPECT_EQ(AxisTitle(Quantity::Entropy, us), "Specific entropy s [Btu/(lbm \u00b0R)]");
  for (const DiagramKind kind : {DiagramKind::TS, DiagramKind::HS, DiagramKind::PH}) {
    SCOPED_TRACE(DiagramOf(kind).name);
    View view;
    view.kind = kind;
    view.units = us;
    const Scene scene = BuildScene(view, 1200, 800);
    for (const auto& [ticks, quantity] : {std::pair{&scene.xTicks, scene.diagram.x.quantity},
                                          std::pair{&scene.yTicks, scene.diagram.y.quantity}}) {
      const units::Unit& unit = AxisUnit(us, UnitQuantity(quantity));
      int labelled = 0;
      for (const Tick& tick : *ticks) {
        if (tick.label.empty()) continue;
        ++labelled;
        const double shown = units::FromBase(tick.value, unit);
        EXPECT_NEAR(std::stod(tick.label), shown, 1e-9 * std::max(1.0, std::fabs(shown)))
            << tick.label;
      }
      EXPECT_GE(labelled, 3);
    }
    for (const Curve& curve : scene.curves) {
      if (curve.family == Family::Isotherm) {
        EXPECT_TRUE(curve.label.ends_with(" \u00b0F")) << curve.label;
      }
      if (curve.family == Family::Isobar) {
        EXPECT_TRUE(curve.label.ends_with(" psia")) << curve.label;
      }
    }
  }
}

}  // namespace
}  // namespace vapomatic::drawing
