// What a painting pass sees of a chart window: its document, the picture
// boxes of its panes, title bars, date strip and radar, and the window-side
// fields that the painters, the date axis and the frame share between calls
// (redraw flags, the abort flag, the yield counter, the price pane's scale).
// The Chart window (chart/ui) owns one per window and fills the surfaces;
// painters read and write it and never see a widget.
//
// The painters are reached through ChartPainters, installed once at start-up
// by the program; a painter not installed draws nothing. Every entry point
// is called inside the chart window's own guard.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_document.h"
#include "platform/picture.h"

namespace hv {

class Surface;
struct DateAxisCache;  // dateaxis/date_strip.h

// A value scale's note that its labels are shown divided by a power of ten
// ("x1000" in a small box at the foot of the scale). The value axis sizes it
// while the scale's font is set; the multiplier drawing paints it after the
// pane's series. Coordinates are in the pane's user scale at sizing time.
struct MultiplierLabel {
  int32_t Show = 0;  // -1 drawn, 0 not
  float LabelFontSize = 0;
  float BoxX1 = 0, BoxY1 = 0, BoxX2 = 0, BoxY2 = 0;
  float TextX = 0, TextY = 0;
  std::string Text;
};

// Where the window placed one picture inside its background, in the
// background's pixels.
struct FrameBox {
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
};

struct ChartView {
  ChartDocument* doc = nullptr;

  // Picture boxes. InnerWindow[0] is the date strip, [1..6] the panes by
  // kind (pane::Price ... pane::RSI); TitleBar[1..6] the title bars above
  // them. Null while a window has not made them (tests may leave some out).
  std::array<Surface*, 7> InnerWindow{};
  std::array<Surface*, 7> TitleBar{};
  Surface* Radar = nullptr;
  // The window's own background (between the panes, behind the toolbars).
  Surface* Background = nullptr;

  // Per pane kind 1..6 (element 0 the date strip): a full redraw (cleared
  // first) or a repaint over the present contents is pending.
  std::array<int32_t, 7> IWRedrawPending{};
  std::array<int32_t, 7> IWPaintPending{};
  // Set by event handlers when the drawing under way has become stale;
  // painters read it after each yield and stop.
  int32_t AbortRedraw = 0;
  // The yield counter that the painters share.
  int32_t DoEventsCounter = 0;
  // Pen width class of bars and series lines (1 to 16).
  int32_t BarWidthClass = 1;
  // Written by the price pane, read by the mouse read-out.
  float PriceScaleA = 0.0f;
  float PriceScaleB = 0.0f;
  // The window caption the painter composed last.
  std::string caption;

  // Grows whenever the document's bars are replaced (load, reload,
  // compression): caches keyed by the data include it.
  uint64_t dataGeneration = 0;

  // --- The window's redraw scheduler (true is -1) ---------------------------
  // Frame tasks pending: place the pane container, toolbars and radar; draw
  // the radar's frame; lay out date strip, title bars and panes; draw the
  // borders, title bars and bottom toolbars.
  int32_t BackgroundPending = 0;
  int32_t RadarFramePending = 0;
  int32_t ArrangePending = 0;
  int32_t BordersPending = 0;
  // The radar overview, and the box of the visible range on it (the last
  // task of every complete redraw).
  int32_t RadarPending = 0;
  int32_t RadarBoxPending = 0;
  // A drag moved the visible range (items 42 and 45): the redraw timer runs
  // Launch_NewZoomSelection once before it draws, however many moves came
  // in between.
  int32_t NewZoomPending = 0;
  // The radar's value range over all bars (fixed-point prices), set by the
  // window whenever the bars change.
  double RadarHigh = 1.0;
  double RadarLow = 0.0;
  // The background picture that the panes show in bands when item 49 is set (BGPic);
  // empty when none is shown or it could not be read.
  Picture BGPic;
  // Height in pixels that DrawDates wants for the date strip (one to three
  // label rows); 0 leaves the window's default.
  int32_t DateStripHeight = 0;

  // Yields to the event loop (through platform/yield) and answers whether
  // the window still stands with the same data; false means: stop at once,
  // touching nothing. Without a window (tests) it only yields.
  std::function<bool()> yieldAndCheck;
  // Whether yieldAndCheck yields only through the installed yield and
  // checks only what running the events can change: with a gated yield
  // (at most once every ~15 ms), a call right after another then finds what
  // that one found, running nothing.
  bool yieldChecksAfterEvents = false;

  // --- Date axis: what the date strip keeps for this chart between drawings.
  // Where the first visible bar's centre and the last visible bar plus the
  // right margin lie, as fractions of the strip's width from its left edge;
  // the mouse read-out over the strip turns x into a bar with them.
  float DateScaleA = 0.0f;
  float DateScaleB = 0.0f;
  // The vertical grid the strip stored last (element 0 the count, 1..n the
  // bars) with the visible range and data it was stored for; the panes draw
  // it only while those still hold. Empty when the strip drew no labels.
  struct DateGrid {
    std::vector<int32_t> bars;
    int32_t firstVisible = 0, lastVisible = 0;
    uint64_t dataGeneration = 0;
  } VerticalGrid;
  // Set once the strip has reported an error: a strip that keeps failing
  // does not report again on every redraw tick.
  bool DateStripErrorReported = false;
  // The boundary lists and their rebuild caches.
  std::shared_ptr<DateAxisCache> dateAxisCache;

  // --- Kept by the pane painter between calls --------------------------------
  // The multiplier notes of the left and right value scale of the pane that
  // was painted last (written by the value axis, drawn after the series).
  MultiplierLabel LeftMultiplierLabel, RightMultiplierLabel;
  // Non-decimal denominators (item 16, as text) already warned about as
  // unknown, so that the warning shows once per chart and value.
  std::vector<std::string> nonDecimalWarned;
  // Trace names of painting errors already reported for this chart: a
  // failing pass is reported once, not on every redraw tick.
  std::vector<std::string> paintErrorsReported;
  // The bars whose signal-table rows hold fill or exit marks, ascending, as
  // the table stood at hitRowsStamp: the price pane's marks visit only these.
  std::vector<int32_t> hitRows;
  SignalTable::Stamp hitRowsStamp;

  // --- Frame: the geometry the window's layout gave the pictures (read by
  // the border, title-bar and radar-frame painters), and the radar's band
  // drag and status text.
  std::array<FrameBox, 7> IWBox{};
  std::array<FrameBox, 7> TitleBox{};
  FrameBox RadarBox, ToolbarLeftBox, ToolbarRightBox;
  bool Minimised = false;
  // The radar's rubber band (radar user units) and whether the box is held
  // back while the left button is down.
  float DragStartX = 0, DragStartY = 0, DragEndX = 0, DragEndY = 0;
  bool DragActive = false;
  bool RadarBoxSuppressed = false;
  // " visible/total " as the radar last wrote it for the status bar.
  std::string VisibleBarCount;
  // Cross hairs now drawn (XOR) in each picture, [0] the date strip and
  // [1..6] the panes by kind: x of the vertical line and y of the
  // horizontal one in that picture's scale (the strip has no horizontal).
  struct CrossHair {
    bool drawn = false;
    float x = 0, y = 0;
  };
  std::array<CrossHair, 7> CrossHairPos{};
  // The frame window's status bar, panels numbered from 1 (2 the visible
  // bars, 3 the bar under the pointer, 4 the price there). The window
  // connects them; left empty, nothing is shown and every panel reads "".
  std::function<std::string(int panel)> statusPanelText;
  std::function<void(int panel, const std::string& text)> setStatusPanelText;
  // The bottom toolbars' buttons (BTBar 0..6, BTArrow 1..6; null where the
  // window has none) and the button of each that carries the hover border
  // (-2 none).
  std::array<Surface*, 7> BTBar{};
  std::array<Surface*, 7> BTArrow{};
  int32_t HoverBTBar = -2;
  int32_t HoverBTArrow = -2;
};

// The painting entry points of a chart window. Each is empty until the
// program installs its painter; calling an empty one does nothing.
struct ChartPainters {
  // Paints the first pending pane (price, volume, AO, AC, gator, RSI) and
  // clears its flags.
  std::function<void(ChartView&)> DrawChartWindows;
  // Draws the date strip (InnerWindow[0]) and stores the vertical grid.
  std::function<void(ChartView&)> DrawDates;
  // Draws the radar overview of the whole history with its visible box.
  std::function<void(ChartView&)> DrawRadar;
  // Draws the window's borders, title-bar frames and caption buttons.
  std::function<void(ChartView&)> DrawBorders;
  // Draws the three-dimensional frame around the radar.
  std::function<void(ChartView&)> DrawRadarFrame;
  // Draws the box of the visible range on the radar.
  std::function<void(ChartView&)> DrawRadarBox;
};

// The program's painters (one set for every chart).
ChartPainters& chartPainters();

}  // namespace hv
