#include "signals/data_window_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "signal_fixture.h"

namespace hv {
namespace {

using test::SignalDoc;

// A chart of 60 daily bars showing 1..50, prices in hundredths, with every
// series filled at bar 50 and at the margin bars the shifted series reach.
struct DataChart : SignalDoc {
  DataChart() : SignalDoc(60) {
    PPV& p = doc.ppv;
    p[ppv::PriceDivisor] = int32_t{100};
    p[ppv::NonDecimal] = "0";
    p[ppv::Period] = "d";
    p[ppv::RightMargin] = int32_t{5};
    p[ppv::LastVisibleBar] = int32_t{50};
    doc.series.dates[50] = 45296.0;  // 05-Jan-2024
    doc.series.open[50] = 10125, doc.series.high[50] = 10300, doc.series.low[50] = 10075;
    doc.series.close[50] = 10200, doc.series.volume[50] = 123456;
    IndicatorSeries& ind = doc.indicators;
    ind.PurpleLine.assign(61, 0.0f);
    ind.RSI.assign(61, 0.0f);
    ind.AligUp.assign(61, 0.0f);
    ind.AligDn.assign(61, 0.0f);
    for (size_t k : {size_t{50}, size_t{53}}) {
      ind.Jaw[k] = 10049.62f, ind.Teeth[k] = 10075, ind.Lips[k] = 10100;  // a line between price units
      ind.AligUp[k] = 1234.5f, ind.AligDn[k] = -250;
    }
    ind.FracUp[50] = -1;
    ind.PurpleLine[50] = 10110;
    ind.AO[50] = 1200, ind.AC[50] = -3.f;
    ind.RSI[50] = 55.123456f;
    doc.TickSize = 25;
    int32_t* r = row(50);
    r[sigcol::RowMark] = -1;
    r[sigcol::FPlus] = 10125;
    r[sigcol::AOPlus] = -10150;  // greyed
    r[sigcol::FMinus] = 10075;
  }
};

TEST(DataWindowRows, CaptionsOfBothModes) {
  const auto tutorial = dataWindowCaptions(true);
  const auto plain = dataWindowCaptions(false);
  ASSERT_EQ(tutorial.size(), 29u);
  ASSERT_EQ(plain.size(), 27u);
  EXPECT_EQ(tutorial[14], " Purple Line");
  EXPECT_EQ(tutorial[17], " RSI");
  EXPECT_EQ(plain[14], " AO");
  EXPECT_EQ(plain.back(), " Ticksize");
  EXPECT_EQ(tutorial[20], " Fr+");
  EXPECT_EQ(tutorial[27], " FR-");
}

TEST(DataWindowRows, BarWithSignalsInTutorialMode) {
  DataChart c;
  std::vector<std::string> v;
  dataWindowValues(c.doc, {50, 10212.4f, 1}, true, v);
  const std::vector<std::string> expected = {
      "50", "05-Jan-2024", "", "102.12",                        // number, date, no time on days, price at cursor
      "101.25", "103", "100.75", "102", "123456",            // prices and volume
      "True", "",                                            // fractals
      "100.5", "100.75", "101",                              // balance lines
      "101.1",                                               // purple line
      "12.", "-0.03", "55.1235",                             // AO, AC, RSI
      "12.345", "-2.5",                                      // gator
      "101.25", "", "[101.5]", "", "", "", "", "100.75",     // stops: greyed in brackets
      "0.25"};                                               // tick size
  EXPECT_EQ(v, expected);
}

TEST(DataWindowRows, MarginBarsFractionsAndPanes) {
  DataChart c;
  std::vector<std::string> v;
  // Three bars into the right margin: only the shifted series reach there.
  dataWindowValues(c.doc, {53, 0, 3}, false, v);
  ASSERT_EQ(v.size(), 27u);
  EXPECT_EQ(v[0], "+3");
  for (size_t i : {1u, 2u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 14u, 15u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u})
    EXPECT_EQ(v[i], "") << i;
  EXPECT_EQ(v[11], "100.5");   // Jaw reaches 8 bars on
  EXPECT_EQ(v[13], "101");     // Lips 3
  EXPECT_EQ(v[16], "12.345");  // AligUp 5
  EXPECT_EQ(v[17], "-2.5");    // AligDn 3

  // Minute bars in 32nds: time, fraction prices, the tick note, and the
  // value at the cursor by pane (volume as it is, AO per divisor).
  c.doc.ppv[ppv::Period] = "N";
  c.doc.ppv[ppv::NonDecimal] = "32";
  c.doc.series.dates[50] = 45296.5625;  // 13:30
  struct PaneCase {
    int pane;
    float value;
    const char* text;
  };
  for (const PaneCase& p : {PaneCase{2, 1500.f, "1500"}, PaneCase{6, 55.5f, "55.5"}, PaneCase{3, 250.f, "2.5"},
                            PaneCase{0, 0.f, "0"}}) {
    v.clear();
    dataWindowValues(c.doc, {50, p.value, p.pane}, false, v);
    EXPECT_EQ(v[3], p.text) << "pane " << p.pane;
  }
  EXPECT_EQ(v[2], "13:30");
  EXPECT_EQ(v[4], "101^08");
  EXPECT_EQ(v.back(), "0^08 (32nds)");
}

TEST(DataWindowRows, UncomputedRowShowsNoStopsAndErrorsKeepEarlierRows) {
  DataChart c;
  c.row(50)[sigcol::RowMark] = 0;
  std::vector<std::string> v;
  dataWindowValues(c.doc, {50, 0, 1}, false, v);
  for (size_t i = 18; i <= 25; ++i) EXPECT_EQ(v[i], "") << i;

  // A price divisor of 0 fails at the first value divided by it; the rows
  // before stay.
  c.doc.ppv[ppv::PriceDivisor] = int32_t{0};
  v.clear();
  EXPECT_THROW(dataWindowValues(c.doc, {50, 5, 3}, false, v), RuntimeError);
  EXPECT_EQ(v.size(), 3u);
}

TEST(DataWindowRows, FourDecimals) {
  const std::pair<double, const char*> cases[] = {
      {12, "12."}, {0.5, "0.5"}, {-0.03, "-0.03"}, {1.23456, "1.2346"}, {0, "0."}, {123456789.5, "123456789.5"}};
  for (auto [v, text] : cases) EXPECT_EQ(formatFourDecimals(v), text) << v;
}

}  // namespace
}  // namespace hv
