// The one-line description of a bar that the chart's caption and the order
// summary show: date (and time on minute and hour charts), open, high, low,
// close, the change of the close from the previous bar, and volume.
#pragma once

#include <string>

#include "base/item_array.h"
#include "base/price_series.h"

namespace hv {

// Empty for a bar outside 1..NumBars. Prices through FormatNonDecimalPrice
// with the chart's vector; item 10 "n" or "h" (any case) adds the time
// "hh:nn". Bar 1: six blanks, the date, then "  o:" .. "  v:" (two blanks,
// no change). Later bars: one blank before each label and " [change]"
// before " v:", the change led by "+" unless negative. The close difference
// raises error 6 when it leaves the 32-bit range (the caller handles it).
std::string TitleBarString(const PriceSeries& bars, const ItemArray& ppv, int bar);

// The status bar's read-out of a bar: "dd-mmm-yyyy", on minute and hour
// charts a blank and "hh:nn", then " O:" .. " V:" each after one blank (so
// two blanks before "O:"); the date alone for the "Portfolio Summary".
// Empty for a bar outside 1..NumBars.
std::string BarInfoText(const PriceSeries& bars, const ItemArray& ppv, int bar);

}  // namespace hv
