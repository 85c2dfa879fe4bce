#include "chart/chart_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "chart/tick_size.h"
#include "chart_fixtures.h"
#include "platform/program_folder.h"

namespace hv {
namespace {

using test::makeBars;
using test::walkBars;

// Sets up the surroundings a document reads: the program folder, a settings store, captured error
// reports and a counting signal engine. Settings must be saved before InitChartData, which is when
// they are read.
class ChartDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setProgramFolder("/opt/halvane-test/");
    // The engine holds a pointer to this fixture, so TearDown must put the old one back before the
    // fixture is gone.
    oldEngine_ = installSignalEngine([this](ChartDocument& doc) {
      ++engineRuns;
      // Marks the rows from bar 7 to the last visible bar as computed.
      for (int i = 7; i <= doc.lastVisibleBar(); ++i) doc.signalTable(0, i) = -1;
    });
  }
  void TearDown() override {
    installSignalEngine(std::move(oldEngine_));
    setProgramFolder("");
  }

  // An empty barsShownFirst shows all bars. The name and symbol also form the key under which a
  // tick size is stored.
  static LoadRequest request(Variant barsShownFirst = {}, std::string name = "Acme Corp", std::string symbol = "ACM") {
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = "KR";
    r[lr::SecurityName] = name;
    r[lr::Symbol] = symbol;
    r[lr::PriceDivisor] = int32_t{10000};
    r[lr::BarsShownFirst] = barsShownFirst;
    return r;
  }

  // Takes the range as raw values, which may be fractional, reversed or outside the data; the
  // recalculation brings them into range and writes them back.
  void scrollTo(ChartDocument& doc, Variant first, Variant last) {
    doc.ppv[ppv::FirstVisibleBar] = first;
    doc.ppv[ppv::LastVisibleBar] = last;
    doc.Launch_NewZoomSelection();
  }

  test::ScopedSettings settings;
  test::ReportCapture reports;
  int engineRuns = 0;

 private:
  SignalEngine oldEngine_;
};

TEST_F(ChartDocumentTest, EmptyStoreGivesTheDefaults) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(50)));
  struct Case {
    int item;
    Variant value;
  };
  // The type is part of the expectation: most values stay text as in the store, while items 37, 39
  // and 46 are numbers. Item 48 is built from the program folder set in SetUp.
  const Case cases[] = {
      {18, Variant("True")},     {19, Variant("8")},      {22, Variant("0")},         {23, Variant("0")},
      {24, Variant("1")},        {29, Variant("Tahoma")}, {34, Variant("16777215")},  {37, Variant(int32_t{1})},
      {38, Variant("8421504")},  {39, Variant(int32_t{1})}, {41, Variant("1")},       {46, Variant(int32_t{6})},
      {48, Variant("/opt/halvane-test/hvtheme.gif")},     {52, Variant("0")},         {57, Variant("8")},
      {59, Variant("16")},       {60, Variant("2")},      {80, Variant("16711680")},  {95, Variant("1")},
      {106, Variant("0")},       {110, Variant("16711680")}, {116, Variant("2410753")}, {119, Variant("16711935")},
      {120, Variant("32")},      {121, Variant("0")},     {122, Variant("9")},        {124, Variant("1")},
      {125, Variant("16711935")},
  };
  for (const Case& c : cases) EXPECT_EQ(doc.ppv[c.item], c.value) << "item " << c.item;
  // Items that no setting feeds keep the request's (empty) values.
  for (int item : {25, 26, 43, 44, 58, 81, 97, 109, 111, 123}) EXPECT_TRUE(doc.ppv[item].isEmpty()) << item;
  EXPECT_EQ(doc.YScaleMax.size(), 7u);
  EXPECT_TRUE(reports.entries().empty());
}

TEST_F(ChartDocumentTest, StoredSettingsAreReadFromTheirSections) {
  // Every kept item gets its own stored text from its own section.
  for (const PPVSetting& s : ppvSettings()) settings.store().save(s.section, s.key, "7" + std::to_string(s.item));
  // A key under the wrong section is not read.
  settings.store().save(kIndicatorSection, "RightMargin", "99");
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(50)));
  for (const PPVSetting& s : ppvSettings()) {
    // A stored text such as "724" for item 24 comes back unchanged, but items 37 and 39 turn their
    // non-zero texts into the number 1.
    const Variant expected = (s.item == 37 || s.item == 39) ? Variant(int32_t{1}) : Variant("7" + std::to_string(s.item));
    EXPECT_EQ(doc.ppv[s.item], expected) << s.key;
  }
}

TEST_F(ChartDocumentTest, GridSwitchesAreNormalised) {
  struct Case {
    const char* stored;
    Variant expected;
  };
  // Only a stored zero keeps the grid off, and it stays text; the other texts here end as the
  // number 1.
  const Case cases[] = {
      {"-1", Variant(int32_t{1})},
      {"0", Variant("0")},
      {"True", Variant(int32_t{1})},
      {"5", Variant(int32_t{1})},
      {"garbage", Variant(int32_t{1})},  // not of its kind: the default, and no error
      {"1e400", Variant(int32_t{1})},    // a number too large to read is not of its kind either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A fresh store for each case keeps one case's keys out of the next.
    test::ScopedSettings store;
    store.store().save(kChartSection, "ShowVerticalGrid", c.stored);
    store.store().save(kChartSection, "ShowHorizontalGrid", c.stored);
    store.store().save(kChartSection, "ColorHorizontalGrid", "123");  // read after them
    // If an unreadable grid value ended the reading early, this later item would show its default
    // instead of 14.
    store.store().save(kIndicatorSection, "PPVOVRSILength", "14");
    ChartDocument doc;
    ASSERT_TRUE(doc.InitChartData(request(), walkBars(50)));
    EXPECT_EQ(doc.ppv[ppv::ShowVerticalGrid], c.expected);
    EXPECT_EQ(doc.ppv[ppv::ShowHorizontalGrid], c.expected);
    EXPECT_EQ(doc.ppv[ppv::ColorHorizontalGrid], Variant("123"));
    EXPECT_EQ(doc.ppv[ppv::PPVOVRSILength], Variant("14"));
  }
  EXPECT_TRUE(reports.entries().empty());
}

TEST_F(ChartDocumentTest, TitleColourDefaultsToLeftScaleColourAndPurpleNeedsTutorialMode) {
  // No title colour is stored, so the title must take this 255.
  settings.store().save(kChartSection, "LeftScaleForeColor", "255");
  settings.store().save(kIndicatorSection, "PPVOVBLPurpleShow", "1");
  ChartDocument tutorial;
  ASSERT_TRUE(tutorial.InitChartData(request(), walkBars(50)));
  EXPECT_EQ(tutorial.ppv[ppv::PPVIWTitleColor], Variant("255"));
  EXPECT_EQ(tutorial.ppv[ppv::PPVOVBLPurpleShow], Variant("1"));

  // Outside tutorial mode the stored "1" is overruled and the item becomes the number 0.
  ChartDocument plain(ChartOptions{.privateTutorialMode = false});
  ASSERT_TRUE(plain.InitChartData(request(), walkBars(50)));
  EXPECT_EQ(plain.ppv[ppv::PPVOVBLPurpleShow], Variant(int32_t{0}));
  // The indicator dialog can still switch it on.
  PPV copy = plain.GetPPV();
  // The overruling happens on loading only; PutPPV takes the value as given.
  copy[ppv::PPVOVBLPurpleShow] = int32_t{1};
  ASSERT_TRUE(plain.PutPPV(copy));
  EXPECT_EQ(plain.ppv[ppv::PPVOVBLPurpleShow], Variant(int32_t{1}));
}

TEST_F(ChartDocumentTest, FirstVisibleRangeFromBarsShownFirst) {
  struct Case {
    Variant shownFirst;
    int first;
  };
  // The first bar is the bar count less the bars shown plus 1: 300 - 100 + 1 = 201. Asking for
  // more bars than there are, for 0 or for nothing shows everything from bar 1.
  const Case cases[] = {{Variant(int32_t{100}), 201}, {Variant("100"), 201}, {Variant(int32_t{500}), 1},
                        {Variant(int32_t{0}), 1},     {Variant(), 1},       {Variant(int32_t{300}), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.shownFirst));
    ChartDocument doc;
    ASSERT_TRUE(doc.InitChartData(request(c.shownFirst), walkBars(300)));
    EXPECT_EQ(doc.ppv[ppv::FirstVisibleBar], Variant(int32_t(c.first)));
    EXPECT_EQ(doc.ppv[ppv::LastVisibleBar], Variant(int32_t{300}));
    EXPECT_EQ(doc.ppv[ppv::PaneKindCount], Variant(int32_t{6}));
  }
}

TEST_F(ChartDocumentTest, EachNewChartTakesTheNextChartNumber) {
  // The counter is shared by all documents, so the test starts it at a known 7 and sets it to 0 at
  // the end.
  ChartCounter = 7;
  const LoadRequest sameSecurity = request();
  ChartDocument first, second;
  ASSERT_TRUE(first.InitChartData(sameSecurity, walkBars(20)));
  ASSERT_TRUE(second.InitChartData(sameSecurity, walkBars(20)));
  EXPECT_EQ(first.ppv[lr::ChartNumber], Variant(int32_t{8}));
  EXPECT_EQ(second.ppv[lr::ChartNumber], Variant(int32_t{9}));
  EXPECT_EQ(ChartCounter, 9);
  EXPECT_TRUE(sameSecurity[lr::ChartNumber].isEmpty());  // the caller's request stays as it was
  ChartCounter = 0;
}

TEST_F(ChartDocumentTest, GetPPVCopiesAllItemsAndRefusesAShortTarget) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(50)));
  EXPECT_EQ(doc.GetPPV(), doc.ppv);
  // A target of 17 items cannot take the whole set, so the call returns false and reports error 9
  // instead of copying a part.
  PPV shortTarget(17);
  EXPECT_FALSE(doc.GetPPV(shortTarget));
  EXPECT_TRUE(reports.reported("Chart: GetPPV", 9));
}

TEST_F(ChartDocumentTest, PutPPVRecomputesSignalsOnlyWhenTheyChange) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(60)));
  // Loading already ran the engine once, so the cases below count from the current number of runs.
  ASSERT_EQ(engineRuns, 1);

  struct Case {
    const char* name;
    int item;
    Variant value;
    bool recompute;
  };
  // The cases share one document and build on each other, so their order matters. The bearish
  // colour set to 128 first is what "128 dark red" is later compared with, and it reads as the
  // same number. In the same way "1abc" reads as 1 and changes nothing, while "&H1" reads as 0 and
  // does.
  const Case cases[] = {
      {"a bar colour", ppv::PPVOVOHLCBearish, Variant(int32_t{128}), true},
      {"the squat switch", ppv::PPVOVOHLCSquatEnabled, Variant(int32_t{0}), true},
      {"a signal switch", ppv::PPVOVShortsInc, Variant(int32_t{0}), true},
      {"the same switch value as a number", ppv::PPVOVFInc, Variant(int32_t{1}), false},
      {"the same switch value with trailing text", ppv::PPVOVFInc, Variant("1abc"), false},
      {"a switch in hexadecimal notation reads 0", ppv::PPVOVFInc, Variant("&H1"), true},
      {"the same colour with trailing text", ppv::PPVOVOHLCBearish, Variant("128 dark red"), false},
      {"a ladder colour", ppv::PPVOVCallsLongColor, Variant(int32_t{77}), false},
      {"the right margin", ppv::RightMargin, Variant(int32_t{3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.signalTable(5, 30) = 12;  // a value the engine would have written
    const int runs = engineRuns;
    PPV copy = doc.GetPPV();
    copy[c.item] = c.value;
    ASSERT_TRUE(doc.PutPPV(copy));
    EXPECT_EQ(doc.ppv[c.item], c.value);
    EXPECT_EQ(engineRuns - runs, c.recompute ? 1 : 0);
    EXPECT_EQ(doc.signalTable(5, 30), c.recompute ? 0 : 12);
  }

  // The visible range of the copy comes along.
  PPV copy = doc.GetPPV();
  // A range change alone is carried over with the other items.
  copy[ppv::FirstVisibleBar] = int32_t{10};
  copy[ppv::LastVisibleBar] = int32_t{20};
  ASSERT_TRUE(doc.PutPPV(copy));
  EXPECT_EQ(doc.ppv[ppv::FirstVisibleBar], Variant(int32_t{10}));
  EXPECT_EQ(doc.ppv[ppv::LastVisibleBar], Variant(int32_t{20}));

  // A source without 125 items is an index error; nothing is copied.
  PPV shortSource(17);
  // The range of 10 to 20 set above must survive the refused call.
  EXPECT_FALSE(doc.PutPPV(shortSource));
  EXPECT_TRUE(reports.reported("Chart: PutPPV", 9));
  EXPECT_EQ(doc.ppv[ppv::LastVisibleBar], Variant(int32_t{20}));
}

TEST_F(ChartDocumentTest, SecondRecalculationRecomputesNothingBarDependent) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(120)));
  ASSERT_EQ(doc.TickSizeReady, -1);
  // A full copy, since the document's own series are recalculated in place below.
  const IndicatorSeries before = doc.indicators;
  const int32_t tick = doc.TickSize;

  // Change the bars behind the document's back: only what runs on every
  // call (the fractals) sees it.
  for (int i = 1; i <= 120; ++i) {
    // The raise grows with the bar number, so the indicators would really change if they were
    // recomputed.
    doc.series.high[i] += 3 * i;
    doc.series.close[i] = doc.series.open[i] + (i % 3) - 1;
  }
  doc.series.high[100] = 2000000;  // a clear up fractal
  doc.Launch_NewZoomSelection();
  EXPECT_EQ(doc.indicators.AO, before.AO);
  EXPECT_EQ(doc.indicators.AC, before.AC);
  EXPECT_EQ(doc.indicators.Jaw, before.Jaw);
  EXPECT_EQ(doc.indicators.AligUp, before.AligUp);
  EXPECT_EQ(doc.indicators.RSI, before.RSI);  // cached: depends on the bars only
  EXPECT_EQ(doc.TickSize, tick);
  EXPECT_EQ(doc.indicators.FracUp[100], 1);

  // A new length recomputes the RSI at once.
  doc.ppv[ppv::PPVOVRSILength] = int32_t{5};
  doc.Launch_NewZoomSelection();
  IndicatorSeries fresh;
  Sys_OV_CalcRSI(doc.series, Variant(int32_t{5}), fresh);
  EXPECT_EQ(doc.indicators.RSI, fresh.RSI);

  // A reload resets the gate: everything follows the new bars.
  doc.TickSizeReady = 0;
  doc.Launch_NewZoomSelection();
  IndicatorSeries all;
  calcBarIndicators(doc.series, all);
  EXPECT_EQ(doc.indicators.AO, all.AO);
  EXPECT_EQ(doc.indicators.Jaw, all.Jaw);
  // Shows that the changed bars do move the Jaw line; otherwise the equal results above would
  // prove nothing.
  EXPECT_NE(doc.indicators.Jaw, before.Jaw);
}

TEST_F(ChartDocumentTest, ScrolledFractalsAreThoseOfTheVisibleBars) {
  // Ties make right-hand searches run past the last visible bar.
  PriceSeries bars = walkBars(400, 3);
  for (int k = 3; k <= 400; ++k)
    if (k % 4 == 0) bars.high[k] = bars.high[k - 2];
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), bars));
  // The range shrinks, grows and shrinks again, down to a handful of bars. A fractal that held for
  // one end bar must not linger at another, which is why 400 comes up more than once.
  for (int last : {400, 399, 398, 250, 251, 17, 5, 4, 400, 300}) {
    scrollTo(doc, int32_t{1}, int32_t{last});
    // The reference starts from empty series each time, so it cannot carry anything over from an
    // earlier range.
    IndicatorSeries judged;
    ASSERT_TRUE(Sys_OV_CalcFractal(doc.series, last, judged));
    EXPECT_EQ(doc.indicators.FracUp, judged.FracUp) << last;
    EXPECT_EQ(doc.indicators.FracDn, judged.FracDn) << last;
  }
  // New bars behind the gate: the next scrolls follow them.
  for (int k = 1; k <= 400; ++k) doc.series.high[k] += k % 7 == 0 ? 5000 : 0;
  // Without this the document could go on using what it worked out from the old highs.
  doc.TickSizeReady = 0;
  for (int last : {400, 333}) {
    scrollTo(doc, int32_t{1}, int32_t{last});
    IndicatorSeries judged;
    ASSERT_TRUE(Sys_OV_CalcFractal(doc.series, last, judged));
    EXPECT_EQ(doc.indicators.FracUp, judged.FracUp) << last;
  }
}

TEST_F(ChartDocumentTest, SignalEngineRunsOnlyForUncomputedRows) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(120)));
  EXPECT_EQ(engineRuns, 1);
  // The first run marked the rows up to bar 120. Without a new table no scroll within the data
  // would need the engine, and the counts below could not rise.
  doc.TickSizeReady = 0;  // fresh table
  scrollTo(doc, int32_t{1}, int32_t{60});
  EXPECT_EQ(engineRuns, 2);
  // Bar 40 lies within the rows marked up to 60, so neither this scroll nor the next one runs the
  // engine.
  scrollTo(doc, int32_t{1}, int32_t{40});  // rows already computed
  scrollTo(doc, int32_t{20}, int32_t{60});
  EXPECT_EQ(engineRuns, 2);
  scrollTo(doc, int32_t{20}, int32_t{100});  // past the computed rows
  EXPECT_EQ(engineRuns, 3);
}

TEST_F(ChartDocumentTest, VisibleBarsAreRoundedHalfEvenAndClamped) {
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(120)));
  struct Case {
    Variant first, last;
    int usedLast;   // the fractals reach this bar
    Variant shownFirst, shownLast;  // items 42 and 45 afterwards
  };
  // The calculation rounds half to even, while the item written back drops the fraction: 99.5
  // reaches bar 100 and is shown as 99, and 100.5 gives 100 both ways. A first bar beyond the last
  // is pulled down to it, so 200 to 50 becomes 50 to 50, and 0 to 0 becomes bar 1.
  const Case cases[] = {
      {Variant(10.0), Variant(99.5), 100, Variant(int32_t{10}), Variant(int32_t{99})},
      {Variant(10.0), Variant(100.5), 100, Variant(int32_t{10}), Variant(int32_t{100})},
      {Variant(int32_t{-5}), Variant(int32_t{1000}), 120, Variant(int32_t{1}), Variant(int32_t{120})},
      {Variant(int32_t{200}), Variant(int32_t{50}), 50, Variant(int32_t{50}), Variant(int32_t{50})},
      {Variant(int32_t{0}), Variant(int32_t{0}), 1, Variant(int32_t{1}), Variant(int32_t{1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.first) + ".." + CStr(c.last));
    scrollTo(doc, c.first, c.last);
    // Bars count from 1 and slot 0 is unused, hence one entry more than the last bar.
    EXPECT_EQ(doc.indicators.FracUp.size(), size_t(c.usedLast + 1));
    EXPECT_EQ(doc.ppv[ppv::FirstVisibleBar], c.shownFirst);
    EXPECT_EQ(doc.ppv[ppv::LastVisibleBar], c.shownLast);
  }
  EXPECT_TRUE(reports.entries().empty());
}

// Bars in steps of 5 units except the closes of bars 1 and 3, 2 apart
// (pair 16); the opens are off the grid and take no part.
PriceSeries fiveUnitBars() {
  return makeBars({1010, 1030, 1010}, {990, 1015, 990}, {1001, 1021, 1003}, {1000, 1020, 1002});
}

TEST_F(ChartDocumentTest, TickSizeStoredOrDerived) {
  struct Case {
    const char* name;
    const char* stored;  // nullptr: no key
    PriceSeries bars;
    int32_t tick;
  };
  // Only a stored number above zero is used as it stands; zero, a negative number or text falls
  // back to the derived size. Two bars form no group of three to compare, and equal prices have no
  // distance, so both end at one unit.
  const Case cases[] = {
      {"derived: closes two bars apart", nullptr, fiveUnitBars(), 2},
      {"stored", "7", fiveUnitBars(), 7},
      {"stored zero derives", "0", fiveUnitBars(), 2},
      {"stored negative derives", "-3", fiveUnitBars(), 2},
      {"stored text derives", "abc", fiveUnitBars(), 2},
      {"two bars: one unit", nullptr, makeBars({1010, 1030}, {990, 1015}), 1},
      {"all prices equal: one unit", nullptr, makeBars({500, 500, 500, 500}, {500, 500, 500, 500}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedSettings store;
    // The key joins the name and symbol of the default request with a hyphen.
    if (c.stored) store.store().save(kTickSizeSection, "Acme Corp-ACM", c.stored);
    ChartDocument doc;
    ASSERT_TRUE(doc.InitChartData(request(), c.bars));
    EXPECT_EQ(doc.TickSize, c.tick);
    // A derived size is not written back: the key stays missing, and a stored text stays as it
    // was.
    EXPECT_EQ(store.store().get(kTickSizeSection, "Acme Corp-ACM", "none"), c.stored ? c.stored : "none");
  }
  EXPECT_TRUE(reports.entries().empty());

  // The derivation alone leaves its start value when nothing differs.
  int32_t raw = 0;
  // The document, not this function, turns the unset value into one unit.
  deriveTickSize(makeBars({1010, 1030}, {990, 1015}), raw);
  EXPECT_EQ(raw, kTickSizeUnset);
}

TEST_F(ChartDocumentTest, TickSizeKeyIsTrimmedAndEscaped) {
  // Both parts are trimmed and then escaped. The percent sign is escaped too, so a name that
  // already contains "%2F" cannot take the key of one with a slash.
  EXPECT_EQ(tickSizeKey(Variant(" A/B\\C%"), Variant("X ")), "A%2FB%5CC%25-X");
  settings.store().save(kTickSizeSection, "S%2FP-SP", "25");
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request({}, "S/P", "SP"), fiveUnitBars()));
  EXPECT_EQ(doc.TickSize, 25);
}

TEST_F(ChartDocumentTest, TickSizeOverflowIsReportedAndTheRecalculationGoesOn) {
  PriceSeries bars = walkBars(40);
  // The distance from this high to the next bar's low is 4000000000, more than the 2147483647 an
  // int32_t holds. The sizes found in the bars before it are kept.
  bars.high[20] = 2000000000;
  bars.low[21] = -2000000000;
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), bars));
  EXPECT_TRUE(reports.reported("Chart: CalcTickSize_Gen", 6));
  EXPECT_GT(doc.TickSize, 0);
  EXPECT_LT(doc.TickSize, kTickSizeUnset);
  // The gate closes although the step failed, so the next scroll does not repeat the failure.
  EXPECT_EQ(doc.TickSizeReady, -1);
  EXPECT_FALSE(doc.indicators.Lips.empty());
}

// The tick size in stretches against the pairs taken one by one in their
// order: the same size, and the same overflow with the size found before it.
TEST(TickPairs, StretchesGiveWhatThePairsInOrderGive) {
  auto reference = [](const PriceSeries& b, int32_t& tick) {
    int64_t best = kTickSizeUnset;
    for (int i = 1; i <= b.numBars() - 2; ++i) {
      const int32_t h = b.high[i], l = b.low[i], c = b.close[i], h1 = b.high[i + 1], l1 = b.low[i + 1],
                    c1 = b.close[i + 1], h2 = b.high[i + 2], l2 = b.low[i + 2], c2 = b.close[i + 2];
      // The order of the 16 pairs matters because an overflow ends the search with the best size
      // so far: first the bar against itself, then against the next bar, then against the one
      // after that.
      for (auto [x, y] : {std::pair{h, c}, {l, c}, {c, h1}, {c, l1}, {h, h1}, {l, l1}, {h, l1}, {l, h1}, {c, c1},
                          {c, h2}, {c, l2}, {h, h2}, {l, l2}, {h, l2}, {l, h2}, {c, c2}}) {
        // Widening to 64 bits first keeps the subtraction itself from overflowing.
        const int64_t d = static_cast<int64_t>(x) - y;
        if (d > 2147483647 || d < -2147483647) {
          tick = static_cast<int32_t>(best);
          return false;
        }
        if (d != 0 && std::abs(d) < best) best = std::abs(d);
      }
    }
    tick = static_cast<int32_t>(best);
    return true;
  };
  PriceSeries flat = walkBars(50);
  // With all prices equal there is no distance, so the unset value must come through the joining
  // as well.
  for (int i = 1; i <= 50; ++i) flat.open[i] = flat.high[i] = flat.low[i] = flat.close[i] = 7;
  std::vector<PriceSeries> cases = {walkBars(5000, 3), walkBars(5000, 4), flat, walkBars(2), walkBars(3)};
  // The odd bars sit at both ends and near the middle. 5000 bars give 4998 starting bars, so two
  // stretches meet between 2499 and 2500.
  for (int at : {1, 2, 700, 2499, 2500, 4998, 5000}) {
    PriceSeries b = walkBars(5000, 5);
    b.close[at] = at % 2 ? 2000000000 : -2000000000;  // overflows against its neighbours only
    // Keeps the close between low and high after the change.
    b.high[at] = std::max(b.high[at], b.close[at]);
    b.low[at] = std::min(b.low[at], b.close[at]);
    cases.push_back(b);
  }
  for (size_t k = 0; k < cases.size(); ++k) {
    const PriceSeries& b = cases[k];
    int32_t want = 0;
    const bool wantOk = reference(b, want);
    const int pairBars = std::max(b.numBars() - 2, 0);
    for (int stretches : {1, 2, 3, 4, 7}) {
      std::vector<TickPairs> parts;
      // The integer division leaves neither gap nor overlap: 4998 starting bars in 4 stretches
      // give 1 to 1249, 1250 to 2499, 2500 to 3748 and 3749 to 4998. With fewer starting bars than
      // stretches some are empty, their end lying before their start.
      for (int s = 0; s < stretches; ++s)
        parts.push_back(tickPairs(b, 1 + pairBars * s / stretches, pairBars * (s + 1) / stretches));
      int32_t got = 0;
      bool ok = true;
      try {
        // The size must be set even when this throws, since it is compared after a failure too.
        joinTickPairs(parts, got);
      } catch (const RuntimeError& e) {
        ok = false;
        EXPECT_EQ(e.number(), 6);
      }
      EXPECT_EQ(ok, wantOk) << k << " " << stretches;
      EXPECT_EQ(got, want) << k << " " << stretches;
    }
    int32_t whole = 0;
    bool ok = true;
    try {
      deriveTickSize(b, whole);
    } catch (const RuntimeError&) {
      ok = false;
    }
    EXPECT_EQ(ok, wantOk) << k;
    EXPECT_EQ(whole, want) << k;
  }
}

// The once-per-data steps run at once on helper threads: what they give
// is what the steps give run one after another.
TEST_F(ChartDocumentTest, OpeningStepsGiveWhatTheyGiveOneAfterAnother) {
  // Equal prices leave no distance and no price movement, an edge case for the tick size and the
  // indicators alike.
  PriceSeries flat = walkBars(3000);
  for (int i = 1; i <= 3000; ++i) flat.open[i] = flat.high[i] = flat.low[i] = flat.close[i] = 1234500;
  const struct {
    const char* name;
    PriceSeries bars;
    Variant shownFirst;
  } cases[] = {{"long walk", walkBars(100000, 77), {}},
               {"long walk, last 5000 shown", walkBars(100000, 78), int32_t{5000}},
               {"flat", flat, {}},
               {"short", walkBars(12), {}}};
  for (const auto& c : cases) {
    ChartDocument doc;
    ASSERT_TRUE(doc.InitChartData(request(c.shownFirst), c.bars)) << c.name;
    int32_t tick = 0;
    deriveTickSize(doc.series, tick);
    // The same fallback the document applies when no distance was found.
    if (tick == kTickSizeUnset) tick = 1;
    EXPECT_EQ(doc.TickSize, tick) << c.name;
    // Collects the results of the steps called one after another on this thread.
    IndicatorSeries one;
    calcBarIndicators(doc.series, one);
    ASSERT_TRUE(Sys_OV_CalcFractal(doc.series, doc.lastVisibleBar(), one));
    ASSERT_TRUE(Sys_OV_CalcRSI(doc.series, doc.ppv[ppv::PPVOVRSILength], one));
    const IndicatorSeries& d = doc.indicators;
    for (auto member : {&IndicatorSeries::Jaw, &IndicatorSeries::Teeth, &IndicatorSeries::Lips,
                        &IndicatorSeries::PurpleLine, &IndicatorSeries::AO, &IndicatorSeries::AC,
                        &IndicatorSeries::AligUp, &IndicatorSeries::AligDn, &IndicatorSeries::RSI}) {
      const std::vector<float>& got = d.*member;
      const std::vector<float>& want = one.*member;
      ASSERT_EQ(got.size(), want.size()) << c.name;
      // Comparing bytes demands identical floats: it also tells -0 from 0 and accepts equal NaN
      // patterns, which == would not.
      EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0) << c.name;
    }
    EXPECT_EQ(d.FracUp, one.FracUp) << c.name;
    EXPECT_EQ(d.FracDn, one.FracDn) << c.name;
  }
  EXPECT_TRUE(reports.entries().empty());
}

// The steps' failures are reported by the calling thread, in the order in
// which the steps used to run, and every step still runs.
TEST_F(ChartDocumentTest, OpeningStepFailuresAreReportedInTheirOrder) {
  PriceSeries bars = walkBars(200);
  // High + Low is 4000000000 here, above the int32_t limit.
  bars.high[20] = bars.low[20] = bars.open[20] = bars.close[20] = 2000000000;  // High + Low overflows
  bars.low[21] = -2000000000;  // so do a tick distance
  bars.high[21] = 2000000000;  // and High - Low
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), bars));
  std::vector<std::string> traces;
  // The inner list also names steps that should succeed, so an unexpected failure of one would
  // appear in traces and break the comparison.
  for (const std::string& t : reports.dialogs())
    for (const char* trace : {"Chart: CalcTickSize_Gen", "Chart: Sys_OV_CalcAO", "Chart: Sys_OV_CalcAC",
                              "Chart: sys_OV_CalcBL", "Chart: sys_OV_calcAlig", "Chart: Sys_OV_CalcFractal",
                              "Chart: Sys_OV_CalcRSI"})
      if (test::ReportCapture::names(t, trace, 6)) traces.push_back(trace);
  EXPECT_EQ(traces, (std::vector<std::string>{"Chart: CalcTickSize_Gen", "Chart: Sys_OV_CalcAO",
                                              "Chart: Sys_OV_CalcAC", "Chart: sys_OV_CalcBL"}));
  // Catches a report that matches none of the listed names, which the loop above would pass over.
  EXPECT_EQ(reports.dialogs().size(), traces.size());
  EXPECT_EQ(doc.TickSizeReady, -1);
  // The steps that did not fail must have their full length: 200 bars and the unused slot 0, and
  // for AligUp 8 entries more.
  EXPECT_EQ(doc.indicators.RSI.size(), 201u);
  EXPECT_EQ(doc.indicators.FracUp.size(), 201u);
  EXPECT_EQ(doc.indicators.AligUp.size(), 209u);
}

TEST_F(ChartDocumentTest, BackgroundPictureOnlyWhenShownAndPresent) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "halvane_chart_bg";
  std::filesystem::create_directories(dir);
  const std::string picture = (dir / "theme.gif").string();
  // The temporary stream closes at the end of the statement, so the picture exists before the
  // document looks for it.
  std::ofstream(picture) << "GIF89a";
  ChartDocument doc;
  ASSERT_TRUE(doc.InitChartData(request(), walkBars(20)));
  EXPECT_EQ(doc.backgroundPicture(), "");  // item 49 defaults to 0
  // The switch is given as text, the form in which the store delivers it.
  doc.ppv[ppv::GeneralBackshowimage] = "1";
  doc.ppv[ppv::GeneralBackImage] = picture;
  EXPECT_EQ(doc.backgroundPicture(), picture);
  // A path to nothing yields an empty name even with the switch on.
  doc.ppv[ppv::GeneralBackImage] = (dir / "missing.gif").string();
  EXPECT_EQ(doc.backgroundPicture(), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv
