// The current-signal ladder: the entry stops of the last visible bar,
// written in the room right of the price pane's margin that the pane
// painter leaves while item 61 is 1.
#pragma once

namespace hv {

struct ChartView;
class Surface;

// Draws into the price pane, whose series scale the caller has set.
// Errors are reported as "Chart: Sys_OV_DrawCurrentSignals".
void Sys_OV_DrawCurrentSignals(ChartView& view, Surface& pane);

}  // namespace hv
