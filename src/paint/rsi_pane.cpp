/*
 * Draws the RSI pane: level lines at 80 and 20, then the RSI series as segments joining
 * neighbouring bars of the visible range. A crowded view is drawn through a pixel canvas and its
 * steps are counted together, while a sparse one is drawn and counted segment by segment. A false
 * result means that the pass asked to stop.
 */
#include <algorithm>

#include "base/variant.h"
#include "paint/column_canvas.h"
#include "paint/histogram.h"
#include "paint/pixel_columns.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool DrawRSIPane(PaintPass& pass, Surface& pane) {
  const PPV& ppv = pass.doc().ppv;
  const std::vector<float>& rsi = pass.doc().indicators.RSI;
  const double x1 = CDbl(ppv[ppv::FirstVisibleBar]), x2 = CDbl(ppv[ppv::LastVisibleBar]);
  const InkPolicy& ink = pass.ink();
  const Colour levels = ink.levelInk(paneColourItem(ppv, ppv::PPVOVEOBeforeColor));
  levelLine(pane, x1, x2, 80, levels, ink.rsiLevelStyle);
  levelLine(pane, x1, x2, 20, levels, ink.rsiLevelStyle);
  const Colour c = ink.settingInk(paneColourItem(ppv, ppv::PPVOVEOAfterColor));
  // A segment ends at bar i and starts at i - 1, so with first visible bar 3 the line starts at
  // value 8.
  const int64_t first = std::max<int64_t>(CLng(ppv[ppv::FirstVisibleBar]), 9);
  const int64_t last = CLng(ppv[ppv::LastVisibleBar]);
  // Paper doubles the whole line with the rising bars' switch.
  const int width = pane.DrawWidth();
  const bool doubled = ink.rsiDoubled && ppvSwitchOn(ppv[ppv::PPVDoubleGreen]);
  if (doubled) pane.setDrawWidth(2 * width);
  // The destructor puts the pen width back on the early returns too.
  struct Restore {
    Surface& pane;
    int width;
    bool on;
    ~Restore() {
      if (on) pane.setDrawWidth(width);
    }
  } restore{pane, width, doubled};
  if (first > last) return true;
  // These are the lowest and highest indexes the drawing reads.
  seriesAt(rsi, first - 1);
  seriesAt(rsi, last);
  if (denseColumnsApply(pane, static_cast<int32_t>(first), static_cast<int32_t>(last))) {
    PixelCanvas canvas(pane);
    canvas.polyline(rsi, first - 1, last, c);
    canvas.flush();
    return pass.steps(last - first + 1);
  }
  for (int64_t i = first; i <= last; ++i) {
    const auto k = static_cast<size_t>(i);
    pane.Line(static_cast<double>(i - 1), rsi[k - 1], static_cast<double>(i), rsi[k], c);
    if (!pass.step()) return false;
  }
  return true;
}

}  // namespace hv
