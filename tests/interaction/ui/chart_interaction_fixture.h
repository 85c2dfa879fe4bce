// A chart window with the program's painters and its interaction attached,
// opened on a daily file as the load flow opens it; the tests drive it by
// mouse, keys and menus as a trader does.
#pragma once

#include "interaction/ui/chart_interaction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>

#include <map>

#include "base/nondecimal.h"
#include "chart/bar_description.h"
#include "chart/ppv.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "paint/pane_painter.h"
#include "platform/qt/surface_widget.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "support/open_chart.h"
#include "support/program_painters.h"
#include "support/scoped_services.h"

namespace hv {

// Replaces the program's global hooks with ones that read and write this object's members: a test
// switches a mode through `crossHairs` or `zoomBox` and sees the effects in `panel` and the
// counters. open() writes a data file, loads it and waits for the drawing to end. The mouse and
// key helpers then send events straight to a widget, at positions that pixel() works out from a
// bar and a value. Handlers run at once but drawing comes later from the event loop, so a test
// calls idle() before it checks anything painted.
class ChartInteractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldYield_ = installYield([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    oldPainters_ = testing::installProgramPainters();
    // The whole set is copied, so TearDown also brings back the hooks that are not replaced here.
    oldPanels_ = statusPanelHooks();
    StatusPanelHooks& h = statusPanelHooks();
    // Reading a panel that was never written gives an empty string, because the map creates the
    // entry.
    h.panelText = [this](int i) { return panel[i]; };
    h.setPanelText = [this](int i, const std::string& t) { panel[i] = t; };
    h.crossHairMode = [this] { return crossHairs; };
    h.zoomBoxMode = [this] { return zoomBox; };
    h.clearFrameButtonBorder = [this] { ++frameBorderClears; };
    h.showConfirmation = [this] { ++confirmations; };
    oldSide_ = sideWindowHooks();
    sideWindowHooks().brokerWindowShown = [this] { return brokerShown; };
    oldCommands_ = chartCommandHooks();
    // Starts with no command hooks at all; a test installs just those it needs, and menu items
    // that depend on a missing one can be checked as disabled.
    chartCommandHooks() = {};
    oldFactory_ = installChartFactory({});
    // The charts stand alone unless a test gives them a frame's area.
    installChartWindowFactory([this] { return mdi.data(); });
    installChartAttachment(attachChartInteraction);
  }
  void TearDown() override {
    // The charts are deleted before the hooks are put back, so their closing code still finds the
    // test's own. They are collected first and deleted afterwards. A chart inside an MDI area is
    // no top-level widget and goes with its area instead.
    QList<Chart*> charts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = qobject_cast<Chart*>(w)) charts << c;
    qDeleteAll(charts);
    installChartAttachment({});
    installChartFactory(std::move(oldFactory_));
    chartCommandHooks() = oldCommands_;
    sideWindowHooks() = oldSide_;
    statusPanelHooks() = oldPanels_;
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
  }

  // A daily chart of `bars` bars, the last `shown` of them visible, drawn.
  Chart* open(int bars, int shown) {
    dir.write("ACME.PRO", test::krDaily(bars));
    Chart* found = testing::openChart(testing::dailyKrRequest(dir.path(), "ACME.PRO", shown));
    // In an MDI area the newest sub-window holds the chart. With no sub-window the index is -1,
    // for which value() gives null, and the result of openChart stands.
    if (mdi)
      if (QMdiSubWindow* last = mdi->subWindowList().value(mdi->subWindowList().size() - 1))
        found = qobject_cast<Chart*>(last->widget());
    // A load that opened nothing returns null, so tests check the pointer before using it.
    if (found) idle(found);
    return found;
  }

  // Returns at once if the condition already holds. On time-out it gives false and does not fail
  // the test itself, so the caller has to assert the result. The condition is tried once more at
  // the end, which counts a success in the last round.
  static bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return done();
  }
  static bool idle(Chart* c) { return pumpUntil([c] { return !c->ChartBusy(); }); }

  static void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, mods);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QCoreApplication::sendEvent(w, &e);
  }
  static void press(QWidget* w, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, at, b, b);
  }
  static void moveTo(QWidget* w, QPointF at, Qt::MouseButtons held = Qt::NoButton) {
    // A move names no button of its own; `held` is what makes it a drag rather than a hover.
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
  }
  static void release(QWidget* w, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
    // The button just released is no longer among those held, as Qt reports it.
    mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
  }
  static void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
    press(w, QPointF(5, 5), b);
    release(w, QPointF(5, 5), b);
  }
  static void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(w, &e);
  }

  // The pixel of bar x and value y in picture k (its scale as last painted).
  static QPointF pixel(Chart* c, int k, double x, double y) {
    // With ScaleLeft 100, ScaleWidth 50 and 500 pixels, bar 120 lies at (120 - 100) * 500 / 50 =
    // 200. A negative ScaleHeight, for values growing upwards, works the same way: top 20, height
    // -10 and 300 pixels put value 15 at 150.
    const Surface& s = c->innerWindow(k)->surface();
    return {(x - s.ScaleLeft()) * s.WidthPixels() / s.ScaleWidth(),
            (y - s.ScaleTop()) * s.HeightPixels() / s.ScaleHeight()};
  }
  static std::pair<int, int> range(Chart* c) {
    const PPV& p = c->document().ppv;
    return {static_cast<int>(CDbl(p[ppv::FirstVisibleBar])), static_cast<int>(CDbl(p[ppv::LastVisibleBar]))};
  }
  // Several actions can share a name and differ in their "Index" property. A negative index takes
  // the first of that name; an action without the property counts as index 0.
  static QAction* action(QMenu* m, const char* name, int index = -1) {
    for (QAction* a : m->actions())
      if (a->objectName() == name && (index < 0 || a->property("Index").toInt() == index)) return a;
    return nullptr;
  }

  // Where the charts open (none: each chart is a window of its own).
  QPointer<QMdiArea> mdi;
  std::map<int, std::string> panel;
  // The hooks read these switches at each call, so a test may change them while a chart is open.
  bool crossHairs = false;
  bool zoomBox = false;
  bool brokerShown = false;
  int frameBorderClears = 0;
  int confirmations = 0;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  test::TempFolder dir;

 private:
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  StatusPanelHooks oldPanels_;
  SideWindowHooks oldSide_;
  ChartCommandHooks oldCommands_;
  ChartFactory oldFactory_;
};

}  // namespace hv
