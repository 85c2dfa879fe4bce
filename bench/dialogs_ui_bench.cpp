// The property dialogs: opening each one (its load, every sample drawn and
// the window shown) on a chart, and applying the chart properties to a chart
// of a million visible bars until the chart has redrawn. Run on the
// offscreen platform with the program's painters and signal engine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <memory>

#include "chart_bench_app.h"
#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/ui/chart_window.h"
#include "data/create_chart.h"
#include "dateaxis/date_strip.h"
#include "dialogs/ui/chart_properties_dialog.h"
#include "dialogs/ui/indicator_properties_dialog.h"
#include "frame/frame_painters.h"
#include "paint/pane_painter.h"
#include "platform/memory_policy.h"
#include "platform/qt/qt_yield.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "signals/signal_engine.h"
#include "support/null_chart.h"

namespace {

QMainWindow* frame = nullptr;
QMdiArea* chartArea = nullptr;

QApplication& app() {
  static QApplication* instance = [] {
    hv::bench::ChartBenchApp b = hv::bench::startChartBenchApp("dialogs_ui_bench");
    frame = b.frame;
    chartArea = b.chartArea;
    return b.app;
  }();
  return *instance;
}

// A chart that only hands out a new chart's vector.
class VectorChart : public hv::testing::NullChart {
 public:
  VectorChart() {
    hv::ChartDocument doc;
    doc.ppv = hv::PPV(hv::kPPVCount);
    doc.InitChartDefaultProperties();
    ppv_ = doc.ppv;
  }
  hv::PPV GetPPV() override { return ppv_; }

 private:
  hv::PPV ppv_;
};

// Shows the dialog and lets it paint.
void showAndPaint(QWidget& dlg) {
  dlg.show();
  QCoreApplication::processEvents();
}

void BM_OpenIndicatorProperties(benchmark::State& state) {
  app();
  auto chart = std::make_shared<VectorChart>();
  for (auto _ : state) {
    hv::OVProperties dlg(chart, frame);
    showAndPaint(dlg);
    state.PauseTiming();
    dlg.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenIndicatorProperties)->Unit(benchmark::kMillisecond);

void BM_OpenChartProperties(benchmark::State& state) {
  app();
  auto chart = std::make_shared<VectorChart>();
  for (auto _ : state) {
    hv::ChartProperties dlg(chart, frame, [] { return hv::Colour{0xFFFFFF}; });
    showAndPaint(dlg);
    state.PauseTiming();
    dlg.hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenChartProperties)->Unit(benchmark::kMillisecond);

// Apply with one box changed (the vertical grid), from the click until the
// chart reports no drawing pending; every bar of the million is visible.
void BM_ApplyChartProperties_1MBars(benchmark::State& state) {
  app();
  hv::LoadRequest r = hv::makeLoadRequest();
  r[hv::lr::DataSource] = hv::Variant("KR");
  r[hv::lr::SecurityName] = hv::Variant("ACME");
  r[hv::lr::Period] = hv::Variant("d");
  r[hv::lr::PriceDivisor] = hv::Variant(int32_t{10000});
  r[hv::lr::NonDecimal] = hv::Variant("0");
  hv::CreateNewChart(r, hv::test::walkBars(1000000), 0);
  auto* chart = qobject_cast<hv::Chart*>(chartArea->subWindowList().back()->widget());
  auto api = chart->chartApi();
  auto idle = [&] {
    while (api->ChartBusy()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(100);
    }
  };
  idle();
  if (hv::CDbl(chart->document().ppv[hv::ppv::FirstVisibleBar]) != 1) state.SkipWithError("not every bar visible");
  hv::ChartProperties dlg(api, frame, [chart] { return chart->innerWindow(1)->surface().BackColor(); });
  auto* grid = dlg.findChild<QCheckBox*>("CPShowVerticalGrid");
  auto* apply = dlg.findChild<QPushButton*>("BtnApply");
  for (auto _ : state) {
    grid->click();
    apply->click();
    idle();
  }
  state.counters["Bars"] = chart->document().NumBars();
  qDeleteAll(chartArea->subWindowList());
}
BENCHMARK(BM_ApplyChartProperties_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
