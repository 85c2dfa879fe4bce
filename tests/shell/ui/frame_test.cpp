// The frame: its placement, the second instance, the close request and the
// ordered shut-down that unloads every window.
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QLabel>
#include <QMenuBar>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <csignal>

#include "data/chart_api.h"
#include "platform/qt/frame_icon.h"
#include "shell/frame_placement.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/termination_signals.h"
#include "shell_fixture.h"
#include "support/null_chart.h"

namespace hv {
namespace {

// A chart window as the frame sees it: it saves its settings when it
// unloads, and refuses to close while it is busy drawing.
class FakeChart : public testing::NullChart {
 public:
  bool ChartBusy() override { return busy; }
  bool isClosed() const override { return closed; }
  // Set by a test to make the window refuse its close event.
  bool busy = false;
  bool closed = false;
};

// Pairs a widget with a FakeChart and writes its unloading into the test's log. The log is held by
// reference, so it must outlive the window.
class FakeChartWindow : public QWidget, public ChartWindowLink {
 public:
  FakeChartWindow(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
    setObjectName("Chart");
  }
  std::shared_ptr<ChartApi> chartApi() override { return api; }
  // Shared, so a test or the frame can hold the chart beyond the window's life; activeChart() is
  // compared with this very pointer.
  std::shared_ptr<FakeChart> api = std::make_shared<FakeChart>();

 protected:
  // A busy chart ignores the request and leaves no trace. Otherwise the chart is marked closed,
  // its setting is saved and the unloading is logged, so a log entry means the setting has been
  // written.
  void closeEvent(QCloseEvent* e) override {
    if (api->busy) {
      e->ignore();
      return;
    }
    api->closed = true;
    SaveSetting("CHTProperties", name_, "saved");
    log_.push_back("unload " + name_);
    e->accept();
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Swaps the services used at shut-down for entries in one shared log, so the tests can compare the
// order of the steps as a list. The replaced end of the program adds "end", which marks a finished
// shut-down and keeps the test process running.
class FrameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ShellServices& s = shellServices();
    s.unregisterCollector = [this] { log.push_back("unregister collector"); };
    s.destroyMessageWindow = [this] { log.push_back("destroy message window"); };
    s.closeGuidedTour = [this] { log.push_back("close tour"); };
    s.unloadDataWindow = [this] { log.push_back("unload data window"); };
    frame = new MainWindow;
    frame->setEndProgram([this] { log.push_back("end"); });
    // A short grace time, so the test with a chart that refuses to close does not wait long.
    frame->setChartCloseGraceMs(100);
  }

  void TearDown() override {
    // Null when a test has deleted the frame itself, which makes this a harmless delete.
    delete frame.data();
    ShellTest::TearDown();
  }

  FakeChartWindow* addChart(const std::string& name) {
    auto* w = new FakeChartWindow(name, log);
    // addSubWindow wraps the widget in a QMdiSubWindow that becomes its parent, so tests reach the
    // sub-window through parentWidget().
    frame->mdiArea()->addSubWindow(w)->show();
    return w;
  }

  std::vector<std::string> log;
  QPointer<MainWindow> frame;
};

TEST_F(FrameTest, LoadBuildsTheFrame) {
  ASSERT_TRUE(frame->MDIForm_Load());
  EXPECT_EQ(frame->windowTitle(), "Halvane 1.99");
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(frame->isEnabled());
  frame->resize(100, 300);  // never narrower than 3645 twips
  // At 15 twips to the pixel (1440 to the inch, 96 pixels to the inch) 3645 twips are 243 pixels,
  // so the requested 100 is raised to that.
  EXPECT_EQ(frame->width(), 243);
  // The status bar's seven panels with their tooltips.
  auto* bar = frame->findChild<QStatusBar*>("StatusBar1");
  ASSERT_NE(bar, nullptr);
  const char* tips[7] = {"", " Displayed/Total Data Points ", " Date, Time, Open, High, Low, Close, Volume ",
                         " Y Axis Value ", " Current Time ", " Today's Date ", ""};
  // Panels are numbered from 1, the tooltips from 0.
  for (int i = 1; i <= 7; ++i) {
    auto* panel = bar->findChild<QLabel*>(QString("Panel%1").arg(i));
    ASSERT_NE(panel, nullptr) << i;
    EXPECT_EQ(panel->toolTip().toStdString(), tips[i - 1]);
  }
  EXPECT_FALSE(frame->statusPanelText(5).isEmpty()) << "the time";
  frame->setStatusPanelText(7, "Q");
  EXPECT_EQ(frame->statusPanelText(7), "Q");
  // Every panel shows its whole text: a count longer than the panel's
  // design width widens the panel, and a long price in panel 4 never pushes
  // the read-out of a minute bar in panel 3 under it.
  frame->resize(900, 600);
  frame->setStatusPanelText(3, "05-Jan-2024 10:31  O: 1234.25  H: 1236.75  L: 1233.50  C: 1235.00  V: 1234567");
  frame->setStatusPanelText(4, "1234.5678901");
  frame->setStatusPanelText(2, "1400000/1400000");
  // The new widths come from a layout pass that runs with the events, so measuring before it would
  // see the old ones.
  QApplication::processEvents();
  for (int i = 2; i <= 4; ++i) {
    auto* panel = bar->findChild<QLabel*>(QString("Panel%1").arg(i));
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text())) << i;
    // The right edge must lie before the next panel's left edge; for panel 4 that is the clock in
    // panel 5.
    EXPECT_LT(panel->geometry().right(), bar->findChild<QLabel*>(QString("Panel%1").arg(i + 1))->x()) << i;
  }
  // The menus a trader sees, and the tour kept hidden.
  for (const char* name : {"MMnuOpenEOD", "MnuExit", "MMnuy2k", "MMnuShowTips", "MMnuResettAll",
                           "MMnuEnableUpdateChecks", "MMnuUsingHelp", "MMnuContents", "mnuCheckForUpdates", "MMnuAbout"})
    EXPECT_NE(frame->findChild<QAction*>(name), nullptr) << name;
  for (const char* name : {"MMnuOpenEOD", "MnuExit", "MMnuShowTips", "MMnuAbout", "MMnuy2k", "MMnuResettAll",
                           "MMnuEnableUpdateChecks", "MMnuUsingHelp", "MMnuContents", "mnuCheckForUpdates"})
    EXPECT_TRUE(frame->findChild<QAction*>(name)->isEnabled()) << name;
  EXPECT_EQ(frame->findChild<QAction*>("MmnuGTPart3")->text(), "&Words of Orvane");
  // A menu that is not open is never visible itself, so its place in the bar is read from its menu
  // action.
  EXPECT_FALSE(frame->findChild<QMenu*>("MmnuGT")->menuAction()->isVisible());
}

TEST_F(FrameTest, FileOpenAndTheToolbarsOpenButtonShowTheOpenDialog) {
  int shown = 0;
  // Counts the calls instead of opening a dialog, which would block the test.
  shellServices().openOpenDialog = [&] { ++shown; };
  ASSERT_TRUE(frame->MDIForm_Load());
  frame->findChild<QAction*>("MMnuOpenEOD")->trigger();
  auto* strip = frame->findChild<QWidget*>("ToolBox");
  auto* open = frame->findChild<QLabel*>("ToolBarButtons1");
  ASSERT_TRUE(strip && open);
  const QPointF at = QRectF(open->rect()).center();
  // Sends a full press and release for each button. A release reports no button as still held,
  // hence Qt::NoButton there. sendEvent delivers at once, so the count is final after the loop.
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, at, open->mapToGlobal(at), b, b, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, open->mapToGlobal(at), b, Qt::NoButton, {});
    QApplication::sendEvent(open, &press);
    QApplication::sendEvent(open, &release);
  }
  EXPECT_EQ(shown, 2);  // the menu and the left click; not the right click
}

TEST_F(FrameTest, ActiveChartIsTheCurrentChild) {
  EXPECT_EQ(activeChart(), nullptr);
  addChart("A");
  FakeChartWindow* b = addChart("B");
  // Activated explicitly, so the result does not rest on which child the area made active when it
  // was shown.
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
  EXPECT_EQ(activeChart(), b->api);
}

TEST_F(FrameTest, AnotherChartsActivationEmptiesTheBarAndPricePanels) {
  auto* a = qobject_cast<QMdiSubWindow*>(addChart("A")->parentWidget());
  auto* b = qobject_cast<QMdiSubWindow*>(addChart("B")->parentWidget());
  frame->mdiArea()->setActiveSubWindow(a);
  frame->setStatusPanelText(3, "bar of A");
  frame->setStatusPanelText(4, "12.5");
  // Activating the chart that is already active must not blank the panels, since their text still
  // belongs to it.
  frame->mdiArea()->setActiveSubWindow(a);
  EXPECT_EQ(frame->statusPanelText(4), "12.5") << "the same chart again";
  EXPECT_EQ(frame->statusPanelText(3), "bar of A");
  // Both were read on the chart that was active.
  frame->mdiArea()->setActiveSubWindow(b);
  EXPECT_EQ(frame->statusPanelText(4), "");
  EXPECT_EQ(frame->statusPanelText(3), "");
}

TEST_F(FrameTest, OtherWindowsTakeTheFramesIcon) {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  frame->setWindowIcon(QIcon(red));
  // Pixmaps cannot be compared directly, so their images are. The icon is asked for without naming
  // the frame, as other windows do.
  EXPECT_EQ(frameIcon().pixmap(16, 16).toImage(), red.toImage());
  delete frame.data();
  // Once the frame has gone, no icon or some other icon will do, as long as it is not the frame's.
  EXPECT_TRUE(frameIcon().pixmap(16, 16).isNull() || frameIcon().pixmap(16, 16).toImage() != red.toImage());
}

TEST_F(FrameTest, SecondInstanceIsRefused) {
  // Holding the lock file here plays the part of the other program. tryLock(0) does not wait, so a
  // lock already taken fails at once.
  QLockFile other(instanceLockPath());
  ASSERT_TRUE(other.tryLock(0));
  EXPECT_FALSE(frame->MDIForm_Load());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Halvane") << "the program's title, without its version";
  EXPECT_EQ(messages[0].text,
            "A previous instance of this program is already running. Only one instance can be executed at a time.");
  EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
  // Only the end is logged: a refused start goes through none of the shut-down steps.
  EXPECT_EQ(log, std::vector<std::string>{"end"});
  EXPECT_FALSE(frame->isVisible());
  other.unlock();
  EXPECT_TRUE(frame->MDIForm_Load()) << "the lock is free once the other program has gone";
}

TEST_F(FrameTest, PlacementIsReadWithDefaultsAndKeptVisible) {
  // Two screens side by side in twips: the first is 1280 by 960 pixels at 15 twips each, and the
  // second begins at its right edge.
  const std::vector<TwipsRect> screens = {{0, 0, 19200, 14400}, {19200, 0, 15360, 11520}};
  struct Case {
    const char* name;
    // Only these keys are written, so each key left out tests its default.
    std::vector<std::pair<const char*, const char*>> stored;
    TwipsRect rect;
    int state;
  };
  // Two thirds of the first screen, centred: 19200 * 2 / 3 = 12800 wide with (19200 - 12800) / 2 =
  // 3200 on the left, and 9600 high with 2400 above.
  const TwipsRect centred = {3200, 2400, 12800, 9600};
  // A rectangle that cannot be used falls back to the centred one as a whole, while the state is
  // judged by itself and is maximised when missing or unreadable. A size without a position is
  // centred: 6000 by 3000 gives (19200 - 6000) / 2 = 6600 and (14400 - 3000) / 2 = 5700. A width
  // that is merely too small is raised to 3645 and keeps its position.
  const Case cases[] = {
      {"first start", {}, centred, kWindowMaximised},
      {"normal, stored", {{"Left", "300"}, {"Top", "450"}, {"Width", "9000"}, {"Height", "6000"}, {"WindowState", "0"}},
       {300, 450, 9000, 6000}, kWindowNormal},
      {"minimised reads as normal", {{"WindowState", "1"}}, centred, kWindowNormal},
      {"size only: centred on it", {{"Width", "6000"}, {"Height", "3000"}}, {6600, 5700, 6000, 3000}, kWindowMaximised},
      {"on the second screen", {{"Left", "21000"}, {"Top", "600"}, {"Width", "9000"}, {"Height", "6000"}},
       {21000, 600, 9000, 6000}, kWindowMaximised},
      {"off every screen", {{"Left", "-90000"}, {"Top", "600"}, {"Width", "9000"}, {"Height", "6000"}}, centred,
       kWindowMaximised},
      {"title bar above the screen", {{"Left", "0"}, {"Top", "-6000"}, {"Width", "9000"}, {"Height", "6000"}}, centred,
       kWindowMaximised},
      {"no size", {{"Width", "-5"}, {"Height", "6000"}}, centred, kWindowMaximised},
      // Sizes no window can have would reach the window system as garbage.
      {"wider than any window", {{"Left", "0"}, {"Top", "0"}, {"Width", "1E+12"}, {"Height", "6000"}}, centred,
       kWindowMaximised},
      {"taller than any window", {{"Left", "0"}, {"Top", "0"}, {"Width", "9000"}, {"Height", "1E+30"}}, centred,
       kWindowMaximised},
      {"not numbers", {{"Width", "wide"}, {"WindowState", "big"}}, centred, kWindowMaximised},
      {"narrower than the least width", {{"Left", "0"}, {"Top", "0"}, {"Width", "2000"}, {"Height", "6000"}},
       {0, 0, 3645, 6000}, kWindowMaximised},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the row before, whose keys would otherwise fill in for the ones this row leaves out.
    settings().deleteSection("MainProperties");
    for (const auto& [k, v] : c.stored) SaveSetting("MainProperties", k, v);
    const FramePlacement p = readFramePlacement(screens);
    EXPECT_EQ(p.windowState, c.state);
    EXPECT_DOUBLE_EQ(p.rect.left, c.rect.left);
    EXPECT_DOUBLE_EQ(p.rect.top, c.rect.top);
    EXPECT_DOUBLE_EQ(p.rect.width, c.rect.width);
    EXPECT_DOUBLE_EQ(p.rect.height, c.rect.height);
  }
}

TEST_F(FrameTest, ExitShowsTheClosingWindowThenUnloadsEveryWindowInOrder) {
  // State 0 is a normal window. The numbers are multiples of 15 twips, that is 100, 80, 600 and
  // 400 pixels, so they can pass through whole pixels and come back unchanged.
  SaveSetting("MainProperties", "WindowState", "0");
  SaveSetting("MainProperties", "Left", "1500");
  SaveSetting("MainProperties", "Top", "1200");
  SaveSetting("MainProperties", "Width", "9000");
  SaveSetting("MainProperties", "Height", "6000");
  ASSERT_TRUE(frame->MDIForm_Load());
  // Turned on so that the saved tool modes differ: a mode that is on is stored as -1, one that is
  // off as 0.
  CrossHairMode = true;
  addChart("A");
  addChart("B");
  auto* splash = new SplashWindow;  // loaded, hidden
  // The window may be deleted or just hidden by the shut-down, so it is watched through a
  // QPointer, and the test deletes what is left of it.
  QPointer<SplashWindow> splashAlive = splash;
  auto* dialog = new QWidget(nullptr, Qt::Window);
  dialog->setObjectName("frmLoadWindow");
  // Closing this window also deletes it, so its QPointer shows whether the shut-down reached it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
  QPointer<QWidget> dialogAlive = dialog;

  bool exitWindowShown = false;
  // Set before the exit command, because the closing window holds that call until its button is
  // clicked.
  onNextModal([&](QWidget* w) {
    exitWindowShown = w->objectName() == "frmExit";
    frame->close();  // a second close while the closing window is up changes nothing
    // Nothing may be unloaded while the closing window still waits for its button.
    EXPECT_TRUE(log.empty());
    w->findChild<QPushButton*>("cmdExit")->click();
  });
  frame->MnuExit_Click();
  // Deletions asked for with deleteLater are carried out here, so that the pointers checked below
  // are up to date.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_TRUE(exitWindowShown);
  // The tour gives the settings back after the charts saved theirs.
  const std::vector<std::string> expected = {"unregister collector", "destroy message window", "unload data window",
                                             "unload A",             "unload B",               "close tour",
                                             "end"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
  EXPECT_FALSE(dialogAlive);
  EXPECT_TRUE(!splashAlive || !splashAlive->isVisible());
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(GetSetting("CHTProperties", "A", ""), "saved");
  // The normal placement comes back as it was restored, in twips; and the
  // tool modes.
  EXPECT_EQ(GetSetting("MainProperties", "WindowState", ""), "0");
  EXPECT_EQ(GetSetting("MainProperties", "Left", ""), "1500");
  EXPECT_EQ(GetSetting("MainProperties", "Top", ""), "1200");
  EXPECT_EQ(GetSetting("MainProperties", "Width", ""), "9000");
  EXPECT_EQ(GetSetting("MainProperties", "Height", ""), "6000");
  EXPECT_EQ(GetSetting("MainProperties", "CrossHairsButtonState", ""), "-1");
  EXPECT_EQ(GetSetting("MainProperties", "ZoomButtonActiveState", ""), "0");
  delete splashAlive.data();
}

TEST_F(FrameTest, MaximisedFrameSavesOnlyItsStateAndABusyChartCannotHoldShutDown) {
  // A value the saving of a maximised frame must leave alone, so the normal placement survives
  // such a session.
  SaveSetting("MainProperties", "Left", "777");
  ASSERT_TRUE(frame->MDIForm_Load());
  frame->setWindowState(Qt::WindowMaximized);
  FakeChartWindow* busy = addChart("Busy");
  busy->api->busy = true;
  QPointer<FakeChartWindow> busyAlive = busy;
  frame->setSystemClosing();  // the session ends: no closing window
  frame->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(log.back(), "end");
  EXPECT_FALSE(busyAlive) << "the busy chart was removed after the grace time";
  // 2 is the stored form of the maximised state.
  EXPECT_EQ(GetSetting("MainProperties", "WindowState", ""), "2");
  EXPECT_EQ(GetSetting("MainProperties", "Left", ""), "777");

  // Shut-down runs once: a further close does nothing more.
  log.clear();
  frame->close();
  EXPECT_TRUE(log.empty());
}

TEST_F(FrameTest, TerminationSignalShutsDownWithoutTheClosingWindow) {
  ASSERT_TRUE(frame->MDIForm_Load());
  closeFrameOnTerminationSignals(*frame);
  addChart("A");
  // Checks every 5 ms for a modal window while events are processed. If one appears, the test
  // fails and the window is closed, so the run does not hang on it.
  QTimer noModal;
  noModal.callOnTimeout([] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << w->objectName().toStdString() << " was shown";
      w->close();
    }
  });
  noModal.start(5);
  // Delivered to this very process. The loop below then processes events until "end" is logged,
  // for at most two seconds, so the shut-down need not be complete when raise() returns.
  std::raise(SIGTERM);
  QElapsedTimer waited;
  waited.start();
  while ((log.empty() || log.back() != "end") && waited.elapsed() < 2000) QApplication::processEvents();
  EXPECT_EQ(log.back(), "end");
  // The chart was unloaded in the regular way and saved its setting, even though a signal ended
  // the program.
  EXPECT_EQ(GetSetting("CHTProperties", "A", ""), "saved");
}

}  // namespace
}  // namespace hv
