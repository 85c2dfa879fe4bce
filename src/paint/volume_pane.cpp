#include <algorithm>

#include "base/variant.h"
#include "paint/column_canvas.h"
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool DrawVolumePane(PaintPass& pass, Surface& pane) {
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const int64_t first = CLng(ppv[ppv::FirstVisibleBar]), last = CLng(ppv[ppv::LastVisibleBar]);
  levelLine(pane, CDbl(ppv[ppv::FirstVisibleBar]), CDbl(ppv[ppv::LastVisibleBar]), 0, kZeroLineColour);
  const Colour c = paneColourItem(ppv, ppv::PPVOVVolColor);
  const std::vector<int32_t>& volume = doc.series.volume;
  if (first <= last && (first < 0 || static_cast<uint64_t>(last) >= volume.size())) raise(err::SubscriptOutOfRange);
  if (denseHistogramApplies(pane, first, last, HistogramStyle{c, c, pane.DrawWidth(), false})) {
    PixelCanvas canvas(pane);
    const bool done = drawZeroAnchoredBars(
        pass, canvas, first, last, 1,
        [&](int64_t i, int, double& y) {
          y = volume[static_cast<size_t>(i)];
          return true;
        },
        [&](int64_t, int) { return c; },
        [&](int64_t a, int64_t b, double& lo, double& hi) {
          const auto [l, h] = std::minmax_element(volume.begin() + a, volume.begin() + b + 1);
          lo = *l;
          hi = *h;
          return true;
        });
    canvas.flush();
    if (!done) return false;
  } else {
    for (int64_t i = first; i <= last; ++i) {
      const double x = static_cast<double>(i);
      pane.Line(x, volume[static_cast<size_t>(i)], x, 0, c);
      if (!pass.step()) return false;
    }
  }
  pass.yieldOnce();
  return !pass.aborted();
}

}  // namespace hv
