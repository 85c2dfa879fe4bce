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
  // The whole values lo..hi whose rows lie in r0..r1; false when none do.
  bool wholeValuesInRows(int r0, int r1, double& lo, double& hi) const;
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
  // Kept column by column, as it is drawn and flushed; only the drawing
  // above writes it (it marks the rows that the flush reads).
  Colour& at(int x, int y) { return pixels_[static_cast<size_t>(x) * static_cast<size_t>(h_) + static_cast<size_t>(y)]; }
  static constexpr Colour kUntouched = 0xFFFFFFFFu;  // no valid colour has this value

  // Draws every touched pixel on the pane, column by column, as vertical
  // runs of one colour, and starts over with an untouched canvas.
  void flush();
  // Draws rows top..bottom of column x on the pane at once, as flush draws
  // a run (for drawings that know their runs and keep nothing in the
  // canvas's pixels).
  void run(int x, int top, int bottom, Colour colour);

 private:
  static constexpr double kFar = 1.0e6;
  bool inside(double dx, double dy) const { return dx >= -2 && dx <= w_ + 1 && dy >= -2 && dy <= h_ + 1; }
  void span(int x0, int y0, int x1, int y1, Colour c, bool lastPixel);
  // Rows top..bottom (within the pane) of column x are drawn into.
  void touch(int x, int top, int bottom) {
    dirty_ = true;
    Rows& r = touched_[static_cast<size_t>(x)];
    r.top = std::min(r.top, top);
    r.bottom = std::max(r.bottom, bottom);
  }
  // Leaves every drawn pixel untouched again.
  void clear();
  // The walk of one column's points first..last (all inside the pane; lo
  // and hi their extreme values).
  void columnWalk(const std::vector<float>& v, int64_t first, int64_t last, int x, int lastRow, float lo, float hi,
                  Colour colour);

  Surface& pane_;
  int w_, h_;
  double left_, top_, ppx_, ppy_;
  std::vector<Colour> pixels_;
  // Per column, the rows drawn into since the last flush (none while top >
  // bottom).
  struct Rows {
    int top, bottom;
  };
  std::vector<Rows> touched_;
  bool dirty_ = false;
};

// One pixel column painted from the last drawn figure to the first: rows
// already painted keep their colour. It keeps the interval of rows it knows
// to be painted and the values that fall in it, so that a figure whose
// values all lie there is passed over without mapping it to pixels.
class ReverseColumn {
 public:
  ReverseColumn(PixelCanvas& canvas, int x) : canvas_(canvas), x_(x) {}
  // True when every value in [lo, hi] falls in rows already painted.
  bool covered(double lo, double hi) const { return lo >= vLo_ && hi <= vHi_; }
  // True when vertical lines starting at values in [startLo, startHi] and
  // ending at values in [endLo, endHi] would paint nothing new: the start
  // falls in painted rows, the end (left out) at most one row beyond them.
  bool coveredLines(double startLo, double startHi, double endLo, double endHi) const {
    return startLo >= vLo_ && startHi <= vHi_ && endLo >= vLoNear_ && endHi <= vHiNear_;
  }
  // Paints the rows r0..r1 (r0 <= r1; any rows) not painted yet.
  void paint(int r0, int r1, Colour colour);
  // Widens the quick test to every whole value that falls in the painted
  // rows (or one beyond), found from the rows; for figures at whole values.
  void settle();
  // Value v falls in row r: widens the quick test when r is painted.
  void value(double v, int r) {
    if (r >= top_ - 1 && r <= bottom_ + 1) {
      vLoNear_ = std::min(vLoNear_, v);
      vHiNear_ = std::max(vHiNear_, v);
      if (r >= top_ && r <= bottom_) {
        vLo_ = std::min(vLo_, v);
        vHi_ = std::max(vHi_, v);
      }
    }
  }

 private:
  PixelCanvas& canvas_;
  int x_;
  int top_ = 1, bottom_ = 0;
  // Values known to fall in the painted rows, and in them or one beyond.
  double vLo_ = std::numeric_limits<double>::infinity(), vHi_ = -std::numeric_limits<double>::infinity();
  double vLoNear_ = vLo_, vHiNear_ = vHi_;
};

}  // namespace hv
