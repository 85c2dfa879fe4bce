/*
 * Runs the toolbar's buttons as a small state machine over the global tool flags and
 * ActiveToolbarButton, the button that last got a hover border or a program-made press. A click
 * performs the action first and erases borders afterwards, because the flags it changes decide
 * which borders stay. Window work goes to the installed host and is skipped when there is none,
 * while chart work throws when no chart is active, which the click handler catches.
 */
#include "shell/toolbar.h"

#include <stdexcept>

#include "base/text.h"
#include "data/chart_api.h"
#include "platform/printer.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/settings_helpers.h"

namespace hv {

namespace {
ToolbarHost*& hostSlot() {
  static ToolbarHost* host = nullptr;
  return host;
}

void draw(int index, ButtonBorder border) {
  if (index == kButtonStatsPack) return;  // hidden
  if (ToolbarHost* h = toolbarHost()) h->drawButtonBorder(index, border);
}

ChartApi& requireChart(const std::shared_ptr<ChartApi>& chart) {
  if (!chart) throw std::runtime_error("no active chart");
  return *chart;
}

std::string formatSingle(float v) { return formatGeneralSingle(v); }

// The saved printer and orientation become the current printer's (a saved
// device no longer installed leaves the printer as it is); then the active
// chart prints without the set-up dialog.
void printActiveChart() {
  CurrentPrinter& printer = currentPrinter();
  // The device is chosen before the orientation is applied, as the orientation is meant for that
  // printer. Without a saved device the current name is selected again.
  printer.selectDevice(GetSetting("Printer", "Device", printer.DeviceName()));
  ApplyPrinterOrientation(printer);
  // The local shared pointer keeps the chart alive while it prints; requireChart only hands out a
  // reference.
  auto chart = activeChart();
  requireChart(chart).Sys_OV_Print();
}

void performAction(int index) {
  switch (index) {
    case kButtonOpen:
      if (ToolbarHost* h = toolbarHost()) h->openOpenDialog();
      break;
    case kButtonPrint:
      printActiveChart();
      break;
    case kButtonDataWindow:
      if (!DataWindowShown) {
        auto chart = activeChart();
        requireChart(chart).Launch_InitDataWindow();
        // Set only once the launch has returned, so a throw never leaves the flag on.
        DataWindowShown = true;
      } else {
        DataWindowShown = false;
        ToolbarHost* h = toolbarHost();
        float left = 0, top = 0;
        // The position has to be read and saved before the window is unloaded below.
        if (h && h->dataWindowPlace(left, top)) {
          SaveSetting("MainProperties", "DataWindowXpos", formatSingle(left));
          SaveSetting("MainProperties", "DataWindowYpos", formatSingle(top));
        }
        if (h) h->unloadDataWindow();
      }
      break;
    case kButtonZoomBox:
      ZoomBoxMode = !ZoomBoxMode;
      break;
    case kButtonCrossHairs:
      if (CrossHairMode) {
        // The mode goes off even when there is no chart to clean up.
        CrossHairMode = false;
        auto chart = activeChart();
        requireChart(chart).RemoveCrossHairs();
      } else {
        CrossHairMode = true;
      }
      break;
    case kButtonBroker:
      if (!BrokerWindowShown) {
        auto chart = activeChart();
        requireChart(chart).Launch_InitBrokerWindow();
      } else {
        SaveBrokerWindowPosition();
      }
      break;
    default:
      break;
  }
}
}  // namespace

// Returns the previous host so that a caller can put it back. The slot does not own the host.
ToolbarHost* setToolbarHost(ToolbarHost* host) {
  ToolbarHost* old = hostSlot();
  hostSlot() = host;
  return old;
}
ToolbarHost* toolbarHost() { return hostSlot(); }

bool toolIsOn(int index) {
  switch (index) {
    case kButtonDataWindow:
      return DataWindowShown;
    case kButtonZoomBox:
      return ZoomBoxMode;
    case kButtonCrossHairs:
      return CrossHairMode;
    case kButtonBroker:
      return BrokerWindowShown;
    default:
      return false;
  }
}

void DrawButtonBorder(int index) {
  // Returning here also leaves ActiveToolbarButton alone, so a tool that is on keeps its pressed
  // look under the pointer.
  if (toolIsOn(index)) return;
  draw(index, ButtonBorder::Raised);
  ActiveToolbarButton = index;
}

void ClearButtonBorder() {
  // Zero means that no border is waiting to be erased, which spares redrawing on each mouse move.
  if (ActiveToolbarButton == 0) return;
  for (int i = 1; i <= 7; ++i)
    if (!toolIsOn(i)) draw(i, ButtonBorder::Erased);
  ActiveToolbarButton = 0;
}

void toolbarbuttons_MouseDown(int index) { draw(index, ButtonBorder::Sunken); }

void toolbarbuttons_Click(int index) {
  try {
    performAction(index);
  } catch (...) {
    // Nothing open to act on: put the flag right and end quietly, borders
    // as they are.
    if (index == kButtonDataWindow) DataWindowShown = false;
    if (index == kButtonCrossHairs) CrossHairMode = false;
    if (index == kButtonBroker) BrokerWindowShown = false;
    return;
  }
  ClearButtonBorder();
}

void pressToolbarButton(int index) {
  // Without this, ClearButtonBorder would return at once when the pointer is on no button.
  // Pressing 5 while cross hairs are off leaves its sunken border, as the tool is now on; pressing
  // it again erases the border.
  ActiveToolbarButton = index;
  toolbarbuttons_MouseDown(index);
  toolbarbuttons_Click(index);
}

void ToolBarButtons_MouseMove(int index, bool leftButtonDown) {
  if (leftButtonDown) return;
  if (ActiveToolbarButton != index) {
    ClearButtonBorder();
    DrawButtonBorder(index);
  }
}

}  // namespace hv
