// The chart's deferred drawing: event handlers only raise the pending flags
// of a ChartView; the window's 10 ms timer asks nextRedrawTask which single
// task to perform on this tick, in a fixed order of priority, and runs it.
// Layout tasks come before any painting, so panes are painted once at their
// final size; the box of the visible range on the radar is the last task of
// every complete redraw.
#pragma once

#include <cstdint>

#include "chart/chart_view.h"

namespace hv {

inline constexpr int32_t kPending = -1;

enum class RedrawTask {
  Idle,        // nothing pending
  DateStrip,   // DrawDates; a complete re-layout and redraw is now pending too
  Background,  // place the pane container, bottom toolbars and radar
  RadarFrame,  // the frame around the radar
  Arrange,     // lay out date strip, title bars and panes
  Borders,     // frames, title bars and bottom toolbars
  Panes,       // remove the cross hairs, set the caption, DrawChartWindows
  Radar,       // DrawRadar, then RadarPending is cleared
  RadarBox,    // the visible-range box, then RadarBoxPending is cleared
};

// What a tick needs of the window besides the view.
struct RedrawTickInput {
  // The date strip is shown and item 20 asks for it.
  bool dateStripShown = false;
  // Width of the date strip in pixels (the bar-width class measures bars
  // on it).
  int dateStripWidth = 0;
};

// Chooses this tick's task, clears the flag of a layout task (the painters
// clear the pane and strip flags, the window the radar flags after drawing)
// and, on the way, updates BarWidthClass, raising every pane's redraw when it
// changed. Flags of panes 1..item 46.
RedrawTask nextRedrawTask(ChartView& view, const RedrawTickInput& input);

// The line-width class 1..16 of the panes for a date strip `stripWidth`
// pixels wide: from the screen width of one bar slot (visible bars plus the
// right margin) times the thickness factor (item 57) / 5; 1 unless item 55
// is 1. A slot count below 1 counts as 1.
int32_t barWidthClass(const ItemArray& ppv, int stripWidth);

// Deferred drawing is pending: a layout task, a pane redraw or the radar
// (paint requests and the date strip's flags do not count).
bool redrawPending(const ChartView& view);

// A complete redraw: every layout task, every pane, the radar; asks drawing in
// progress to stop.
void requestCompleteRedraw(ChartView& view);

// The number of pane kinds (item 46), at most 6; 0 while unset.
int paneKindCount(const ChartView& view);

}  // namespace hv
