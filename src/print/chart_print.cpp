/*
 * Runs one print request from the screen refresh to the finished document: the orientation is
 * applied, the redraw awaited, a job named after the security opened and one page painted in a
 * paper pass. An exception from these steps is caught and ends in a false result.
 */
#include "print/chart_print.h"

#include <memory>

#include "base/dates.h"
#include "base/variant.h"
#include "platform/error_reporting.h"
#include "platform/printer.h"
#include "platform/surface.h"

namespace hv {

namespace {
bool& printing() {
  static bool running = false;
  return running;
}
}  // namespace

bool Sys_OV_Print(ChartPrintHost& host, CurrentPrinter& printer, PageFooterNotice notice) {
  if (printing()) return false;
  printing() = true;
  // Clears the flag on the early returns too; otherwise one dropped request would block the later
  // ones.
  struct Release {
    ~Release() { printing() = false; }
  } release;

  if (notice.year == 0) notice.year = year(now());
  bool busy = false;
  bool printed = false;
  std::unique_ptr<PrintJob> job;
  try {
    host.refreshScreen();
    ApplyPrinterOrientation(printer);
    // No job or busy pointer exists yet, so these two returns have only the flag to undo.
    if (!host.waitForRedraw(kPrintRedrawWaitSeconds)) return false;
    ChartView& view = host.view();
    if (!view.doc) return false;
    job = printer.startJob(CStr(view.doc->ppv[ppv::SecurityName]));
    host.setBusyPointer(true);
    busy = true;
    PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(ColorPrinting));
    printChartPage(pass, job->page(), notice);
    job->end();
    printed = true;
  } catch (...) {
    const int number = currentErrorNumber();
    if (number >= err::PrinterError && number <= err::PrinterInfo) {
      // The report's lines, without the break in front of the first.
      ReportUnexpectedError(printerReportLines().substr(2), number);
      if (job) {
        // A second failure while ending the job is swallowed: the first is already reported, and
        // the pointer must still be restored below.
        try {
          job->end();
        } catch (...) {
        }
      }
    } else {
      const std::string trace = traceWithDetail("Chart: mnuPrint_Click: " + PrintStepText());
      if (job) job->abandon();
      if (number != err::Cancelled) ReportUnexpectedError(trace, number);
    }
  }
  if (busy) host.setBusyPointer(false);
  return printed;
}

}  // namespace hv
