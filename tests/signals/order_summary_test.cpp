/*
 * Checks the order text for one bar of a chart down to its blanks and line breaks, and the
 * one-line bar description. The order tests start from the same 80 flat bars, write stops,
 * indicator values and switches straight into the document, and compare what buildBrokerText
 * returns. Order lines appear only when the row of the bar carries its mark, which the fixture
 * sets for bar 80. The balance lines are written at bar 81, the bar the exit orders are meant for.
 * The request test adds the layer that remembers which bar was asked for.
 */
#include "signals/order_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/nondecimal.h"
#include "chart/bar_description.h"
#include "signal_fixture.h"

namespace hv {
namespace {

using test::SignalDoc;

// 80 flat bars (High 1000, Low 900, Open and Close 950) of "Acme Corp",
// prices in whole units, the last bar (24-Sep-2009) computed and visible.
struct SummaryDoc : SignalDoc {
  SummaryDoc() : SignalDoc(80) {
    doc.ppv[ppv::SecurityName] = "Acme Corp";
    doc.ppv[ppv::Symbol] = "ACM";
    doc.ppv[ppv::Period] = "d";
    // A divisor of 1 with non-decimal "0" prints the stored integers unchanged, so the expected
    // texts can be read against the cell values directly.
    doc.ppv[ppv::PriceDivisor] = int32_t{1};
    doc.ppv[ppv::NonDecimal] = "0";
    row(80)[sigcol::RowMark] = -1;
  }
  // Bars 76..80 in one zone: AO and AC both rise (+1) or fall (-1).
  void zoneRun(int zone, int from = 76) {
    // The bars go upwards because each value builds on the one before it. Starting at 76 gives a
    // run of five zone bars, starting at 79 a run of two.
    for (int k = from; k <= 80; ++k) {
      doc.indicators.AO[k] = doc.indicators.AO[k - 1] + float(zone);
      doc.indicators.AC[k] = doc.indicators.AC[k - 1] + float(zone);
    }
  }
  std::string text(int bar = 80) { return buildBrokerText(doc, bar).text; }
};

// The text before the orders of a computed row. There is no blank after v:100 here, because the
// one trailing blank belongs before the last two line breaks of the whole text, after the final
// order line.
const std::string kHeader =
    "Acme Corp - ACM\r\nProduced: Thursday, September 24, 2009\r\n\r\n"
    "24-Sep-2009 o:950 h:1000 L:900 c:950 [+0] v:100\r\n\r\n";

TEST(OrderSummary, NoComputedRowEndsAfterTheBarLine) {
  SummaryDoc t;
  t.row(80)[sigcol::RowMark] = 0;
  // An active stop that would give a buy line in a computed row, so its absence shows that the row
  // mark decides.
  t.row(80)[sigcol::FPlus] = 1100;
  EXPECT_EQ(t.text(), "Acme Corp - ACM\r\nProduced: Thursday, September 24, 2009\r\n\r\n"
                      "24-Sep-2009 o:950 h:1000 L:900 c:950 [+0] v:100 \r\n\r\n");
  const BrokerText b = buildBrokerText(t.doc, 80);
  EXPECT_EQ(b.caption, "Kestrova Signal Summary for Acme Corp");
}

TEST(OrderSummary, StopsMergedAndOrdered) {
  SummaryDoc t;
  int32_t* r = t.row(80);
  // Negative cells are greyed stops and give no line. The 1100 of F+ and AO+ becomes one line for
  // 2 units. Buy lines climb from 1050 and sell lines descend from 850, so the stop nearest the
  // price comes first on each side.
  r[sigcol::FPlus] = 1100, r[sigcol::BLPlus] = 1050, r[sigcol::AOPlus] = 1100, r[sigcol::ACPlus] = -1200;
  r[sigcol::FMinus] = 850, r[sigcol::BLMinus] = 800, r[sigcol::AOMinus] = 850, r[sigcol::ACMinus] = -700;
  EXPECT_EQ(t.text(), kHeader +
                          "Place a buy stop to buy 1 unit if price rises to 1050 or higher. (BL+)\r\n"
                          "Place a buy stop to buy 2 units if price rises to 1100 or higher. (AO+ F+)\r\n"
                          "Place a sell stop to sell 2 units if price falls to 850 or lower. (AO- F-)\r\n"
                          "Place a sell stop to sell 1 unit if price falls to 800 or lower. (BL-) \r\n\r\n");
  // Shorts off: no short line of any kind; only greyed stops: no orders.
  t.set(ppv::PPVOVShortsInc, 0);
  // AC+ is still -1200, so no long stop is active. The sell stops at 850 and 800 are still in the
  // row, which leaves the switch as the only reason for their missing lines.
  r[sigcol::FPlus] = -1100, r[sigcol::BLPlus] = -1050, r[sigcol::AOPlus] = 0;
  EXPECT_EQ(t.text(), kHeader + "(No Long orders.) \r\n\r\n");
}

TEST(OrderSummary, ZoneEntries) {
  SummaryDoc t;
  // Bars 79 and 80 green, 78 not; the close of bar 80 above 79's.
  t.zoneRun(1, 79);
  // 960 against the 950 of bar 79 gives the [+10] of the bar line, and the order price is one unit
  // above the close, 961.
  t.doc.series.close[80] = 960;
  t.row(80)[sigcol::LongPosition] = -1;
  const std::string header = "Acme Corp - ACM\r\nProduced: Thursday, September 24, 2009\r\n\r\n"
                             "24-Sep-2009 o:950 h:1000 L:900 c:960 [+10] v:100\r\n\r\n";
  EXPECT_EQ(t.text(), header +
                          "Place a buy stop to buy 1 unit on close if close is 961 or higher. (Zone+)\r\n"
                          "(No Short orders.) \r\n\r\n");
  // Five green bars: no Zone+ line.
  t.zoneRun(1, 76);
  EXPECT_EQ(t.text(), header + "(No Long orders.)\r\n(No Short orders.) \r\n\r\n");
  SummaryDoc s;
  s.zoneRun(-1, 79);
  s.doc.series.close[80] = 940;
  // One balance line at 945 lies above the close of 940, the other two stay at 0. The order price
  // mirrors the buy, one unit below the close.
  s.lines(945, 0, 0);
  s.row(80)[sigcol::ShortPosition] = -1;
  EXPECT_NE(s.text().find("(No Long orders.)\r\nPlace a sell stop to sell 1 unit on close if close is 939 or lower. (Zone-) "),
            std::string::npos);
}

TEST(OrderSummary, ExitsOfEveryKind) {
  SummaryDoc t;
  for (int item : {106, 107, 108}) t.set(item, 1);
  t.zoneRun(1);
  int32_t* r = t.row(80);
  // Without BL- the highest greyed sell stop is AC- at 920. That is above the low of 900, so the
  // line names AC- but gives 899, one unit below the low.
  r[sigcol::FMinus] = -910, r[sigcol::AOMinus] = -905, r[sigcol::ACMinus] = -920, r[sigcol::BLMinus] = -990;
  // Without BL+ the lowest greyed buy stop is AO+ at 1005. It lies above 1001, one unit over the
  // high, so here the stop itself is the price.
  r[sigcol::FPlus] = -1010, r[sigcol::AOPlus] = -1005, r[sigcol::BLPlus] = -1001;
  // The long exits walk down from the high of 1000 to 980 and 960. Both short exits walk up from
  // the low of 900 and end at 960.
  t.doc.indicators.Teeth[81] = 960, t.doc.indicators.Lips[81] = 980;
  EXPECT_EQ(t.text(),
            kHeader +
                "(No Long orders.)\r\n"
                "Long Five Consecutive Bars Exit Strategy: Close all long positions if price falls to 899 or lower. "
                "(There have been 5 or more consecutive Green bars.)\r\n"
                "Opposite Direction Long Exit Strategy: Close all long positions if price falls to 899 or lower.(Take "
                "the highest of any greyed sell signals, except BL-. ie. AC-)\r\n"
                "Green Line Long Exit Strategy: Close all long positions on close if price falls to 980 or lower. "
                "(Below the Green Balance Line)\r\n"
                "Red Line Long Exit Strategy: Close all long positions on close if close is 960 or lower. (Below the "
                "Red Balance Line.)\r\n"
                "(No Short orders.)\r\n"
                "Opposite Direction Short Exit Strategy: Close all short positions if price rises to 1005 or "
                "higher.(Take the lowest of any greyed buy signals, except BL+. ie. AO+)\r\n"
                "Green Line Short Exit Strategy: Close all short positions on close if price rises to 960 or higher. "
                "(Above the Green Balance Line. Take the Red Balance Line here because it is below the Green Balance "
                "Line.)\r\n"
                "Red Line Short Exit Strategy: Close all short positions on close if price rises to 960 or higher. "
                "(Above the Red Balance Line.) \r\n\r\n");
  // Red bars: the short five-bars line with its own blanks; the green line
  // below the bar's low gives no walk.
  SummaryDoc s;
  s.set(106, 1), s.set(108, 1);
  s.zoneRun(-1);
  // The red line at 1100 is above the high of 1000, so there is no long walk down to it, only the
  // short walk up.
  s.doc.indicators.Teeth[81] = 1100, s.doc.indicators.Lips[81] = 800;
  EXPECT_EQ(s.text(), kHeader +
                          "(No Long orders.)\r\n"
                          "(No Short orders.)\r\n"
                          " Short Five Consecutive Bars Exit Strategy:  Close all short positions if price rises to 1001 "
                          "or higher. (There have been 5 or more consecutive Red bars.)\r\n"
                          "Red Line Short Exit Strategy: Close all short positions on close if price rises to 1100 or "
                          "higher. (Above the Red Balance Line.) \r\n\r\n");
}

// The line walk in one step ends where stepping one tick at a time ends.
TEST(OrderSummary, LineWalkMatchesSteppingAndStopsWithoutATick) {
  struct Case {
    int32_t high;
    float line;
    int32_t tick;
    const char* fraction;
  };
  // From 1000 to 959.5 by 3 takes 14 steps and ends at 958, the first price not above the line. A
  // line equal to the high takes no step at all. A tick of 0 could never reach the line, so no
  // exit line may appear.
  const Case cases[] = {{1000, 960, 1, "0"},   {1000, 1000, 1, "0"}, {1000, 959.5f, 3, "0"},
                        {10050, 10040, 1, "32"}, {10050, 9000, 7, "8"}, {1000, 960, 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.high) + " " + std::to_string(c.line));
    SummaryDoc t;
    t.set(108, 1);
    t.doc.ppv[ppv::PriceDivisor] = int32_t{100};
    t.doc.ppv[ppv::NonDecimal] = c.fraction;
    t.doc.TickSize = c.tick;
    t.bar(80, c.high, 100);
    t.doc.indicators.Teeth[81] = c.line, t.doc.indicators.Lips[81] = 0;
    const std::string text = t.text();
    const size_t at = text.find("Red Line Long Exit Strategy");
    if (c.tick <= 0) {
      EXPECT_EQ(at, std::string::npos);
      continue;
    }
    // A non-decimal display widens the step by half a percent of the tick: a tick of 7 steps by
    // 7.035, and 150 steps lead from 10050 to 8994.75.
    const double step = std::string(c.fraction) == "0" ? c.tick : c.tick + 0.005 * c.tick;
    // The reference walk keeps x as a double but compares it as a float, the type of the line, so
    // a price that rounds to the line ends the walk.
    double x = c.high;
    while (static_cast<float>(x) > c.line) x -= step;
    const std::string expected = "close is " + FormatNonDecimalPrice(t.doc.ppv, Variant(x)) + " or lower.";
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(text.find("close is ", at), expected.size()), expected);
  }
}

TEST(OrderSummary, FractionalDisplayAndTheBarOutsideTheView) {
  SummaryDoc t;
  t.doc.ppv[ppv::PriceDivisor] = int32_t{100};
  // 950 over 100 is 9.5, and half a point is 16 of 32 parts, hence 9^16. The stop at 1050 reads
  // 10^16 in the same way.
  t.doc.ppv[ppv::NonDecimal] = "32";
  t.doc.ppv[ppv::Period] = "h";
  t.doc.series.dates[80] = 40080.5;
  t.row(80)[sigcol::FPlus] = 1050;
  t.doc.ppv[ppv::FirstVisibleBar] = int32_t{20};
  const std::string expected =
      "Acme Corp - ACM\r\nProduced: Thursday, September 24, 2009 at 12:00\r\n\r\n"
      "24-Sep-2009 12:00 o:9^16 h:10^00 L:9^00 c:9^16 [+0^00] v:100\r\n\r\n"
      "Place a buy stop to buy 1 unit if price rises to 10^16 or higher. (F+)\r\n(No Short orders.) \r\n\r\n";
  EXPECT_EQ(t.text(80), expected);
  EXPECT_EQ(t.text(10), expected);  // before the visible range: the last visible bar
}

TEST(OrderSummary, Requests) {
  SummaryDoc t;
  BrokerRequests req;
  EXPECT_TRUE(Launch_UpdateBrokerWindow(req, 50));
  EXPECT_FALSE(Launch_UpdateBrokerWindow(req, 50));
  EXPECT_EQ(req.BrokerBar, 50);
  EXPECT_EQ(GetCurrentBrokerWindow(t.doc, req), t.text(80));
  // Reading the window moves BrokerBar to the bar it shows, yet the next request for 50 still
  // counts as a repeat.
  EXPECT_EQ(req.BrokerBar, 80);
  EXPECT_FALSE(Launch_UpdateBrokerWindow(req, 50));  // the pointer's last request is kept
  t.doc.series.close[80] = 2147483647;               // a Zone+ price beyond 32 bits
  // The last close stays above that of bar 79, so a Zone+ line is due. Its price would be
  // 2147483648, and the whole text comes back empty instead of partly filled.
  t.doc.series.close[79] = 0;
  t.zoneRun(1, 79);
  t.row(80)[sigcol::LongPosition] = -1;
  EXPECT_EQ(GetCurrentBrokerWindow(t.doc, req), "");
}

TEST(BarDescription, Forms) {
  SignalDoc t(3);
  PPV& ppv = t.doc.ppv;
  ppv[ppv::PriceDivisor] = int32_t{100};
  ppv[ppv::NonDecimal] = "0";
  ppv[ppv::Period] = "N";
  PriceSeries& s = t.doc.series;
  s.dates[1] = 40000.25, s.dates[2] = 40000.5, s.close[2] = 900;
  // Bars 0 and 4 lie outside 1 to 3 and give an empty string.
  EXPECT_EQ(TitleBarString(s, ppv, 0), "");
  EXPECT_EQ(TitleBarString(s, ppv, 4), "");
  // The first bar has no earlier close, so the change in brackets is missing, and its fields stand
  // two blanks apart instead of one.
  EXPECT_EQ(TitleBarString(s, ppv, 1), "      06-Jul-2009 06:00  o:9.5  h:10  L:9  c:9.5  v:100");
  EXPECT_EQ(TitleBarString(s, ppv, 2), "      06-Jul-2009 12:00 o:9.5 h:10 L:9 c:9 [-0.5] v:100");
  ppv[ppv::Period] = "d";
  // A daily period drops the time. The change is 950 - 900 = 50, shown as +0.5 with the divisor of
  // 100.
  EXPECT_EQ(TitleBarString(s, ppv, 3), "      09-Jul-2009 o:9.5 h:10 L:9 c:9.5 [+0.5] v:100");
}

}  // namespace
}  // namespace hv
