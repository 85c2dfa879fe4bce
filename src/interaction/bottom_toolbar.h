// The chart's bottom toolbar and keyboard: what the arrow buttons (BTArrow
// 1..6), the bar buttons (BTBar 0..5) and the chart's keys do to the visible
// range (PPV items 42 and 45). The range arithmetic is pure; the two click
// procedures apply it to a document and run Launch_NewZoomSelection, and
// tell the window what is left to do on the screen.
#pragma once

#include <optional>

#include "chart/chart_document.h"
#include "platform/surface.h"

namespace hv {

// The first and last visible bar as the vector holds them (a value written
// here may be fractional; Launch_NewZoomSelection makes both whole).
struct VisibleRange {
  double first = 0;
  double last = 0;
  bool operator==(const VisibleRange&) const = default;
};

// Half the visible span, (last - first) / 2 rounded to the nearest whole
// number, halves to the even one (a span of 29 gives 14, 31 gives 16).
double halfVisibleSpan(const VisibleRange& r);

// The range after arrow button index 1..6 (to the beginning, back half a
// page, back one bar, forward one bar, forward half a page, to the end), or
// nothing when the range stays (already at that end, or another index).
std::optional<VisibleRange> arrowScroll(int index, const VisibleRange& r, int numBars);

// Zoom out: the first bar moves back by a third of the span (whole, at
// least 1); when it is 1 already, the last bar moves forward by a third (not
// rounded, at most numBars). Nothing when all bars show.
std::optional<VisibleRange> zoomOutRange(const VisibleRange& r, int numBars);
// Zoom in: the first bar moves forward by a quarter of the span (whole);
// nothing for a span of 2 or less.
std::optional<VisibleRange> zoomInRange(const VisibleRange& r);
// Zoom reset: all bars; nothing when all show already.
std::optional<VisibleRange> zoomResetRange(const VisibleRange& r, int numBars);

// BTArrow_Click on a document: applies the arrow's scroll and runs
// Launch_NewZoomSelection. True when the range changed (the window then
// redraws with Form_ResizeSameDateHeight). Errors go to the caller.
bool BTArrow_Click(ChartDocument& doc, int index);

// What the window does after BTBar_Click changed the document.
enum class BarButtonAction {
  None,           // nothing changed
  PeriodMenu,     // 0: pop up the bar-period menu
  Redraw,         // 1 to 4: recalculated, Form_Resize
  FavoritesWindow,  // 5: place and show the favourites window
};

// BTBar_Click on a document: 1 rescale, 2 reset, 3 zoom out and 4 zoom in
// (these two only when the last press on a bar button was made with the
// left button, lastButton 1) change the range and run
// Launch_NewZoomSelection. Indexes outside 0..5 do nothing. Errors go to the
// caller.
BarButtonAction BTBar_Click(ChartDocument& doc, int index, int lastButton);

// The chart's keys (Form_KeyDown), by the Windows key code and the shift
// state (0 none, 1 Shift, 2 Ctrl; other combinations act only for Up, Down,
// plus and minus).
struct KeyCommand {
  enum class Kind { None, Arrow, FocusBrokerWindow, FavoritesStep };
  Kind kind = Kind::None;
  // The arrow button for Arrow; +1 or -1 for FavoritesStep.
  int value = 0;
  bool operator==(const KeyCommand&) const = default;
};

namespace keycode {
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Add = 107;       // the keypad's plus
inline constexpr int Subtract = 109;  // the keypad's minus
inline constexpr int Plus = 187;      // the "=+" key
inline constexpr int Minus = 189;     // the "-_" key
}  // namespace keycode

KeyCommand chartKeyCommand(int keyCode, int shift);

// The sunken border of a pressed bottom button, in its own scale (twips):
// its left and top edges in the button-shadow colour, the right and bottom
// ones 15 twips in in the 3-D highlight colour. It stays until the
// toolbar's borders are cleared.
void drawPressedBorder(Surface& button);

}  // namespace hv
