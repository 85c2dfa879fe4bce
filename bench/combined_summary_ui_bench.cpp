// The Open dialog's combined summary of 200 highlighted securities, as the
// program runs it: every chart closed first, then for each row the load
// (KR files of ten years of daily bars, the dialog's default "Load 300"),
// a chart window drawn in the frame's MDI area, its last bar's order
// summary formatted in the broker window, the chart closed; last the joined
// document written to brokertext.rtf and shown in the broker window.
// Offscreen, with the program's painters and signal engine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

#include "chart_bench_app.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "opendialog/open_loop.h"
#include "opendialog/ui/broker_summary_window.h"
#include "paint/pane_painter.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_yield.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "signals/signal_engine.h"
#include "signals/ui/broker_window.h"
#include "signals/ui/side_windows_link.h"

namespace {

constexpr int kSecurities = 200;
constexpr int kBars = 2520;

QMdiArea* chartArea = nullptr;
bool brokerShown = false;
int messages = 0;

QApplication& app() {
  static QApplication* instance = [] {
    hv::bench::ChartBenchApp b = hv::bench::startChartBenchApp("combined_summary_ui_bench");
    QMainWindow* frame = b.frame;
    chartArea = b.chartArea;
    hv::installMessageHandler([](const hv::MessageRequest&) {
      ++messages;
      return hv::MsgResult::Ok;
    });
    // The broker window wired to the frame, as the program does.
    hv::installActiveChartLookup([]() -> std::shared_ptr<hv::ChartApi> {
      QMdiSubWindow* sub = chartArea->currentSubWindow();
      auto* link = sub ? dynamic_cast<hv::ChartWindowLink*>(sub->widget()) : nullptr;
      return link ? link->chartApi() : nullptr;
    });
    hv::SideWindowsLink& link = hv::sideWindowsLink();
    link.frame = [frame]() -> QWidget* { return frame; };
    link.setBrokerWindowShown = [](bool on) { brokerShown = on; };
    link.brokerWindowShown = [] { return brokerShown; };
    hv::SideWindowHooks& hooks = hv::sideWindowHooks();
    hooks.initBrokerWindow = [] { hv::Launch_InitBrokerWindow(); };
    hooks.showBrokerText = [](const hv::BrokerText& summary) {
      hv::BrokerWindow& w = hv::BrokerWindow::instance();
      w.setWindowTitle(QString::fromStdString(summary.caption));
      w.sys_OV_PlaceFormatBrokerWindowText(summary.text, {summary.longEntryColour, summary.longExitColour,
                                                          summary.shortEntryColour, summary.shortExitColour});
    };
    return b.app;
  }();
  return *instance;
}

// Ten years of daily bars on a random walk, as a KR file.
std::string walkFile(uint32_t seed) {
  hv::test::ByteWriter w;
  double p = 50;
  for (int i = 0; i < kBars; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double step = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 2;
    const float open = static_cast<float>(p);
    p = std::max(1.0, p + step);
    const auto close = static_cast<float>(p);
    hv::test::krRecord(w, {static_cast<int16_t>(1 + i * 7 / 5), open, std::max(open, close) + 0.4f,
                           std::min(open, close) - 0.4f, close, 1000.0f + static_cast<float>(seed % 5000)});
  }
  return w.bytes();
}

class BenchHost : public hv::OpenDialogHost {
 public:
  hv::SecurityGrid g;
  hv::SecurityGrid& grid() override { return g; }
  hv::LoadOptions loadOptions() override { return {}; }
  std::string drivePath() override { return "/"; }
  std::string dirPath() override { return "/"; }
  void setControlsEnabled(bool) override {}
  void showAbortCaption(bool) override {}
  void setProgressToZero() override {}
  void closeDialog() override {}
};

void BM_CombinedSummary_200Securities(benchmark::State& state) {
  app();
  static hv::test::TempFolder program;
  static hv::test::TempFolder data;
  hv::setProgramFolder(program.path());
  BenchHost host;
  std::vector<hv::GridRow> rows;
  for (int i = 0; i < kSecurities; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d", i);
    data.write(std::string(name) + ".PRO", walkFile(static_cast<uint32_t>(i) + 1));
    hv::GridRow r;
    r[hv::gridcol::Security] = r[hv::gridcol::Symbol] = name;
    r[hv::gridcol::Format] = "KR";
    r[hv::gridcol::FileName] = std::string(name) + ".PRO";
    r[hv::gridcol::FilePath] = data.path();
    r[hv::gridcol::S] = "-1";
    rows.push_back(r);
  }
  host.g.setRows(rows);
  hv::OpenController open(host, hv::programLoadFlow());
  for (auto _ : state) {
    messages = 0;
    open.BtnExtra2_Click(hv::brokerSummaryWindow());
    state.PauseTiming();
    const std::string text = hv::BrokerWindow::instance().plainText();
    size_t found = 0;
    for (size_t at = text.find("Produced:"); at != std::string::npos; at = text.find("Produced:", at + 1)) ++found;
    if (messages != 1 || found != kSecurities)
      state.SkipWithError("the summary did not complete");
    // Closed charts go once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CombinedSummary_200Securities)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
