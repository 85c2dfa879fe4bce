/*
 * Cuts the chart's background picture into bands, one for each shown pane, by summing pane heights
 * in display order.
 */
#include "paint/background.h"

#include "base/runtime_error.h"
#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "chart/inner_window_layout.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

namespace {

// Raises the program's own subscript error instead of reading outside the vector.
template <typename T>
T at(const std::vector<T>& v, int64_t i) {
  if (i < 0 || static_cast<uint64_t>(i) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(i)];
}

}  // namespace

// An index missing from the order gets the sum of all shown panes.
double backgroundShareAbove(const InnerWindowLayout& layout, int32_t index) {
  double s = 0;
  for (int p = 1; p <= kIWCount; ++p) {
    const int32_t k = at(layout.IWDisplayOrder, p);
    if (k == index) break;
    if (at(layout.IWVisible, k) != 0) s += at(layout.IWHeight, k);
  }
  return s;
}

void BgImg(ChartView& view, int32_t index) {
  if (!view.doc) return;
  paintGuarded(view, "Chart: BgImg", [&] {
    if (index < 1 || index > kIWCount) raise(err::SubscriptOutOfRange);
    Surface* surface = view.InnerWindow[static_cast<size_t>(index)];
    if (!surface) return;
    Surface& pane = *surface;
    // Set before the early returns below, so a hidden pane changes scale too.
    pane.setScaleMode(scalemode::Pixel);
    const InnerWindowLayout& layout = view.doc->layout;
    const double s = backgroundShareAbove(layout, index);
    if (at(layout.IWVisible, index) == 0) return;
    const Picture& pic = view.BGPic;
    if (pic.empty()) return;
    const double h = pic.height;
    // With shares of 0.5 above and 0.25 for this pane, a 400 pixel high picture gives rows from
    // 200, 100 high.
    pane.PaintPicture(pic, pane.ScaleLeft(), pane.ScaleTop(), pane.ScaleWidth(), pane.ScaleHeight(), 0, s * h,
                      pic.width, at(layout.IWHeight, index) * h);
  });
}

}  // namespace hv
