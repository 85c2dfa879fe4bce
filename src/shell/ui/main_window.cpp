#include "shell/ui/main_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "base/text.h"
#include "chart/chart_document.h"
#include "chart/ui/chart_window.h"
#include "data/chart_api.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/program_folder.h"
#include "platform/qt/frame_icon.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "platform/error_reporting.h"
#include "shell/globals.h"
#include "shell/shell_services.h"
#include "shell/startup.h"
#include "shell/status_panels.h"
#include "shell/tip_of_day.h"
#include "shell/toolbar.h"
#include "shell/twips.h"
#include "shell/window_arrangement.h"
#include "shell/ui/about_box.h"
#include "shell/ui/instance_lock.h"
#include "shell/ui/small_dialogs.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/tool_box.h"

namespace hv {

namespace {

MainWindow*& theFrame() {
  static MainWindow* frame = nullptr;
  return frame;
}

constexpr const char* kSecondInstance =
    "A previous instance of this program is already running. Only one instance can be executed at a time.";

// StatusBar1's panels: design width in twips and tooltip.
struct PanelLayout {
  int widthTwips;
  const char* tip;
};
constexpr PanelLayout kPanels[7] = {{132, nullptr},
                                  {714, " Displayed/Total Data Points "},
                                  {8847, " Date, Time, Open, High, Low, Close, Volume "},
                                  {1323, " Y Axis Value "},
                                  {1217, " Current Time "},
                                  {1535, " Today's Date "},
                                  {441, nullptr}};

// The panels of StatusBar1 side by side, each as wide as statusPanelWidths
// says for the bar's width and the panels' texts.
class StatusPanelRow : public QWidget {
 public:
  static constexpr int kGap = 2;

  explicit StatusPanelRow(QWidget* parent) : QWidget(parent) { setObjectName("StatusBar1Panels"); }
  void setPanels(QLabel* const (&panels)[7]) {
    std::copy(std::begin(panels), std::end(panels), panels_);
    relayout();
  }
  void relayout() {
    StatusPanelWidths design{}, text{};
    for (size_t i = 0; i < 7; ++i) {
      design[i] = twipsToPixels(kPanels[i].widthTwips);
      text[i] = panels_[i]->text().isEmpty() ? 0 : panels_[i]->sizeHint().width();
    }
    const StatusPanelWidths w = statusPanelWidths(width() - 6 * kGap, design, text);
    int x = 0;
    for (size_t i = 0; i < 7; ++i) {
      panels_[i]->setGeometry(x, 0, w[i], height());
      x += w[i] + kGap;
    }
  }
  QSize sizeHint() const override {
    int w = 6 * kGap;
    for (const PanelLayout& p : kPanels) w += twipsToPixels(p.widthTwips);
    return {w, panels_[0] ? panels_[0]->sizeHint().height() : 16};
  }
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    relayout();
  }

 private:
  QLabel* panels_[7] = {};
};

// Watches every window of the program for the one with the keyboard
// hiding; once it has gone and no window has the keyboard, the frame hands
// it on (takeBackFocus).
class FocusKeeper : public QObject {
 public:
  explicit FocusKeeper(MainWindow* frame) : QObject(frame), frame_(frame) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Hide || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType type = w->windowType();
    if (!w->isWindow() || type == Qt::Popup || type == Qt::ToolTip) return false;
    QWindow* handle = w->windowHandle();
    if (!handle || QGuiApplication::focusWindow() != handle) return false;
    QTimer::singleShot(0, this, [this, owner = QPointer<QWindow>(handle->transientParent())] {
      const QWindow* now = QGuiApplication::focusWindow();
      if (now && now->isVisible()) return;
      frame_->takeBackFocus(owner);
    });
    return false;
  }

 private:
  MainWindow* frame_;
};

bool settingIsTrue(const char* section, const char* key) {
  const std::string v = trim(GetSetting(section, key, "False"));
  if (iequals(v, "True")) return true;
  auto n = parseNumber(v);
  return n && *n != 0;
}

std::vector<TwipsRect> screensInTwips() {
  std::vector<TwipsRect> out;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) screens.removeAll(primary), screens.prepend(primary);
  for (QScreen* s : screens) {
    const QRect r = s->availableGeometry();
    out.push_back({pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()), pixelsToTwips(r.height())});
  }
  return out;
}

}  // namespace

MainWindow* MainWindow::instance() { return theFrame(); }

MainWindow::MainWindow() {
  setObjectName("Main");
  setWindowTitle(kProductTitle);
  theFrame() = this;

  auto* central = new QWidget(this);
  central->setObjectName("MainClient");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* toolBox = new ToolBox(central);
  toolBox_ = toolBox;
  mdi_ = new QMdiArea(central);
  mdi_->setObjectName("MDIClient");
  mdi_->setBackground(QColor(128, 128, 128));
  layout->addWidget(toolBox_);
  layout->addWidget(mdi_, 1);
  setCentralWidget(central);

  buildMenus();
  connectFrameMenus();
  buildStatusBar();
  // A child the user activates (a click, the Window list) becomes the
  // active one. The area's "none" (the active child deactivated as it
  // closes) is not followed: the child's hiding hands over to the next.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub) activateChild(sub);
  });
  // Every child the area gets is watched from its first showing on.
  mdi_->viewport()->installEventFilter(this);
  // Without a window manager nothing hands the keyboard on when a window of
  // the program that had it goes (a dialog closed): the frame does.
  new FocusKeeper(this);
  // The frame never gets narrower than 3645 twips in the normal state.
  setMinimumWidth(twipsToPixels(kFrameMinWidthTwips));

  endProgram_ = [] { QCoreApplication::exit(0); };

  // The frame's active chart is its active child (also while another
  // top-level window has the focus or the frame is disabled).
  installActiveChartLookup([]() -> std::shared_ptr<ChartApi> {
    MainWindow* f = MainWindow::instance();
    if (!f) return nullptr;
    QMdiSubWindow* sub = f->activeChild_;
    if (!sub) return nullptr;
    auto* link = dynamic_cast<ChartWindowLink*>(sub->widget());
    return link ? link->chartApi() : nullptr;
  });
  installFrameIconSource([] {
    MainWindow* f = MainWindow::instance();
    return f ? f->windowIcon() : QApplication::windowIcon();
  });
}

MainWindow::~MainWindow() {
  // The children going with the frame activate nothing any more.
  disconnect(mdi_, nullptr, this, nullptr);
  mdi_->viewport()->removeEventFilter(this);
  // Every child, also one closed and waiting to be deleted.
  for (QObject* child : mdi_->viewport()->children()) {
    child->removeEventFilter(this);
    disconnect(child, nullptr, this, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(child);
    if (auto* chart = sub ? qobject_cast<Chart*>(sub->widget()) : nullptr)
      for (QMenu* m : chart->menuBarMenus()) disconnect(m, nullptr, this, nullptr);
  }
  if (toolbarHost() == toolbarHost_.get()) setToolbarHost(nullptr);
  if (theFrame() == this) {
    theFrame() = nullptr;
    installActiveChartLookup({});
    installFrameIconSource({});
  }
}

QAction* MainWindow::addMenuItem(QMenu* menu, const char* name, const QString& caption, void (MainWindow::*slot)()) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  // A command that is not built yet stays greyed rather than doing nothing
  // (or flipping a check mark that nothing saves); whoever connects it
  // enables it.
  if (slot)
    connect(a, &QAction::triggered, this, slot);
  else
    a->setEnabled(false);
  return a;
}

void MainWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("MMnuFile");
  addMenuItem(file, "MMnuOpenEOD", "&Open...", &MainWindow::MMnuOpenEOD_Click)->setShortcut(QKeySequence("Ctrl+O"));
  file->addSeparator();
  addMenuItem(file, "MnuExit", "E&xit", &MainWindow::MnuExit_Click)->setShortcut(QKeySequence("Ctrl+Q"));

  QMenu* edit = bar->addMenu("&Edit");
  edit->setObjectName("MMnuEdit");
  addMenuItem(edit, "MMnuy2k", "Set &Y2k Time Slice...");

  QMenu* view = bar->addMenu("&View");
  view->setObjectName("MMnuView");
  addMenuItem(view, "MMnuShowTips", "&Show Tips", &MainWindow::MMnuShowTips_Click);

  QMenu* tools = bar->addMenu("&Tools");
  tools->setObjectName("MMnuTools");
  addMenuItem(tools, "MMnuResettAll", "&Restore Factory Defaults");
  QAction* checks = addMenuItem(tools, "MMnuEnableUpdateChecks", "&Enable Update Checks");
  checks->setCheckable(true);
  checks->setChecked(checkForUpdatesSetting());
  addMenuItem(tools, "MMnuTSVersion", "Set TradeStation &Data Version...")->setVisible(false);

  QMenu* help = bar->addMenu("&Help");
  help->setObjectName("MMnuHelp");
  addMenuItem(help, "MMnuUsingHelp", "&Using Help");
  help->addSeparator();
  addMenuItem(help, "MMnuContents", "&Contents");
  addMenuItem(help, "MMnuTSLink", "TradeStation Link")->setVisible(false);
  help->addSeparator();
  addMenuItem(help, "mnuCheckForUpdates", "Check for updates...");
  help->addSeparator();
  addMenuItem(help, "MMnuAbout", "&About", &MainWindow::MMnuAbout_Click);

  // The guided tour's menu stays hidden in the frame; the chart windows
  // copy its part titles into their own menus.
  QMenu* tour = bar->addMenu("&Guided Tour");
  tour->setObjectName("MmnuGT");
  tour->menuAction()->setVisible(false);
  const char* const parts[8] = {"&Introduction",    "&Placing Trades",         "&Words of Orvane",
                                "&Loading Data Files", "&Chart Utilities",     "Customizing the &Display",
                                "&Indicators Explained", "&Final Word"};
  for (int i = 0; i < 8; ++i) {
    QAction* a = tour->addAction(parts[i]);
    a->setObjectName(QString("MmnuGTPart%1").arg(i + 1));
    a->setProperty("Index", i + 1);
  }
  tour->addSeparator();
  addMenuItem(tour, "MmnuGtClose", "&Close");
  for (QAction* a : bar->actions())
    if (a->menu()) frameMenus_ << a->menu();
}

void MainWindow::showMenusOfActiveChild() {
  QList<QMenu*> menus = frameMenus_;
  if (QMdiSubWindow* sub = activeChild_)
    if (auto* chart = qobject_cast<Chart*>(sub->widget())) {
      const QList<QMenu*> own = chart->menuBarMenus();
      if (!own.isEmpty()) menus = own;
      // A chart's menus go with it: the bar is put right once it has gone.
      for (QMenu* m : own) connect(m, &QObject::destroyed, this, &MainWindow::scheduleMenuRefresh, Qt::UniqueConnection);
    }
  QList<QAction*> wanted;
  for (QMenu* m : menus) wanted << m->menuAction();
  QMenuBar* bar = menuBar();
  if (bar->actions() == wanted) return;
  for (QAction* a : bar->actions()) bar->removeAction(a);
  bar->addActions(wanted);
}

void MainWindow::scheduleMenuRefresh() {
  QTimer::singleShot(0, this, [this] { showMenusOfActiveChild(); });
}

// --- The active child ------------------------------------------------------------

void MainWindow::activateChild(QMdiSubWindow* sub) {
  if (sub && sub->mdiArea() != mdi_) return;
  const bool changed = sub != activeChild_;
  activeChild_ = sub;
  if (sub) {
    sub->raise();
    focusActiveChild();
  }
  // The active chart's menu bar takes the place of the frame's.
  showMenusOfActiveChild();
  if (!changed) return;
  // The bar under the pointer and the price there were read on the chart
  // that was active; the new one shows its bar count.
  setStatusPanelText(3, QString());
  setStatusPanelText(4, QString());
  if (auto* chart = sub ? qobject_cast<Chart*>(sub->widget()) : nullptr) chart->Form_Activate();
}

void MainWindow::focusActiveChild() {
  QMdiSubWindow* sub = activeChild_;
  if (!sub || !isEnabled()) return;
  if (mdi_->activeSubWindow() != sub) mdi_->setActiveSubWindow(sub);
  // The chart takes the keys (at once, or when the frame next becomes the
  // active window).
  QWidget* inner = sub->widget() ? sub->widget() : sub;
  const QWidget* focus = focusWidget();
  if (!focus || !sub->isAncestorOf(focus)) inner->setFocus(Qt::OtherFocusReason);
}

void MainWindow::takeBackFocus(QWindow* owner) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->activateWindow();
  } else if (owner && owner->isVisible()) {
    owner->requestActivate();
  } else if (isVisible()) {
    activateWindow();
  }
}

QMdiSubWindow* MainWindow::childInFront(const QMdiSubWindow* leaving) const {
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::StackingOrder);
  QMdiSubWindow* minimised = nullptr;
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    QMdiSubWindow* s = *it;
    if (s == leaving || s->isHidden() || s->property("hvUnloading").toBool()) continue;
    if (!s->isMinimized()) return s;
    if (!minimised) minimised = s;
  }
  return minimised;
}

void MainWindow::adoptChild(QMdiSubWindow* sub) {
  sub->setProperty("hvAdopted", true);
  // The window's own menu bound Ctrl+W (and more) to closing it, in every
  // child at once: the chart's File menu owns the keys, one item each.
  if (QMenu* own = sub->systemMenu())
    for (QAction* a : own->actions()) a->setShortcuts({});
  // A child deleted while active (not closed) hands over once it has gone
  // (not sooner: the child is half destroyed as it signals).
  connect(sub, &QObject::destroyed, this, [this] { handOverLater(nullptr); });
}

void MainWindow::handOverLater(QMdiSubWindow* sub) {
  QTimer::singleShot(0, this, [this, gone = QPointer<QMdiSubWindow>(sub)] {
    if (activeChild_ != gone) return;  // another child took over meanwhile
    const bool closed = !gone || gone->isHidden();
    if (!closed && !gone->isMinimized()) return;  // shown again
    QMdiSubWindow* next = childInFront(gone);
    // A minimised child stays active while no other is shown.
    if (!closed && (!next || next->isMinimized())) return;
    activateChild(next);
  });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == mdi_->viewport()) {
    if (e->type() == QEvent::ChildAdded) static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
    return QMainWindow::eventFilter(watched, e);
  }
  auto* sub = qobject_cast<QMdiSubWindow*>(watched);
  if (!sub || sub->mdiArea() != mdi_) return QMainWindow::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::Show:
      if (!sub->property("hvAdopted").toBool()) {
        adoptChild(sub);
        if (!sub->isMinimized()) activateChild(sub);
      }
      break;
    case QEvent::Hide:
      // Closed, or hidden by the program (not the frame's own minimising).
      if (sub == activeChild_ && sub->isHidden()) handOverLater(sub);
      break;
    case QEvent::WindowStateChange:
      if (sub == activeChild_ && sub->isMinimized()) handOverLater(sub);
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, e);
}

void MainWindow::arrangeChildren(int mode) {
  if (mode == static_cast<int>(ArrangeMode::Cascade)) {
    mdi_->cascadeSubWindows();
    return;
  }
  const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
  std::vector<ChildWindowState> states;
  for (QMdiSubWindow* s : subs) {
    // A maximised child gives way to the arrangement.
    if (mode != static_cast<int>(ArrangeMode::Icons) && s->isMaximized()) s->showNormal();
    states.push_back({s->isMinimized(), {s->x(), s->y(), s->width(), s->height()}});
  }
  const QSize area = mdi_->viewport()->size();
  const auto boxes = arrangeChildWindows(static_cast<ArrangeMode>(mode), area.width(), area.height(), states);
  for (qsizetype i = 0; i < subs.size(); ++i)
    if (const auto& b = boxes[static_cast<size_t>(i)]) subs[i]->setGeometry(b->x, b->y, b->width, b->height);
}

std::vector<std::pair<QString, bool>> MainWindow::tourPartItems() const {
  std::vector<std::pair<QString, bool>> out;
  for (int i = 1; i <= 8; ++i) {
    const QAction* a = findChild<QAction*>(QString("MmnuGTPart%1").arg(i));
    out.emplace_back(a ? a->text() : QString(), a && a->isVisible());
  }
  return out;
}

void MainWindow::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(true);
  auto* row = new StatusPanelRow(bar);
  for (int i = 0; i < 7; ++i) {
    auto* panel = new QLabel(row);
    panel->setObjectName(QString("Panel%1").arg(i + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (kPanels[i].tip) panel->setToolTip(kPanels[i].tip);
    panels_[i] = panel;
  }
  row->setPanels(panels_);
  panelRow_ = row;
  bar->addPermanentWidget(row, 1);
  panels_[4]->setAlignment(Qt::AlignCenter);
  panels_[5]->setAlignment(Qt::AlignCenter);
  auto* clock = new QTimer(this);
  clock->setObjectName("StatusBar1Clock");
  connect(clock, &QTimer::timeout, this, &MainWindow::updateClock);
  clock->start(1000);
  updateClock();
}

void MainWindow::updateClock() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale;
  panels_[4]->setText(locale.toString(now.time(), QLocale::ShortFormat));
  panels_[5]->setText(locale.toString(now.date(), QLocale::ShortFormat));
  static_cast<StatusPanelRow*>(panelRow_)->relayout();
}

QLabel* MainWindow::statusPanel(int panel) const { return panel >= 1 && panel <= 7 ? panels_[panel - 1] : nullptr; }

void MainWindow::setStatusPanelText(int panel, const QString& text) {
  QLabel* l = statusPanel(panel);
  if (!l) return;
  if (l->text() == text) return;
  l->setText(text);
  static_cast<StatusPanelRow*>(panelRow_)->relayout();
}

QString MainWindow::statusPanelText(int panel) const {
  QLabel* l = statusPanel(panel);
  return l ? l->text() : QString();
}

bool MainWindow::MDIForm_Load() {
  OpenChartCount = 0;
  if (!acquireInstanceLock()) {
    showMessageBox("Halvane", kSecondInstance, MsgButtons::Ok, MsgIcon::Warning);
    endProgram();
    return false;
  }
  guarded("Mainform: formLoad", [&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    yieldToEvents();
    restorePlacement();
    // A missing or bad icon file leaves the built-in icon.
    QIcon icon(QString::fromStdString(programFile("HV.ico")));
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) setWindowIcon(icon);
    static_cast<ToolBox*>(toolBox_)->layoutButtons();
    setWindowTitle(kProductTitle);
    show();
    fitFrameToRestored();
    // The saved tool modes come back on, pressed as by hand so their
    // borders show.
    if (settingIsTrue("MainProperties", "CrossHairsButtonState")) pressToolbarButton(kButtonCrossHairs);
    if (settingIsTrue("MainProperties", "ZoomButtonActiveState")) pressToolbarButton(kButtonZoomBox);
    ChartCounter = 0;
    setEnabled(true);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  });
  return true;
}

void MainWindow::restorePlacement() {
  const FramePlacement p = readFramePlacement(screensInTwips());
  restoredFrame_ = QRect(twipsToPixels(p.rect.left), twipsToPixels(p.rect.top), twipsToPixels(p.rect.width),
                         twipsToPixels(p.rect.height));
  setWindowState(Qt::WindowNoState);
  fitFrameToRestored();
  if (p.windowState == kWindowMaximised) setWindowState(Qt::WindowMaximized);
}

void MainWindow::fitFrameToRestored() {
  // The stored size is the outer size, borders and caption included; the
  // window system's borders are known only once the frame is shown, so this
  // runs again then.
  // A maximised frame is left alone: touching its geometry would restore it.
  if (windowState() != Qt::WindowNoState) return;
  const QSize decoration = frameGeometry().size() - geometry().size();
  move(restoredFrame_.topLeft());
  resize(restoredFrame_.size() - decoration);
}

FramePlacement MainWindow::currentPlacement() {
  FramePlacement p;
  const Qt::WindowStates s = windowState();
  p.windowState = s.testFlag(Qt::WindowMinimized)   ? kWindowMinimised
                  : s.testFlag(Qt::WindowMaximized) ? kWindowMaximised
                                                    : kWindowNormal;
  const QRect r = frameGeometry();
  p.rect = {pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()), pixelsToTwips(r.height())};
  return p;
}

void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange && toolBox_) toolBox_->update();
  if (e->type() == QEvent::EnabledChange && isEnabled()) {
    // The Open dialog has unloaded: the chart it opened last (or the one
    // active before) takes the window area and the keys, before the frame
    // gets the focus back and hands it to its focus widget; then the frame
    // is the active window again, as the dialog goes, with or without a
    // window manager.
    focusActiveChild();
    QTimer::singleShot(0, this, [this] {
      if (isEnabled() && isVisible() && !QApplication::activeModalWidget()) activateWindow();
    });
  }
}

void MainWindow::MMnuOpenEOD_Click() {
  if (shellServices().openOpenDialog) shellServices().openOpenDialog();
}

void MainWindow::MnuExit_Click() { closeWithReason(kCloseByProgram); }

void MainWindow::MMnuShowTips_Click() {
  setShowTipsAtStartup(true);
  showTipOfDay(this);
}

void MainWindow::MMnuAbout_Click() {
  AboutBox box(this);
  box.exec();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // A close asked for while the shut-down runs (the windows it unloads ask
  // for every window to close) is that shut-down's own.
  if (shutdownInProgress() || ended_) {
    e->accept();
    return;
  }
  if (closing_) {
    e->ignore();
    return;
  }
  closing_ = true;
  const int reason = pendingReason_ >= 0 ? pendingReason_ : e->spontaneous() ? kCloseByUser : kCloseByProgram;
  pendingReason_ = -1;
  if (closeShowsExitWindow(reason)) {
    ExitWindow exitWindow(this);
    exitWindow.exec();
  }
  // Nothing cancels the close.
  runShutdown(*this);
  e->accept();
}

void MainWindow::unloadAllForms(const std::string& name) { UnloadAllForms(QString::fromStdString(name)); }

void MainWindow::UnloadAllForms(const QString& name) {
  auto keep = [&](const QWidget* w) { return !name.isEmpty() && w->objectName().compare(name, Qt::CaseInsensitive) == 0; };
  QList<QPointer<QWidget>> windows;
  for (QMdiSubWindow* sub : mdi_->subWindowList()) windows << sub;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    windows << w;
  }
  for (const QPointer<QWidget>& w : windows) {
    if (!w || w->property("hvUnloading").toBool()) continue;
    // A chart child is known by its chart window's name.
    auto* sub = qobject_cast<QMdiSubWindow*>(w.data());
    const QWidget* named = sub && sub->widget() ? sub->widget() : w.data();
    if (keep(named)) continue;
    w->setProperty("hvUnloading", true);
    w->close();
  }
  // A chart that is busy drawing refuses to close and closes itself when it
  // is done; shut-down waits for it a short while, then removes it.
  auto stillClosing = [this] {
    QList<QMdiSubWindow*> left;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
      if (sub->property("hvUnloading").toBool()) left << sub;
    return left;
  };
  QElapsedTimer waited;
  waited.start();
  while (!stillClosing().isEmpty() && waited.elapsed() < chartGraceMs_) {
    QEventLoop tick;
    QTimer::singleShot(10, &tick, &QEventLoop::quit);
    tick.exec();
  }
  for (QMdiSubWindow* sub : stillClosing()) delete sub;
}

void MainWindow::removeExceptionHandler() {}

void MainWindow::endProgram() {
  ended_ = true;
  settings().sync();
  releaseInstanceLock();
  if (endProgram_) endProgram_();
}

}  // namespace hv
