// The price pane's own steps inside the pane painter's frame: the vertical
// scale with room for the fractal glyphs, and the series (bars in their
// signal colours, the balance lines and purple line into the right margin,
// fractal marks, fill and exit marks, the signal ladder).
#pragma once

#include <cstdint>
#include <vector>

#include "base/route_switch.h"
#include "chart/signal_table.h"
#include "platform/surface.h"

namespace hv {

class ChartDocument;
class PaintPass;

// A balance line to draw: segments from bar a to bar b of its series.
struct BalanceLineDraw {
  const std::vector<float>* values;
  int64_t a, b;
  Colour colour;
};
// The shown balance lines in drawing order (jaw, teeth, lips, purple line),
// each running from the first visible bar to the end of the right margin,
// but not past its series, not more than its shift (8, 5, 3, 0 bars) past
// the last visible bar and not before its first defined bar (22, 14, 9, 6);
// a line with fewer than two segments in that range is left out.
std::vector<BalanceLineDraw> balanceLinesToDraw(const ChartDocument& doc, int32_t first, int32_t last);

// The colour of a bar as the signal engine chose it; 0 (black) for a bar it
// has not coloured yet (no engine run, or a table shorter than the bars).
class BarColourReader {
 public:
  explicit BarColourReader(const BarColours& colours) : colours_(colours), count_(colours.numBars()) {}
  Colour operator[](int32_t bar) const {
    return bar >= 1 && bar <= count_ ? static_cast<Colour>(colours_[bar]) : 0;
  }

 private:
  const BarColours& colours_;
  int32_t count_;
};

// Sets the pane's vertical scale from the value range (yMax, yMin) widened
// by the height of the fractal glyph at both ends, and answers the glyph's
// font size: the smallest size from 4 whose glyph is wider than 1.5 bars in
// the pane's horizontal scale, at most 14. The pane's font name is kept; its
// size stays at the glyph size.
int32_t setPriceScaleForMarkers(Surface& pane, float yMax, float yMin);

// The marks' font size on pane, whose font is the symbol font: the smallest
// whole size from 4 whose up mark is wider than 1.5 bars in the pane's
// horizontal scale, but not above largest (the ink policy's markFontCap:
// 14 on the screen, 10 on paper). The pane's size stays at it.
double chooseMarkFontSize(Surface& pane, double largest);

// Draws the price pane's series (the frame's step 11). False when the
// painter must return at once (AbortRedraw after a yield).
bool drawPriceSeries(PaintPass& pass, Surface& pane, int32_t markerFontSize);

// The printed price pane's series, in the page's order: the bars, then the
// fractal marks (their size chosen with the paper's cap and handed to the
// hit marks), the balance lines at the pen width the page set, the hit
// marks and the signal ladder; colours only while printing in colour. The
// caller has set the pane's band, the pen width, a solid copy pen and a
// black ink, and prints nothing here for an empty or hidden pane. Errors of
// the hit marks and the ladder are theirs to report (once per print); any
// other error ends the print.
void printPriceSeries(PaintPass& pass, Surface& page);

// Keeping the bars with fill and exit marks between redraws; off, every
// redraw scans the signal table (tests compare the two). On by default.
RouteSwitch<bool>& markedRowsKept();

// Finding the fractal marks four bars at a time and printing them in
// groups, and printing the fill and exit marks in batches; off, each bar's
// flags are read, and each mark placed, coloured, printed and counted on
// its own (tests compare the two). On by default.
RouteSwitch<bool>& markGroups();

// Rows of fill and exit marks (or bars of fractals) in view from which they
// are drawn in columns of the pane at once, where the surface can. (Tests
// compare both ways.)
RouteSwitch<int64_t>& marksInColumnsFrom();

// Character codes of the marker glyphs in the "Wingdings" font.
inline constexpr const char* kGlyphFractalUp = "\xC3\x99";     // 217
inline constexpr const char* kGlyphFractalDown = "\xC3\x9A";   // 218
inline constexpr const char* kGlyphLongEntry = "\xC3\xA4";     // 228
inline constexpr const char* kGlyphShortEntry = "\xC3\xA6";    // 230
inline constexpr const char* kGlyphExit = "x";                 // 120

}  // namespace hv
