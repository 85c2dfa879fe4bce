// How a chart reaches the two windows that follow its pointer, the data
// window and the broker instructions window, which live above the chart
// (src/signals/ui) and read the toolbar's flags of the frame. The program
// installs the hooks (src/main.cpp); an empty hook does nothing or answers
// false.
#pragma once

#include <functional>

#include "chart/chart_document.h"
#include "signals/data_window_rows.h"
#include "signals/order_summary.h"

namespace hv {

struct SideWindowHooks {
  // The frame toolbar's flags: the data window / broker window is open.
  std::function<bool()> dataWindowShown;
  std::function<bool()> brokerWindowShown;
  // Launch_InitDataWindow / Launch_InitBrokerWindow: open and place the
  // window. Failures go to the caller (the frame's toolbar command).
  std::function<void()> initDataWindow;
  std::function<void()> initBrokerWindow;
  // The data window's values for a point of the chart (bar 0 clears them).
  std::function<void(const ChartDocument&, const DataWindowPoint&)> updateDataWindow;
  // The broker window's caption and formatted text for a built summary.
  std::function<void(const BrokerText&)> showBrokerText;
  // Gives the broker window the focus when it is open and visible (the
  // chart's Up and Down keys).
  std::function<void()> focusBrokerWindow;
};

SideWindowHooks& sideWindowHooks();

}  // namespace hv
