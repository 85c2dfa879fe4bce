// The printed page's date strip: its own boundary lists, its label style
// chosen in printer pixels with the date font, the dotted vertical date
// grid over the chart area and the label pass. Every step is the date
// axis's own routine (src/dateaxis) driven with the page's lengths:
//
//   difference                     screen                   page
//   boundary lists                 bar 1 opens no period    bar 1 compared with
//                                                           date element 0
//   row height                     "X" + 2 pixels           "XAjygpI" one point
//                                                           up + 10 twips (R)
//   tick row, five-minute ticks    4 and 3 pixels           R / 10 and 0.07 R
//   row separators                 only above filled rows   always
//   styles 19 and 20               century labels           century ticks only,
//                                                           no grid
//   vertical grid                  per pane, whole height   once, from the page's
//                                                           top to the strip
//   colours                        always                   only while printing
//                                                           in colour, else black
#pragma once

#include <cstdint>

#include "dateaxis/label_style.h"
#include "dateaxis/period_boundaries.h"

namespace hv {

class ChartDocument;
class PaintPass;
class Surface;

// The page's strip as the page set-up chose it.
struct PrintedDateStrip {
  PeriodBoundaryLists lists;         // rebuilt at every print
  DateLabelStyle style = kNoDateStrip;
  DateLabelMeasures measures;        // sample widths in bars, one pixel p
  UnitWidths spans;                  // bars per period of each unit
  double rowHeight = 0;              // R, whole printer pixels
  double tickLength = 0;             // T = R / 10
  double height = 0;                 // whole printer pixels
  double fraction = 0, footerFraction = 0;  // of the page's height
};

// Printer_BuildDateLists: the page's lists from the chart's bar period and
// visible range (dateaxis/boundary_lists.h, bar 1 opening periods).
PeriodBoundaryLists Printer_BuildDateLists(const ChartDocument& doc);

// Printer_ChooseDateStyle: measures the sample labels on page (its font
// the date font, x in bars, pixels p wide) and the spans of the visible
// range, and chooses the style by the date axis's table and floors; the
// strip's height is its rows of R plus T with a tick row, to a whole pixel.
// Sets strip.style, measures, spans and height (rowHeight and tickLength
// given).
void Printer_ChooseDateStyle(const ChartDocument& doc, const Surface& page, PrintedDateStrip& strip);

// Printer_DrawVerticalGrid: dotted lines at the list's bars from the top of
// the page's scale down to the date strip's top edge (the scale's height
// less the strip's and the footer's shares), in the grid colour while
// printing in colour (white printed black), else in the ink in force. Does
// nothing while item 37 is 0 or for an empty list. Errors are reported as
// "Chart: Printer_DrawVerticalGrid", once per print, and the page goes on.
void Printer_DrawVerticalGrid(PaintPass& pass, Surface& page, const BoundaryList& list, double dateShare,
                              double footerShare);

// PrintDateLabels: the grid of the style's list (none for 19 to 21), then
// the labels, ticks and separators of the style in the date font, in
// DateForeColor while printing in colour and black otherwise. The page's
// scale: x in bars, y in pixels from the strip's top edge. Nothing for a
// page without a strip. Errors leave the print.
void PrintDateLabels(PaintPass& pass, Surface& page, const PrintedDateStrip& strip);

}  // namespace hv
