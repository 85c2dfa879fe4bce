/*
 * Checks the signal ladder, the Fibonacci lines and the background picture. The first two are
 * tested twice: as layouts that turn plain numbers into rows or lines, and as drawing on the
 * recording surfaces of PaintTest. The drawing tests load bars and set the visible range before
 * they fill in signals or points, because those are placed by bar number. The Fibonacci points are
 * shared state outside the document, so their fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/nondecimal.h"
#include "paint/background.h"
#include "paint/fibonacci.h"
#include "paint/paint_fixture.h"
#include "paint/signal_ladder.h"
#include "platform/picture.h"

namespace hv {
namespace {

using test::makeBars;
using test::PaintTest;
using test::walkBars;

// Columns 0..9 of a signal row: the mark, four long stops, the AC state,
// four short stops.
Ladder rowsOf(std::array<int32_t, 10> r, int32_t close) { return ladderRows(r.data(), close); }

// Rows are settled outward from the close of 1000 and kept 10 apart. In the first case 1005 is too
// near the close and goes up to 1010, while 945 is too near 950 and goes down to 940. At a range
// limit the push turns inward: with 5000 held at 2000, the row at 1995 goes down to 1990.
TEST(SignalLadderLayoutTest, PlacesRowsAwayFromTheCloseAndInsideTheRange) {
  struct Case {
    const char* what;
    std::array<int32_t, 10> row;
    float yMax, yMin;
    std::vector<std::pair<std::string, float>> expected;  // drawn rows, top down
  };
  // A zero stop or a zero state gives no row. With all eight stops above the close, F- is the
  // nearest and takes 1010, and each one further out takes 10 more, up to F+ at 1080.
  const Case cases[] = {
      {"above and below, too close ones pushed apart",
       {-1, 1100, 1005, 0, 0, 0, 950, 0, 0, 945},
       5000, 0,
       {{"F+", 1100}, {"BL+", 1010}, {"AC-", 950}, {"F-", 940}}},
      {"MOM at the close, a stop just above it pushed up",
       {-1, 1003, 0, 0, 0, 21, 0, 0, 0, 900},
       5000, 0,
       {{"F+", 1010}, {"MOM", 1000}, {"F-", 900}}},
      {"greyed stops are placed by their magnitude",
       {-1, -1100, 0, 0, 0, 0, -900, 0, 0, 0},
       5000, 0,
       {{"F+", 1100}, {"AC-", 900}}},
      {"a stop at the close counts as above it",
       {-1, 0, 1000, 0, 0, 0, 0, 0, 0, 990},
       5000, 0,
       {{"BL+", 1010}, {"F-", 990}}},
      {"no stop below the close: every row placed upward, none stacked",
       {-1, 1008, 1007, 1006, 1005, 11, 1004, 1003, 1002, 1001},
       5000, 0,
       {{"F+", 1080}, {"BL+", 1070}, {"AO+", 1060}, {"AC+", 1050}, {"AC-", 1040}, {"AO-", 1030},
        {"BL-", 1020}, {"F-", 1010}, {"MOM", 1000}}},
      {"top row kept under the range, the next pushed down",
       {-1, 5000, 1995, 0, 0, 0, 0, 0, 0, 0},
       2000, 0,
       {{"F+", 2000}, {"BL+", 1990}}},
      {"lowest row kept over the range, the one above pushed up",
       {-1, 0, 0, 0, 0, 0, 105, 0, 0, 50},
       5000, 100,
       {{"AC-", 110}, {"F-", 100}}},
  };
  for (const Case& c : cases) {
    const Ladder l = layoutLadder(rowsOf(c.row, 1000), 1000, 10, c.yMax, c.yMin);
    // The drawn rows come first, and the first zero value ends them.
    size_t n = 0;
    while (n < 9 && l[n].value != 0) ++n;
    ASSERT_EQ(n, c.expected.size()) << c.what;
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(l[i].name, c.expected[i].first) << c.what;
      EXPECT_FLOAT_EQ(l[i].position, c.expected[i].second) << c.what << " row " << l[i].name;
    }
  }
}

// Tens and units give one glyph each: 1 and 2 share one, 3 and 4 the other. A missing or unknown
// digit empties the whole text, not just its own half.
TEST(SignalLadderLayoutTest, MomGlyphsFollowTheStateDigits) {
  EXPECT_EQ(momGlyphs(12), "\xC3\xA1\xC3\xA1");  // u = 2 up, t = 1 up
  EXPECT_EQ(momGlyphs(43), "\xC3\xAA\xC3\xAA");
  EXPECT_EQ(momGlyphs(3), "");   // no tens digit
  EXPECT_EQ(momGlyphs(15), "");  // a digit outside 1..4
}

class SignalLadderTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    load(walkBars(120));
    setVisible(1, 100);
    close = doc.series.close[100];
    pane(1).Scale(0, doc.YScaleMax[1], 130, doc.YScaleMin[1]);
    pane(1).setFontName("Arial");
  }
  int32_t close = 0;
};

TEST_F(SignalLadderTest, DrawsBoxedRowsInTheirColoursAndRestoresTheFont) {
  doc.ppv[62] = int32_t{0x000001};
  doc.ppv[64] = int32_t{0x000002};
  doc.ppv[65] = int32_t{0x000003};
  // Column 0 already holds -1 from the fixture's engine, so the bar counts as computed. The minus
  // sign greys the stop but is not printed with its price.
  doc.signalTable(1, 100) = -(close + 500);  // greyed, above the close
  doc.signalTable(2, 100) = close + 300;     // active long stop
  doc.signalTable(9, 100) = close;           // at the close: short colour
  Sys_OV_DrawCurrentSignals(view, pane(1));
  const auto texts = pane(1).printedTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], " " + FormatNonDecimalPrice(doc.ppv, Variant(close + 500)) + " F+ ");
  std::vector<Colour> boxes;
  for (const auto& op : pane(1).opsOf(SurfaceOp::Kind::Box)) boxes.push_back(op.colour);
  // From the top down: the greyed F+ takes item 65, BL+ item 62 and F- item 64.
  EXPECT_EQ(boxes, (std::vector<Colour>{3, 1, 2}));
  EXPECT_EQ(pane(1).FontName(), "Arial");
  EXPECT_TRUE(reports.entries().empty());
}

TEST_F(SignalLadderTest, UncomputedRowDrawsNothingAndLeavesTheFont) {
  // Overwrites the engine's -1. The stop set next would be drawn if this mark were not checked.
  doc.signalTable(0, 100) = 0;
  doc.signalTable(1, 100) = close + 500;
  Sys_OV_DrawCurrentSignals(view, pane(1));
  EXPECT_TRUE(pane(1).ops().empty());
  EXPECT_EQ(pane(1).FontName(), "Arial");
}

TEST(FibonacciLinesTest, LevelsOfRisingFallingAndEqualSwings) {
  // Bar 1: 100/90, bar 2: 120/95, bar 3: 100/80.
  const PriceSeries bars = makeBars({100, 120, 100}, {90, 95, 80});
  struct Case {
    const char* what;
    int p1, p2;
    float top, bottom, from, to;
  };
  // The top and bottom are the higher high and the lower low of the two end bars. Bars between
  // them do not count: the third case has 100 although bar 2 reached 120. The ratios run from the
  // first point to the second, so rising from 90 to 120 puts 0.5 at 105, and falling from 120 to
  // 80 puts 0.382 at 104.72.
  const Case cases[] = {
      {"rising: low of the first to high of the second", 1, 2, 120, 90, 90, 120},
      {"falling: high of the first to low of the second", 2, 3, 120, 80, 120, 80},
      {"equal highs: low to low", 1, 3, 100, 80, 90, 80},
  };
  for (const Case& c : cases) {
    const auto lines = fiboLines(bars, c.p1, c.p2, 3);
    ASSERT_EQ(lines.size(), 7u) << c.what;
    EXPECT_EQ(lines[0].y, c.top) << c.what;
    EXPECT_EQ(lines[1].y, c.bottom) << c.what;
    const float ratios[] = {0.141f, 0.382f, 0.5f, 0.618f, 0.859f};
    for (size_t j = 0; j < 5; ++j)
      EXPECT_FLOAT_EQ(lines[j + 2].y, c.from + ratios[j] * (c.to - c.from)) << c.what;
    EXPECT_EQ(lines[0].x1, c.p1);
    EXPECT_EQ(lines[0].x2, c.p2 < 3 ? c.p2 : 3);
  }
  EXPECT_EQ(fiboLines(bars, 1, 3, 2.0).front().x2, 2.0);  // stops at the last visible bar
  EXPECT_TRUE(fiboLines(bars, 2, 3, 2.0).empty());        // starts there: not drawn
  EXPECT_TRUE(fiboLines(bars, 1, 4, 3).empty());          // beyond this chart's bars
  EXPECT_TRUE(fiboLines(bars, 0, 2, 3).empty());
  EXPECT_TRUE(fiboLines(bars, -5, 2, 3).empty());
  EXPECT_TRUE(fiboLines(bars, 3, 2, 3).empty());
}

class FibonacciDrawTest : public PaintTest {
 protected:
  // The points outlive the fixture, so sets left here could show up in a later test.
  void TearDown() override {
    FiboPoint1Bars.fill(0);
    FiboPoint2Bars.fill(0);
    PointEntryStep = 0;
    PaintTest::TearDown();
  }
};

TEST_F(FibonacciDrawTest, SetsOutsideThisChartArePassedOverAndKept) {
  load(walkBars(120));
  setVisible(1, 100);
  PointEntryStep = 3;
  FiboPoint1Bars[1] = 40, FiboPoint2Bars[1] = 20;   // given right to left
  FiboPoint1Bars[2] = 10, FiboPoint2Bars[2] = 500;  // another chart's bars
  FiboPoint1Bars[3] = 30, FiboPoint2Bars[3] = 0;    // being entered
  // Only set 1 can be drawn: set 2 ends beyond the 120 bars and set 3 has no second point yet.
  draw_fibo(view);
  const auto lines = pane(1).opsOf(SurfaceOp::Kind::Line);
  ASSERT_EQ(lines.size(), 7u);
  for (const auto& l : lines) {
    EXPECT_EQ(l.colour, 0xFF00FFu);
    EXPECT_EQ(l.x1, 20);
    EXPECT_EQ(l.x2, 40);
  }
  // Drawing swaps the points in the shared arrays themselves, not just in a copy.
  EXPECT_EQ(FiboPoint1Bars[1], 20);
  EXPECT_EQ(FiboPoint2Bars[1], 40);
  EXPECT_EQ(FiboPoint2Bars[2], 500);
  EXPECT_EQ(FiboPoint1Bars[3], 30);
  EXPECT_EQ(FiboPoint2Bars[3], 0);
  EXPECT_EQ(PointEntryStep, 3);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(reports.entries().empty());
}

class BackgroundTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    load(walkBars(60));
    auto& l = doc.layout;
    l.IWDisplayOrder = {0, 2, 1, 3, 4, 5, 6};
    l.IWVisible = {0, -1, 0, -1, -1, 0, -1};
    // The shown panes 1, 3, 4 and 6 have shares of 0.4, 0.2, 0.2 and 0.2. These add up to 1, so a
    // share times the picture's 200 rows is the height of its band.
    l.IWHeight = {0, 0.4f, 0.1f, 0.2f, 0.2f, 0.1f, 0.2f};
    view.BGPic = Picture{10, 200, std::make_shared<std::vector<uint32_t>>(2000)};
  }
};

TEST_F(BackgroundTest, EachShownPaneGetsItsBandStretchedOverIt) {
  struct Case {
    int k;
    double srcY, srcHeight;
  };
  // Display order 2 (hidden), 1, 3, 4, 5 (hidden), 6.
  const Case cases[] = {{1, 0, 80}, {3, 80, 40}, {4, 120, 40}, {6, 160, 40}};
  // Pane 2 comes first in the order but is hidden and takes no band, so pane 1 starts at row 0,
  // pane 3 follows at 80 and pane 6 ends at 200.
  for (const Case& c : cases) {
    BgImg(view, c.k);
    const auto pics = pane(c.k).opsOf(SurfaceOp::Kind::PaintPicture);
    ASSERT_EQ(pics.size(), 1u) << c.k;
    EXPECT_EQ(pane(c.k).ScaleMode(), scalemode::Pixel);
    EXPECT_EQ(pics[0].x1, 0);
    EXPECT_EQ(pics[0].y1, 0);
    EXPECT_EQ(pics[0].x2, pane(c.k).WidthPixels());
    EXPECT_EQ(pics[0].y2, pane(c.k).HeightPixels());
    EXPECT_EQ(pics[0].srcX, 0);
    EXPECT_EQ(pics[0].srcWidth, 10);
    EXPECT_NEAR(pics[0].srcY, c.srcY, 1e-4) << c.k;
    EXPECT_NEAR(pics[0].srcHeight, c.srcHeight, 1e-4) << c.k;
  }
}

TEST_F(BackgroundTest, HiddenPaneMissingPictureAndBadIndexDrawNothing) {
  // Even with a scale of its own set first, the hidden pane must end up in pixel mode although
  // nothing is drawn.
  pane(2).Scale(0, 10, 100, -10);
  BgImg(view, 2);
  EXPECT_TRUE(pane(2).ops().empty());
  EXPECT_EQ(pane(2).ScaleMode(), scalemode::Pixel);
  view.BGPic = Picture{};
  BgImg(view, 1);
  EXPECT_TRUE(pane(1).ops().empty());
  EXPECT_TRUE(reports.entries().empty());
  // A hidden pane and an empty picture pass silently, but an index beyond the six panes is
  // reported.
  BgImg(view, 7);
  EXPECT_EQ(reports.entries().size(), 1u);
}

}  // namespace
}  // namespace hv
