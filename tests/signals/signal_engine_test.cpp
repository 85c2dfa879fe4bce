/*
 * Runs the signal engine over whole charts and checks which rows, columns and colours it fills,
 * how it resumes and what it reports on errors. The fixture tests install the engine and drive it
 * as a chart does: open loads a random walk, applies settings, and scroll moves the last visible
 * bar, which starts a run. The plain tests call the engine on small hand-made documents instead.
 * Row marks decide what is left to compute, and marks kept with the table let a later run continue
 * where the last one stopped.
 */
#include "signals/signal_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chart/chart_fixtures.h"
#include "platform/program_folder.h"
#include "signal_fixture.h"

namespace hv {
namespace {

using test::SignalDoc;

// Copies the columns of every bar into one flat vector, so that two tables of equal size compare
// with a single EXPECT_EQ.
std::vector<int32_t> cells(const SignalTable& t) {
  std::vector<int32_t> out;
  for (int bar = 1; bar <= t.numBars(); ++bar) out.insert(out.end(), t.row(bar), t.row(bar) + SignalTable::kColumns);
  return out;
}

// Charts created through the document with the engine installed, on a
// random walk with its real indicators.
class SignalEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setProgramFolder("/opt/halvane-test/");
    // Installing returns the engine that was there before. It is kept and put back in TearDown, so
    // other tests in the same program do not run with this one.
    old_ = installSignalEngine(Sys_OV_CalcTrades);
  }
  void TearDown() override {
    installSignalEngine(std::move(old_));
    setProgramFolder("");
  }
  static LoadRequest request() {
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = "KR";
    r[lr::SecurityName] = "Acme";
    r[lr::Symbol] = "ACM";
    r[lr::PriceDivisor] = int32_t{10000};
    return r;
  }
  // A chart of n bars whose table is fresh and computed up to `last`.
  void open(ChartDocument& doc, int n, int last, std::function<void(PPV&)> settings = {}) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(doc.InitChartData(request(), test::walkBars(n, 77)));
    // The settings must be in place before the scroll, since that run already reads the switches
    // and colours.
    if (settings) settings(doc.ppv);
    doc.TickSizeReady = 0;
    scroll(doc, last);
  }
  static void scroll(ChartDocument& doc, int last) {
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
    doc.Launch_NewZoomSelection();
  }

  // Inside open the parameter of the same name hides this member.
  test::ScopedSettings settings;
  test::ReportCapture reports;

 private:
  SignalEngine old_;
};

TEST_F(SignalEngineTest, RowsFromBar7ToTheLastVisibleBar) {
  ChartDocument doc;
  open(doc, 400, 300);
  const SignalTable& t = doc.signalTable;
  // Column 0 is the row mark. Bars 301 to 400 lie beyond the last visible bar and must stay
  // unmarked.
  for (int bar = 1; bar <= 400; ++bar) EXPECT_EQ(t(0, bar), bar >= 7 && bar <= 300 ? -1 : 0) << bar;
  for (int bar = 1; bar <= 6; ++bar)
    for (int c = 0; c < SignalTable::kColumns; ++c) EXPECT_EQ(t(c, bar), 0);
  EXPECT_EQ(t(sigcol::BLPlus, 7), 0);
  EXPECT_EQ(t(sigcol::BLMinus, 7), 0);
  // The first bar each family can give a stop on.
  const std::pair<int, int> firstBars[] = {{sigcol::BLPlus, 20}, {sigcol::BLMinus, 20}, {sigcol::AOPlus, 36},
                                           {sigcol::AOMinus, 36}, {sigcol::ACPlus, 43}, {sigcol::ACMinus, 42}};
  for (auto [column, first] : firstBars) {
    int seen = 0;
    for (int bar = 7; bar <= 300; ++bar)
      if (t(column, bar) != 0) {
        // This is a lower bound: a stop before the given bar fails, a later first stop does not.
        // The count below keeps a column without any stops from passing unnoticed.
        EXPECT_GE(bar, first) << "column " << column;
        ++seen;
      }
    EXPECT_GT(seen, 0) << "column " << column;
  }
  // Every bar coloured, columns 15, 16 and 24 never written.
  for (int bar = 1; bar <= 400; ++bar) {
    // Colours cover all 400 bars, including the 100 whose rows are not computed.
    EXPECT_NE(doc.barColours[bar], 0);
    for (int c : {15, 16, 24}) EXPECT_EQ(t(c, bar), 0);
  }
  EXPECT_TRUE(reports.entries().empty());
}

TEST_F(SignalEngineTest, SwitchesLeaveTheirColumnsEmpty) {
  struct Case {
    int item;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {ppv::PPVOVFInc, {sigcol::FPlus, sigcol::FMinus, sigcol::FPlusFill, sigcol::FMinusFill}},
      {ppv::PPVOVBLInc, {sigcol::BLPlus, sigcol::BLMinus}},
      {ppv::PPVOVAOInc, {sigcol::AOPlus, sigcol::AOMinus}},
      {ppv::PPVOVACInc, {sigcol::ACPlus, sigcol::ACMinus}},
      {ppv::PPVOVZInc, {sigcol::ZonePlusEntry, sigcol::ZoneMinusEntry}},
      {ppv::PPVOVShortsInc, {6, 7, 8, 9, 17, 18, 19, 20, 21, sigcol::ShortExit, sigcol::ShortPosition}},
  };
  ChartDocument on;
  // The same walk with the switches left on. Its columns must hold something, or an empty column
  // in the other chart would prove nothing.
  open(on, 400, 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ChartDocument doc;
    // The switch is stored as the text "0", not as a number, so this covers reading text settings
    // too.
    open(doc, 400, 400, [&](PPV& p) { p[c.item] = "0"; });
    for (int column : c.columns) {
      int before = 0;
      for (int bar = 1; bar <= 400; ++bar) {
        EXPECT_EQ(doc.signalTable(column, bar), 0) << "column " << column << " bar " << bar;
        if (on.signalTable(column, bar) != 0) ++before;
      }
      EXPECT_GT(before, 0) << "column " << column << " is empty with the switch on too";
    }
  }
}

// Switches and colours stored as text read as their leading decimal number:
// "1abc" is on, "&H1" off, "65280abc" the colour 65280; nothing raises.
TEST_F(SignalEngineTest, SwitchAndColourTextReadsItsLeadingNumber) {
  const auto colours = [](const ChartDocument& d) {
    std::vector<int32_t> out;
    for (int k = 1; k <= d.barColours.numBars(); ++k) out.push_back(d.barColours[k]);
    return out;
  };
  ChartDocument plain, texts, shortsOff, shortsHex;
  open(plain, 300, 300, [](PPV& p) { p[ppv::PPVOVOHLCBullish] = int32_t{65280}; });
  open(texts, 300, 300, [](PPV& p) {
    for (int item = ppv::PPVOVShortsInc; item <= ppv::PPVOVZInc; ++item) p[item] = "1abc";
    p[ppv::PPVOVOHLCBullish] = "65280abc";
  });
  EXPECT_EQ(cells(texts.signalTable), cells(plain.signalTable));
  const std::vector<int32_t> textColours = colours(texts);
  EXPECT_EQ(textColours, colours(plain));
  // Equal colours could also mean that neither chart used 65280, so it has to occur at least once.
  EXPECT_NE(std::count(textColours.begin(), textColours.end(), 65280), 0);

  open(shortsOff, 300, 300, [](PPV& p) { p[ppv::PPVOVShortsInc] = "0"; });
  open(shortsHex, 300, 300, [](PPV& p) { p[ppv::PPVOVShortsInc] = "&H1"; });
  EXPECT_EQ(cells(shortsHex.signalTable), cells(shortsOff.signalTable));
  // Without this difference the equality above would hold even if the switch had no effect.
  EXPECT_NE(cells(shortsHex.signalTable), cells(plain.signalTable));
  EXPECT_TRUE(reports.dialogs().empty());
}

// Runs that only revisit computed rows, and scrolls one bar at a time that
// resume the ledger where the previous run left it, give the cells a walk
// from bar 7 on every run gives.
TEST_F(SignalEngineTest, RunsAgainAndScrollsMatchFullWalks) {
  ChartDocument resumed, walked;
  const auto settingsOn = [](PPV& p) {
    for (int item : {106, 107, 108}) p[item] = int32_t{1};
  };
  open(resumed, 500, 100, settingsOn);
  open(walked, 500, 100, settingsOn);
  for (int last = 101; last <= 500; ++last) {
    scroll(resumed, last);
    // Clearing the ledger mark makes this chart walk from bar 7 again at each of the 400 scrolls,
    // while the other continues from its last bar.
    walked.signalTable.engineMarks.ledgerBar = 0;
    scroll(walked, last);
  }
  EXPECT_EQ(cells(resumed.signalTable), cells(walked.signalTable));
  const std::vector<int32_t> before = cells(resumed.signalTable);
  // The first call finds no new row to compute, the second also has to rebuild the ledger over
  // computed rows. Neither may change a cell.
  Sys_OV_CalcTrades(resumed);
  resumed.signalTable.engineMarks.ledgerBar = 0;
  Sys_OV_CalcTrades(resumed);
  EXPECT_EQ(cells(resumed.signalTable), before);
  int fills = 0;
  for (int bar = 7; bar <= 500; ++bar)
    for (int c = sigcol::FPlusFill; c <= sigcol::ShortExit; ++c) fills += resumed.signalTable(c, bar) != 0;
  // Fills and exits are what the ledger carries, so the comparison needs a fair number of them.
  EXPECT_GT(fills, 20);
}

TEST(SignalEngine, ColoursComeFromRunsThatComputeRows) {
  SignalDoc t(60);
  // Bar 6 is before the first computable row, so the colour array gets its size but stays at 0.
  t.run(6);
  EXPECT_EQ(t.doc.barColours.numBars(), 60);
  for (int k = 1; k <= 60; ++k) EXPECT_EQ(t.doc.barColours[k], 0);
  t.run(50);
  EXPECT_EQ(t.doc.barColours[60], 2);
  t.run(50);  // nothing left to compute
  // The colours are started afresh on each run, and a run without new rows leaves them at 0
  // instead of keeping the earlier 2.
  EXPECT_EQ(t.doc.barColours[60], 0);
  t.set(ppv::PPVOVOHLCNeutral, 9);
  // One more bar is enough to have all 60 bars coloured again, now with the changed neutral
  // colour.
  t.run(51);
  EXPECT_EQ(t.doc.barColours[60], 9);
}

TEST(SignalEngine, OverflowIsReportedOncePerTableAndTheRowStaysOpen) {
  test::ReportCapture reports;
  SignalDoc t(60);
  t.doc.indicators.FracUp[4] = 1;
  t.doc.indicators.FracDn[3] = 1;
  t.doc.series.high[4] = 2147483647;  // its fractal stop leaves the 32-bit range
  for (int k = 5; k <= 60; ++k) t.doc.series.high[k] = 1000;
  t.run(30);
  EXPECT_EQ(reports.dialogs().size(), 1u);
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcTrades", 6));
  // The failed row keeps its mark at 0, so the next run meets the same overflow. Only the second
  // dialog is held back.
  EXPECT_EQ(t.at(sigcol::RowMark, 7), 0);
  EXPECT_EQ(t.doc.barColours[1], 0);
  t.run(31);
  EXPECT_EQ(reports.dialogs().size(), 1u);
  // A new table forgets that the error was reported, so the same overflow gives one more dialog.
  t.doc.signalTable.recreate(60);  // a new data set
  t.run(31);
  EXPECT_EQ(reports.dialogs().size(), 2u);
}

TEST(SignalEngine, ShortSeriesRaiseAnIndexError) {
  test::ReportCapture reports;
  SignalDoc t(60);
  // Only 40 values are left for a run to bar 50. Row 7 must stay unmarked even though its own
  // index is well inside them.
  t.doc.indicators.Jaw.resize(40);
  t.run(50);
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcTrades", 9));
  EXPECT_EQ(t.at(sigcol::RowMark, 7), 0);
}

}  // namespace
}  // namespace hv
