// The order summary ("broker text"): the orders a trader hands to a broker
// for the bar after one bar of a chart, written from the signals the engine
// stored for that bar. The broker window shows and colours it, the batch
// summary joins it for many charts; both find the line kinds by the exact
// phrases written here, so the phrases must not change.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_document.h"

namespace hv {

struct BrokerText {
  std::string caption;  // "Kestrova Signal Summary for " and the security name
  std::string text;     // lines end with CR LF; the text ends with " " and two line breaks
  // Colours of the long entry, long exit, short entry and short exit lines
  // (whole parts of items 116 to 119).
  int32_t longEntryColour = 0, longExitColour = 0, shortEntryColour = 0, shortExitColour = 0;
};

// The summary for `bar`, or for the last visible bar when `bar` lies outside
// the visible range. Without a computed row at the last visible bar the
// text ends after the bar's description. A run-time error (a price one
// tick away outside the 32-bit range, an item that is no number) propagates.
BrokerText buildBrokerText(const ChartDocument& doc, int32_t bar);

// What the chart keeps for the pointer's requests.
struct BrokerRequests {
  int32_t LastBrokerRequest = 0;  // the last bar passed to Launch_UpdateBrokerWindow
  int32_t BrokerBar = 0;          // the bar the next build describes
};

// A request for the bar under the pointer: true when it is a new bar, after
// which the caller restarts its 333 ms one-shot timer; the timer's build
// describes BrokerBar.
bool Launch_UpdateBrokerWindow(BrokerRequests& requests, int32_t bar);

// The plain summary text of the chart's last bar, built for this chart
// whatever its window's state; "" on any failure. Sets BrokerBar.
std::string GetCurrentBrokerWindow(const ChartDocument& doc, BrokerRequests& requests);

}  // namespace hv
