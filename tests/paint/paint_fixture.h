// A chart document with its view for the painting tests: bars coloured by
// a stand-in signal engine (even bars green, odd bars red), the settings'
// defaults, and recording surfaces for the date strip and the six panes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/load_request.h"
#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "platform/message_box.h"
#include "platform/recording_surface.h"
#include "platform/program_folder.h"
#include "chart/chart_fixtures.h"
#include "support/scoped_services.h"

namespace hv::test {

inline constexpr Colour kEvenBar = 0x00FF00, kOddBar = 0x0000FF;

inline LoadRequest paintRequest(std::string name = "Acme Corp", std::string symbol = "ACM") {
  LoadRequest r = makeLoadRequest();
  r[lr::DataSource] = "KR";
  r[lr::SecurityName] = name;
  r[lr::Symbol] = symbol;
  r[lr::Period] = "d";
  r[lr::PriceDivisor] = int32_t{10000};
  return r;
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setProgramFolder("/opt/halvane-test/");
    oldEngine_ = installSignalEngine([](ChartDocument& d) {
      d.barColours.recreate(d.NumBars());
      for (int i = 1; i <= d.NumBars(); ++i) d.barColours[i] = static_cast<int32_t>(i % 2 == 0 ? kEvenBar : kOddBar);
      for (int i = 1; i <= d.lastVisibleBar(); ++i) d.signalTable(0, i) = -1;
    });
    oldMessages_ = installMessageHandler([this](const MessageRequest& r) {
      messages.push_back(r);
      return MsgResult::Ok;
    });
  }
  void TearDown() override {
    installSignalEngine(std::move(oldEngine_));
    installMessageHandler(std::move(oldMessages_));
    setProgramFolder("");
  }

  // Loads bars into the document and wires the view: a strip of stripWidth
  // pixels, panes as wide as the strip plus the room of the shown scales.
  void load(const PriceSeries& bars, int stripWidth = 400, int paneHeight = 300) {
    ASSERT_TRUE(doc.InitChartData(paintRequest(), bars));
    wire(stripWidth, paneHeight);
  }
  void wire(int stripWidth = 400, int paneHeight = 300) {
    view.doc = &doc;
    // The window shows all six panes (it loads them; the document alone
    // has none).
    if (doc.layout.IWVisible.size() < 7) doc.layout.IWVisible.assign(7, -1);
    strip = std::make_unique<RecordingSurface>(stripWidth, 20);
    view.InnerWindow[0] = strip.get();
    const int room = (CDbl(doc.ppv[23]) != 0 ? 52 : 0) + (CDbl(doc.ppv[24]) != 0 ? 52 : 0);
    for (int k = 1; k <= 6; ++k) {
      panes[static_cast<size_t>(k)] = std::make_unique<RecordingSurface>(stripWidth + room, paneHeight);
      view.InnerWindow[static_cast<size_t>(k)] = panes[static_cast<size_t>(k)].get();
    }
  }
  RecordingSurface& pane(int k) { return *panes[static_cast<size_t>(k)]; }
  void setVisible(int first, int last) {
    doc.ppv[42] = int32_t{first};
    doc.ppv[45] = int32_t{last};
    doc.Launch_NewZoomSelection();
  }
  void pending(int k, bool redraw = true) {
    (redraw ? view.IWRedrawPending : view.IWPaintPending)[static_cast<size_t>(k)] = -1;
  }

  ScopedSettings settings;
  ReportCapture reports;
  std::vector<MessageRequest> messages;
  ChartDocument doc;
  ChartView view;
  std::unique_ptr<RecordingSurface> strip;
  std::array<std::unique_ptr<RecordingSurface>, 7> panes;

 private:
  SignalEngine oldEngine_;
  MessageHandler oldMessages_;
};

}  // namespace hv::test
