// Opening a chart window: from CreateNewChart to the end of its first
// redraw (the creator returns once the radar box is drawn), and the peak
// memory that one chart of a million bars takes. The process keeps freed
// memory as the program does, so a chart opened after others reuses theirs.
// Run on the offscreen platform with the program's painters and signal
// engine installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <memory>

#include "chart_bench_app.h"
#include "chart/chart_fixtures.h"
#include "chart/ui/chart_window.h"
#include "data/create_chart.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "paint/pane_painter.h"
#include "platform/memory_policy.h"
#include "platform/qt/qt_yield.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "signals/signal_engine.h"

namespace {

QMdiArea* chartArea = nullptr;

QApplication& app() {
  static QApplication* instance = [] {
    hv::bench::ChartBenchApp b = hv::bench::startChartBenchApp("chart_window_ui_bench");
    chartArea = b.chartArea;
    return b.app;
  }();
  return *instance;
}

hv::LoadRequest request() {
  hv::LoadRequest r = hv::makeLoadRequest();
  r[hv::lr::DataSource] = hv::Variant("KR");
  r[hv::lr::SecurityName] = hv::Variant("ACME");
  r[hv::lr::Period] = hv::Variant("d");
  r[hv::lr::PriceDivisor] = hv::Variant(int32_t{10000});
  r[hv::lr::NonDecimal] = hv::Variant("0");
  return r;
}

void closeAllCharts() { qDeleteAll(chartArea->subWindowList()); }

// Resident memory now, in kilobytes.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_CreateNewChart_100kBars(benchmark::State& state) {
  app();
  const hv::PriceSeries bars = hv::test::walkBars(100000);
  const hv::LoadRequest r = request();
  // The first chart of the process also pays for the frame's first layout.
  hv::CreateNewChart(r, bars, 0);
  closeAllCharts();
  for (auto _ : state) {
    hv::CreateNewChart(r, bars, 0);
    state.PauseTiming();
    closeAllCharts();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateNewChart_100kBars)->Unit(benchmark::kMillisecond);

// The growth of the process's peak resident memory while one chart of a
// million bars is created and drawn, in megabytes (the bars handed in
// included).
void BM_ChartPeakMemory_1MBars(benchmark::State& state) {
  app();
  double peakMb = 0;
  for (auto _ : state) {
    // Memory kept from earlier charts would hide part of this one's.
    hv::releaseFreedMemory();
    const long before = residentKb();
    {
      const hv::PriceSeries bars = hv::test::walkBars(1000000);
      hv::CreateNewChart(request(), bars, 0);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakMb = static_cast<double>(usage.ru_maxrss - before) / 1024.0;
    state.PauseTiming();
    closeAllCharts();
    state.ResumeTiming();
  }
  state.counters["PeakMB"] = peakMb;
}
BENCHMARK(BM_ChartPeakMemory_1MBars)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
