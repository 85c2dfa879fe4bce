#include "paint/histogram.h"

#include "base/runtime_error.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "paint/column_canvas.h"
#include "paint/paint_pass.h"
#include "paint/pixel_columns.h"

namespace hv {

Colour paneColourItem(const PPV& ppv, int item) { return static_cast<Colour>(CLng(ppv[item])); }

float seriesAt(const std::vector<float>& v, int64_t i) {
  if (i < 0 || static_cast<uint64_t>(i) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(i)];
}

void levelLine(Surface& pane, double x1, double x2, double y, Colour colour) { pane.Line(x1, y, x2, y, colour); }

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

bool drawHistogram(PaintPass& pass, Surface& pane, const std::vector<float>& s, int64_t first, int64_t last,
                   const HistogramStyle& style) {
  if (first > last) return true;
  // Both ends checked once, so the loop reads only inside the series.
  seriesAt(s, first - 1);
  seriesAt(s, last);
  if (denseHistogramApplies(pane, first, last, style)) {
    PixelCanvas canvas(pane);
    const float* v = s.data();
    const bool done = drawZeroAnchoredBars(
        pass, canvas, first, last, 1,
        [&](int64_t i, int, double& y) {
          y = style.sign * v[i];
          return true;
        },
        [&](int64_t i, int) { return v[i] > v[i - 1] ? style.rising : style.falling; },
        [&](int64_t a, int64_t b, double& lo, double& hi) {
          float l, h;
          if (!rangeOf(v + a, b - a + 1, l, h)) return false;
          lo = style.sign > 0 ? l : -h;
          hi = style.sign > 0 ? h : -l;
          return true;
        });
    canvas.flush();
    return done;
  }
  for (int64_t i = first; i <= last; ++i) {
    histogramBar(pane, s, i, style);
    if (!pass.step()) return false;
  }
  return true;
}

}  // namespace hv
