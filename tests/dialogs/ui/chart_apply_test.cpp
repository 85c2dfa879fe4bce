// The chart properties dialog on a real chart window, drawn by the
// program's painters: what it hands back keeps the chart drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "chart/chart_fixtures.h"
#include "chart/ui/chart_window.h"
#include "data/create_chart.h"
#include "dateaxis/date_strip.h"
#include "dialogs/ui/chart_properties_dialog.h"
#include "frame/frame_painters.h"
#include "paint/pane_painter.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "signals/signal_engine.h"
#include "support/program_painters.h"
#include "support/open_chart.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Binds the shared helper to one fixed limit, so a chart that stays busy fails its test instead of
// holding up the run.
bool pumpUntil(const std::function<bool()>& done) { return testing::pumpUntil(done, 10000); }

class ChartApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Code that yields while a chart loads or draws lets Qt handle its events here, for at most 5
    // ms a turn. The installers whose result is stored hand back the hook they replace, and
    // TearDown puts those back in reverse order.
    oldYield_ = installYield([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    oldPainters_ = testing::installProgramPainters();
    oldEngine_ = installSignalEngine(Sys_OV_CalcTrades);
    oldFactory_ = installChartFactory({});
    installChartWindowFactory(nullptr);
  }
  void TearDown() override {
    installChartFactory(std::move(oldFactory_));
    installSignalEngine(std::move(oldEngine_));
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
  }

  Chart* openChart() {
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = Variant("KR");
    r[lr::SecurityName] = Variant("ACME");
    r[lr::Period] = Variant("d");
    r[lr::PriceDivisor] = Variant(int32_t{10000});
    r[lr::NonDecimal] = Variant("0");
    CreateNewChart(r, test::walkBars(400), 0);
    return testing::newestChart();
  }

  test::ScopedSettings store;
  test::ReportCapture reports;

 private:
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  SignalEngine oldEngine_;
  ChartFactory oldFactory_;
};

TEST_F(ChartApplyTest, AThicknessTypedWithLettersKeepsTheChartDrawingAndClosing) {
  // A thickness stored with letters after it by an earlier version.
  SaveSetting("CHTProperties", "PPVChartThickness", "7 px");
  // A QPointer turns null when the chart is deleted, so the last wait can still look at it if
  // closing destroys the chart.
  QPointer<Chart> chart = openChart();
  ASSERT_TRUE(chart);
  // The first drawing has to end before the dialog opens; otherwise the busy check after OK could
  // be seeing that drawing and not the redraw.
  ASSERT_TRUE(pumpUntil([&] { return !chart->ChartBusy(); }));

  ChartProperties dlg(chart->chartApi(), nullptr, [&] { return chart->innerWindow(1)->surface().BackColor(); });
  EXPECT_EQ(dlg.findChild<QLineEdit*>("txtChartThickness")->text(), "7 px");
  dlg.findChild<QLineEdit*>("txtChartThickness")->setText("5x");
  dlg.findChild<QLineEdit*>("CPRightMargin")->setText("3 bars");
  dlg.findChild<QPushButton*>("BtnCommand")->click();

  // Letters after the number are dropped: "5x" arrives as 5.0 and "3 bars" as 3.0, both as numbers
  // and not as text.
  EXPECT_EQ(chart->document().ppv[ppv::PPVChartThickness], Variant(5.0));
  EXPECT_EQ(chart->document().ppv[ppv::RightMargin], Variant(3.0));
  EXPECT_TRUE(pumpUntil([&] { return !chart->ChartBusy(); })) << "the chart redraws to the end";
  EXPECT_TRUE(reports.dialogs().empty());
  chart->closeChart();
  // isNull is asked first, because isClosed can only be called on a chart that still exists.
  EXPECT_TRUE(pumpUntil([&] { return chart.isNull() || chart->isClosed(); })) << "and closes";
}

}  // namespace
}  // namespace hv
