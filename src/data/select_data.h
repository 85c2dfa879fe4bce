// Series selection: turns the bars a reader left in a PriceSeries into the
// series a chart shows. In place, it puts the bars in date order, cuts them
// to the requested date range (items 8 and 9), refuses bars dated more than
// two days ahead, repairs or drops bad bars, filters one-bar price spikes,
// keeps volumes summable, compresses to the requested period (items 10 and
// 12), keeps the requested number of bars (item 7), sets element 0 of the
// dates, fixes the price divisor (item 15) and the non-decimal denominator
// (item 16), and widens each bar's high and low around its open and close.
#pragma once

#include "base/load_request.h"
#include "base/price_series.h"

namespace hv {

// REQUIRES: series as a reader leaves it (n >= 1 bars in file order).
// On return the series holds the selected bars (at least one), or is the
// empty series after a message ("Date Error", "Data Integrity Check Error",
// or the unexpected-error report of "modLoadRoutines: SelectData"). Callers
// judge the outcome by series.closeUBound().
void SelectData(LoadRequest& request, PriceSeries& series);

// The largest volume the selection lets through before compressing
// (2,147,483,647 / 1,000, rounded): larger volumes make every volume of the
// range be divided by 10 until none exceeds it.
inline constexpr int32_t kVolumeLimit = 2147484;

}  // namespace hv
