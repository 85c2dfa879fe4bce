#include <algorithm>

#include "base/variant.h"
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool drawOscillatorPane(PaintPass& pass, Surface& pane, const std::vector<float>& s, int64_t b0, int risingItem,
                        int fallingItem) {
  const PPV& ppv = pass.doc().ppv;
  const InkPolicy& ink = pass.ink();
  // The bars' pen is the one the frame set: the chart's bar width on the
  // screen, the page's line width on paper.
  const int32_t barWidth = pane.DrawWidth();
  levelLine(pane, CDbl(ppv[ppv::FirstVisibleBar]), CDbl(ppv[ppv::LastVisibleBar]), 0, ink.zeroLineColour);
  const HistogramStyle style{ink.settingInk(paneColourItem(ppv, risingItem)),
                             ink.settingInk(paneColourItem(ppv, fallingItem)), barWidth,
                             ppvSwitchOn(ppv[ppv::PPVDoubleGreen])};
  const int64_t first = std::max<int64_t>(CLng(ppv[ppv::FirstVisibleBar]), b0);
  const int64_t last = CLng(ppv[ppv::LastVisibleBar]);
  return drawHistogram(pass, pane, s, first, last, style);
}

bool DrawAOPane(PaintPass& pass, Surface& pane) {
  return drawOscillatorPane(pass, pane, pass.doc().indicators.AO, 35, ppv::PPVOVAOIncColor, ppv::PPVOVAODecColor);
}

}  // namespace hv
