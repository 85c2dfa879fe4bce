#include "chart/value_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/checked.h"
#include "base/parallel_parts.h"
#include "chart/inner_window_layout.h"

namespace hv {

namespace {

// hi and lo of one pane. A single-precision value widens them when it lies
// beyond (compared as doubles) and is not 0; it enters as its rounded whole
// number.
struct Range {
  int32_t hi = 0, lo = 0;
  void widenUp(float v) {
    if (double(v) > double(hi) && v != 0) hi = roundToLong(v);
  }
  void widenDown(float v) {
    if (double(v) < double(lo) && v != 0) lo = roundToLong(v);
  }
  void widen(float v) {
    widenUp(v);
    widenDown(v);
  }
  void separate() {
    if (hi == lo) {
      hi = checkedAdd(hi, 1);
      lo = checkedSub(lo, 1);
    }
  }
};

float at(const std::vector<float>& v, int i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(i)];
}

int32_t checkedAbs(int32_t v) {
  if (v == INT32_MIN) raise(err::Overflow);
  return v < 0 ? -v : v;
}

// The largest and smallest values of v[from..to] that are not 0 (NaN take
// no part; -inf / +inf when none). Widening a range by these two is
// widening it by each value in turn: a value enters rounded, rounding keeps
// the order, and a whole-number end that a value does not pass already
// holds that value's rounding.
struct Extremes {
  float hi = -HUGE_VALF, lo = HUGE_VALF;
  // Takes in the extremes of more values (none: -inf and +inf).
  void join(float otherHi, float otherLo) {
    hi = otherHi > hi ? otherHi : hi;
    lo = otherLo < lo ? otherLo : lo;
  }
};
// A run's extremes one value at a time, from `e`.
Extremes extremesOfTail(const float* p, int64_t i, int64_t n, Extremes e) {
  for (; i < n; ++i) {
    const float x = p[i];
    const bool defined = x != 0;  // false for 0 and -0; NaN compares false below
    e.hi = defined && x > e.hi ? x : e.hi;
    e.lo = defined && x < e.lo ? x : e.lo;
  }
  return e;
}

// The extremes of p[0..n-1]. Taken eight values at a time where the
// processor allows: the largest and smallest of a set of values do not
// depend on the order they are taken in, as two different values that
// compare equal are 0 and -0, which take no part.
Extremes extremesOfRun(const float* p, int64_t n) {
  Extremes e;
  int64_t i = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    // maxps and minps keep their second operand unless the first passes it,
    // so a NaN never enters; a 0 enters as the value that passes nothing.
    const __m128 zero = _mm_setzero_ps(), none = _mm_set1_ps(-HUGE_VALF), noneLo = _mm_set1_ps(HUGE_VALF);
    __m128 hi0 = none, hi1 = none, lo0 = noneLo, lo1 = noneLo;
    for (; i + 8 <= n; i += 8) {
      const __m128 a = _mm_loadu_ps(p + i), b = _mm_loadu_ps(p + i + 4);
      const __m128 da = _mm_cmpneq_ps(a, zero), db = _mm_cmpneq_ps(b, zero);
      hi0 = _mm_max_ps(_mm_or_ps(_mm_and_ps(da, a), _mm_andnot_ps(da, none)), hi0);
      hi1 = _mm_max_ps(_mm_or_ps(_mm_and_ps(db, b), _mm_andnot_ps(db, none)), hi1);
      lo0 = _mm_min_ps(_mm_or_ps(_mm_and_ps(da, a), _mm_andnot_ps(da, noneLo)), lo0);
      lo1 = _mm_min_ps(_mm_or_ps(_mm_and_ps(db, b), _mm_andnot_ps(db, noneLo)), lo1);
    }
    alignas(16) float h[8], l[8];
    _mm_store_ps(h, hi0);
    _mm_store_ps(h + 4, hi1);
    _mm_store_ps(l, lo0);
    _mm_store_ps(l + 4, lo1);
    for (int k = 0; k < 8; ++k) e.join(h[k], l[k]);
  }
#endif
  return extremesOfTail(p, i, n, e);
}

// Long stretches are taken in parts at once.
constexpr int kPartValues = 1 << 17;

Extremes extremesOf(const std::vector<float>& v, int from, int to) {
  const float* p = v.data() + from;
  const int64_t n = int64_t{to} - from + 1;
  const int parts = static_cast<int>(std::min<int64_t>(4 * partThreads(), n / kPartValues));
  if (parts < 2) return extremesOfRun(p, n);
  std::vector<Extremes> found(static_cast<size_t>(parts));
  runParts(parts, [&](int k) {
    const int64_t a = n * k / parts, b = n * (k + 1) / parts;
    found[static_cast<size_t>(k)] = extremesOfRun(p + a, b - a);
  });
  Extremes e;
  for (const Extremes& f : found) e.join(f.hi, f.lo);
  return e;
}
void widenBy(Range& r, Extremes e, bool up, bool down) {
  if (up && e.hi != -HUGE_VALF) r.widenUp(e.hi);
  if (down && e.lo != HUGE_VALF) r.widenDown(e.lo);
}

// The balance lines shown and the right margin, as both routes read them.
struct Lines {
  bool jaw, teeth, lips, purple;
  double margin;
  int last;
  // Margin slots last + 1 .. last + min(M, cap); none when M <= 0.
  int marginEnd(int cap) const {
    return margin > 0 ? last + static_cast<int>(std::floor(std::min(margin, double(cap)))) : last;
  }
};
Lines linesShown(const PPV& ppv, int last) {
  const double margin = CDbl(ppv[ppv::RightMargin]);
  return {ppvSwitchOn(ppv[ppv::PPVOVBLLongShow]), ppvSwitchOn(ppv[ppv::PPVOVBLMediumShow]),
          ppvSwitchOn(ppv[ppv::PPVOVBLShortShow]), ppvSwitchOn(ppv[ppv::PPVOVBLPurpleShow]), margin, last};
}

// The price pane's range takes in the last bar's entry and exit levels when
// the signals are shown, then gets its ends.
void finishPriceRange(Range& price, const SignalTable& signals, const PPV& ppv, int last, std::vector<float>& yMax,
                      std::vector<float>& yMin) {
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) {
    for (int column : {1, 9, 2, 8, 3, 7, 4, 6}) {
      const int32_t entry = signals(column, last);
      if (entry == 0) continue;
      const int32_t v = checkedAbs(entry);
      if (column <= 4) {
        if (v > price.hi) price.hi = v;
      } else if (v < price.lo) {
        price.lo = v;
      }
    }
  }
  price.separate();
  yMax[pane::Price] = static_cast<float>(price.hi);
  yMin[pane::Price] = static_cast<float>(price.lo);
}

}  // namespace

void setPaneValueRangesWalk(const PriceSeries& bars, const IndicatorSeries& ind, const SignalTable& signals,
                            const PPV& ppv, int first, int last, std::vector<float>& yMax, std::vector<float>& yMin) {
  if (first < 1 || last > bars.numBars() || first > last) raise(err::SubscriptOutOfRange);
  if (yMax.size() < kIWCount + 1 || yMin.size() < kIWCount + 1) raise(err::SubscriptOutOfRange);
  const Lines lines = linesShown(ppv, last);

  // Pane 1, price. The line values of bar `first` take no part.
  Range price{bars.high[static_cast<size_t>(first)], bars.low[static_cast<size_t>(first)]};
  for (int i = first + 1; i <= last; ++i) {
    price.hi = std::max(price.hi, bars.high[static_cast<size_t>(i)]);
    price.lo = std::min(price.lo, bars.low[static_cast<size_t>(i)]);
    if (lines.jaw) price.widen(at(ind.Jaw, i));
    if (lines.teeth) price.widen(at(ind.Teeth, i));
    if (lines.lips) price.widen(at(ind.Lips, i));
    if (lines.purple) price.widen(at(ind.PurpleLine, i));
  }
  for (int i = last + 1; i <= lines.marginEnd(8); ++i) {
    if (lines.jaw) price.widen(at(ind.Jaw, i));
    if (lines.teeth && i <= last + 5) price.widen(at(ind.Teeth, i));
    if (lines.lips && i <= last + 3) price.widen(at(ind.Lips, i));
  }
  finishPriceRange(price, signals, ppv, last, yMax, yMin);

  // Panes 3 and 4, AO and AC.
  for (auto [kind, series] : {std::pair{pane::AO, &ind.AO}, std::pair{pane::AC, &ind.AC}}) {
    Range r;
    for (int i = first; i <= last; ++i) r.widen(at(*series, i));
    r.separate();
    yMax[kind] = static_cast<float>(r.hi);
    yMin[kind] = static_cast<float>(r.lo);
  }

  yMax[pane::RSI] = 110;
  yMin[pane::RSI] = -10;

  // Pane 5, gator: hi from AligUp, lo (as a positive size) from AligDn.
  Range gator;
  auto largestDown = [&](float v) {
    if (double(v) > double(gator.lo) && v != 0) gator.lo = roundToLong(v);
  };
  for (int i = first; i <= last; ++i) {
    gator.widenUp(at(ind.AligUp, i));
    largestDown(at(ind.AligDn, i));
  }
  for (int i = last + 1; i <= lines.marginEnd(5); ++i) {
    gator.widenUp(at(ind.AligUp, i));
    if (i <= last + 3) largestDown(at(ind.AligDn, i));
  }
  if (gator.hi == 0) gator.hi = 1;
  if (gator.lo == 0) gator.lo = 1;
  yMax[pane::Gator] = static_cast<float>(gator.hi);
  yMin[pane::Gator] = -static_cast<float>(gator.lo);

  // Pane 2, volume.
  int32_t vol = 1;
  for (int i = first; i <= last; ++i) vol = std::max(vol, bars.volume[static_cast<size_t>(i)]);
  yMax[pane::Volume] = static_cast<float>(vol);
  yMin[pane::Volume] = -1;
}

void setPaneValueRanges(const PriceSeries& bars, const IndicatorSeries& ind, const SignalTable& signals,
                        const PPV& ppv, int first, int last, std::vector<float>& yMax, std::vector<float>& yMin) {
  if (first < 1 || last > bars.numBars() || first > last || yMax.size() < kIWCount + 1 || yMin.size() < kIWCount + 1) {
    setPaneValueRangesWalk(bars, ind, signals, ppv, first, last, yMax, yMin);  // raises as it does
    return;
  }
  const Lines lines = linesShown(ppv, last);
  // Each series' stretch as the walk reads it; a series too short for its
  // stretch is left to the walk, which raises where it reaches the end.
  struct Stretch {
    const std::vector<float>* values;
    int from, to;
  };
  const int price8 = lines.marginEnd(8), gator5 = lines.marginEnd(5);
  const Stretch stretches[] = {
      {&ind.Jaw, first + 1, lines.jaw ? price8 : first},
      {&ind.Teeth, first + 1, lines.teeth ? std::min(price8, last + 5) : first},
      {&ind.Lips, first + 1, lines.lips ? std::min(price8, last + 3) : first},
      {&ind.PurpleLine, first + 1, lines.purple ? last : first},
      {&ind.AO, first, last},
      {&ind.AC, first, last},
      {&ind.AligUp, first, gator5},
      {&ind.AligDn, first, std::min(gator5, last + 3)},
  };
  for (const Stretch& s : stretches) {
    if (s.from <= s.to && static_cast<size_t>(s.to) >= s.values->size()) {
      setPaneValueRangesWalk(bars, ind, signals, ppv, first, last, yMax, yMin);
      return;
    }
  }
  auto extremes = [&](const Stretch& s) { return s.from <= s.to ? extremesOf(*s.values, s.from, s.to) : Extremes{}; };

  const int32_t* high = bars.high.data();
  const int32_t* low = bars.low.data();
  Range price{high[first], low[first]};
  for (int i = first + 1; i <= last; ++i) {
    price.hi = std::max(price.hi, high[i]);
    price.lo = std::min(price.lo, low[i]);
  }
  for (int k = 0; k < 4; ++k) widenBy(price, extremes(stretches[k]), true, true);
  finishPriceRange(price, signals, ppv, last, yMax, yMin);

  for (auto [kind, k] : {std::pair{pane::AO, 4}, std::pair{pane::AC, 5}}) {
    Range r;
    widenBy(r, extremes(stretches[k]), true, true);
    r.separate();
    yMax[kind] = static_cast<float>(r.hi);
    yMin[kind] = static_cast<float>(r.lo);
  }

  yMax[pane::RSI] = 110;
  yMin[pane::RSI] = -10;

  // The gator's lo is the largest AligDn, as a positive size.
  Range gator;
  widenBy(gator, extremes(stretches[6]), true, false);
  Range down;
  widenBy(down, extremes(stretches[7]), true, false);
  gator.lo = down.hi;
  if (gator.hi == 0) gator.hi = 1;
  if (gator.lo == 0) gator.lo = 1;
  yMax[pane::Gator] = static_cast<float>(gator.hi);
  yMin[pane::Gator] = -static_cast<float>(gator.lo);

  int32_t vol = 1;
  const int32_t* volume = bars.volume.data();
  for (int i = first; i <= last; ++i) vol = std::max(vol, volume[i]);
  yMax[pane::Volume] = static_cast<float>(vol);
  yMin[pane::Volume] = -1;
}

}  // namespace hv
