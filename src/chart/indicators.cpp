#include "chart/indicators.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

// single(x): the value rounded to single precision when it is stored.
inline float single(double x) { return static_cast<float>(x); }

void reallocate(std::vector<float>& v, int lastIndex) { v.assign(static_cast<size_t>(std::max(lastIndex, 0)) + 1, 0.0f); }

// The median price (High + Low) / 2 of a bar, exact in a double. Two 32-bit
// forms of the same value can overflow: High + Low (AO and AC) and High - Low
// (the balance lines' Low + (High - Low) / 2); the first bar whose form does
// not fit is found beforehand, so the loops below need no checks.
struct Medians {
  const int32_t* hi;
  const int32_t* lo;
  double operator[](int j) const { return (static_cast<double>(hi[j]) + static_cast<double>(lo[j])) * 0.5; }
};

enum class MedianForm { Sum, Difference };

// The first bar whose form of the median overflows, 0 when none does.
int firstOverflowingMedian(const PriceSeries& bars, MedianForm form) {
  const int n = bars.numBars();
  const int32_t* hi = bars.high.data();
  const int32_t* lo = bars.low.data();
  for (int j = 1; j <= n; ++j) {
    const int64_t v = form == MedianForm::Sum ? int64_t{hi[j]} + lo[j] : int64_t{hi[j]} - lo[j];
    if (v < INT32_MIN || v > INT32_MAX) return j;
  }
  return 0;
}

// One smoothed line of period p and shift s over bars 1..lastBar (the
// caller stops it short of a bar whose median overflows).
void smoothedLine(Medians med, int p, int s, int lastBar, float* line) {
  float sum = 0.0f;
  for (int j = 1; j <= p; ++j) sum = single(static_cast<double>(sum) + med[j]);
  float avg = single(static_cast<double>(sum) / p);
  for (int i = p + 1; i <= lastBar; ++i) {
    sum = single(static_cast<double>(sum) - static_cast<double>(avg) + med[i]);
    avg = single(static_cast<double>(sum) / p);
    line[i + s] = avg;
  }
}

void balanceLines(const PriceSeries& bars, IndicatorSeries& out) {
  const int n = bars.numBars();
  reallocate(out.Jaw, n + 8);
  reallocate(out.Teeth, n + 8);
  reallocate(out.Lips, n + 8);
  reallocate(out.PurpleLine, n);
  const Medians med{bars.high.data(), bars.low.data()};
  const int bad = firstOverflowingMedian(bars, MedianForm::Difference);
  struct Line {
    int period, shift;
    std::vector<float>& values;
  };
  Line lines[] = {{13, 8, out.Jaw}, {8, 5, out.Teeth}, {5, 3, out.Lips}};
  for (Line& l : lines) {
    if (n <= l.period) continue;
    // The first line that runs meets an overflowing median first: it keeps
    // the values before that bar, and the calculation ends there.
    if (bad != 0) {
      if (bad > l.period) smoothedLine(med, l.period, l.shift, bad - 1, l.values.data());
      raise(err::Overflow);
    }
    smoothedLine(med, l.period, l.shift, n, l.values.data());
  }
  if (n > 5) {
    const int32_t* c = bars.close.data();
    for (int i = 6; i <= n; ++i) {
      int32_t sum = c[i - 4];
      for (int j = i - 3; j <= i; ++j) sum = checkedAdd(sum, c[j]);
      out.PurpleLine[static_cast<size_t>(i)] = single(static_cast<double>(static_cast<float>(sum)) / 5.0);
    }
  }
}

// AO of bars `first`..`last` into ao. Eight bars go through their windows
// side by side: every bar still sums its own windows afresh in the same
// order, so each value is exactly the one a bar-by-bar loop gives, while
// the eight rounding chains no longer wait on each other.
void aoRange(Medians med, int first, int last, float* ao) {
  constexpr int kLanes = 8;
  int i = first;
  for (; i + kLanes - 1 <= last; i += kLanes) {
    float s5[kLanes] = {}, s34[kLanes] = {};
    for (int j = -4; j <= 0; ++j)
      for (int l = 0; l < kLanes; ++l) s5[l] = single(static_cast<double>(s5[l]) + med[i + l + j]);
    for (int j = -33; j <= 0; ++j)
      for (int l = 0; l < kLanes; ++l) s34[l] = single(static_cast<double>(s34[l]) + med[i + l + j]);
    for (int l = 0; l < kLanes; ++l) {
      const float a5 = single(static_cast<double>(s5[l]) / 5.0);
      const float a34 = single(static_cast<double>(s34[l]) / 34.0);
      ao[i + l] = single(static_cast<double>(a5) - static_cast<double>(a34));
    }
  }
  for (; i <= last; ++i) {
    float s5 = 0.0f, s34 = 0.0f;
    for (int j = i - 4; j <= i; ++j) s5 = single(static_cast<double>(s5) + med[j]);
    for (int j = i - 33; j <= i; ++j) s34 = single(static_cast<double>(s34) + med[j]);
    const float a5 = single(static_cast<double>(s5) / 5.0);
    const float a34 = single(static_cast<double>(s34) / 34.0);
    ao[i] = single(static_cast<double>(a5) - static_cast<double>(a34));
  }
}

// AO over all bars into ao (already allocated and zero); raises error 6 at
// the first bar whose window holds a High + Low that does not fit 32 bits,
// keeping the bars before it.
void aoSeries(const PriceSeries& bars, std::vector<float>& ao) {
  const int n = bars.numBars();
  if (n <= 34) return;
  const int bad = firstOverflowingMedian(bars, MedianForm::Sum);
  const int last = bad != 0 ? std::max(34, bad) - 1 : n;
  aoRange(Medians{bars.high.data(), bars.low.data()}, 34, last, ao.data());
  if (bad != 0) raise(err::Overflow);
}

void acFromAO(const std::vector<float>& ao, int n, std::vector<float>& ac) {
  for (int i = 39; i <= n; ++i) {
    float s = 0.0f;
    for (int j = i - 4; j <= i; ++j) s = single(static_cast<double>(s) + ao[static_cast<size_t>(j)]);
    ac[static_cast<size_t>(i)] = single(static_cast<double>(ao[static_cast<size_t>(i)]) - static_cast<double>(s) / 5.0);
  }
}

void acSeries(const PriceSeries& bars, std::vector<float>& ac) {
  const int n = bars.numBars();
  if (n <= 34) return;
  std::vector<float> copy(static_cast<size_t>(n) + 1, 0.0f);
  aoSeries(bars, copy);
  acFromAO(copy, n, ac);
}

void gator(int n, IndicatorSeries& out) {
  reallocate(out.AligUp, n + 8);
  reallocate(out.AligDn, n + 8);
  const int last = n + 8;
  if (out.Jaw.size() < static_cast<size_t>(last) + 1 || out.Teeth.size() < static_cast<size_t>(last) + 1 ||
      out.Lips.size() < static_cast<size_t>(last) + 1)
    raise(err::SubscriptOutOfRange);
  for (int i = 1; i <= last; ++i) {
    const double jaw = out.Jaw[static_cast<size_t>(i)];
    if (jaw == 0) continue;
    const double teeth = out.Teeth[static_cast<size_t>(i)];
    const double lips = out.Lips[static_cast<size_t>(i)];
    if (teeth != 0) out.AligUp[static_cast<size_t>(i)] = single(std::fabs(jaw - teeth));
    if (lips != 0) out.AligDn[static_cast<size_t>(i)] = single(std::fabs(jaw - lips));
  }
}

// The two searches of one side of a fractal. `step` is -1 (leftwards, down
// to `limit`) or +1 (rightwards, up to `limit`). `beyond(a, b)` is true when
// a lies beyond b on the side that ends the test (a higher High for up
// fractals, a lower Low for down fractals). Bars equal to the candidate are
// passed over; two bars on the near side of it must be found.
template <typename Beyond>
bool twoNearerBars(const int32_t* v, int i, int step, int limit, Beyond beyond) {
  const int32_t c = v[i];
  int found = 0;
  for (int j = i + step; step < 0 ? j >= limit : j <= limit; j += step) {
    if (v[j] == c) continue;
    if (beyond(v[j], c)) return false;
    if (++found == 2) return true;
  }
  return false;
}

void fractals(const PriceSeries& bars, int L, IndicatorSeries& out) {
  if (L < 0 || L > bars.numBars()) raise(err::SubscriptOutOfRange);
  // Every element 0..L is written below (0 or 1), so the arrays are sized
  // without clearing them first: a scroll pays one pass over them, not two.
  out.FracUp.resize(static_cast<size_t>(L) + 1);
  out.FracDn.resize(static_cast<size_t>(L) + 1);
  int32_t* up = out.FracUp.data();
  int32_t* dn = out.FracDn.data();
  const int32_t* hi = bars.high.data();
  const int32_t* lo = bars.low.data();
  auto higher = [](int32_t a, int32_t b) { return a > b; };
  auto lower = [](int32_t a, int32_t b) { return a < b; };
  const int lastCandidate = L < 5 ? 2 : L - 2;
  for (int i = 0; i <= std::min(2, L); ++i) up[i] = dn[i] = 0;
  // The neighbour test comes first: it rejects every bar inside a run of
  // equal values, so each run is walked over by at most a few candidates and
  // the whole pass stays linear.
  for (int i = 3; i <= lastCandidate; ++i) {
    up[i] = hi[i + 1] != hi[i] && twoNearerBars(hi, i, -1, 2, higher) && twoNearerBars(hi, i, +1, L, higher);
    dn[i] = lo[i + 1] != lo[i] && twoNearerBars(lo, i, -1, 1, lower) && twoNearerBars(lo, i, +1, L, lower);
  }
  for (int i = std::max(3, lastCandidate + 1); i <= L; ++i) up[i] = dn[i] = 0;
}

// RS from the up and down values; keeps `rs` while neither is positive.
inline void updateRS(double u, double d, double& rs) {
  if (u > 0 && d > 0) {
    rs = u / d;
  } else if (u > 0) {
    rs = u;  // no down bar yet: a large ratio, RSI close to 100
  } else if (d > 0) {
    rs = 0;  // only down bars so far: RSI 0
  }
}

void rsi(const PriceSeries& bars, const Variant& lengthItem, IndicatorSeries& out) {
  const int numBars = bars.numBars();
  reallocate(out.RSI, numBars);
  const int n = CInt(lengthItem);
  if (n < 1 || numBars <= n) return;
  const int32_t* o = bars.open.data();
  const int32_t* c = bars.close.data();
  const double k = 2.0 / (n + 1);
  double u = 0, d = 0, rs = 0;
  for (int i = 1; i <= n; ++i) {
    if (c[i] > o[i]) u = u - (u - c[i]) * k;
    if (c[i] < o[i]) d = d - (d - c[i]) * k;
  }
  if (u > 0) u = u - (u - c[n]) * k;
  if (d > 0) d = d - (d - c[n]) * k;
  updateRS(u, d, rs);
  float* r = out.RSI.data();
  r[n] = single(100.0 - 100.0 / (1.0 + rs));
  for (int i = n + 1; i <= numBars; ++i) {
    for (int j = i; j > i - n; --j) {
      if (c[j] > o[j]) u += c[j];
      if (c[j] < o[j]) d += c[j];
    }
    if (u > 0) u /= n;
    if (d > 0) d /= n;
    updateRS(u, d, rs);
    r[i] = single(100.0 - 100.0 / (1.0 + rs));
  }
}

}  // namespace

bool sys_OV_CalcBL(const PriceSeries& bars, IndicatorSeries& out) {
  return guarded("Chart: sys_OV_CalcBL", [&] { balanceLines(bars, out); });
}

bool Sys_OV_CalcAO(const PriceSeries& bars, IndicatorSeries& out) {
  return guarded("Chart: Sys_OV_CalcAO", [&] {
    reallocate(out.AO, bars.numBars());
    aoSeries(bars, out.AO);
  });
}

bool Sys_OV_CalcAC(const PriceSeries& bars, IndicatorSeries& out) {
  return guarded("Chart: Sys_OV_CalcAC", [&] {
    reallocate(out.AC, bars.numBars());
    acSeries(bars, out.AC);
  });
}

bool sys_OV_calcAlig(int numBars, IndicatorSeries& out) {
  return guarded("Chart: sys_OV_calcAlig", [&] { gator(numBars, out); });
}

void calcBarIndicators(const PriceSeries& bars, IndicatorSeries& out) {
  const bool aoComplete = Sys_OV_CalcAO(bars, out);
  if (aoComplete) {
    guarded("Chart: Sys_OV_CalcAC", [&] {
      reallocate(out.AC, bars.numBars());
      acFromAO(out.AO, bars.numBars(), out.AC);
    });
  } else {
    Sys_OV_CalcAC(bars, out);
  }
  sys_OV_CalcBL(bars, out);
  sys_OV_calcAlig(bars.numBars(), out);
}

bool Sys_OV_CalcFractal(const PriceSeries& bars, int lastVisibleBar, IndicatorSeries& out) {
  return guarded("Chart: Sys_OV_CalcFractal", [&] { fractals(bars, lastVisibleBar, out); });
}

bool Sys_OV_CalcRSI(const PriceSeries& bars, const Variant& lengthItem, IndicatorSeries& out) {
  return guarded("Chart: Sys_OV_CalcRSI", [&] { rsi(bars, lengthItem, out); });
}

int32_t Sys_OV_GreenRed(const IndicatorSeries& ind, int32_t bar) {
  int32_t zone = 0;
  guarded("Chart: Sys_OV_GreenRed", [&] {
    if (bar <= 39) return;
    if (static_cast<size_t>(bar) >= ind.AO.size() || static_cast<size_t>(bar) >= ind.AC.size())
      raise(err::SubscriptOutOfRange);
    const float ao = ind.AO[static_cast<size_t>(bar)], aoPrev = ind.AO[static_cast<size_t>(bar) - 1];
    const float ac = ind.AC[static_cast<size_t>(bar)], acPrev = ind.AC[static_cast<size_t>(bar) - 1];
    if (ao > aoPrev && ac > acPrev) zone = 1;
    else if (ao < aoPrev && ac < acPrev) zone = -1;
  });
  return zone;
}

}  // namespace hv
