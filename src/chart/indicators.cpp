#include "chart/indicators.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/checked.h"
#include "base/parallel_parts.h"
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

// One smoothed line of period p and shift s. The average single(sum / p)
// is computed as a single-precision division: sum and p are singles, and a
// quotient of two singles rounded to double and then to single is the
// quotient rounded to single directly (53 >= 2 * 24 + 2 bits).
struct SmoothedLine {
  int p, s;
  float* line;
  float sum = 0.0f, avg = 0.0f;

  // The first p medians.
  void start(Medians med) {
    for (int j = 1; j <= p; ++j) sum = single(static_cast<double>(sum) + med[j]);
    avg = sum / static_cast<float>(p);
  }
  void step(Medians med, int i) {
    sum = single(static_cast<double>(sum) - static_cast<double>(avg) + med[i]);
    avg = sum / static_cast<float>(p);
    line[i + s] = avg;
  }
};

// One smoothed line over bars 1..lastBar (the caller stops it short of a
// bar whose median overflows).
void smoothedLine(Medians med, int p, int s, int lastBar, float* line) {
  SmoothedLine l{p, s, line};
  l.start(med);
  for (int i = p + 1; i <= lastBar; ++i) l.step(med, i);
}

// The three lines over bars 1..n (n > 13) in one loop: each line's chain
// of roundings waits on itself only, so the three overlap.
void threeLines(Medians med, int n, float* jaw, float* teeth, float* lips) {
  SmoothedLine j{13, 8, jaw}, t{8, 5, teeth}, l{5, 3, lips};
  j.start(med);
  t.start(med);
  l.start(med);
  for (int i = 6; i <= 8; ++i) l.step(med, i);
  for (int i = 9; i <= 13; ++i) {
    t.step(med, i);
    l.step(med, i);
  }
  for (int i = 14; i <= n; ++i) {
    j.step(med, i);
    t.step(med, i);
    l.step(med, i);
  }
}

// Purple line: the five-close sum as a 32-bit whole number; the first bar
// whose partial sums leave the 32-bit range raises error 6.
void purpleLine(const int32_t* c, int n, float* purple) {
  int bad = 0;
  for (int i = 6; i <= n && bad == 0; ++i) {
    int64_t sum = c[i - 4];
    for (int j = i - 3; j <= i; ++j) {
      sum += c[j];
      if (sum < INT32_MIN || sum > INT32_MAX) bad = i;
    }
  }
  const int last = bad != 0 ? bad - 1 : n;
  for (int i = 6; i <= last; ++i) {
    const int32_t sum = c[i - 4] + c[i - 3] + c[i - 2] + c[i - 1] + c[i];
    purple[i] = single(static_cast<double>(static_cast<float>(sum)) / 5.0);
  }
  if (bad != 0) raise(err::Overflow);
}

void balanceLines(const PriceSeries& bars, IndicatorSeries& out) {
  const int n = bars.numBars();
  reallocate(out.Jaw, n + 8);
  reallocate(out.Teeth, n + 8);
  reallocate(out.Lips, n + 8);
  reallocate(out.PurpleLine, n);
  const Medians med{bars.high.data(), bars.low.data()};
  const int bad = firstOverflowingMedian(bars, MedianForm::Difference);
  if (bad == 0 && n > 13) {
    threeLines(med, n, out.Jaw.data(), out.Teeth.data(), out.Lips.data());
  } else {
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
  }
  if (n > 5) purpleLine(bars.close.data(), n, out.PurpleLine.data());
}

// AO of bars `first`..`last` into ao, every sum in double precision. Eight
// bars go through their windows side by side: every bar still sums its own
// windows afresh in the same order, so each value is exactly the one a
// bar-by-bar loop gives, while the eight rounding chains no longer wait on
// each other.
void aoRangeDouble(Medians med, int first, int last, float* ao) {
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

// The same where every median of the windows is a single exactly (m[k] is
// the median of bar k): then each step is one operation on two singles, and
// such an operation rounded to double and then to single is the operation
// rounded to single directly (53 >= 2 * 24 + 2 bits), so the sums run in
// single precision, 32 bars side by side. m[0] is the median of bar base.
void aoRangeSingle(const float* medians, int base, int first, int last, float* ao) {
  const auto m = [medians, base](int k) { return medians[k - base]; };
  constexpr int kLanes = 32;
  int i = first;
  for (; i + kLanes - 1 <= last; i += kLanes) {
    float s5[kLanes] = {}, s34[kLanes] = {};
    for (int j = -4; j <= 0; ++j)
      for (int l = 0; l < kLanes; ++l) s5[l] += m(i + l + j);
    for (int j = -33; j <= 0; ++j)
      for (int l = 0; l < kLanes; ++l) s34[l] += m(i + l + j);
    for (int l = 0; l < kLanes; ++l) ao[i + l] = s5[l] / 5.0f - s34[l] / 34.0f;
  }
  for (; i <= last; ++i) {
    float s5 = 0.0f, s34 = 0.0f;
    for (int j = i - 4; j <= i; ++j) s5 += m(j);
    for (int j = i - 33; j <= i; ++j) s34 += m(j);
    ao[i] = s5 / 5.0f - s34 / 34.0f;
  }
}

// AO of bars `first`..`last` into ao, a block of bars at a time: a block
// whose window medians are all singles takes the single-precision sums.
void aoRange(Medians med, int first, int last, float* ao) {
  constexpr int kBlock = 4096;
  float m[kBlock + 33];
  for (int b = first; b <= last; b += kBlock) {
    const int e = std::min(last, b + kBlock - 1);
    bool singles = true;
    for (int j = b - 33; j <= e; ++j) {
      const double v = med[j];
      const float f = single(v);
      m[j - (b - 33)] = f;
      singles &= static_cast<double>(f) == v;
    }
    if (singles) {
      aoRangeSingle(m, b - 33, b, e, ao);
    } else {
      aoRangeDouble(med, b, e, ao);
    }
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

// The five-value sums are sums of singles, each step rounded to double and
// then to single: the same as a single-precision addition.
void acFromAO(const std::vector<float>& ao, int n, std::vector<float>& ac) {
  const float* a = ao.data();
  float* out = ac.data();
  for (int i = 39; i <= n; ++i) {
    const float s = ((((0.0f + a[i - 4]) + a[i - 3]) + a[i - 2]) + a[i - 1]) + a[i];
    out[i] = single(static_cast<double>(a[i]) - static_cast<double>(s) / 5.0);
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

// The bar at which the right-hand search from i found its second nearer
// bar when it may go on to bar n; 0 when it fails (a bar beyond first, or
// the bars run out).
template <typename Beyond>
int32_t secondNearerBar(const int32_t* v, int i, int n, Beyond beyond) {
  const int32_t c = v[i];
  int found = 0;
  for (int j = i + 1; j <= n; ++j) {
    if (v[j] == c) continue;
    if (beyond(v[j], c)) return 0;
    if (++found == 2) return j;
  }
  return 0;
}

void fractalReach(const PriceSeries& bars, FractalReach& reach) {
  const int n = bars.numBars();
  reach.numBars = -1;
  reach.up.assign(static_cast<size_t>(n) + 1, 0);
  reach.dn.assign(static_cast<size_t>(n) + 1, 0);
  const int32_t* hi = bars.high.data();
  const int32_t* lo = bars.low.data();
  auto higher = [](int32_t a, int32_t b) { return a > b; };
  auto lower = [](int32_t a, int32_t b) { return a < b; };
  for (int i = 3; i <= n - 2; ++i) {
    if (hi[i + 1] != hi[i] && twoNearerBars(hi, i, -1, 2, higher)) reach.up[i] = secondNearerBar(hi, i, n, higher);
    if (lo[i + 1] != lo[i] && twoNearerBars(lo, i, -1, 1, lower)) reach.dn[i] = secondNearerBar(lo, i, n, lower);
  }
  reach.numBars = n;
}

// With L the last visible bar, the right-hand search from bar i stops at L:
// it succeeds exactly when the unbounded one found its second nearer bar at
// or before L. Such a bar lies at i + 2 or later, which also keeps bars L - 1
// and L (and every bar when L < 5) unflagged.
void fractalsFromReach(const FractalReach& reach, int L, IndicatorSeries& out) {
  out.FracUp.resize(static_cast<size_t>(L) + 1);
  out.FracDn.resize(static_cast<size_t>(L) + 1);
  int32_t* up = out.FracUp.data();
  int32_t* dn = out.FracDn.data();
  const int32_t* ru = reach.up.data();
  const int32_t* rd = reach.dn.data();
  const uint32_t bound = static_cast<uint32_t>(L);
  for (int i = 0; i <= L; ++i) {
    up[i] = static_cast<uint32_t>(ru[i]) - 1u < bound ? 1 : 0;
    dn[i] = static_cast<uint32_t>(rd[i]) - 1u < bound ? 1 : 0;
  }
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

// The RSI recurrence after its first bar: u, d and rs as bar i leaves them.
struct RsiState {
  double u = 0, d = 0, rs = 0;
  // Bit for bit (no -0 arises: every sum that cancels is +0).
  bool operator==(const RsiState& o) const {
    return std::bit_cast<uint64_t>(u) == std::bit_cast<uint64_t>(o.u) &&
           std::bit_cast<uint64_t>(d) == std::bit_cast<uint64_t>(o.d) &&
           std::bit_cast<uint64_t>(rs) == std::bit_cast<uint64_t>(o.rs);
  }
};

inline float rsiValue(double rs) { return single(100.0 - 100.0 / (1.0 + rs)); }

// Bars first..last of the recurrence, one after the other: each adds the
// closes of the up and of the down bars among its last n bars, newest first,
// to u and d, then divides them by n.
inline void rsiStep(const int32_t* o, const int32_t* c, int n, int i, RsiState& s) {
  for (int j = i; j > i - n; --j) {
    if (c[j] > o[j]) s.u += c[j];
    if (c[j] < o[j]) s.d += c[j];
  }
  if (s.u > 0) s.u /= n;
  if (s.d > 0) s.d /= n;
  updateRS(s.u, s.d, s.rs);
}

void rsiBars(const int32_t* o, const int32_t* c, int n, int first, int last, RsiState& s, float* r) {
  for (int i = first; i <= last; ++i) {
    rsiStep(o, c, n, i, s);
    r[i] = rsiValue(s.rs);
  }
}

// The same bars computed as kStreams stretches side by side, so that the
// stretches' division and addition chains overlap instead of waiting on each
// other. Each stretch but the first starts from a guessed (zero) state some
// bars before it: every bar divides what the state carries by n, so after
// those bars the guess has almost always become the exact state. Whether it
// has is known once the stretch before is done: the state it ends in must
// equal, bit for bit, the guessed state at the same bar (the recurrence
// depends on nothing else, so every later value is then the exact one);
// otherwise the stretch is computed again from the exact state. A bar that
// is not up (or not down) adds +0.0, which leaves u (or d) as it is.
constexpr int kStreams = 8;
constexpr int kStreamBlock = 256;

// Bars of warm-up for a length: 70 bits of difference shrink by log2(n)
// bits a bar, and a few more bars let the roundings meet.
int rsiWarmUp(int n) { return 16 + static_cast<int>(std::ceil(70.0 / std::log2(static_cast<double>(n)))); }

bool rsiStreamsPay(int n, int bars) { return n >= 4 && n <= 1024 && bars >= kStreams * 4096; }

// Two doubles side by side (the compiler's vector extension): each
// operation is the same IEEE operation on each of them.
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = int64_t __attribute__((vector_size(16)));

// The up and down values of bar j: its close when it is an up (down) bar,
// else 0, which adding leaves the sum as it is.
inline void upDown(const int32_t* o, const int32_t* c, int j, double& up, double& dn) {
  const double v = c[j];
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  up = std::bit_cast<double>(bits & (0 - static_cast<uint64_t>(c[j] > o[j])));
  dn = std::bit_cast<double>(bits & (0 - static_cast<uint64_t>(c[j] < o[j])));
}

// The up and down values of bars j.. (as upDown) into every K-th element of
// up and dn, four bars at a time; returns how many bars it did (a multiple
// of 4 up to count).
int upDownBlock(const int32_t* o, const int32_t* c, int j, int count, double* up, double* dn) {
  int x = 0;
#if defined(__SSE2__)
  constexpr size_t K = kStreams;
  for (; x + 4 <= count; x += 4) {
    const __m128i c4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + j + x));
    const __m128i o4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + j + x));
    const __m128i gt = _mm_cmpgt_epi32(c4, o4), lt = _mm_cmplt_epi32(c4, o4);
    const __m128d c01 = _mm_cvtepi32_pd(c4), c23 = _mm_cvtepi32_pd(_mm_shuffle_epi32(c4, 0xEE));
    const __m128d up01 = _mm_and_pd(c01, _mm_castsi128_pd(_mm_unpacklo_epi32(gt, gt)));
    const __m128d up23 = _mm_and_pd(c23, _mm_castsi128_pd(_mm_unpackhi_epi32(gt, gt)));
    const __m128d dn01 = _mm_and_pd(c01, _mm_castsi128_pd(_mm_unpacklo_epi32(lt, lt)));
    const __m128d dn23 = _mm_and_pd(c23, _mm_castsi128_pd(_mm_unpackhi_epi32(lt, lt)));
    double* u = up + static_cast<size_t>(x) * K;
    double* d = dn + static_cast<size_t>(x) * K;
    _mm_storel_pd(u, up01);
    _mm_storeh_pd(u + K, up01);
    _mm_storel_pd(u + 2 * K, up23);
    _mm_storeh_pd(u + 3 * K, up23);
    _mm_storel_pd(d, dn01);
    _mm_storeh_pd(d + K, dn01);
    _mm_storel_pd(d + 2 * K, dn23);
    _mm_storeh_pd(d + 3 * K, dn23);
  }
#endif
  return x;
}

void rsiStreams(const int32_t* o, const int32_t* c, int n, int first, int last, RsiState& state, float* r) {
  constexpr int K = kStreams;
  constexpr int V = K / 2;
  const int warm = rsiWarmUp(n);
  const int len = (last - first + 1) / K;
  int from[K];
  for (int k = 0; k < K; ++k) from[k] = first + k * len;
  // Row x of a block holds, for every stream, the up and the down value of
  // the bar x - (n - 1) steps after the stream's bar at the block's first
  // step.
  const size_t rows = static_cast<size_t>(kStreamBlock + n - 1);
  std::vector<Double2> upBuf(rows * V), dnBuf(rows * V);
  // u and d as each step of a block leaves them.
  std::vector<Double2> uHist(static_cast<size_t>(kStreamBlock) * V), dHist(static_cast<size_t>(kStreamBlock) * V);
  Double2 U[V] = {}, D[V] = {}, RS[V] = {};
  RsiState guessed[K];
  const Double2 nd = {static_cast<double>(n), static_cast<double>(n)};
  const Double2 zero = {0.0, 0.0}, one = {1.0, 1.0}, hundred = {100.0, 100.0};
  const int steps = warm + len;
  for (int t0 = 0; t0 < steps; t0 += kStreamBlock) {
    const int count = std::min(kStreamBlock, steps - t0);
    for (int k = 0; k < K; ++k) {
      const int base = from[k] - warm + t0 - (n - 1);
      double* ub = reinterpret_cast<double*>(upBuf.data()) + k;
      double* db = reinterpret_cast<double*>(dnBuf.data()) + k;
      const int end = count + n - 1;
      int x = 0;
      // Only stream 0's warm-up reaches below bar 1.
      for (; x < end && base + x < 1; ++x) ub[static_cast<size_t>(x) * K] = db[static_cast<size_t>(x) * K] = 0;
      x += upDownBlock(o, c, base + x, end - x, ub + static_cast<size_t>(x) * K, db + static_cast<size_t>(x) * K);
      for (; x < end; ++x)
        upDown(o, c, base + x, ub[static_cast<size_t>(x) * K], db[static_cast<size_t>(x) * K]);
    }
    // The up and down sums are one chain of additions and a division a step;
    // RS and the RSI of each step come after, from the u and d it left, in
    // a pass of their own whose divisions do not hold the chain up.
    int derived = 0;  // steps of this block whose RS is known
    const auto deriveRS = [&](int upTo) {
      for (; derived < upTo; ++derived) {
        const Double2* u = &uHist[static_cast<size_t>(derived) * V];
        const Double2* d = &dHist[static_cast<size_t>(derived) * V];
        Double2 value[V];
        for (int v = 0; v < V; ++v) {
          const Mask2 uUp = u[v] > zero, dUp = d[v] > zero;
          const Double2 ratio = u[v] / d[v];
          RS[v] = uUp ? (dUp ? ratio : u[v]) : (dUp ? zero : RS[v]);
          value[v] = hundred - hundred / (one + RS[v]);
        }
        const int t = t0 + derived;
        if (t >= warm) {
          const int i = t - warm;
          for (int k = 0; k < K; ++k) r[from[k] + i] = single(value[k / 2][k % 2]);
        }
      }
    };
    for (int step = 0; step < count; ++step) {
      const int t = t0 + step;
      if (t == warm) {
        deriveRS(step);
        for (int k = 1; k < K; ++k) guessed[k] = {U[k / 2][k % 2], D[k / 2][k % 2], RS[k / 2][k % 2]};
        U[0][0] = state.u;
        D[0][0] = state.d;
        RS[0][0] = state.rs;
      }
      const Double2* upRow = &upBuf[static_cast<size_t>(step + n - 1) * V];
      const Double2* dnRow = &dnBuf[static_cast<size_t>(step + n - 1) * V];
      for (int m = 0; m < n; ++m) {
        const Double2* ur = upRow - static_cast<ptrdiff_t>(m) * V;
        const Double2* dr = dnRow - static_cast<ptrdiff_t>(m) * V;
        for (int v = 0; v < V; ++v) {
          U[v] += ur[v];
          D[v] += dr[v];
        }
      }
      for (int v = 0; v < V; ++v) {
        const Mask2 uPos = U[v] > zero, dPos = D[v] > zero;
        U[v] = uPos ? U[v] / nd : U[v];
        D[v] = dPos ? D[v] / nd : D[v];
        uHist[static_cast<size_t>(step) * V + static_cast<size_t>(v)] = U[v];
        dHist[static_cast<size_t>(step) * V + static_cast<size_t>(v)] = D[v];
      }
    }
    deriveRS(count);
  }
  // Stream k ends at the bar before stream k + 1's stretch.
  RsiState exact{U[0][0], D[0][0], RS[0][0]};
  for (int k = 1; k < K; ++k) {
    if (!(guessed[k] == exact)) {
      rsiBars(o, c, n, from[k], from[k] + len - 1, exact, r);
    } else {
      exact = {U[k / 2][k % 2], D[k / 2][k % 2], RS[k / 2][k % 2]};
    }
  }
  state = exact;
  rsiBars(o, c, n, from[0] + K * len, last, state, r);
}

// Bars first..last in parts at once, each part's stretches side by side as
// above. A part but the first starts from a state guessed over the warm-up
// bars before it (from the zero state); once every part is done, a part
// whose guessed state is not, bit for bit, the one the part before ended in
// is computed again from that one, in order.
constexpr int kRsiPartBars = kStreams * 4096;

void rsiParts(const int32_t* o, const int32_t* c, int n, int first, int last, RsiState& state, float* r) {
  const int bars = last - first + 1;
  const int parts = std::min(4 * partThreads(), bars / kRsiPartBars);
  if (parts < 2) {
    rsiStreams(o, c, n, first, last, state, r);
    return;
  }
  const auto from = [&](int p) { return first + static_cast<int>(int64_t{bars} * p / parts); };
  std::vector<RsiState> guessed(static_cast<size_t>(parts)), ended(static_cast<size_t>(parts));
  runParts(parts, [&](int p) {
    RsiState s = state;
    if (p > 0) {
      s = {};
      for (int i = from(p) - rsiWarmUp(n); i < from(p); ++i) rsiStep(o, c, n, i, s);
    }
    guessed[static_cast<size_t>(p)] = s;
    rsiStreams(o, c, n, from(p), from(p + 1) - 1, s, r);
    ended[static_cast<size_t>(p)] = s;
  });
  for (int p = 1; p < parts; ++p) {
    const auto k = static_cast<size_t>(p);
    if (guessed[k] == ended[k - 1]) continue;
    RsiState s = ended[k - 1];
    rsiStreams(o, c, n, from(p), from(p + 1) - 1, s, r);
    ended[k] = s;
  }
  state = ended.back();
}

void rsi(const PriceSeries& bars, const Variant& lengthItem, IndicatorSeries& out) {
  const int numBars = bars.numBars();
  // Every element from the length on is written below, so a series that
  // already has the size is cleared only up to there.
  const bool sized = out.RSI.size() == static_cast<size_t>(std::max(numBars, 0)) + 1;
  if (!sized) reallocate(out.RSI, numBars);
  const auto clearAll = [&] {
    if (sized) std::fill(out.RSI.begin(), out.RSI.end(), 0.0f);
  };
  int n;
  try {
    n = CInt(lengthItem);
  } catch (...) {
    clearAll();
    throw;
  }
  if (n < 1 || numBars <= n) {
    clearAll();
    return;
  }
  if (sized) std::fill(out.RSI.begin(), out.RSI.begin() + n, 0.0f);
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
  r[n] = rsiValue(rs);
  RsiState state{u, d, rs};
  if (rsiStreamsPay(n, numBars - n)) {
    rsiParts(o, c, n, n + 1, numBars, state, r);
  } else {
    rsiBars(o, c, n, n + 1, numBars, state, r);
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
  calcOscillators(bars, out);
  calcLinesAndGator(bars, out);
}

void calcOscillators(const PriceSeries& bars, IndicatorSeries& out) {
  const bool aoComplete = Sys_OV_CalcAO(bars, out);
  if (aoComplete) {
    guarded("Chart: Sys_OV_CalcAC", [&] {
      reallocate(out.AC, bars.numBars());
      acFromAO(out.AO, bars.numBars(), out.AC);
    });
  } else {
    Sys_OV_CalcAC(bars, out);
  }
}

void calcLinesAndGator(const PriceSeries& bars, IndicatorSeries& out) {
  sys_OV_CalcBL(bars, out);
  sys_OV_calcAlig(bars.numBars(), out);
}

bool Sys_OV_CalcFractal(const PriceSeries& bars, int lastVisibleBar, IndicatorSeries& out) {
  return guarded("Chart: Sys_OV_CalcFractal", [&] { fractals(bars, lastVisibleBar, out); });
}

bool Sys_OV_CalcFractal(const PriceSeries& bars, int lastVisibleBar, IndicatorSeries& out, FractalReach& reach) {
  return guarded("Chart: Sys_OV_CalcFractal", [&] {
    if (lastVisibleBar < 0 || lastVisibleBar > bars.numBars()) raise(err::SubscriptOutOfRange);
    if (reach.numBars != bars.numBars()) fractalReach(bars, reach);
    fractalsFromReach(reach, lastVisibleBar, out);
  });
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
