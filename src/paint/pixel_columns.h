// The price pane's bars and balance lines when many bars share one pixel
// column, drawn through a PixelCanvas (paint/column_canvas.h): bars per
// column from the last to the first, lines by their column extremes. The
// picture is pixel for pixel the one the bar-by-bar drawing gives, at a
// cost that follows the pane's pixels rather than the bars. The yield
// rhythm still counts one step per bar and per segment (in bulk).
#pragma once

#include <cstdint>

#include "base/route_switch.h"

namespace hv {

class ChartDocument;
class PaintPass;
class Surface;

// True when the pane keeps pixels (a screen picture, not a printed page),
// shows at least two bars per pixel column and draws with a one-pixel solid
// copy pen: the cases where the result is the same.
bool denseColumnsApply(const Surface& pane, int32_t first, int32_t last);
// Bars (format 1 close line, 2 OHLC, 3 candlesticks) and the shown balance
// lines of bars first..last, as the price pane draws them. False when the
// painter must return (AbortRedraw after a yield); what was drawn until then
// is on the pane.
bool drawDenseBarsAndLines(PaintPass& pass, Surface& pane, const ChartDocument& doc, int32_t first,
                           int32_t last, int32_t format);

// The column drawing; off, bars are drawn one by one (tests compare the
// two). On by default.
RouteSwitch<bool>& denseColumns();
// Bars (first..last) from which the OHLC bars and candlesticks are painted
// in parts at once on the helper threads. (Tests compare both ways.)
RouteSwitch<int64_t>& denseBarsInPartsFrom();

}  // namespace hv
