// vapomatic_chart_bench: each diagram laid out and painted at 1200 x 800, as
// the chart tool draws it and as a widget redraws it after a zoom. Paints on
// Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/chart.hpp"
#include "drawing/render.hpp"
#include "drawing/scene.hpp"
#include "drawing/view.hpp"
#include "drawing/water.hpp"

namespace {

namespace drawing = vapomatic::drawing;

// The README's Rankine cycle in (p, s), drawn with its process and labels.
std::vector<drawing::UserState> Cycle() {
  std::vector<drawing::UserState> states;
  long line = 1;
  for (const auto& [p, s] :
       {std::pair{0.1, 0.6386240526271145}, std::pair{100.0, 0.6386240526271145},
        std::pair{100.0, 6.758370774388777}, std::pair{0.1, 6.758370774388777},
        std::pair{0.1, 0.6386240526271145}}) {
    const vapomatic::StateResult state = drawing::water::StateFromPS(p, s);
    if (!state) throw std::runtime_error(std::string(state.error().message()));
    states.push_back({*state, line++, {}});
  }
  return states;
}

drawing::View ViewOf(drawing::DiagramKind kind, bool withCycle) {
  drawing::View view;
  view.kind = kind;
  if (withCycle) {
    view.states = Cycle();
    view.joinStates = true;
    view.labelStates = true;
  }
  return view;
}

// Tracing, layout and painting into an image: the whole of a chart.
void Render(benchmark::State& state, drawing::DiagramKind kind, bool withCycle) {
  const drawing::View view = ViewOf(kind, withCycle);
  for (auto _ : state) {
    const drawing::Scene scene = drawing::BuildScene(view, 1200, 800);
    QImage image = drawing::RenderImage(scene);
    benchmark::DoNotOptimize(image.bits());
  }
}

// A widget's redraw after a zoom: a new view of the Mollier chart, laid out
// and painted into the widget's device.
void ZoomRedraw(benchmark::State& state) {
  drawing::View view = ViewOf(drawing::DiagramKind::HS, true);
  drawing::Chart chart(view);
  QImage device(1200, 800, QImage::Format_RGB32);
  double low = 5.0;
  for (auto _ : state) {
    low = low == 5.0 ? 5.5 : 5.0;  // a new range each time: nothing cached
    view.x = drawing::AxisRange{low, 9.5};
    view.y = drawing::AxisRange{1800.0, 4000.0};
    chart.SetView(view);
    QPainter painter(&device);
    chart.Paint(painter, QRectF(0, 0, 1200, 800));
    painter.end();
    benchmark::DoNotOptimize(device.bits());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const QGuiApplication application(argc, argv);
  for (const auto& [name, kind] :
       {std::pair{"ts", drawing::DiagramKind::TS}, std::pair{"hs", drawing::DiagramKind::HS},
        std::pair{"ph", drawing::DiagramKind::PH}, std::pair{"pt", drawing::DiagramKind::PT}}) {
    benchmark::RegisterBenchmark((std::string("Chart/") + name).c_str(), Render, kind, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Chart/") + name + "/cycle").c_str(), Render, kind,
                                 true)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Chart/zoom_redraw/mollier", ZoomRedraw)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
