// The chart commands that live in layers above the chart window: the two
// property dialogs (src/dialogs/ui) and printing (src/print). The chart
// window, its menus and its pop-ups (src/interaction/ui) call them through
// these hooks, and so do they reach the frame's own commands; the program
// fills them at start-up (src/main.cpp). A command whose hook is empty is
// shown greyed and does nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace hv {

class Chart;

struct ChartCommandHooks {
  // OVProperties / ChartProperties, modal over the frame, on this chart.
  std::function<void(Chart&)> openIndicatorProperties;
  std::function<void(Chart&)> openChartProperties;
  // The same, opened on a chosen tab (0 to 10 / 0 to 6).
  std::function<void(Chart&, int tab)> openIndicatorPropertiesOnTab;
  std::function<void(Chart&, int tab)> openChartPropertiesOnTab;
  // Sys_PrintDLG: the print set-up dialog, then the print; answers whether
  // the chart printed (false on Cancel or an error).
  std::function<bool(Chart&)> printWithSetup;
  // Sys_OV_Print: prints the chart on the current printer at once; answers
  // whether it printed.
  std::function<bool(Chart&)> print;

  // The frame's own commands, which the chart's menus call (the frame
  // lives above the charts).
  std::function<void()> openOpenDialog;  // MMnuOpenEOD_Click
  std::function<void()> exitProgram;     // MnuExit_Click
  std::function<void()> setY2k;          // MMnuy2k_Click
  std::function<void()> showTips;        // MMnuShowTips_Click
  std::function<void()> resetAll;        // MMnuResettAll_Click
  std::function<void()> showContents;    // MMnuContents_Click
  std::function<void()> showAbout;       // MMnuAbout_Click
  // A left click on frame toolbar button index (3 data window, 5 cross
  // hairs, 6 broker window).
  std::function<void(int index)> pressToolbarButton;
  // The frame arranges its children: 0 cascade, 1 one above the other, 2
  // side by side, 3 the minimised ones along the bottom.
  std::function<void(int mode)> arrangeWindows;
  // The guided tour's eight parts as the frame's items stand: caption and
  // whether the item is shown.
  struct TourPart {
    std::string caption;
    bool visible = true;
  };
  std::function<std::vector<TourPart>()> tourParts;
  std::function<void(int index)> openTourPart;  // MmnuGTPart_Click, 1 to 8
  std::function<void()> closeTour;              // MmnuGtClose_Click
};

// The program's hooks (one set for every chart).
inline ChartCommandHooks& chartCommandHooks() {
  static ChartCommandHooks hooks;
  return hooks;
}

}  // namespace hv
