#include <algorithm>
#include <utility>

#include "base/variant.h"
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

// The upper histogram reaches 5 bars past the last visible bar, the lower
// one 3, as far as the right margin shows.
bool DrawGatorPane(PaintPass& pass, Surface& pane) {
  const ChartDocument& doc = pass.doc();
  const InkPolicy& ink = pass.ink();
  const int32_t barWidth = pane.DrawWidth();
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const int64_t firstItem = CLng(ppv[ppv::FirstVisibleBar]), last45 = CLng(ppv[ppv::LastVisibleBar]);
  const int64_t margin = CLng(ppv[ppv::RightMargin]);
  // The screen's zero line runs on under the bars in the margin; the page's
  // spans the visible bars.
  const double zeroEnd = ink.gatorZeroToMargin
                             ? CDbl(ppv[ppv::LastVisibleBar]) + (margin <= 5 ? CDbl(ppv[ppv::RightMargin]) : 5.0)
                             : CDbl(ppv[ppv::LastVisibleBar]);
  levelLine(pane, CDbl(ppv[ppv::FirstVisibleBar]), zeroEnd, 0, ink.zeroLineColour);
  const bool doubled = ppvSwitchOn(ppv[ppv::PPVDoubleGreen]);
  auto inkOf = [&](int item) { return ink.settingInk(paneColourItem(ppv, item)); };
  const HistogramStyle upper{inkOf(ppv::PPVOVAligUI), inkOf(ppv::PPVOVAligUD), barWidth, doubled};
  const HistogramStyle lower{inkOf(ppv::PPVOVAligLI), inkOf(ppv::PPVOVAligLD), barWidth, doubled, -1};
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
    const ColumnHistogram<float> layers[] = {
        {ind.AligUp.data(), upper.sign, last45 + 5, upper.rising, upper.falling},
        {ind.AligDn.data(), lower.sign, last45 + 3, lower.rising, lower.falling},
    };
    return drawColumnHistograms(pass, pane, first, last, layers);
  }
  for (int64_t i = first; i <= last; ++i) {
    if (i <= last45 + 5) histogramBar(pane, ind.AligUp, i, upper);
    if (i <= last45 + 3) histogramBar(pane, ind.AligDn, i, lower);
    if (!pass.step()) return false;
  }
  return true;
}

}  // namespace hv
