#include "dateaxis/vertical_grid.h"

#include <algorithm>

#include "base/variant.h"
#include "chart/chart_view.h"
#include "chart/ppv.h"
#include "platform/surface.h"

namespace hv {

namespace {

// ShowVerticalGrid is off when its numeric value is 0.
bool gridShown(const ChartDocument& doc) { return ppvFlagSet(doc.ppv[ppv::ShowVerticalGrid]); }

bool yieldAndCheck(ChartView& view) { return !view.yieldAndCheck || view.yieldAndCheck(); }

}  // namespace

void drawGridLines(Surface& s, const BoundaryList& list, double top, double bottom) {
  s.setDrawWidth(1);
  s.setDrawMode(drawmode::CopyPen);
  s.setDrawStyle(drawstyle::Dot);
  const size_t n = list.empty() ? 0 : std::min(list.size() - 1, static_cast<size_t>(std::max(list[0], 0)));
  for (size_t i = 1; i <= n; ++i) s.Line(list[i], top, list[i], bottom);
  s.setDrawStyle(drawstyle::Solid);
}

void storeVerticalGrid(ChartView& view, const BoundaryList* list, int firstVisible, int lastVisible) {
  view.VerticalGrid = {};
  if (!list || list->empty() || !view.doc || !gridShown(*view.doc)) return;
  view.VerticalGrid.bars = *list;
  view.VerticalGrid.firstVisible = firstVisible;
  view.VerticalGrid.lastVisible = lastVisible;
  view.VerticalGrid.dataGeneration = view.dataGeneration;
}

void DrawVerticalGrid(ChartView& view, int pane) {
  try {
    if (!view.doc || pane < 1 || pane > 6 || !gridShown(*view.doc)) return;
    if (!yieldAndCheck(view)) return;
    Surface* s = view.InnerWindow[static_cast<size_t>(pane)];
    const ChartView::DateGrid& grid = view.VerticalGrid;
    if (!s || grid.bars.size() <= 1) return;
    // A grid of another visible range or data set would stand at the wrong
    // bars: only the strip's drawing for this range stores a valid one.
    const ChartDocument& doc = *view.doc;
    if (grid.dataGeneration != view.dataGeneration || grid.firstVisible != CLng(doc.ppv[ppv::FirstVisibleBar]) ||
        grid.lastVisible != CLng(doc.ppv[ppv::LastVisibleBar]))
      return;
    s->setForeColor(static_cast<Colour>(ppvColour(doc.ppv[ppv::ColorVerticalGrid])));
    const double top = s->ScaleTop();
    drawGridLines(*s, grid.bars, top, top + s->ScaleHeight());
    yieldAndCheck(view);
  } catch (...) {
    // The grid is an ornament: a failure leaves the pane without it.
  }
}

}  // namespace hv
