// The frame's menus, help and guided tour, the version check against a
// local web server, and the data-collector link with a fake collector.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>

#include <atomic>
#include <map>
#include <thread>
#include <unistd.h>

#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "data/chart_api.h"
#include "interaction/ui/chart_interaction.h"
#include "platform/qt/qt_collector_link.h"
#include "platform/qt/qt_help.h"
#include "shell/ui/version_check.h"
#include "shell/frame_commands.h"
#include "shell/ui/frame_links.h"
#include "shell/ui/main_window.h"
#include "shell_fixture.h"
#include "support/null_chart.h"

namespace hv {
namespace {

// Runs the event loop until done() holds or ms milliseconds have passed, each pass capped at 20
// ms. Sockets and timers of the test's own thread only move while events are processed, so a plain
// sleep would stall them. The result comes from one more call of done(), which lets a condition
// that turned true in the last pass still count; done() must therefore bear being called again
// after it has held.
template <typename F>
bool waitFor(F done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Answers every GET with the body given, or never answers when silent.
class LocalWebServer : public QObject {
 public:
  QByteArray body;
  int status = 200;
  // When set, a request is read and dropped without an answer or a count, and the connection stays
  // open, so the client can only run into its own time limit.
  bool silent = false;
  int requests = 0;
  LocalWebServer() {
    // With no port given the system picks a free one, so test runs cannot collide; url() and
    // host() ask the server for it afterwards.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // One newConnection signal may stand for several waiting connections, so the loop takes them
      // until none is left.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        // The socket is also the context of its handler, so the connection ends with the socket.
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // A GET carries no body, so the blank line after the headers ends the request. The path
          // is not looked at: whichever address is asked for gets the same body.
          if (!s->readAll().contains("\r\n\r\n") || silent) return;
          ++requests;
          // The length is taken from the current body, so tests may change body between requests,
          // and an empty one still makes a complete answer.
          s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          // Closes only after the pending bytes are written, which keeps the promise of the
          // "Connection: close" header.
          s->disconnectFromHost();
        });
      }
    });
  }
  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/webvrchk/vercheck.xml";
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }

 private:
  QTcpServer server_;
};

// Server and client share one thread here: the server can answer only because events are processed
// while runUpdateCheck waits. The table covers the reading of the XML; the steps after it cover
// the address, the HTTP status and the time limit.
TEST(UpdateCheck, OutcomesAgainstALocalServer) {
  LocalWebServer web;
  // Each row gives the served document and the expected result. Code 0 goes with the rows that end
  // without an error. Against 1.99.1, version 1.99.2 is newer, while 1.99.1 itself and 1.2 both
  // count as no update.
  struct Case {
    const char* name;
    QByteArray body;
    UpdateOutcome outcome;
    int code;
  } cases[] = {
      {"newer", R"(<webvercheck version="1.99.2" downloadURL="https://example.com/get" abstract="a">Fixes.</webvercheck>)",
       UpdateOutcome::Available, 0},
      {"same", R"(<webvercheck version="1.99.1" downloadURL="" abstract=""/>)", UpdateOutcome::Unavailable, 0},
      {"older", R"(<webvercheck version="1.2"/>)", UpdateOutcome::Unavailable, 0},
      {"malformed", "<webvercheck version=\"2\">", UpdateOutcome::Error, kUpdateBadXml},
      {"no version", "<webvercheck/>", UpdateOutcome::Error, kUpdateNoVersion},
      {"entity declarations", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><webvercheck version=\"9\">&e;</webvercheck>",
       UpdateOutcome::Error, kUpdateBadXml},
  };
  for (const Case& c : cases) {
    web.body = c.body;
    const UpdateResult r = runUpdateCheck(web.url(), 3000);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(r.errorCode, c.code) << c.name;
    if (c.outcome == UpdateOutcome::Available) {
      EXPECT_EQ(r.file.customData, "Fixes.");
      EXPECT_EQ(r.file.downloadURL, "https://example.com/get");
    }
  }
  web.body = R"(<webvercheck version="2.0" downloadURL="file:///tmp/x.exe"/>)";
  EXPECT_EQ(runUpdateCheck(web.url(), 3000).file.downloadURL, "") << "a non-http download address is refused";
  // The body is still the well-formed one from the step before, so the error can come from the
  // status alone.
  web.status = 404;
  EXPECT_EQ(runUpdateCheck(web.url(), 3000).errorCode, kUpdateFileNotFound);

  // The status goes back to 200 so that silence is the only cause of the next failure. The limit
  // is 300 ms; the bound of 2500 ms leaves room for a slow machine.
  web.status = 200;
  web.silent = true;
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(runUpdateCheck(web.url(), 300).errorCode, kUpdateNoConnection);
  EXPECT_LT(t.elapsed(), 2500) << "the time limit holds";
  const int before = web.requests;
  EXPECT_EQ(runUpdateCheck("file:///etc/hostname", 300).errorCode, kUpdateFileNotFound);
  EXPECT_EQ(web.requests, before);
}

// Stands in for the active chart in the tour test: busy decides what ChartBusy answers, and
// closeAll counts how often the tour asked for the charts to be closed.
class FakeTourChart : public testing::NullChart {
 public:
  bool busy = false;
  int closeAll = 0;
  bool ChartBusy() override { return busy; }
  void MnuCloseAll_Click() override { ++closeAll; }
};

// Gives each test a new frame that has not been through MDIForm_Load. The base fixture is set up
// first and torn down last, so the frame lives wholly inside it. GuidedTourActive is shared by all
// tests, so it is cleared on both sides and a failing tour test cannot affect the next one.
class FrameMenusTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    GuidedTourActive = false;
    frame = new MainWindow;
    // Replaces the program's end with nothing, so a closing frame cannot end the test process.
    frame->setEndProgram([] {});
  }
  void TearDown() override {
    GuidedTourActive = false;
    // The QPointer turns null if the frame has already been destroyed, and deleting null does
    // nothing.
    delete frame.data();
    ShellTest::TearDown();
  }
  // Runs the action before returning, so a handler for a modal dialog must be in place beforehand.
  // The name must exist, since the pointer is not checked; a disabled action would silently do
  // nothing.
  void trigger(const char* name) { frame->findChild<QAction*>(name)->trigger(); }
  // Copies a help page into the test's directory, so a test can run first without the page and
  // then with it. QFile::copy does not overwrite an existing file.
  void shipPage(const char* name) {
    QFile::copy(QStringLiteral(HALVANE_RESOURCE_DIR "/") + name, dir.filePath(name));
  }
  QPointer<MainWindow> frame;
};

// The rows run in order on one stored setting, so each builds on the last: 150 is accepted but
// stored as 0, 45 is stored as typed, and then both an empty answer and a cancelled 12 leave the
// 45 in place.
TEST_F(FrameMenusTest, Y2kAnswerIsStored) {
  struct Case {
    const char* typed;
    bool accept;
    const char* stored;
  } cases[] = {{"150", true, "0"}, {"45", true, "45"}, {"", true, "45"}, {"12", false, "45"}};
  for (const Case& c : cases) {
    // Set before the trigger, because trigger() returns only once the dialog has been answered.
    onNextModal([&](QWidget* w) {
      auto* box = qobject_cast<QInputDialog*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Year 2000 Time Slice");
      // The long prompt wraps inside a box of ordinary width, all of it shown.
      auto* prompt = box->findChild<QLabel*>();
      ASSERT_NE(prompt, nullptr);
      EXPECT_TRUE(prompt->text().startsWith("Many data feeds"));
      EXPECT_LT(box->width(), 640);
      // heightForWidth is the height the wrapped text needs at the label's present width; a
      // smaller label would cut off lines.
      EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
      box->setTextValue(c.typed);
      c.accept ? box->accept() : box->reject();
    });
    trigger("MMnuy2k");
    EXPECT_EQ(GetSetting("File", "y2k", "unset"), c.stored) << c.typed;
  }
}

TEST_F(FrameMenusTest, FactoryResetAsksFirstAndUpdateChecksToggleTheMark) {
  SaveSetting("Tips", "Show Tips at Startup", "0");
  trigger("MMnuResettAll");  // answered No
  EXPECT_EQ(GetSetting("Tips", "Show Tips at Startup", ""), "0");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Confirm");
  // Two boxes follow: the confirmation takes the Yes, and the report that the reset is complete
  // takes the Ok.
  answers = {MsgResult::Yes, MsgResult::Ok};
  trigger("MMnuResettAll");
  // The fallback comes back, which shows that the key itself is gone and not merely set to another
  // value.
  EXPECT_EQ(GetSetting("Tips", "Show Tips at Startup", "gone"), "gone");
  EXPECT_EQ(messages.back().title, "Reset Complete");

  QAction* checks = frame->findChild<QAction*>("MMnuEnableUpdateChecks");
  EXPECT_TRUE(checks->isChecked());
  trigger("MMnuEnableUpdateChecks");
  EXPECT_FALSE(checks->isChecked());
  EXPECT_EQ(GetSetting("MainProperties", "CheckForUpdates", ""), "False");
}

TEST_F(FrameMenusTest, TradeStationVersionItemShowsOnlyWithAChartAndOpensTheVersionDialog) {
  QAction* item = frame->findChild<QAction*>("MMnuTSVersion");
  ASSERT_NE(item, nullptr);
  auto* tools = frame->findChild<QMenu*>("MMnuTools");
  // The menu is never opened here, so its signal is sent by hand; the item's visibility is brought
  // up to date on it.
  emit tools->aboutToShow();
  EXPECT_FALSE(item->isVisible());
  // A bare widget is enough, so the item depends on an active child window and not on the Chart
  // type. addSubWindow returns the wrapping QMdiSubWindow, which is why the cast below succeeds.
  QWidget* chart = frame->mdiArea()->addSubWindow(new QWidget);
  chart->show();
  frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chart));
  emit tools->aboutToShow();
  EXPECT_TRUE(item->isVisible());
  onNextModal([](QWidget* w) {
    EXPECT_EQ(w->objectName(), "TSOption");
    w->findChild<QRadioButton*>("Opt_1")->setChecked(true);
    w->findChild<QPushButton*>("BtnOK")->click();
  });
  item->trigger();
  // Choosing Opt_1 and pressing OK is stored as 40.
  EXPECT_EQ(GetSetting("File", "ODM Version", ""), "40");
}

TEST_F(FrameMenusTest, TheActiveChartsMenuBarTakesThePlaceOfTheFramesAndGivesItBack) {
  // Joins the captions of the visible menus only, so a hidden menu left in the bar does not show
  // up in the comparison.
  auto captions = [this] {
    QStringList out;
    for (QAction* a : frame->menuBar()->actions())
      if (a->isVisible()) out << a->text();
    return out.join("|");
  };
  // Every shortcut of the bar as shown belongs to one item.
  auto shortcutOwners = [this] {
    // Counts the items holding each shortcut, looking one level deep into the bar's menus. A count
    // of 2 would mean an ambiguous shortcut, for which Qt triggers neither action.
    std::map<std::string, int> owners;
    for (QAction* top : frame->menuBar()->actions())
      if (top->menu())
        for (QAction* a : top->menu()->actions())
          if (!a->shortcut().isEmpty()) ++owners[a->shortcut().toString().toStdString()];
    return owners;
  };
  const QString own = "&File|&Edit|&View|&Tools|&Help";
  EXPECT_EQ(captions().toStdString(), own.toStdString());
  // The charts' stand-ins are gone from the frame's own menus.
  for (const char* gone : {"mnuPrint", "MnuDataWindow", "MnuBrokerWindow"})
    EXPECT_EQ(frame->findChild<QAction*>(gone), nullptr) << gone;
  EXPECT_EQ(shortcutOwners(), (std::map<std::string, int>{{"Ctrl+O", 1}, {"Ctrl+Q", 1}}));

  frame->show();
  // The tour's menu shows where the program installed the tour.
  const ChartCommandHooks oldHooks = chartCommandHooks();
  // A hook that does nothing is enough to make "&Guided Tour" appear in the captions expected
  // below. The hooks are shared state, so the copy taken above is put back at the end.
  chartCommandHooks().openTourPart = [](int) {};
  QPointer<Chart> first = new Chart;
  attachChartInteraction(*first);
  QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(first);
  sub->show();
  frame->mdiArea()->setActiveSubWindow(sub);
  const QString chart = "&File|&Edit|&View|&Tools|&Window|&Help|&Guided Tour";
  EXPECT_EQ(captions().toStdString(), chart.toStdString());
  // Compares the menu objects themselves: two charts carry the same captions, so text could not
  // tell whose menus are shown.
  EXPECT_EQ(frame->menuBar()->actions().first()->menu(), first->menuBarMenus().first());
  EXPECT_EQ(shortcutOwners(),
            (std::map<std::string, int>{{"Ctrl+O", 1}, {"Ctrl+P", 1}, {"Ctrl+Q", 1}, {"Ctrl+W", 1}}));
  // Only the bar shown answers a shortcut: the frame's Ctrl+O is asleep.
  QAction* frameOpen = frame->findChild<QMenu*>("MMnuFile")->actions().first();
  EXPECT_EQ(frameOpen->shortcut(), QKeySequence("Ctrl+O"));
  // The shortcut is still set on the action, but a menu whose own action belongs to no widget is
  // out of reach of shortcut handling.
  EXPECT_TRUE(frame->findChild<QMenu*>("MMnuFile")->menuAction()->associatedObjects().isEmpty());

  // A second chart brings its own menus; closing it gives the first one's back.
  QPointer<Chart> second = new Chart;
  attachChartInteraction(*second);
  QMdiSubWindow* sub2 = frame->mdiArea()->addSubWindow(second);
  sub2->show();
  frame->mdiArea()->setActiveSubWindow(sub2);
  EXPECT_EQ(frame->menuBar()->actions().first()->menu(), second->menuBarMenus().first());
  // Deleting the sub-window deletes the chart inside it together with its menus, so the bar must
  // not go on holding them. Events are then processed, and the first chart is activated explicitly
  // rather than relying on the area to choose it.
  delete sub2;
  QCoreApplication::processEvents();
  frame->mdiArea()->setActiveSubWindow(sub);
  EXPECT_EQ(frame->menuBar()->actions().first()->menu(), first->menuBarMenus().first());
  delete sub;
  // Work posted in one pass may run only in the next, so a few passes are made before the bar is
  // read.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(captions().toStdString(), own.toStdString());
  chartCommandHooks() = oldHooks;
}

TEST_F(FrameMenusTest, WindowCommandsStackLineUpAndArrangeTheChildren) {
  frame->resize(800, 600);
  frame->show();
  QMdiArea* area = frame->mdiArea();
  QList<QMdiSubWindow*> subs;
  for (int i = 0; i < 3; ++i) {
    subs << area->addSubWindow(new QWidget);
    subs.back()->show();
  }
  // Read after the children are shown, so it is the room the arranging really has.
  const QSize room = area->viewport()->size();
  frame->arrangeChildren(1);
  for (int i = 0; i < 3; ++i) {
    // Mode 1 stacks the children in rows. Taking the difference of two rounded edges lets the rows
    // meet without a gap: a room 500 high has edges at 0, 166, 333 and 500, so heights of 166, 167
    // and 167.
    EXPECT_EQ(subs[i]->geometry(), QRect(0, room.height() * i / 3, room.width(),
                                         room.height() * (i + 1) / 3 - room.height() * i / 3));
  }
  frame->arrangeChildren(2);
  // Mode 2 sets them side by side at full height; in a room 800 wide the second child starts at
  // 266.
  EXPECT_EQ(subs[1]->geometry().left(), room.width() / 3);
  EXPECT_EQ(subs[1]->geometry().height(), room.height());
  subs[2]->showMinimized();
  frame->arrangeChildren(3);
  // Mode 3 lines up minimised children along the bottom. QRect's bottom is top + height - 1, so in
  // a room 500 high the lowest row is 499.
  EXPECT_EQ(subs[2]->geometry().bottomLeft(), QPoint(0, room.height() - 1));
  frame->arrangeChildren(0);
  // Mode 0 staggers the children. Only the first two are compared, as the third is still
  // minimised.
  EXPECT_LT(subs[0]->geometry().left(), subs[1]->geometry().left());
}

TEST_F(FrameMenusTest, HelpShowsThePageOrSaysItIsMissing) {
  trigger("MMnuContents");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("hvhelp.html"), std::string::npos);
  // Help is asked for by its .hlp name while the page on disk, and the one named in the message,
  // is the .html file. A missing page must not leave an empty window behind.
  EXPECT_EQ(helpWindow("hvhelp.hlp"), nullptr);
  shipPage("hvhelp.html");
  trigger("MMnuContents");
  QTextBrowser* w = helpWindow("hvhelp.hlp");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->toPlainText().contains("Contents"));
  // Still the one message from the first attempt, so the second one succeeded without a complaint.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(FrameMenusTest, MenuVersionCheckTellsTheResult) {
  LocalWebServer web;
  web.body = R"(<webvercheck version="1.99.1"/>)";
  // The setting holds only host and port; the rest of the address is added by the check, and the
  // local server accepts any path.
  SaveSetting("MainProperties", "UpdateServer", web.host());
  trigger("mnuCheckForUpdates");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Check for Update results...");
  EXPECT_EQ(messages[0].text, "You have the most recent version available (1.99.1) of Halvane.");
  web.body = "not xml";
  trigger("mnuCheckForUpdates");
  EXPECT_EQ(messages.back().text, "XML downloaded could not be parsed by XML parser.");
  EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
}

TEST_F(FrameMenusTest, GuidedTourSetsSettingsAsideAndGivesThemBack) {
  auto chart = std::make_shared<FakeTourChart>();
  // The lookup captures the local chart by reference, so it must be replaced before this test
  // returns.
  auto old = installActiveChartLookup([&] { return chart; });
  shipPage("hvgt.html");
  SaveSetting("CHTProperties", "Colour", "user");

  chart->busy = true;
  frame->MmnuGTPart_Click(2);
  EXPECT_FALSE(GuidedTourActive) << "a busy chart stops the tour";
  chart->busy = false;

  frame->MmnuGTPart_Click(2);
  EXPECT_TRUE(GuidedTourActive);
  EXPECT_EQ(chart->closeAll, 1);
  // While the tour runs the user's value is out of sight, so the fallback is returned.
  EXPECT_EQ(GetSetting("CHTProperties", "Colour", "default"), "default");
  ASSERT_NE(helpWindow("hvgt.hlp"), nullptr);
  EXPECT_TRUE(helpWindow("hvgt.hlp")->isVisible());

  // Written during the tour, so closing the tour must discard it and bring back "user".
  SaveSetting("CHTProperties", "Colour", "tour");
  frame->MmnuGtClose_Click();
  EXPECT_FALSE(GuidedTourActive);
  EXPECT_EQ(GetSetting("CHTProperties", "Colour", ""), "user");
  // The help window is removed by a deferred delete, which has to be delivered by hand before the
  // lookup can find nothing.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(helpWindow("hvgt.hlp"), nullptr);

  // With no chart open the part fails and says so.
  installActiveChartLookup({});
  frame->MmnuGTPart_Click(1);
  EXPECT_FALSE(GuidedTourActive);
  EXPECT_EQ(reports().size(), 1u);
  installActiveChartLookup(old);
}

// A collector on a thread of its own: answers each message with answer and
// records the lines it got.
class FakeCollector {
 public:
  // Serves the given number of connections, one line on each. It needs its own thread because the
  // test's thread is busy inside the link's call while the answer is due. The constructor returns
  // only when listening has succeeded or failed, so the link cannot connect too early.
  FakeCollector(QString name, int exchanges, QByteArray answer) {
    thread_ = std::thread([this, name, exchanges, answer] {
      // Created inside the thread because Qt sockets belong to the thread that makes them; the
      // waitFor... calls below work without an event loop.
      QLocalServer server;
      // A socket file left by an earlier run would make listen() fail on Unix.
      QLocalServer::removeServer(name);
      // Set before started_, so ready() already has its final value when the constructor stops
      // waiting.
      ready_ = server.listen(name);
      started_ = true;
      for (int i = 0; i < exchanges && server.waitForNewConnection(3000); ++i) {
        QLocalSocket* s = server.nextPendingConnection();
        // Ends on a whole line, a hang-up or three seconds without data. In the last two cases an
        // empty line may be recorded.
        while (!s->canReadLine() && s->waitForReadyRead(3000)) {
        }
        lines.push_back(s->readLine().trimmed().toStdString());
        s->write(answer + "\n");
        s->waitForBytesWritten(3000);
        // Gives the peer time to read the answer and hang up before the socket is deleted.
        s->waitForDisconnected(1000);
        delete s;
      }
    });
    while (!started_) std::this_thread::yield();
  }
  ~FakeCollector() { finish(); }
  // Waits for the collector to end; the lines it got.
  const std::vector<std::string>& finish() {
    // The destructor calls this too; joinable() makes the second call harmless.
    if (thread_.joinable()) thread_.join();
    return lines;
  }
  bool ready() const { return ready_; }
  // Filled by the collector's thread without a lock, so read it only after finish() has joined
  // that thread.
  std::vector<std::string> lines;

 private:
  // Started in the constructor's body, when lines and both flags already exist for the thread to
  // use.
  std::thread thread_;
  std::atomic<bool> started_{false};
  std::atomic<bool> ready_{false};
};

TEST(CollectorLink, RegistersAndUnregistersWithTheCollector) {
  // The process number keeps test runs going on side by side from sharing a socket.
  const QString name = QString("hv-test-collector-%1").arg(getpid());
  CollectorLink link(name);
  ASSERT_TRUE(link.createMessageWindow());
  const std::string window = link.messageWindowName().toStdString();
  {
    FakeCollector collector(name, 2, "1");
    ASSERT_TRUE(collector.ready());
    EXPECT_TRUE(link.registerForFileUpdates());
    link.unregisterForFileUpdates();
    EXPECT_EQ(collector.finish(), std::vector<std::string>({"QCOLLECTOR_REGISTER_FOR_FILE_UPDATES 0 " + window,
                                                            "QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES 0 " + window}));
  }
  link.setTimeoutMs(500);
  {
    FakeCollector refusing(name, 1, "0");
    EXPECT_FALSE(link.registerForFileUpdates());
  }
  {
    FakeCollector foreign(name, 1, "1");
    // The fake collector runs as the current user, so expecting the next user number makes it a
    // foreign one.
    link.setPeerUser(getuid() + 1);  // the collector runs as someone else
    EXPECT_FALSE(link.registerForFileUpdates());
    // The link may connect before it finds out whom it reached. The collector then records an
    // empty line, which is as good as no line at all.
    EXPECT_TRUE(foreign.finish().empty() || foreign.finish().front().empty()) << "nothing was sent to it";
  }
  // The expected user is right again and the last collector has gone, so only its absence can
  // cause the failure.
  link.setPeerUser(getuid());
  EXPECT_FALSE(link.registerForFileUpdates()) << "no collector running";
  link.destroyMessageWindow();
  EXPECT_FALSE(link.messageWindowExists());
  link.destroyMessageWindow();  // again: nothing
}

TEST(CollectorLink, AnOverlongLineIsRefusedWholeAndASilentPeerIsDropped) {
  CollectorLink link(QString("hv-test-no-collector-%1").arg(getpid()));
  // Short, so that the silent peer at the end is dropped quickly.
  link.setIdleTimeoutMs(200);
  std::vector<QString> atoms;
  link.setOnAllFilesUpdated([&](const QString& atom) { atoms.push_back(atom); });
  ASSERT_TRUE(link.createMessageWindow());
  // Sends bytes; the answer, and whether the link then dropped the peer.
  auto exchange = [&](const QByteArray& bytes, bool& dropped) {
    QLocalSocket s;
    s.connectToServer(link.messageWindowName());
    EXPECT_TRUE(s.waitForConnected(2000));
    s.write(bytes);
    s.flush();
    QByteArray answer;
    // The link lives in this thread and can answer only while events are processed. A hang-up ends
    // the wait as well, so a refusal does not use up the whole time.
    waitFor([&] {
      answer += s.readAll();
      return answer.contains('\n') || s.state() != QLocalSocket::ConnectedState;
    });
    dropped = s.state() != QLocalSocket::ConnectedState;
    return answer.trimmed();
  };
  // This prefix has 31 bytes, so 992 letters after it make a message of exactly 1,023.
  const QByteArray name = "QCOLLECTOR_ALL_FILES_UPDATED 0 ";
  bool dropped = false;
  // 1,023 bytes before the line end are one message.
  EXPECT_EQ(exchange(name + QByteArray(1023 - name.size(), 'a') + "\r\n", dropped), "0");
  EXPECT_EQ(atoms.size(), 1u);
  // One byte more: refused whole; its tail, a message of its own from byte
  // 1,024 on, is never read as a second one.
  const QByteArray filler = "QCOLLECTOR_FILE_UPDATE 0 " + QByteArray(1023 - 25, 'x');
  // The prefix is 25 bytes and the padding 998. With any other sum the second command would not
  // begin right at the limit, and the next step would test nothing.
  ASSERT_EQ(filler.size(), 1023);
  EXPECT_EQ(exchange(filler + name + "tail\n", dropped), "");
  EXPECT_TRUE(dropped);
  // Had the line been cut at the limit, its tail would have been a valid announcement and added a
  // second atom.
  EXPECT_EQ(atoms.size(), 1u);
  // A peer that connects and says nothing is dropped after the idle time.
  QLocalSocket silent;
  silent.connectToServer(link.messageWindowName());
  ASSERT_TRUE(silent.waitForConnected(2000));
  EXPECT_TRUE(waitFor([&] { return silent.state() != QLocalSocket::ConnectedState; }, 3000));
}

TEST_F(FrameMenusTest, AnnouncementShowsTheQMarkAndAForeignPeerIsRefused) {
  installFrameLinks(*frame);
  CollectorLink* link = collectorLink();
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->createMessageWindow());
  auto announce = [&](const QByteArray& line) {
    QLocalSocket s;
    s.connectToServer(link->messageWindowName());
    EXPECT_TRUE(s.waitForConnected(2000));
    s.write(line);
    s.flush();
    QByteArray answer;
    waitFor([&] {
      answer += s.readAll();
      return answer.contains('\n') || s.state() != QLocalSocket::ConnectedState;
    });
    return answer.trimmed();
  };
  // News of a single file is acknowledged with 0 but leaves the mark off; only the message for all
  // files sets it.
  EXPECT_EQ(announce("QCOLLECTOR_FILE_UPDATE 0 AAPL\n"), "0");
  EXPECT_EQ(frame->statusPanelText(7), "");
  EXPECT_EQ(announce("QCOLLECTOR_ALL_FILES_UPDATED 0 all\n"), "0");
  EXPECT_EQ(frame->statusPanelText(7), "Q");
  EXPECT_TRUE(waitFor([&] { return frame->statusPanelText(7).isEmpty(); }, 3000)) << "the mark goes again";

  link->setPeerUser(getuid() + 1);
  // The line is the one that was accepted above, so the empty answer is due to the changed user
  // alone.
  EXPECT_EQ(announce("QCOLLECTOR_ALL_FILES_UPDATED 0 all\n"), "");
  EXPECT_EQ(frame->statusPanelText(7), "") << "a foreign peer is refused";
}

}  // namespace
}  // namespace hv
