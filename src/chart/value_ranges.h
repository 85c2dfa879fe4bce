// The value range of each of a chart's six panes over its visible bars,
// which the painters map onto the panes. Ranges are gathered in 32-bit whole
// numbers: an indicator value enters rounded (halves to even) and only when
// it is not 0 (not defined).
#pragma once

#include <vector>

#include "chart/indicators.h"
#include "chart/ppv.h"
#include "chart/signal_table.h"
#include "base/price_series.h"

namespace hv {

// Sets entries 1..6 of yMax and yMin for the visible bars first..last
// (whole numbers within 1..NumBars, first <= last). Reads PPV items 19 (right
// margin), 61 (signal ladder shown) and the line switches 75, 76, 77, 124.
//   1 price:  Highs and Lows of the bars, the shown balance lines from bar
//             first + 1, the shifted lines in up to 8 margin slots (Teeth 5,
//             Lips 3), and with the ladder shown the entry stops of bar last.
//   2 volume: 1 or the largest volume, down to -1.
//   3 AO, 4 AC: the series' extremes with 0 always inside.
//   5 gator:  the largest AligUp (up to 5 margin slots) down to minus the
//             largest AligDn (3 slots); 0 becomes 1 on either side.
//   6 RSI:    110 down to -10.
// A range whose ends meet is widened by 1 each way. Overflow raises error 6.
void setPaneValueRanges(const PriceSeries& bars, const IndicatorSeries& ind, const SignalTable& signals,
                        const PPV& ppv, int first, int last, std::vector<float>& yMax, std::vector<float>& yMin);
// The same, each value read in turn: the plain walk the fast one is checked
// against.
void setPaneValueRangesWalk(const PriceSeries& bars, const IndicatorSeries& ind, const SignalTable& signals,
                            const PPV& ppv, int first, int last, std::vector<float>& yMax, std::vector<float>& yMin);

}  // namespace hv
