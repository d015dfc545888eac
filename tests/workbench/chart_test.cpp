// The chart tab: a pixel names the state at that point of the diagram, a
// click puts it into the inputs, and the zooms change the axes as asked.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "drawing/diagram.hpp"
#include "workbench/chart_controller.hpp"
#include "workbench/chart_tab.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// A fixed drawing area in pixels, so these controller tests need no widget or window.
const QRectF kTarget(0, 0, 900, 650);

// Goes round in a circle: temperature and pressure give a state, the state its place on the axes,
// that place a pixel, and the pixel a state again. The pixel keeps its fractions, which allows a
// tolerance of one millionth; at 400 that is 0.0004.
TEST(ChartController, APixelGivesTheStateDrawnThere) {
  struct Case {
    drawing::DiagramKind kind;
    double T, p;
  };
  const Case cases[] = {{drawing::DiagramKind::TS, 573.15, 10.0},
                        {drawing::DiagramKind::HS, 773.15, 50.0},
                        {drawing::DiagramKind::PH, 400.0, 100.0},
                        {drawing::DiagramKind::PT, 700.0, 300.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(drawing::DiagramOf(c.kind).name));
    ChartController controller;
    controller.SetDiagram(c.kind);
    const WaterState state = *StateFromTP(c.T, c.p);
    const drawing::Point axis = drawing::Coordinates(drawing::DiagramOf(c.kind), state);
    const QPointF pixel = controller.Chart().ToPixel(axis, kTarget);
    // A point outside the plot would make the search below fail for a reason that has nothing to
    // do with the inverse calculation.
    ASSERT_TRUE(controller.PlotIn(kTarget).contains(pixel));
    const StateResult found = controller.StateAtPixel(pixel, kTarget);
    ASSERT_TRUE(found.has_value()) << found.error().message();
    EXPECT_NEAR(found->temperature, c.T, 1e-6 * c.T);
    EXPECT_NEAR(found->pressure, c.p, 1e-6 * c.p);
  }
}

TEST(ChartController, ZoomsChangeTheAxesAsAsked) {
  ChartController controller;
  controller.SetDiagram(drawing::DiagramKind::HS);
  const drawing::AxisRange x0 = controller.XRange();
  const drawing::AxisRange y0 = controller.YRange();
  const QRectF plot = controller.PlotIn(kTarget);

  // A band: the axes span what its corners show.
  const QRectF band(plot.left() + plot.width() * 0.5, plot.top() + plot.height() * 0.25,
                    plot.width() * 0.25, plot.height() * 0.5);
  // Both corners are converted before the zoom, because ZoomTo changes the axes that ToAxis works
  // with. Pixel y grows downwards while the axis value grows upwards, so the top left corner a
  // holds the smallest x and the largest y, and b the reverse.
  const drawing::Point a = controller.Chart().ToAxis(band.topLeft(), kTarget);
  const drawing::Point b = controller.Chart().ToAxis(band.bottomRight(), kTarget);
  ASSERT_TRUE(controller.ZoomTo(band, kTarget));
  EXPECT_TRUE(controller.Zoomed());
  EXPECT_NEAR(controller.XRange().minimum, a.x, 1e-9);
  EXPECT_NEAR(controller.XRange().maximum, b.x, 1e-9);
  EXPECT_NEAR(controller.YRange().minimum, b.y, 1e-9);
  EXPECT_NEAR(controller.YRange().maximum, a.y, 1e-9);

  // A wheel step about the plot's centre halves both spans about it.
  const double xMid = (controller.XRange().minimum + controller.XRange().maximum) / 2;
  const double xSpan = controller.XRange().maximum - controller.XRange().minimum;
  // A factor below 1 zooms in: a span of 8 becomes 4. The point given keeps its place, and as it
  // is the plot's centre, the middle of the axis must not move.
  controller.ZoomAbout(plot.center(), 0.5, kTarget);
  EXPECT_NEAR(controller.XRange().maximum - controller.XRange().minimum, xSpan / 2, 1e-9 * xSpan);
  EXPECT_NEAR((controller.XRange().minimum + controller.XRange().maximum) / 2, xMid, 1e-9 * xSpan);

  // A band of a few pixels is a click, not a zoom; a reset gives it all back.
  EXPECT_FALSE(controller.ZoomTo(QRectF(plot.center(), QSizeF(2, 2)), kTarget));
  controller.ResetZoom();
  EXPECT_FALSE(controller.Zoomed());
  // Compared exactly: a reset must bring back the starting ranges themselves, not values
  // calculated back through the zooms.
  EXPECT_EQ(controller.XRange().minimum, x0.minimum);
  EXPECT_EQ(controller.YRange().maximum, y0.maximum);
}

TEST(ChartController, ZoomOnALogarithmicAxisIsEvenInDecades) {
  ChartController controller;
  controller.SetDiagram(drawing::DiagramKind::PH);
  const QRectF plot = controller.PlotIn(kTarget);
  const drawing::AxisRange before = controller.YRange();
  controller.ZoomAbout(plot.center(), 0.5, kTarget);
  const drawing::AxisRange after = controller.YRange();
  // The span of a logarithmic axis is the logarithm of maximum over minimum. An axis from 1 to
  // 10000 covers four decades, and halved about its centre it runs from 10 to 1000, which is two.
  // Halving the plain difference instead would give about 2501 to 7500, less than half a decade.
  EXPECT_NEAR(std::log10(after.maximum / after.minimum),
              std::log10(before.maximum / before.minimum) / 2, 1e-9);
  // A logarithmic axis can't reach zero, so zooming must keep its lower end positive.
  EXPECT_GT(after.minimum, 0.0);
}

TEST_F(WorkbenchTest, AClickOnTheChartPutsItsStateIntoTheInputs) {
  window_->resize(1100, 800);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->Tabs().setCurrentIndex(3);
  ChoosePair("tp");
  // The click has to replace this input: if 1 K stayed in the field, the state near 650 K expected
  // below could not come out.
  Type(0, QStringLiteral("1"), QStringLiteral("K"));
  ChartTab& tab = window_->Charts();
  ChartView& view = tab.View();
  const int history = window_->History().Model().rowCount();
  const WaterState target = *StateFromTP(650.0, 50.0);
  // Calculated only after the window is exposed and the tab chosen, so that the pixel belongs to
  // the layout that is then clicked.
  const QPointF pixel = tab.Controller().Chart().ToPixel(
      drawing::Coordinates(drawing::DiagramOf(tab.Controller().Diagram()), target), view.Target());
  QTest::mouseMove(&view, pixel.toPoint());
  // The mouse goes to a whole pixel, so the temperature read there is only close to 650. The check
  // therefore asks for no more than the first digit.
  EXPECT_TRUE(tab.ReadoutText().startsWith(QStringLiteral("T = 6")))
      << tab.ReadoutText().toStdString();
  QTest::mouseClick(&view, Qt::LeftButton, {}, pixel.toPoint());
  // A single click can be told from the start of a double click only when the double click
  // interval is over, so the test waits that long and 100 ms more before it looks for the state.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  ASSERT_TRUE(State().Model().State().has_value());
  // The expected state is taken at the same rounded pixel that the click was sent to, which allows
  // the tight 1e-9 below. Against the original 650 only the loose tolerance of 2 holds.
  const StateResult clicked =
      tab.Controller().StateAtPixel(QPointF(pixel.toPoint()), view.Target());
  ASSERT_TRUE(clicked.has_value());
  EXPECT_NEAR(State().Model().State()->temperature, clicked->temperature, 1e-9);
  EXPECT_NEAR(State().Model().State()->pressure, clicked->pressure, 1e-9);
  EXPECT_NEAR(State().Model().State()->temperature, 650.0, 2.0);  // a pixel's worth
  // One click adds exactly one row to the history.
  EXPECT_EQ(window_->History().Model().rowCount(), history + 1);

  // The wheel zooms in about the cursor; a double click gives it all back.
  const double span = tab.Controller().XRange().maximum - tab.Controller().XRange().minimum;
  // An angle of 120 is one notch of an ordinary mouse wheel, turned away from the user. One notch
  // leaves 0.8 of the span visible.
  QWheelEvent wheel(pixel, view.mapToGlobal(pixel), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_NEAR(tab.Controller().XRange().maximum - tab.Controller().XRange().minimum, span * 0.8,
              1e-6 * span);
  QTest::mouseDClick(&view, Qt::LeftButton, {}, pixel.toPoint());
  EXPECT_FALSE(tab.Controller().Zoomed());

  // The keyboard: + zooms in about the centre, an arrow moves by a tenth, 0
  // shows the whole diagram again.
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Plus);
  // Kept as the starting point for the arrow key, whose step is a tenth of the span now visible,
  // not of the whole diagram. If the whole span were 100, the zoomed one would be 80 and the step
  // 8.
  const drawing::AxisRange zoomed = tab.Controller().XRange();
  EXPECT_NEAR(zoomed.maximum - zoomed.minimum, span * 0.8, 1e-6 * span);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_NEAR(tab.Controller().XRange().minimum - zoomed.minimum,
              0.1 * (zoomed.maximum - zoomed.minimum), 1e-6 * span);
  QTest::keyClick(&view, Qt::Key_0);
  EXPECT_FALSE(tab.Controller().Zoomed());
}

// The chart's axes follow the units chosen for the tables: the system, and
// a quantity's own unit over it.
TEST_F(WorkbenchTest, TheChartIsWrittenInTheUnitsChosen) {
  // Asks the controller for its view again on each call, so every check sees the units in force at
  // that moment.
  const auto unitOf = [&](units::Quantity quantity) -> std::string_view {
    return window_->Charts().Controller().Chart().GetView().units[quantity].symbol;
  };
  EXPECT_EQ(unitOf(units::Quantity::Temperature), "K");
  auto* system = Control<QComboBox>(window_.get(), "unitSystem");
  // The entry is found by the data stored with it, not by the text shown, so the test doesn't
  // depend on the wording of the list. The checks follow at once, without waiting for events, so
  // the choice must reach the chart directly.
  system->setCurrentIndex(system->findData(QStringLiteral("us")));
  EXPECT_EQ(unitOf(units::Quantity::Temperature), "°F");
  EXPECT_EQ(unitOf(units::Quantity::SpecificEnergy), "Btu/lbm");
  auto* temperature = Control<QComboBox>(window_.get(), "unit_temperature");
  temperature->setCurrentIndex(temperature->findData(QStringLiteral("°R")));
  EXPECT_EQ(unitOf(units::Quantity::Temperature), "°R");
  // The unit chosen for temperature replaces the system's unit for that quantity alone; pressure
  // still follows the system.
  EXPECT_EQ(unitOf(units::Quantity::Pressure), "psia");
}

}  // namespace
}  // namespace vapomatic::workbench::test
