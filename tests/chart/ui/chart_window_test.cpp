/*
 * Drives real chart windows through creation, drawing, closing, reloading, layout changes and
 * pointer input, and checks the window, its document and the stored settings afterwards. The
 * fixture swaps the process-wide painters, message handler, yield and factories, so the tests read
 * the order of drawing from a log and message boxes from a list. Price files are written to a
 * temporary folder and opened, then timer and mouse handlers are called directly instead of
 * waiting for real time or a user. Redrawing runs from the event loop, so a test must pump until
 * the chart is no longer busy before it checks the result or starts the next change.
 */
#include "chart/ui/chart_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>

#include <filesystem>

#include "base/runtime_error.h"
#include "chart/chart_document.h"
#include "chart/ppv.h"
#include "chart/ui/side_window_hooks.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "dateaxis/date_strip.h"
#include "interaction/ui/chart_interaction.h"
#include "platform/message_box.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "shell/globals.h"
#include "support/open_chart.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

using Log = std::vector<std::string>;

using testing::newestChart;
using testing::pumpUntil;

// Holds the recording painters and the values they replace. The installed lambdas capture this
// fixture, so no chart may outlive it.
class ChartWindowTest : public ::testing::Test {
 protected:
  // Each replaced global is kept in an old... member first, because TearDown has nothing else to
  // restore it from.
  void SetUp() override {
    // Code that yields while it waits must let Qt events through here, or the timers that carry
    // the drawing forward would not fire during the wait.
    oldYield_ = installYield([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    oldPainters_ = chartPainters();
    ChartPainters& p = chartPainters();
    // Builds a painter that logs its name and then clears the pending flags of its own part: slot
    // 0 is the date strip, the slots from 1 on are the panes.
    auto record = [this](const char* name, bool clearPanes, bool clearStrip) {
      return [this, name, clearPanes, clearStrip](ChartView& v) {
        // Logged before onPaint runs, so a painter made to throw still counts as called, although
        // it leaves its flags set.
        log.push_back(name);
        if (onPaint) onPaint(name, v);
        // The two switches pick the range: DrawDates (false, true) runs k from 0 to below 1 and
        // clears the strip alone, DrawChartWindows (true, false) runs from 1 to the end and leaves
        // the strip pending.
        for (size_t k = clearPanes ? 1 : 0; k < (clearStrip ? 1u : v.IWRedrawPending.size()); ++k)
          v.IWRedrawPending[k] = v.IWPaintPending[k] = 0;
      };
    };
    p.DrawDates = record("DrawDates", false, true);
    p.DrawChartWindows = record("DrawChartWindows", true, false);
    // The radar and border painters only log; they have no slot in the pending flags that the
    // other two clear.
    p.DrawRadar = [this](ChartView&) { log.push_back("DrawRadar"); };
    p.DrawRadarBox = [this](ChartView&) { log.push_back("DrawRadarBox"); };
    p.DrawRadarFrame = [this](ChartView&) { log.push_back("DrawRadarFrame"); };
    p.DrawBorders = [this](ChartView&) { log.push_back("DrawBorders"); };
    oldFactory_ = installChartFactory({});
    installChartWindowFactory(nullptr);
    // Answers Ok at once, so a message box cannot halt a test. An empty title leaves a leading ":
    // " in the recorded text.
    oldMessages_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.title + ": " + m.text);
      return MsgResult::Ok;
    });
    // The flags are global and an earlier test may have changed them, so both get a known value
    // before a chart is opened.
    RealTimeEnabled = true;
    CollectorUpdatePending = false;
  }
  // Charts are destroyed first, while the painters and handlers they may still call are in place;
  // only then are the globals restored.
  void TearDown() override {
    QList<Chart*> charts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<Chart*>(w)) charts << c;
    // Deleted after the search, so the loop over the top-level widgets never meets a widget that
    // has just been destroyed.
    qDeleteAll(charts);
    RealTimeEnabled = false;
    installMessageHandler(std::move(oldMessages_));
    installChartFactory(std::move(oldFactory_));
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
  }

  // A KR request for a file of the temporary folder, daily bars.
  LoadRequest request(const std::string& file, int shownFirst = 0) const {
    return testing::dailyKrRequest(dir.path(), file, shownFirst, " ACME ");
  }

  // Loads the file as the Open dialog does and creates its chart.
  Chart* open(LoadRequest r) { return testing::openChart(std::move(r)); }

  // Pumps events until nothing is left to draw. The result is false when the wait runs out, so
  // callers assert it.
  bool idle(Chart* c) {
    return pumpUntil([c] { return !c->ChartBusy(); });
  }

  // Painter names in call order; tests clear it to look at a later stretch alone.
  Log log;
  // Optional hook run inside the DrawDates and DrawChartWindows painters; a test can throw from it
  // to imitate a failing painter.
  std::function<void(const char*, ChartView&)> onPaint;
  // Message boxes as "title: text", in the order they were raised.
  std::vector<std::string> messages;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  test::TempFolder dir;

 private:
  // What SetUp replaced, handed back by TearDown.
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  ChartFactory oldFactory_;
  MessageHandler oldMessages_;
};

TEST_F(ChartWindowTest, CreationDrawsEveryPartOnceInOrderAndTheChartStaysOpen) {
  dir.write("ACME.PRO", test::krDaily(60));
  // The counters are global and run on from test to test, so only the differences are checked.
  const int before = ChartCounter;
  const int openBefore = OpenChartCount;
  Chart* c = open(request("ACME.PRO", 20));
  ASSERT_NE(c, nullptr);
  // The creator returned once the radar box was drawn: the first drawing is
  // complete and nothing is pending.
  EXPECT_EQ(log, (Log{"DrawDates", "DrawRadarFrame", "DrawBorders", "DrawChartWindows", "DrawRadar", "DrawRadarBox"}));
  EXPECT_FALSE(c->ChartBusy());
  EXPECT_TRUE(reports.dialogs().empty());
  EXPECT_EQ(OpenChartCount, openBefore + 1);
  EXPECT_EQ(ChartCounter, before + 1);
  EXPECT_EQ(CDbl(c->document().ppv[lr::ChartNumber]), before + 1);
  // 20 of 60 bars are shown, up to the newest: 60 - 20 + 1 = 41.
  EXPECT_EQ(CDbl(c->document().ppv[ppv::FirstVisibleBar]), 41);
  // The request is given " ACME " with blanks around it; the title comes without them.
  EXPECT_EQ(c->windowTitle(), "ACME");
  EXPECT_TRUE(c->isMaximized());
  // The default layout (show all subgraphs off): price, AO and AC stacked in
  // order, the date strip below them.
  for (int k : {1, 3, 4}) EXPECT_TRUE(c->innerWindow(k)->isVisible()) << k;
  for (int k : {2, 5, 6}) EXPECT_FALSE(c->innerWindow(k)->isVisible()) << k;
  EXPECT_LT(c->innerWindow(1)->y(), c->innerWindow(3)->y());
  EXPECT_LT(c->innerWindow(3)->y(), c->innerWindow(4)->y());
  EXPECT_LT(c->innerWindow(4)->y(), c->innerWindow(0)->y());
  EXPECT_GT(c->innerWindow(1)->height(), c->innerWindow(3)->height());
  EXPECT_EQ(c->innerWindow(1)->surface().WidthPixels(), c->innerWindow(1)->width());
  // Idle ticks draw nothing more.
  log.clear();
  // The condition never holds, so this simply runs the event loop for 60 ms, giving the redraw
  // timer the chance to draw something unwanted.
  pumpUntil([] { return false; }, 60);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(c->redrawTimer()->isActive());
}

TEST_F(ChartWindowTest, DateLabelsSurviveTheLayoutThatFollowsTheStripsFirstDrawing) {
  // The strip asks for the height its labels need; laying the window out
  // again at that height must not wipe what it drew.
  chartPainters().DrawDates = DrawDates;
  dir.write("ACME.PRO", test::krDaily(300));
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(idle(c));
  const QImage& strip = c->innerWindow(0)->surface().image();
  ASSERT_FALSE(strip.isNull());
  // Label text shows up as dark pixels on a light strip. A wiped strip would have next to none, so
  // a low bound is enough and no font metrics enter the test.
  int dark = 0;
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) dark += qGray(strip.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(dark, 50);
  // Proves that the second layout took place at the height the strip asked for; without it the
  // pixel count alone would not cover the case.
  EXPECT_EQ(c->innerWindow(0)->height(), c->view().DateStripHeight);
}

TEST_F(ChartWindowTest, StoredWindowStateOpensNormalOrMaximised) {
  dir.write("ACME.PRO", test::krDaily(30));
  // Only "0" opens a normal window here; "1" must give a maximised chart just as "2" does, never a
  // minimised one.
  for (auto [stored, maximised] : {std::pair{"0", false}, std::pair{"1", true}, std::pair{"2", true}}) {
    SaveSetting("CHTProperties", "Windowstate", stored);
    Chart* c = open(request("ACME.PRO"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->isMaximized(), maximised) << stored;
    EXPECT_FALSE(c->isMinimized());
    delete c;
  }
}

TEST_F(ChartWindowTest, CloseWhileDrawingIsRefusedAndCarriedOutWhenTheDrawingIsDone) {
  dir.write("ACME.PRO", test::krDaily(30));
  LoadRequest r = request("ACME.PRO");
  PriceSeries s;
  LoadFile(r, s, false);
  // The creation steps are made by hand, since opening through the helper returns only after the
  // first drawing and the chart would no longer be busy. The locked pointer keeps the interface
  // usable after the window is gone.
  std::shared_ptr<ChartApi> api = newChartWindow().lock();
  ASSERT_TRUE(api);
  api->InitChartData(r, s);
  api->DrawChartFirstTime();
  api->InitializeTimers();
  // The window deletes itself once the postponed close is carried out; QPointer turns null then
  // and serves as the signal to wait for.
  QPointer<Chart> c = newestChart();
  ASSERT_TRUE(c);
  EXPECT_TRUE(api->ChartBusy());
  // The request is only remembered while the chart is busy: isClosed stays false, closeRequested
  // turns true, and the event loop finishes the job.
  api->closeChart();
  EXPECT_FALSE(api->isClosed());
  EXPECT_TRUE(c->closeRequested());
  ASSERT_TRUE(pumpUntil([&] { return c.isNull(); }));
  EXPECT_TRUE(api->isClosed());
  EXPECT_FALSE(api->ChartBusy());
  ASSERT_FALSE(log.empty());
  // The radar box is the last part drawn, so the first drawing ran to its end before the window
  // closed.
  EXPECT_EQ(log.back(), "DrawRadarBox");
  EXPECT_EQ(GetSetting("CHTProperties", "Windowstate"), "2");
}

TEST_F(ChartWindowTest, MinimisedChartAnswersTheHandshakeAtOnceAndDrawsNothing) {
  dir.write("ACME.PRO", test::krDaily(30));
  // A known stored value, different from what a maximised chart writes on closing, so that the
  // last check shows the minimised chart wrote nothing of its own.
  SaveSetting("CHTProperties", "Windowstate", "0");
  LoadRequest r = request("ACME.PRO");
  PriceSeries s;
  LoadFile(r, s, false);
  std::shared_ptr<ChartApi> api = newChartWindow().lock();
  api->InitChartData(r, s);
  api->DrawChartFirstTime();
  api->InitializeTimers();
  QPointer<Chart> c = newestChart();
  c->showMinimized();
  // Whoever creates a chart waits for this answer. A minimised chart draws nothing, so it must
  // answer without a drawing or the wait would not end.
  EXPECT_TRUE(api->InitComplete());
  EXPECT_FALSE(api->ChartBusy());
  pumpUntil([] { return false; }, 50);
  EXPECT_TRUE(log.empty());
  // It closes at once and leaves the stored state alone.
  api->closeChart();
  EXPECT_TRUE(api->isClosed());
  EXPECT_EQ(GetSetting("CHTProperties", "Windowstate"), "0");
}

TEST_F(ChartWindowTest, BatchSummaryOfAMinimisedChartIsItsOwn) {
  dir.write("ACME.PRO", test::krDaily(60));
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(idle(c));
  SideWindowHooks& hooks = sideWindowHooks();
  // A copy, because hooks refers to the global itself; it is restored before the local vector that
  // the lambda writes to goes away.
  const SideWindowHooks old = hooks;
  std::vector<std::string> shown;
  hooks.showBrokerText = [&](const BrokerText& t) { shown.push_back(t.text); };
  c->showMinimized();
  std::shared_ptr<ChartApi> api = c->chartApi();
  // Built from the document at once: the timer's build skips a minimised
  // chart and would leave the previous security's text in the window.
  const std::string text = api->GetCurrentBrokerWindow();
  EXPECT_EQ(text, buildBrokerText(c->document(), c->document().NumBars()).text);
  EXPECT_NE(text.find("ACME"), std::string::npos);
  // The text is also passed to the side window, exactly once, and is the same as the returned one.
  EXPECT_EQ(shown, std::vector<std::string>{text});
  api->closeChart();
  // The interface outlives the closed chart and then answers with an empty text instead of the
  // last summary.
  EXPECT_EQ(api->GetCurrentBrokerWindow(), "");
  hooks = old;
}

TEST_F(ChartWindowTest, FailingPainterIsReportedOnceAndTheChartGoesOnRedrawing) {
  dir.write("ACME.PRO", test::krDaily(30));
  // Throws from the middle of the drawing order, so the parts after it show whether one failure
  // stops the rest.
  onPaint = [](const char* name, ChartView&) {
    if (std::string(name) == "DrawChartWindows") raise(err::DivisionByZero);
  };
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(idle(c));
  // Asks for a second full drawing, in which the painter fails again. Both counts reach 2, yet
  // only one dialog may appear.
  c->Form_Resize();
  ASSERT_TRUE(idle(c));
  EXPECT_EQ(std::count(log.begin(), log.end(), "DrawChartWindows"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "DrawRadar"), 2);
  ASSERT_EQ(reports.dialogs().size(), 1u);
  EXPECT_TRUE(reports.reported("Chart: RedrawTimer_Timer", err::DivisionByZero));
  EXPECT_TRUE(c->redrawTimer()->isActive());
}

TEST_F(ChartWindowTest, DocumentFailureIsReportedOnceAndTheChartStillDraws) {
  LoadRequest r = request("NONE.PRO");
  PriceSeries s;
  // Five bars against three dates make the document raise while it is set up; the series is passed
  // in directly, so no file is needed.
  s.resize(5);
  s.dates.resize(3);  // fewer dates than bars
  const int before = ChartCounter;
  CreateNewChart(r, s, 0);
  EXPECT_TRUE(reports.reported("Chart: InitChartData", err::SubscriptOutOfRange));
  // A chart whose document failed does not use up a chart number.
  EXPECT_EQ(ChartCounter, before);
  // The chart without bars still draws and stays quiet.
  Chart* c = newestChart();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(idle(c));
  EXPECT_EQ(reports.dialogs().size(), 1u);
}

TEST_F(ChartWindowTest, TitleBarButtonsAndDragsChangeTheLayout) {
  dir.write("ACME.PRO", test::krDaily(30));
  SaveSetting("CHTProperties", "ShowTitleBars", "1");
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  const int width = c->titleBar(3)->width();
  // The clicks below are placed from the right end of the bar, at width - 1 and width - 20, so it
  // must have room for both buttons.
  ASSERT_GT(width, 40);
  EXPECT_TRUE(c->titleBar(3)->isVisible());

  // Maximise AC, then restore: exactly the layout before.
  const InnerWindowLayout before = c->document().layout;
  // The last pixel of the bar belongs to the maximise button. The same click restores the layout
  // when the pane is already maximised.
  c->TitleBar_MouseDown(4, width - 1);
  ASSERT_TRUE(idle(c));
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(c->innerWindow(k)->isVisible(), k == 4) << k;
  c->TitleBar_MouseDown(4, width - 1);
  ASSERT_TRUE(idle(c));
  EXPECT_EQ(c->document().layout.IWVisible, before.IWVisible);
  EXPECT_EQ(c->document().layout.IWHeight, before.IWHeight);

  // Minimise AO: price and AC share its room.
  c->TitleBar_MouseDown(3, width - 20);
  ASSERT_TRUE(idle(c));
  EXPECT_FALSE(c->innerWindow(3)->isVisible());

  // Drag AC's title bar onto the price pane: AC moves to the top.
  c->TitleBar_DragDrop(1, 4);
  ASSERT_TRUE(idle(c));
  EXPECT_LT(c->innerWindow(4)->y(), c->innerWindow(1)->y());
  EXPECT_EQ(c->titleBar(4)->y(), 8);  // the first slot starts 8 px down
  // Onto the date strip: nothing changes.
  const std::vector<int32_t> order = c->document().layout.IWDisplayOrder;
  // The target comes first and the dragged pane second: the price pane (1) is dropped on the strip
  // (0), which has no place in the pane order.
  c->TitleBar_DragDrop(0, 1);
  EXPECT_EQ(c->document().layout.IWDisplayOrder, order);

  // Saved as the default, the next chart opens with this layout.
  c->saveCHTProperties();
  EXPECT_EQ(GetSetting("CHTProperties", "CustomWindowConfig"), "1");
  Chart* next = open(request("ACME.PRO"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->document().layout.IWDisplayOrder, order);
  // Not only the order is stored: AO, minimised above, stays hidden in the new chart.
  EXPECT_FALSE(next->innerWindow(3)->isVisible());
}

TEST_F(ChartWindowTest, WatchReloadsOnlyAChangedFileAndKeepsTheVisibleDates) {
  dir.write("ACME.PRO", test::krDaily(60));
  Chart* c = open(request("ACME.PRO", 20));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->watchTimer()->isActive());
  // Far too long to wait for, so the test calls the timer's handler itself.
  EXPECT_EQ(c->watchTimer()->interval(), 32000);
  // Goes up by one with each reload, which tells a real reload from a check that found nothing to
  // do.
  const uint64_t loaded = c->view().dataGeneration;
  // Stamped at load: an unchanged file is not reloaded.
  c->ChkSourceFileTimer_Timer();
  EXPECT_EQ(c->view().dataGeneration, loaded);

  // New bars: a chart showing its newest bar shows the new newest bar.
  dir.write("ACME.PRO", test::krDaily(65));
  c->ChkSourceFileTimer_Timer();
  EXPECT_EQ(c->view().dataGeneration, loaded + 1);
  EXPECT_EQ(c->document().NumBars(), 65);
  // The first visible bar stays at 41 while the last moves from 60 to 65, so the view grows from
  // 20 to 25 bars instead of sliding along.
  EXPECT_EQ(CDbl(c->document().ppv[ppv::FirstVisibleBar]), 41);
  EXPECT_EQ(CDbl(c->document().ppv[ppv::LastVisibleBar]), 65);
  EXPECT_TRUE(c->watchTimer()->isActive());
  ASSERT_TRUE(idle(c));

  // Scrolled back into history, a rewrite with a new time stamp keeps the
  // dates shown.
  c->document().ppv[ppv::FirstVisibleBar] = int32_t{10};
  // Bar 30 of 65 is not the newest, so the reload must not pull the view to the end as it did
  // above.
  c->document().ppv[ppv::LastVisibleBar] = int32_t{30};
  const std::string path = dir.path() + "ACME.PRO";
  // Moves the time stamp alone, by a clear five seconds, so the change is noticed whatever the
  // clock resolution of the file system; the contents stay as they were.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  c->ChkSourceFileTimer_Timer();
  EXPECT_EQ(c->view().dataGeneration, loaded + 2);
  EXPECT_EQ(CDbl(c->document().ppv[ppv::FirstVisibleBar]), 10);
  EXPECT_EQ(CDbl(c->document().ppv[ppv::LastVisibleBar]), 30);
  EXPECT_EQ(CDbl(c->document().ppv[lr::ListText2]), 0);  // not an ASCII chart
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartWindowTest, CollectorTickReloadsWhenAnUpdateIsPending) {
  dir.write("ACME.PRO", test::krDaily(40));
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  const uint64_t loaded = c->view().dataGeneration;
  // Nothing is pending yet, so the tick must leave the data alone.
  c->tmrQCollector_Timer();
  EXPECT_EQ(c->view().dataGeneration, loaded);
  CollectorUpdatePending = true;
  dir.write("ACME.PRO", test::krDaily(42));
  c->tmrQCollector_Timer();
  // The tick takes the flag down itself; left set, it would bring on another reload at the next
  // tick.
  EXPECT_FALSE(CollectorUpdatePending);
  EXPECT_EQ(c->document().NumBars(), 42);
}

TEST_F(ChartWindowTest, FailedReloadPutsTheLoadItemsBack) {
  dir.write("ACME.PRO", test::krDaily(40));
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  // Taken before the attempt, because LoadOver puts the new request's items into the document and
  // has to undo that when the load fails.
  const PPV before = c->GetPPV();
  LoadRequest other = request("OTHER.PRO");
  // No reader knows this source, so the load fails before any bars are read.
  other[lr::DataSource] = Variant("ZZ");
  other[lr::SecurityName] = Variant("OTHER");
  c->LoadOver(other);
  EXPECT_EQ(messages, (std::vector<std::string>{": Unknown Data Format!"}));
  // Items 1 to 17 are those a load request fills.
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(c->document().ppv[k], before[k]) << k;
  EXPECT_EQ(c->document().NumBars(), 40);
  EXPECT_TRUE(c->redrawTimer()->isActive());
}

TEST_F(ChartWindowTest, TimeCompressionChangesThePeriodOrKeepsTheBars) {
  dir.write("ACME.PRO", test::krDaily(500));
  Chart* c = open(request("ACME.PRO"));
  ASSERT_NE(c, nullptr);
  // Returns the Index of the ticked period entry, or -1 when none is ticked, so a menu that lost
  // its mark fails the comparison.
  auto checked = [c] {
    for (QAction* a : c->periodMenu()->actions())
      if (a->isChecked()) return a->property("Index").toInt();
    return -1;
  };
  EXPECT_EQ(checked(), 2);
  EXPECT_EQ(c->periodButton()->property("Letter").toString(), "D");

  // A multiple other than 1 shows that choosing a new period resets it, rather than carrying
  // three-fold bars over to weeks.
  c->document().ppv[ppv::PeriodsPerBar] = int32_t{3};
  c->MnuTimePeriod_Click(3);
  EXPECT_EQ(CStr(c->document().ppv[ppv::Period]), "w");
  EXPECT_EQ(CDbl(c->document().ppv[ppv::PeriodsPerBar]), 1);
  // Far fewer than the 500 daily bars: 500 / 7 is about 72 weeks.
  EXPECT_LT(c->document().NumBars(), 80);
  EXPECT_EQ(CDbl(c->document().ppv[ppv::LastVisibleBar]), c->document().NumBars());
  EXPECT_EQ(checked(), 3);
  EXPECT_EQ(c->periodButton()->property("Letter").toString(), "W");
  ASSERT_TRUE(idle(c));

  // 500 days are two calendar years: too few for yearly bars.
  const PPV before = c->GetPPV();
  // Taken after the switch to weeks, so the refused switch must return to weekly bars, not to the
  // daily ones first loaded.
  const int bars = c->document().NumBars();
  c->MnuTimePeriod_Click(6);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Time Period Error: Not enough data points to display in this time format."}));
  for (int k : {10, 12, 15, 16}) EXPECT_EQ(c->document().ppv[k], before[k]) << k;
  EXPECT_EQ(c->document().NumBars(), bars);
  EXPECT_EQ(checked(), 3);
  EXPECT_TRUE(c->redrawTimer()->isActive());
  EXPECT_TRUE(reports.dialogs().empty());
}

}  // namespace
}  // namespace hv


namespace hv {
namespace {

TEST_F(ChartWindowTest, PointerFeedsTheDataWindowAndTheOrderSummaryThroughTheirTimers) {
  dir.write("ACME.PRO", test::krDaily(60));
  // The panes' mouse is the interaction's, which the factory attaches.
  installChartAttachment(attachChartInteraction);
  Chart* c = open(request("ACME.PRO", 20));
  // Taken out again at once, so that charts opened by later tests do not get the interaction.
  installChartAttachment({});
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(idle(c));
  SideWindowHooks& hooks = sideWindowHooks();
  const SideWindowHooks old = hooks;
  std::vector<DataWindowPoint> points;
  std::vector<std::string> summaries;
  // Both side windows count as shown, since the point and summary updates are meant for visible
  // windows.
  hooks.dataWindowShown = [] { return true; };
  hooks.brokerWindowShown = [] { return true; };
  hooks.updateDataWindow = [&](const ChartDocument&, const DataWindowPoint& p) { points.push_back(p); };
  hooks.showBrokerText = [&](const BrokerText& t) { summaries.push_back(t.caption); };

  // Sends the event straight to the widget, so the result does not depend on where the real
  // pointer is.
  const auto move = [](QWidget* w, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  // The price pane in bar units: x 44.6 is over bar 45 (41 to 60 shown).
  SurfaceWidget* pane = c->innerWindow(1);
  // One bar unit per pixel, starting at 40.5: x 4.1 becomes 44.6 and x 4.2 becomes 44.7, and both
  // round to bar 45.
  pane->surface().Scale(40.5, 200, 40.5 + pane->width(), 100);
  move(pane, QPointF(4.1, 10));
  move(pane, QPointF(4.2, 12));  // the same bar: one summary only
  ASSERT_TRUE(pumpUntil([&] { return !summaries.empty(); }, 3000));
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back().bar, 45);
  EXPECT_EQ(points.back().mouseWindowIndex, 1);
  EXPECT_NE(summaries.back().find("Kestrova Signal Summary for"), std::string::npos);
  // Leaves the timers 400 ms more, enough to reveal a second summary if the second move over bar
  // 45 had asked for one.
  pumpUntil([] { return false; }, 400);
  EXPECT_EQ(summaries.size(), 1u);

  // Over the chart's background there is no bar: the values are cleared.
  move(c->findChild<QWidget*>("CHTBackGround"), QPointF(1, 1));
  // Bar 0 stands for no bar. The list was asserted to be filled above, so back() is valid from the
  // first check on.
  EXPECT_TRUE(pumpUntil([&] { return points.back().bar == 0; }, 2000));
  hooks = old;
}

}  // namespace
}  // namespace hv
