/*
 * Runs a chart window from its creation to its closing. Handlers change the document or raise
 * flags in view_; the redraw timer then serves one task per tick through the installed painters.
 * New bars come in through the creation handshake, a reload or a change of period, each of which
 * raises dataGeneration so that a painter still at work on the old ones can tell. Other windows
 * hold only a Handle. Several calls let waiting events run, during which the chart may be closed
 * or deleted, so many methods keep a QPointer to it and test that before touching members again.
 */
#include "chart/ui/chart_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/twips.h"
#include "chart/bar_description.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"
#include "chart/redraw_scheduler.h"
#include "chart/reload.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/load_dispatcher.h"
#include "dateaxis/date_strip.h"
#include "frame/cross_hairs.h"
#include "frame/frame_painters.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"
#include "platform/yield.h"

namespace hv {

namespace {

constexpr int kRedrawIntervalMs = 10;
constexpr Colour kInactiveCaptionColour = 0x80000003u;  // the system colour
// Scheduler tasks run back to back at most this many times before a pause
// of one period; a chart's first complete redraw takes 17.
constexpr int kTasksWithoutPause = 32;
constexpr int kTitleBarHeight = 17;
constexpr int kPaneLeft = 8;
constexpr int kSplitterGap = 3;
constexpr int kDefaultStripHeight = 16;
constexpr int kBottomToolbarHeight = 19;
// Form_Resize leaves the layout alone while the main window is narrower than the first limit, and
// widens a chart that is neither minimised nor maximised to the second. At 15 twips to the pixel
// 3645 twips are 243 pixels.
constexpr int kMinFrameWidthTwips = 3645;
constexpr int kMinChartWidthTwips = 3700;
constexpr const char* kPaneMime = "application/x-halvane-pane";
constexpr const char* kWindowStateKey = "Windowstate";

// The window that carries the chart's frame (its MDI sub-window, or the
// chart itself when it stands alone).
QWidget* outerWindow(QWidget* chart) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(chart->parentWidget())) return sub;
  return chart;
}

}  // namespace

// What other windows hold of a chart: answers "closed" once the window has
// gone, so a caller that kept it across a yield never touches a deleted
// window.
class Chart::Handle : public ChartApi {
 public:
  explicit Handle(Chart* w) : w_(w) {}
  // Called from ~Chart, so that the handle lets go while the members of the chart still exist.
  void detach() { w_.clear(); }

  void InitChartData(const LoadRequest& r, const PriceSeries& s) override {
    if (Chart* w = live()) w->InitChartData(r, s);
  }
  void DrawChartFirstTime() override {
    if (Chart* w = live()) w->DrawChartFirstTime();
  }
  void InitializeTimers() override {
    if (Chart* w = live()) w->InitializeTimers();
  }
  bool InitComplete() override {
    Chart* w = live();
    // A chart that has gone answers that it is complete; otherwise a creator polling for the end
    // of the first redraw would wait for a window that no longer exists.
    return w ? w->InitComplete() : true;
  }
  void closeChart() override {
    if (Chart* w = live()) w->closeChart();
  }
  bool ChartBusy() override {
    Chart* w = live();
    return w ? w->ChartBusy() : false;
  }
  bool isMinimised() const override { return w_ && w_->isMinimised(); }
  bool isClosed() const override { return !w_ || w_->isClosed(); }
  PPV GetPPV() override {
    Chart* w = live();
    return w ? w->GetPPV() : PPV();
  }
  void PutPPV(const PPV& p) override {
    if (Chart* w = live()) w->PutPPV(p);
  }
  void LoadOver(LoadRequest& r) override {
    if (Chart* w = live()) w->LoadOver(r);
  }
  void Launch_InitBrokerWindow() override {
    if (Chart* w = live()) w->Launch_InitBrokerWindow();
  }
  void Launch_InitDataWindow() override {
    if (Chart* w = live()) w->Launch_InitDataWindow();
  }
  std::string GetCurrentBrokerWindow() override {
    Chart* w = live();
    return w ? w->GetCurrentBrokerWindow() : std::string();
  }
  void RemoveCrossHairs() override {
    if (Chart* w = live()) w->RemoveCrossHairs();
  }
  bool Sys_PrintDLG() override {
    Chart* w = live();
    const auto& hook = chartCommandHooks().printWithSetup;
    return w && hook ? hook(*w) : false;
  }
  void MnuCloseAll_Click() override {
    if (Chart* w = live()) w->MnuCloseAll_Click();
  }
  bool Sys_OV_Print() override {
    Chart* w = live();
    const auto& hook = chartCommandHooks().print;
    return w && hook ? hook(*w) : false;
  }

 private:
  // A chart counts as gone from the moment closed_ is set, which comes before Qt deletes the
  // widget. Calls arriving in between fall back to the default answers above.
  Chart* live() const { return w_ && !w_->isClosed() ? w_.data() : nullptr; }
  QPointer<Chart> w_;
};

Chart::Chart(QWidget* parent)
    : QWidget(parent), doc_(ChartOptions{PrivateTutorialMode, ShowAllSubgraphs}) {
  setObjectName("Chart");
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);  // the chart's keys work wherever in it the pointer was
  handle_ = std::make_shared<Handle>(this);
  view_.doc = &doc_;
  // What a painter holding only the view uses to let events run. It answers false when the chart
  // was closed or deleted meanwhile, or when new bars arrived since runTask noted taskGeneration_.
  // The order of the two tests matters: view_ belongs to the chart and may be read only after the
  // chart is known to stand.
  view_.yieldAndCheck = [this] { return yieldAndStillStands() && view_.dataGeneration == taskGeneration_; };
  view_.yieldChecksAfterEvents = true;

  auto* bg = new SurfaceWidget(this);
  bg->setObjectName("CHTBackGround");
  background_ = bg;
  view_.Background = &bg->surface();
  bg->setMouseTracking(true);
  bg->installEventFilter(this);
  // Slot 0 is the date strip, which has no title bar, hence the continue below; slots 1 to
  // kIWCount are panes with one each. They stay hidden until the layout places them.
  for (int k = 0; k <= kIWCount; ++k) {
    auto* pane = new SurfaceWidget(background_);
    pane->setObjectName(QString("InnerWindow%1").arg(k));
    pane->setProperty("Index", k);
    pane->setAcceptDrops(true);
    pane->setMouseTracking(true);
    pane->installEventFilter(this);
    pane->hide();
    inner_[static_cast<size_t>(k)] = pane;
    view_.InnerWindow[static_cast<size_t>(k)] = &pane->surface();
    if (k == 0) continue;
    auto* title = new SurfaceWidget(background_);
    title->setObjectName(QString("TitleBar%1").arg(k));
    title->setProperty("Index", k);
    title->setAcceptDrops(true);
    title->setMouseTracking(true);
    title->installEventFilter(this);
    title->hide();
    // The title bar's design: the inactive-caption colour that clearing it
    // paints, and its caption font.
    title->surface().setBackColor(kInactiveCaptionColour);
    try {
      title->surface().setFontName("MS Sans Serif");
    } catch (...) {
      // A font the system lacks keeps the default one.
    }
    title->surface().setFontSize(8.25);
    titles_[static_cast<size_t>(k)] = title;
    view_.TitleBar[static_cast<size_t>(k)] = &title->surface();
  }
  bottomToolbar_ = new QWidget(background_);
  bottomToolbar_->setObjectName("BottomToolBarLeft");
  bottomToolbarRight_ = new QWidget(background_);
  bottomToolbarRight_->setObjectName("BottomToolbarRight");
  periodButton_ = new SurfaceWidget(bottomToolbarRight_);
  periodButton_->setObjectName("BTBar0");
  periodButton_->setToolTip("Time Period");
  periodButton_->installEventFilter(this);
  radar_ = new SurfaceWidget(background_);
  radar_->setObjectName("Radar");
  radar_->setMouseTracking(true);
  radar_->installEventFilter(this);
  view_.Radar = &radar_->surface();
  buildToolbarButtons();
  connectStatusPanels();
  background_->setMouseTracking(true);
  background_->installEventFilter(this);

  // The timers are children of the chart, so Qt deletes them with it, and none runs yet. The watch
  // timer's interval of 0 is only a placeholder: its starts elsewhere pass the interval worked out
  // from the document.
  auto makeTimer = [this](const char* name, int interval, bool oneShot) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(oneShot);
    return t;
  };
  redrawTimer_ = makeTimer("RedrawTimer", 10, false);
  brokerTimer_ = makeTimer("TimerBroker", 333, true);
  dataTimer_ = makeTimer("TimerData", 10, true);
  watchTimer_ = makeTimer("ChkSourceFileTimer", 0, false);
  collectorTimer_ = makeTimer("tmrQCollector", 5000, false);
  connect(redrawTimer_, &QTimer::timeout, this, &Chart::RedrawTimer_Timer);
  connect(brokerTimer_, &QTimer::timeout, this, &Chart::TimerBroker_Timer);
  connect(dataTimer_, &QTimer::timeout, this, &Chart::TimerData_Timer);
  connect(watchTimer_, &QTimer::timeout, this, &Chart::ChkSourceFileTimer_Timer);
  connect(collectorTimer_, &QTimer::timeout, this, &Chart::tmrQCollector_Timer);

  buildMenus();
  // Comes last because it hides an entry of the period menu, which buildMenus has to create first.
  Form_Load();
}

Chart::~Chart() {
  // The attachment goes first, while the chart it was attached to is still whole. The count of
  // open charts drops here only for a window deleted without Form_Unload, which otherwise has
  // already counted it out and cleared loaded_.
  delete attachment_.data();
  handle_->detach();
  if (loaded_ && !closed_) --OpenChartCount;
}

std::shared_ptr<ChartApi> Chart::chartApi() { return handle_; }

namespace {
// A static inside a function is created at its first use, so the hook can be installed whatever
// the order in which static objects are initialised.
std::function<void(Chart&, int)>& nextFavoriteWindow() {
  static std::function<void(Chart&, int)> show;
  return show;
}
}  // namespace

void installNextFavoriteWindow(std::function<void(Chart&, int)> show) { nextFavoriteWindow() = std::move(show); }

void Chart::MnuNextFavoritesWindow_Click() { showNextFavorite(0); }

void Chart::showNextFavorite(int step) {
  if (nextFavoriteWindow()) nextFavoriteWindow()(*this, step);
}

namespace {
std::function<void(Chart&)>& chartAttachment() {
  static std::function<void(Chart&)> attach;
  return attach;
}
}  // namespace

void installChartAttachment(std::function<void(Chart&)> attach) { chartAttachment() = std::move(attach); }

void Chart::buildMenus() {
  periodMenu_ = new QMenu(this);
  periodMenu_->setObjectName("MnuPUTimePeriod");
  // Entries 0 to 6 match kPeriodCodes by position, and the index is what MnuTimePeriod_Click
  // receives. Entry 7 has no code and is not connected.
  for (int i = 0; i < 8; ++i) {
    QAction* a = periodMenu_->addAction(i < 7 ? kPeriodCaptions[i] : "&Other...");
    a->setObjectName("MnuTimePeriod");
    a->setProperty("Index", i);
    a->setCheckable(true);
    if (i < 7) connect(a, &QAction::triggered, this, [this, i] { MnuTimePeriod_Click(i); });
    periodActions_[static_cast<size_t>(i)] = a;
  }
}

void Chart::Form_Load() {
  guarded("Chart: Form_Load", [&] {
    setWindowIcon(frameIcon());
    view_.IWPaintPending.fill(0);
    view_.IWRedrawPending.fill(0);
    // Entry 7, "&Other...", stays hidden.
    periodActions_[7]->setVisible(false);
    collectorTimer_->stop();
    ++OpenChartCount;
    loaded_ = true;
  });
}

// --- Creation handshake -------------------------------------------------------

void Chart::InitChartData(const LoadRequest& request, const PriceSeries& series) {
  // The document may let events run while it takes the data, so the chart can be gone when the
  // call returns or throws.
  QPointer<Chart> self(this);
  // The date strip's index of the new bars is built beside the document's
  // once-per-data steps.
  PreparedBoundaryIndex dates;
  // The hook refers to the local dates, so it must be cleared on each way out of this method on
  // which the chart still exists; left in place it would point to a variable that has gone.
  doc_.besideNewData = [&] { prepareBoundaryIndex(doc_, dates); };
  bool ok = false;
  try {
    ok = doc_.InitChartData(request, series);
  } catch (...) {
    if (self) doc_.besideNewData = nullptr;
    throw;
  }
  if (!self) return;
  doc_.besideNewData = nullptr;
  if (closed_) return;
  ++view_.dataGeneration;
  adoptBoundaryIndex(view_, std::move(dates));
  if (!ok) return;
  guarded("Chart: InitChartData", [&] {
    // The document numbered the chart (item 4) from ChartCounter.
    CalcRadarHighLow();
    UpdateTimePeriodMenu();
  });
}

void Chart::DrawChartFirstTime() {
  // The window state, the panes and the background picture: a failure in
  // one goes on with the next.
  try {
    // Only a stored 0 opens the chart at normal size. A missing key, a text that CLng rejects and
    // other numbers open it maximised.
    int state = 2;
    try {
      state = CLng(Variant(GetSetting("CHTProperties", kWindowStateKey, "2")));
    } catch (...) {
    }
    QWidget* outer = outerWindow(this);
    if (state == 0) {
      outer->showNormal();
    } else {
      outer->showMaximized();
    }
    show();
  } catch (...) {
  }
  try {
    OpenDefaultInnerWindows(doc_.layout, LayoutOptions{doc_.options().showAllSubgraphs, doc_.options().privateTutorialMode},
                            kIWCount);
  } catch (...) {
  }
  try {
    const std::string picture = doc_.backgroundPicture();
    if (!picture.empty()) view_.BGPic = LoadPicture(picture);
  } catch (...) {
  }
  guarded("Chart: DrawChartFirstTime", [&] {
    Form_Resize();
    // The radar box is the last task the scheduler serves, so this flag going down marks the end
    // of the first redraw; InitComplete waits for just that.
    view_.RadarBoxPending = kPending;
    // The values of the last visible bar.
    setStatusPanel(3, BarInfoText(doc_.series, doc_.ppv, static_cast<int>(std::floor(CDbl(doc_.ppv[ppv::LastVisibleBar])))));
    if (CollectorLinked) collectorTimer_->start();
  });
}

void Chart::InitializeTimers() {
  // The borders need no flag here, since the Background task raises BordersPending itself after
  // clearing the surface the frames are drawn on.
  const int count = paneKindCount(view_);
  for (int k = 1; k <= count; ++k) view_.IWRedrawPending[static_cast<size_t>(k)] = kPending;
  view_.ArrangePending = view_.BackgroundPending = view_.RadarFramePending = kPending;
  // The first redraw starts at the next turn of the event loop; the tick
  // then keeps its period (RedrawTimer_Timer).
  redrawTimer_->start(0);
  view_.RadarPending = kPending;
}

bool Chart::InitComplete() {
  QPointer<Chart> self(this);
  if (redrawTimer_->isActive()) {
    // The creator only waits: sleep until the next event (the redraw timer
    // wakes it within 10 ms) rather than spin, so each tick runs on time.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  } else {
    yieldToEvents();
  }
  if (!self || closed_) return true;
  // A minimised chart does not draw; the creator must not wait for it.
  if (isMinimised()) return true;
  const bool done = view_.RadarBoxPending == 0;
  // Every chart whose data file exists is stamped, so that its first watch
  // tick does not reload an unchanged file.
  if (std::optional<std::string> path = chartDataFile(doc_.ppv)) sourceStamp_ = fileStamp(*path);
  // Each call that gets this far starts the watch anew, so its first tick falls a whole interval
  // after the last such call.
  const int64_t interval = RealTimeEnabled ? watchIntervalMs(doc_.ppv) : 0;
  if (interval > 0) {
    watchTimer_->start(static_cast<int>(interval));
  } else {
    watchTimer_->stop();
  }
  return done;
}

// --- Property vector ------------------------------------------------------------

PPV Chart::GetPPV() { return doc_.GetPPV(); }

void Chart::PutPPV(const PPV& source) {
  if (!doc_.PutPPV(source)) return;
  guarded("Chart: PutPPV", [&] {
    // The old picture is dropped before the new one is loaded, so neither an empty name nor a
    // picture that fails to load leaves the previous one behind.
    view_.BGPic = Picture{};
    const std::string picture = doc_.backgroundPicture();
    if (!picture.empty()) view_.BGPic = LoadPicture(picture);
    Form_Resize();
  });
}

// --- Life cycle -------------------------------------------------------------------

bool Chart::isMinimised() const {
  const QWidget* outer = outerWindow(const_cast<Chart*>(this));
  return outer->windowState().testFlag(Qt::WindowMinimized);
}

void Chart::closeChart() {
  if (closed_) return;
  // Closing goes through the outer window; a sub-window asks the chart inside it to close, so
  // closeEvent still decides whether the close goes ahead or is put off.
  outerWindow(this)->close();
}

void Chart::MnuCloseAll_Click() {
  try {
    // Only this chart is tested. Another chart that is still drawing puts off its own close in
    // closeEvent, so the loop need not wait for it.
    if (ChartBusy()) return;
    QList<QPointer<QWidget>> windows;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) {
      for (QMdiSubWindow* s : sub->mdiArea()->subWindowList()) windows << s;
    } else {
      windows << this;
    }
    // One request each: closing may yield, so every window is looked up
    // again before it is asked.
    for (const QPointer<QWidget>& w : windows) {
      if (!w) continue;
      auto* s = qobject_cast<QMdiSubWindow*>(w.data());
      if (auto* chart = qobject_cast<Chart*>(s ? s->widget() : w.data())) {
        chart->closeChart();
      } else {
        w->close();
      }
    }
  } catch (...) {
  }
}

QList<QMenu*> Chart::menuBarMenus() const {
  QList<QMenu*> out;
  for (const QPointer<QMenu>& m : menuBarMenus_)
    if (m) out << m.data();
  return out;
}

void Chart::setMenuBarMenus(const QList<QMenu*>& menus) {
  menuBarMenus_.clear();
  for (QMenu* m : menus) menuBarMenus_ << QPointer<QMenu>(m);
}

void Chart::MnuHideRadarChart_Click() {
  doc_.ppv[ppv::ShowRadar] = int32_t{0};
  Form_Resize();
}

void Chart::closeEvent(QCloseEvent* e) {
  if (closed_) {
    e->accept();
    return;
  }
  // Form_Unload lets events run while it works; a second close arriving then is refused, or the
  // unloading would run twice.
  if (unloading_) {
    e->ignore();
    return;
  }
  // Form_QueryUnload: a chart that is drawing closes itself when it is done.
  if (ChartBusy()) {
    e->ignore();
    // The close is only noted. RedrawTimer_Timer asks again at its first Idle task, so the timer
    // must be running; AbortRedraw asks the painter at work to stop early.
    closeRequested_ = true;
    view_.AbortRedraw = kPending;
    if (!redrawTimer_->isActive()) redrawTimer_->start();
    return;
  }
  QPointer<Chart> self(this);
  Form_Unload();
  if (!self) return;
  e->accept();
}

// unloading_ covers the time in which events may still run, and closed_ is set only at the end.
// From then on the handle answers as closed, and handlers that test the flag do nothing.
void Chart::Form_Unload() {
  unloading_ = true;
  guarded("Chart: Form_Unload", [&] {
    redrawTimer_->stop();
    QPointer<Chart> self(this);
    yieldToEvents();
    if (!self) return;
    view_.AbortRedraw = kPending;
    yieldToEvents();
    if (!self) return;
    background_->hide();
    yieldToEvents();
    if (!self) return;
    for (int panel : {3, 4, 2}) setStatusPanel(panel, "");
    yieldToEvents();
    if (!self) return;
    // A minimised chart writes nothing, so the store keeps the state saved before. The values are
    // those DrawChartFirstTime reads: "0" for normal, "2" for maximised.
    if (!isMinimised()) {
      const bool maximised = outerWindow(this)->windowState().testFlag(Qt::WindowMaximized);
      SaveSetting("CHTProperties", kWindowStateKey, maximised ? "2" : "0");
    }
  });
  for (QTimer* t : {redrawTimer_, brokerTimer_, dataTimer_, watchTimer_, collectorTimer_}) t->stop();
  if (loaded_) --OpenChartCount;
  // Clearing loaded_ and setting closed_ keeps ~Chart from counting the same chart out a second
  // time.
  loaded_ = false;
  closed_ = true;
  unloading_ = false;
}

void Chart::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!doc_.layout.IWLoaded || closed_) return;
  // The resize handler asks for a complete redraw; it does not yield inside
  // Qt's resize handling.
  if (QWidget* frame = window(); frame != this && frame->width() < twipsToPixels(kMinFrameWidthTwips)) return;
  requestRedrawAll();
  // While a tick runs the timer is stopped on purpose, and RedrawTimer_Timer starts it again when
  // it is done. A start from here would bring a timeout in the middle of a task that lets events
  // run.
  if (!redrawTimer_->isActive() && !inTick_) redrawTimer_->start();
}

void Chart::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && doc_.layout.IWLoaded && !isMinimised()) requestRedrawAll();
}

void Chart::requestRedrawAll() {
  requestCompleteRedraw(view_);
  // The strip's labels follow the visible range, and its height decides the
  // panes' room: it is drawn first.
  if (dateStripShown()) view_.IWRedrawPending[0] = kPending;
}

void Chart::requestRedraw() {
  // The next tick at once, not after the idle period: a drag's step is
  // drawn as soon as the events already waiting are handled.
  if (!closed_ && !inTick_) redrawTimer_->start(0);
}

bool Chart::yieldAndStillStands() {
  // The pointer lives on the stack, so it can still be tested when the chart was deleted during
  // the yield; closed_ is read only after that.
  QPointer<Chart> self(this);
  yieldToEvents();
  return self && !self->closed_;
}

// --- Resizing ---------------------------------------------------------------------

void Chart::Form_Resize() {
  guarded("Chart: Form_Resize", [&] {
    if (QWidget* frame = window(); frame != this && frame->width() < twipsToPixels(kMinFrameWidthTwips)) return;
    redrawTimer_->stop();
    QWidget* outer = outerWindow(this);
    if (!outer->windowState().testAnyFlags(Qt::WindowMinimized | Qt::WindowMaximized) &&
        outer->width() < twipsToPixels(kMinChartWidthTwips))
      outer->resize(twipsToPixels(kMinChartWidthTwips), outer->height());
    requestRedrawAll();
    if (!inTick_) redrawTimer_->start();
    // Ticks, and even a close, may run inside this yield. A caller that goes on using the chart
    // afterwards has to allow for that.
    yieldToEvents();
  });
}

void Chart::Form_ResizeSameDateHeight() {
  guarded("Chart: Form_ResizeSameDateHeight", [&] {
    if (QWidget* frame = window(); frame != this && frame->width() < twipsToPixels(kMinFrameWidthTwips)) return;
    redrawTimer_->stop();
    const int count = paneKindCount(view_);
    if (dateStripShown()) {
      // The strip is drawn at once to learn the height its labels need. A strip 16 pixels high
      // that still wants 16 leaves the layout alone, so only the panes and the radar are raised
      // below. If it now wants 32, the panes' room has changed and the layout flags go up as well.
      const int before = inner_[0]->height();
      QPointer<Chart> self(this);
      if (chartPainters().DrawDates) chartPainters().DrawDates(view_);
      if (!self || closed_) return;
      view_.IWRedrawPending[0] = view_.IWPaintPending[0] = 0;
      const int wanted = view_.DateStripHeight > 0 ? view_.DateStripHeight : kDefaultStripHeight;
      if (wanted != before) {
        view_.BackgroundPending = view_.RadarFramePending = view_.ArrangePending = view_.BordersPending = kPending;
        for (int k = 1; k <= count; ++k) view_.IWRedrawPending[static_cast<size_t>(k)] = kPending;
        if (!inTick_) redrawTimer_->start();
        return;
      }
    }
    for (size_t k = 1; k < view_.IWRedrawPending.size(); ++k) view_.IWRedrawPending[k] = kPending;
    view_.AbortRedraw = kPending;
    view_.RadarPending = kPending;
    if (!inTick_) redrawTimer_->start();
    yieldToEvents();
  });
}

// --- The redraw scheduler ------------------------------------------------------------

bool Chart::ChartBusy() {
  try {
    // A minimised chart draws nothing, so its flags would stay up; calling it busy would hold back
    // a close for as long as it is minimised.
    if (isMinimised()) return false;
    return redrawPending(view_);
  } catch (...) {
    return false;
  }
}

bool Chart::dateStripShown() const {
  try {
    return ppvFlagSet(doc_.ppv[ppv::ShowDate]);
  } catch (...) {
    return false;
  }
}

void Chart::RedrawTimer_Timer() {
  // Painters can let events run, so a timeout may arrive while a task is still at work; inTick_
  // keeps a second task from starting inside the first.
  if (inTick_ || closed_) return;
  // A tick that does nothing keeps the idle pace (the timer keeps running).
  if (redrawTimer_->interval() != kRedrawIntervalMs) redrawTimer_->setInterval(kRedrawIntervalMs);
  const bool panesLoaded = doc_.layout.IWDisplayOrder.size() > 1;
  if (!panesLoaded) {
    // Without panes the Idle task further down is not reached, so a close that was put off has to
    // be carried out here.
    if (closeRequested_) closeChart();
    return;
  }
  // The timer keeps running while the chart is minimised and the flags stay up, so drawing resumes
  // at the first tick after it is restored.
  if (isMinimised()) return;
  redrawTimer_->stop();
  inTick_ = true;
  QPointer<Chart> self(this);
  RedrawTask task = RedrawTask::Idle;
  try {
    // A drag's new visible range: recalculated once before anything draws.
    if (view_.NewZoomPending != 0) {
      // Cleared before the recalculation, so a new range asked for while it runs stays noted for
      // the next tick.
      view_.NewZoomPending = 0;
      doc_.Launch_NewZoomSelection();
    }
    const bool strip = dateStripShown();
    if (!strip) inner_[0]->hide();
    task = nextRedrawTask(view_, RedrawTickInput{strip, inner_[0]->width()});
    runTask(static_cast<int>(task));
  } catch (...) {
    if (!self) return;
    // The served flags are dropped so that the scheduler moves on; the error
    // is shown once per chart, never every 10 ms.
    if (task == RedrawTask::Panes || task == RedrawTask::DateStrip) {
      view_.IWRedrawPending.fill(0);
      view_.IWPaintPending.fill(0);
    }
    if (task == RedrawTask::Radar) view_.RadarPending = 0;
    if (task == RedrawTask::RadarBox) view_.RadarBoxPending = 0;
    if (!tickErrorReported_) {
      tickErrorReported_ = true;
      ReportUnexpectedError("Chart: RedrawTimer_Timer", currentErrorNumber());
    }
  }
  if (!self) return;
  inTick_ = false;
  if (closed_) return;
  // While a redraw is under way its next task follows at once, after the
  // events already waiting, instead of a whole period later; idle, the
  // scheduler looks every 10 ms. Tasks that never run out (a painter that
  // keeps its flags) fall back to that pace.
  const bool next = task != RedrawTask::Idle && ++tasksWithoutPause_ < kTasksWithoutPause;
  if (!next) tasksWithoutPause_ = 0;
  redrawTimer_->start(next ? 0 : kRedrawIntervalMs);
  if (task == RedrawTask::Idle && closeRequested_) closeChart();
}

// Serves one task. A painter may let events run and so outlive the chart, hence the test of self
// before a member is touched afterwards. The strip and pane flags are cleared here only when no
// painter is installed, the radar flags after either outcome; a flag left up would bring the same
// task back on each tick.
void Chart::runTask(int t) {
  ChartPainters& painters = chartPainters();
  // Noted afresh for each task: bars that arrive during it raise view_.dataGeneration past this
  // value, and yieldAndCheck then answers false.
  taskGeneration_ = view_.dataGeneration;
  QPointer<Chart> self(this);
  switch (static_cast<RedrawTask>(t)) {
    case RedrawTask::Idle:
      break;
    case RedrawTask::DateStrip:
      // The strip ranks before the layout tasks, so on the first redraw it can come up while it
      // has no width or is still hidden. The layout is then done here first, to give the painter a
      // surface to draw on.
      if (inner_[0]->width() == 0 || !inner_[0]->isVisible()) {
        ArrangeCHTBackground();
        arrangeCharts();
      }
      // The strip is cleared and drawn anew: its cross hair goes first, or
      // its record would erase a line that is no longer there.
      hv::RemoveCrossHairs(view_);
      if (painters.DrawDates) painters.DrawDates(view_);
      if (self && !painters.DrawDates) view_.IWRedrawPending[0] = view_.IWPaintPending[0] = 0;
      break;
    case RedrawTask::Background:
      ArrangeCHTBackground();
      break;
    case RedrawTask::RadarFrame:
      if (painters.DrawRadarFrame) painters.DrawRadarFrame(view_);
      break;
    case RedrawTask::Arrange:
      arrangeCharts();
      break;
    case RedrawTask::Borders:
      view_.Minimised = isMinimised();
      if (painters.DrawBorders) painters.DrawBorders(view_);
      if (self) centreToolbarButtons();
      break;
    case RedrawTask::Panes:
      hv::RemoveCrossHairs(view_);
      if (!isMinimised()) {
        setWindowTitle(QString::fromStdString(trim(CStr(doc_.ppv[ppv::SecurityName]))));
        if (painters.DrawChartWindows) painters.DrawChartWindows(view_);
        // The painter composes the full caption (name, symbol, bar text).
        if (self && !view_.caption.empty()) setWindowTitle(QString::fromStdString(view_.caption));
      }
      if (self && !painters.DrawChartWindows) {
        for (size_t k = 1; k < view_.IWRedrawPending.size(); ++k) view_.IWRedrawPending[k] = view_.IWPaintPending[k] = 0;
      }
      break;
    case RedrawTask::Radar:
      if (painters.DrawRadar) painters.DrawRadar(view_);
      if (self) view_.RadarPending = 0;
      break;
    case RedrawTask::RadarBox:
      drawRadarBox();
      if (self) view_.RadarBoxPending = 0;
      break;
  }
}

void Chart::drawRadarBox() {
  if (chartPainters().DrawRadarBox) chartPainters().DrawRadarBox(view_);
}

namespace {
void placeSurface(SurfaceWidget* w, const FrameBox& b) {
  // Widget and surface are sized together so that the drawing area matches what is shown. A
  // negative width or height from the layout becomes 0.
  w->setGeometry(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
  w->surface().setSizePixels(w->width(), w->height());
  w->setVisible(b.visible);
}
}  // namespace

// The frame's layout as the widgets stand now: the background is the whole
// client area.
FrameLayout Chart::frameLayout() const {
  FrameInput in;
  in.width = background_->width();
  in.height = background_->height();
  in.twipsPerPixel = view_.Background ? view_.Background->TwipsPerPixelY() : 15.0;
  in.switches = frameSwitches(doc_.ppv);
  in.toolbarRightWidth = toolbarRightWidth();
  in.toolbarLeftWidth = toolbarRightWidth();
  in.toolbarHeight = kBottomToolbarHeight;
  // Before the strip has been drawn its height is unknown, and 16 pixels are set aside; DrawDates
  // may later ask for another height.
  in.stripHeight = view_.DateStripHeight > 0 ? view_.DateStripHeight : kDefaultStripHeight;
  return arrangeFrame(in, doc_.layout);
}

void Chart::ArrangeCHTBackground() {
  const int w = width();
  const int h = height();
  background_->setGeometry(0, 0, w, h);
  static_cast<SurfaceWidget*>(background_)->surface().setSizePixels(w, h);
  static_cast<SurfaceWidget*>(background_)->surface().Cls();
  background_->setVisible(h > 0);
  const FrameLayout f = frameLayout();
  auto place = [](QWidget* t, const FrameBox& b) {
    t->setGeometry(b.left, b.top, std::max(0, b.width), b.height);
    t->setVisible(b.visible);
  };
  place(bottomToolbar_, f.toolbarLeft);
  place(bottomToolbarRight_, f.toolbarRight);
  periodButton_->setGeometry(1, 1, kBottomToolbarHeight - 2, kBottomToolbarHeight - 2);
  periodButton_->surface().setSizePixels(periodButton_->width(), periodButton_->height());
  periodButton_->show();
  // The size is noted before the radar is placed, so that its bars are drawn again only when it
  // really changed and not at each new layout.
  const QSize radarSize = radar_->size();
  placeSurface(radar_, f.radar);
  if (radar_->size() != radarSize) view_.RadarPending = kPending;
  storeFrameLayout(view_, f);
  // The frames drawn on the background were cleared with it.
  view_.BordersPending = view_.RadarFramePending = kPending;
  UpdateTimePeriodMenu();
}

void Chart::arrangeCharts() {
  if (isMinimised()) return;
  const FrameLayout f = frameLayout();
  // The strip's colours and font (items 33 to 36), each set only when it
  // changes: setting the back colour clears a picture, so a new back colour
  // redraws the strip; the others take effect at its next drawing.
  Surface& strip = inner_[0]->surface();
  bool stripCleared = false;
  // Colours, font name and font size are tried separately, so that one unreadable item does not
  // keep the others from being applied.
  try {
    const auto fore = static_cast<Colour>(ppvColour(doc_.ppv[ppv::DateForeColor]));
    if (strip.ForeColor() != fore) strip.setForeColor(fore);
    const auto back = static_cast<Colour>(ppvColour(doc_.ppv[ppv::DateBackColor]));
    if (strip.BackColor() != back) strip.setBackColor(back), stripCleared = true;
  } catch (...) {
  }
  try {
    const std::string name = CStr(doc_.ppv[ppv::DateFontName]);
    if (strip.FontName() != name) strip.setFontName(name);
  } catch (...) {
    // A font the system does not have keeps the one in use.
  }
  try {
    const double size = CDbl(doc_.ppv[ppv::DateFontSize]);
    if (strip.FontSize() != size) strip.setFontSize(size);
  } catch (...) {
  }
  if (stripCleared) view_.IWRedrawPending[0] = kPending;
  for (int k = 1; k <= kIWCount; ++k) {
    placeSurface(inner_[static_cast<size_t>(k)], f.inner[static_cast<size_t>(k)]);
    placeSurface(titles_[static_cast<size_t>(k)], f.title[static_cast<size_t>(k)]);
  }
  const FrameBox& s = f.inner[0];
  if (f.stripShown) {
    const QRect r(s.left, s.top, std::max(0, s.width), s.height);
    // Compared before placeSurface moves the strip, as afterwards the two would agree. A raised
    // flag leads to a DateStrip task, which asks for the layout once more; that pass finds the
    // geometry unchanged and raises nothing, so the cycle ends.
    if (inner_[0]->geometry() != r) view_.IWRedrawPending[0] = kPending;
  }
  placeSurface(inner_[0], s);
  storeFrameLayout(view_, f);
}

void Chart::CalcRadarHighLow() { radarHighLow(doc_.series, view_.RadarHigh, view_.RadarLow); }

// --- One-shot timers ------------------------------------------------------------------

void Chart::armBrokerTimer() {
  // Starting over puts the summary off again, so while the pointer moves from bar to bar the text
  // is built only once no new request has come for 333 ms.
  brokerTimer_->stop();
  brokerTimer_->start(333);
}

void Chart::armDataTimer() {
  dataTimer_->stop();
  dataTimer_->start(10);
}

void Chart::TimerBroker_Timer() {
  // The timer fires once per start, so an update falling due while the chart is minimised is
  // dropped until something arms the timer again.
  if (isMinimised()) return;
  brokerTimer_->stop();
  if (closed_ || !loaded_) return;
  BuildSignalSummary();
}

std::string Chart::BuildSignalSummary() {
  // Any failure ends it silently, the broker window keeping its text.
  try {
    const BrokerText summary = buildBrokerText(doc_, brokerRequests_.BrokerBar);
    if (sideWindowHooks().showBrokerText) sideWindowHooks().showBrokerText(summary);
    return summary.text;
  } catch (...) {
    return {};
  }
}

void Chart::TimerData_Timer() {
  if (isMinimised()) return;
  dataTimer_->stop();
  if (closed_ || !loaded_) return;
  if (sideWindowHooks().updateDataWindow) sideWindowHooks().updateDataWindow(doc_, dataPoint_);
}

// --- The data window and the broker window -------------------------------------------

void Chart::Launch_InitBrokerWindow() {
  if (sideWindowHooks().initBrokerWindow) sideWindowHooks().initBrokerWindow();
}

void Chart::Launch_InitDataWindow() {
  if (sideWindowHooks().initDataWindow) sideWindowHooks().initDataWindow();
}

void Chart::Launch_UpdateDataWindow(int32_t bar, float value) {
  // Only the newest point is kept; the window is updated from it when the timer fires, so several
  // moves within 10 ms cost one update.
  dataPoint_ = {bar, value, mouseWindowIndex_};
  armDataTimer();
}

std::string Chart::GetCurrentBrokerWindow() {
  if (closed_ || !loaded_) return {};
  // The summary is built at once below for the newest bar, so a delayed one still waiting is
  // called off.
  brokerTimer_->stop();
  brokerRequests_.BrokerBar = doc_.NumBars();
  return BuildSignalSummary();
}

void Chart::Launch_UpdateBrokerWindow(int32_t bar) {
  if (hv::Launch_UpdateBrokerWindow(brokerRequests_, bar)) armBrokerTimer();
}

// Turns a pointer position into a bar number and a value for the side windows. A position outside
// the range, or a negative kind, passes bar 0 on, so the windows are told that no bar is meant.
void Chart::followPointer(int kind, float x, float y) {
  const SideWindowHooks& hooks = sideWindowHooks();
  const bool data = hooks.dataWindowShown && hooks.dataWindowShown();
  const bool broker = hooks.brokerWindowShown && hooks.brokerWindowShown();
  if (!data && !broker) return;
  int32_t bar = 0;
  float value = 0;
  if (kind >= 0 && doc_.NumBars() > 0) {
    // Bars of the right margin count; the radar (kind 7) stops at the last
    // visible bar.
    const double first = CDbl(doc_.ppv[ppv::FirstVisibleBar]);
    const double last = CDbl(doc_.ppv[ppv::LastVisibleBar]) + (kind == 7 ? 0 : Val(doc_.ppv[ppv::RightMargin]));
    // Each bar reaches half a slot to either side. With bars 100 to 195 visible and a margin of 5,
    // x may run from 99.5 to just under 200.5; 150.4 gives bar 150 and 150.5 gives bar 151. The
    // clamp keeps 99.5 at bar 100 and 200.4 at bar 200.
    if (x >= first - 0.5 && x < last + 0.5) {
      bar = static_cast<int32_t>(std::floor(std::clamp(static_cast<double>(x), first, last) + 0.5));
      value = kind == 0 ? 0.0f : y;
    }
    if (kind != 7) mouseWindowIndex_ = kind;
  }
  if (data) Launch_UpdateDataWindow(bar, value);
  if (broker) Launch_UpdateBrokerWindow(bar);
}

// --- Reload, watch and compression --------------------------------------------------------

void Chart::showWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void Chart::afterNewBars() {
  // Raised first, so that a painter begun with the old bars is told to stop at its next check,
  // before the layout and the redraw are asked for.
  ++view_.dataGeneration;
  CalcRadarHighLow();
  Form_Resize();
  UpdateTimePeriodMenu();
}

void Chart::LoadOver(const ItemArray& params) {
  if (reloading_ || closed_) return;
  // The load lets events run; this flag keeps a watch tick, a collector tick or a period command
  // from starting another one on the same document.
  reloading_ = true;
  QPointer<Chart> self(this);
  showWaitCursor(true);
  redrawTimer_->stop();
  // The watch is resumed only if it was running here. A read that merely brought too few bars
  // resumes it too, while one that ended in an error leaves it stopped.
  const bool watching = watchTimer_->isActive();
  watchTimer_->stop();
  bool ok = false;
  bool failed = false;
  try {
    // The parameters may be this chart's own vector, which the reload changes.
    const ItemArray request = params;
    ok = reloadDocument(doc_, request);
  } catch (...) {
    failed = true;
    if (self) {
      doc_.TickSizeReady = 0;
      ReportUnexpectedError("Chart: LoadOver", currentErrorNumber());
    }
  }
  if (!self) {
    QApplication::restoreOverrideCursor();
    return;
  }
  if (ok && !closed_) {
    try {
      afterNewBars();
    } catch (...) {
    }
  }
  if (!self) {
    QApplication::restoreOverrideCursor();
    return;
  }
  view_.RadarBoxPending = kPending;
  showWaitCursor(false);
  if (!closed_) {
    redrawTimer_->start();
    const int64_t interval = watchIntervalMs(doc_.ppv);
    if (watching && !failed && interval > 0) watchTimer_->start(static_cast<int>(interval));
  }
  reloading_ = false;
}

void Chart::ChkSourceFileTimer_Timer() {
  if (reloading_ || closed_ || !watchTimer_->isActive()) return;
  // Another load is running (its reader yields): try again on the next tick.
  if (loadInProgress()) return;
  const int64_t interval = watchIntervalMs(doc_.ppv);
  if (interval <= 0) {
    watchTimer_->stop();
    return;
  }
  // The interval is worked out from the document on each tick, so changed items take effect
  // without restarting the watch by hand.
  if (watchTimer_->interval() != interval) watchTimer_->setInterval(static_cast<int>(interval));
  try {
    if (checkDataFile(doc_.ppv, sourceStamp_) != WatchDecision::Reload) return;
    // Stopped before LoadOver, which therefore finds no running watch to resume; the restart is
    // made below, once the chart is known to be still open.
    watchTimer_->stop();
    if (!iequals(CStr(doc_.ppv[ppv::DataSource]), "ASCII")) doc_.ppv[ppv::ListText2] = int32_t{0};
    QPointer<Chart> self(this);
    setCursor(Qt::WaitCursor);
    const ItemArray own = doc_.ppv;
    LoadOver(own);
    if (!self || closed_) return;
    unsetCursor();
    const int64_t again = watchIntervalMs(doc_.ppv);
    if (again > 0) watchTimer_->start(static_cast<int>(again));
  } catch (...) {
    // A file that cannot be examined ends the tick; the next one tries again.
  }
}

void Chart::tmrQCollector_Timer() {
  if (reloading_ || closed_ || !CollectorUpdatePending) return;
  if (loadInProgress()) return;
  // Cleared before the load, so an update reported while it runs raises the flag again and is
  // served by a later tick. While another load is under way the flag is left up.
  CollectorUpdatePending = false;
  const ItemArray own = doc_.ppv;
  LoadOver(own);
}

void Chart::MnuTimePeriod_Click(int index) {
  if (index < 0 || index > 6 || reloading_ || closed_) return;
  // Set before the yield below, so that no timer begins a reload between the click and the change
  // of period.
  reloading_ = true;
  QPointer<Chart> self(this);
  showWaitCursor(true);
  bool ok = false;
  try {
    if (!yieldAndStillStands()) {
      if (self) reloading_ = false;
      QApplication::restoreOverrideCursor();
      return;
    }
    redrawTimer_->stop();
    ok = compressDocument(doc_, kPeriodCodes[index]);
    if (!self) {
      QApplication::restoreOverrideCursor();
      return;
    }
    if (ok) {
      afterNewBars();
    } else {
      // The wait cursor comes off while the message is shown and goes back on afterwards, so the
      // single restore at the end still matches.
      showWaitCursor(false);
      showMessageBox("Time Period Error", "Not enough data points to display in this time format.", MsgButtons::Ok,
                     MsgIcon::None);
      showWaitCursor(true);
    }
    if (!self) {
      QApplication::restoreOverrideCursor();
      return;
    }
    view_.RadarBoxPending = kPending;
  } catch (...) {
    if (!self) {
      QApplication::restoreOverrideCursor();
      return;
    }
    doc_.TickSizeReady = 0;
    ReportUnexpectedError("Chart: MnuTimePeriod_Click", currentErrorNumber());
  }
  showWaitCursor(false);
  if (!closed_) redrawTimer_->start();
  reloading_ = false;
}

void Chart::UpdateTimePeriodMenu() {
  guarded("Chart: UpdateTimePeriodMenu", [&] {
    const int checked = periodMenuIndex(doc_.ppv);
    for (int i = 0; i < 7; ++i) {
      QAction* a = periodActions_[static_cast<size_t>(i)];
      a->setText(kPeriodCaptions[i]);
      // Qt toggles a checkable entry when it is clicked, so the marks are set again from the
      // document's period. An index of -1, for a period that is not in the menu, unchecks the
      // seven entries.
      a->setChecked(i == checked);
    }
    QtSurface& s = periodButton_->surface();
    s.Cls();
    const std::string letter = periodLetter(doc_.ppv);
    if (letter.empty()) return;
    s.setCurrentX(s.ScaleWidth() / 2 - s.TextWidth(letter) / 2);
    s.setCurrentY(s.ScaleHeight() / 2 - s.TextHeight(letter) / 2);
    s.Print(letter, false);
    periodButton_->setProperty("Letter", QString::fromStdString(letter));
  });
}

// --- Pane layout ------------------------------------------------------------------------------

void Chart::saveCHTProperties() { hv::saveCHTProperties(doc_.layout, doc_.ppv, kIWCount); }

void Chart::MnuFAIW_Click() {
  SetIWVisibleFromHeights(doc_.layout, LayoutOptions{doc_.options().showAllSubgraphs, doc_.options().privateTutorialMode},
                          kIWCount);
  Form_Resize();
}

void Chart::MnuHIW_Click(int kind) {
  // At least one pane stays visible: with a single one left the command does nothing.
  if (countVisibleIW(doc_.layout) < 2) return;
  hideInnerWindow(doc_.layout, kind);
  Form_Resize();
}

void Chart::TitleBar_MouseDown(int kind, int x) {
  guarded("Chart: TitleBar_MouseDown", [&] {
    const int n = countVisibleIW(doc_.layout);
    // Which button lies at x depends on the bar's width and the number of visible panes.
    // eventFilter makes the same test to tell a button from the start of a drag, so both must pass
    // the same values.
    switch (titleBarButtonAt(x, titles_[static_cast<size_t>(kind)]->width(), n)) {
      case TitleBarButton::Restore:
        // When there is no earlier arrangement to restore, the panes are made visible from their
        // heights instead.
        if (restoreInnerWindows(doc_.layout)) {
          Form_Resize();
        } else {
          MnuFAIW_Click();
        }
        break;
      case TitleBarButton::Maximise:
        maximiseInnerWindow(doc_.layout, kind);
        Form_Resize();
        break;
      case TitleBarButton::Minimise:
        MnuHIW_Click(kind);
        break;
      case TitleBarButton::None:
        break;
    }
  });
}

void Chart::TitleBar_DragDrop(int targetKind, int draggedKind) {
  if (IWChangeOrder(doc_.layout, targetKind, draggedKind)) Form_Resize();
}

// Finds the pane number behind a widget. The flag is written only when the widget is found; the
// strip, kind 0, is reported as a pane and not as a title bar.
int Chart::kindOfSurface(QObject* o, bool* titleBar) const {
  for (int k = 0; k <= kIWCount; ++k) {
    if (o == inner_[static_cast<size_t>(k)]) {
      *titleBar = false;
      return k;
    }
    if (k > 0 && o == titles_[static_cast<size_t>(k)]) {
      *titleBar = true;
      return k;
    }
  }
  return -1;
}

void Chart::startTitleBarDrag(int kind) {
  auto* drag = new QDrag(titles_[static_cast<size_t>(kind)]);
  auto* mime = new QMimeData;
  mime->setData(kPaneMime, QByteArray::number(kind));
  drag->setMimeData(mime);
  // Runs an event loop of its own and returns when the drag has ended, so the drop is handled
  // before this call is back. The payload is the pane number as decimal text, which the Drop case
  // reads with toInt.
  drag->exec(Qt::MoveAction);
}

bool Chart::eventFilter(QObject* watched, QEvent* e) {
  if (watched == radar_) return radarMouse(e);
  // The panes' mouse, the background's splitters, the bottom buttons'
  // clicks and the keys belong to the chart's interaction (attached by the
  // factory); the hover borders of the buttons stay here.
  if (toolbarButtonMouse(watched, e)) return true;
  if (watched == background_) return false;
  bool title = false;
  const int kind = kindOfSurface(watched, &title);
  if (kind < 0) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (d->mimeData()->hasFormat(kPaneMime)) d->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      if (!d->mimeData()->hasFormat(kPaneMime)) return false;
      const int dragged = d->mimeData()->data(kPaneMime).toInt();
      d->acceptProposedAction();
      // The drop arrives inside the drag's own event loop; changing the order and laying out is
      // left for the next turn of the loop. With the chart as its context the call is dropped if
      // the chart has gone by then.
      QTimer::singleShot(0, this, [this, kind, dragged] { TitleBar_DragDrop(kind, dragged); });
      return true;
    }
    default:
      break;
  }
  // Other events on the panes and the strip pass through, so that the handlers attached to the
  // chart can see them; the rest of this filter deals with title bars.
  if (!title) return false;
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::LeftButton) return false;
    const int x = static_cast<int>(m->position().x());
    if (titleBarButtonAt(x, titles_[static_cast<size_t>(kind)]->width(), countVisibleIW(doc_.layout)) !=
        TitleBarButton::None) {
      TitleBar_MouseDown(kind, x);
      dragStartKind_ = 0;
    } else {
      // A press beside the buttons only marks a possible drag. The value 0 stands for none, which
      // is free because title bars are numbered from 1.
      dragStartKind_ = kind;
      dragStart_ = m->position().toPoint();
    }
    return true;
  }
  if (e->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The drag begins once the pointer has moved far enough from the press: with a distance of 10,
    // a move of 6 across and 4 down is enough, and a shorter one stays a click.
    if (dragStartKind_ == kind && (m->buttons() & Qt::LeftButton) &&
        (m->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
      // Cleared before the drag runs, because the release that ends a drag goes to the drag's loop
      // and would not reset it here.
      dragStartKind_ = 0;
      startTitleBarDrag(kind);
    }
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    dragStartKind_ = 0;
    return true;
  }
  return false;
}

// --- Radar mouse -----------------------------------------------------------------------

bool Chart::radarMouse(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  // After closing, the radar's mouse events are swallowed without touching the document.
  if (closed_ || !loaded_) return true;
  auto* m = static_cast<QMouseEvent*>(e);
  const char* trace = type == QEvent::MouseButtonPress  ? "Chart: Radar_MouseDown"
                      : type == QEvent::MouseMove       ? "Chart: Radar_MouseMove"
                                                        : "Chart: Radar_MouseUp";
  try {
    Surface& r = radar_->surface();
    // Pixels become the radar's own coordinates, whose x counts in bars; followPointer below takes
    // it as a bar position.
    const float x = r.UserX(m->position().x());
    const float y = r.UserY(m->position().y());
    const int button = m->button() == Qt::LeftButton ? 1 : m->button() == Qt::RightButton ? 2 : 4;
    if (type == QEvent::MouseButtonPress) {
      if (button == 2) {
        QMenu menu(this);
        menu.setObjectName("MnuPURadar");
        QAction* hide = menu.addAction("&Hide Radar Chart");
        hide->setObjectName("MnuHideRadarChart");
        if (menu.exec(m->globalPosition().toPoint()) == hide) MnuHideRadarChart_Click();
        return true;
      }
      radarMouseDown(view_, button, x, y);
      radar_->setCursor(Qt::CrossCursor);
    } else if (type == QEvent::MouseMove) {
      // A move carries the set of buttons held rather than one button: 1 stands for the left
      // alone, 0 for none and 2 for other buttons or combinations.
      const int held = m->buttons() == Qt::LeftButton ? 1 : m->buttons() == Qt::NoButton ? 0 : 2;
      const bool crossHairs = statusPanelHooks().crossHairMode && statusPanelHooks().crossHairMode();
      radarMouseMove(view_, held, x, y, crossHairs);
      if (held == 0) followPointer(7, x, y);
      ClearButtonBorder();
      radar_->setCursor(Qt::CrossCursor);
    } else if (const auto zoom = radarMouseUp(view_, button)) {
      // Reached only when the release ended in a chosen range. The visible range is stored first,
      // because the recalculation and the redraws raised below work from it.
      doc_.ppv[ppv::FirstVisibleBar] = static_cast<float>(zoom->first);
      doc_.ppv[ppv::LastVisibleBar] = static_cast<float>(zoom->second);
      showWaitCursor(true);
      view_.BackgroundPending = view_.ArrangePending = view_.BordersPending = kPending;
      for (size_t k = 1; k < view_.IWRedrawPending.size(); ++k) view_.IWRedrawPending[k] = kPending;
      // The strip's labels follow the new range (the window's layout does
      // not draw them itself).
      if (dateStripShown()) view_.IWRedrawPending[0] = kPending;
      view_.AbortRedraw = kPending;
      // RadarPending is left alone: a new range moves the box but not the radar's own bars.
      view_.RadarBoxPending = kPending;
      try {
        doc_.Launch_NewZoomSelection();
        // Rows of the signal table are computed as the visible range reaches them, so the trades
        // are calculated only if the new last bar has no computed row yet.
        if (!doc_.signalTable.rowComputed(doc_.lastVisibleBar())) doc_.Sys_OV_CalcTradesforNewZoom();
      } catch (...) {
        // The override cursor has to come off before the error travels on, or it would stay over
        // the whole program.
        showWaitCursor(false);
        throw;
      }
      showWaitCursor(false);
    }
  } catch (...) {
    ReportUnexpectedError(trace, currentErrorNumber());
  }
  return true;
}

// --- The factory ------------------------------------------------------------------------------------

void installChartWindowFactory(std::function<QMdiArea*()> area) {
  installChartFactory([area]() -> std::weak_ptr<ChartApi> {
    QMdiArea* mdi = area ? area() : nullptr;
    auto* chart = new Chart;
    if (chartAttachment()) chartAttachment()(*chart);
    if (mdi) {
      QMdiSubWindow* sub = mdi->addSubWindow(chart);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      // The sub-window owns the chart and is itself deleted on closing, so the chart's own
      // attribute is switched off and it goes with its parent. A chart without an MDI area keeps
      // the attribute and deletes itself.
      chart->setAttribute(Qt::WA_DeleteOnClose, false);
      sub->setWindowIcon(frameIcon());
      // At 15 twips to the pixel this is 600 by 400, the size used while the window is neither
      // maximised nor minimised.
      sub->resize(twipsToPixels(9000), twipsToPixels(6000));
    } else {
      chart->resize(twipsToPixels(9000), twipsToPixels(6000));
    }
    // The caller gets a weak pointer, while the chart itself holds the handle. It therefore
    // expires with the window, and locking it keeps the handle alive but not the window.
    return chart->chartApi();
  });
}

}  // namespace hv
