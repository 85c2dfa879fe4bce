// The chart print: one page of the chart on the current printer, in its
// orientation and with the colour option, started by the frame's toolbar,
// by the print set-up dialog's Print, or by a batch. The window side (the
// screen brought up to date, the wait for its redraw, the busy pointer) is
// reached through ChartPrintHost; the page itself is chart_page.h's.
//
// One print at a time: a request while a print runs is ignored. The wait
// for the screen's redraw is bounded and skipped while the chart is
// minimised (it then prints with the scales its panes last had).
//
// Errors: 32755 ends the print silently; the printer's errors 482 to 484
// are reported with the printer's device, driver and colour option and the
// document is ended as far as it was drawn; any other error is reported
// under "Chart: mnuPrint_Click: " and the step text, and the document is
// abandoned (a partial PDF file removed). The busy pointer is taken back on
// every path.
#pragma once

#include "chart/chart_view.h"
#include "print/chart_page.h"

namespace hv {

class CurrentPrinter;

class ChartPrintHost {
 public:
  virtual ~ChartPrintHost() = default;
  virtual ChartView& view() = 0;
  // Recomputes the chart for its visible range and asks for a complete
  // redraw of the screen.
  virtual void refreshScreen() = 0;
  // Yields while the screen's redraw is pending, at most seconds long; at
  // once while the chart is minimised. False when the window has gone.
  virtual bool waitForRedraw(double seconds) = 0;
  virtual void setBusyPointer(bool busy) = 0;
};

inline constexpr double kPrintRedrawWaitSeconds = 10;

// Sys_OV_Print: true when the page was printed, false when the request was
// ignored or failed. notice.year 0 takes the current year.
bool Sys_OV_Print(ChartPrintHost& host, CurrentPrinter& printer, PageFooterNotice notice);

}  // namespace hv
