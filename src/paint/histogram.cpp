#include "paint/histogram.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "base/runtime_error.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "paint/column_canvas.h"
#include "paint/paint_pass.h"
#include "paint/pixel_columns.h"

namespace hv {

Colour paneColourItem(const PPV& ppv, int item) { return static_cast<Colour>(ppvColour(ppv[item])); }

float seriesAt(const std::vector<float>& v, int64_t i) {
  if (i < 0 || static_cast<uint64_t>(i) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(i)];
}

void levelLine(Surface& pane, double x1, double x2, double y, Colour colour) { pane.Line(x1, y, x2, y, colour); }

void levelLine(Surface& pane, double x1, double x2, double y, Colour colour, int style) {
  if (style == drawstyle::Solid) return levelLine(pane, x1, x2, y, colour);
  pane.setDrawStyle(style);
  pane.Line(x1, y, x2, y, colour);
  pane.setDrawStyle(drawstyle::Solid);
}

void histogramBar(Surface& pane, const std::vector<float>& s, int64_t i, const HistogramStyle& style) {
  const float v = seriesAt(s, i);
  const double x = static_cast<double>(i);
  if (v > seriesAt(s, i - 1)) {
    if (style.doubleRising) pane.setDrawWidth(2 * style.barWidth);
    pane.Line(x, style.sign * v, x, 0, style.rising);
    pane.setDrawWidth(style.barWidth);
  } else {
    pane.Line(x, style.sign * v, x, 0, style.falling);
  }
}

bool denseHistogramApplies(const Surface& pane, int64_t first, int64_t last, const HistogramStyle& style) {
  return style.barWidth == 1 && !style.doubleRising && first >= 0 && last <= INT32_MAX &&
         denseColumnsApply(pane, static_cast<int32_t>(first), static_cast<int32_t>(last));
}

namespace {

// Bars are passed over in blocks of this many positions.
constexpr int64_t kBlock = 16;

// The positions k of p[0..n-1] (n <= kBlock) whose value lies outside
// [lo, hi] as bit k; NaN never does.
uint32_t outsideMask(const float* p, int64_t n, float lo, float hi) {
#if defined(__SSE2__)
  if (n == kBlock) {
    const __m128 l = _mm_set1_ps(lo), h = _mm_set1_ps(hi);
    uint32_t mask = 0;
    for (int k = 0; k < kBlock; k += 4) {
      const __m128 v = _mm_loadu_ps(p + k);
      mask |= static_cast<uint32_t>(_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(v, l), _mm_cmpgt_ps(v, h)))) << k;
    }
    return mask;
  }
#endif
  uint32_t mask = 0;
  for (int64_t k = 0; k < n; ++k) mask |= (p[k] < lo || p[k] > hi ? 1u : 0u) << k;
  return mask;
}

uint32_t outsideMask(const int32_t* p, int64_t n, int32_t lo, int32_t hi) {
#if defined(__SSE2__)
  if (n == kBlock) {
    const __m128i l = _mm_set1_epi32(lo), h = _mm_set1_epi32(hi);
    uint32_t mask = 0;
    for (int k = 0; k < kBlock; k += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      const __m128i out = _mm_or_si128(_mm_cmplt_epi32(v, l), _mm_cmpgt_epi32(v, h));
      mask |= static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(out))) << k;
    }
    return mask;
  }
#endif
  uint32_t mask = 0;
  for (int64_t k = 0; k < n; ++k) mask |= (p[k] < lo || p[k] > hi ? 1u : 0u) << k;
  return mask;
}

// The raw values of a layer that draw within the drawn values [lo, hi],
// rounded inwards: a raw value within them surely draws within [lo, hi].
template <typename T>
struct RawBounds {
  T lo, hi;
};
RawBounds<float> rawBounds(const ColumnHistogram<float>& layer, double lo, double hi) {
  const double a = layer.sign > 0 ? lo : -hi, z = layer.sign > 0 ? hi : -lo;
  RawBounds<float> b{static_cast<float>(a), static_cast<float>(z)};
  if (b.lo < a) b.lo = std::nextafter(b.lo, std::numeric_limits<float>::infinity());
  if (b.hi > z) b.hi = std::nextafter(b.hi, -std::numeric_limits<float>::infinity());
  return b;
}
RawBounds<int32_t> rawBounds(const ColumnHistogram<int32_t>& layer, double lo, double hi) {
  const double a = layer.sign > 0 ? lo : -hi, z = layer.sign > 0 ? hi : -lo;
  constexpr double kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  return {static_cast<int32_t>(std::clamp(std::ceil(a), kMin, kMax)),
          static_cast<int32_t>(std::clamp(std::floor(z), kMin, kMax))};
}

// A vertical run of one colour in a pixel column.
struct Run {
  int top, bottom;
  Colour colour;
};

// The runs painted on one side of the zero row of a column, each new one
// next to the last: runs of one colour are kept as one.
class SideRuns {
 public:
  SideRuns(std::vector<Run>& out, int height) : out_(out), height_(height) {}
  void add(int r0, int r1, Colour colour) {
    r0 = std::max(r0, 0);
    r1 = std::min(r1, height_ - 1);
    if (r0 > r1) return;
    if (open_ && colour == run_.colour && (r1 + 1 == run_.top || r0 - 1 == run_.bottom)) {
      run_.top = std::min(run_.top, r0);
      run_.bottom = std::max(run_.bottom, r1);
      return;
    }
    flush();
    open_ = true;
    run_ = {r0, r1, colour};
  }
  void flush() {
    if (open_) out_.push_back(run_);
    open_ = false;
  }

 private:
  std::vector<Run>& out_;
  int height_;
  bool open_ = false;
  Run run_{0, 0, 0};
};

template <typename T>
Colour colourAt(const ColumnHistogram<T>& layer, int64_t k) {
  if (layer.rising == layer.falling) return layer.rising;
  return layer.values[k] > layer.values[k - 1] ? layer.rising : layer.falling;
}

// The runs of the columns of a drawing: what one column's bars paint is
// found from its bars alone, so columns are worked out in parts at once and
// drawn afterwards in order, with the drawing's steps and yields.
template <typename T>
class HistogramColumns {
 public:
  HistogramColumns(const PixelCanvas& canvas, int64_t last, std::span<const ColumnHistogram<T>> layers)
      : canvas_(canvas), zero_(canvas.row(0.0)), last_(last), layers_(layers), blocksUpTo_(last) {
    // Blocks are passed over only where every layer draws, with a sign of 1
    // or -1.
    for (const ColumnHistogram<T>& layer : layers) {
      blocksUpTo_ = std::min(blocksUpTo_, layer.last);
      if (layer.sign != 1 && layer.sign != -1) blocksUpTo_ = -1;
    }
  }

  // Appends the runs of the column of bars i..next - 1 to out, in the order
  // they are drawn.
  void runsOf(int64_t i, int64_t next, std::vector<Run>& out) const {
    // The painted rows are [above, zero - 1] and [zero + 1, below]; the
    // values from lo to hi fall in rows above..below.
    SideRuns up(out, canvas_.height()), down(out, canvas_.height());
    int above = zero_, under = zero_;
    double lo = 0, hi = 0;
    bool boundsStale = true;
    std::array<RawBounds<T>, kMostLayers> fixed;
    std::vector<RawBounds<T>> more(layers_.size() > kMostLayers ? layers_.size() : 0);
    RawBounds<T>* bounds = more.empty() ? fixed.data() : more.data();
    auto visit = [&](int64_t k, const ColumnHistogram<T>& layer) {
      if (k > layer.last) return;
      // As the line-by-line drawing computes it: a float's product in
      // single precision.
      double y;
      if constexpr (std::is_same_v<T, float>) {
        y = layer.sign * layer.values[k];
      } else {
        y = layer.sign * static_cast<double>(layer.values[k]);
      }
      if ((y >= lo && y <= hi) || !(y - y == 0)) return;
      const Colour colour = colourAt(layer, k);
      const int r = canvas_.row(y);
      if (r < above) {
        up.add(r, above - 1, colour);
        above = r;
      } else if (r > under) {
        down.add(under + 1, r, colour);
        under = r;
      }
      lo = std::min(lo, y);
      hi = std::max(hi, y);
      boundsStale = true;
    };
    // A block's positions whose values lie outside the painted values
    // when the block is reached; the others stay inside as they widen.
    for (int64_t k = next - 1; k >= i;) {
      const int64_t from = std::max(i, k - (kBlock - 1));
      uint32_t mask = (uint32_t{1} << (k - from) << 1) - 1;
#if defined(__SSE2__)
      // The column after the next is fetched while this one is walked:
      // the walk goes down through memory, and each column starts on
      // another page, which the processor does not foresee.
      if (const int64_t ahead = 2 * next - i + (next - 1 - k); ahead <= last_) {
        for (const ColumnHistogram<T>& layer : layers_) {
          if (ahead <= layer.last) _mm_prefetch(reinterpret_cast<const char*>(layer.values + ahead), _MM_HINT_T0);
        }
      }
#endif
      if (k <= blocksUpTo_) {
        if (boundsStale) {
          for (size_t l = 0; l < layers_.size(); ++l) bounds[l] = rawBounds(layers_[l], lo, hi);
          boundsStale = false;
        }
        mask = 0;
        for (size_t l = 0; l < layers_.size(); ++l) {
          mask |= outsideMask(layers_[l].values + from, k - from + 1, bounds[l].lo, bounds[l].hi);
        }
      }
      while (mask != 0) {
        const int bit = std::bit_width(mask) - 1;
        mask &= ~(uint32_t{1} << bit);
        for (size_t l = layers_.size(); l-- > 0;) visit(from + bit, layers_[l]);
      }
      k = from - 1;
    }
    up.flush();
    down.flush();
  }

  static constexpr size_t kMostLayers = 4;

 private:
  const PixelCanvas& canvas_;
  int zero_;
  int64_t last_;
  std::span<const ColumnHistogram<T>> layers_;
  int64_t blocksUpTo_;
};

template <typename T>
bool drawLayers(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                std::span<const ColumnHistogram<T>> layers) {
  if (first > last || layers.empty()) return true;
  PixelCanvas canvas(pane);
  const HistogramColumns<T> columns(canvas, last, layers);
  const std::vector<int64_t> starts = canvas.columnStarts(first, last);
  const size_t n = starts.size() - 1;
  // Per part (there are no more parts than columns), its columns' runs one
  // after another; ends[c] is where the runs of column c end.
  std::vector<std::vector<Run>> runs(n);
  std::vector<uint32_t> ends(n);
  PixelCanvas::ColumnPartsBeside parts(n, last - first + 1, [&](size_t part, size_t c0, size_t c1) {
    std::vector<Run>& out = runs[part];
    for (size_t c = c0; c < c1; ++c) {
      const int x = canvas.column(static_cast<double>(starts[c]));
      if (x >= 0 && x < canvas.width()) columns.runsOf(starts[c], starts[c + 1], out);
      ends[c] = static_cast<uint32_t>(out.size());
    }
  });
  const size_t perPart = parts.perPart();
  for (size_t c = 0; c < n; ++c) {
    parts.await(c);
    const std::vector<Run>& out = runs[c / perPart];
    const int x = canvas.column(static_cast<double>(starts[c]));
    for (uint32_t r = c % perPart == 0 ? 0 : ends[c - 1]; r < ends[c]; ++r) {
      canvas.run(x, out[r].top, out[r].bottom, out[r].colour);
    }
    if (!pass.steps(starts[c + 1] - starts[c])) return false;
  }
  return true;
}

}  // namespace

bool drawColumnHistograms(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                          std::span<const ColumnHistogram<float>> layers) {
  return drawLayers(pass, pane, first, last, layers);
}

bool drawColumnHistograms(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                          std::span<const ColumnHistogram<int32_t>> layers) {
  return drawLayers(pass, pane, first, last, layers);
}

bool drawHistogram(PaintPass& pass, Surface& pane, const std::vector<float>& s, int64_t first, int64_t last,
                   const HistogramStyle& style) {
  if (first > last) return true;
  // Both ends checked once, so the loop reads only inside the series.
  seriesAt(s, first - 1);
  seriesAt(s, last);
  if (denseHistogramApplies(pane, first, last, style)) {
    const ColumnHistogram<float> layer{s.data(), style.sign, last, style.rising, style.falling};
    return drawColumnHistograms(pass, pane, first, last, {&layer, 1});
  }
  for (int64_t i = first; i <= last; ++i) {
    histogramBar(pane, s, i, style);
    if (!pass.step()) return false;
  }
  return true;
}

}  // namespace hv
