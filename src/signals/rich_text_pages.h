// Paged rich text, the pure part: where a page's body, header, rules and
// footer go, and which laid-out lines of the text each page takes. The
// printing (ui) lays the text out for the printer and draws through these.
#pragma once

#include <cstddef>
#include <vector>

namespace hv {

// All values in twips, the printer's scale. W and H: the printable page; M:
// the margin; headerHeight and titleHeight: the height of a line of the
// header and of the title in the title font; eightPixels: 8 printer pixels.
struct RichTextPageGeometry {
  double bodyLeft = 0, bodyTop = 0, bodyRight = 0, bodyBottom = 0;
  double pageWidth = 0, pageHeight = 0;
  double headerX = 0, headerY = 0;  // the header's top-left corner
  double headerRuleY = 0;           // just below the header line
  double ruleLeft = 0, ruleRight = 0;
  double footerRuleY = 0;           // H - (titleHeight + M)
  double footerTextY = 0;           // footerRuleY + eight pixels, rounded to a whole twip
  double bodyHeight() const { return bodyBottom - bodyTop; }
};
RichTextPageGeometry richTextPageGeometry(double W, double H, double M, double headerHeight, double titleHeight,
                                          double eightPixels);

// The "Page: n" text, placed so that it ends at the right margin.
double pageTextX(const RichTextPageGeometry& g, double pageTextWidth);

// One laid-out line of the body text, top and bottom in the text's own
// vertical units (growing downward, the text starting at 0).
struct TextLine {
  double top = 0, bottom = 0;
};

// The lines of one page: [firstLine, endLine), drawn from `top` (the first
// line's top) down to `bottom` (the last line's bottom). `stalled`: no line
// fitted on the page (a line taller than the body): the page is printed
// with its header and footer and the page loop ends there, instead of
// starting new pages for ever.
struct TextPage {
  size_t firstLine = 0, endLine = 0;
  double top = 0, bottom = 0;
  bool stalled = false;
};

// The pages for lines (in order) on a body of bodyHeight: each page takes
// every further line whose bottom lies within bodyHeight of the page's
// first line's top. No lines give one empty page, as an empty text prints
// one page with its header and footer.
std::vector<TextPage> paginateTextLines(const std::vector<TextLine>& lines, double bodyHeight);

}  // namespace hv
