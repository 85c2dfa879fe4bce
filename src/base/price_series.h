// A security's bars as parallel arrays, oldest first. dates has elements
// 0..n (element 0 is unused by the bars but exists), open/high/low/close and
// volume elements 1..n (element 0 exists and is 0). Prices are fixed-point
// integers: the true price is the value divided by the price divisor
// (LoadRequest/PPV item 15). The empty series has the single element 0 in
// every array (upper bound 0), which is how a failed load is told apart.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dates.h"

namespace hv {

struct PriceSeries {
  std::vector<DateTime> dates{0.0};
  std::vector<int32_t> open{0}, high{0}, low{0}, close{0}, volume{0};

  // n: the number of bars (NumBars).
  int numBars() const { return static_cast<int>(close.size()) - 1; }
  // The close array's upper bound, as the load flow tests it.
  int closeUBound() const { return static_cast<int>(close.size()) - 1; }

  // Resizes every array to n bars (elements 0..n), keeping what remains.
  void resize(int n) {
    const size_t s = static_cast<size_t>(n < 0 ? 0 : n) + 1;
    dates.resize(s);
    open.resize(s);
    high.resize(s);
    low.resize(s);
    close.resize(s);
    volume.resize(s);
  }
  // Back to the empty series (every array the single element 0).
  void clear() { *this = PriceSeries{}; }
};

}  // namespace hv
