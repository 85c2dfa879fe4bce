// The selection's one-bar spike filter: a threshold from the whole series,
// then each price far from both neighbours while they agree takes the value
// before it.
#pragma once

#include <array>
#include <cstdint>

#include "base/price_series.h"

namespace hv {

// 200 times the mean absolute change of the close over bars 1..n, summed in
// single precision in bar order; 0 for fewer than two bars.
float spikeThreshold(const PriceSeries& s);

// The same sum taken one change at a time, in bar order, by a pass that
// walks the closes for something else too.
class SpikeSum {
 public:
  void add(int32_t previous, int32_t current);
  // The threshold of n bars.
  float threshold(int n) const;

 private:
  float sum_ = 0.0f;
};

// For the open, high, low and close in turn, a distance no two neighbouring
// values of a range exceed.
using SpikeSteps = std::array<uint32_t, 4>;
inline constexpr SpikeSteps kAnySteps{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};

// Selection's cleaning of bars first..last: a zero open takes the close,
// and bars with a zero high, low or close go, the rest closing up. last
// becomes the last index kept. Taken in the same walk: the spike threshold
// of bars 1..n as the arrays then stand, and the largest volume of the bars
// kept (0 when none is), and for the open, high, low and close in turn the
// largest distance between two neighbouring bars kept (0 with fewer than
// two).
struct CleanedBars {
  int last = 0;
  float threshold = 0.0f;
  int32_t largestVolume = 0;
  SpikeSteps largestSteps{};
};
CleanedBars cleanBars(PriceSeries& s, int first, int last);

// For bars first+1 .. last-1 of the open, high, low and close in turn: a
// value more than threshold from the value before it (as already filtered)
// and from the one after it, while those two lie less than threshold apart,
// takes the value before it. An array whose neighbours in first..last lie
// no more than steps apart has no such value, and is left unread.
void filterSpikes(PriceSeries& s, int first, int last, float threshold, const SpikeSteps& steps = kAnySteps);

}  // namespace hv
