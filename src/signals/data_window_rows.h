// The data window's rows: the values of the bar under the mouse cursor of a
// chart (number, date and time, the value at the cursor, prices and volume,
// fractal flags, balance lines, oscillators, the eight entry stops, the tick
// size), one caption and one value text per row. The window draws them;
// nothing here is recalculated.
//
// Rows, in order: X_Axis, Date, Time, Y-Axis, Open, High, Low, Close, Volume,
// FracUp, FracDn, Gator Jaw, Gator Teeth, Gator Lips, Purple Line (tutorial
// mode only), AO, AC, RSI (tutorial mode only), AligUp, AligDn, Fr+, BL+,
// AO+, AC+, AC-, AO-, BL-, FR-, Ticksize: 29 rows, or 27 without the
// tutorial mode's two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_document.h"

namespace hv {

// The number of dots of the separator column, whatever the rows.
inline constexpr int kDataWindowDots = 29;

// The captions, each led by one blank (" X_Axis").
std::vector<std::string> dataWindowCaptions(bool privateTutorialMode);

// What the chart sends for the cursor: the bar (0: no bar, the values are
// cleared), the value at the cursor in the scale of the pane under it, and
// that pane's kind (1 price, 2 volume, 3 AO, 4 AC, 5 gator, 6 RSI, 0 the
// date strip or none).
struct DataWindowPoint {
  int32_t bar = 0;
  float value = 0;
  int32_t mouseWindowIndex = 0;
};

// Appends the value texts of the rows for point.bar to out, one per caption
// of the same mode ("" where a row shows nothing). Prices go through
// FormatNonDecimalPrice; computed prices (the balance lines, the purple line,
// the height of the cursor in the price pane) are first rounded to whole
// price units. Bars beyond the last visible bar (the right margin) show the
// margin's distance and the shifted series only. A run-time error (a price
// divisor of 0, an item that is no number) propagates with the rows before
// it already in out.
// REQUIRES: point.bar != 0.
void dataWindowValues(const ChartDocument& doc, const DataWindowPoint& point, bool privateTutorialMode,
                      std::vector<std::string>& out);

// "########0.####": at most four decimals without trailing zeros, at least
// one digit before the point, the point always written ("12.", "0.5").
std::string formatFourDecimals(double v);

}  // namespace hv
