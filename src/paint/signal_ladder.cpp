#include "paint/signal_ladder.h"

#include "chart/chart_view.h"
#include "platform/surface.h"

namespace hv {

void Sys_OV_DrawCurrentSignals(ChartView& view, Surface& pane) {}

}  // namespace hv
