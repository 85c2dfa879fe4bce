#include "paint/column_canvas.h"

#include <cmath>
#include <limits>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hv {

namespace {

// The lowest and highest value of p[0..n-1] (n >= 1), and whether any is
// NaN (which the comparisons pass over).
struct Extremes {
  float lo, hi;
  bool nan;
};
Extremes extremesOf(const float* p, int64_t n) {
  int64_t i = 0;
  float lo = p[0], hi = p[0];
  bool nan = false;
#if defined(__SSE2__)
  // minps and maxps keep their second operand when the first is NaN, so a
  // NaN never enters the extremes; it is found by its own comparison.
  if (n >= 4) {
    __m128 vlo = _mm_loadu_ps(p), vhi = vlo, unordered = _mm_cmpunord_ps(vlo, vlo);
    for (i = 4; i + 4 <= n; i += 4) {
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
  for (; i < n; ++i) {
    const float v = p[i];
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
    nan |= v != v;
  }
  return {lo, hi, nan || lo != lo || hi != hi};
}

}  // namespace

bool rangeOf(const float* p, int64_t n, float& lo, float& hi) {
  const Extremes e = extremesOf(p, n);
  lo = e.lo;
  hi = e.hi;
  return !e.nan;
}

namespace {

// The pixel stores of canvases that are gone, for the next ones: a pane's
// store is over a megabyte, and memory fresh from the system costs a page
// fault for every page on its first touch, on every redraw.
std::vector<std::vector<Colour>>& spareStores() {
  thread_local std::vector<std::vector<Colour>> spare;
  return spare;
}

std::vector<Colour> untouchedStore(size_t n) {
  std::vector<Colour> store;
  if (std::vector<std::vector<Colour>>& spare = spareStores(); !spare.empty()) {
    store = std::move(spare.back());
    spare.pop_back();
  }
  // A kept store is untouched throughout (see ~PixelCanvas).
  if (store.size() != n) store.assign(n, PixelCanvas::kUntouched);
  return store;
}

}  // namespace

PixelCanvas::~PixelCanvas() {
  std::vector<std::vector<Colour>>& spare = spareStores();
  if (spare.size() >= 4) return;
  for (int x = 0; x < w_; ++x) {
    if (touched_[static_cast<size_t>(x)]) std::fill_n(&at(x, 0), h_, kUntouched);
  }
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
      touched_(static_cast<size_t>(std::max(w_, 0)), 0) {}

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

void PixelCanvas::fillRows(int x, int top, int bottom, Colour colour) {
  if (x < 0 || x >= w_) return;
  touch(x);
  for (int y = std::max(top, 0); y <= std::min(bottom, h_ - 1); ++y) at(x, y) = colour;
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
    if (x0 < 0 || x0 >= w_) return;
    touch(x0);
    const raster::Rows rows = raster::verticalRows(y0, y1, lastPixel, h_);
    for (int y = rows.top; y <= rows.bottom; ++y) at(x0, y) = c;
    return;
  }
  raster::bresenham(x0, y0, x1, y1, lastPixel, [&](int x, int y, int) {
    if (x >= 0 && x < w_ && y >= 0 && y < h_) {
      touch(x);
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
  int prevX = 0, prevRow = 0;
  bool prevInside = false;
  for (int64_t i = a; i <= b;) {
    const int x = column(static_cast<double>(i));
    const int64_t next = nextColumnStart(i, b), last = next - 1;
    const Extremes e = extremesOf(p + i, next - i);
    const double dLo = (e.lo - top_) * ppy_, dHi = (e.hi - top_) * ppy_;
    // Whole columns from -1 to w lie within the surface's clip bounds.
    if (x < -1 || x > w_ || e.nan || !inside(0, dLo) || !inside(0, dHi)) {
      for (int64_t k = std::max(i, a + 1); k <= last; ++k) {
        line(static_cast<double>(k - 1), p[k - 1], static_cast<double>(k), p[k], colour);
      }
      prevInside = false;
      i = next;
      continue;
    }
    const int firstRow = row(p[i]), lastRow = row(p[last]);
    if (i > a) {
      if (prevInside) {
        span(prevX, prevRow, x, firstRow, colour, false);
      } else {
        line(static_cast<double>(i - 1), p[i - 1], static_cast<double>(i), p[i], colour);
      }
    }
    if (last > i) columnWalk(v, i, last, x, lastRow, e.lo, e.hi, colour);
    prevX = x;
    prevRow = lastRow;
    prevInside = true;
    i = next;
  }
}

void PixelCanvas::columnWalk(const std::vector<float>& v, int64_t first, int64_t last, int x, int lastRow,
                             float lo, float hi, Colour colour) {
  const float* p = v.data();
  const int rowOfLo = row(lo), rowOfHi = row(hi);
  const int top = std::min(rowOfLo, rowOfHi), bottom = std::max(rowOfLo, rowOfHi);
  if (top == bottom) return;
  // Whether a step leaves extreme row r: surely when the walk ends
  // elsewhere; else when a point before the final run of points in r lies
  // in r too.
  auto left = [&](int r) {
    if (lastRow != r) return true;
    int64_t k = last;
    while (k > first && row(p[k - 1]) == r) --k;
    if (k == first) return false;
    const Extremes before = extremesOf(p + first, k - first);
    return row(r == rowOfLo ? before.lo : before.hi) == r;
  };
  fillRows(x, left(top) ? top : top + 1, left(bottom) ? bottom : bottom - 1, colour);
}

void PixelCanvas::flush() {
  if (!dirty_) return;
  dirty_ = false;
  for (int x = 0; x < w_; ++x) {
    if (!touched_[static_cast<size_t>(x)]) continue;
    touched_[static_cast<size_t>(x)] = 0;
    const double ux = left_ + (x + 0.5) / ppx_;
    int y = 0;
    while (y < h_) {
      const Colour c = at(x, y);
      if (c == kUntouched) {
        ++y;
        continue;
      }
      int end = y + 1;
      while (end < h_ && at(x, end) == c) ++end;
      // From the middle of the first pixel to the middle of the one past
      // the run: the end pixel is left out.
      pane_.Line(ux, top_ + (y + 0.5) / ppy_, ux, top_ + (end + 0.5) / ppy_, c);
      y = end;
    }
    std::fill_n(&at(x, 0), h_, kUntouched);
  }
}

void PixelCanvas::fillUntouched(int x, int top, int bottom, Colour colour) {
  if (x < 0 || x >= w_) return;
  touch(x);
  for (int y = std::max(top, 0); y <= std::min(bottom, h_ - 1); ++y) {
    Colour& c = at(x, y);
    if (c == kUntouched) c = colour;
  }
}

}  // namespace hv
