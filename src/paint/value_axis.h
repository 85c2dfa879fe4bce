// The value axis of a pane: the dotted horizontal grid, the left and right
// value scales (axis line, minor and major ticks, labels) and the choice of
// a power-of-ten multiplier per scale, with the boxed "x1000" notes that
// the multiplier drawing adds after the pane's series.
//
// One label step serves the whole pane, chosen from the height of 1.2 lines
// of label text: 1, 2 or 5 times a power of ten in display units, or, for
// prices shown in fractions, whole fractions of the denominator. The pure
// parts below (steps, ladders, label texts, multiplier) are shared with the
// printed page.
//
// Units: pane values are in the pane's own units (fixed-point prices in the
// price pane); display units are pane values divided by the axis's divisor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_view.h"

namespace hv {

class Surface;
class PaintPass;

// Mantissa (1 <= m < 10, or 0 for a zero step) and exponent of a raw step
// written in scientific notation with seven decimals.
struct StepMantissa {
  double m = 0;
  int32_t e = 0;
};
StepMantissa stepMantissa(float rawStep);

// A label step S x 10^E and a minor step T x 10^F, in display units.
struct AxisSteps {
  int32_t S = 1, E = 0, T = 2, F = -1;
  bool operator==(const AxisSteps&) const = default;
};
// The decimal ladder: m > 5 gives 10^(e+1) / 2x10^e, m > 2 gives 5x10^e /
// 10^e, m > 1 gives 2x10^e / 5x10^(e-1), else 10^e with a minor step of
// 2x10^(e-1) (five ticks per label).
AxisSteps decimalAxisSteps(StepMantissa ms);
// The fraction ladder for a raw step below 1 and a denominator of 2, 4, 8,
// 16, 32 or 64: label steps of whole fractions (at least 1/2 for 2 and 4,
// at least two units of the denominator above). Nothing for any other
// denominator.
std::optional<AxisSteps> fractionAxisSteps(StepMantissa ms, double denominator);
// S x 10^E as a double (negative exponents divide, so 5 x 10^-1 is 0.5).
double stepValue(int32_t s, int32_t e);

// The values from top down to bottom (inclusive) in steps of step, counted
// by index: value(j) = top - j x step for j < count. The count is capped, so
// a step too small to move a single-precision value still ends.
struct ValueLadder {
  double top = 0, step = 1;
  int count = 0;
  float at(int j) const { return static_cast<float>(top - j * step); }
};
inline constexpr int kMaxLadderValues = 20000;
// The ladder of multiples of step (> 0) from the largest one not above
// scaleTop down to bottom.
ValueLadder valueLadder(float scaleTop, float bottom, float step);

// A value written with the pattern "########": rounded to a whole number
// (halves away from zero), no grouping; zero gives an empty text.
std::string hashText(double v);
// The text of a decimal label: v is the value in display units. Whole
// values (to four decimals) are written v / multiplier rounded to a whole
// number, others v / multiplier with up to four decimals; a period always
// separates the decimals, trailing zeros are dropped, a zero reads "0".
std::string decimalLabelText(double v, double multiplier);
// The label value whose "########" text (divided by divisor) is longest, the
// highest on equal lengths; 0 when every text is empty.
float widestLabelValue(const ValueLadder& labels, double divisor);
// The multiplier (1, 10, 100, ...) by which a scale's labels are divided so
// that its widest label fits the label area: raised while the widest text is
// wider than the area, has a value of at least 10 and more than one
// character.
double scaleMultiplier(float widest, double divisor, float labelAreaWidth,
                       const std::function<float(std::string_view)>& textWidth);
// "x" followed by the multiplier's digits ("x1000").
std::string multiplierText(double multiplier);

// The value scale of a pane window as its painter last set it: visible,
// the value at its upper edge (ScaleTop), its value height (ScaleHeight,
// negative as values grow upward) and its height in pixels and twips.
struct PaneScale {
  bool visible = true;
  float top = 0, height = 0;
  double heightPixels = 0, heightTwips = 0;
  // The scale of a pane surface as it stands.
  static PaneScale of(const Surface& pane);
};

// Draws the grid and the value scales of one pane on target, whose
// horizontal scale the caller has set (x in bars) and whose vertical scale
// shows the pane's values (the pane itself on the screen; the pane's band
// of the printed page), and writes the chart's two multiplier notes, both
// cleared first. The labels span pane's values; nothing is drawn for a pane
// that is not visible. fractionsAllowed: labels as fractions when the chart
// has a non-decimal denominator (price pane only); divisor: pane values per
// display unit. Lengths, colours and the note's size follow the pass's ink
// policy; an unknown denominator warns once per chart and value and steps
// in decimals. Errors are reported once per chart ("Chart: DrawYAxis"), on
// paper once per print ("Chart: Printer_DrawYAxis").
void DrawYAxis(PaintPass& pass, Surface& target, const PaneScale& pane, int32_t fractionsAllowed, int32_t divisor);
// The same on a pane surface, for its own scale.
void DrawYAxis(PaintPass& pass, Surface& pane, int32_t fractionsAllowed, int32_t divisor);
// The same in a screen pass of its own.
void DrawYAxis(ChartView& view, Surface& pane, int32_t fractionsAllowed, int32_t divisor);

// Draws the multiplier notes that the last DrawYAxis left, each in a box of
// the pane's back colour (white on paper) with an outline in its scale's
// colour. The caller sets the horizontal scale DrawYAxis used.
// "Chart: DrawMultiplier", on paper "Chart: printerDrawMultiplier".
void DrawMultiplier(PaintPass& pass, Surface& target);
void DrawMultiplier(ChartView& view, Surface& pane);

}  // namespace hv
