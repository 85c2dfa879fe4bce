// The printed chart page's geometry as pure functions of the chart's
// settings and the page's size: the horizontal scales in bars, the line
// width of the pane contents, the bands of the visible panes and the
// footer's texts. The page run (chart_page.h) only applies them.
//
// Across the page, from left to right: the left scale's reserve (1106.25
// twips when item 23 shows it), the visible bars from item 42 - 0.5 to
// item 45 + 0.5 and the right margin's item 19 empty slots, the signal
// ladder's room (2000 twips of a page W twips wide, as the share 2000 / W of
// the bars) when it is printed, and the right scale's reserve. In every
// scale bar b is centred on x = b and one bar is one unit wide.
#pragma once

#include <string>
#include <vector>

#include "base/price_series.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"

namespace hv {

inline constexpr double kScaleReserveTwips = 1106.25;
inline constexpr double kLadderRoomTwips = 2000;

// The three horizontal scales of the page, in bars: the page's (date strip,
// separators), the value axes' (scales and multiplier notes, placed as if
// there were no ladder) and the panes' (contents and titles).
struct PageScales {
  float pageLeft = 0, pageWidth = 0;
  float axisLeft = 0, axisWidth = 0;
  float paneLeft = 0, paneWidth = 0;
};
// widthTwips: the page's width in twips (taken as a whole number);
// pricePaneShown: the price pane is visible. The ladder's room is left in
// the page and pane scales alike when item 61 is 1 and the price pane is
// shown, so bars stay under their dates. REQUIRES: widthTwips > 0.
PageScales pageScales(const PPV& ppv, double widthTwips, bool pricePaneShown);

// The pen width of the pane contents in printer pixels, 1 to 70: 1 unless
// item 55 is 1; else from x = W / (item 45 + item 19 - item 42) x item 59 / 5
// by the width ladder (100 -> 1, 400 -> 2, ... above 750000 -> 70). The
// divisor is at least 1, so one visible bar with no margin prints.
int printLineWidth(const PPV& ppv, double widthTwips);

// One visible pane's band: its kind, its display position, and its share
// of the page height (f) and the share above it (a), both of the whole
// page with the date strip and the footer taking stripFraction and
// footerFraction at the foot.
struct PaneBand {
  int kind = 0, position = 0;
  double share = 0, offset = 0;
};
// The bands of the shown panes in display order (positions 1 to count).
// The shares of the shown panes are divided by their sum when it is
// positive, so the bands fill the chart area; a shown pane whose share is
// not positive gets no band.
std::vector<PaneBand> paneBands(const InnerWindowLayout& layout, int count, double stripFraction,
                                double footerFraction);

// The footer's left text: item 2, ":  " and the visible range " dd-mmm-yy to
// dd-mmm-yy", with " at hh:mm" after each date on minute and hour charts
// (item 10 "n" or "h" in any case).
std::string footerLeftText(const PPV& ppv, const PriceSeries& bars, int first, int last);

}  // namespace hv
