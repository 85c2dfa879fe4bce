// The application the chart window benchmarks run in, set up as the program
// starts: freed memory kept for reuse, the benchmarks' application (see
// bench_app.h), settings in memory, the yield to events, the signal engine,
// the program's painters, and a frame whose MDI area holds the charts.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <memory>

#include "bench_app.h"
#include "chart/ui/chart_window.h"
#include "platform/memory_policy.h"
#include "platform/qt/qt_yield.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "signals/signal_engine.h"
#include "support/program_painters.h"

namespace hv::bench {

struct ChartBenchApp {
  QApplication* app = nullptr;
  QMainWindow* frame = nullptr;
  QMdiArea* chartArea = nullptr;
};

// Call once, before any widget.
inline ChartBenchApp startChartBenchApp(const char* name) {
  keepFreedMemoryForReuse();
  ChartBenchApp b;
  b.app = &benchApplication(name);
  installSettingsStore(std::make_unique<MemorySettingsStore>());
  installGatedYield(qtYieldToEvents);
  installSignalEngine(Sys_OV_CalcTrades);
  testing::installProgramPainters();
  b.frame = new QMainWindow;
  b.chartArea = new QMdiArea;
  b.frame->setCentralWidget(b.chartArea);
  b.frame->resize(1280, 800);
  b.frame->show();
  installChartWindowFactory([area = b.chartArea] { return area; });
  return b;
}

}  // namespace hv::bench
