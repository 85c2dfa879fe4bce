#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>

#include <map>

#include "chart/bar_description.h"
#include "chart/chart_document.h"
#include "chart/ppv.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/chart_api.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "frame/frame_painters.h"
#include "platform/qt/surface_widget.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "support/open_chart.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// A chart with the frame's own radar and border painters (panes and date
// strip only clear their flags) and a status bar of seven panels.
class ChartFrameControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldYield_ = installYield([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    oldPainters_ = chartPainters();
    ChartPainters& p = chartPainters();
    p.DrawDates = [this](ChartView& v) {
      ++dateDraws;
      v.IWRedrawPending[0] = v.IWPaintPending[0] = 0;
    };
    p.DrawChartWindows = [](ChartView& v) {
      for (size_t k = 1; k < v.IWRedrawPending.size(); ++k) v.IWRedrawPending[k] = v.IWPaintPending[k] = 0;
    };
    p.DrawRadar = DrawRadar;
    p.DrawRadarBox = drawRadarBox;
    p.DrawRadarFrame = drawRadarFrame;
    p.DrawBorders = DrawChart3DBoarders;
    oldHooks_ = statusPanelHooks();
    statusPanelHooks().panelText = [this](int i) { return panel[i]; };
    statusPanelHooks().setPanelText = [this](int i, const std::string& t) { panel[i] = t; };
    statusPanelHooks().crossHairMode = [this] { return crossHairs; };
    oldFactory_ = installChartFactory({});
    installChartWindowFactory(nullptr);
  }
  void TearDown() override {
    QList<Chart*> charts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<Chart*>(w)) charts << c;
    qDeleteAll(charts);
    installChartFactory(std::move(oldFactory_));
    statusPanelHooks() = oldHooks_;
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
  }

  Chart* open(int bars, int shownFirst) {
    dir.write("ACME.PRO", test::krDaily(bars));
    return testing::openChart(testing::dailyKrRequest(dir.path(), "ACME.PRO", shownFirst));
  }

  static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
  static void move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
  }

  std::map<int, std::string> panel;
  bool crossHairs = false;
  int dateDraws = 0;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  test::TempFolder dir;

 private:
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  StatusPanelHooks oldHooks_;
  ChartFactory oldFactory_;
};

TEST_F(ChartFrameControlsTest, StatusPanelsAndCrossHairsFollowTheChart) {
  Chart* c = open(60, 20);
  ASSERT_NE(c, nullptr);
  const ChartDocument& doc = c->document();
  // The first drawing: the last visible bar, and the bar count once the
  // radar is drawn.
  EXPECT_EQ(panel[3], BarInfoText(doc.series, doc.ppv, 60));
  EXPECT_EQ(panel[2], " 20/60 ");
  panel[2] = "another chart's";
  c->Form_Activate();
  EXPECT_EQ(panel[2], " 20/60 ");

  // The pointer over the radar's middle reads out the bar there.
  SurfaceWidget* radar = c->findChild<SurfaceWidget*>("Radar");
  ASSERT_TRUE(radar && radar->isVisible());
  const QPoint middle(radar->width() / 2, radar->height() / 2);
  move(radar, middle);
  const int bar = static_cast<int>(std::floor(radar->surface().UserX(middle.x()) + 0.5));
  EXPECT_GT(bar, 20);
  EXPECT_LT(bar, 40);
  EXPECT_EQ(panel[3], BarInfoText(doc.series, doc.ppv, bar));
  EXPECT_FALSE(panel[4].empty());
  EXPECT_FALSE(c->view().CrossHairPos[1].drawn);

  // With the cross-hair tool the panes get their lines; the frame's call
  // by name takes them away again.
  crossHairs = true;
  move(radar, middle + QPoint(3, 0));
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(c->view().CrossHairPos[static_cast<size_t>(i)].drawn) << i;
  c->chartApi()->RemoveCrossHairs();
  for (int i = 0; i <= 6; ++i) EXPECT_FALSE(c->view().CrossHairPos[static_cast<size_t>(i)].drawn) << i;

  // Off the radar's bars: both read-outs empty.
  move(radar, QPoint(-2, 2));
  EXPECT_EQ(panel[3], "");
  EXPECT_EQ(panel[4], "");

  // Closing the chart empties its panels.
  panel[3] = "bar";
  panel[4] = "price";
  QElapsedTimer t;
  t.start();
  while (c->ChartBusy() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  c->closeChart();
  EXPECT_TRUE(c->isClosed());
  for (int i : {2, 3, 4}) EXPECT_EQ(panel[i], "") << i;
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartFrameControlsTest, ToolbarButtonsCarryTheHoverBorderOneAtATime) {
  Chart* c = open(60, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->btArrow(3)->toolTip(), " Back  One Bar ");
  EXPECT_EQ(c->btBar(5)->toolTip(), " Show Favorites Folder ");
  EXPECT_FALSE(c->btBar(6)->isVisibleTo(c));
  // The right toolbar ends 1.2 button widths past BTBar(5)'s left edge; the
  // buttons sit in the middle of both 19-pixel toolbars.
  QWidget* right = c->findChild<QWidget*>("BottomToolbarRight");
  EXPECT_EQ(right->width(), c->btBar(5)->x() + static_cast<int>(1.2 * c->btBar(5)->width()));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(c->btBar(i)->y(), (right->height() - c->btBar(i)->height()) / 2) << i;
    EXPECT_EQ(c->btArrow(i)->y(), c->btBar(i)->y()) << i;
  }

  const ChartView& v = c->view();
  EXPECT_EQ(v.HoverBTBar, -2);
  move(c->btBar(2), QPoint(5, 5));
  EXPECT_EQ(v.HoverBTBar, 2);
  move(c->btBar(3), QPoint(5, 5));
  EXPECT_EQ(v.HoverBTBar, 3);
  move(c->btArrow(1), QPoint(5, 5));
  EXPECT_EQ(v.HoverBTBar, -2);
  EXPECT_EQ(v.HoverBTArrow, 1);
  // The radar clears it.
  move(c->findChild<QWidget*>("Radar"), QPoint(5, 5));
  EXPECT_EQ(v.HoverBTArrow, -2);
}

TEST_F(ChartFrameControlsTest, RadarBandZoomsAndComputesTheSignalsOfTheNewRange) {
  int engineRuns = 0;
  SignalEngine old = installSignalEngine([&engineRuns](ChartDocument&) { ++engineRuns; });
  Chart* c = open(200, 0);
  ASSERT_NE(c, nullptr);
  QWidget* radar = c->findChild<QWidget*>("Radar");
  const int w = radar->width();
  ASSERT_GT(w, 100);
  engineRuns = 0;
  mouse(radar, QEvent::MouseButtonPress, QPoint(w / 4, 4), Qt::LeftButton, Qt::LeftButton);
  move(radar, QPoint(w / 2, 14), Qt::LeftButton);
  mouse(radar, QEvent::MouseButtonRelease, QPoint(w / 2, 14), Qt::LeftButton, Qt::NoButton);
  const double first = CDbl(c->document().ppv[ppv::FirstVisibleBar]);
  const double last = CDbl(c->document().ppv[ppv::LastVisibleBar]);
  EXPECT_NEAR(first, 50, 3);
  EXPECT_NEAR(last, 100, 3);
  // The engine's rows stay uncomputed here, so the zoom asks for them again
  // after the recalculation.
  EXPECT_EQ(engineRuns, 2);
  // The new range redraws the date strip's labels too.
  dateDraws = 0;
  QElapsedTimer t;
  t.start();
  while (c->ChartBusy() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GE(dateDraws, 1);
  EXPECT_TRUE(reports.dialogs().empty());
  installSignalEngine(std::move(old));
}

}  // namespace
}  // namespace hv
