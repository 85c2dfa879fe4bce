// Test fixture for the load flow: a fresh settings store, message boxes and
// error reports recorded, and small series built from rows of bars.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/load_request.h"
#include "base/price_series.h"
#include "platform/error_reporter.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "support/scoped_services.h"

namespace hv::testing {

struct Bar {
  DateTime date;
  int32_t open, high, low, close, volume;
};

inline PriceSeries seriesOf(const std::vector<Bar>& bars) {
  PriceSeries s;
  s.resize(static_cast<int>(bars.size()));
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    s.dates[i + 1] = b.date;
    s.open[i + 1] = b.open;
    s.high[i + 1] = b.high;
    s.low[i + 1] = b.low;
    s.close[i + 1] = b.close;
    s.volume[i + 1] = b.volume;
  }
  return s;
}

// Daily bars on consecutive days from `first`, all prices the close.
inline PriceSeries dailyCloses(DateTime first, const std::vector<int32_t>& closes, int32_t volume = 100) {
  std::vector<Bar> bars;
  for (size_t i = 0; i < closes.size(); ++i) {
    const int32_t c = closes[i];
    bars.push_back({first + static_cast<double>(i), c, c, c, c, volume});
  }
  return seriesOf(bars);
}

inline DateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return dateSerial(y, m, d) + timeSerial(hh, mm, ss);
}

// A request for code with the given period; dates and count empty.
inline LoadRequest requestFor(const std::string& code, const std::string& period = "d", int periods = 1) {
  LoadRequest r = makeLoadRequest();
  r[lr::DataSource] = Variant(code);
  r[lr::SecurityName] = Variant("IBM");
  r[lr::Symbol] = Variant("IBM");
  r[lr::BarsToLoad] = Variant(int32_t{0});
  r[lr::Period] = Variant(period);
  r[lr::PeriodsPerBar] = Variant(int32_t{periods});
  return r;
}

class LoadFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return MsgResult::Ok;
    });
  }
  void TearDown() override {
    installMessageHandler(std::move(oldHandler_));
  }

  // The texts of the error dialogs shown so far.
  std::vector<std::string> errorReports() const { return reports_.dialogs(); }
  bool reported(const std::string& traceName, int number) const { return reports_.reported(traceName, number); }

  std::vector<MessageRequest> messages;

 private:
  test::ScopedSettings settings_;
  test::ReportCapture reports_;
  MessageHandler oldHandler_;
};

}  // namespace hv::testing
