// What the indicator panes share: the light-grey reference line, a value
// read from a series with its index checked, and the histogram of rising
// and falling bars.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/ppv.h"
#include "platform/surface.h"

namespace hv {

class PaintPass;


inline constexpr Colour kZeroLineColour = 0xC0C0C0;

// A pane colour item read as a whole number.
Colour paneColourItem(const PPV& ppv, int item);
// v[i], raising error 9 when i lies outside the series.
float seriesAt(const std::vector<float>& v, int64_t i);
// A horizontal line at value y from bar x1 to bar x2 in colour.
void levelLine(Surface& pane, double x1, double x2, double y, Colour colour);
// The same in the line style given (the ink policy's: solid on the screen,
// dashed for some lines on paper); the style is solid again after it.
void levelLine(Surface& pane, double x1, double x2, double y, Colour colour, int style);

// One histogram bar at bar i of series s: a line from (i, sign x s(i)) to
// (i, 0), in rising when s(i) > s(i - 1), else in falling. A rising bar is
// drawn at twice the bar pen width when doubleRising is set, and the pen
// goes back to barWidth after it.
struct HistogramStyle {
  Colour rising, falling;
  int32_t barWidth;
  bool doubleRising;
  float sign = 1;
};
void histogramBar(Surface& pane, const std::vector<float>& s, int64_t i, const HistogramStyle& style);

// True when histogram bars over first..last may be drawn a pixel column at
// a time (paint/column_canvas.h) with the same pixels: at least two bars to
// a column, a one-pixel solid copy pen, no wide rising bars.
bool denseHistogramApplies(const Surface& pane, int64_t first, int64_t last, const HistogramStyle& style);

// One histogram of a drawing by pixel columns: bar i is the line from
// (i, sign x values[i]) to (i, 0), in rising when values[i] > values[i - 1],
// else in falling; no bar after position `last`. The caller has checked
// that the positions from first - 1 to the lesser of the drawing's and the
// layer's last are in range (first - 1 is not read when the two colours
// are one).
template <typename T>
struct ColumnHistogram {
  const T* values = nullptr;
  float sign = 1;
  int64_t last = 0;
  Colour rising = 0, falling = 0;
};

// The histograms' bars at positions first..last, at each position drawn in
// the order of the layers, with the pixels that drawing them line by line
// gives (denseHistogramApplies holds): per pixel column the bars are taken
// from the last to the first, and a bar paints only the rows beyond those
// already painted above or below the zero row, whose own row it leaves
// alone (the zero line drawn before stays). Runs of bars that cannot reach
// beyond the painted rows are passed over a block at a time. One counted
// step per position; false when the painter must return.
bool drawColumnHistograms(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                          std::span<const ColumnHistogram<float>> layers);
bool drawColumnHistograms(PaintPass& pass, Surface& pane, int64_t first, int64_t last,
                          std::span<const ColumnHistogram<int32_t>> layers);

// A histogram over bars first..last with a yield step after each bar. False
// when the painter must return (AbortRedraw after a yield).
bool drawHistogram(PaintPass& pass, Surface& pane, const std::vector<float>& s, int64_t first, int64_t last,
                   const HistogramStyle& style);

// The AO and AC panes' series: the zero line over the visible bars, then the
// histogram of s from bar b0 or the first visible bar, whichever is later,
// to the last visible bar, in the colours of the two items.
bool drawOscillatorPane(PaintPass& pass, Surface& pane, const std::vector<float>& s, int64_t b0, int risingItem,
                        int fallingItem);

}  // namespace hv
