#include "data/spike_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace hv {

namespace {

int64_t distance(int64_t x, int64_t y) { return x > y ? x - y : y - x; }

// One price array. For whole distances d, d > t is d > floor(t) and d < t is
// d < ceil(t), so the comparisons stay in integers. A spike lies far from
// the value after it, which no earlier step has changed: only those values
// are looked at further, against the value before them as already filtered.
void filterValues(std::vector<int32_t>& values, int first, int last, int64_t above, int64_t below) {
  int32_t* v = values.data();
  // No two whole prices lie more than 2^32 - 1 apart.
  if (above >= 4294967295) return;
  const auto limit = static_cast<uint32_t>(above);
  constexpr int kBlock = 64;
  for (int from = first + 1; from <= last - 1; from += kBlock) {
    const int to = std::min(last - 1, from + kBlock - 1);
    // Whether the block holds a value far from the one after it: without
    // branches, the distance as an unsigned 32-bit difference.
    int any = 0;
    for (int i = from; i <= to; ++i) {
      const auto b = static_cast<uint32_t>(v[i]), c = static_cast<uint32_t>(v[i + 1]);
      const uint32_t d = v[i + 1] >= v[i] ? c - b : b - c;
      any |= d > limit;
    }
    if (!any) continue;
    for (int i = from; i <= to; ++i) {
      const int64_t b = v[i], c = v[i + 1];
      if (distance(c, b) <= above) continue;
      const int64_t a = v[i - 1];
      if (distance(a, b) > above && distance(a, c) < below) v[i] = static_cast<int32_t>(a);
    }
  }
}

}  // namespace

// The sum is a single rounded after each addition in double precision. For a
// change a single holds exactly that is one single addition (double
// precision has more than twice the digits plus two, so rounding twice gives
// what rounding once gives); larger changes take the long way.
void SpikeSum::add(int32_t previous, int32_t current) {
  const int64_t d = std::llabs(int64_t{current} - previous);
  if (d <= 16777216) {
    sum_ += static_cast<float>(d);
  } else {
    sum_ = static_cast<float>(static_cast<double>(sum_) + static_cast<double>(d));
  }
}

float SpikeSum::threshold(int n) const {
  if (n < 2) return 0.0f;  // one bar: nothing to filter, and no mean to take
  return static_cast<float>(200.0 * static_cast<double>(sum_) / static_cast<double>(n - 1));
}

float spikeThreshold(const PriceSeries& s) {
  const int n = s.numBars();
  const int32_t* close = s.close.data();
  SpikeSum sum;
  for (int i = 2; i <= n; ++i) sum.add(close[i - 1], close[i]);
  return sum.threshold(n);
}

CleanedBars cleanBars(PriceSeries& s, int first, int last) {
  const int n = s.numBars();
  int32_t* open = s.open.data();
  int32_t* high = s.high.data();
  int32_t* low = s.low.data();
  int32_t* close = s.close.data();
  int32_t* volume = s.volume.data();
  double* dates = s.dates.data();
  SpikeSum sum;
  // The closes before the range stay as they are.
  for (int i = 2; i < first && i <= n; ++i) sum.add(close[i - 1], close[i]);
  CleanedBars result;
  int k = first;
  for (int i = first; i <= last; ++i) {
    if (open[i] == 0) open[i] = close[i];
    if (high[i] != 0 && low[i] != 0 && close[i] != 0) {
      if (k != i) {
        dates[k] = dates[i];
        open[k] = open[i];
        high[k] = high[i];
        low[k] = low[i];
        close[k] = close[i];
        volume[k] = volume[i];
      }
      // Bar k's close is final once written; the one before it too.
      if (k >= 2) sum.add(close[k - 1], close[k]);
      result.largestVolume = k == first ? volume[k] : std::max(result.largestVolume, volume[k]);
      ++k;
    }
  }
  result.last = k - 1;
  // Past the bars kept the arrays hold what they held.
  for (int i = std::max(2, k); i <= n; ++i) sum.add(close[i - 1], close[i]);
  result.threshold = sum.threshold(n);
  return result;
}

void filterSpikes(PriceSeries& s, int first, int last, float threshold) {
  const double t = threshold;
  if (last - first < 2) return;
  if (!(t >= 0.0 && t < 4611686018427387904.0)) {  // 2^62; never from spikeThreshold
    auto far = [](int32_t x, int32_t y) { return static_cast<double>(std::llabs(int64_t{x} - y)); };
    for (int i = first + 1; i <= last - 1; ++i) {
      for (auto* values : {&s.open, &s.high, &s.low, &s.close}) {
        std::vector<int32_t>& v = *values;
        const int32_t a = v[i - 1], b = v[i], c = v[i + 1];
        if (far(a, b) > t && far(c, b) > t && far(a, c) < t) v[i] = a;
      }
    }
    return;
  }
  const auto above = static_cast<int64_t>(std::floor(t));
  const auto below = static_cast<int64_t>(std::ceil(t));
  // The arrays never mix, so each is filtered on its own, in bar order.
  filterValues(s.open, first, last, above, below);
  filterValues(s.high, first, last, above, below);
  filterValues(s.low, first, last, above, below);
  filterValues(s.close, first, last, above, below);
}

}  // namespace hv
