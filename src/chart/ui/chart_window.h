// Chart: the MDI child window that shows one security. It owns the chart's
// ChartDocument and the ChartView that painters draw through, the picture
// boxes of its panes, title bars, date strip, radar and period button, and
// its timers: the 10 ms redraw scheduler, the one-shot timers of the order
// summary and the data window, the data-file watch and the collector poll.
//
// Nothing draws from an event handler: handlers raise the view's pending
// flags and the scheduler performs one task per tick (chart/redraw_scheduler.h).
// The window is deleted only through deleteLater (its MDI sub-window, or the
// window itself when it has none, deletes on close); every yield is followed
// by a check that it still stands. Other windows reach it through ChartApi.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "chart/file_watch.h"
#include "data/chart_api.h"
#include "frame/frame_layout.h"
#include "signals/data_window_rows.h"
#include "signals/order_summary.h"

class QMdiArea;
class QMenu;
class QAction;
class QTimer;

namespace hv {

class SurfaceWidget;

class Chart : public QWidget, public ChartWindowLink {
  Q_OBJECT

 public:
  explicit Chart(QWidget* parent = nullptr);
  ~Chart() override;

  // The handle other windows keep (weakly): it answers "closed" once the
  // window has gone.
  std::shared_ptr<ChartApi> chartApi() override;

  // What the factory attached (installChartAttachment), a child of the
  // chart that filters its widgets' events: deleted before anything else of
  // the chart goes, so that it never sees a chart half destroyed.
  void setAttachment(QObject* attachment) { attachment_ = attachment; }

  // --- Creation handshake, in this order -----------------------------------
  void InitChartData(const LoadRequest& request, const PriceSeries& series);
  void DrawChartFirstTime();
  void InitializeTimers();
  // Yields once; true once the first drawing is done (the radar box drawn).
  bool InitComplete();

  // --- Public procedures ----------------------------------------------------
  PPV GetPPV();
  void PutPPV(const PPV& source);
  void LoadOver(const ItemArray& params);
  // False while minimised, else whether deferred drawing is pending.
  bool ChartBusy();
  // A complete redraw (the resize handler, and what most commands call).
  void Form_Resize();
  // A redraw after scrolling: the date strip at once, the panes deferred.
  void Form_ResizeSameDateHeight();
  void MnuTimePeriod_Click(int index);
  void UpdateTimePeriodMenu();
  void saveCHTProperties();
  // Title-bar buttons and drags.
  void TitleBar_MouseDown(int kind, int x);
  void TitleBar_DragDrop(int targetKind, int draggedKind);
  // Shows every pane of the default layout / hides one pane.
  void MnuFAIW_Click();
  void MnuHIW_Click(int kind);
  // Shows the favourites window over the frame (the favourites button and
  // the "&Next Favorites" menu item); step +1 and -1 (the plus and minus
  // keys) first move the stored entry position.
  void MnuNextFavoritesWindow_Click();
  void showNextFavorite(int step);
  // Closes the window (deferred while drawing is pending).
  void closeChart();
  // Close All: unless this chart is drawing, asks every chart of the frame
  // (this one alone without a frame) once to close; a chart that is drawing
  // closes itself when its drawing ends. Never waits. Errors end it
  // silently.
  void MnuCloseAll_Click();
  // The radar's pop-up "&Hide Radar Chart": item 18 off and a redraw.
  void MnuHideRadarChart_Click();
  // The chart's menu bar (File to Help and the Guided Tour), which the frame
  // shows in place of its own while this chart is its active child. Whoever
  // builds the menus (the chart's interaction) registers them here; menus
  // that have gone are left out.
  QList<QMenu*> menuBarMenus() const;
  void setMenuBarMenus(const QList<QMenu*>& menus);
  // Erases the cross hairs of every pane and puts the radar back to its
  // image and box.
  void RemoveCrossHairs();
  // The chart became the frame's active child: its bar count in the status bar.
  void Form_Activate();
  // The bottom toolbars' hover border (kind 1 BTBar, 2 BTArrow).
  void DrawButtonBorder(int kind, int index);
  void ClearButtonBorder();
  bool isMinimised() const;
  bool isClosed() const { return closed_; }

  // --- Timers ---------------------------------------------------------------
  void RedrawTimer_Timer();
  void ChkSourceFileTimer_Timer();
  void tmrQCollector_Timer();
  void TimerBroker_Timer();
  void TimerData_Timer();
  // Arm the one-shot timers (restarting the wait).
  void armBrokerTimer();
  void armDataTimer();
  // Runs the redraw timer's next tick as soon as the waiting events are
  // handled, for flags raised by an event handler, without yielding (the
  // handlers of a drag never yield).
  void requestRedraw();

  // --- The data window and the broker window (side_window_hooks.h) ----------
  void Launch_InitBrokerWindow();
  void Launch_InitDataWindow();
  // The bar under the pointer and the value at it (0 and 0: none); the data
  // window shows it 10 ms after the last of a series of calls.
  void Launch_UpdateDataWindow(int32_t bar, float value);
  // The bar under the pointer; a new bar rebuilds the order summary after
  // the pointer rested on it for 333 ms.
  void Launch_UpdateBrokerWindow(int32_t bar);
  // The order summary of the last bar, built from the document at once
  // (also while the window is minimised, when the timer's build would not
  // run) and shown in the broker window; answers its plain text, "" on a
  // failure.
  std::string GetCurrentBrokerWindow();
  // Builds the summary of BrokerBar and shows it in the broker window;
  // answers its plain text, "" on a failure (the window keeps its text).
  std::string BuildSignalSummary();
  const DataWindowPoint& dataWindowPoint() const { return dataPoint_; }
  // The pointer over pane kind (0 the date strip, 7 the radar) at (x, y) in
  // its scale, or over no bar (kind -1): the data and broker windows, when
  // shown, follow it.
  void followPointer(int kind, float x, float y);

  ChartDocument& document() { return doc_; }
  ChartView& view() { return view_; }
  QTimer* redrawTimer() const { return redrawTimer_; }
  QTimer* watchTimer() const { return watchTimer_; }
  QMenu* periodMenu() const { return periodMenu_; }
  bool closeRequested() const { return closeRequested_; }
  SurfaceWidget* innerWindow(int k) const { return inner_[static_cast<size_t>(k)]; }
  SurfaceWidget* titleBar(int k) const { return titles_[static_cast<size_t>(k)]; }
  SurfaceWidget* periodButton() const { return periodButton_; }
  QWidget* background() const { return background_; }
  SurfaceWidget* radar() const { return radar_; }
  SurfaceWidget* btBar(int i) const { return btBar_[static_cast<size_t>(i)]; }
  SurfaceWidget* btArrow(int i) const { return btArrow_[static_cast<size_t>(i)]; }
  // The watch's remembered stamp of the data file (empty before the first).
  const std::optional<FileStamp>& sourceStamp() const { return sourceStamp_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  class Handle;

  void Form_Load();
  void Form_Unload();
  void buildMenus();
  void runTask(int task);
  // The window's placement of the pane container, bottom toolbar and radar,
  // and the stacking of the date strip, title bars and panes inside the
  // container. One place each, so that the frame's layout can replace them.
  void ArrangeCHTBackground();
  void arrangeCharts();
  FrameLayout frameLayout() const;
  bool radarMouse(QEvent* e);
  // The bottom toolbars' buttons besides BTBar(0), the status panels and
  // the hover borders (chart_window_frame.cpp).
  void buildToolbarButtons();
  void connectStatusPanels();
  void centreToolbarButtons();
  // BTBar(5)'s left edge and 1.2 times its width.
  int toolbarRightWidth() const;
  bool toolbarButtonMouse(QObject* watched, QEvent* e);
  void setStatusPanel(int panel, const std::string& text);
  void CalcRadarHighLow();
  void drawRadarBox();
  void afterNewBars();
  void requestRedrawAll();
  void showWaitCursor(bool on);
  // Yields to the event loop; false when the window has gone or closed
  // meanwhile (the caller then returns at once, touching nothing).
  bool yieldAndStillStands();
  bool dateStripShown() const;
  int kindOfSurface(QObject* o, bool* titleBar) const;
  void startTitleBarDrag(int kind);

  ChartDocument doc_;
  ChartView view_;
  QPointer<QObject> attachment_;
  std::shared_ptr<Handle> handle_;

  QWidget* background_ = nullptr;  // CHTBackGround
  std::array<SurfaceWidget*, 7> inner_{};
  std::array<SurfaceWidget*, 7> titles_{};
  SurfaceWidget* radar_ = nullptr;
  QWidget* bottomToolbar_ = nullptr;       // BottomToolBarLeft
  QWidget* bottomToolbarRight_ = nullptr;  // BottomToolbarRight
  SurfaceWidget* periodButton_ = nullptr;  // BTBar(0)
  std::array<SurfaceWidget*, 7> btBar_{};   // BTBar(0..6), [0] the period button
  std::array<SurfaceWidget*, 7> btArrow_{}; // BTArrow(1..6)
  QMenu* periodMenu_ = nullptr;             // MnuPUTimePeriod
  QList<QPointer<QMenu>> menuBarMenus_;
  std::array<QAction*, 8> periodActions_{};

  QTimer* redrawTimer_ = nullptr;
  QTimer* brokerTimer_ = nullptr;
  QTimer* dataTimer_ = nullptr;
  QTimer* watchTimer_ = nullptr;
  QTimer* collectorTimer_ = nullptr;

  std::optional<FileStamp> sourceStamp_;
  bool closeRequested_ = false;
  bool closed_ = false;
  bool unloading_ = false;
  bool loaded_ = false;     // Form_Load ran
  bool inTick_ = false;     // a redraw task is running
  int tasksWithoutPause_ = 0;  // scheduler tasks run since the last pause
  bool reloading_ = false;  // a reload, a compression or a watch tick runs
  bool tickErrorReported_ = false;
  uint64_t taskGeneration_ = 0;
  int dragStartKind_ = 0;
  QPoint dragStart_;
  // What the data window and the order summary are asked for: DataWindowX,
  // DataWindowY and MouseWindowIndex; LastBrokerRequest and BrokerBar.
  DataWindowPoint dataPoint_;
  int32_t mouseWindowIndex_ = 0;
  BrokerRequests brokerRequests_;
};

// The favourites window the chart shows over the frame: step 0 for its
// favourites button and menu item, 1 and -1 for its plus and minus keys
// (which step the stored entry position first). The window lives above the
// chart; the program installs it.
void installNextFavoriteWindow(std::function<void(Chart& chart, int step)> show);

// Installs the program's chart factory: each new chart is a Chart child of
// the frame's MDI area (or a top-level window when there is none).
void installChartWindowFactory(std::function<QMdiArea*()> area);

// What the factory attaches to every new chart it creates (the mouse, keys
// and pop-up menus, which live above the chart); none until installed.
void installChartAttachment(std::function<void(Chart&)> attach);

}  // namespace hv
