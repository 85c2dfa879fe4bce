// The date strip under a chart's panes (InnerWindow[0]): the dates of the
// visible bars, labelled as finely as the strip's width allows, and the
// boundary list that the panes draw as their vertical grid.
#pragma once

#include <cstdint>

#include "chart/chart_view.h"
#include "dateaxis/boundary_lists.h"
#include "dateaxis/period_boundaries.h"

namespace hv {

// What a chart keeps between drawings of its strip (ChartView::dateAxisCache).
struct DateAxisCache {
  // The visible range's lists; rebuilt when an item of the property vector,
  // the visible range, the right margin or the data (generation or bar
  // count) changed since the last build.
  PeriodBoundaryLists lists;
  uint64_t listsGeneration = 0;
  int listsBars = 0;
  // Every boundary of the whole series: rebuilt only for new data or a new
  // bar period, so that a zoom or scroll only cuts the visible range out.
  BoundaryIndex index;
  bool indexBuilt = false;
  uint64_t indexGeneration = 0;
  int indexBars = 0;
  size_t indexUnits = 0;  // how many units the bar period fills
};

// Draws the strip: rebuilds the boundary lists when needed, scales the strip
// (x in bars: bar b centred on x = b, the left edge at the first visible bar
// - 0.5; y in pixels from the top), chooses the label style, gives the strip
// its height (also written to DateStripHeight for the window's layout), draws
// the style's labels, stores the vertical grid, writes DateScaleA and
// DateScaleB and clears the strip's pending flags.
//
// The strip is scaled so that its bars stand under the panes' bars: the
// visible bars and the right margin fill the whole strip, or w * w / (w +
// 104) of its w pixels while the current-signal ladder is shown (item 61).
// A strip lower than 9 pixels is first made 25 pixels high.
//
// Bad input (no width, a visible range outside 1..NumBars, first after
// last) and any run-time error draw nothing more, clear the pending flags and
// the stored grid, and are reported once per chart as "Chart: DrawDates".
void DrawDates(ChartView& view);

// The whole series' boundary index for new data, built ahead of the first
// drawing: it reads the document's dates, bar count and bar period only, so
// it may be built on a helper thread while the chart works out the rest. A
// failure leaves it unbuilt (the drawing then builds it and reports).
struct PreparedBoundaryIndex {
  BoundaryIndex index;
  bool built = false;
  int bars = 0;
  size_t units = 0;
};
void prepareBoundaryIndex(const ChartDocument& doc, PreparedBoundaryIndex& out) noexcept;
// Hands a built index to the view's cache as that of its data generation now.
void adoptBoundaryIndex(ChartView& view, PreparedBoundaryIndex&& prepared);

}  // namespace hv
