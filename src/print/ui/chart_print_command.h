// The chart window's two print commands over the current printer:
// Sys_OV_Print prints the chart at once (the frame's toolbar, a batch's
// later charts), Sys_PrintDLG shows the print set-up dialog over the frame
// first (over the window in front while the frame is disabled) and prints
// only when it was closed with Print. The program puts
// them into the chart command hooks (chart/ui/chart_command_hooks.h).
#pragma once

#include "print/chart_page.h"

class QWidget;

namespace hv {

class Chart;

// Both answer whether the chart printed.
bool printChart(Chart& chart, const PageFooterNotice& notice);
bool printChartWithSetup(Chart& chart, QWidget* owner, const PageFooterNotice& notice);

}  // namespace hv
