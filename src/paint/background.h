// The chart's background picture, stretched over the chart and shown in
// each pane's band of it.
#pragma once

#include <cstdint>

namespace hv {

struct ChartView;
struct InnerWindowLayout;

// The share of the chart's height taken by the shown panes above pane kind
// index in the display order: where its band of the picture begins.
double backgroundShareAbove(const InnerWindowLayout& layout, int32_t index);

// Paints pane kind index's band of the background picture into that pane:
// the picture's full width, and from the share of the shown panes above it
// as much of its height as the pane's share, stretched to the whole pane.
// The pane's scale becomes pixels. A hidden pane, or a chart without a
// picture, gets nothing drawn. Errors are reported as "Chart: BgImg".
void BgImg(ChartView& view, int32_t index);

}  // namespace hv
