/*
 * Builds the menus a chart puts into the frame's menu bar and carries out their commands. The
 * constructor fills menus_ menu by menu and then hands the list to the chart. Items are found
 * again by object name through action(), which the refreshing and some commands rely on. Check
 * marks and enabled states are mostly brought up to date as a menu opens, by handlers tied to
 * aboutToShow. Commands go to the chart, to its ChartInteraction or to hooks the program installs;
 * a hook that is not installed makes its command do nothing.
 */
#include "interaction/ui/chart_menus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <tuple>

#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "data/chart_api.h"
#include "interaction/ui/chart_interaction.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/qt/qt_help.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

// Frame toolbar buttons the View menu presses.
constexpr int kDataWindowButton = 3;
constexpr int kCrossHairsButton = 5;
constexpr int kBrokerWindowButton = 6;

// Property that marks the entries MnuWindow_Click adds, so that the next opening can tell them
// from the fixed items.
constexpr const char* kWindowListMark = "hvWindowList";

constexpr const char* kGuidedTourMessage =
    "The Halvane Guided Tour can be viewed by choosing one of its parts from the Guided Tour menu of a chart "
    "window.";

// Case does not matter; a missing setting or any other text counts as off.
bool colourPrinterSetting() { return iequals(GetSetting("MainProperties", "ColorPrinter", "False"), "True"); }

// Runs a frame command when the program installed it.
void run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

// The calls run in the order in which the menus enter menus_, and the list is handed over only
// when all of them are built.
ChartMenuBar::ChartMenuBar(Chart& chart, ChartInteraction& interaction)
    : QObject(&interaction), chart_(&chart), interaction_(&interaction) {
  setObjectName("ChartMenuBar");
  buildFile();
  buildEdit();
  buildView();
  buildTools();
  buildWindow();
  buildHelp();
  buildGuidedTour();
  chart.setMenuBarMenus(menus_);
}

// The menus are children of the chart, not of this object, so they would outlive it if they were
// not deleted here.
ChartMenuBar::~ChartMenuBar() {
  // The menus go with their commands: the frame's bar drops them at once.
  for (QMenu* m : menus_) delete m;
}

// The name is set on the menu and on its action alike, so either can be looked up by it.
QMenu* ChartMenuBar::addMenu(const char* name, const char* caption) {
  auto* m = new QMenu(caption, chart_.data());
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  menus_ << m;
  return m;
}

// A null caption makes a separator, which gets a name as well.
QAction* ChartMenuBar::addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut) {
  QAction* a = caption ? menu->addAction(caption) : menu->addSeparator();
  a->setObjectName(name);
  if (shortcut) a->setShortcut(QKeySequence(shortcut));
  return a;
}

// Finds the first item with this name; a negative index matches any, otherwise the "Index"
// property must agree. Callers in this class use the result without testing it, so a name changed
// where the item is built must be changed in those calls too.
QAction* ChartMenuBar::action(const char* name, int index) const {
  for (QMenu* m : menus_)
    for (QAction* a : m->actions())
      if (a->objectName() == name && (index < 0 || a->property("Index").toInt() == index)) return a;
  return nullptr;
}

void ChartMenuBar::setFramePointer(bool busy) {
  if (!chart_) return;
  QWidget* frame = chart_->window();
  if (busy) {
    frame->setCursor(Qt::WaitCursor);
  } else {
    frame->unsetCursor();
  }
}

// --- Building -------------------------------------------------------------------------

void ChartMenuBar::buildFile() {
  QMenu* m = addMenu("mnuFile", "&File");
  connect(m, &QMenu::aboutToShow, this, &ChartMenuBar::mnuFile_Click);
  connect(addItem(m, "MnuOpenEOD", "&Open...", "Ctrl+O"), &QAction::triggered, this, &ChartMenuBar::MnuOpenEOD_Click);
  connect(addItem(m, "mnuFileExport", "&Export..."), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->mnuFileExport_Click();
  });
  addItem(m, "mnuFileRTP_Empty1", nullptr);
  connect(addItem(m, "mnuClose", "&Close", "Ctrl+W"), &QAction::triggered, this, &ChartMenuBar::mnuClose_Click);
  connect(addItem(m, "MnuCloseAll", "Close &All"), &QAction::triggered, this, &ChartMenuBar::MnuCloseAll_Click);
  addItem(m, "Mnud1", nullptr);
  connect(addItem(m, "mnuPrint", "&Print ...", "Ctrl+P"), &QAction::triggered, this, &ChartMenuBar::mnuPrint_Click);
  QAction* colour = addItem(m, "mnucolprint", "Print in &Color");
  colour->setCheckable(true);
  // A click flips the mark itself; the handler stores it.
  connect(colour, &QAction::triggered, this,
          [](bool on) { SaveSetting("MainProperties", "ColorPrinter", on ? "True" : "False"); });
  addItem(m, "mnud4", nullptr);
  connect(addItem(m, "MnuExit", "E&xit", "Ctrl+Q"), &QAction::triggered, this, &ChartMenuBar::MnuExit_Click);
  // Shortcuts work without the menu having been opened, so the mark and the enabled state of
  // printing are also set once here.
  mnuFile_Click();
}

void ChartMenuBar::buildEdit() {
  QMenu* m = addMenu("MnuEdit", "&Edit");
  connect(addItem(m, "MnuchartProperties", "Set Chart &Properties..."), &QAction::triggered, this,
          &ChartMenuBar::MnuchartProperties_Click);
  connect(addItem(m, "MNUovMIndicators", "Set &Indicator Properties..."), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->MnuOVIndicators_Click();
  });
  addItem(m, "mnuchartsep34", nullptr);
  connect(addItem(m, "MnuMSLD", "&Save Layout as Default"), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->MNUPUSaveLayout_Click();
  });
  connect(addItem(m, "MMnuSetTickSize", "Set &Tick Size..."), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->MnuOVSetTickSize_Click();
  });
  connect(addItem(m, "mnuNonDecimal", "Set N&on-Decimal..."), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->mnuNonDecimal_Click();
  });
  connect(addItem(m, "mnuSetLoadMultiplier", "Set &Load Multiplier..."), &QAction::triggered, this, [this] {
    if (interaction_) interaction_->mnuSetLoadMultiplier_Click();
  });
  connect(addItem(m, "Mnuy2k", "Set &Y2k Time Slice..."), &QAction::triggered, this,
          [] { run(chartCommandHooks().setY2k); });
  // The dialogs' items stand greyed while the program has not installed
  // them.
  connect(m, &QMenu::aboutToShow, this, [this] {
    const ChartCommandHooks& h = chartCommandHooks();
    // Either hook is enough, since the command falls back from the one with a tab to the one
    // without.
    action("MnuchartProperties")->setEnabled(h.openChartPropertiesOnTab || h.openChartProperties);
    action("MNUovMIndicators")->setEnabled(h.openIndicatorPropertiesOnTab || h.openIndicatorProperties);
  });
}

void ChartMenuBar::buildView() {
  QMenu* m = addMenu("MnuView", "&View");
  connect(m, &QMenu::aboutToShow, this, &ChartMenuBar::MnuView_Click);
  connect(addItem(m, "MnuFAIW", "&All InnerWindows"), &QAction::triggered, this, [this] {
    if (chart_) chart_->MnuFAIW_Click();
  });
  const std::pair<const char*, const char*> tools[] = {{"MnuBrokerWindow", "&Broker Instructions Window"},
                                                       {"MnuCrossHairs", "Cross &Hairs"},
                                                       {"MnuDataWindow", "&Data Window"}};
  // Runs parallel to the names above: entry 1 pairs "MnuCrossHairs" with button 5. Both arrays
  // must keep the same order.
  const int buttons[] = {kBrokerWindowButton, kCrossHairsButton, kDataWindowButton};
  for (size_t i = 0; i < 3; ++i) {
    QAction* a = addItem(m, tools[i].first, tools[i].second);
    a->setCheckable(true);
    const int button = buttons[i];
    // The frame's button decides the check mark (refreshed at the next
    // opening); the click only presses it.
    connect(a, &QAction::triggered, this, [a, button] {
      // Qt has already flipped the mark when triggered arrives, so this flips it back. setChecked
      // does not send triggered again, so the handler is not re-entered.
      a->setChecked(!a->isChecked());
      if (chartCommandHooks().pressToolbarButton) chartCommandHooks().pressToolbarButton(button);
    });
  }
  connect(addItem(m, "MnuNextFavoritesWindow", "&Next Favorites"), &QAction::triggered, this, [this] {
    // Index 5 is the favourites button, so the menu takes the same path as a click on the toolbar.
    if (interaction_) interaction_->BTBar_Click(5);
  });
  QAction* radar = addItem(m, "MnuDisplayRadarChart", "&Radar Chart");
  radar->setCheckable(true);
  connect(radar, &QAction::triggered, this, [this, radar] {
    // The handler flips the mark itself.
    radar->setChecked(!radar->isChecked());
    MnuDisplayRadarChart_Click();
  });
  connect(addItem(m, "MnuShowTips", "&Tips Window"), &QAction::triggered, this,
          [] { run(chartCommandHooks().showTips); });
}

void ChartMenuBar::buildTools() {
  QMenu* m = addMenu("mnuTools", "&Tools");
  connect(addItem(m, "MnuResetAll", "&Restore Factory Defaults"), &QAction::triggered, this,
          [] { run(chartCommandHooks().resetAll); });
}

void ChartMenuBar::buildWindow() {
  QMenu* m = addMenu("MnuWindow", "&Window");
  connect(m, &QMenu::aboutToShow, this, &ChartMenuBar::MnuWindow_Click);
  // The number is the mode given to arrangeWindows; Arrange Icons below uses 3.
  const std::tuple<const char*, const char*, int> items[] = {
      {"MnuCascade", "&Cascade", 0}, {"MnuStack", "&Stack", 1}, {"MnuColumns", "Col&umns", 2}};
  for (const auto& [name, caption, mode] : items) {
    connect(addItem(m, name, caption), &QAction::triggered, this, [mode] {
      if (chartCommandHooks().arrangeWindows) chartCommandHooks().arrangeWindows(mode);
    });
  }
  addItem(m, "mnuchartsep25", nullptr);
  connect(addItem(m, "MnuArrangeIcons", "&Arrange Icons"), &QAction::triggered, this, [] {
    if (chartCommandHooks().arrangeWindows) chartCommandHooks().arrangeWindows(3);
  });
}

void ChartMenuBar::buildHelp() {
  QMenu* m = addMenu("mnuHelp", "&Help");
  connect(addItem(m, "mnuHelpHelpOn", "&Using Help ..."), &QAction::triggered, this,
          &ChartMenuBar::mnuHelpHelpOn_Click);
  addItem(m, "helpsep2", nullptr);
  connect(addItem(m, "mnuHelpContents", "&Contents"), &QAction::triggered, this,
          [] { run(chartCommandHooks().showContents); });
  connect(addItem(m, "mnuHelpGT", "Guided Tour"), &QAction::triggered, this, &ChartMenuBar::mnuHelpGT_Click);
  addItem(m, "helpsep1", nullptr);
  connect(addItem(m, "MnuAbout", "&About"), &QAction::triggered, this, [] { run(chartCommandHooks().showAbout); });
}

void ChartMenuBar::buildGuidedTour() {
  QMenu* m = addMenu("mnuGT", "&Guided Tour");
  // Eight empty items share one name and are told apart by "Index". Their captions are filled in
  // further down.
  for (int i = 1; i <= 8; ++i) {
    QAction* a = addItem(m, "mnuGTPart", "");
    a->setProperty("Index", i);
    connect(a, &QAction::triggered, this, [i] {
      if (chartCommandHooks().openTourPart) chartCommandHooks().openTourPart(i);
    });
  }
  addItem(m, "mnuGTSep", nullptr);
  connect(addItem(m, "mnuGTClose", "&Close"), &QAction::triggered, this, [] { run(chartCommandHooks().closeTour); });
  // The parts' titles and visibility are the frame's, copied as the chart
  // opens.
  std::vector<ChartCommandHooks::TourPart> parts;
  if (chartCommandHooks().tourParts) parts = chartCommandHooks().tourParts();
  for (int i = 1; i <= 8; ++i) {
    QAction* a = action("mnuGTPart", i);
    // Items count from 1 and parts from 0. With five parts, items 6 to 8 get an empty text and are
    // hidden.
    const bool known = static_cast<size_t>(i) <= parts.size();
    a->setText(known ? QString::fromStdString(parts[static_cast<size_t>(i - 1)].caption) : QString());
    a->setVisible(known && parts[static_cast<size_t>(i - 1)].visible);
  }
  // Without a hook to open a part the whole menu stays out of the bar. This is decided once, at
  // construction.
  m->menuAction()->setVisible(chartCommandHooks().openTourPart != nullptr);
}

// --- Refreshing ---------------------------------------------------------------------

void ChartMenuBar::mnuFile_Click() {
  action("mnucolprint")->setChecked(colourPrinterSetting());
  action("mnuPrint")->setEnabled(chartCommandHooks().printWithSetup != nullptr);
}

// A missing hook leaves its item unchecked.
void ChartMenuBar::MnuView_Click() {
  const SideWindowHooks& side = sideWindowHooks();
  action("MnuDataWindow")->setChecked(side.dataWindowShown && side.dataWindowShown());
  action("MnuBrokerWindow")->setChecked(side.brokerWindowShown && side.brokerWindowShown());
  action("MnuCrossHairs")->setChecked(statusPanelHooks().crossHairMode && statusPanelHooks().crossHairMode());
  // Stays false when there is no chart or reading the flag throws, so the menu can still open.
  bool radar = false;
  if (chart_) {
    try {
      radar = ppvFlagSet(chart_->document().ppv[ppv::ShowRadar]);
    } catch (...) {
    }
  }
  action("MnuDisplayRadarChart")->setChecked(radar);
}

void ChartMenuBar::MnuWindow_Click() {
  QMenu* m = nullptr;
  for (QMenu* x : menus_)
    if (x->objectName() == "MnuWindow") m = x;
  if (!m) return;
  // actions() returns a copy of the list, which allows removing entries while going through it.
  // Removed actions are deleted later, from the event loop.
  for (QAction* a : m->actions())
    if (a->property(kWindowListMark).toBool()) {
      m->removeAction(a);
      a->deleteLater();
    }
  // A chart that is not inside an MDI sub-window gets no list; entries from an earlier opening are
  // gone by then.
  auto* sub = chart_ ? qobject_cast<QMdiSubWindow*>(chart_->parentWidget()) : nullptr;
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) return;
  // The default order is that of creation, so a window keeps its place in the list whichever one
  // is active.
  const QList<QMdiSubWindow*> children = area->subWindowList();
  if (children.isEmpty()) return;
  QAction* sep = m->addSeparator();
  sep->setProperty(kWindowListMark, true);
  // The check mark is on the frame's active chart.
  const std::shared_ptr<ChartApi> active = activeChart();
  int n = 0;
  for (QMdiSubWindow* child : children) {
    ++n;
    QString title = child->windowTitle();
    // A single ampersand in a title would be read as a mnemonic, so it is doubled to show as
    // itself.
    title.replace('&', "&&");
    // The first nine entries get their digit as mnemonic, as in "&3 title"; the tenth reads "10
    // title". The number is filled in before the title, so a percent sign in the title is not
    // taken for a place marker.
    QAction* a = m->addAction(n < 10 ? QString("&%1 %2").arg(n).arg(title) : QString("%1 %2").arg(n).arg(title));
    a->setObjectName("MnuWindowList");
    a->setProperty(kWindowListMark, true);
    a->setCheckable(true);
    auto* link = dynamic_cast<ChartWindowLink*>(child->widget());
    // Without an active chart no entry is checked.
    a->setChecked(active && link && link->chartApi() == active);
    // The window may be closed between the building of the list and the click; the guarded pointer
    // is then null.
    QPointer<QMdiSubWindow> target(child);
    connect(a, &QAction::triggered, this, [target, area] {
      if (!target) return;
      // A minimized window is restored first, so that activating it brings up its contents and not
      // just its title bar.
      if (target->isMinimized()) target->showNormal();
      area->setActiveSubWindow(target);
    });
  }
}

// --- Commands -------------------------------------------------------------------------

void ChartMenuBar::MnuOpenEOD_Click() { run(chartCommandHooks().openOpenDialog); }

void ChartMenuBar::mnuClose_Click() {
  // The frame's active chart (this one, whose menus the frame shows), or
  // this chart standing alone.
  std::shared_ptr<ChartApi> chart = activeChart();
  if (!chart && chart_) chart = chart_->chartApi();
  // A busy chart is left open, without a message.
  if (!chart || chart->ChartBusy()) return;
  chart->closeChart();
}

void ChartMenuBar::MnuCloseAll_Click() {
  if (chart_) chart_->MnuCloseAll_Click();
}

void ChartMenuBar::mnuPrint_Click() {
  if (!chart_) return;
  // Runs before the print hook on every call; the handler of mnucolprint itself does no more than
  // store the setting.
  loadColorPrinting();
  if (chartCommandHooks().printWithSetup) chartCommandHooks().printWithSetup(*chart_);
}

// Triggering acts like a click: the mark flips and the connected handler stores it. Setting the
// mark alone would store nothing.
void ChartMenuBar::mnucolprint_Click() { action("mnucolprint")->trigger(); }

void ChartMenuBar::MnuExit_Click() { run(chartCommandHooks().exitProgram); }

void ChartMenuBar::MnuchartProperties_Click() {
  if (!chart_) return;
  const ChartCommandHooks& h = chartCommandHooks();
  guarded("Chart: MnuchartProperties_Click", [&] {
    if (h.openChartPropertiesOnTab) {
      // The plain hook is the fallback for a program that installs only that one.
      h.openChartPropertiesOnTab(*chart_, 0);
    } else if (h.openChartProperties) {
      h.openChartProperties(*chart_);
    }
  });
}

void ChartMenuBar::MnuDisplayRadarChart_Click() {
  if (!chart_) return;
  QPointer<Chart> chart(chart_);
  setFramePointer(true);
  guarded("Chart: MnuDisplayRadarChart_Click", [&] {
    // The new state is taken from the item's mark, which MnuView_Click copied from the document
    // when the menu opened. An unchecked item becomes checked, ShowRadar is set to true and the
    // resize lays the chart out anew.
    QAction* a = action("MnuDisplayRadarChart");
    a->setChecked(!a->isChecked());
    chart->document().ppv[ppv::ShowRadar] = a->isChecked();
    chart->Form_Resize();
  });
  // The chart may have gone during the resize, and with it the need to reset the pointer.
  if (chart) setFramePointer(false);
}

void ChartMenuBar::mnuHelpHelpOn_Click() { showHelp("hvhelp.hlp", HelpCommand::HelpOnHelp); }

void ChartMenuBar::mnuHelpGT_Click() { showMessageBox("", kGuidedTourMessage, MsgButtons::Ok); }

}  // namespace hv
