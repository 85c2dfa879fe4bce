// The mouse in a chart's panes (InnerWindow 1..6) and date strip
// (InnerWindow 0): the zoom box of the frame's zoom-box tool, dragging with
// the left button (shifting the visible bars sideways or a pane's value
// range up and down; with a modifier key held at the press, stretching
// either), the cross hairs of the cross-hair tool, the status-bar read-out,
// and which pop-up menu the right button opens.
//
// The handlers work on the chart's view: they read the panes' scales (x in
// bars, bar i centred on x = i; y in the pane's values, ScaleHeight
// negative), change the visible range (items 42 and 45) and the value
// ranges, draw XOR outlines and cross hairs straight onto the panes, and
// raise the deferred-drawing flags. They never draw a pane and never yield:
// the window's redraw timer does the drawing, and a shift of the visible
// bars leaves its recalculation to that timer too (NewZoomPending), so that
// any number of moves between two drawings costs one recalculation.
//
// Every quotient is taken in double precision; a step whose divisor is not
// positive (a pane never painted, a pane without height) or whose result is
// not finite changes nothing, and the first visible bar never goes below 1.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/chart_view.h"
#include "interaction/bottom_toolbar.h"

namespace hv {

// The frame toolbar's tools as they stand at the event.
struct ToolModes {
  bool zoomBox = false;
  bool crossHair = false;
};

// Mouse pointers of a pane.
enum class PanePointer { Default, Arrow, Cross, SizeNS, SizeWE, Wait, SizeAll };

// The pop-up menu a right press opens.
enum class PanePopup { None, Date, Vertical, Chart };

struct PaneMouseEvent {
  int index = 0;     // 0 the date strip, 1..6 the panes by kind
  int button = 0;    // press and release: 1 left, 2 right, 4 middle; move:
                     // the buttons held (1 the left alone, 0 none)
  bool shift = false;  // a modifier key is held
  float x = 0, y = 0;  // in the pane's scale
};

// What a chart keeps between the events.
struct PaneMouse {
  // The zoom box, horizontal in bars and vertical in the pane's values.
  float DragStartX = 0, DragEndX = 0, DragStartY = 0, DragEndY = 0;
  // A press started a box and no outline is drawn yet.
  bool DragActive = false;
  // The pane the box was started in (0 none), and the outline on screen:
  // drawn while the pane's ClearCount was boxClearCount. A pane drawn
  // afresh (a reload, a resize) has lost the outline, and nothing erases
  // it then.
  int boxPane = 0;
  bool boxDrawn = false;
  uint64_t boxClearCount = 0;
  // The drag armed by the left press.
  bool PanHorizontal = false, PanVertical = false, PanStretch = false;
  float PanPressX = 0, PanPressY = 0, PressFractionY = 0;
  int32_t PanBarSpan = 0;
  float PanValueRange = 0, PanValueTop = 0, PanScaleTop = 0, PanScaleHeight = 0;
  // The pane last under the mouse, and the pane of the last right press
  // on the bar area (the target of the pane pop-up's commands).
  int32_t MouseWindowIndex = 0;
  int32_t ClickedWindowIndex = 0;
};

struct PanePressResult {
  std::optional<PanePointer> pointer;
  PanePopup popup = PanePopup::None;
};

struct PaneMoveResult {
  PanePointer pointer = PanePointer::Arrow;
  // The radar shows cross hairs: it takes the cross pointer too.
  bool radarCrossHairs = false;
  // Flags were raised: the window's redraw timer must run.
  bool redraw = false;
};

// InnerWindow_MouseDown. Errors go to the caller ("Chart:
// InnerWindow_MouseDown").
PanePressResult paneMouseDown(ChartView& view, PaneMouse& m, const ToolModes& tools, const PaneMouseEvent& e);

// InnerWindow_MouseMove without the data and broker windows, which the
// window feeds itself while no button is held. Errors go to the caller,
// which ends the event silently.
PaneMoveResult paneMouseMove(ChartView& view, PaneMouse& m, const ToolModes& tools, PaneMouseEvent e);

// InnerWindow_MouseUp up to the zoom: erases the outline while it is on
// screen and answers the bars the box spans when they are four or more
// (the window then calls zoomToBars with the hourglass showing).
std::optional<VisibleRange> paneMouseUp(ChartView& view, PaneMouse& m, const ToolModes& tools,
                                        const PaneMouseEvent& e);

// The zoom of a released box: the range, every picture's redraw and the
// radar's box, Sys_OV_NewZoomSelection, and the signals of the new range
// when its last bar's row is still uncomputed.
void zoomToBars(ChartView& view, const VisibleRange& bars);

}  // namespace hv
