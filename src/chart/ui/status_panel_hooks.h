// What a chart window reads and writes of the frame window it lives in: the
// panels of the frame's status bar (numbered from 1: 2 the visible and total
// bars, 3 the bar under the pointer, 4 the price there) and the frame
// toolbar's cross-hair tool. The frame is above the chart, so the program
// installs these once at start-up (src/main.cpp); until then a chart writes
// no panel, reads every panel as "" and draws no cross hairs.
#pragma once

#include <functional>
#include <string>

namespace hv {

struct StatusPanelHooks {
  std::function<std::string(int panel)> panelText;
  std::function<void(int panel, const std::string& text)> setPanelText;
  // The frame toolbar's cross-hair tool is on.
  std::function<bool()> crossHairMode;
};

// The program's hooks (one set for every chart).
inline StatusPanelHooks& statusPanelHooks() {
  static StatusPanelHooks hooks;
  return hooks;
}

}  // namespace hv
