// The one-line description of a bar that the chart's caption and the order
// summary show: date (and time on minute and hour charts), open, high, low,
// close, the change of the close from the previous bar, and volume.
#pragma once

#include <string>

#include "base/item_array.h"
#include "base/price_series.h"

namespace hv {

// The description of bar (1..NumBars), or an empty text for any other bar.
//   bar 1:  "      05-Jan-2024  o:1.5  h:2  L:1  c:1.75  v:1200"
//   later:  "      08-Jan-2024 o:1.75 h:2 L:1.5 c:1.5 [-0.25] v:900"
// Prices are FormatNonDecimalPrice texts of the stored values with the
// chart's vector; item 10 "n" or "h" (any case) adds the time "hh:nn". The
// change is computed in 64 bits and a change of one unit down reads as the
// price "-0.0001" (in the chart's notation), never as the "-1" that the
// price text keeps for its own use.
std::string TitleBarString(const PriceSeries& bars, const ItemArray& ppv, int bar);

// The status bar's read-out of a bar: "dd-mmm-yyyy", on minute and hour
// charts a blank and "hh:nn", then " O:" .. " V:" each after one blank (so
// two blanks before "O:"); the date alone for the "Portfolio Summary".
// Empty for a bar outside 1..NumBars.
std::string BarInfoText(const PriceSeries& bars, const ItemArray& ppv, int bar);

}  // namespace hv
