// Working a chart of a million bars with the mouse and the bottom toolbar,
// in a chart window with the program's painters, signal engine and
// interaction, on the offscreen platform:
//   BM_CrossHairMove/<bars>    one pointer move with the cross-hair tool on
//                              (read-out, cross hairs in every pane and on
//                              the radar), for 10,000 and 1,000,000 bars;
//   BM_DragScrollStep_1MBars   one step of a drag that shifts 500 visible
//                              bars, until every pane is drawn again;
//   BM_ZoomReset_1MBars        the zoom-reset button from 500 visible bars
//                              to all of them, until every pane is drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <map>
#include <memory>

#include "chart_bench_app.h"
#include "chart/chart_fixtures.h"
#include "chart/ppv.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/create_chart.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "interaction/ui/chart_interaction.h"
#include "paint/pane_painter.h"
#include "platform/memory_policy.h"
#include "platform/qt/qt_yield.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "signals/signal_engine.h"

namespace {

QMdiArea* chartArea = nullptr;
bool crossHairTool = false;
std::map<int, std::string> panels;

void app() {
  static QApplication* instance = [] {
    hv::bench::ChartBenchApp b = hv::bench::startChartBenchApp("interaction_ui_bench");
    chartArea = b.chartArea;
    hv::StatusPanelHooks& h = hv::statusPanelHooks();
    h.panelText = [](int i) { return panels[i]; };
    h.setPanelText = [](int i, const std::string& t) { panels[i] = t; };
    h.crossHairMode = [] { return crossHairTool; };
    h.zoomBoxMode = [] { return false; };
    hv::installChartAttachment(hv::attachChartInteraction);
    return b.app;
  }();
  (void)instance;
}

void waitUntilDrawn(hv::Chart* c) {
  while (c->ChartBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A chart of n walk bars, the last 500 of them shown, drawn and maximised.
hv::Chart* openChart(int n) {
  app();
  qDeleteAll(chartArea->subWindowList());
  hv::LoadRequest r = hv::makeLoadRequest();
  r[hv::lr::DataSource] = hv::Variant("KR");
  r[hv::lr::SecurityName] = hv::Variant("ACME");
  r[hv::lr::Period] = hv::Variant("d");
  r[hv::lr::PriceDivisor] = hv::Variant(int32_t{10000});
  r[hv::lr::NonDecimal] = hv::Variant("0");
  r[hv::lr::BarsShownFirst] = hv::Variant(int32_t{500});
  hv::CreateNewChart(r, hv::test::walkBars(n), 0);
  auto* chart = qobject_cast<hv::Chart*>(chartArea->subWindowList().back()->widget());
  waitUntilDrawn(chart);
  return chart;
}

void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void BM_CrossHairMove(benchmark::State& state) {
  hv::Chart* c = openChart(static_cast<int>(state.range(0)));
  crossHairTool = true;
  QWidget* pane = c->innerWindow(1);
  const QPointF a(pane->width() * 0.3, pane->height() * 0.4);
  const QPointF b(pane->width() * 0.6, pane->height() * 0.7);
  bool flip = false;
  for (auto _ : state) {
    send(pane, QEvent::MouseMove, flip ? a : b, Qt::NoButton, Qt::NoButton);
    flip = !flip;
  }
  if (!c->view().CrossHairPos[1].drawn) state.SkipWithError("no cross hairs drawn");
  crossHairTool = false;
  c->RemoveCrossHairs();
}
BENCHMARK(BM_CrossHairMove)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DragScrollStep_1MBars(benchmark::State& state) {
  hv::Chart* c = openChart(1000000);
  QWidget* pane = c->innerWindow(1);
  const QPointF grab(pane->width() * 0.5, pane->height() * 0.5);
  const QPointF moved = grab + QPointF(pane->width() * 0.1, 0);
  send(pane, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  bool back = false;
  int steps = 0;
  for (auto _ : state) {
    // Back and forth by a tenth of the pane: about 55 bars each step.
    const double before = hv::CDbl(c->document().ppv[hv::ppv::FirstVisibleBar]);
    send(pane, QEvent::MouseMove, back ? grab : moved, Qt::NoButton, Qt::LeftButton);
    back = !back;
    if (hv::CDbl(c->document().ppv[hv::ppv::FirstVisibleBar]) != before) ++steps;
    waitUntilDrawn(c);
  }
  if (steps == 0) state.SkipWithError("the drag moved nothing");
  send(pane, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_DragScrollStep_1MBars)->Unit(benchmark::kMillisecond);

void BM_ZoomReset_1MBars(benchmark::State& state) {
  hv::Chart* c = openChart(1000000);
  hv::ChartInteraction* in = hv::chartInteraction(*c);
  hv::ChartDocument& doc = c->document();
  for (auto _ : state) {
    state.PauseTiming();
    doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{1000000 - 499};
    doc.ppv[hv::ppv::LastVisibleBar] = int32_t{1000000};
    doc.Launch_NewZoomSelection();
    c->Form_Resize();
    waitUntilDrawn(c);
    state.ResumeTiming();
    in->BTBar_Click(2);
    waitUntilDrawn(c);
  }
  if (hv::CDbl(doc.ppv[hv::ppv::FirstVisibleBar]) != 1) state.SkipWithError("not reset");
}
BENCHMARK(BM_ZoomReset_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
