// The status-bar read-out of a chart's pane mouse: panel 3 shows the bar
// under the pointer (BarInfoText), or "+n" for the n-th slot of the right
// margin; panel 4 the value at the pointer's height in that pane. A panel
// is written only when its text changes (letter case ignored), so moving
// along one bar costs no status-bar redraw.
#pragma once

#include <string>

#include "chart/chart_view.h"

namespace hv {

// The number format "############.#####": the whole digits without leading
// zeros, a point always, then up to five decimals (rounded) without
// trailing zeros. 12 gives "12.", 0.5 gives ".5", -0.25 gives "-.25", 0
// gives "."; a value that is not finite gives "".
std::string readoutNumber(double value);

struct ReadoutTexts {
  std::string bar;    // panel 3
  std::string value;  // panel 4
};

// The two texts for pane index (0 the date strip, 1..6 price, volume, AO,
// AC, gator, RSI) at x (bars) and y (the pane's values; ignored on the
// strip). Over a value pane the bars run from item 42 - 0.5 to item 45 +
// 0.5; over the strip from item 42 itself. AO, AC and gator values are
// divided by the price divisor (item 15); a divisor of 0 gives no value
// text. Errors (an item that is no number) go to the caller.
ReadoutTexts readoutTexts(const ChartDocument& doc, int index, float x, float y);

// Writes the texts into panels 3 and 4 of the view's status bar, each only
// when it differs from the panel's text without regard to letter case.
void showReadout(ChartView& view, const ReadoutTexts& texts);

}  // namespace hv
