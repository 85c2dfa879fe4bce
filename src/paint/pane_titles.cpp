/*
 * Builds the pane titles and prints them into the panes. The text is placed in the pane's own
 * scale, so paintPane sets that scale before it calls PrintWindowTitle or PrintPriceWindowTitle.
 */
#include "paint/pane_titles.h"

#include "base/text.h"
#include "chart/inner_window_layout.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

Variant IndicatorWindowCaption(int32_t kind) {
  switch (kind) {
    case pane::Volume: return Variant("Volume");
    case pane::AO: return Variant("AO");
    case pane::AC: return Variant("AC");
    case pane::Gator: return Variant("Gator Oscillator");
    case pane::RSI: return Variant("RSI");
    // paintPane asks only for kinds 2 to 6, since the price pane's title comes from
    // priceWindowTitle.
    default: return Variant();
  }
}

Variant InnerWindowKinds() { return Variant(static_cast<int16_t>(kIWCount)); }

std::string priceWindowTitle(const PPV& ppv) {
  const std::string name = trim(CStr(ppv[ppv::SecurityName]));
  const std::string expiry = trim(CStr(ppv[ppv::Expiry]));
  if (expiry.empty() || iequals(expiry, "Any")) return name;
  return name + " - " + expiry;
}

void PrintWindowTitle(ChartView& view, Surface& pane, const std::string& title, int32_t kind) {
  // A pane whose title bar shows has its title there.
  if (kind >= 1 && kind <= 6 && view.TitleBox[static_cast<size_t>(kind)].visible) return;
  // Needs a document: view.doc is used without a test, and DrawChartWindows returns early when
  // there is none.
  const PPV& ppv = view.doc->ppv;
  setFontNameIgnoringFailure(pane, CStr(ppv[ppv::PPVIWTitleFontName]));
  pane.setFontSize(CSng(ppv[ppv::PPVIWTitleFontSize]));
  pane.setFontBold(false);
  pane.setFontTransparent(true);
  pane.setForeColor(static_cast<Colour>(ppvColour(ppv[ppv::PPVIWTitleColor])));
  pane.setDrawMode(drawmode::CopyPen);
  // A bar's slot starts half a bar before its number, so with bar 1 first the text begins at 0.5.
  pane.setCurrentX(CDbl(ppv[ppv::FirstVisibleBar]) - 0.5);
  pane.setCurrentY(pane.ScaleTop());
  pane.Print(title + " ");
}

void PrintPriceWindowTitle(ChartView& view) {
  Surface* pane = view.InnerWindow[pane::Price];
  if (!pane) return;
  PrintWindowTitle(view, *pane, priceWindowTitle(view.doc->ppv), pane::Price);
}

}  // namespace hv
