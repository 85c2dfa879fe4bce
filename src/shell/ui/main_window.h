// Main: the program's one frame window. Every chart window is an MDI child
// of it; the menu bar, the toolbar strip ToolBox and the status bar
// StatusBar1 (seven panels) belong to it. Its load restores the placement
// and refuses a second instance; its close shows the closing window and runs
// the ordered shut-down, which ends the program.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "shell/shutdown.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QWindow;
class QMenu;

namespace hv {

class ToolBox;
class ToolbarHost;

class MainWindow : public QMainWindow, public ShutdownHost {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // The one frame (nullptr before it is made and after it is gone).
  static MainWindow* instance();

  // The load handler: false when another instance is running (the message
  // was shown and the program ended).
  bool MDIForm_Load();

  // File menu.
  void MMnuOpenEOD_Click();
  void MnuExit_Click();
  // View and Help menus.
  void MMnuShowTips_Click();
  void MMnuAbout_Click();
  // Edit, Tools and Help menus and the guided tour (frame_menus.cpp).
  void MMnuy2k_Click();
  void MMnuResettAll_Click();
  void MMnuEnableUpdateChecks_Click();
  void MMnuUsingHelp_Click();
  void MMnuContents_Click();
  void MMnuTSLink_Click();
  // Tools: "Set TradeStation &Data Version..." (the Omega data version
  // dialog). The item belongs to the chart windows' menus: the frame shows
  // it only while a chart window is active.
  void MMnuTSVersion_Click();
  void mnuCheckForUpdates_Click();
  void MmnuGTPart_Click(int index);
  void MmnuGtClose_Click();
  // Shows the collector's "Q" in panel 7 for a moment.
  void showCollectorMark();

  ToolBox* toolBox() const;

  // Unloads every window whose name differs from name (letter case
  // ignored); an empty name unloads every window, the frame too.
  void UnloadAllForms(const QString& name);

  QMdiArea* mdiArea() const { return mdi_; }
  // The active child: the chart in front, which the menu bar, the caption,
  // status panels 2 to 4, the keyboard and every command on "the active
  // chart" follow; nullptr while no child is open.
  QMdiSubWindow* activeChild() const { return activeChild_; }
  // Makes sub (nullptr: none) the active child at once. While the frame is
  // disabled behind the Open dialog the window area refuses to activate a
  // child: it catches up, and the keyboard focus follows, when the frame is
  // enabled again.
  void activateChild(QMdiSubWindow* sub);
  // The menu bar shows the active chart's menus, or the frame's own while
  // no chart is active.
  void showMenusOfActiveChild();
  // The Window commands: 0 cascade, 1 one above the other, 2 side by side,
  // 3 the minimised children in rows along the bottom.
  void arrangeChildren(int mode);
  // The guided tour's eight part items: caption and whether shown.
  std::vector<std::pair<QString, bool>> tourPartItems() const;
  // Where the keyboard goes when a window of the program that had it has
  // gone and no window manager handed it on: the modal window left, else
  // the window the one that went belonged to (owner), else the frame.
  void takeBackFocus(QWindow* owner);
  // StatusBar1's panels, numbered from 1 to 7.
  void setStatusPanelText(int panel, const QString& text);
  QString statusPanelText(int panel) const;
  QLabel* statusPanel(int panel) const;

  // The close that follows comes from the session ending (no closing
  // window).
  void setSystemClosing() { pendingReason_ = kCloseBySystem; }
  // Closes the frame for the given close reason.
  void closeWithReason(int reason) {
    pendingReason_ = reason;
    close();
  }

  // How the program ends (tests replace it); whether it has ended.
  void setEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }
  bool programEnded() const { return ended_; }
  // How long shut-down waits for a busy chart before it removes it.
  void setChartCloseGraceMs(int ms) { chartGraceMs_ = ms; }

  // ShutdownHost
  FramePlacement currentPlacement() override;
  void unloadAllForms(const std::string& name) override;
  void removeExceptionHandler() override;
  void endProgram() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  // A child that shows for the first time becomes active; one that hides
  // (closes) or is minimised while active hands over to the next in front.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildMenus();
  void buildStatusBar();
  void restorePlacement();
  void fitFrameToRestored();
  void updateClock();
  QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*slot)() = nullptr);
  void connectFrameMenus();
  void scheduleMenuRefresh();
  // A new child's first showing: its own menu gives up its keys.
  void adoptChild(QMdiSubWindow* sub);
  // The child in front other than leaving, among those shown and not being
  // unloaded; a minimised one only when no other is left.
  QMdiSubWindow* childInFront(const QMdiSubWindow* leaving) const;
  // Once the events under way have run, the next child in front takes over
  // from sub (nullptr: a child deleted) if it stayed closed or minimised:
  // maximising a child hides and shows it again at once, and a maximised
  // child that is minimised stops being maximised only after its event.
  void handOverLater(QMdiSubWindow* sub);
  // The window area's active child and the keyboard focus follow
  // activeChild_ (only while the frame takes input).
  void focusActiveChild();

  QMdiArea* mdi_ = nullptr;
  QList<QMenu*> frameMenus_;
  QWidget* toolBox_ = nullptr;
  QLabel* panels_[7] = {};
  QWidget* panelRow_ = nullptr;
  QPointer<QMdiSubWindow> activeChild_;
  QRect restoredFrame_;
  int pendingReason_ = -1;
  bool closing_ = false;
  bool ended_ = false;
  int chartGraceMs_ = 3000;
  std::function<void()> endProgram_;
  std::unique_ptr<ToolbarHost> toolbarHost_;
};

}  // namespace hv
