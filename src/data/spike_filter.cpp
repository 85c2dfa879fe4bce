#include "data/spike_filter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace hv {

namespace {

int64_t distance(int64_t x, int64_t y) { return x > y ? x - y : y - x; }

// The distance of two whole prices, which never exceeds 2^32 - 1.
uint32_t step(int32_t x, int32_t y) {
  const auto a = static_cast<uint32_t>(x), b = static_cast<uint32_t>(y);
  return y >= x ? b - a : a - b;
}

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
  uint32_t steps[4] = {0, 0, 0, 0};
  int32_t largestVolume = INT32_MIN;
  // Bar k's close is final once written; the one before it too.
  const auto keep = [&](int k) {
    if (k >= 2) sum.add(close[k - 1], close[k]);
    largestVolume = std::max(largestVolume, volume[k]);
    if (k > first) {
      steps[0] = std::max(steps[0], step(open[k - 1], open[k]));
      steps[1] = std::max(steps[1], step(high[k - 1], high[k]));
      steps[2] = std::max(steps[2], step(low[k - 1], low[k]));
      steps[3] = std::max(steps[3], step(close[k - 1], close[k]));
    }
  };
  // Blocks in which no bar goes and none has gone before are taken whole:
  // the opens, the largest volume and the distances in passes the compiler
  // can widen, then the sum (which must stay in bar order) alone, over
  // values still in the nearest cache.
  constexpr int kBlock = 256;
  int k = first;
  for (int i = first; i <= last;) {
    const int end = std::min(last, i + kBlock - 1);
    if (k == i) {
      int gone = 0, missingOpen = 0;
      for (int b = i; b <= end; ++b) {
        gone |= (high[b] == 0) | (low[b] == 0) | (close[b] == 0);
        missingOpen |= open[b] == 0;
      }
      if (!gone) {
        // Written only where needed: a block rewritten whole goes back to memory.
        if (missingOpen) {
          for (int b = i; b <= end; ++b) open[b] = open[b] == 0 ? close[b] : open[b];
        }
        int32_t largest = largestVolume;
        for (int b = i; b <= end; ++b) largest = std::max(largest, volume[b]);
        largestVolume = largest;
        uint32_t so = steps[0], sh = steps[1], sl = steps[2], sc = steps[3];
        for (int b = std::max(i, first + 1); b <= end; ++b) {
          so = std::max(so, step(open[b - 1], open[b]));
          sh = std::max(sh, step(high[b - 1], high[b]));
          sl = std::max(sl, step(low[b - 1], low[b]));
          sc = std::max(sc, step(close[b - 1], close[b]));
        }
        steps[0] = so, steps[1] = sh, steps[2] = sl, steps[3] = sc;
        for (int b = std::max(i, 2); b <= end; ++b) sum.add(close[b - 1], close[b]);
        i = k = end + 1;
        continue;
      }
    }
    for (; i <= end; ++i) {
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
        keep(k);
        ++k;
      }
    }
  }
  if (k > first) result.largestVolume = largestVolume;
  result.last = k - 1;
  result.largestSteps = {steps[0], steps[1], steps[2], steps[3]};
  // Past the bars kept the arrays hold what they held.
  for (int i = std::max(2, k); i <= n; ++i) sum.add(close[i - 1], close[i]);
  result.threshold = sum.threshold(n);
  return result;
}

void filterSpikes(PriceSeries& s, int first, int last, float threshold, const SpikeSteps& steps) {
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
  // The arrays never mix, so each is filtered on its own, in bar order. A
  // value changes only when it lies more than the threshold from the one
  // after it, neither changed yet: with no neighbours that far apart the
  // array stays as it is.
  std::vector<int32_t>* arrays[] = {&s.open, &s.high, &s.low, &s.close};
  for (int a = 0; a < 4; ++a) {
    if (steps[static_cast<size_t>(a)] > above) filterValues(*arrays[a], first, last, above, below);
  }
}

}  // namespace hv
