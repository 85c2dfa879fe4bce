// One bar of a chart as a line of text: its date (and time on minute and
// hour charts), open, high, low and close in the chart's price notation, the
// change of the close from the bar before, and the volume. The window caption
// shows it for the last visible bar; the order summary quotes it.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_document.h"

namespace hv {

// The description of bar (1..NumBars), or an empty text for any other bar.
//   bar 1:  "      05-Jan-2024  o:1.5  h:2  L:1  c:1.75  v:1200"
//   later:  "      08-Jan-2024 o:1.75 h:2 L:1.5 c:1.5 [-0.25] v:900"
// Prices are FormatNonDecimalPrice texts of the stored values; the change is
// computed in 64 bits and a change of one unit down reads as the price
// "-0.0001" (in the chart's notation), never as the "-1" that the price
// text keeps for its own use.
std::string TitleBarString(const ChartDocument& doc, int32_t bar);

// The window caption: item 2, " - ", item 3 and the description of the last
// visible bar (the whole part of item 45), joined without further blanks.
std::string chartCaption(const ChartDocument& doc);

}  // namespace hv
