#include "print/chart_page.h"

#include <cmath>

#include "base/text.h"
#include "base/variant.h"
#include "chart/bar_description.h"
#include "paint/indicator_panes.h"
#include "paint/pane_titles.h"
#include "paint/price_pane.h"
#include "paint/value_axis.h"
#include "platform/printer.h"
#include "print/printed_dates.h"

namespace hv {

namespace {

// The whole part of the price divisor, as the value axes take it.
int32_t wholeDivisor(const PPV& ppv) {
  const double d = std::trunc(CDbl(ppv[ppv::PriceDivisor]));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) raise(err::Overflow);
  return static_cast<int32_t>(d);
}

// Sets the horizontal scale, keeping the vertical one.
void setHorizontal(Surface& page, float left, float width) {
  SetPrinterScale(page, left, page.ScaleTop(), left + width, page.ScaleTop() + page.ScaleHeight());
}

// The footer band: the security and range at the left, the notice at the
// right, the separator above them. Leaves the font at size 6.
void printFooter(PaintPass& pass, Surface& page, ChartPageLayout& g, const PageFooterNotice& notice) {
  const ChartDocument& doc = pass.doc();
  const int first = static_cast<int>(CLng(doc.ppv[ppv::FirstVisibleBar]));
  const int last = static_cast<int>(CLng(doc.ppv[ppv::LastVisibleBar]));
  const std::string leftText = footerLeftText(doc.ppv, doc.series, first, last);
  g.footerHeight = 1.5 * page.TextHeight("Xj");
  g.footerFraction = g.footerHeight / g.pagePixelHeight;
  page.setFontSize(8);
  page.setCurrentX(page.TextWidth(" "));
  page.setCurrentY(g.pagePixelHeight - g.footerHeight / 2 - page.TextHeight("temp4") / 2);
  page.Print(leftText, false);
  const double leftTextEnd = page.CurrentX();

  page.setFontSize(6);
  const FooterPiece right = footerRightPiece(notice, g.pagePixelWidth - 10 * g.pixelsPerTwipX, leftTextEnd,
                                             [&](std::string_view t) { return page.TextWidth(t); });
  if (!right.text.empty()) {
    page.setCurrentX(right.x);
    page.setCurrentY(g.pagePixelHeight - g.footerHeight / 2 - page.TextHeight("temp$") / 2);
    page.Print(right.text, false);
  }
  const double y = g.pagePixelHeight - g.footerHeight + 4 * g.pixelsPerTwipY;
  page.Line(5 * g.pixelsPerTwipX, y, g.pagePixelWidth - 10 * g.pixelsPerTwipX, y, Colour{0});
}

// The page's boundary lists (at every print), and with a date strip its
// working values, measured in the date font, and its label style.
void measureDateStrip(const ChartDocument& doc, Surface& page, ChartPageLayout& g, PrintedDateStrip& strip) {
  const PPV& ppv = doc.ppv;
  strip.lists = Printer_BuildDateLists(doc);
  if (!CBool(ppv[ppv::ShowDate])) {
    g.dateStripHeight = 0;
    g.dateStripFraction = 0;
    g.dateLabelStyle = -1;
    return;
  }
  g.barUnitsPerPixel = page.ScaleWidth() / g.pagePixelWidth;
  g.pixelGapWidth = 3.5 * g.barUnitsPerPixel;
  setFontNameIgnoringFailure(page, CStr(ppv[ppv::DateFontName]));
  page.setFontBold(false);
  page.setFontSize(CSng(ppv[ppv::DateFontSize]) + 1);
  g.dateRowHeight = std::nearbyint(page.TextHeight("XAjygpI") + 10 * g.pixelsPerTwipY);
  page.setFontSize(CSng(ppv[ppv::DateFontSize]));
  g.dateTickLength = static_cast<float>(0.1 * g.dateRowHeight);
  g.dateMinorTickLength = static_cast<float>(0.07 * g.dateRowHeight);
  strip.rowHeight = g.dateRowHeight;
  strip.tickLength = g.dateTickLength;
  Printer_ChooseDateStyle(doc, page, strip);
  g.dateLabelStyle = strip.style;
  g.dateStripHeight = strip.height;
  g.dateStripFraction = static_cast<float>(g.dateStripHeight / g.pagePixelHeight);
  strip.fraction = g.dateStripFraction;
  strip.footerFraction = g.footerFraction;
}

// A line across the page at the top of every shown band but the one at
// display position 1.
void printSeparators(Surface& page, const std::vector<PaneBand>& bands) {
  page.setDrawWidth(1);
  page.setForeColor(0);
  page.setDrawMode(drawmode::CopyPen);
  const double top = page.ScaleTop(), height = page.ScaleHeight();
  for (const PaneBand& b : bands) {
    if (b.position == 1) continue;
    const double y = top + b.offset * height;
    page.Line(page.ScaleLeft(), y, static_cast<double>(page.ScaleLeft()) + page.ScaleWidth(), y, Colour{0});
  }
  page.setDrawWidth(1);
}

// The pane's title a quarter bar left of the first visible bar and a quarter
// line under the band's top edge, on an opaque background: the security
// and the last bar's read-out in the price pane, the caption elsewhere.
void printTitle(PaintPass& pass, Surface& page, int kind, const PaneScale& pane) {
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  if (!ppvSwitchOn(ppv[ppv::PPVShowIWTitles])) return;
  page.setFontSize(CSng(ppv[ppv::PPVIWTitleFontSize]));
  setFontNameIgnoringFailure(page, CStr(ppv[ppv::PPVIWTitleFontName]));
  if (pass.ink().colour) page.setForeColor(static_cast<Colour>(CLng(ppv[ppv::PPVIWTitleColor])));
  const float lineHeight = page.TextHeight("Xj");
  // A band not higher than one and a half title lines has no title.
  if (!(std::fabs(pane.height) > std::fabs(1.5 * lineHeight))) return;
  page.setCurrentX(CDbl(ppv[ppv::FirstVisibleBar]) - 0.25);
  page.setCurrentY(pane.top + 0.25 * lineHeight);
  page.Print(" ", false);
  page.SetBkMode(BkOpaque);
  if (kind == pane::Price) {
    page.Print(CStr(ppv[ppv::SecurityName]), false);
    page.Print("   ", false);
    page.Print(BarInfoText(doc.series, ppv, doc.NumBars()), false);
  } else {
    page.Print(CStr(IndicatorWindowCaption(kind)), false);
  }
  page.SetBkMode(BkTransparent);
}

// The body of a pane kind: the screen's series routines in the paper pass.
void printPaneSeries(PaintPass& pass, Surface& page, int kind) {
  switch (kind) {
    case pane::Price: printPriceSeries(pass, page); break;
    case pane::Volume: DrawVolumePane(pass, page); break;
    case pane::AO: DrawAOPane(pass, page); break;
    case pane::AC: DrawACPane(pass, page); break;
    case pane::Gator: DrawGatorPane(pass, page); break;
    case pane::RSI: DrawRSIPane(pass, page); break;
    default: break;
  }
}

// A pane has something to show when its value range is not empty.
bool paneHasRange(const ChartDocument& doc, int kind) {
  const auto k = static_cast<size_t>(kind);
  return k < doc.YScaleMax.size() && k < doc.YScaleMin.size() && doc.YScaleMax[k] != doc.YScaleMin[k] &&
         k < doc.layout.IWVisible.size() && doc.layout.IWVisible[k] != 0;
}

}  // namespace

FooterPiece footerRightPiece(const PageFooterNotice& notice, double right, double leftTextEnd,
                             const std::function<double(std::string_view)>& width) {
  const std::string whole = notice.maker + std::to_string(notice.year) + notice.version;
  for (const std::string& text : {whole, notice.version}) {
    const double x = right - width(text);
    if (x > leftTextEnd) return {trim(text), x};
  }
  return {};
}

ChartPageLayout printChartPage(PaintPass& pass, PageSurface& page, const PageFooterNotice& notice) {
  ChartView& view = pass.view();
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  ChartPageLayout g;

  // The document begins with an empty line; the page prints black.
  page.Print("");
  page.setForeColor(0);
  page.setFontSize(8);
  setFontNameIgnoringFailure(page, "Tahoma");
  page.setFontBold(false);
  page.setDrawMode(drawmode::CopyPen);
  page.setDrawStyle(drawstyle::Solid);
  page.setDrawWidth(1);
  page.SetBkMode(BkTransparent);

  // Printer pixels, the origin at the printable area's top-left corner.
  SetPrinterScale(page, 0, 0, static_cast<float>(page.WidthTwips()), static_cast<float>(page.HeightTwips()));
  page.setScaleMode(scalemode::Pixel);
  g.pagePixelWidth = page.ScaleWidth();
  g.pagePixelHeight = page.ScaleHeight();
  g.pixelsPerTwipX = page.ScaleWidth() / page.WidthTwips();
  g.pixelsPerTwipY = page.ScaleHeight() / page.HeightTwips();

  page.Line(5 * g.pixelsPerTwipX, 5 * g.pixelsPerTwipY, g.pagePixelWidth - 10 * g.pixelsPerTwipX,
            g.pagePixelHeight - 10 * g.pixelsPerTwipY, std::nullopt, LineKind::Box);
  printFooter(pass, page, g, notice);

  const bool priceShown = doc.layout.IWVisible.size() > pane::Price && doc.layout.IWVisible[pane::Price] != 0;
  g.scales = pageScales(ppv, page.WidthTwips(), priceShown);
  setHorizontal(page, g.scales.pageLeft, g.scales.pageWidth);
  PrintedDateStrip dates;
  measureDateStrip(doc, page, g, dates);

  // y = 0 at the date strip's top edge; the chart area above it.
  page.setScaleTop(page.ScaleTop() - (page.ScaleHeight() - g.dateStripHeight - g.footerHeight));
  const std::vector<PaneBand> bands = paneBands(doc.layout, CLng(ppv[ppv::PaneKindCount]), g.dateStripFraction,
                                                g.footerFraction);
  if (ppvSwitchOn(ppv[ppv::ShowSplitters])) printSeparators(page, bands);
  // The date strip before the panes, whose contents lie over its grid.
  if (g.dateLabelStyle != -1) {
    setFontNameIgnoringFailure(page, CStr(ppv[ppv::DateFontName]));
    page.setFontSize(CSng(ppv[ppv::DateFontSize]));
    PrintDateLabels(pass, page, dates);
  }

  g.lineWidth = printLineWidth(ppv, page.WidthTwips());
  for (const PaneBand& band : bands) {
    const Surface* screen = view.InnerWindow[static_cast<size_t>(band.kind)];
    if (!screen) continue;
    PaneScale pane = PaneScale::of(*screen);
    // A pane without a value height cannot be mapped onto a band.
    if (pane.height == 0 || !std::isfinite(pane.height)) continue;
    // The band from share a to a + f of the page shows the screen pane's
    // values: Ts at its top edge, Ts + Hs at its foot.
    page.setScaleTop(pane.top - (band.offset / band.share) * pane.height);
    page.setScaleHeight(pane.height / band.share);
    setHorizontal(page, g.scales.axisLeft, g.scales.axisWidth);
    const bool price = band.kind == pane::Price;
    const bool priceUnits = band.kind == pane::Price || band.kind == pane::AO || band.kind == pane::AC ||
                            band.kind == pane::Gator;
    DrawYAxis(pass, page, pane, price ? 1 : 0, priceUnits ? wholeDivisor(ppv) : 1);
    setHorizontal(page, g.scales.paneLeft, g.scales.paneWidth);
    if (paneHasRange(doc, band.kind)) {
      page.setDrawWidth(g.lineWidth);
      page.setDrawStyle(drawstyle::Solid);
      page.setDrawMode(drawmode::CopyPen);
      printPaneSeries(pass, page, band.kind);
    }
    setHorizontal(page, g.scales.axisLeft, g.scales.axisWidth);
    page.setDrawWidth(1);
    DrawMultiplier(pass, page);
    setHorizontal(page, g.scales.paneLeft, g.scales.paneWidth);
    printTitle(pass, page, band.kind, pane);
  }
  return g;
}

}  // namespace hv
