// The chart commands that live in layers above the chart window: the two
// property dialogs (src/dialogs/ui) and printing (src/print). The chart
// window, its menus and its pop-ups (src/interaction/ui) call them through
// these hooks; the program fills them at start-up (src/main.cpp). A command
// whose hook is empty is shown greyed and does nothing.
#pragma once

#include <functional>

namespace hv {

class Chart;

struct ChartCommandHooks {
  // OVProperties / ChartProperties, modal over the frame, on this chart.
  std::function<void(Chart&)> openIndicatorProperties;
  std::function<void(Chart&)> openChartProperties;
  // The same, opened on a chosen tab (0 to 10 / 0 to 6); kRememberedTab
  // opens the indicator dialog on the tab it stored when it last closed
  // (the chart menu's "Indicators...").
  std::function<void(Chart&, int tab)> openIndicatorPropertiesOnTab;
  std::function<void(Chart&, int tab)> openChartPropertiesOnTab;
  // Sys_PrintDLG: the print set-up dialog, then the print; answers whether
  // the chart printed (false on Cancel or an error).
  std::function<bool(Chart&)> printWithSetup;
  // Sys_OV_Print: prints the chart on the current printer at once; answers
  // whether it printed.
  std::function<bool(Chart&)> print;
};

inline constexpr int kRememberedTab = -2;

// The program's hooks (one set for every chart).
inline ChartCommandHooks& chartCommandHooks() {
  static ChartCommandHooks hooks;
  return hooks;
}

}  // namespace hv
