/*
 * Checks the texts that name panes and describe bars. Some tests call the text functions directly
 * and compare strings; TitlesTest instead paints onto a recording surface and reads back the
 * operation with its place, colour and font. The bar tests share describedChart, whose four bars
 * feed both the one-line description and the caption built from it.
 */
#include <gtest/gtest.h>

#include "base/dates.h"
#include "chart/bar_description.h"
#include "paint/bar_description.h"
#include "paint/paint_fixture.h"
#include "paint/pane_titles.h"

namespace hv {
namespace {

using test::PaintTest;

TEST(PaneTitlesTest, CaptionsAndPriceTitle) {
  EXPECT_EQ(CStr(IndicatorWindowCaption(5)), "Gator Oscillator");
  EXPECT_EQ(CStr(IndicatorWindowCaption(2)), "Volume");
  EXPECT_TRUE(IndicatorWindowCaption(1).isEmpty());
  EXPECT_TRUE(IndicatorWindowCaption(7).isEmpty());
  EXPECT_EQ(InnerWindowKinds(), Variant(int16_t{6}));

  struct Case {
    const char *name, *expiry, *title;
  };
  // Name and expiry are trimmed, and an expiry that is blank or the word "any" in whatever letter
  // case is left out. "Anything" shows that the whole word has to match, not just its beginning.
  const Case cases[] = {
      {"  Acme  ", "", "Acme"},         {"Acme", "aNy", "Acme"},           {"Acme", "   ", "Acme"},
      {"Acme", " Dec-24 ", "Acme - Dec-24"}, {"Acme", "Anything", "Acme - Anything"},
  };
  for (const Case& c : cases) {
    PPV ppv(kPPVCount);
    ppv[2] = c.name;
    ppv[11] = c.expiry;
    EXPECT_EQ(priceWindowTitle(ppv), c.title) << c.expiry;
  }
}

class TitlesTest : public PaintTest {};

TEST_F(TitlesTest, TitleStandsAtTheFirstBarsSlotUnlessTheTitleBarShows) {
  load(test::walkBars(60));
  setVisible(21, 50);
  doc.ppv[52] = int32_t{0x123456};
  doc.ppv[53] = "Arial";
  doc.ppv[54] = int32_t{10};
  RecordingSurface& p = pane(pane::AO);
  p.setScaleLeft(20.5);
  p.setScaleWidth(40);
  p.setScaleTop(500);
  p.setScaleHeight(-1000);
  PrintWindowTitle(view, p, "AO", pane::AO);
  ASSERT_EQ(p.ops().size(), 1u);
  const SurfaceOp& op = p.ops()[0];
  EXPECT_EQ(op.text, "AO ");
  // Bar 21 is the first visible one, so its slot begins half a bar earlier, at 20.5, which is also
  // the scale's left edge.
  EXPECT_EQ(op.x1, 20.5);
  EXPECT_EQ(op.y1, 500);
  EXPECT_EQ(op.colour, 0x123456u);
  EXPECT_EQ(op.fontName, "Arial");
  EXPECT_EQ(op.fontSize, 10);
  EXPECT_TRUE(op.fontTransparent);

  // A refused font name is skipped; the title still prints.
  p.refuseFontName("Arial");
  p.clearOps();
  PrintWindowTitle(view, p, "AO", pane::AO);
  EXPECT_EQ(p.printedTexts(), std::vector<std::string>{"AO "});

  view.TitleBox[pane::AO].visible = true;  // the layout shows its title bar
  p.clearOps();
  p.setFontName("Tahoma");
  PrintWindowTitle(view, p, "AO", pane::AO);
  EXPECT_TRUE(p.ops().empty());
  EXPECT_EQ(p.FontName(), "Tahoma");
}

// A chart of four bars with the given period, divisor and denominator
// (only what the description reads).
ChartDocument describedChart(const char* period, int divisor, const char* denominator) {
  ChartDocument doc;
  doc.ppv = PPV(kPPVCount);
  doc.ppv[2] = "Acme Corp";
  doc.ppv[3] = "ACM";
  doc.ppv[10] = period;
  doc.ppv[15] = int32_t{divisor};
  doc.ppv[16] = denominator;
  doc.ppv[45] = int32_t{4};
  // The lists are highs, lows, opens and closes in whole units, which the divisor turns into
  // prices: 105000 / 10000 is 10.5. Series are indexed from 1, so the first entries belong to bar
  // 1.
  doc.series = test::makeBars({110000, 120000, 120000, 120000}, {90000, 100000, 100000, 100000},
                              {100000, 105000, 110000, 110000}, {105000, 110000, 109999, 109999});
  doc.series.volume[2] = 1234567;
  // A date is a day number plus a fraction of a day: 9.5 / 24 is 09:30, and the next line gives
  // 14:05.
  doc.series.dates[1] = dateSerial(2024, 1, 5) + 9.5 / 24;
  doc.series.dates[2] = dateSerial(2024, 1, 8) + (14 + 5.0 / 60) / 24;
  doc.series.dates[3] = doc.series.dates[4] = 2;
  return doc;
}

TEST(BarDescriptionTest, DescriptionsOfBars) {
  struct Case {
    const char *period, *denominator;
    int bar;
    std::string text;
  };
  // Bar 1 has no earlier close, so it shows no change and its fields stand two spaces apart.
  // Periods "n" and "H" add the time of day. With denominator 8, 10.5 becomes 10^4, that is 10 and
  // 4/8; with 32 the numerator takes two digits. Bars outside 1 to 4 give an empty text.
  const Case cases[] = {
      {"d", "0", 1, "      05-Jan-2024  o:10  h:11  L:9  c:10.5  v:100"},
      {"d", "0", 2, "      08-Jan-2024 o:10.5 h:12 L:10 c:11 [+0.5] v:1234567"},
      {"n", "0", 2, "      08-Jan-2024 14:05 o:10.5 h:12 L:10 c:11 [+0.5] v:1234567"},
      {"H", "0", 1, "      05-Jan-2024 09:30  o:10  h:11  L:9  c:10.5  v:100"},
      // A fall of one unit is a price, not the formatter's "-1".
      {"d", "0", 3, "      01-Jan-1900 o:11 h:12 L:10 c:10.9999 [-0.0001] v:100"},
      {"d", "0", 4, "      01-Jan-1900 o:11 h:12 L:10 c:10.9999 [+0] v:100"},
      {"w", "8", 2, "      08-Jan-2024 o:10^4 h:12^0 L:10^0 c:11^0 [+0^4] v:1234567"},
      {"w", "32", 3, "      01-Jan-1900 o:11^00 h:12^00 L:10^00 c:11^00 [-0^00] v:100"},
      {"d", "0", 0, ""},
      {"d", "0", 5, ""},
      {"d", "0", -3, ""},
  };
  for (const Case& c : cases) {
    const ChartDocument doc = describedChart(c.period, 10000, c.denominator);
    EXPECT_EQ(TitleBarString(doc.series, doc.ppv, c.bar), c.text) << c.period << " bar " << c.bar;
  }
}

TEST(BarDescriptionTest, CloseDifferenceIsComputedIn64Bits) {
  ChartDocument doc = describedChart("d", 1, "0");
  // The closes differ by 4000000000, beyond the 32-bit maximum of 2147483647. The divisor of 1
  // lets the difference appear undivided in the text.
  doc.series.close[1] = -2000000000;
  doc.series.close[2] = 2000000000;
  const std::string text = TitleBarString(doc.series, doc.ppv, 2);
  EXPECT_NE(text.find("[+4000000000]"), std::string::npos) << text;
}

TEST(BarDescriptionTest, CaptionJoinsNameSymbolAndTheLastVisibleBar) {
  ChartDocument doc = describedChart("d", 10000, "0");
  // A fractional bar number is cut, not rounded: 2.7 describes bar 2, whereas rounding would pick
  // bar 3.
  doc.ppv[45] = 2.7;
  EXPECT_EQ(chartCaption(doc), "Acme Corp - ACM" + TitleBarString(doc.series, doc.ppv, 2));
}

}  // namespace
}  // namespace hv
