/*
 * Picks one drawing task per call from a ChartView's pending flags, in a fixed order of priority.
 * Slot 0 of the flag arrays is the date strip and slots 1 up to the pane count are the panes. A
 * strip that needs drawing raises the layout flags and the panes' redraw flags as well, so the
 * calls that follow work through the layout before they reach the panes.
 */
#include "chart/redraw_scheduler.h"

#include <algorithm>

#include "base/variant.h"
#include "chart/ppv.h"

namespace hv {

namespace {

bool set(int32_t flag) { return flag != 0; }

void raisePanes(ChartView& v, int count) {
  for (int k = 1; k <= count; ++k) v.IWRedrawPending[static_cast<size_t>(k)] = kPending;
}

}  // namespace

int paneKindCount(const ChartView& v) {
  if (!v.doc || v.doc->ppv.count() < ppv::PaneKindCount) return 0;
  const double n = Val(v.doc->ppv[ppv::PaneKindCount]);
  return std::clamp(static_cast<int>(n), 0, kIWCount);
}

int32_t barWidthClass(const ItemArray& p, int stripWidth) {
  if (!ppvSwitchOn(p[ppv::PPVUseThickLines])) return 1;
  // The slots across the strip: the visible bars plus the right margin. The
  // margin and the thickness are read as the numbers their texts begin with:
  // a stored "5x" must not stop every redraw tick with a type mismatch.
  double slots = CDbl(p[ppv::LastVisibleBar]) + Val(p[ppv::RightMargin]) - CDbl(p[ppv::FirstVisibleBar]);
  if (slots < 1) slots = 1;
  // With bars 100 to 195 visible and a margin of 5 there are 100 slots; a strip of 800 pixels
  // gives 8 per slot. Thickness 5 leaves x at 8 and class 1, thickness 10 gives 16 and class 2.
  const float x = static_cast<float>(static_cast<float>(stripWidth / slots) * Val(p[ppv::PPVChartThickness]) / 5.0);
  static constexpr float kBounds[] = {10, 40, 90, 130, 170, 250, 350, 500, 750, 1000, 1500, 2500, 3500, 5000, 7500};
  int32_t cls = 1;
  for (float bound : kBounds) {
    if (x <= bound) return cls;
    ++cls;
  }
  return 16;
}

RedrawTask nextRedrawTask(ChartView& v, const RedrawTickInput& in) {
  const int count = paneKindCount(v);
  if (in.dateStripShown && (set(v.IWRedrawPending[0]) || set(v.IWPaintPending[0]))) {
    // The strip's own flags stay up for its painter to clear; until they are down and while the
    // strip is shown, the next call answers DateStrip again.
    v.BackgroundPending = v.RadarFramePending = v.ArrangePending = v.BordersPending = kPending;
    raisePanes(v, count);
    return RedrawTask::DateStrip;
  }
  if (set(v.BackgroundPending)) {
    v.BackgroundPending = 0;
    return RedrawTask::Background;
  }
  if (set(v.RadarFramePending)) {
    v.RadarFramePending = 0;
    return RedrawTask::RadarFrame;
  }
  if (set(v.ArrangePending)) {
    v.ArrangePending = 0;
    return RedrawTask::Arrange;
  }
  if (set(v.BordersPending)) {
    v.BordersPending = 0;
    return RedrawTask::Borders;
  }
  // Compared only once the layout flags are down, and before the pane loop, so that a changed
  // class is served as Panes on this same call.
  if (v.doc) {
    const int32_t cls = barWidthClass(v.doc->ppv, in.dateStripWidth);
    if (cls != v.BarWidthClass) {
      raisePanes(v, count);
      v.BarWidthClass = cls;
    }
  }
  for (int k = 1; k <= count; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (set(v.IWPaintPending[i]) || set(v.IWRedrawPending[i])) {
      v.AbortRedraw = 0;
      return RedrawTask::Panes;
    }
  }
  if (v.RadarPending == kPending) return RedrawTask::Radar;
  if (v.RadarBoxPending == kPending) return RedrawTask::RadarBox;
  return RedrawTask::Idle;
}

bool redrawPending(const ChartView& v) {
  if (set(v.BackgroundPending) || set(v.RadarFramePending) || set(v.ArrangePending) || set(v.BordersPending))
    return true;
  const int count = paneKindCount(v);
  for (int k = 1; k <= count; ++k)
    if (set(v.IWRedrawPending[static_cast<size_t>(k)])) return true;
  return set(v.RadarPending) || set(v.RadarBoxPending) || set(v.NewZoomPending);
}

void requestCompleteRedraw(ChartView& v) {
  v.BackgroundPending = v.ArrangePending = v.BordersPending = kPending;
  for (size_t k = 1; k < v.IWRedrawPending.size(); ++k) v.IWRedrawPending[k] = kPending;
  v.AbortRedraw = kPending;
  v.RadarPending = kPending;
}

}  // namespace hv
