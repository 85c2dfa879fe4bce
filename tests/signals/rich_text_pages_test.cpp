#include "signals/rich_text_pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

std::vector<TextLine> evenLines(int n, double height) {
  std::vector<TextLine> lines;
  for (int i = 0; i < n; ++i) lines.push_back({i * height, (i + 1) * height});
  return lines;
}

TEST(RichTextPages, Geometry) {
  // Letter paper less its unprintable edge, a one-inch margin, header and
  // title lines of 200 twips, 8 pixels of 600 dpi.
  const RichTextPageGeometry g = richTextPageGeometry(12000, 15000, 1440, 200, 200, 8 * 1440.0 / 600);
  EXPECT_EQ(g.bodyLeft, 1440);
  EXPECT_EQ(g.bodyTop, 1640);
  EXPECT_EQ(g.bodyRight, 10560);
  EXPECT_EQ(g.bodyBottom, 13360);
  EXPECT_EQ(g.headerRuleY, 1640);
  EXPECT_EQ(g.footerRuleY, 13360);
  EXPECT_EQ(g.footerTextY, 13360 + 19);  // 19.2 twips rounded
  EXPECT_EQ(pageTextX(g, 500), 12000 - 1440 - 500);
}

TEST(RichTextPages, PageBreaks) {
  struct Case {
    const char* name;
    std::vector<TextLine> lines;
    double body;
    std::vector<size_t> ends;  // endLine of each page
    bool stalled;
  };
  const Case cases[] = {
      {"empty text", {}, 100, {0}, false},
      {"exactly one page", evenLines(10, 10), 100, {10}, false},
      {"one line more", evenLines(11, 10), 100, {10, 11}, false},
      {"three pages", evenLines(25, 10), 100, {10, 20, 25}, false},
      // A body lower than a line: the first page renders nothing and the
      // loop ends there instead of starting pages for ever.
      {"body too small", evenLines(3, 10), 5, {0}, true},
      {"tall line later", {{0, 10}, {10, 20}, {20, 200}}, 100, {2, 2}, true},
  };
  for (const Case& c : cases) {
    const std::vector<TextPage> pages = paginateTextLines(c.lines, c.body);
    std::vector<size_t> ends;
    for (const TextPage& p : pages) ends.push_back(p.endLine);
    EXPECT_EQ(ends, c.ends) << c.name;
    EXPECT_EQ(pages.back().stalled, c.stalled) << c.name;
  }
  const std::vector<TextPage> pages = paginateTextLines(evenLines(25, 10), 100);
  EXPECT_EQ(pages[1].top, 100);
  EXPECT_EQ(pages[1].bottom, 200);
}

}  // namespace
}  // namespace hv
