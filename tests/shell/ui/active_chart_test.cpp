// The chart in front is the active chart: charts opened through the Open
// dialog while the frame is disabled behind it, then the frame's menu bar,
// toolbar, keys and status bar, all without a click into a chart.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <map>

#include "chart/ppv.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/chart_api.h"
#include "frame/frame_painters.h"
#include "interaction/ui/chart_interaction.h"
#include "opendialog/security_grid.h"
#include "opendialog/ui/load_window.h"
#include "platform/qt/qt_yield.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "shell/toolbar.h"
#include "shell/ui/main_window.h"
#include "shell_fixture.h"
#include "signals/signal_engine.h"
#include "support/fake_printer.h"
#include "support/open_chart.h"
#include "support/program_painters.h"

namespace hv {
namespace {

// Collects Qt's warnings while alive (the ambiguous-shortcut one above all).
class WarningCapture {
 public:
  WarningCapture() {
    lines() = {};
    old_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      lines() << text;
    });
  }
  ~WarningCapture() { qInstallMessageHandler(old_); }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }

 private:
  QtMessageHandler old_;
};

class ActiveChartTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    oldYield_ = installYield(qtYieldToEvents);
    oldPainters_ = testing::installProgramPainters();
    oldEngine_ = installSignalEngine(Sys_OV_CalcTrades);
    oldHooks_ = chartCommandHooks();
    oldPanels_ = statusPanelHooks();

    // Two securities in the folder the Open dialog lists.
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const std::string data = dir.filePath("data").toStdString() + "/";
    for (const auto& [name, bars] : {std::pair{"ACME", 300}, std::pair{"GLDX", 420}}) {
      QFile f(QString::fromStdString(data + name + ".PRO"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      const std::string bytes = test::krDaily(bars, 12000);
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    SaveSetting("File", "DirPath", data.substr(0, data.size() - 1));
    SaveSetting("File", "DrivePath", "/");

    frame = new MainWindow;
    frame->setEndProgram([] {});
    frame->resize(1100, 800);
    // The program's wiring: charts in the frame's area with their menus and
    // mouse, the status bar theirs to write, the frame's commands theirs to
    // call, File > Open the Open dialog with the frame disabled.
    installChartWindowFactory([f = frame] { return f->mdiArea(); });
    installChartAttachment(attachChartInteraction);
    statusPanelHooks().panelText = [f = frame](int p) { return f->statusPanelText(p).toStdString(); };
    statusPanelHooks().setPanelText = [f = frame](int p, const std::string& t) {
      f->setStatusPanelText(p, QString::fromStdString(t));
    };
    shellServices().openOpenDialog = [f = frame] {
      f->setEnabled(false);
      showOpenDialog(f);
    };
    ChartCommandHooks& hooks = chartCommandHooks();
    hooks.openOpenDialog = [this] {
      keys.push_back("open");
      frame->MMnuOpenEOD_Click();
    };
    hooks.exitProgram = [this] { keys.push_back("exit"); };
    hooks.printWithSetup = [this](Chart& c) {
      keys.push_back("print setup " + nameOf(&c));
      return true;
    };
    hooks.print = [this](Chart& c) {
      printed.push_back(nameOf(&c));
      return true;
    };
    ASSERT_TRUE(frame->MDIForm_Load());
  }

  void TearDown() override {
    if (LoadWindow* w = openDialog()) w->close();
    delete frame.data();
    installChartAttachment(nullptr);
    installChartWindowFactory(nullptr);
    statusPanelHooks() = oldPanels_;
    chartCommandHooks() = oldHooks_;
    installSignalEngine(std::move(oldEngine_));
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
    ShellTest::TearDown();
  }

  static std::string nameOf(Chart* c) { return c ? CStr(c->document().ppv[ppv::SecurityName]) : std::string("none"); }

  // The chart the frame answers as the active one.
  Chart* active() const {
    QMdiSubWindow* sub = frame->activeChild();
    auto* c = sub ? qobject_cast<Chart*>(sub->widget()) : nullptr;
    EXPECT_EQ(activeChart(), c ? c->chartApi() : nullptr) << "one answer to which chart is active";
    return c;
  }

  // Opens security name through the Open dialog, as a user does: the dialog
  // shown by File > Open (the frame's, or the active chart's Ctrl+O), its
  // row highlighted, Open pressed; the dialog closes itself.
  Chart* openThroughDialog(const std::string& name, bool byKeys) {
    if (byKeys)
      pressKey(Qt::Key_O);
    else
      frame->MMnuOpenEOD_Click();
    LoadWindow* w = openDialog();
    if (!w) return nullptr;
    EXPECT_FALSE(frame->isEnabled()) << "the frame is disabled behind the Open dialog";
    SecurityGrid& grid = w->grid();
    for (int r = 1; r <= grid.rowCount(); ++r)
      if (grid.cell(r, gridcol::Symbol) == name || grid.cell(r, gridcol::Security) == name) grid.clickRow(r, 0);
    w->controller().BtnOpen_Click();
    testing::pumpUntil([&] { return !openDialog() && frame->isEnabled(); });
    Chart* c = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())  // in the order made
      if (auto* chart = qobject_cast<Chart*>(sub->widget()); chart && !chart->isClosed()) c = chart;
    // The first drawing done, nothing pending: a close would otherwise wait.
    testing::pumpUntil([&] { return c && !c->ChartBusy(); });
    return c;
  }

  // Ctrl+key as the keyboard sends it to the widget with the focus, which
  // tries the shortcuts first.
  void pressKey(Qt::Key key) {
    testing::pumpUntil([] { return QApplication::activeWindow() != nullptr; }, 1000);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame.data();
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

  void clickToolbarButton(int index) {
    auto* b = frame->findChild<QLabel*>(QString("ToolBarButtons%1").arg(index));
    ASSERT_NE(b, nullptr);
    const QPointF at = QRectF(b->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &release);
  }

  QMenu* barsFirstMenu() const {
    const QList<QAction*> shown = frame->menuBar()->actions();
    return shown.isEmpty() ? nullptr : shown.first()->menu();
  }

  QPointer<MainWindow> frame;
  std::vector<std::string> keys;
  std::vector<std::string> printed;
  test::FakePrinter printer;

 private:
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  SignalEngine oldEngine_;
  ChartCommandHooks oldHooks_;
  StatusPanelHooks oldPanels_;
};

TEST_F(ActiveChartTest, AChartOpenedBehindTheDisabledFrameIsActiveAndCtrlWHandsBack) {
  QPointer<Chart> a = openThroughDialog("ACME", false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(active(), a);
  EXPECT_EQ(barsFirstMenu(), a->menuBarMenus().first()) << "the chart's menus, with no click into it";

  // From the chart's own File > Open (Ctrl+O) to the second chart.
  QPointer<Chart> b = openThroughDialog("GLDX", true);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b, a);
  EXPECT_EQ(active(), b);
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), b->parentWidget()) << "the window area caught up";
  EXPECT_EQ(barsFirstMenu(), b->menuBarMenus().first());
  EXPECT_TRUE(frame->windowTitle().contains(b->windowTitle())) << frame->windowTitle().toStdString();
  EXPECT_TRUE(b->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == b.data())
      << "the keys go to the chart in front";
  EXPECT_EQ(frame->statusPanelText(2).toStdString(), visibleBarCountText(b->view()));

  // The toolbar's Print prints the chart in front.
  clickToolbarButton(kButtonPrint);
  EXPECT_EQ(printed, std::vector<std::string>{"GLDX"});

  // Ctrl+W closes it; the chart behind takes over with its menus and count.
  WarningCapture warnings;
  pressKey(Qt::Key_W);
  ASSERT_TRUE(testing::pumpUntil([&] { return b.isNull(); }));
  EXPECT_FALSE(warnings.lines().join("\n").contains("Ambiguous")) << warnings.lines().join("\n").toStdString();
  EXPECT_EQ(active(), a);
  EXPECT_EQ(barsFirstMenu(), a->menuBarMenus().first());
  EXPECT_TRUE(frame->windowTitle().contains(a->windowTitle())) << frame->windowTitle().toStdString();
  EXPECT_EQ(frame->statusPanelText(2).toStdString(), visibleBarCountText(a->view()));
  clickToolbarButton(kButtonPrint);
  EXPECT_EQ(printed, (std::vector<std::string>{"GLDX", "ACME"}));

  // The last one closed: the frame's own menus again, and no active chart.
  ASSERT_TRUE(testing::pumpUntil([&] { return !a->ChartBusy(); }));
  pressKey(Qt::Key_W);
  ASSERT_TRUE(testing::pumpUntil([&] { return a.isNull(); }));
  EXPECT_EQ(active(), nullptr);
  EXPECT_EQ(barsFirstMenu(), frame->findChild<QMenu*>("MMnuFile"));
  EXPECT_TRUE(reports().empty());
}

TEST_F(ActiveChartTest, EveryKeyOfTheMenusHasOneLiveItem) {
  QPointer<Chart> a = openThroughDialog("ACME", false);
  QPointer<Chart> b = openThroughDialog("GLDX", false);
  ASSERT_TRUE(a && b);
  // The key and what it must do, once: the active chart's item, never the
  // frame's asleep behind it nor a child window's own menu.
  const std::pair<Qt::Key, std::string> cases[] = {
      {Qt::Key_P, "print setup GLDX"}, {Qt::Key_Q, "exit"}, {Qt::Key_O, "open"}};
  for (const auto& [key, expected] : cases) {
    keys.clear();
    WarningCapture warnings;
    pressKey(key);
    if (LoadWindow* w = openDialog()) w->close();
    testing::pumpUntil([&] { return frame->isEnabled(); });
    EXPECT_EQ(keys, std::vector<std::string>{expected}) << expected;
    EXPECT_FALSE(warnings.lines().join("\n").contains("Ambiguous")) << warnings.lines().join("\n").toStdString();
  }
  // The Open dialog closed without opening anything: the same chart again.
  EXPECT_EQ(active(), b);
}

TEST_F(ActiveChartTest, StatusPanelsFollowTheActiveChartOnly) {
  QPointer<Chart> a = openThroughDialog("ACME", false);
  QPointer<Chart> b = openThroughDialog("GLDX", false);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(active(), b);
  // A period change on the chart in front: its own counts. The chart behind
  // redrawing (as when the front one is moved off it) writes nothing.
  b->MnuTimePeriod_Click(3);  // weekly
  ASSERT_TRUE(testing::pumpUntil([&] { return !b->ChartBusy(); }));
  const std::string weekly = visibleBarCountText(b->view());
  EXPECT_NE(weekly, " 420/420 ") << "the weekly bars are fewer";
  a->Form_Resize();
  ASSERT_TRUE(testing::pumpUntil([&] { return !a->ChartBusy(); }));
  EXPECT_EQ(frame->statusPanelText(2).toStdString(), weekly);

  // Minimising the active chart hands over to the one behind; the bar and
  // price read on the other chart go.
  frame->setStatusPanelText(3, "a bar of GLDX");
  frame->setStatusPanelText(4, "12.5");
  b->parentWidget()->showMinimized();
  testing::pumpUntil([&] { return frame->activeChild() != b->parentWidget(); }, 1000);
  EXPECT_EQ(active(), a);
  EXPECT_TRUE(b->isMinimised());
  EXPECT_EQ(barsFirstMenu(), a->menuBarMenus().first());
  EXPECT_EQ(frame->statusPanelText(2).toStdString(), visibleBarCountText(a->view()));
  EXPECT_EQ(frame->statusPanelText(3), "");
  EXPECT_EQ(frame->statusPanelText(4), "");
  // The Window list marks the active chart, and choosing the other one
  // makes it active.
  QMenu* window = nullptr;
  for (QMenu* m : a->menuBarMenus())
    if (m->objectName() == "MnuWindow") window = m;
  ASSERT_NE(window, nullptr);
  emit window->aboutToShow();
  std::map<std::string, bool> marks;
  QAction* gldx = nullptr;
  for (QAction* item : window->actions())
    if (item->objectName() == "MnuWindowList") {
      const bool isGldx = item->text().contains("GLDX");
      marks[isGldx ? "GLDX" : "ACME"] = item->isChecked();
      if (isGldx) gldx = item;
    }
  EXPECT_EQ(marks, (std::map<std::string, bool>{{"ACME", true}, {"GLDX", false}}));
  ASSERT_NE(gldx, nullptr);
  gldx->trigger();
  EXPECT_EQ(active(), b);
  EXPECT_EQ(barsFirstMenu(), b->menuBarMenus().first());
}

}  // namespace
}  // namespace hv
