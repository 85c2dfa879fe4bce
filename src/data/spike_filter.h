// The selection's one-bar spike filter: a threshold from the whole series,
// then each price far from both neighbours while they agree takes the value
// before it.
#pragma once

#include "base/price_series.h"

namespace hv {

// 200 times the mean absolute change of the close over bars 1..n, summed in
// single precision in bar order; 0 for fewer than two bars.
float spikeThreshold(const PriceSeries& s);

// For bars first+1 .. last-1 of the open, high, low and close in turn: a
// value more than threshold from the value before it (as already filtered)
// and from the one after it, while those two lie less than threshold apart,
// takes the value before it.
void filterSpikes(PriceSeries& s, int first, int last, float threshold);

}  // namespace hv
