// The current-signal ladder: the entry stops of the last visible bar,
// written in the room right of the price pane's margin that the pane
// painter leaves while item 61 is 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

struct ChartView;
class PaintPass;
class Surface;

// One row of the ladder: its label, its price in fixed-point units (> 0 an
// active stop, < 0 a greyed one whose price is the magnitude, 0 none) and
// the vertical centre of its label in the same units.
struct LadderRow {
  const char* name = "";
  int32_t value = 0;
  float position = 0;
};
using Ladder = std::array<LadderRow, 9>;

// The nine rows in their fixed order F+, BL+, AO+, AC+, MOM, AC-, AO-, BL-,
// F-; MOM's value is the close when the AC state code is not 0, else 0.
Ladder ladderRows(const int32_t* signalRow, int32_t close);

// Sorts the rows by decreasing magnitude (zero rows last) and places the
// labels: rows above the close upward from it, rows below downward, each at
// least spacing s from the one before; then keeps the top row under yMax and
// the lowest non-zero row over yMin. When no row lies below the close every
// row is placed upward from it. The printed page shares this layout.
Ladder layoutLadder(Ladder rows, int32_t close, float s, float yMax, float yMin);

// The two "Wingdings" characters of the MOM label for an AC state code
// (10 x t + u): empty for a code whose digits are not 1 to 4.
std::string momGlyphs(int32_t code);

// Draws into the price pane, whose series scale the caller has set.
// Errors are reported as "Chart: Sys_OV_DrawCurrentSignals".
void Sys_OV_DrawCurrentSignals(ChartView& view, Surface& pane);
// The same in a pass, with its ink: on paper the unit is 0.15 of the width
// of "x" in the ladder's font, the colours are used only while printing in
// colour (else the ink in force), the boxes are filled white and a greyed
// entry's leader and box are dotted. Paper reports its errors as "Chart:
// Sys_OV_Printer_Calls", once per print.
void Sys_OV_DrawCurrentSignals(PaintPass& pass, Surface& pane);

}  // namespace hv
