// The pixels of a one-pixel line on a raster, as the screen surface sets
// them: pixel k covers device coordinates [k, k + 1); a vertical line covers
// the rows from its start towards its end; any other line is a Bresenham
// walk; a line leaves out its end pixel unless asked for it (box edges).
// The screen surface draws with these, and painters that rasterise many
// lines in memory first use them to get the very same pixels.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace hv::raster {

// The pixel holding device coordinate v. The small allowance keeps a
// coordinate that comes out a rounding error below a whole number on that
// number. REQUIRES: |v| well inside the int range (callers clamp far-off
// coordinates first).
inline int pixelOf(double v) {
  v += 1e-6;
  const int t = static_cast<int>(v);
  return t - (v < t ? 1 : 0);
}

// The rows [top, bottom] that a vertical line from row y0 to row y1 covers,
// cut to the rows 0..height-1; empty when top > bottom.
struct Rows {
  int top, bottom;
};
inline Rows verticalRows(int y0, int y1, bool lastPixel, int height) {
  Rows r;
  if (y0 <= y1) {
    r.top = y0;
    r.bottom = lastPixel ? y1 : y1 - 1;
  } else {
    r.top = lastPixel ? y1 : y1 + 1;
    r.bottom = y0;
  }
  r.top = std::max(r.top, 0);
  r.bottom = std::min(r.bottom, height - 1);
  return r;
}

// Calls plot(x, y, step) for the pixels of the line from (x0, y0) to
// (x1, y1) in drawing order; step counts them from 0 (for styled pens).
// Pixels off the raster are passed too: plot cuts them.
template <typename Plot>
void bresenham(int x0, int y0, int x1, int y1, bool lastPixel, Plot&& plot) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  for (int step = 0;; ++step) {
    const bool end = x == x1 && y == y1;
    if (end && !lastPixel) break;
    plot(x, y, step);
    if (end) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace hv::raster
