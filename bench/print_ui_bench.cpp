// Printing a chart's page to "PDF file": the frame, the footer, the pane
// bands with their separators, every pane's value axes and multiplier notes
// and titles, composed at the printer's 1200 dpi and written to a PDF file
// in a temporary folder. A chart of 10,000 walked bars, all panes shown,
// both value scales shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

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

QApplication& app() {
  static int argc = 1;
  static char name[] = "print_ui_bench";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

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

void BM_PrintPageFrame(benchmark::State& state) {
  app();
  hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
  hv::setProgramFolder("/opt/halvane-bench/");
  hv::installSignalEngine([](hv::ChartDocument& d) {
    d.barColours.recreate(d.NumBars());
    for (int i = 1; i <= d.NumBars(); ++i) d.barColours[i] = i % 3 == 0 ? 0x0000FF : 0x00FF00;
  });
  const int bars = 10000;
  hv::ChartDocument doc;
  hv::LoadRequest r = hv::makeLoadRequest();
  r[hv::lr::DataSource] = "KR";
  r[hv::lr::SecurityName] = "Bench";
  r[hv::lr::PriceDivisor] = int32_t{10000};
  doc.InitChartData(r, hv::test::walkBars(bars, 99));
  doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{1};
  doc.ppv[hv::ppv::LastVisibleBar] = int32_t{bars};
  doc.ppv[hv::ppv::LeftScaleShow] = int32_t{1};
  doc.Launch_NewZoomSelection();
  doc.layout.IWVisible.assign(7, -1);

  // The screen's panes, painted once so that they carry their scales.
  std::array<std::unique_ptr<hv::QtSurface>, 7> screen;
  hv::ChartView view;
  view.doc = &doc;
  for (int k = 0; k <= 6; ++k) {
    screen[static_cast<size_t>(k)] = std::make_unique<hv::QtSurface>(k == 0 ? 1000 : 1104, k == 0 ? 20 : 200);
    view.InnerWindow[static_cast<size_t>(k)] = screen[static_cast<size_t>(k)].get();
    view.IWRedrawPending[static_cast<size_t>(k)] = -1;
  }
  for (int k = 1; k <= 6; ++k) hv::DrawChartWindows(view);

  QTemporaryDir dir;
  hv::SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
  hv::QtCurrentPrinter printer([] { return QStringList{}; });
  BenchHost host(view);
  hv::PageFooterNotice notice;
  notice.version = " v1.99.1 ";
  for (auto _ : state) {
    if (!hv::Sys_OV_Print(host, printer, notice)) state.SkipWithError("the page did not print");
  }
  state.counters["files"] = static_cast<double>(QDir(dir.path()).entryList({"*.pdf"}).size());
}
BENCHMARK(BM_PrintPageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
