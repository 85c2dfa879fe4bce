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
#include <functional>
#include <vector>

#include "base/parallel_parts.h"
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
  // Kept column by column, as it is drawn and flushed; only the drawing
  // above writes it (it marks the rows that the flush reads).
  Colour& at(int x, int y) { return pixels_[static_cast<size_t>(x) * static_cast<size_t>(h_) + static_cast<size_t>(y)]; }
  static constexpr Colour kUntouched = 0xFFFFFFFFu;  // no valid colour has this value

  // Each column's first bar position from first to last (the positions
  // of one column being those before the next one's), then last + 1.
  std::vector<int64_t> columnStarts(int64_t first, int64_t last) const;
  // Works out work(part, c0, c1) for the columns c0..c1 - 1 of each part
  // of a drawing's n columns and `bars` bars or points beside the caller,
  // which takes each column as it is ready: column c is worked out once
  // await(c) has returned. Drawings of kPartsFrom or more go in parts of
  // kColumnsPerPart on the helper threads, smaller ones in one part.
  // Leaving the scope waits for the parts that are running (PartsBeside).
  class ColumnPartsBeside {
   public:
    ColumnPartsBeside(size_t n, int64_t bars, std::function<void(size_t part, size_t c0, size_t c1)> work);
    void await(size_t c) { parts_.await(static_cast<int>(c / perPart_)); }
    // Columns per part: column c lies in part c / perPart().
    size_t perPart() const { return perPart_; }

   private:
    // The parts of n columns of `bars` bars: how many, and the columns each.
    struct Plan {
      size_t parts, perPart;
    };
    static Plan plan(size_t n, int64_t bars);
    ColumnPartsBeside(size_t n, Plan plan, std::function<void(size_t part, size_t c0, size_t c1)> work);

    size_t perPart_;
    PartsBeside parts_;
  };

  // For drawings that fill columns in parts at once: marks the canvas drawn
  // into beforehand, so that fillUntouched then writes only the pixels and
  // the touched rows of its own column.
  void markDrawn() { dirty_ = true; }
  // Leaves columns x.. untouched again, as if nothing had been drawn there
  // (a drawing that filled columns ahead and stops before them).
  void untouchColumnsFrom(int x);

  // Draws every touched pixel on the pane, column by column, as vertical
  // runs of one colour, and starts over with an untouched canvas.
  void flush();
  // Draws rows top..bottom of column x on the pane at once, as flush draws
  // a run (for drawings that know their runs and keep nothing in the
  // canvas's pixels).
  void run(int x, int top, int bottom, Colour colour);

 private:
  static constexpr double kFar = 1.0e6;
  static constexpr int64_t kPartsFrom = 4096;
  static constexpr size_t kColumnsPerPart = 64;
  bool inside(double dx, double dy) const { return dx >= -2 && dx <= w_ + 1 && dy >= -2 && dy <= h_ + 1; }
  void span(int x0, int y0, int x1, int y1, Colour c, bool lastPixel);
  // Rows top..bottom (within the pane) of column x are drawn into.
  void touch(int x, int top, int bottom) {
    if (!dirty_) dirty_ = true;  // read only once set (see markDrawn)
    Rows& r = touched_[static_cast<size_t>(x)];
    r.top = std::min(r.top, top);
    r.bottom = std::max(r.bottom, bottom);
  }
  // Leaves every drawn pixel untouched again.
  void clear();
  // The walk of one column's points first..last (all inside the pane; lo
  // and hi their extreme values).
  // What the points first..next - 1 of a polyline, all in one column, draw
  // there: when inside, the rows of its first and last point and the rows
  // its walk fills (none when walkTop > walkBottom); else its segments are
  // drawn one by one.
  struct PolylineColumn {
    int x = 0;
    bool inside = false;
    int firstRow = 0, lastRow = 0;
    int walkTop = 1, walkBottom = 0;
  };
  PolylineColumn polylineColumn(const float* p, int64_t first, int64_t next) const;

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

}  // namespace hv
