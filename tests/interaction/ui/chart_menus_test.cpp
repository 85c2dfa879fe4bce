// The chart's menu bar: its items, the commands behind them, and closing.
#include "interaction/ui/chart_menus.h"

#include <QFile>

#include "chart/redraw_scheduler.h"
#include "interaction/ui/chart_interaction_fixture.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

class ChartMenusTest : public ChartInteractionTest {
 protected:
  void SetUp() override {
    ChartInteractionTest::SetUp();
    oldMessages_ = installMessageHandler([this](const MessageRequest& r) {
      messages.push_back(r);
      return MsgResult::No;
    });
  }
  void TearDown() override {
    installMessageHandler(std::move(oldMessages_));
    ChartInteractionTest::TearDown();
  }
  static ChartMenuBar* bar(Chart* c) { return chartInteraction(*c)->menuBar(); }
  // The menu's items as "caption[shortcut]{check}", separators as "-".
  static QString listing(QMenu* m) {
    QStringList out;
    for (QAction* a : m->actions()) {
      if (!a->isVisible()) continue;
      QString s = a->isSeparator() ? "-" : a->text();
      if (!a->shortcut().isEmpty()) s += "[" + a->shortcut().toString() + "]";
      if (a->isCheckable()) s += "{check}";
      out << s;
    }
    return m->title() + ": " + out.join("|");
  }

  std::vector<MessageRequest> messages;

 private:
  MessageHandler oldMessages_;
};

TEST_F(ChartMenusTest, MenuBarHoldsEveryItemWithItsShortcutsAndChecks) {
  chartCommandHooks().openTourPart = [](int) {};
  chartCommandHooks().tourParts = [] {
    std::vector<ChartCommandHooks::TourPart> parts;
    for (int i = 1; i <= 8; ++i) parts.push_back({"Part &" + std::to_string(i), i != 3});
    return parts;
  };
  Chart* c = open(100, 100);
  ASSERT_NE(c, nullptr);
  QStringList menus;
  for (QMenu* m : c->menuBarMenus()) menus << listing(m);
  EXPECT_EQ(menus.join("\n").toStdString(),
            "&File: &Open...[Ctrl+O]|&Export...|-|&Close[Ctrl+W]|Close &All|-|&Print ...[Ctrl+P]|"
            "Print in &Color{check}|-|E&xit[Ctrl+Q]\n"
            "&Edit: Set Chart &Properties...|Set &Indicator Properties...|-|&Save Layout as Default|"
            "Set &Tick Size...|Set N&on-Decimal...|Set &Load Multiplier...|Set &Y2k Time Slice...\n"
            "&View: &All InnerWindows|&Broker Instructions Window{check}|Cross &Hairs{check}|&Data Window{check}|"
            "&Next Favorites|&Radar Chart{check}|&Tips Window\n"
            "&Tools: &Restore Factory Defaults\n"
            "&Window: &Cascade|&Stack|Col&umns|-|&Arrange Icons\n"
            "&Help: &Using Help ...|-|&Contents|Guided Tour|-|&About\n"
            "&Guided Tour: Part &1|Part &2|Part &4|Part &5|Part &6|Part &7|Part &8|-|&Close");
}

TEST_F(ChartMenusTest, ChecksFollowTheFlagsAndColourPrintingIsStored) {
  Chart* c = open(100, 50);
  ASSERT_NE(c, nullptr);
  ChartMenuBar* b = bar(c);
  // "Print in Color": the stored text, letter case ignored.
  SaveSetting("MainProperties", "ColorPrinter", "TRUE");
  b->mnuFile_Click();
  EXPECT_TRUE(b->action("mnucolprint")->isChecked());
  b->mnucolprint_Click();
  EXPECT_FALSE(b->action("mnucolprint")->isChecked());
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter"), "False");
  b->action("mnucolprint")->trigger();
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter"), "True");

  // View: the windows' and tools' flags; a click presses the frame's button.
  std::vector<int> pressed;
  chartCommandHooks().pressToolbarButton = [&](int i) { pressed.push_back(i); };
  sideWindowHooks().dataWindowShown = [] { return true; };
  crossHairs = true;
  b->MnuView_Click();
  EXPECT_TRUE(b->action("MnuDataWindow")->isChecked());
  EXPECT_FALSE(b->action("MnuBrokerWindow")->isChecked());
  EXPECT_TRUE(b->action("MnuCrossHairs")->isChecked());
  EXPECT_TRUE(b->action("MnuDisplayRadarChart")->isChecked());
  for (const char* name : {"MnuBrokerWindow", "MnuCrossHairs", "MnuDataWindow"}) b->action(name)->trigger();
  EXPECT_EQ(pressed, (std::vector<int>{6, 5, 3}));
  EXPECT_TRUE(b->action("MnuDataWindow")->isChecked()) << "the mark waits for the next opening";

  // The radar switch: item 18 and a redraw without it.
  ASSERT_TRUE(c->radar()->isVisible());
  b->action("MnuDisplayRadarChart")->trigger();
  EXPECT_FALSE(ppvFlagSet(c->document().ppv[ppv::ShowRadar]));
  EXPECT_FALSE(b->action("MnuDisplayRadarChart")->isChecked());
  ASSERT_TRUE(idle(c));
  EXPECT_FALSE(c->radar()->isVisible());
  b->MnuDisplayRadarChart_Click();
  EXPECT_TRUE(ppvFlagSet(c->document().ppv[ppv::ShowRadar]));
  ASSERT_TRUE(idle(c));
  EXPECT_TRUE(c->radar()->isVisible());
  // The radar's own pop-up hides it; the View mark follows at the next opening.
  c->MnuHideRadarChart_Click();
  b->MnuView_Click();
  EXPECT_FALSE(b->action("MnuDisplayRadarChart")->isChecked());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartMenusTest, CommandsReachTheFrameTheDialogsAndThePrinter) {
  std::vector<std::string> calls;
  ChartCommandHooks& h = chartCommandHooks();
  auto record = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  h.openOpenDialog = record("open");
  h.exitProgram = record("exit");
  h.setY2k = record("y2k");
  h.showTips = record("tips");
  h.resetAll = record("reset");
  h.showContents = record("contents");
  h.showAbout = record("about");
  h.closeTour = record("tour close");
  h.openTourPart = [&](int i) { calls.push_back("tour " + std::to_string(i)); };
  h.arrangeWindows = [&](int mode) { calls.push_back("arrange " + std::to_string(mode)); };
  h.openChartPropertiesOnTab = [&](Chart&, int tab) { calls.push_back("chart tab " + std::to_string(tab)); };
  h.openIndicatorPropertiesOnTab = [&](Chart&, int tab) { calls.push_back("indicators tab " + std::to_string(tab)); };
  h.printWithSetup = [&](Chart&) {
    calls.push_back(ColorPrinting ? "print in colour" : "print in black");
    return true;
  };
  SaveSetting("Indicators", "Tab", "3");
  SaveSetting("MainProperties", "ColorPrinter", "True");
  ColorPrinting = false;
  Chart* c = open(100, 50);
  ASSERT_NE(c, nullptr);
  ChartMenuBar* b = bar(c);
  for (const char* name : {"MnuOpenEOD", "mnuPrint", "MnuchartProperties", "MNUovMIndicators", "Mnuy2k",
                           "MnuShowTips", "MnuResetAll", "MnuCascade", "MnuStack", "MnuColumns", "MnuArrangeIcons",
                           "mnuHelpContents", "MnuAbout", "mnuGTClose", "MnuExit"})
    b->action(name)->trigger();
  b->action("mnuGTPart", 4)->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "print in colour", "chart tab 0", "indicators tab 3", "y2k",
                                             "tips", "reset", "arrange 0", "arrange 1", "arrange 2", "arrange 3",
                                             "contents", "about", "tour close", "exit", "tour 4"}));
  // The guided tour lives in the chart's menu; Help says where.
  b->action("mnuHelpGT")->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "");
  EXPECT_NE(messages[0].text.find("Guided Tour menu"), std::string::npos);
  EXPECT_EQ(messages[0].text.find("START"), std::string::npos);
  // "&All InnerWindows" shows every pane of the layout again.
  const int all = countVisibleIW(c->document().layout);
  c->MnuHIW_Click(3);
  ASSERT_EQ(countVisibleIW(c->document().layout), all - 1);
  b->action("MnuFAIW")->trigger();
  EXPECT_EQ(countVisibleIW(c->document().layout), all);
  EXPECT_TRUE(reports.dialogs().empty());
}

// "Indicator Properties..." from the Edit menu and from the pane's pop-up
// open the remembered tab; a remembered text that names no tab opens the
// "&General" tab instead of failing or falling to another tab.
TEST_F(ChartMenusTest, IndicatorPropertiesOpenTheRememberedTabOrTheGeneralTab) {
  std::vector<int> tabs;
  chartCommandHooks().openIndicatorPropertiesOnTab = [&](Chart&, int tab) { tabs.push_back(tab); };
  Chart* chart = open(100, 50);
  ASSERT_NE(chart, nullptr);
  struct Case {
    const char* stored;
    int tab;
  };
  const Case cases[] = {{"4", 4}, {"abc", 7}, {"99", 7}, {"2.5", 7}, {"-1", 7}, {"", 7}};
  for (const Case& c : cases) {
    SaveSetting("Indicators", "Tab", c.stored);
    tabs.clear();
    bar(chart)->action("MNUovMIndicators")->trigger();
    action(chartInteraction(*chart)->chartMenu(), "MnuOVIndicators")->trigger();
    EXPECT_EQ(tabs, (std::vector<int>{c.tab, c.tab})) << c.stored;
  }
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartMenusTest, WindowMenuListsTheChildrenAndActivatesOne) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  mdi = &area;
  Chart* first = open(60, 60);
  Chart* second = open(80, 80);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The list marks the chart the frame answers as active.
  ActiveChartFn old = installActiveChartLookup([&area]() -> std::shared_ptr<ChartApi> {
    QMdiSubWindow* sub = area.currentSubWindow();
    auto* link = sub ? dynamic_cast<ChartWindowLink*>(sub->widget()) : nullptr;
    return link ? link->chartApi() : nullptr;
  });
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
  ChartMenuBar* b = bar(second);
  b->MnuWindow_Click();
  b->MnuWindow_Click();  // built anew each time, never piling up
  QList<QAction*> listed;
  for (QMenu* m : second->menuBarMenus())
    for (QAction* a : m->actions())
      if (a->objectName() == "MnuWindowList") listed << a;
  ASSERT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed[0]->text().startsWith("&1 "));
  EXPECT_FALSE(listed[0]->isChecked());
  EXPECT_TRUE(listed[1]->isChecked());
  listed[0]->trigger();
  EXPECT_EQ(area.currentSubWindow()->widget(), first);
  installActiveChartLookup(std::move(old));
  mdi = nullptr;
}

TEST_F(ChartMenusTest, CloseWaitsForNothingAndCloseAllAsksEachChartOnce) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  mdi = &area;
  // The busy chart is the first one asked.
  QPointer<Chart> busy = open(80, 80);
  QPointer<Chart> a = open(60, 60);
  QPointer<Chart> b = open(70, 70);
  ASSERT_TRUE(a && b && busy);

  // "&Close" while the chart draws does nothing and shows nothing.
  busy->view().IWRedrawPending[1] = kPending;
  ASSERT_TRUE(busy->ChartBusy());
  bar(busy)->mnuClose_Click();
  EXPECT_FALSE(busy->isClosed());
  EXPECT_FALSE(busy->closeRequested());
  // Close All from a busy chart does nothing either.
  bar(busy)->MnuCloseAll_Click();
  EXPECT_FALSE(busy->closeRequested());
  EXPECT_FALSE(a->isClosed());

  // From an idle chart: every chart is asked once. The busy one (its drawing
  // held back until asked) defers and closes itself once its drawing is
  // done; Close All does not wait for it.
  ASSERT_TRUE(idle(a));
  busy->view().IWRedrawPending[1] = kPending;
  busy->redrawTimer()->stop();
  ASSERT_TRUE(busy->ChartBusy());
  ASSERT_FALSE(a->ChartBusy());
  QElapsedTimer t;
  t.start();
  bar(a)->MnuCloseAll_Click();
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_TRUE(!a || a->isClosed());
  EXPECT_TRUE(!b || b->isClosed());
  EXPECT_TRUE(!busy || busy->isClosed() || busy->closeRequested());
  EXPECT_TRUE(pumpUntil([&] { return !busy || busy->isClosed(); }));
  EXPECT_TRUE(pumpUntil([&] { return area.subWindowList().isEmpty(); }));
  // "&Close" of an idle chart closes it.
  Chart* last = open(50, 50);
  ASSERT_NE(last, nullptr);
  ASSERT_TRUE(idle(last));
  bar(last)->mnuClose_Click();
  EXPECT_TRUE(pumpUntil([&] { return area.subWindowList().isEmpty(); }));
  EXPECT_TRUE(reports.dialogs().empty());
  mdi = nullptr;
}

}  // namespace
}  // namespace hv
