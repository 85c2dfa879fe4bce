/*
 * Runs Sys_OV_Print against a fake printer and a host that logs each call made to it. The tests
 * follow a print from the screen refresh through the wait to a document that is ended or
 * abandoned, reading the host's log, the printer's jobs and the captured error dialogs. Failures
 * are injected through the fake printer's fields or through chart data, which must be set before
 * the call.
 */
#include "print/chart_print.h"

#include <gtest/gtest.h>

#include "platform/error_reporting.h"
#include "print/print_fixture.h"

namespace hv {
namespace {

using test::FakePrintHost;
using test::PrintTest;

PageFooterNotice notice() {
  PageFooterNotice n;
  n.version = " v1.99.1 ";
  return n;
}

TEST_F(PrintTest, ThePrintRefreshesWaitsAndPrintsOnePageInTheSavedOrientation) {
  SaveSetting("Printer", "Orientation", "portrait");
  FakePrintHost host(view);
  EXPECT_TRUE(Sys_OV_Print(host, printer, notice()));
  // The comparison is exact, so it also fixes the order: the busy pointer appears only after the
  // wait has succeeded.
  EXPECT_EQ(host.log, (std::vector<std::string>{"refresh", "wait 10", "busy", "default pointer"}));
  EXPECT_EQ(printer.orientation, kPortrait);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0]->name, "Acme Corp");
  EXPECT_TRUE(printer.jobs[0]->ended);
  EXPECT_FALSE(printer.jobs[0]->abandoned);
  EXPECT_TRUE(reports.dialogs().empty());

  // A window that went during the wait prints nothing.
  host.stands = false;
  EXPECT_FALSE(Sys_OV_Print(host, printer, notice()));
  // Still one job, the one from the first print: the second call gave up before starting a
  // document.
  EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(PrintTest, ARequestWhileAPrintRunsIsIgnored) {
  FakePrintHost host(view);
  // Starts as true so that the false expected below also proves the nested call took place.
  bool inner = true;
  host.duringWait = [&] {
    // The log holds two entries, the refresh and the wait, only during the outer print's wait.
    // Should the nested print get as far as its own wait, the log would be longer and the callback
    // would not nest again.
    if (host.log.size() == 2) inner = Sys_OV_Print(host, printer, notice());
  };
  EXPECT_TRUE(Sys_OV_Print(host, printer, notice()));
  EXPECT_FALSE(inner);
  EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(PrintTest, PrinterErrorsEndTheDocumentOthersAbandonIt) {
  PrintStepText() = "PrintSetup: Orientation Landscape";
  // Both printer errors are reported with the device, the driver and the colour option, which is
  // OFF because the fixture clears ColorPrinting. The other error is reported with a call trace
  // ending in the step text set above.
  struct Case {
    int number;
    bool ended, abandoned;
    const char* trace;
  } cases[] = {
      {err::PrinterError, true, false, "Printer Device: Office Laser\r\nPrinter Driver: Fake Driver\r\nColor Option: OFF"},
      {err::PrinterInfo, true, false, "Printer Device: Office Laser\r\nPrinter Driver: Fake Driver\r\nColor Option: OFF"},
      {err::InvalidCall, false, true, "Chart: mnuPrint_Click: PrintSetup: Orientation Landscape"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that the count of one dialog covers this print alone.
    test::ReportCapture capture;
    printer.jobs.clear();
    printer.failLine = 3;  // in the footer, after the frame
    printer.failNumber = c.number;
    FakePrintHost host(view);
    EXPECT_FALSE(Sys_OV_Print(host, printer, notice())) << c.number;
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0]->ended, c.ended) << c.number;
    EXPECT_EQ(printer.jobs[0]->abandoned, c.abandoned) << c.number;
    ASSERT_EQ(capture.dialogs().size(), 1u) << c.number;
    EXPECT_TRUE(test::ReportCapture::names(capture.dialogs()[0], c.trace, c.number)) << capture.dialogs()[0];
    EXPECT_EQ(host.log.back(), "default pointer") << "the pointer comes back on every path";
  }
  // An error before the document starts: nothing to end, nothing shown busy.
  test::ReportCapture capture;
  printer.failLine = 0;
  printer.failOrientation = err::PrinterDriver;
  printer.jobs.clear();
  FakePrintHost host(view);
  EXPECT_FALSE(Sys_OV_Print(host, printer, notice()));
  EXPECT_TRUE(printer.jobs.empty());
  EXPECT_EQ(capture.dialogs().size(), 1u);
  // The log stops at the refresh because the orientation is set before the wait; a failure there
  // skips the wait and both pointer changes.
  EXPECT_EQ(host.log, std::vector<std::string>{"refresh"});
}

TEST_F(PrintTest, AxisErrorsAreReportedOncePerPrintAndThePageGoesOn) {
  // No screen pane has a height in pixels or twips: their notes stand on
  // the bands' feet without an error. Every pane's left scale has a colour
  // no device takes: one report for the whole print.
  ColorPrinting = true;
  // This value reaches the page only with colour printing on, since without it lines and text are
  // printed in black.
  doc.ppv[ppv::LeftScaleForeColor] = int32_t{0x7F000000};
  for (int k = 1; k <= 6; ++k) view.InnerWindow[static_cast<size_t>(k)] = nullptr;
  // The view gets plain pointers to these surfaces, so flat has to outlive the print.
  std::vector<std::unique_ptr<RecordingSurface>> flat;
  for (int k = 1; k <= 6; ++k) {
    flat.push_back(std::make_unique<RecordingSurface>(0, 0));
    flat.back()->setScaleTop(6e10f);  // labels too wide for the scales' room
    flat.back()->setScaleHeight(-6e10f - 1);
    view.InnerWindow[static_cast<size_t>(k)] = flat.back().get();
  }
  doc.ppv[ppv::LeftScaleShow] = int32_t{1};
  FakePrintHost host(view);
  EXPECT_TRUE(Sys_OV_Print(host, printer, notice()));
  const auto dialogs = reports.dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(test::ReportCapture::names(dialogs[0], "Chart: Printer_DrawYAxis", 380)) << dialogs[0];
  // An axis error does not stop the print: the call returns true and the document is ended
  // normally.
  EXPECT_TRUE(printer.jobs.back()->ended);
}

}  // namespace
}  // namespace hv
