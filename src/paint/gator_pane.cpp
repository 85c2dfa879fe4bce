#include <algorithm>
#include <utility>

#include "base/variant.h"
#include "paint/column_canvas.h"
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

// The upper histogram reaches 5 bars past the last visible bar, the lower
// one 3, as far as the right margin shows.
bool DrawGatorPane(PaintPass& pass, Surface& pane) {
  const ChartView& view = pass.view();
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const int64_t firstItem = CLng(ppv[ppv::FirstVisibleBar]), last45 = CLng(ppv[ppv::LastVisibleBar]);
  const int64_t margin = CLng(ppv[ppv::RightMargin]);
  const double zeroEnd = CDbl(ppv[ppv::LastVisibleBar]) + (margin <= 5 ? CDbl(ppv[ppv::RightMargin]) : 5.0);
  levelLine(pane, CDbl(ppv[ppv::FirstVisibleBar]), zeroEnd, 0, kZeroLineColour);
  const bool doubled = ppvSwitchOn(ppv[ppv::PPVDoubleGreen]);
  const HistogramStyle upper{paneColourItem(ppv, ppv::PPVOVAligUI), paneColourItem(ppv, ppv::PPVOVAligUD),
                             view.BarWidthClass, doubled};
  const HistogramStyle lower{paneColourItem(ppv, ppv::PPVOVAligLI), paneColourItem(ppv, ppv::PPVOVAligLD),
                             view.BarWidthClass, doubled, -1};
  const int64_t first = firstItem == 1 ? 2 : firstItem;
  const int64_t last = std::min<int64_t>(last45 + margin, static_cast<int64_t>(ind.AligUp.size()) - 1);
  if (first <= last && denseHistogramApplies(pane, first, last, upper)) {
    // Each series checked at both ends of what is drawn of it, so the
    // drawing reads only inside them.
    for (const auto& [v, reach] : {std::pair{&ind.AligUp, 5}, std::pair{&ind.AligDn, 3}}) {
      if (first > last45 + reach) continue;
      seriesAt(*v, first - 1);
      seriesAt(*v, std::min(last, last45 + reach));
    }
    const float* up = ind.AligUp.data();
    const float* down = ind.AligDn.data();
    PixelCanvas canvas(pane);
    const bool done = drawZeroAnchoredBars(
        pass, canvas, first, last, 2,
        [&](int64_t i, int layer, double& y) {
          if (layer == 0) {
            y = upper.sign * up[i];
            return i <= last45 + 5;
          }
          y = lower.sign * down[i];
          return i <= last45 + 3;
        },
        [&](int64_t i, int layer) {
          const float* v = layer == 0 ? up : down;
          const HistogramStyle& style = layer == 0 ? upper : lower;
          return v[i] > v[i - 1] ? style.rising : style.falling;
        },
        [&](int64_t a, int64_t b, double& lo, double& hi) {
          // Blocks where both histograms are drawn (the lower one reaches
          // less far into the margin).
          float ul, uh, dl, dh;
          if (b > last45 + 3 || !rangeOf(up + a, b - a + 1, ul, uh) || !rangeOf(down + a, b - a + 1, dl, dh)) {
            return false;
          }
          lo = std::min(upper.sign > 0 ? ul : -uh, lower.sign > 0 ? dl : -dh);
          hi = std::max(upper.sign > 0 ? uh : -ul, lower.sign > 0 ? dh : -dl);
          return true;
        });
    canvas.flush();
    return done;
  }
  for (int64_t i = first; i <= last; ++i) {
    if (i <= last45 + 5) histogramBar(pane, ind.AligUp, i, upper);
    if (i <= last45 + 3) histogramBar(pane, ind.AligDn, i, lower);
    if (!pass.step()) return false;
  }
  return true;
}

}  // namespace hv
