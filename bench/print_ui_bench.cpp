// Printing a chart's page to "PDF file": the frame, the footer, the date
// strip and its grid, the pane bands with their separators, every pane's
// value axes, series (bars, fractal and hit marks, balance lines, signal
// ladder, histograms, RSI) and multiplier notes and titles, composed at the
// printer's 1200 dpi and written to a PDF file in a temporary folder.
// Charts of walked bars, every bar visible, all panes shown, both value
// scales shown. BM_PrintChartPDF_* also count the growth of the process's
// peak resident memory during one print (PeakExtraMB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "bench_app.h"
#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"  // the tests' random-walk bars
#include "chart/chart_view.h"
#include "paint/pane_painter.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_surface.h"
#include "platform/settings_store.h"
#include "print/chart_print.h"

namespace {

QApplication& app() { return hv::bench::benchApplication("print_ui_bench"); }

class BenchHost : public hv::ChartPrintHost {
 public:
  explicit BenchHost(hv::ChartView& v) : view_(v) {}
  hv::ChartView& view() override { return view_; }
  void refreshScreen() override {}
  bool waitForRedraw(double) override { return true; }
  void setBusyPointer(bool) override {}

 private:
  hv::ChartView& view_;
};

// Resident memory now and at its peak since the last reset, in kilobytes.
long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key) {
    if (key == field) {
      status >> kb;
      return kb;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A chart of n bars with its screen panes painted once, so that they carry
// their scales, and its printer writing PDF files into a temporary folder.
struct PrintedChart {
  explicit PrintedChart(int bars) {
    app();
    hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
    hv::setProgramFolder("/opt/halvane-bench/");
    hv::installSignalEngine([](hv::ChartDocument& d) {
      d.barColours.recreate(d.NumBars());
      for (int i = 1; i <= d.NumBars(); ++i) {
        d.barColours[i] = i % 3 == 0 ? 0x0000FF : 0x00FF00;
        d.signalTable(0, i) = -1;
        // A fill every 7 bars and an exit every 11; the ladder's stops.
        if (i % 7 == 0) d.signalTable(10, i) = d.series.low[static_cast<size_t>(i)];
        if (i % 11 == 0) d.signalTable(22, i) = d.series.close[static_cast<size_t>(i)];
      }
      const int last = d.NumBars();
      d.signalTable(1, last) = d.series.high[static_cast<size_t>(last)] + 500;
      d.signalTable(9, last) = d.series.low[static_cast<size_t>(last)] - 500;
    });
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "KR";
    r[hv::lr::SecurityName] = "Bench";
    r[hv::lr::PriceDivisor] = int32_t{10000};
    doc.InitChartData(r, hv::test::walkBars(bars, 99));
    doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{1};
    doc.ppv[hv::ppv::LastVisibleBar] = int32_t{bars};
    doc.ppv[hv::ppv::LeftScaleShow] = int32_t{1};
    doc.ppv[hv::ppv::PPVOVFractShow] = int32_t{1};
    doc.ppv[hv::ppv::PPVOVHitsShow] = int32_t{1};
    doc.ppv[hv::ppv::PPVOVCallsShow] = int32_t{1};
    doc.Launch_NewZoomSelection();
    // The window's layout: every pane shown, the price pane taking half.
    doc.layout.IWVisible.assign(7, -1);
    doc.layout.IWHeight = {0, 0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    doc.layout.IWDisplayOrder = {0, 1, 2, 3, 4, 5, 6};
    view.doc = &doc;
    for (int k = 0; k <= 6; ++k) {
      screen[static_cast<size_t>(k)] = std::make_unique<hv::QtSurface>(k == 0 ? 1000 : 1104, k == 0 ? 20 : 200);
      view.InnerWindow[static_cast<size_t>(k)] = screen[static_cast<size_t>(k)].get();
      view.IWRedrawPending[static_cast<size_t>(k)] = -1;
    }
    for (int k = 1; k <= 6; ++k) hv::DrawChartWindows(view);
    hv::SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
    notice.version = " v1.99.1 ";
  }
  bool print() { return hv::Sys_OV_Print(host, printer, notice); }
  double files() const { return static_cast<double>(QDir(dir.path()).entryList({"*.pdf"}).size()); }

  hv::ChartDocument doc;
  hv::ChartView view;
  std::array<std::unique_ptr<hv::QtSurface>, 7> screen;
  QTemporaryDir dir;
  hv::QtCurrentPrinter printer{[] { return QStringList{}; }};
  BenchHost host{view};
  hv::PageFooterNotice notice;
};

void BM_PrintPageFrame(benchmark::State& state) {
  PrintedChart chart(10000);
  // The page's frame, axes and titles alone: no series.
  chart.doc.ppv[hv::ppv::PPVOVFractShow] = int32_t{0};
  chart.doc.ppv[hv::ppv::PPVOVHitsShow] = int32_t{0};
  chart.doc.ppv[hv::ppv::PPVOVCallsShow] = int32_t{0};
  for (int k = 1; k <= 6; ++k) chart.doc.YScaleMin[static_cast<size_t>(k)] = chart.doc.YScaleMax[static_cast<size_t>(k)];
  for (auto _ : state) {
    if (!chart.print()) state.SkipWithError("the page did not print");
  }
  state.counters["files"] = chart.files();
}

void printChartPdf(benchmark::State& state, int bars) {
  PrintedChart chart(bars);
  double peakMb = 0;
  for (auto _ : state) {
    resetPeakMemory();
    const long before = statusKb("VmRSS:");
    if (!chart.print()) state.SkipWithError("the page did not print");
    peakMb = std::max(peakMb, static_cast<double>(statusKb("VmHWM:") - before) / 1024.0);
  }
  state.counters["files"] = chart.files();
  state.counters["PeakExtraMB"] = peakMb;
  // The last file's size: the series are on the page.
  double size = 0;
  for (const QFileInfo& f : QDir(chart.dir.path()).entryInfoList({"*.pdf"})) size = f.size();
  state.counters["FileKB"] = size / 1024;
}
void BM_PrintChartPDF_10kBars(benchmark::State& state) { printChartPdf(state, 10000); }
BENCHMARK(BM_PrintChartPDF_10kBars)->Unit(benchmark::kMillisecond);
void BM_PrintChartPDF_100kBars(benchmark::State& state) { printChartPdf(state, 100000); }
BENCHMARK(BM_PrintChartPDF_100kBars)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_PrintPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
