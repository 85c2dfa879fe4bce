// The chart's background picture, stretched over the chart and shown in
// each pane's band of it.
#pragma once

#include <cstdint>

namespace hv {

struct ChartView;

// Paints pane kind index's band of the background picture into that pane.
// Errors are reported as "Chart: BgImg".
void BgImg(ChartView& view, int32_t index);

}  // namespace hv
