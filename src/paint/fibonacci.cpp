/*
 * Turns the bar pairs in the shared set arrays into horizontal lines on a chart's price pane.
 * draw_fibo walks the started sets and puts each complete pair in order; fiboLines then checks the
 * pair against this chart's bars before it reads a price, and its lines are drawn in the order
 * returned.
 */
#include "paint/fibonacci.h"

#include <utility>

#include "base/price_series.h"
#include "base/variant.h"
#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr Colour kFiboColour = 0xFF00FF;
constexpr float kFiboRatios[5] = {0.141f, 0.382f, 0.5f, 0.618f, 0.859f};

}  // namespace

std::vector<FiboLine> fiboLines(const PriceSeries& bars, int32_t p1, int32_t p2, double lastVisibleBar) {
  if (p1 < 1 || p1 > p2 || p2 > bars.numBars()) return {};
  // The negated test also gives no lines when the bar position is NaN.
  if (!(p1 < lastVisibleBar)) return {};
  const auto i1 = static_cast<size_t>(p1), i2 = static_cast<size_t>(p2);
  const int32_t h1 = bars.high[i1], h2 = bars.high[i2], l1 = bars.low[i1], l2 = bars.low[i2];
  // With highs 200 then 150 and a second low of 100, a is 200 and b is 100, so ratio 0.382 gives
  // about 161.8. On equal highs both ends are lows.
  const double a = h1 > h2 ? h1 : l1;
  const double b = h2 > h1 ? h2 : l2;
  const double x1 = p1, x2 = p2 < lastVisibleBar ? p2 : lastVisibleBar;
  std::vector<FiboLine> lines;
  lines.push_back({x1, x2, static_cast<float>(h1 > h2 ? h1 : h2)});
  lines.push_back({x1, x2, static_cast<float>(l1 < l2 ? l1 : l2)});
  for (float r : kFiboRatios) lines.push_back({x1, x2, static_cast<float>(a + static_cast<double>(r) * (b - a))});
  return lines;
}

void draw_fibo(ChartView& view) {
  if (!view.doc || PointEntryStep <= 0) return;
  Surface* pane = view.InnerWindow[1];
  if (!pane) return;
  paintGuarded(view, "Chart: draw_fibo", [&] {
    const ChartDocument& doc = *view.doc;
    const double lastVisible = CDbl(doc.ppv[ppv::LastVisibleBar]);
    const int32_t sets = PointEntryStep < 10 ? PointEntryStep : 10;
    for (size_t k = 1; k <= static_cast<size_t>(sets); ++k) {
      // A set still being entered has a point missing: it shows once both
      // are given.
      if (FiboPoint1Bars[k] == 0 || FiboPoint2Bars[k] == 0) continue;
      // fiboLines returns nothing when p1 > p2, so the order must be settled before the call.
      if (FiboPoint1Bars[k] > FiboPoint2Bars[k]) std::swap(FiboPoint1Bars[k], FiboPoint2Bars[k]);
      for (const FiboLine& l : fiboLines(doc.series, FiboPoint1Bars[k], FiboPoint2Bars[k], lastVisible))
        pane->Line(l.x1, l.y, l.x2, l.y, kFiboColour);
    }
  });
}

}  // namespace hv
