/*
 * Works out where the parts of a printed page go and splits laid-out lines into pages, by
 * arithmetic alone. The body height from the geometry is the kind of limit paginateTextLines
 * takes, provided the lines use the same units.
 */
#include "signals/rich_text_pages.h"

#include <cmath>

namespace hv {

RichTextPageGeometry richTextPageGeometry(double W, double H, double M, double headerHeight, double titleHeight,
                                          double eightPixels) {
  RichTextPageGeometry g;
  g.pageWidth = W;
  g.pageHeight = H;
  g.bodyLeft = M;
  g.bodyTop = M + headerHeight;
  g.bodyRight = W - M;
  g.bodyBottom = H - (titleHeight + M);
  g.headerX = M;
  g.headerY = M;
  g.headerRuleY = M + headerHeight;
  g.ruleLeft = M;
  g.ruleRight = W - M;
  g.footerRuleY = H - (titleHeight + M);
  g.footerTextY = g.footerRuleY + std::round(eightPixels);
  return g;
}

// bodyLeft is the margin: width 12000, margin 1000 and text 600 give 10400, so the text ends at
// 11000.
double pageTextX(const RichTextPageGeometry& g, double pageTextWidth) { return g.pageWidth - g.bodyLeft - pageTextWidth; }

std::vector<TextPage> paginateTextLines(const std::vector<TextLine>& lines, double bodyHeight) {
  std::vector<TextPage> pages;
  size_t next = 0;
  // The test comes last so that an empty text still gets its one page.
  do {
    TextPage page;
    page.firstLine = page.endLine = next;
    page.top = page.bottom = next < lines.size() ? lines[next].top : 0;
    // A small tolerance keeps a text that fills the body exactly on one page
    // despite rounding in the layout.
    const double limit = page.top + bodyHeight + 1e-6;
    while (page.endLine < lines.size() && lines[page.endLine].bottom <= limit) {
      page.bottom = lines[page.endLine].bottom;
      ++page.endLine;
    }
    page.stalled = page.endLine == next && next < lines.size();
    next = page.endLine;
    pages.push_back(page);
    // A stalled page leaves next unchanged, so going on would repeat it.
    if (page.stalled) break;
  } while (next < lines.size());
  return pages;
}

}  // namespace hv
