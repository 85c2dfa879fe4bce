/*
 * Paints the visible bars' volumes as vertical strokes standing on a zero line, all in one ink.
 * When strokes are dense enough the shared column histogram draws them, otherwise a plain loop
 * does. Either way an abort gives false and the closing yield is skipped.
 */
#include <algorithm>

#include "base/variant.h"
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool DrawVolumePane(PaintPass& pass, Surface& pane) {
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const int64_t first = CLng(ppv[ppv::FirstVisibleBar]), last = CLng(ppv[ppv::LastVisibleBar]);
  const InkPolicy& ink = pass.ink();
  levelLine(pane, CDbl(ppv[ppv::FirstVisibleBar]), CDbl(ppv[ppv::LastVisibleBar]), 0, ink.zeroLineColour,
            ink.volumeZeroStyle);
  const Colour c = ink.settingInk(paneColourItem(ppv, ppv::PPVOVVolColor));
  const std::vector<int32_t>& volume = doc.series.volume;
  // The loop reads volume unchecked, so both ends are tested first: with 100 volumes, last = 100
  // raises, while an empty range passes.
  if (first <= last && (first < 0 || static_cast<uint64_t>(last) >= volume.size())) raise(err::SubscriptOutOfRange);
  if (denseHistogramApplies(pane, first, last, HistogramStyle{c, c, pane.DrawWidth(), false})) {
    const ColumnHistogram<int32_t> bars{volume.data(), 1, last, c, c};
    if (!drawColumnHistograms(pass, pane, first, last, {&bars, 1})) return false;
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
