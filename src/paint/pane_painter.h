// The pane painter: each call sets the window caption and paints at most one
// pane, the first of price, volume, AO, AC, gator oscillator and RSI whose
// redraw or repaint is pending, then clears that pane's two flags. The
// chart's redraw timer calls it again while panes are pending, so a chart is
// painted pane by pane, one per tick.
//
// Every pane goes through one frame: clear (full redraw only), background
// picture, horizontal scale, and, for a shown pane with a value range, the
// vertical scale with 6 % margins, the value axis, the vertical date grid,
// the series, the multiplier notes; then the title. Drawing loops yield
// every 26 steps; AbortRedraw found set after a yield ends the call and
// leaves the pane pending, to be painted again from the start.
#pragma once

#include <optional>

#include "chart/chart_view.h"
#include "chart/ppv.h"

namespace hv {

// The two horizontal scales every pane shares, in bars. The axis scale puts
// the visible bars and the right margin over the date strip's W pixels, with
// 52 pixels of room for each shown value scale; the series scale squeezes
// the same bars into W x W / (W + 104) pixels while the signal ladder is
// shown (item 61 is 1), leaving about 104 pixels free at the right.
struct HorizontalScales {
  float axisLeft = 0, axisWidth = 0, seriesLeft = 0, seriesWidth = 0;
};
// Nothing for a strip without width.
std::optional<HorizontalScales> horizontalScales(const PPV& ppv, int stripWidthPixels);

// Paints the first pending pane of the chart. Errors are reported once per
// chart ("Chart: DrawChartWindows") and leave the pane pending.
void DrawChartWindows(ChartView& view);

}  // namespace hv
