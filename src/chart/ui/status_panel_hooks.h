// What a chart window reads and writes of the frame window it lives in: the
// panels of the frame's status bar (numbered from 1: 2 the visible and total
// bars, 3 the bar under the pointer, 4 the price there), the frame
// toolbar's zoom-box and cross-hair tools and its hover borders, and the
// frame's "saved as the Default Setting" notice. The frame is above the
// chart, so the program installs these once at start-up (src/main.cpp);
// until then a chart writes no panel, reads every panel as "", has neither
// tool on and shows the notice as a plain message box.
#pragma once

#include <functional>
#include <string>

namespace hv {

struct StatusPanelHooks {
  std::function<std::string(int panel)> panelText;
  std::function<void(int panel, const std::string& text)> setPanelText;
  // The frame toolbar's cross-hair tool / zoom-box tool is on.
  std::function<bool()> crossHairMode;
  std::function<bool()> zoomBoxMode;
  // The frame's ClearButtonBorder: its toolbar's hover borders go.
  std::function<void()> clearFrameButtonBorder;
  // Confirmation, modeless over the frame.
  std::function<void()> showConfirmation;
};

// The program's hooks (one set for every chart).
inline StatusPanelHooks& statusPanelHooks() {
  static StatusPanelHooks hooks;
  return hooks;
}

}  // namespace hv
