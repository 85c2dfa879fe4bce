#include "paint/background.h"

#include "chart/chart_view.h"

namespace hv {

void BgImg(ChartView& view, int32_t index) {}

}  // namespace hv
