#include "paint/histogram.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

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

// The runs painted on one side of the zero row of a column, each new one
// next to the last: runs of one colour are drawn as one.
class SideRuns {
 public:
  SideRuns(PixelCanvas& canvas, int x) : canvas_(canvas), x_(x) {}
  void add(int r0, int r1, Colour colour) {
    r0 = std::max(r0, 0);
    r1 = std::min(r1, canvas_.height() - 1);
    if (r0 > r1) return;
    if (open_ && colour == colour_ && (r1 + 1 == top_ || r0 - 1 == bottom_)) {
      top_ = std::min(top_, r0);
      bottom_ = std::max(bottom_, r1);
      return;
    }
    flush();
    open_ = true;
    top_ = r0;
    bottom_ = r1;
    colour_ = colour;
  }
  void flush() {
    if (open_) canvas_.run(x_, top_, bottom_, colour_);
    open_ = false;
  }

 private:
  PixelCanvas& canvas_;
  int x_;
  bool open_ = false;
  int top_ = 0, bottom_ = 0;
  Colour colour_ = 0;
};

template <typename T>
Colour colourAt(const ColumnHistogram<T>& layer, int64_t k) {
  if (layer.rising == layer.falling) return layer.rising;
  return layer.values[k] > layer.values[k - 1] ? layer.rising : layer.falling;
}

template <typename T>
bool drawLayers(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                std::span<const ColumnHistogram<T>> layers) {
  if (first > last || layers.empty()) return true;
  PixelCanvas canvas(pane);
  const int zero = canvas.row(0.0);
  // Blocks are passed over only where every layer draws, with a sign of 1
  // or -1.
  int64_t blocksUpTo = last;
  for (const ColumnHistogram<T>& layer : layers) {
    blocksUpTo = std::min(blocksUpTo, layer.last);
    if (layer.sign != 1 && layer.sign != -1) blocksUpTo = first - 1;
  }
  std::vector<RawBounds<T>> bounds(layers.size());
  for (int64_t i = first; i <= last;) {
    const int x = canvas.column(static_cast<double>(i));
    const int64_t next = canvas.nextColumnStart(i, last);
    if (x >= 0 && x < canvas.width()) {
      // The painted rows are [above, zero - 1] and [zero + 1, below]; the
      // values from lo to hi fall in rows above..below.
      SideRuns up(canvas, x), down(canvas, x);
      int above = zero, below = zero;
      double lo = 0, hi = 0;
      bool boundsStale = true;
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
        const int r = canvas.row(y);
        if (r < above) {
          up.add(r, above - 1, colour);
          above = r;
        } else if (r > below) {
          down.add(below + 1, r, colour);
          below = r;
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
        if (const int64_t ahead = 2 * next - i + (next - 1 - k); ahead <= last) {
          for (const ColumnHistogram<T>& layer : layers) {
            if (ahead <= layer.last) _mm_prefetch(reinterpret_cast<const char*>(layer.values + ahead), _MM_HINT_T0);
          }
        }
#endif
        if (k <= blocksUpTo) {
          if (boundsStale) {
            for (size_t l = 0; l < layers.size(); ++l) bounds[l] = rawBounds(layers[l], lo, hi);
            boundsStale = false;
          }
          mask = 0;
          for (size_t l = 0; l < layers.size(); ++l) {
            mask |= outsideMask(layers[l].values + from, k - from + 1, bounds[l].lo, bounds[l].hi);
          }
        }
        while (mask != 0) {
          const int bit = std::bit_width(mask) - 1;
          mask &= ~(uint32_t{1} << bit);
          for (size_t l = layers.size(); l-- > 0;) visit(from + bit, layers[l]);
        }
        k = from - 1;
      }
      up.flush();
      down.flush();
    }
    if (!pass.steps(next - i)) return false;
    i = next;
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
