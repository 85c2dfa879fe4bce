#include "paint/fibonacci.h"

#include "chart/chart_view.h"

namespace hv {

void draw_fibo(ChartView& view) {}

}  // namespace hv
