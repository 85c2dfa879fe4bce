// The chart's three pop-up menus of the right button: MnuPUDate over the
// date strip, MnuPUVertical over a value scale and MNUPUChart over the bars
// of a pane, with their commands. The items of a property dialog the
// program has not installed stand greyed.
#include <QAction>
#include <QMenu>

#include "chart/inner_window_layout.h"
#include "chart/ppv.h"
#include "chart/property_tabs.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "interaction/ui/chart_interaction.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "signals/ui/broker_window.h"

namespace hv {

namespace {

constexpr int kYAxisTab = 4;

// A null caption makes a separator, which is named like any other item. The "Index" property is
// set only when an index is given; it tells apart items that share a name, such as the
// "MnuPUDateList" entries.
QAction* addItem(QMenu* menu, const char* caption, const char* name, int index = -1) {
  QAction* a = caption ? menu->addAction(caption) : menu->addSeparator();
  a->setObjectName(name);
  if (index >= 0) a->setProperty("Index", index);
  return a;
}

// Returns the first match. With index -1 the name alone decides; an action without an "Index"
// property reads as 0, so a lookup for index 0 also accepts an unindexed item of that name.
QAction* item(QMenu* menu, const char* name, int index = -1) {
  for (QAction* a : menu->actions())
    if (a->objectName() == name && (index < 0 || a->property("Index").toInt() == index)) return a;
  return nullptr;
}

// An unset hook counts as not shown, so the broker items stay grey until the side windows are
// installed.
bool brokerWindowShown() {
  const SideWindowHooks& h = sideWindowHooks();
  return h.brokerWindowShown && h.brokerWindowShown();
}

// Either hook is enough, because openChartProperties falls back from one to the other.
bool chartPropertiesOffered() {
  const ChartCommandHooks& h = chartCommandHooks();
  return h.openChartProperties || h.openChartPropertiesOnTab;
}

bool indicatorPropertiesOffered() {
  const ChartCommandHooks& h = chartCommandHooks();
  return h.openIndicatorProperties || h.openIndicatorPropertiesOnTab;
}

// One of the broker window's own commands, when it is loaded.
void onBrokerWindow(const char* trace, void (BrokerWindow::*command)()) {
  // The window is looked up when the command runs, not when the menu is built, so no pointer is
  // kept to a window that may have closed since. With none loaded the command does nothing.
  guarded(trace, [&] {
    if (BrokerWindow* w = BrokerWindow::loaded()) (w->*command)();
  });
}

}  // namespace

// The menus are children of the chart and go with it, while the connections take the interaction
// as context and end when it is destroyed. This must run before the first showPopup, which uses
// all three menus without a null check.
void ChartInteraction::buildPopups() {
  Chart* chart = chart_.data();

  dateMenu_ = new QMenu(chart);
  dateMenu_->setObjectName("MnuPUDate");
  connect(addItem(dateMenu_, "&Chart Properties...", "MnuPUDateList", 0), &QAction::triggered, this,
          [this] { MnuPUDateList_Click(0); });
  // The separator takes index 2 and index 1 stays unused; the zoom items follow as 3 to 6, the
  // numbers MnuPUDateList_Click tests for.
  addItem(dateMenu_, nullptr, "MnuPUDateList", 2);
  const char* zooms[] = {"Zoom &In", "Zoom &Out", "Zoom &Rescale", "Zoom Rese&t"};
  for (int i = 3; i <= 6; ++i)
    connect(addItem(dateMenu_, zooms[i - 3], "MnuPUDateList", i), &QAction::triggered, this,
            [this, i] { MnuPUDateList_Click(i); });

  chartMenu_ = new QMenu(chart);
  chartMenu_->setObjectName("MNUPUChart");
  connect(addItem(chartMenu_, "&Chart Properties...", "MNUPUChartList"), &QAction::triggered, this,
          &ChartInteraction::MNUPUChartList_Click);
  connect(addItem(chartMenu_, "&Indicator Properties...", "MnuOVIndicators"), &QAction::triggered, this,
          &ChartInteraction::MnuOVIndicators_Click);
  connect(addItem(chartMenu_, "N&on-Decimal...", "puNonDecimal"), &QAction::triggered, this,
          &ChartInteraction::mnuNonDecimal_Click);
  addItem(chartMenu_, nullptr, "mnuchartsep1");
  connect(addItem(chartMenu_, "Ma&ximize This InnerWindow", "MnuMiw"), &QAction::triggered, this,
          &ChartInteraction::MnuMiw_Click);
  connect(addItem(chartMenu_, "&Minimise This InnerWindow", "MnuHIW"), &QAction::triggered, this,
          &ChartInteraction::MnuHIW_Click);
  connect(addItem(chartMenu_, "&Restore This InnerWindow", "MnuNormalize"), &QAction::triggered, this,
          &ChartInteraction::MnuNormalize_Click);
  connect(addItem(chartMenu_, "&Display All InnerWindows", "MnuAI"), &QAction::triggered, this, [this] {
    if (chart_) chart_->MnuFAIW_Click();
  });
  connect(addItem(chartMenu_, "&Save Layout as Default", "MNUPUSaveLayout"), &QAction::triggered, this,
          &ChartInteraction::MNUPUSaveLayout_Click);
  addItem(chartMenu_, nullptr, "mnuchartsep2");
  connect(addItem(chartMenu_, "Set &Tick Size...", "MnuOVSetTickSize"), &QAction::triggered, this,
          &ChartInteraction::MnuOVSetTickSize_Click);
  addItem(chartMenu_, nullptr, "Dummy45");
  connect(addItem(chartMenu_, "Copy &Broker Window to Clipboard", "MnuBIWCopy"), &QAction::triggered, this,
          [] { onBrokerWindow("Chart: mnuBIWCopy_Click", &BrokerWindow::MnuClipboard_Click); });
  connect(addItem(chartMenu_, "&Print Broker Window", "MnuBIWPrint"), &QAction::triggered, this,
          [] { onBrokerWindow("Chart: MnuBIWPrint_Click", &BrokerWindow::mnuPrintRTF_Click); });
  connect(addItem(chartMenu_, "&Select Broker Window Font", "MnuBIWFont"), &QAction::triggered, this,
          [] { onBrokerWindow("Chart: mnuBIWFont_Click", &BrokerWindow::MnuFont_Click); });

  verticalMenu_ = new QMenu(chart);
  verticalMenu_->setObjectName("MnuPUVertical");
  connect(addItem(verticalMenu_, "&Y-Axis Properties...", "MnuVertical", 0), &QAction::triggered, this,
          [this] { MnuVertical_Click(0); });
  connect(addItem(verticalMenu_, "&Chart Properties...", "MnuVertical", 1), &QAction::triggered, this,
          [this] { MnuVertical_Click(1); });
  connect(addItem(verticalMenu_, "&Indicator Properties...", "MnuPUOVProperties"), &QAction::triggered, this,
          &ChartInteraction::MnuPUOVProperties_Click);
}

// Runs at every showPopup, so a dialog hook installed after the menus were built is still noticed.
// The results of item() are used unchecked: a name or index changed in buildPopups must change
// here too.
void ChartInteraction::refreshDialogItems() {
  const bool chartDialog = chartPropertiesOffered();
  const bool indicatorDialog = indicatorPropertiesOffered();
  item(dateMenu_, "MnuPUDateList", 0)->setEnabled(chartDialog);
  item(chartMenu_, "MNUPUChartList")->setEnabled(chartDialog);
  item(chartMenu_, "MnuOVIndicators")->setEnabled(indicatorDialog);
  item(verticalMenu_, "MnuVertical", 0)->setEnabled(chartDialog);
  item(verticalMenu_, "MnuVertical", 1)->setEnabled(chartDialog);
  item(verticalMenu_, "MnuPUOVProperties")->setEnabled(indicatorDialog);
}

// With exactly one pane visible, minimise and maximise are greyed and restore is offered; with
// three visible it is the other way round. The broker items follow the broker window's flag.
void ChartInteraction::MNUPUChart_Click() {
  if (!chart_) return;
  const bool one = countVisibleIW(chart_->document().layout) == 1;
  item(chartMenu_, "MnuHIW")->setEnabled(!one);
  item(chartMenu_, "MnuMiw")->setEnabled(!one);
  item(chartMenu_, "MnuNormalize")->setEnabled(one);
  const bool broker = brokerWindowShown();
  for (const char* name : {"MnuBIWCopy", "MnuBIWPrint", "MnuBIWFont"}) item(chartMenu_, name)->setEnabled(broker);
}

// The item states are refreshed before the menu shows. popup() returns at once and the chosen
// command runs later from the event loop, which is why the commands check chart_ again for
// themselves.
void ChartInteraction::showPopup(PanePopup popup, QPoint global) {
  refreshDialogItems();
  QMenu* menu = nullptr;
  switch (popup) {
    case PanePopup::Date:
      menu = dateMenu_;
      break;
    case PanePopup::Vertical:
      menu = verticalMenu_;
      break;
    case PanePopup::Chart:
      MNUPUChart_Click();
      menu = chartMenu_;
      break;
    case PanePopup::None:
      return;
  }
  menu->popup(global);
}

// --- Dialogs ------------------------------------------------------------------------

void ChartInteraction::openChartProperties(std::optional<int> tab) {
  const ChartCommandHooks& h = chartCommandHooks();
  if (!chart_) return;
  // A requested tab needs the OnTab hook: with both hooks set, tab 4 goes there, while no tab goes
  // to the plain hook. If only the OnTab hook is set, no tab is passed as -1; if only the plain
  // one is set, the requested tab is dropped.
  if (h.openChartPropertiesOnTab && (tab || !h.openChartProperties)) {
    h.openChartPropertiesOnTab(*chart_, tab.value_or(-1));
  } else if (h.openChartProperties) {
    h.openChartProperties(*chart_);
  }
}

void ChartInteraction::openIndicatorProperties(std::optional<int> tab) {
  const ChartCommandHooks& h = chartCommandHooks();
  if (!chart_) return;
  // The same choice of hook as in openChartProperties, with -1 again standing for no tab.
  if (h.openIndicatorPropertiesOnTab && (tab || !h.openIndicatorProperties)) {
    h.openIndicatorPropertiesOnTab(*chart_, tab.value_or(-1));
  } else if (h.openIndicatorProperties) {
    h.openIndicatorProperties(*chart_);
  }
}

void ChartInteraction::MnuPUDateList_Click(int index) {
  // Maps the menu index to the button number BTBar_Click takes: 3 (Zoom In) gives 4, 4 gives 3, 5
  // gives 1 and 6 gives 2. The first three entries are fillers, never read because of the range
  // test below.
  static constexpr int kZoomButton[7] = {0, 0, 0, 4, 3, 1, 2};
  if (index >= 3 && index <= 6) {
    BTBar_Click(kZoomButton[index]);
    return;
  }
  if (index == 0) guarded("Chart: MnuPUDateList_Click", [&] { openChartProperties(0); });
}

void ChartInteraction::MnuVertical_Click(int index) {
  // Index 0 opens the Y-axis tab, 4; index 1 asks for tab 0 outright, unlike MNUPUChartList_Click,
  // which names no tab.
  guarded("Chart: MnuVertical_Click", [&] { openChartProperties(index == 0 ? kYAxisTab : 0); });
}

void ChartInteraction::MNUPUChartList_Click() {
  guarded("Chart: MNUPUChartList_Click", [&] { openChartProperties(std::nullopt); });
}

void ChartInteraction::MnuOVIndicators_Click() {
  guarded("Chart: MnuOVIndicators_Click", [&] {
    // Passes on the tab from storedTab, whereas MnuPUOVProperties_Click names none and leaves the
    // choice to the dialog's hook.
    openIndicatorProperties(storedTab(kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab));
  });
}

void ChartInteraction::MnuPUOVProperties_Click() {
  guarded("Chart: MnuPUOVProperties_Click", [&] { openIndicatorProperties(std::nullopt); });
}

// --- Pane commands --------------------------------------------------------------------

void ChartInteraction::MnuMiw_Click() {
  if (!chart_) return;
  guarded("Chart: MnuMiw_Click", [&] {
    InnerWindowLayout& l = chart_->document().layout;
    // Tested again although the item is greyed for a single pane: with no pane visible the item
    // stays enabled, and this test stops it.
    if (countVisibleIW(l) < 2) return;
    maximiseInnerWindow(l, mouse_.ClickedWindowIndex);
    // maximiseInnerWindow is given only the layout, so the chart has to be resized afterwards for
    // its panes to follow.
    chart_->Form_Resize();
  });
}

void ChartInteraction::MnuHIW_Click() {
  if (!chart_) return;
  // The pane is the one the mouse state holds when the command runs, not one stored with the menu.
  guarded("Chart: MnuHIW_Click", [&] { chart_->MnuHIW_Click(mouse_.ClickedWindowIndex); });
}

void ChartInteraction::MnuNormalize_Click() {
  if (!chart_) return;
  // Stays false both when there is nothing to restore and when restoring throws; either way
  // MnuFAIW_Click, the command behind "Display All InnerWindows", takes over and Form_Resize is
  // not called here.
  bool restored = false;
  try {
    restored = restoreInnerWindows(chart_->document().layout);
  } catch (...) {
  }
  // Without a saved layout every pane with a share shows.
  if (!restored) {
    chart_->MnuFAIW_Click();
    return;
  }
  chart_->Form_Resize();
}

void ChartInteraction::MNUPUSaveLayout_Click() {
  if (!chart_) return;
  guarded("Chart: MNUPUSaveLayout_Click", [&] {
    // Saving comes first, so an exception from it skips the confirmation and no success is
    // reported for a failed save.
    chart_->saveCHTProperties();
    // The frame's own confirmation is preferred when its hook is installed; the message box is the
    // fallback without it.
    if (statusPanelHooks().showConfirmation) {
      statusPanelHooks().showConfirmation();
    } else {
      showMessageBox("Confirmation", "Your selection has been successfully saved as the Default Setting.",
                     MsgButtons::Ok, MsgIcon::Information);
    }
  });
}

}  // namespace hv
