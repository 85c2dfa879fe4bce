// The printed chart page: one page of the current printer showing the chart
// as the screen shows it now. In printer pixels the page holds, from the
// top: the chart area, the date strip (when the screen shows one) and the
// footer band, inside a frame inset 5 twips at the left and top and 10 at
// the right and bottom. The footer names the security and the visible
// range at the left and the maker, year and version at the right, over a
// separator; splitter lines part the pane bands when item 21 is set.
//
// The date strip's labels, ticks and separators and the dotted date grid
// over the chart area come first (print/printed_dates.h); then each visible
// pane, in display order, gets a band whose vertical scale shows the value
// range of the screen pane (InnerWindow) as last painted, x in bars: its
// value axis, its series (bars, marks, balance lines, hit marks and signal
// ladder; histograms and lines with their reference lines) and multiplier
// notes are the screen's routines (src/paint) run in a paper pass, and its
// title follows. A pane whose value range is empty prints no series. What
// the run measured is returned.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "paint/paint_pass.h"
#include "platform/surface.h"
#include "print/page_geometry.h"

namespace hv {

// The footer's right-hand text: the maker's notice (one blank before and
// after), the year and the version (" v1.99.1 ").
struct PageFooterNotice {
  std::string maker = " Copyright Kestrova Software ";
  int year = 0;
  std::string version;
};

// What the page run measured and chose, in printer pixels unless named.
struct ChartPageLayout {
  double pagePixelWidth = 0, pagePixelHeight = 0;
  double pixelsPerTwipX = 0, pixelsPerTwipY = 0;
  double footerHeight = 0, footerFraction = 0;
  // The date strip: its height and share of the page (0 without a strip),
  // its label style (-1 without a strip), the height of a label row, the
  // tick lengths, a printer pixel and a 3.5-pixel gap in bars.
  double dateStripHeight = 0, dateStripFraction = 0;
  int dateLabelStyle = -1;
  double dateRowHeight = 0, dateTickLength = 0, dateMinorTickLength = 0;
  double barUnitsPerPixel = 0, pixelGapWidth = 0;
  PageScales scales;
  int lineWidth = 1;
};

// The footer's right-hand text as printed and where it starts: the whole
// notice when it starts right of leftTextEnd, else the version alone when
// that does, else nothing (an empty text). Each ends at right (including
// its blanks, which are not printed); width measures in the footer's font.
struct FooterPiece {
  std::string text;
  double x = 0;
};
FooterPiece footerRightPiece(const PageFooterNotice& notice, double right, double leftTextEnd,
                             const std::function<double(std::string_view)>& width);

// Prints the chart of pass's view on page (the document starts with the
// first drawing; the caller ends it). pass must be a paper pass. Errors of
// the value axes and multiplier notes are reported by them and the page
// goes on; any other error leaves the run.
ChartPageLayout printChartPage(PaintPass& pass, PageSurface& page, const PageFooterNotice& notice);

}  // namespace hv
