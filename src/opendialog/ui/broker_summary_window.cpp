/*
 * Passes the Open dialog's summary calls on to the broker window through one shared object that
 * holds no state of its own.
 */
#include "opendialog/ui/broker_summary_window.h"

#include "signals/ui/broker_window.h"
#include "signals/ui/side_windows_link.h"

namespace hv {

namespace {

class BrokerSummaryWindow : public SummaryWindow {
 public:
  void setShownFlag(bool shown) override {
    if (sideWindowsLink().setBrokerWindowShown) sideWindowsLink().setBrokerWindowShown(shown);
  }
  void hide() override {
    if (BrokerWindow* w = BrokerWindow::loaded()) w->hide();
  }
  RichTextDocument document() override {
    // Hiding and reading use only a window that is already loaded; without one the result here is
    // a default document.
    BrokerWindow* w = BrokerWindow::loaded();
    return w ? w->document() : RichTextDocument{};
  }
  void showCombined(const RichTextDocument& doc) override { BrokerWindow::instance().showCombinedSummary(doc); }
};

}  // namespace

SummaryWindow& brokerSummaryWindow() {
  static BrokerSummaryWindow window;
  return window;
}

}  // namespace hv
