#include "print/chart_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/bar_description.h"
#include "print/print_fixture.h"

namespace hv {
namespace {

using test::PrintTest;

bool contains(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST_F(PrintTest, FrameFooterAndSeparator) {
  const ChartPageLayout g = printPage();
  const double t = 100.0 / 1440;  // pixels per twip at 100 dpi
  EXPECT_NEAR(g.pixelsPerTwipX, t, 1e-6);
  EXPECT_EQ(g.pagePixelWidth, 1100);
  const auto boxes = page().opsOf(SurfaceOp::Kind::Box);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NEAR(boxes[0].x1, 5 * t, 1e-4);
  EXPECT_NEAR(boxes[0].y1, 5 * t, 1e-4);
  EXPECT_NEAR(boxes[0].x2, 1100 - 10 * t, 1e-4);
  EXPECT_NEAR(boxes[0].y2, 850 - 10 * t, 1e-4);
  EXPECT_EQ(boxes[0].colour, 0u);

  // 1.5 lines of 8-point text: 1.5 x 9.6 points at 100 dpi.
  EXPECT_NEAR(g.footerHeight, 20, 1e-4);
  const auto texts = page().printedTexts();
  const std::string range = formatDateTime(doc.series.dates[11], "dd-mmm-yy") + " to " +
                            formatDateTime(doc.series.dates[40], "dd-mmm-yy");
  EXPECT_TRUE(contains(texts, "Acme Corp:   " + range));
  EXPECT_TRUE(contains(texts, "Copyright Kestrova Software 2024 v1.99.1"));
  const auto lines = page().opsOf(SurfaceOp::Kind::Line);
  const double sepY = 850 - 20 + 4 * t;
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const SurfaceOp& op) {
    return std::abs(op.y1 - sepY) < 1e-4 && std::abs(op.x1 - 5 * t) < 1e-4 && std::abs(op.x2 - (1100 - 10 * t)) < 1e-4;
  }));
}

TEST(FooterRightTest, FallsBackToTheVersionAndThenToNothing) {
  PageFooterNotice notice;
  notice.year = 2024;
  notice.version = " v1.99.1 ";
  const auto width = [](std::string_view t) { return 6.0 * static_cast<double>(t.size()); };
  const std::string whole = notice.maker + "2024" + notice.version;
  struct Case {
    double leftEnd;
    const char* text;
  } cases[] = {{100, "Copyright Kestrova Software 2024 v1.99.1"},
               {1000 - width(whole), "v1.99.1"},  // the whole notice would start at the left text's end
               {1000 - width(notice.version), ""}};
  for (const Case& c : cases) {
    const FooterPiece p = footerRightPiece(notice, 1000, c.leftEnd, width);
    EXPECT_EQ(p.text, c.text);
    if (!p.text.empty()) {
      EXPECT_GT(p.x, c.leftEnd);
    }
  }
}

TEST_F(PrintTest, EachShownPaneHasItsBandAxisAndTitle) {
  doc.layout.IWVisible[2] = 0;  // volume hidden: the panes below move up
  const ChartPageLayout g = printPage();
  const auto texts = page().printedTexts();
  // The price pane's title: the name and the last bar's read-out (of the
  // series, not of the visible range).
  EXPECT_TRUE(contains(texts, "Acme Corp"));
  EXPECT_TRUE(contains(texts, BarInfoText(doc.series, doc.ppv, doc.NumBars())));
  for (const char* title : {"AO", "AC", "Gator Oscillator", "RSI"}) EXPECT_TRUE(contains(texts, title)) << title;
  EXPECT_FALSE(contains(texts, "Volume"));
  EXPECT_TRUE(contains(texts, "50")) << "the RSI pane's scale";

  // Separators at the top of every shown band but the first, across the
  // page in the page's scale (y = 0 at the date strip's top).
  const auto bands = paneBands(doc.layout, 6, g.dateStripFraction, g.footerFraction);
  ASSERT_EQ(bands.size(), 5u);
  const double chartArea = 850 - g.dateStripHeight - g.footerHeight;
  const auto isSeparator = [&](const SurfaceOp& op) {
    // (The date strip's own separators lie at or below its top edge, y = 0.)
    return op.y1 == op.y2 && op.y1 < 0 && op.x1 == g.scales.pageLeft &&
           std::abs(op.x2 - (g.scales.pageLeft + g.scales.pageWidth)) < 1e-3 && op.drawStyle == drawstyle::Solid;
  };
  std::vector<double> separators;
  for (const SurfaceOp& op : page().opsOf(SurfaceOp::Kind::Line))
    if (isSeparator(op)) separators.push_back(op.y1);
  ASSERT_EQ(separators.size(), 4u);
  for (size_t i = 1; i < bands.size(); ++i)
    EXPECT_NEAR(separators[i - 1], -chartArea + bands[i].offset * 850, 1e-2) << "band " << i;
  EXPECT_NEAR(bands.back().offset + bands.back().share, chartArea / 850, 1e-6) << "the bands fill the chart area";

  // No separators without splitters.
  doc.ppv[ppv::ShowSplitters] = int32_t{0};
  printPage();
  for (const SurfaceOp& op : page().opsOf(SurfaceOp::Kind::Line)) EXPECT_FALSE(isSeparator(op));
}

TEST_F(PrintTest, WithoutTheColourOptionThePagePrintsBlackBesidesWhiteFills) {
  for (int item : {ppv::LeftScaleForeColor, ppv::RightScaleForeColor, ppv::ColorHorizontalGrid, ppv::PPVIWTitleColor})
    doc.ppv[item] = int32_t{0x3366CC};
  doc.ppv[ppv::LeftScaleShow] = int32_t{1};
  for (bool colour : {false, true}) {
    ColorPrinting = colour;
    printPage(colour);
    bool coloured = false;
    for (const SurfaceOp& op : page().ops()) {
      if (op.kind == SurfaceOp::Kind::FilledBox) {
        EXPECT_EQ(op.colour, 0xFFFFFFu);
      } else if (op.kind == SurfaceOp::Kind::Line || op.kind == SurfaceOp::Kind::Box ||
                 op.kind == SurfaceOp::Kind::Print) {
        if (!colour) {
          EXPECT_EQ(op.colour, 0u) << op.text;
        }
        coloured |= op.colour == 0x3366CC;
      }
    }
    EXPECT_EQ(coloured, colour);
  }
}

TEST_F(PrintTest, DateStripRoomAndLowBandsWithoutTitles) {
  const ChartPageLayout shown = printPage();
  // Daily bars: two label rows under the tick row.
  EXPECT_EQ(shown.dateLabelStyle, 8);
  EXPECT_GT(shown.dateRowHeight, 0);
  EXPECT_EQ(shown.dateStripHeight, std::nearbyint(2.1 * shown.dateRowHeight));
  doc.ppv[ppv::ShowDate] = int32_t{0};
  const ChartPageLayout hidden = printPage();
  EXPECT_EQ(hidden.dateStripHeight, 0);
  EXPECT_EQ(hidden.dateLabelStyle, -1);

  // A band not higher than one and a half title lines: no title there.
  doc.layout.IWHeight = {0, 0.99f, 0.002f, 0.002f, 0.002f, 0.002f, 0.002f};
  printPage();
  const auto texts = page().printedTexts();
  EXPECT_TRUE(contains(texts, "Acme Corp"));
  EXPECT_FALSE(contains(texts, "RSI"));
}

}  // namespace
}  // namespace hv
