#include "paint/pixel_columns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/chart_document.h"
#include "paint/column_canvas.h"
#include "paint/paint_pass.h"
#include "paint/price_pane.h"
#include "platform/surface.h"

namespace hv {

namespace {

bool& enabled() {
  static bool on = true;
  return on;
}

// Bars of formats 2 (OHLC) and 3 (candlesticks), column by column from the
// last bar to the first. A bar sets pixels in its own column (the high-low
// line, the candle's wicks and body) and may reach one neighbour: the open
// tick (0.35 bar to the left) or close tick (to the right) of an OHLC bar
// that crosses a column border sets one pixel there, a candle's body (0.2
// bar to either side) its rows there. The ticks inside the bar's own column
// are lines of no length and set nothing.
class DenseBars {
 public:
  DenseBars(PixelCanvas& canvas, const ChartDocument& doc, int32_t format)
      : canvas_(canvas),
        high_(doc.series.high.data()),
        low_(doc.series.low.data()),
        open_(doc.series.open.data()),
        close_(doc.series.close.data()),
        colours_(doc.barColours),
        format_(format),
        reach_(format == 2 ? 0.35 : 0.2) {}

  bool draw(PaintPass& pass, int32_t first, int32_t last) {
    // The first bar of each column from the first bar's column on; every
    // column between has one, as a bar is less than half a pixel wide.
    const int firstColumn = canvas_.column(first);
    starts_.clear();
    for (int64_t i = first; i <= last; i = canvas_.nextColumnStart(i, last)) starts_.push_back(i);
    starts_.push_back(int64_t{last} + 1);
    const int lastColumn = firstColumn + static_cast<int>(starts_.size()) - 2;
    auto begin = [&](int x) { return starts_[static_cast<size_t>(x - firstColumn)]; };
    auto end = [&](int x) { return starts_[static_cast<size_t>(x - firstColumn) + 1] - 1; };

    int64_t counted = first - 1;
    const int from = std::max(0, firstColumn - 1), to = std::min(canvas_.width() - 1, lastColumn + 1);
    for (int x = from; x <= to; ++x) {
      ReverseColumn column(canvas_, x);
      if (x + 1 <= lastColumn) {
        // The first bars of the next column that reach back into this one.
        int64_t k = begin(x + 1);
        while (k <= end(x + 1) && canvas_.column(k - reach_) <= x) ++k;
        for (--k; k >= begin(x + 1); --k) bar(column, static_cast<int32_t>(k), x, x + 1);
      }
      if (x >= firstColumn && x <= lastColumn) {
        // Blocks of bars whose values all fall in painted rows are passed
        // over whole; most are, once the column's tallest bars are in.
        for (int64_t k = end(x); k >= begin(x);) {
          const int64_t from = std::max(begin(x), k - (kBlock - 1));
          if (!blockCovered(column, from, k)) {
            // The quick test knows only the values met so far: take in
            // every value of the painted rows and ask again.
            column.settle();
          }
          if (!blockCovered(column, from, k)) {
            for (int64_t j = k; j >= from; --j) bar(column, static_cast<int32_t>(j), x, x);
          }
          k = from - 1;
        }
      }
      if (x - 1 >= firstColumn) {
        // The last bars of the column before that reach into this one.
        for (int64_t k = end(x - 1); k >= begin(x - 1) && canvas_.column(k + reach_) >= x; --k) {
          bar(column, static_cast<int32_t>(k), x, x - 1);
        }
      }
      if (x >= firstColumn) {
        const int64_t through = end(std::min(x, lastColumn));
        if (!pass.steps(through - counted)) return false;
        counted = through;
      }
    }
    return pass.steps(last - counted);
  }

 private:
  static constexpr int64_t kBlock = 8;
  // Whether bars a..b would paint nothing new in their own column: their
  // lines start at the high (or a candle's open or close) and end at the
  // low or close, left out; the candle's body covers open to close.
  bool blockCovered(const ReverseColumn& column, int64_t a, int64_t b) const {
    int32_t startLo = high_[a], startHi = high_[a], endLo = low_[a], endHi = low_[a];
    for (int64_t i = a; i <= b; ++i) {
      startLo = std::min(startLo, high_[i]);
      startHi = std::max(startHi, high_[i]);
      endLo = std::min(endLo, low_[i]);
      endHi = std::max(endHi, low_[i]);
    }
    if (format_ == 3) {
      for (int64_t i = a; i <= b; ++i) {
        startLo = std::min({startLo, open_[i], close_[i]});
        startHi = std::max({startHi, open_[i], close_[i]});
      }
    }
    return column.coveredLines(startLo, startHi, endLo, endHi);
  }

  // The pixels that bar i, whose own column is own, sets in column x.
  void bar(ReverseColumn& column, int32_t i, int x, int own) {
    const int32_t h = high_[i], l = low_[i], o = open_[i], c = close_[i];
    if (x == own ? blockCovered(column, i, i) : column.covered(std::min({h, l, o, c}), std::max({h, l, o, c}))) return;
    const Colour colour = colours_[i];
    const int rh = canvas_.row(h), rl = canvas_.row(l), ro = canvas_.row(o), rc = canvas_.row(c);
    if (format_ == 2) {
      if (x == own) {
        vertical(column, rh, rl, colour);
      } else {
        const int r = x < own ? ro : rc;
        column.paint(r, r, colour);
      }
    } else if (o < c && o != 0) {
      if (x == own) {
        vertical(column, rh, rc, colour);
        vertical(column, ro, rl, colour);
      }
      column.paint(std::min(ro, rc), std::max(ro, rc), colour);  // the box outline covers all its rows here
    } else {
      if (x == own) vertical(column, rh, rl, colour);
      if (o > 0) column.paint(std::min(ro, rc), std::max(ro, rc), colour);
    }
    column.value(h, rh);
    column.value(l, rl);
    column.value(o, ro);
    column.value(c, rc);
  }
  // A vertical line from row r0 to row r1, its end pixel left out.
  static void vertical(ReverseColumn& column, int r0, int r1, Colour colour) {
    if (r0 < r1) column.paint(r0, r1 - 1, colour);
    if (r0 > r1) column.paint(r1 + 1, r0, colour);
  }

  PixelCanvas& canvas_;
  const int32_t *high_, *low_, *open_, *close_;
  const BarColourReader colours_;
  int32_t format_;
  double reach_;
  std::vector<int64_t> starts_;
};

}  // namespace

void setDenseColumnsEnabled(bool on) { enabled() = on; }

bool denseColumnsApply(const Surface& pane, int32_t first, int32_t last) {
  if (!enabled() || pane.WidthPixels() <= 0 || pane.HeightPixels() <= 0) return false;
  if (pane.DrawWidth() != 1 || pane.DrawMode() != drawmode::CopyPen || pane.DrawStyle() != drawstyle::Solid) {
    return false;
  }
  if (!pane.AutoRedraw() || !(pane.ScaleWidth() > 0)) return false;
  // Pixels per bar below a half: at least two bars to a column.
  const double pixelsPerBar = pane.WidthPixels() / static_cast<double>(pane.ScaleWidth());
  return last > first && pixelsPerBar < 0.5;
}

bool drawDenseBarsAndLines(PaintPass& pass, Surface& pane, const ChartDocument& doc, int32_t first,
                           int32_t last, int32_t format) {
  PixelCanvas canvas(pane);
  const PriceSeries& s = doc.series;
  const BarColourReader colours(doc.barColours);
  // On an abort the pane shows what was drawn so far.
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
  } else if (format == 2 || format == 3) {
    if (!DenseBars(canvas, doc, format).draw(pass, first, last)) return stop();
  }
  // The pen colour the bar-by-bar drawing leaves (it sets it for each bar).
  if ((format == 2 || format == 3) && first <= last) pane.setForeColor(colours[last]);
  for (const BalanceLineDraw& line : balanceLinesToDraw(doc, first, last)) {
    pane.setForeColor(line.colour);
    canvas.polyline(*line.values, line.a, line.b, line.colour);
    if (!pass.steps(line.b - line.a)) return stop();
  }
  canvas.flush();
  return true;
}

}  // namespace hv
