#include "paint/pixel_columns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/chart_document.h"
#include "paint/paint_pass.h"
#include "paint/price_pane.h"
#include "platform/surface.h"

namespace hv {

namespace {

bool& enabled() {
  static bool on = true;
  return on;
}

constexpr Colour kUntouched = 0xFFFFFFFFu;  // no valid colour has this value
constexpr double kFar = 1.0e6;               // device pixels beyond which nothing is drawn

// floor(v + 1e-6) for a device coordinate already known to be near the
// pane (a library call to floor per coordinate would dominate the loops).
inline int pixelOf(double v) {
  v += 1e-6;
  const int t = static_cast<int>(v);
  return t - (v < t ? 1 : 0);
}

// The pane's pixels as the lines leave them, and the mapping from user
// units to device pixels the surface uses.
class PixelCanvas {
 public:
  explicit PixelCanvas(Surface& pane)
      : pane_(pane),
        w_(pane.WidthPixels()),
        h_(pane.HeightPixels()),
        left_(pane.ScaleLeft()),
        top_(pane.ScaleTop()),
        ppx_(w_ / static_cast<double>(pane.ScaleWidth())),
        ppy_(h_ / static_cast<double>(pane.ScaleHeight())),
        pixels_(static_cast<size_t>(w_) * static_cast<size_t>(h_), kUntouched) {}

  void line(double x1, double y1, double x2, double y2, Colour colour) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const double dx1 = (x1 - left_) * ppx_, dy1 = (y1 - top_) * ppy_;
    const double dx2 = (x2 - left_) * ppx_, dy2 = (y2 - top_) * ppy_;
    if (!inside(dx1, dy1) || !inside(dx2, dy2)) {
      // The surface clips such a line first: draw it there, in order.
      flush();
      pane_.Line(x1, y1, x2, y2, colour);
      return;
    }
    span(pixelOf(dx1), pixelOf(dy1), pixelOf(dx2), pixelOf(dy2), colour, false);
  }

  void box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const double dx1 = (x1 - left_) * ppx_, dy1 = (y1 - top_) * ppy_;
    const double dx2 = (x2 - left_) * ppx_, dy2 = (y2 - top_) * ppy_;
    const int margin = 3;  // pen width 1 + 2
    auto limit = [&](double v, int size) { return std::clamp(pixelOf(std::clamp(v, -kFar, kFar)), -margin, size + margin); };
    const int left = limit(std::min(dx1, dx2), w_), right = limit(std::max(dx1, dx2), w_);
    const int top = limit(std::min(dy1, dy2), h_), bottom = limit(std::max(dy1, dy2), h_);
    if (filled) {
      for (int y = std::max(top, 0); y <= std::min(bottom, h_ - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, w_ - 1); ++x) at(x, y) = colour;
      }
      return;
    }
    span(left, top, right, top, colour, true);
    if (bottom != top) span(left, bottom, right, bottom, colour, true);
    if (bottom - top > 1) {
      span(left, top + 1, left, bottom - 1, colour, true);
      if (right != left) span(right, top + 1, right, bottom - 1, colour, true);
    }
  }

  // The segments from point a to point b of one line in one colour: the
  // pixels the segments would set one by one, found per pixel column (the
  // order of the segments does not matter within one colour). The vertical
  // steps within a column form one walk: a step covers its start pixel and
  // those up to its end pixel, not the end, so the walk covers every pixel
  // strictly between its lowest and highest point, and an extreme only when
  // a step leaves it. A step to the next column is a Bresenham line. False
  // (nothing drawn) when a point lies where the surface would clip.
  bool polyline(const std::vector<float>& v, int64_t a, int64_t b, Colour colour) {
    for (int64_t i = a; i <= b; ++i) {
      const double y = (v[static_cast<size_t>(i)] - top_) * ppy_;
      const double x = (static_cast<double>(i) - left_) * ppx_;
      if (!std::isfinite(y) || !inside(x, y)) return false;
    }
    dirty_ = true;
    int px = pixelOf((static_cast<double>(a) - left_) * ppx_);
    int py = pixelOf((v[static_cast<size_t>(a)] - top_) * ppy_);
    int lo = py, hi = py;
    bool loLeft = false, hiLeft = false;
    auto endWalk = [&] {
      const int from = loLeft ? lo : lo + 1, to = hiLeft ? hi : hi - 1;
      if (px >= 0 && px < w_) {
        for (int y = std::max(from, 0); y <= std::min(to, h_ - 1); ++y) at(px, y) = colour;
      }
    };
    for (int64_t i = a + 1; i <= b; ++i) {
      const int nx = pixelOf((static_cast<double>(i) - left_) * ppx_);
      const int ny = pixelOf((v[static_cast<size_t>(i)] - top_) * ppy_);
      if (nx == px) {
        if (ny != py) {
          if (py == hi) hiLeft = true;
          if (py == lo) loLeft = true;
        }
        if (ny > hi) {
          hi = ny;
          hiLeft = false;
        }
        if (ny < lo) {
          lo = ny;
          loLeft = false;
        }
      } else {
        endWalk();
        span(px, py, nx, ny, colour, false);
        lo = hi = ny;
        loLeft = hiLeft = false;
      }
      px = nx;
      py = ny;
    }
    endWalk();
    return true;
  }

  // Draws every touched pixel on the pane, column by column, as vertical
  // runs of one colour, and starts over with an untouched canvas.
  void flush() {
    if (!dirty_) return;
    dirty_ = false;
    for (int x = 0; x < w_; ++x) {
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
    }
    std::fill(pixels_.begin(), pixels_.end(), kUntouched);
  }

 private:
  bool inside(double x, double y) const { return x >= -2 && x <= w_ + 1 && y >= -2 && y <= h_ + 1; }
  Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
  void plot(int x, int y, Colour c) {
    if (x >= 0 && x < w_ && y >= 0 && y < h_) at(x, y) = c;
  }

  void span(int x0, int y0, int x1, int y1, Colour c, bool lastPixel) {
    dirty_ = true;
    if (x0 == x1) {
      if (x0 < 0 || x0 >= w_) return;
      int top, bottom;
      if (y0 <= y1) {
        top = y0;
        bottom = lastPixel ? y1 : y1 - 1;
      } else {
        top = lastPixel ? y1 : y1 + 1;
        bottom = y0;
      }
      top = std::max(top, 0);
      bottom = std::min(bottom, h_ - 1);
      for (int y = top; y <= bottom; ++y) at(x0, y) = c;
      return;
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    for (;;) {
      const bool end = x == x1 && y == y1;
      if (end && !lastPixel) break;
      plot(x, y, c);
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

  Surface& pane_;
  int w_, h_;
  double left_, top_, ppx_, ppy_;
  std::vector<Colour> pixels_;
  bool dirty_ = false;
};

}  // namespace

void setDenseColumnsEnabled(bool on) { enabled() = on; }

bool denseColumnsApply(const Surface& pane, int32_t first, int32_t last) {
  if (!enabled() || pane.WidthPixels() <= 0 || pane.HeightPixels() <= 0) return false;
  if (pane.DrawWidth() != 1 || pane.DrawMode() != drawmode::CopyPen || pane.DrawStyle() != drawstyle::Solid) {
    return false;
  }
  if (!pane.AutoRedraw()) return false;
  // Pixels per bar below a half: at least two bars to a column.
  const double pixelsPerBar = pane.WidthPixels() / std::fabs(static_cast<double>(pane.ScaleWidth()));
  return last > first && pixelsPerBar < 0.5;
}

bool drawDenseBarsAndLines(PaintPass& pass, Surface& pane, const ChartDocument& doc, int32_t first,
                           int32_t last, int32_t format) {
  PixelCanvas canvas(pane);
  const PriceSeries& s = doc.series;
  const BarColourReader colours(doc.barColours);
  // On an abort the pane shows what was drawn so far, as bar by bar.
  auto stop = [&] {
    canvas.flush();
    return false;
  };
  if (format == 1) {
    const int32_t start = first == 1 ? 3 : first + 1;
    for (int32_t i = start; i <= last; ++i) {
      canvas.line(i - 1, s.close[i - 1], i, s.close[i], colours[i]);
      if (!pass.step()) return stop();
    }
  } else if (format == 2) {
    for (int32_t i = first; i <= last; ++i) {
      const auto c = colours[i];
      canvas.line(i - 0.35, s.open[i], i, s.open[i], c);
      canvas.line(i + 0.35, s.close[i], i, s.close[i], c);
      canvas.line(i, s.high[i], i, s.low[i], c);
      if (!pass.step()) return stop();
    }
  } else if (format == 3) {
    for (int32_t i = first; i <= last; ++i) {
      const auto c = colours[i];
      const int32_t o = s.open[i], cl = s.close[i];
      if (o < cl && o != 0) {
        canvas.line(i, s.high[i], i, cl, c);
        canvas.line(i, o, i, s.low[i], c);
        canvas.box(i - 0.2, o, i + 0.2, cl, c, false);
      } else {
        canvas.line(i, s.high[i], i, s.low[i], c);
        if (o > 0) canvas.box(i - 0.2, o, i + 0.2, cl, c, true);
      }
      if (!pass.step()) return stop();
    }
  }
  // The pen colour the bar-by-bar drawing leaves (it sets it for each bar).
  if ((format == 2 || format == 3) && first <= last) pane.setForeColor(colours[last]);
  for (const BalanceLineDraw& line : balanceLinesToDraw(doc, first, last)) {
    pane.setForeColor(line.colour);
    const std::vector<float>& v = *line.values;
    // Stretches of segments up to the next yield, each found per column;
    // the yield rhythm runs as it would segment by segment.
    for (int64_t i = line.a; i < line.b;) {
      const int64_t untilYield = std::max<int64_t>(1, 26 - pass.view().DoEventsCounter);
      const int64_t n = std::min(untilYield, line.b - i);
      if (!canvas.polyline(v, i, i + n, line.colour)) {
        for (int64_t j = i + 1; j <= i + n; ++j) {
          canvas.line(static_cast<double>(j - 1), v[static_cast<size_t>(j - 1)], static_cast<double>(j),
                      v[static_cast<size_t>(j)], line.colour);
        }
      }
      pass.view().DoEventsCounter += static_cast<int32_t>(n - 1);
      if (!pass.step()) return stop();
      i += n;
    }
  }
  canvas.flush();
  return true;
}

}  // namespace hv
