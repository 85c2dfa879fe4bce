#include "paint/pixel_columns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/parallel_parts.h"
#include "chart/chart_document.h"
#include "paint/column_canvas.h"
#include "paint/paint_pass.h"
#include "paint/price_pane.h"
#include "platform/surface.h"

namespace hv {

namespace {

RouteSwitch<bool> gDenseColumns{true};

// Drawings of fewer bars are painted on the calling thread alone: waking
// the helpers costs more than they save.
RouteSwitch<int64_t> gPartsFromBars{2048};

// The whole values whose rows lie in a range of rows. The rows' edges are
// found on the forward mapping (which alone decides); those of the rows of
// the pane and a few beyond are found at once, each from the one before
// (the mapping is linear: the next edge lies about as far on), and kept,
// so that columns painted at once only read them.
class RowValues {
 public:
  explicit RowValues(const PixelCanvas& canvas)
      : canvas_(canvas),
        up_(canvas.row(static_cast<double>(kMax)) < canvas.row(static_cast<double>(kMin))),
        edges_(static_cast<size_t>(std::max(canvas.height(), 0) + 2 * kBeyond)) {
    for (size_t k = 0; k < edges_.size(); ++k) {
      const int b = static_cast<int>(k) - kBeyond;
      edges_[k] = k < 2 ? search(b) : searchNear(b, 2 * edges_[k - 1] - edges_[k - 2]);
    }
  }

  // The values from lo to hi (none when lo > hi) fall in rows r0..r1.
  void inRows(int r0, int r1, int64_t& lo, int64_t& hi) const {
    if (r0 > r1) {
      lo = 1;
      hi = 0;
    } else if (up_) {
      lo = edge(r1);
      hi = edge(r0 - 1) - 1;
    } else {
      lo = edge(r0 - 1);
      hi = edge(r1) - 1;
    }
  }

 private:
  static constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  static constexpr int kBeyond = 4;

  // The lowest value (up to kMax + 1) past edge b, the edge below row b:
  // with rows rising as values rise, the values in row b or above;
  // otherwise those in the rows below b.
  int64_t edge(int b) const {
    const int64_t k = int64_t{b} + kBeyond;
    if (k < 0 || k >= static_cast<int64_t>(edges_.size())) return search(b);
    return edges_[static_cast<size_t>(k)];
  }
  // Whether value v lies past edge b (kMax + 1 does).
  bool past(int b, int64_t v) const {
    if (v > kMax) return true;
    const int r = canvas_.row(static_cast<double>(v));
    return up_ ? r <= b : r > b;
  }
  // The same edge when it lies in [lo, hi], by halving.
  int64_t search(int b, int64_t lo = kMin, int64_t hi = kMax + 1) const {
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (past(b, mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }
  // The same edge searched from a guess outwards, in steps that double
  // until it is bracketed.
  int64_t searchNear(int b, int64_t guess) const {
    guess = std::clamp(guess, kMin, kMax + 1);
    if (past(b, guess)) {
      int64_t hi = guess;
      for (int64_t step = 1; hi > kMin; step *= 2) {
        const int64_t v = std::max(kMin, hi - step);
        if (!past(b, v)) return search(b, v + 1, hi);
        hi = v;
      }
      return kMin;
    }
    int64_t lo = guess + 1;
    for (int64_t step = 1; lo <= kMax; step *= 2) {
      const int64_t v = std::min(kMax + 1, lo - 1 + step);
      if (past(b, v)) return search(b, lo, v);
      lo = v + 1;
    }
    return kMax + 1;
  }

  const PixelCanvas& canvas_;
  bool up_;
  std::vector<int64_t> edges_;
};

// Values of bars to test at once: the lowest and highest a start value (a
// line's first point or a candle's body) and an end value (a line's left
// out last point) may have for the bar to paint nothing new. An empty
// range is held as [max, min].
struct Coverage {
  int32_t startLo = kNone.first, startHi = kNone.second, endLo = kNone.first, endHi = kNone.second;
  static constexpr std::pair<int32_t, int32_t> kNone{std::numeric_limits<int32_t>::max(),
                                                      std::numeric_limits<int32_t>::min()};
  static std::pair<int32_t, int32_t> of(int64_t lo, int64_t hi) {
    constexpr int64_t min = std::numeric_limits<int32_t>::min(), max = std::numeric_limits<int32_t>::max();
    if (lo > hi || lo > max || hi < min) return kNone;
    return {static_cast<int32_t>(std::max(lo, min)), static_cast<int32_t>(std::min(hi, max))};
  }
};

// One pixel column painted from the last bar to the first: rows already
// painted keep their colour. It keeps the interval of rows it painted and
// the whole values that fall there (or one row beyond), so that bars whose
// values all lie there are passed over without mapping them to pixels.
class ReverseColumn {
 public:
  ReverseColumn(PixelCanvas& canvas, const RowValues& values, int x) : canvas_(canvas), values_(values), x_(x) {}

  // Paints the rows r0..r1 (r0 <= r1; any rows) not painted yet.
  void paint(int r0, int r1, Colour colour) {
    if (r0 > r1) return;
    if (top_ > bottom_) {
      canvas_.fillUntouched(x_, r0, r1, colour);
      setInterval(r0, r1);
      return;
    }
    if (r1 < top_ - 1 || r0 > bottom_ + 1) {
      // Apart from the painted interval: painted, but the interval stays.
      canvas_.fillUntouched(x_, r0, r1, colour);
      return;
    }
    if (r0 < top_) canvas_.fillUntouched(x_, r0, top_ - 1, colour);
    if (r1 > bottom_) canvas_.fillUntouched(x_, bottom_ + 1, r1, colour);
    setInterval(std::min(top_, r0), std::max(bottom_, r1));
  }
  const Coverage& coverage() const { return coverage_; }

 private:
  void setInterval(int top, int bottom) {
    top_ = top;
    bottom_ = bottom;
    int64_t lo, hi;
    values_.inRows(top, bottom, lo, hi);
    std::tie(coverage_.startLo, coverage_.startHi) = Coverage::of(lo, hi);
    values_.inRows(top - 1, bottom + 1, lo, hi);
    std::tie(coverage_.endLo, coverage_.endHi) = Coverage::of(lo, hi);
  }

  PixelCanvas& canvas_;
  const RowValues& values_;
  int x_;
  int top_ = 1, bottom_ = 0;
  Coverage coverage_;
};

// Bars of formats 2 (OHLC) and 3 (candlesticks), column by column from the
// last bar to the first. A bar sets pixels in its own column (the high-low
// line, the candle's wicks and body) and may reach one neighbour: the open
// tick (0.35 bar to the left) or close tick (to the right) of an OHLC bar
// that crosses a column border sets one pixel there, a candle's body (0.2
// bar to either side) its rows there. The ticks inside the bar's own column
// are lines of no length and set nothing.
template <bool kCandles>
class DenseBars {
 public:
  DenseBars(PixelCanvas& canvas, const ChartDocument& doc)
      : canvas_(canvas),
        high_(doc.series.high.data()),
        low_(doc.series.low.data()),
        open_(doc.series.open.data()),
        close_(doc.series.close.data()),
        colours_(doc.barColours) {}

  bool draw(PaintPass& pass, int32_t first, int32_t last) {
    // The first bar of each column from the first bar's column on; every
    // column between has one, as a bar is less than half a pixel wide.
    firstColumn_ = canvas_.column(first);
    starts_ = canvas_.columnStarts(first, last);
    lastColumn_ = firstColumn_ + static_cast<int>(starts_.size()) - 2;

    const RowValues values(canvas_);
    int64_t counted = first - 1;
    const int from = std::max(0, firstColumn_ - 1), to = std::min(canvas_.width() - 1, lastColumn_ + 1);
    // Counts the bars through column x, the yields they bring.
    auto count = [&](int x) {
      if (x < firstColumn_) return true;
      const int64_t through = end(std::min(x, lastColumn_));
      const bool on = pass.steps(through - counted);
      counted = through;
      return on;
    };
    if (int64_t{last} - first + 1 >= gPartsFromBars.get() && to >= from) {
      // Each column is painted from the bars alone: the columns are painted
      // in parts at once, then counted in order. A pass that stops at
      // column x leaves the columns after it untouched, as one that paints
      // and counts column by column.
      const int parts = (to - from) / kColumnsPerPart + 1;
      canvas_.markDrawn();
      runParts(parts, [&](int part) {
        const int a = from + part * kColumnsPerPart, b = std::min(to, a + kColumnsPerPart - 1);
        for (int x = a; x <= b; ++x) paintColumn(values, x);
      });
      for (int x = from; x <= to; ++x) {
        if (!count(x)) {
          canvas_.untouchColumnsFrom(x + 1);
          return false;
        }
      }
    } else {
      for (int x = from; x <= to; ++x) {
        paintColumn(values, x);
        if (!count(x)) return false;
      }
    }
    return pass.steps(last - counted);
  }

 private:
  static constexpr int64_t kBlock = 16;
  static constexpr double kReach = kCandles ? 0.2 : 0.35;
  // Columns painted in one part.
  static constexpr int kColumnsPerPart = 32;

  // The first and last bar of column x (firstColumn_ <= x <= lastColumn_).
  int64_t begin(int x) const { return starts_[static_cast<size_t>(x - firstColumn_)]; }
  int64_t end(int x) const { return starts_[static_cast<size_t>(x - firstColumn_) + 1] - 1; }

  // Paints column x: its own bars and those of the columns beside it that
  // reach into it. Writes nothing of other columns.
  void paintColumn(const RowValues& values, int x) const {
    ReverseColumn column(canvas_, values, x);
    // The column is read from its last bar back: its values are fetched
    // ahead, while the column before is worked on.
    if (x + 1 >= firstColumn_ && x + 1 <= lastColumn_) fetchAhead(begin(x + 1), end(x + 1));
    if (x + 1 <= lastColumn_) {
      // The first bars of the next column that reach back into this one.
      int64_t k = begin(x + 1);
      while (k <= end(x + 1) && canvas_.column(k - kReach) <= x) ++k;
      for (--k; k >= begin(x + 1); --k) bar(column, static_cast<int32_t>(k), x, x + 1);
    }
    if (x >= firstColumn_ && x <= lastColumn_) {
      // Blocks of bars whose values all fall in painted rows are passed
      // over whole; most are, once the column's tallest bars are in.
      for (int64_t k = end(x); k >= begin(x);) {
        const int64_t from = std::max(begin(x), k - (kBlock - 1));
        if (!covered(column.coverage(), from, k)) {
          // Then quarters of the block, then bar by bar.
          for (int64_t j = k; j >= from;) {
            const int64_t quarter = std::max(from, j - (kBlock / 4 - 1));
            if (!covered(column.coverage(), quarter, j)) {
              for (; j >= quarter; --j) bar(column, static_cast<int32_t>(j), x, x);
            }
            j = quarter - 1;
          }
        }
        k = from - 1;
      }
    }
    if (x - 1 >= firstColumn_) {
      // The last bars of the column before that reach into this one.
      for (int64_t k = end(x - 1); k >= begin(x - 1) && canvas_.column(k + kReach) >= x; --k) {
        bar(column, static_cast<int32_t>(k), x, x - 1);
      }
    }
  }

  // Whether bars a..b would paint nothing new in their own column: their
  // lines start at the high (or a candle's open or close) and end at the
  // low or close, left out; the candle's body covers open to close.
  bool covered(const Coverage& q, int64_t a, int64_t b) const {
    int64_t i = a;
#if defined(__SSE2__)
    const __m128i startLo = _mm_set1_epi32(q.startLo), startHi = _mm_set1_epi32(q.startHi);
    const __m128i endLo = _mm_set1_epi32(q.endLo), endHi = _mm_set1_epi32(q.endHi);
    __m128i outside = _mm_setzero_si128();
    auto load = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto start = [&](__m128i v) {
      outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(startLo, v), _mm_cmpgt_epi32(v, startHi)));
    };
    for (; i + 4 <= b + 1; i += 4) {
      const __m128i l = load(low_ + i);
      start(load(high_ + i));
      outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(endLo, l), _mm_cmpgt_epi32(l, endHi)));
      if constexpr (kCandles) {
        start(load(open_ + i));
        start(load(close_ + i));
      }
    }
    if (_mm_movemask_epi8(outside) != 0) return false;
#endif
    for (; i <= b; ++i) {
      if (high_[i] < q.startLo || high_[i] > q.startHi || low_[i] < q.endLo || low_[i] > q.endHi) return false;
      if constexpr (kCandles) {
        if (std::min(open_[i], close_[i]) < q.startLo || std::max(open_[i], close_[i]) > q.startHi) return false;
      }
    }
    return true;
  }

  // Asks the memory for the highs and lows of bars a..b.
  void fetchAhead(int64_t a, int64_t b) const {
#if defined(__SSE2__)
    constexpr int64_t kLine = 64 / sizeof(int32_t);
    for (int64_t i = a; i <= b + kLine - 1; i += kLine) {
      const int64_t k = std::min(i, b);
      _mm_prefetch(reinterpret_cast<const char*>(high_ + k), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(low_ + k), _MM_HINT_T0);
    }
#endif
  }

  // The pixels that bar i, whose own column is own, sets in column x. (An
  // OHLC bar reads its open and close only for the ticks: in its own
  // column they set nothing, and those bars are most of the bars read.)
  void bar(ReverseColumn& column, int32_t i, int x, int own) const {
    const Coverage& q = column.coverage();
    if constexpr (!kCandles) {
      if (x == own) {
        const int32_t h = high_[i], l = low_[i];
        if (covered(q, i, i)) return;
        vertical(column, canvas_.row(h), canvas_.row(l), colours_[i]);
        return;
      }
    }
    const int32_t h = high_[i], l = low_[i], o = open_[i], c = close_[i];
    if (x == own ? covered(q, i, i) : std::min({h, l, o, c}) >= q.startLo && std::max({h, l, o, c}) <= q.startHi) return;
    const Colour colour = colours_[i];
    const int ro = canvas_.row(o), rc = canvas_.row(c);
    if constexpr (!kCandles) {
      const int r = x < own ? ro : rc;
      column.paint(r, r, colour);
    } else if (o < c && o != 0) {
      if (x == own) {
        vertical(column, canvas_.row(h), rc, colour);
        vertical(column, ro, canvas_.row(l), colour);
      }
      column.paint(std::min(ro, rc), std::max(ro, rc), colour);  // the box outline covers all its rows here
    } else {
      if (x == own) vertical(column, canvas_.row(h), canvas_.row(l), colour);
      if (o > 0) column.paint(std::min(ro, rc), std::max(ro, rc), colour);
    }
  }
  // A vertical line from row r0 to row r1, its end pixel left out.
  static void vertical(ReverseColumn& column, int r0, int r1, Colour colour) {
    if (r0 < r1) column.paint(r0, r1 - 1, colour);
    if (r0 > r1) column.paint(r1 + 1, r0, colour);
  }

  PixelCanvas& canvas_;
  const int32_t *high_, *low_, *open_, *close_;
  const BarColourReader colours_;
  std::vector<int64_t> starts_;
  int firstColumn_ = 0, lastColumn_ = 0;
};

}  // namespace

RouteSwitch<bool>& denseColumns() { return gDenseColumns; }

RouteSwitch<int64_t>& denseBarsInPartsFrom() { return gPartsFromBars; }

bool denseColumnsApply(const Surface& pane, int32_t first, int32_t last) {
  if (!gDenseColumns.get() || !pane.KeepsPixels() || pane.WidthPixels() <= 0 || pane.HeightPixels() <= 0) return false;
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
    const bool drawn = format == 2 ? DenseBars<false>(canvas, doc).draw(pass, first, last)
                                   : DenseBars<true>(canvas, doc).draw(pass, first, last);
    if (!drawn) return stop();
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
