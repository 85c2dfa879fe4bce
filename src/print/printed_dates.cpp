/*
 * Prepares and draws the dates of the printed page. The boundary lists and the label style are
 * worked out first and kept in a PrintedDateStrip; PrintDateLabels then reads that strip to draw
 * the dotted grid over the chart area and the labels below it. The strip's lists, fractions and
 * tick length must therefore be filled in before the drawing call.
 */
#include "print/printed_dates.h"

#include <span>

#include "base/variant.h"
#include "chart/chart_document.h"
#include "dateaxis/boundary_lists.h"
#include "dateaxis/label_blocks.h"
#include "dateaxis/vertical_grid.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

PeriodBoundaryLists Printer_BuildDateLists(const ChartDocument& doc) {
  const PPV& ppv = doc.ppv;
  return buildPeriodBoundaryLists(doc.series.dates, doc.NumBars(), CStr(ppv[ppv::Period]),
                                  CLng(ppv[ppv::FirstVisibleBar]), CLng(ppv[ppv::LastVisibleBar]));
}

// Needs strip.rowHeight and strip.tickLength set beforehand. The order matters: measures and spans
// decide the style, and the style decides the height.
void Printer_ChooseDateStyle(const ChartDocument& doc, const Surface& page, PrintedDateStrip& strip) {
  const PPV& ppv = doc.ppv;
  strip.measures = measureDateLabels(page);
  // Replaces the measured row height with the page's own before the style is chosen; the fraction
  // is dropped, so 41.8 becomes 41.
  strip.measures.DateRowHeight = static_cast<int32_t>(strip.rowHeight);
  strip.spans = measureUnitWidths(doc.series.dates, CLng(ppv[ppv::FirstVisibleBar]), CLng(ppv[ppv::LastVisibleBar]));
  strip.style = chooseDateLabelStyle(strip.spans, strip.measures, CStr(ppv[ppv::Period])).style;
  strip.height = printedDateStripHeight(strip.style, strip.rowHeight, strip.tickLength);
}

void Printer_DrawVerticalGrid(PaintPass& pass, Surface& page, const BoundaryList& list, double dateShare,
                              double footerShare) {
  const PPV& ppv = pass.doc().ppv;
  if (!ppvFlagSet(ppv[ppv::ShowVerticalGrid])) return;
  paintGuarded(pass, "Chart: Printer_DrawVerticalGrid", [&] {
    const BoundaryList bars = list;
    // The size is tested first, so an empty list is never indexed. A single boundary, or a first
    // one that is not positive, draws no grid.
    if (bars.size() <= 1 || bars[0] <= 0) return;
    pass.ink().applyGridInk(page, static_cast<Colour>(ppvColour(ppv[ppv::ColorVerticalGrid])));
    const double top = page.ScaleTop(), height = page.ScaleHeight();
    // The lines stop above the strip and the footer: with top 0, height 1000 and shares 0.08 and
    // 0.02 they end at 900.
    drawGridLines(page, bars, top, top + height - height * (dateShare + footerShare));
  });
}

void PrintDateLabels(PaintPass& pass, Surface& page, const PrintedDateStrip& strip) {
  const DateLabelStyle style = strip.style;
  // A style outside the range leaves before the grid as well as the labels.
  if (style < kFinestDateLabelStyle || style > kCoarsestDateLabelStyle) return;
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  // Styles above 18 print labels without a grid. The grid is drawn before the pen is set below, so
  // that its ink does not carry over into the labels.
  if (const auto unit = gridUnitOfStyle(style); unit && style <= 18) {
    Printer_DrawVerticalGrid(pass, page, strip.lists[*unit], strip.fraction, strip.footerFraction);
  }
  // A white DateForeColor prints white: no test but the colour option's.
  page.setForeColor(pass.ink().colour ? static_cast<Colour>(ppvColour(ppv[ppv::DateForeColor])) : Colour{0});
  page.setDrawWidth(1);
  page.setDrawMode(drawmode::CopyPen);
  page.setDrawStyle(drawstyle::Solid);

  DateBlockInput in;
  // The input only points at the strip's lists, so the strip must outlive the drawing call.
  in.lists = &strip.lists;
  in.dates = doc.series.dates;
  in.firstVisible = CLng(ppv[ppv::FirstVisibleBar]);
  in.lastVisible = CLng(ppv[ppv::LastVisibleBar]);
  in.rightMargin = CDbl(ppv[ppv::RightMargin]);
  in.PixelWidth = strip.measures.PixelWidth;
  in.DateRowHeight = static_cast<int32_t>(strip.rowHeight);
  in.height = static_cast<int32_t>(strip.height);
  in.minute5 = strip.spans.minute5;
  in.minute15 = strip.spans.minute15;
  in.TimeLabelWidth3 = strip.measures.TimeLabelWidth3;
  in.TimeLabelWidth4 = strip.measures.TimeLabelWidth4;
  in.tickRow = static_cast<float>(strip.tickLength);
  // The minor tick scales with the row and keeps its fraction: a row of 40 pixels gives 2.8.
  in.minorTick = static_cast<float>(0.07 * strip.rowHeight);
  in.printed = true;
  drawDateLabelBlock(page, style, in);
}

}  // namespace hv
