// vapomatic_workbench_bench: what a user of the workbench waits for. A state
// shown after Enter (read, computed, the table's cells written and the
// table painted), a saturation table of 1000 rows (computed and every cell
// written), and a chart redrawn after a zoom. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "workbench/chart_controller.hpp"
#include "workbench/history_tab.hpp"
#include "workbench/main_window.hpp"
#include "workbench/saturation_model.hpp"
#include "workbench/state_tab.hpp"
#include "workbench/table_view.hpp"

namespace {

using vapomatic::workbench::MainWindow;

// Enter in a field of the State tab until the table has painted the new
// state. The history is emptied now and then, outside the timing.
void StateShownAfterEnter(benchmark::State& state) {
  QTemporaryDir directory;
  QSettings store(directory.filePath(QStringLiteral("bench.ini")), QSettings::IniFormat);
  MainWindow window(store);
  window.resize(1000, 760);
  window.show();
  auto* field = window.State().findChild<QLineEdit*>(QStringLiteral("field0"));
  auto* table =
      window.State().findChild<vapomatic::workbench::TableView*>(QStringLiteral("stateTable"));
  const QString texts[] = {QStringLiteral("573.15"), QStringLiteral("300"), QStringLiteral("650")};
  std::size_t i = 0;
  for (auto _ : state) {
    field->setText(texts[i++ % 3]);
    QTest::keyClick(field, Qt::Key_Return);
    table->viewport()->repaint();
    if (i % 1024 == 0) {
      state.PauseTiming();
      window.History().Model().Clear();
      state.ResumeTiming();
    }
  }
  benchmark::DoNotOptimize(window.State().Model().State());
}
BENCHMARK(StateShownAfterEnter)->Unit(benchmark::kMicrosecond);

// From 1 °C to 370 °C in steps of 0.369 K: 1001 rows, every cell's text.
void SaturationTable1000Rows(benchmark::State& state) {
  using namespace vapomatic::workbench;
  SaturationValuesRequest request;
  request.unit = "Celsius";
  request.from = QStringLiteral("1");
  request.to = QStringLiteral("370");
  request.step = QStringLiteral("0.369");
  const QLocale locale = QLocale::c();
  SaturationModel model;
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto values = SaturationValues(request, locale);
    model.SetRows(SaturationRows(SaturationBy::Temperature, std::get<std::vector<double>>(values)));
    qsizetype characters = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int column = 0; column < model.columnCount(); ++column) {
        characters += model.index(row, column).data().toString().size();
      }
    }
    benchmark::DoNotOptimize(characters);
    rows = static_cast<std::size_t>(model.rowCount());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SaturationTable1000Rows)->Unit(benchmark::kMillisecond);

// One wheel step on each diagram, laid out again and painted at 1000 x 700.
void ChartZoomRedraw(benchmark::State& state) {
  using namespace vapomatic;
  workbench::ChartController controller;
  controller.SetDiagram(static_cast<drawing::DiagramKind>(state.range(0)));
  QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
  const QRectF target(image.rect());
  const QPointF centre = controller.PlotIn(target).center();
  bool in = true;
  for (auto _ : state) {
    controller.ZoomAbout(centre, in ? 0.8 : 1.25, target);
    in = !in;
    QPainter painter(&image);
    controller.Paint(painter, target);
  }
}
BENCHMARK(ChartZoomRedraw)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  vapomatic::workbench::PrepareApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
