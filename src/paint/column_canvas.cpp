#include "paint/column_canvas.h"

#include <algorithm>

#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif


namespace hv {

namespace {

// The lowest and highest value of p[0..n-1] (n >= 1), and whether any is
// NaN (which the comparisons pass over).
struct Extremes {
  float lo, hi;
  bool nan;
};
// The extremes so far taken on over p[i..n-1], one value at a time.
inline Extremes extremesOfTail(const float* p, int64_t i, int64_t n, float lo, float hi, bool nan) {
  for (; i < n; ++i) {
    const float v = p[i];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    nan |= v != v;
  }
  return {lo, hi, nan || lo != lo || hi != hi};
}

#if defined(__GNUC__) && defined(__x86_64__)
#define HV_WIDE_EXTREMES 1
// The same eight values at a time, on processors that have the wider
// registers (the result is the same: without NaN the extremes do not depend
// on the order they are taken in, and with one only the flag is read).
// REQUIRES: n >= 16.
__attribute__((target("avx2"))) Extremes extremesOfWide(const float* p, int64_t n) {
  __m256 lo0 = _mm256_loadu_ps(p), lo1 = _mm256_loadu_ps(p + 8);
  __m256 hi0 = lo0, hi1 = lo1;
  __m256 un0 = _mm256_cmp_ps(lo0, lo0, _CMP_UNORD_Q), un1 = _mm256_cmp_ps(lo1, lo1, _CMP_UNORD_Q);
  int64_t i = 16;
  for (; i + 16 <= n; i += 16) {
    const __m256 a = _mm256_loadu_ps(p + i), b = _mm256_loadu_ps(p + i + 8);
    lo0 = _mm256_min_ps(a, lo0);
    hi0 = _mm256_max_ps(a, hi0);
    un0 = _mm256_or_ps(un0, _mm256_cmp_ps(a, a, _CMP_UNORD_Q));
    lo1 = _mm256_min_ps(b, lo1);
    hi1 = _mm256_max_ps(b, hi1);
    un1 = _mm256_or_ps(un1, _mm256_cmp_ps(b, b, _CMP_UNORD_Q));
  }
  for (; i + 8 <= n; i += 8) {
    const __m256 a = _mm256_loadu_ps(p + i);
    lo0 = _mm256_min_ps(a, lo0);
    hi0 = _mm256_max_ps(a, hi0);
    un0 = _mm256_or_ps(un0, _mm256_cmp_ps(a, a, _CMP_UNORD_Q));
  }
  bool nan = _mm256_movemask_ps(_mm256_or_ps(un0, un1)) != 0;
  alignas(32) float l[8], h[8];
  _mm256_store_ps(l, _mm256_min_ps(lo0, lo1));
  _mm256_store_ps(h, _mm256_max_ps(hi0, hi1));
  float lo = l[0], hi = h[0];
  for (int k = 1; k < 8; ++k) {
    lo = l[k] < lo ? l[k] : lo;
    hi = h[k] > hi ? h[k] : hi;
  }
  return extremesOfTail(p, i, n, lo, hi, nan);
}

const bool kWideRegisters = __builtin_cpu_supports("avx2");
#endif

Extremes extremesOf(const float* p, int64_t n) {
#ifdef HV_WIDE_EXTREMES
  if (n >= 16 && kWideRegisters) return extremesOfWide(p, n);
#endif
  int64_t i = 0;
  float lo = p[0], hi = p[0];
  bool nan = false;
#if defined(__SSE2__)
  // minps and maxps keep their second operand when the first is NaN, so a
  // NaN never enters the extremes; it is found by its own comparison.
  if (n >= 4) {
    __m128 vlo = _mm_loadu_ps(p), vhi = vlo, unordered = _mm_cmpunord_ps(vlo, vlo);
    i = 4;
    if (n >= 16) {
      // Four chains at once: a minimum waits on the one before it.
      __m128 lo1 = _mm_loadu_ps(p + 4), lo2 = _mm_loadu_ps(p + 8), lo3 = _mm_loadu_ps(p + 12);
      __m128 hi1 = lo1, hi2 = lo2, hi3 = lo3;
      __m128 un1 = _mm_cmpunord_ps(lo1, lo1), un2 = _mm_cmpunord_ps(lo2, lo2), un3 = _mm_cmpunord_ps(lo3, lo3);
      for (i = 16; i + 16 <= n; i += 16) {
        const __m128 a = _mm_loadu_ps(p + i), b = _mm_loadu_ps(p + i + 4);
        const __m128 c = _mm_loadu_ps(p + i + 8), d = _mm_loadu_ps(p + i + 12);
        vlo = _mm_min_ps(a, vlo);
        vhi = _mm_max_ps(a, vhi);
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(a, a));
        lo1 = _mm_min_ps(b, lo1);
        hi1 = _mm_max_ps(b, hi1);
        un1 = _mm_or_ps(un1, _mm_cmpunord_ps(b, b));
        lo2 = _mm_min_ps(c, lo2);
        hi2 = _mm_max_ps(c, hi2);
        un2 = _mm_or_ps(un2, _mm_cmpunord_ps(c, c));
        lo3 = _mm_min_ps(d, lo3);
        hi3 = _mm_max_ps(d, hi3);
        un3 = _mm_or_ps(un3, _mm_cmpunord_ps(d, d));
      }
      // A chain seeded with a NaN holds NaN in its lane; any NaN sets the
      // flag, and then the extremes are not used.
      unordered = _mm_or_ps(_mm_or_ps(unordered, un1), _mm_or_ps(un2, un3));
      vlo = _mm_min_ps(_mm_min_ps(lo1, vlo), _mm_min_ps(lo2, lo3));
      vhi = _mm_max_ps(_mm_max_ps(hi1, vhi), _mm_max_ps(hi2, hi3));
    }
    for (; i + 4 <= n; i += 4) {
      const __m128 v = _mm_loadu_ps(p + i);
      vlo = _mm_min_ps(v, vlo);
      vhi = _mm_max_ps(v, vhi);
      unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(v, v));
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, vlo);
    _mm_store_ps(h, vhi);
    nan = _mm_movemask_ps(unordered) != 0;
    // A lane seeded with a NaN keeps it: take the extremes of the others.
    lo = std::numeric_limits<float>::infinity();
    hi = -lo;
    for (int k = 0; k < 4; ++k) {
      lo = l[k] < lo ? l[k] : lo;
      hi = h[k] > hi ? h[k] : hi;
    }
  }
#endif
  return extremesOfTail(p, i, n, lo, hi, nan);
}

}  // namespace

namespace {

// The pixel stores of canvases that are gone, for the next ones: a pane's
// store is over a megabyte, and memory fresh from the system costs a page
// fault for every page on its first touch, on every redraw. A store is put
// back untouched throughout, so one of the right size is taken as it is.
std::vector<std::vector<Colour>>& spareStores() {
  thread_local std::vector<std::vector<Colour>> spare;
  return spare;
}

std::vector<Colour> untouchedStore(size_t n) {
  std::vector<std::vector<Colour>>& spare = spareStores();
  for (size_t k = spare.size(); k-- > 0;) {
    if (spare[k].size() != n) continue;
    std::vector<Colour> store = std::move(spare[k]);
    spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(k));
    return store;
  }
  std::vector<Colour> store;
  if (!spare.empty()) {
    store = std::move(spare.back());
    spare.pop_back();
  }
  store.assign(n, PixelCanvas::kUntouched);
  return store;
}

}  // namespace

PixelCanvas::~PixelCanvas() {
  std::vector<std::vector<Colour>>& spare = spareStores();
  if (spare.size() >= 4) return;
  // Left untouched for the next canvas (a pass that ended early leaves
  // drawn columns unflushed).
  clear();
  try {
    spare.push_back(std::move(pixels_));
  } catch (const std::bad_alloc&) {
  }
}

PixelCanvas::PixelCanvas(Surface& pane)
    : pane_(pane),
      w_(pane.WidthPixels()),
      h_(pane.HeightPixels()),
      left_(pane.ScaleLeft()),
      top_(pane.ScaleTop()),
      ppx_(w_ / static_cast<double>(pane.ScaleWidth())),
      ppy_(h_ / static_cast<double>(pane.ScaleHeight())),
      pixels_(untouchedStore(static_cast<size_t>(std::max(w_, 0)) * static_cast<size_t>(std::max(h_, 0)))),
      touched_(static_cast<size_t>(std::max(w_, 0)), Rows{h_, -1}) {}

int64_t PixelCanvas::nextColumnStart(int64_t i, int64_t end) const {
  const int x = column(static_cast<double>(i));
  // Where the next column starts by the inverse mapping, then settled on
  // the forward mapping, which alone decides.
  const double guess = std::ceil((x + 1 - 1e-6) / ppx_ + left_);
  int64_t k = guess > static_cast<double>(end) + 1 ? end + 1 : std::max<int64_t>(i + 1, static_cast<int64_t>(guess));
  while (k > i + 1 && column(static_cast<double>(k - 1)) != x) --k;
  while (k <= end && column(static_cast<double>(k)) == x) ++k;
  return k;
}

std::vector<int64_t> PixelCanvas::columnStarts(int64_t first, int64_t last) const {
  std::vector<int64_t> starts;
  for (int64_t i = first; i <= last; i = nextColumnStart(i, last)) starts.push_back(i);
  starts.push_back(last + 1);
  return starts;
}

PixelCanvas::ColumnPartsBeside::Plan PixelCanvas::ColumnPartsBeside::plan(size_t n, int64_t bars) {
  const size_t parts = bars >= kPartsFrom ? std::max<size_t>((n + kColumnsPerPart - 1) / kColumnsPerPart, 1) : 1;
  return {parts, std::max<size_t>((n + parts - 1) / parts, 1)};
}

PixelCanvas::ColumnPartsBeside::ColumnPartsBeside(size_t n, int64_t bars,
                                                  std::function<void(size_t part, size_t c0, size_t c1)> work)
    : ColumnPartsBeside(n, plan(n, bars), std::move(work)) {}

PixelCanvas::ColumnPartsBeside::ColumnPartsBeside(size_t n, Plan p,
                                                  std::function<void(size_t part, size_t c0, size_t c1)> work)
    : perPart_(p.perPart),
      parts_(static_cast<int>(p.parts), [n, perPart = p.perPart, work = std::move(work)](int part) {
        const size_t c0 = static_cast<size_t>(part) * perPart;
        work(static_cast<size_t>(part), std::min(n, c0), std::min(n, c0 + perPart));
      }) {}

void PixelCanvas::fillRows(int x, int top, int bottom, Colour colour) {
  top = std::max(top, 0);
  bottom = std::min(bottom, h_ - 1);
  if (x < 0 || x >= w_ || top > bottom) return;
  touch(x, top, bottom);
  std::fill_n(&at(x, top), bottom - top + 1, colour);
}

void PixelCanvas::line(double x1, double y1, double x2, double y2, Colour colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const double dx1 = (x1 - left_) * ppx_, dy1 = (y1 - top_) * ppy_;
  const double dx2 = (x2 - left_) * ppx_, dy2 = (y2 - top_) * ppy_;
  if (!inside(dx1, dy1) || !inside(dx2, dy2)) {
    // The surface clips such a line first: draw it there, in order.
    flush();
    pane_.Line(x1, y1, x2, y2, colour);
    return;
  }
  span(raster::pixelOf(dx1), raster::pixelOf(dy1), raster::pixelOf(dx2), raster::pixelOf(dy2), colour, false);
}

void PixelCanvas::box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const int margin = 3;  // pen width 1 + 2, as the surface keeps it
  const int l = column(x1), r = column(x2), t = row(y1), b = row(y2);
  const int left = std::clamp(std::min(l, r), -margin, w_ + margin), right = std::clamp(std::max(l, r), -margin, w_ + margin);
  const int top = std::clamp(std::min(t, b), -margin, h_ + margin), bottom = std::clamp(std::max(t, b), -margin, h_ + margin);
  if (filled) {
    for (int x = left; x <= right; ++x) fillRows(x, top, bottom, colour);
    return;
  }
  span(left, top, right, top, colour, true);
  if (bottom != top) span(left, bottom, right, bottom, colour, true);
  if (bottom - top > 1) {
    span(left, top + 1, left, bottom - 1, colour, true);
    if (right != left) span(right, top + 1, right, bottom - 1, colour, true);
  }
}

void PixelCanvas::span(int x0, int y0, int x1, int y1, Colour c, bool lastPixel) {
  if (x0 == x1) {
    const raster::Rows rows = raster::verticalRows(y0, y1, lastPixel, h_);
    if (x0 < 0 || x0 >= w_ || rows.top > rows.bottom) return;
    touch(x0, rows.top, rows.bottom);
    std::fill_n(&at(x0, rows.top), rows.bottom - rows.top + 1, c);
    return;
  }
  raster::bresenham(x0, y0, x1, y1, lastPixel, [&](int x, int y, int) {
    if (x >= 0 && x < w_ && y >= 0 && y < h_) {
      touch(x, y, y);
      at(x, y) = c;
    }
  });
}

// The segments are taken per pixel column: a column holds the points
// first..last and the segments that end there (one colour, so their order
// does not matter). The segment from the column before is a Bresenham line.
// Within the column the vertical steps form one walk: a step covers its
// start pixel and those up to its end pixel, not the end, so the walk covers
// every pixel strictly between its lowest and highest point, and an extreme
// only when a step leaves it. A column with a point where the surface would
// clip (or a value that is not finite) draws its segments one by one.
void PixelCanvas::polyline(const std::vector<float>& v, int64_t a, int64_t b, Colour colour) {
  if (b <= a) return;
  const float* p = v.data();
  const std::vector<int64_t> starts = columnStarts(a, b);
  const size_t n = starts.size() - 1;
  // What each column draws depends on its points alone: the columns are
  // worked out in parts beside the drawing, which takes them in order.
  std::vector<PolylineColumn> columns(n);
  ColumnPartsBeside parts(n, b - a + 1, [&](size_t, size_t c0, size_t c1) {
    for (size_t c = c0; c < c1; ++c) columns[c] = polylineColumn(p, starts[c], starts[c + 1]);
  });
  int prevX = 0, prevRow = 0;
  bool prevInside = false;
  for (size_t c = 0; c < n; ++c) {
    parts.await(c);
    const int64_t i = starts[c], last = starts[c + 1] - 1;
    const PolylineColumn& col = columns[c];
    if (!col.inside) {
      for (int64_t k = std::max(i, a + 1); k <= last; ++k) {
        line(static_cast<double>(k - 1), p[k - 1], static_cast<double>(k), p[k], colour);
      }
      prevInside = false;
      continue;
    }
    if (i > a) {
      if (prevInside) {
        span(prevX, prevRow, col.x, col.firstRow, colour, false);
      } else {
        line(static_cast<double>(i - 1), p[i - 1], static_cast<double>(i), p[i], colour);
      }
    }
    fillRows(col.x, col.walkTop, col.walkBottom, colour);
    prevX = col.x;
    prevRow = col.lastRow;
    prevInside = true;
  }
}

PixelCanvas::PolylineColumn PixelCanvas::polylineColumn(const float* p, int64_t first, int64_t next) const {
  PolylineColumn col;
  col.x = column(static_cast<double>(first));
  const int64_t last = next - 1;
  const Extremes e = extremesOf(p + first, next - first);
  const double dLo = (e.lo - top_) * ppy_, dHi = (e.hi - top_) * ppy_;
  // Whole columns from -1 to w lie within the surface's clip bounds.
  col.inside = !(col.x < -1 || col.x > w_ || e.nan || !inside(0, dLo) || !inside(0, dHi));
  if (!col.inside) return col;
  col.firstRow = row(p[first]);
  col.lastRow = row(p[last]);
  if (last == first) return col;
  // The walk of the column's points: it covers every row strictly between
  // its lowest and highest point, and an extreme row only when a step
  // leaves it.
  const int rowOfLo = row(e.lo), rowOfHi = row(e.hi);
  const int top = std::min(rowOfLo, rowOfHi), bottom = std::max(rowOfLo, rowOfHi);
  if (top == bottom) return col;
  // Whether a step leaves extreme row r: surely when the walk ends
  // elsewhere; else when a point before the final run of points in r lies
  // in r too.
  auto left = [&](int r) {
    if (col.lastRow != r) return true;
    int64_t k = last;
    while (k > first && row(p[k - 1]) == r) --k;
    if (k == first) return false;
    const Extremes before = extremesOf(p + first, k - first);
    return row(r == rowOfLo ? before.lo : before.hi) == r;
  };
  col.walkTop = left(top) ? top : top + 1;
  col.walkBottom = left(bottom) ? bottom : bottom - 1;
  return col;
}

void PixelCanvas::flush() {
  if (!dirty_) return;
  for (int x = 0; x < w_; ++x) {
    const Rows rows = touched_[static_cast<size_t>(x)];
    int y = rows.top;
    while (y <= rows.bottom) {
      const Colour c = at(x, y);
      if (c == kUntouched) {
        ++y;
        continue;
      }
      int end = y + 1;
      while (end <= rows.bottom && at(x, end) == c) ++end;
      run(x, y, end - 1, c);
      y = end;
    }
  }
  clear();
}

void PixelCanvas::clear() {
  if (!dirty_) return;
  dirty_ = false;
  untouchColumnsFrom(0);
}

void PixelCanvas::untouchColumnsFrom(int x) {
  for (x = std::max(x, 0); x < w_; ++x) {
    Rows& rows = touched_[static_cast<size_t>(x)];
    if (rows.top > rows.bottom) continue;
    std::fill_n(&at(x, rows.top), rows.bottom - rows.top + 1, kUntouched);
    rows = Rows{h_, -1};
  }
}

void PixelCanvas::run(int x, int top, int bottom, Colour colour) {
  // From the middle of the first pixel to the middle of the one past the
  // run: the end pixel is left out.
  const double ux = left_ + (x + 0.5) / ppx_;
  const int end = bottom + 1;
  pane_.Line(ux, top_ + (top + 0.5) / ppy_, ux, top_ + (end + 0.5) / ppy_, colour);
}

void PixelCanvas::fillUntouched(int x, int top, int bottom, Colour colour) {
  top = std::max(top, 0);
  bottom = std::min(bottom, h_ - 1);
  if (x < 0 || x >= w_ || top > bottom) return;
  touch(x, top, bottom);
  for (int y = top; y <= bottom; ++y) {
    Colour& c = at(x, y);
    if (c == kUntouched) c = colour;
  }
}

}  // namespace hv
