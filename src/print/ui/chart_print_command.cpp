/*
 * Prints a chart by handing Sys_OV_Print a host through which it can redraw the chart, wait for it
 * and set the pointer. The command with set-up gets the printer, runs the dialog and then takes
 * the same path as the direct one. The wait and the dialog both run event loops in which the chart
 * may close, so it is held by QPointer and tested again afterwards.
 */
#include "print/ui/chart_print_command.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>

#include "chart/ui/chart_window.h"
#include "platform/printer.h"
#include "print/chart_print.h"
#include "print/ui/print_setup_dialog.h"

namespace hv {

namespace {

class WindowPrintHost : public ChartPrintHost {
 public:
  explicit WindowPrintHost(Chart& chart) : chart_(&chart) {}
  // Also runs when Sys_OV_Print throws, so the wait pointer does not outlive the print.
  ~WindowPrintHost() override {
    if (busy_) QApplication::restoreOverrideCursor();
  }

  ChartView& view() override { return chart_->view(); }
  void refreshScreen() override {
    chart_->document().Launch_NewZoomSelection();
    chart_->Form_Resize();
  }
  bool waitForRedraw(double seconds) override {
    QElapsedTimer clock;
    clock.start();
    // A minimised chart is not redrawn: waiting for it would never end.
    while (chart_ && !chart_->isClosed() && !chart_->isMinimised() && chart_->view().RadarPending != 0 &&
           clock.elapsed() < seconds * 1000) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // A time-out or a minimised chart still answers true; false means the chart is closed or gone.
    return chart_ && !chart_->isClosed();
  }
  void setBusyPointer(bool busy) override {
    // Override pointers stack in Qt, so each set needs exactly one restore.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }

 private:
  QPointer<Chart> chart_;
  bool busy_ = false;
};

}  // namespace

bool printChart(Chart& chart, const PageFooterNotice& notice) {
  WindowPrintHost host(chart);
  try {
    return Sys_OV_Print(host, currentPrinter(), notice);
  } catch (...) {
    return false;  // no printer at all: nothing to print on
  }
}

bool printChartWithSetup(Chart& chart, QWidget* owner, const PageFooterNotice& notice) {
  QPointer<Chart> self(&chart);
  CurrentPrinter* printer = nullptr;
  try {
    printer = &currentPrinter();
  } catch (...) {
    return false;
  }
  if (!runPrintSetup(*printer, owner)) return false;
  // The dialog's own event loop may have seen the chart close.
  if (!self || self->isClosed()) return false;
  return printChart(*self, notice);
}

}  // namespace hv
