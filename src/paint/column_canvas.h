// A pane's pixels kept in memory while many one-pixel lines are drawn, so
// that each pixel column reaches the surface once, as vertical runs of one
// colour. Lines are rasterised here exactly as the screen surface
// rasterises them (platform/raster_line.h, copy pen: the last line over a
// pixel gives its colour), so the picture is pixel for pixel the one the
// line-by-line drawing gives, at a cost that follows the pane's pixels
// instead of the bars.
//
// Dense drawings (at least two bars to a pixel column) go further and work
// per pixel column on the raw values: a column's extremes are found before
// anything is mapped to pixels, and figures whose colours differ are taken
// from the last drawn to the first, a pixel keeping the colour of the first
// figure that reaches it (the last one drawn over it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "paint/paint_pass.h"
#include "platform/raster_line.h"
#include "platform/surface.h"

namespace hv {

class PixelCanvas {
 public:
  // Takes the pane's size and scale as they are now.
  explicit PixelCanvas(Surface& pane);
  ~PixelCanvas();
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  int width() const { return w_; }
  int height() const { return h_; }
  // The pixel column of bar position x and the pixel row of value y, as the
  // surface maps them (far-off values held at a million pixels).
  int column(double x) const { return raster::pixelOf(std::clamp((x - left_) * ppx_, -kFar, kFar)); }
  int row(double y) const { return raster::pixelOf(std::clamp((y - top_) * ppy_, -kFar, kFar)); }
  // The first bar position after i (up to end + 1) that lies in another
  // column than i. REQUIRES: a positive scale width.
  int64_t nextColumnStart(int64_t i, int64_t end) const;

  // One line, or a box outline or filled box, as Surface::Line draws it.
  void line(double x1, double y1, double x2, double y2, Colour colour);
  void box(double x1, double y1, double x2, double y2, Colour colour, bool filled);
  // The segments from point a to point b of series v (point i at bar i) in
  // one colour.
  void polyline(const std::vector<float>& v, int64_t a, int64_t b, Colour colour);

  // Sets rows top..bottom (cut to the pane) of column x; fillUntouched
  // only those where nothing was drawn yet.
  void fillRows(int x, int top, int bottom, Colour colour);
  void fillUntouched(int x, int top, int bottom, Colour colour);
  // The pixel, kUntouched while nothing was drawn there since the last flush.
  // Kept column by column, as it is drawn and flushed.
  Colour& at(int x, int y) { return pixels_[static_cast<size_t>(x) * static_cast<size_t>(h_) + static_cast<size_t>(y)]; }
  static constexpr Colour kUntouched = 0xFFFFFFFFu;  // no valid colour has this value

  // Draws every touched pixel on the pane, column by column, as vertical
  // runs of one colour, and starts over with an untouched canvas.
  void flush();

 private:
  static constexpr double kFar = 1.0e6;
  bool inside(double dx, double dy) const { return dx >= -2 && dx <= w_ + 1 && dy >= -2 && dy <= h_ + 1; }
  void span(int x0, int y0, int x1, int y1, Colour c, bool lastPixel);
  void touch(int x) {
    dirty_ = true;
    touched_[static_cast<size_t>(x)] = 1;
  }
  // The walk of one column's points first..last (all inside the pane; lo
  // and hi their extreme values).
  void columnWalk(const std::vector<float>& v, int64_t first, int64_t last, int x, int lastRow, float lo, float hi,
                  Colour colour);

  Surface& pane_;
  int w_, h_;
  double left_, top_, ppx_, ppy_;
  std::vector<Colour> pixels_;
  std::vector<char> touched_;  // per column: drawn into since the last flush
  bool dirty_ = false;
};

// Histogram bars at bar positions first..last: at each position up to
// `layers` bars, drawn in layer order, each the line from (i, y) to (i, 0).
// value(i, k, y) gives layer k's value at i (false: no bar there);
// colour(i, k) its colour, asked only for bars that show. A bar leaves the
// zero row alone (the line's end pixel), so the zero line drawn before
// stays. One counted step per position; false when the painter must return.
// range(a, b, lo, hi) gives the lowest and highest value of all bars at
// positions a..b (false: not known), so that blocks of bars that cannot
// paint anything are passed over whole.
template <typename Value, typename ColourOf, typename Range>
bool drawZeroAnchoredBars(PaintPass& pass, PixelCanvas& canvas, int64_t first, int64_t last, int layers,
                          Value&& value, ColourOf&& colourOf, Range&& range);

// The lowest and highest of p[0..n-1] (n >= 1); false when one is NaN.
bool rangeOf(const float* p, int64_t n, float& lo, float& hi);

template <typename Value, typename ColourOf, typename Range>
bool drawZeroAnchoredBars(PaintPass& pass, PixelCanvas& canvas, int64_t first, int64_t last, int layers,
                          Value&& value, ColourOf&& colourOf, Range&& range) {
  constexpr int64_t kBlock = 16;
  const int zero = canvas.row(0.0);
  for (int64_t i = first; i <= last;) {
    const int x = canvas.column(static_cast<double>(i));
    const int64_t next = canvas.nextColumnStart(i, last);
    if (x >= 0 && x < canvas.width()) {
      // The painted rows are [above, zero - 1] and [zero + 1, below]; the
      // values from lo to hi fall in rows above..below.
      int above = zero, below = zero;
      double lo = 0, hi = 0;
      for (int64_t k = next - 1; k >= i; --k) {
        if ((next - 1 - k) % kBlock == 0) {
          const int64_t from = std::max(i, k - (kBlock - 1));
          double blockLo, blockHi;
          if (range(from, k, blockLo, blockHi) && blockLo >= lo && blockHi <= hi) {
            k = from;
            continue;
          }
        }
        for (int layer = layers - 1; layer >= 0; --layer) {
          double y;
          if (!value(k, layer, y) || (y >= lo && y <= hi) || !(y - y == 0)) continue;
          const int r = canvas.row(y);
          if (r < above) {
            canvas.fillRows(x, r, above - 1, colourOf(k, layer));
            above = r;
          } else if (r > below) {
            canvas.fillRows(x, below + 1, r, colourOf(k, layer));
            below = r;
          }
          lo = std::min(lo, y);
          hi = std::max(hi, y);
        }
      }
    }
    if (!pass.steps(next - i)) return false;
    i = next;
  }
  return true;
}

}  // namespace hv
