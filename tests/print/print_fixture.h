// A chart for the printing tests: the painting tests' chart (bars 11 to 40
// of 60 visible, a margin of 10) with its screen panes scaled as the pane
// painter leaves them, a fake current printer whose pages are 11 by 8.5
// inches at 100 dpi, and a window side that records what the print asks.
#pragma once

#include <string>
#include <vector>

#include "paint/paint_fixture.h"
#include "platform/printer.h"
#include "print/chart_print.h"
#include "support/fake_printer.h"

namespace hv::test {

class PrintTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    ColorPrinting = false;
    load(walkBars(60), 400, 300);
    setVisible(11, 40);
    doc.ppv[19] = int32_t{10};
    // All six panes, the price pane taking half the chart area.
    doc.layout.IWHeight = {0, 0.5f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    doc.layout.IWDisplayOrder = {0, 1, 2, 3, 4, 5, 6};
    scalePanes();
  }
  void TearDown() override {
    ColorPrinting = false;
    PaintTest::TearDown();
  }
  // Each pane's value scale with the painter's 6 % margins.
  void scalePanes() {
    for (int k = 1; k <= 6; ++k) {
      const double top = doc.YScaleMax.at(static_cast<size_t>(k)), bottom = doc.YScaleMin.at(static_cast<size_t>(k));
      const double range = top == bottom ? 1 : top - bottom;
      pane(k).setScaleTop(top + 0.06 * range);
      pane(k).setScaleHeight(-1.12 * range);
    }
  }
  // A paper pass and its page, printed.
  ChartPageLayout printPage(bool colour = false) {
    job = printer.startJob("page");
    PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(colour));
    PageFooterNotice notice;
    notice.year = 2024;
    notice.version = " v1.99.1 ";
    return printChartPage(pass, job->page(), notice);
  }
  RecordingSurface& page() { return *printer.jobs.back()->page; }

  FakePrinter printer;
  std::unique_ptr<PrintJob> job;
};

// The window side of a print, recorded.
class FakePrintHost : public ChartPrintHost {
 public:
  explicit FakePrintHost(ChartView& v) : view_(v) {}
  ChartView& view() override { return view_; }
  void refreshScreen() override { log.push_back("refresh"); }
  bool waitForRedraw(double seconds) override {
    log.push_back("wait " + std::to_string(static_cast<int>(seconds)));
    if (duringWait) duringWait();
    return stands;
  }
  void setBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "default pointer"); }

  std::vector<std::string> log;
  bool stands = true;
  std::function<void()> duringWait;

 private:
  ChartView& view_;
};

}  // namespace hv::test
