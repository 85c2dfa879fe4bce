// The panes' vertical date grid: dotted lines at the bars where the date
// strip's labelled periods begin, so that its boundaries continue up through
// the panes. The strip stores the list when it draws (DrawDates); the pane
// painter asks for the lines of each pane.
#pragma once

#include <cstdint>

#include "dateaxis/period_boundaries.h"

namespace hv {

struct ChartView;
class Surface;

// The grid's lines on s in its fore colour: one dotted line per bar of the
// list (elements 1 to its count) from y = top to y = bottom, with a
// one-pixel copy pen; the line style is solid again after them. The pen
// width and mode stay as set. The panes' grid and the printed page's.
void drawGridLines(Surface& s, const BoundaryList& list, double top, double bottom);

// Replaces the chart's stored grid with list (none: no grid), recorded with
// the visible range and data generation it belongs to. Nothing is stored
// while ShowVerticalGrid (item 37) is 0.
void storeVerticalGrid(ChartView& view, const BoundaryList* list, int firstVisible, int lastVisible);

// Draws the stored grid in pane 1..6 (InnerWindow[pane]), after the pane's
// scale is set: one dotted line per bar, in ColorVerticalGrid (item 38), a
// one-pixel copy pen, over the pane's whole scale height; the line style is
// then solid again, the colour, width and mode stay as set. Draws nothing
// while ShowVerticalGrid is 0, when no grid was stored, or when the chart's
// visible range or data differ from the stored grid's (the strip has not
// been drawn for them). Yields to the event loop before and after, and
// stops at once when the window has gone. Errors end the call silently.
void DrawVerticalGrid(ChartView& view, int pane);

}  // namespace hv
