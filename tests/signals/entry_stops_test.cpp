/*
 * Checks the functions that work out the entry stop of one bar: fractalStop, balanceLineStop,
 * aoStop and acStop, for the buy and the sell side. A test builds a short price history in a fresh
 * SignalDoc, plants a few highs, lows, fractals or oscillator values in it and asks for the stop
 * at a chosen bar. A buy stop lies one unit above the High of its reference bar and a sell stop
 * one unit below the Low, so an expected number shows which bar was used: 1101 comes from a High
 * of 1100. Bars left alone have 1000 / 900, which gives 1001 and 899, and 0 stands for no stop.
 * balanceLineStop also reads the signal table and a reached bar held by the caller, so its tests
 * set these before the call.
 */
#include "signals/entry_stops.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "signal_fixture.h"

namespace hv {
namespace {

using test::SignalDoc;

// Fractal buy stop at bar 20. The reference pair: an up fractal at 15 (High
// 1100) and a down fractal at 13 (Low 800), every other bar 1000 / 900.
TEST(FractalStop, BuyStopCases) {
  struct Case {
    std::string name;
    std::function<void(SignalDoc&)> setup;
    int32_t expected;
  };
  // Each bar() call passes the side it is not changing as it stands in the series. With up == down
  // the second call therefore keeps the High the first one set, and the bar ends as 1100 / 800.
  const auto pairAt = [](SignalDoc& t, int up, int32_t high, int down, int32_t low) {
    t.doc.indicators.FracUp[up] = 1;
    t.doc.indicators.FracDn[down] = 1;
    t.bar(up, high, t.doc.series.low[up]);
    t.bar(down, t.doc.series.high[down], low);
  };
  // The bars at 12 and 15 get a Low of 840, under the 850 of their down fractals, which spoils
  // both pairs. Pair 8/7 stays valid; the equal High at 12 changes nothing and the lower one at 15
  // gives 1050 + 1 = 1051.
  const auto threePairs = [&](SignalDoc& t) {
    pairAt(t, 8, 1100, 7, 800);
    pairAt(t, 12, 1100, 11, 850);
    t.bar(12, 1100, 840);
    pairAt(t, 15, 1050, 14, 850);
    t.bar(15, 1050, 840);
  };
  const Case cases[] = {
      {"one pair", [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800); }, 1101},
      {"no down fractal", [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.doc.indicators.FracDn[13] = 0; }, 0},
      {"high equalled later",
       [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.bar(18, 1100, 900); }, 1101},
      {"high exceeded by one unit",
       [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.bar(20, 1101, 900); }, 0},
      {"both fractals on one bar", [&](SignalDoc& t) { pairAt(t, 15, 1100, 15, 800); }, 1101},
      {"higher high inside the pair",
       [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.bar(14, 1150, 900); }, 0},
      {"newest pair invalid, an older one decides",
       [&](SignalDoc& t) {
         pairAt(t, 12, 1100, 11, 800);
         pairAt(t, 17, 1100, 16, 850);
         t.bar(17, 1100, 840);  // a lower low inside the newest pair
       },
       1101},
      {"later lower up fractal moves the stop down",
       [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.doc.indicators.FracUp[17] = 1, t.bar(17, 1050, 900); },
       1051},
      {"later equal up fractal is ignored",
       [&](SignalDoc& t) { pairAt(t, 15, 1100, 13, 800), t.doc.indicators.FracUp[17] = 1, t.bar(17, 1100, 900); },
       1101},
      {"newest valid pair taken out, older pair not used",
       [&](SignalDoc& t) {
         // The High of 1051 at bar 19 passes the 1050 of the newest pair. A result of 1101 would
         // mean that the search had gone on to the older pair.
         pairAt(t, 12, 1100, 11, 800);
         pairAt(t, 17, 1050, 16, 850);
         t.bar(19, 1051, 900);
       },
       0},
      // Pairs at 15/14 and 12/11 are invalid (a lower low inside each); 8/7
      // is valid and the later up fractal at 15 takes it over.
      {"oldest pair within four fractal bars", [&](SignalDoc& t) { threePairs(t); }, 1051},
      {"two more fractal bars put it out of reach",
       [&](SignalDoc& t) { threePairs(t), t.doc.indicators.FracDn[17] = 1, t.doc.indicators.FracDn[18] = 1; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(30);
    c.setup(t);
    EXPECT_EQ(fractalStop(t.inputs(), Side::Long, 20), c.expected);
  }
}

// The sell side passes over bars with a down fractal only: four newer bars
// with only an up fractal do not use up its searches, while the same bars
// as down fractals would.
TEST(FractalStop, SellSkipCountsOnlyDownFractals) {
  for (bool upOnly : {true, false}) {
    SCOPED_TRACE(upOnly ? "up fractals in between" : "down fractals in between");
    SignalDoc t(30);
    IndicatorSeries& ind = t.doc.indicators;
    ind.FracDn[12] = 1, ind.FracUp[10] = 1;  // valid pair
    t.bar(12, 1000, 850);
    // Bar 18 below gets a High of 1010, above the 1000 of the up fractal at 17, so the search has
    // to go on to the pair at 12 and 10.
    ind.FracDn[18] = 1, ind.FracUp[17] = 1;  // invalid: a higher high inside
    t.bar(18, 1010, 850);
    for (int k : {19, 20, 21, 22}) (upOnly ? ind.FracUp : ind.FracDn)[k] = 1;
    // The Low of 850 at bar 12, less one unit.
    const int32_t expected = upOnly ? 849 : 0;
    EXPECT_EQ(fractalStop(t.inputs(), Side::Short, 24), expected);
  }
}

TEST(BalanceLineStop, BuyReferenceBars) {
  struct Case {
    std::string name;
    std::function<void(SignalDoc&)> setup;
    int i;
    // Empty means that the bar has no result at all, which differs from a computed 0, no stop.
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"bar 7 writes nothing", [](SignalDoc&) {}, 7, std::nullopt},
      {"above the jaw: the bar before", [](SignalDoc& t) { t.bar(29, 1010, 900); }, 30, 1011},
      {"taken out by the bar itself", [](SignalDoc& t) { t.bar(29, 1010, 900), t.bar(30, 1011, 900); }, 30, 0},
      {"rising highs back to bar 19", [](SignalDoc& t) {}, 30, 0},
      {"below the jaw: the last higher high",
       [](SignalDoc& t) { t.lines(2000, 0, 0), t.bar(29, 1010, 900), t.bar(25, 1020, 900); }, 30, 1021},
      {"below the jaw without a higher high after bar 18",
       [](SignalDoc& t) { t.lines(2000, 0, 0), t.bar(29, 1010, 900); }, 30, 0},
      {"red zone: walks stopped at their limits are used",
       [](SignalDoc& t) {
         t.lines(2000, 0, 0);
         // Bar 16 alone has a High of 1003, so 1004 shows that the walk ended there, although 1003
         // is no higher high than the 1020 at bar 25.
         t.bar(44, 1010, 900), t.bar(25, 1020, 900), t.bar(16, 1003, 900);
         SignalDoc::fill(t.doc.indicators.AO, 44, {5, 4});
         SignalDoc::fill(t.doc.indicators.AC, 44, {5, 4});
       },
       45, 1004},
      {"red zone: d above the jaw is the reference",
       [](SignalDoc& t) {
         t.lines(2000, 0, 0);
         // Puts bar 17 above the jaw while the bars around it stay below; its High of 1005 then
         // gives 1006.
         t.doc.indicators.Jaw[17] = 0;
         t.bar(44, 1010, 900), t.bar(25, 1020, 900), t.bar(17, 1005, 900);
         SignalDoc::fill(t.doc.indicators.AO, 44, {5, 4});
         SignalDoc::fill(t.doc.indicators.AC, 44, {5, 4});
       },
       45, 1006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    c.setup(t);
    int reached = 0;
    EXPECT_EQ(balanceLineStop(t.inputs(), t.doc.signalTable, Side::Long, c.i, reached), c.expected);
  }
}

// The previous bar's stop reached: a greyed buy stop always counts as
// reached (no BL+ on this bar), a greyed sell stop never does.
TEST(BalanceLineStop, ReachedBarFromThePreviousStop) {
  struct Case {
    Side side;
    int32_t previous;
    int32_t expected;
  };
  // Bar 30 is 1000 / 900. A previous buy stop of 1001, one unit above its High, already counts as
  // reached and 1002 does not; on the sell side the same border runs between 899 and 898.
  const Case cases[] = {
      {Side::Long, 0, 1011},    {Side::Long, -500, 0},  {Side::Long, 1001, 0},  {Side::Long, 1002, 1011},
      {Side::Short, 0, 889},    {Side::Short, -500, 889}, {Side::Short, 899, 0}, {Side::Short, 898, 889},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.previous));
    SignalDoc t(60);
    if (c.side == Side::Long) {
      t.bar(29, 1010, 900);
    } else {
      // Lifts the jaw above the prices, so that the sell side takes the bar before as its
      // reference, as the buy side does above the jaw.
      t.lines(2000, 0, 0);
      t.bar(29, 1000, 890);
    }
    // Has to be in the table before the call, which reads the stop of bar 29 from there.
    t.doc.signalTable(c.side == Side::Long ? sigcol::BLPlus : sigcol::BLMinus, 29) = c.previous;
    int reached = 0;
    EXPECT_EQ(balanceLineStop(t.inputs(), t.doc.signalTable, c.side, 30, reached), c.expected);
    // A reference bar before a bar reached earlier in the run gives nothing.
    if (c.expected != 0) {
      // Bar 29 is the reference and now lies before the reached bar 30. Cases that expect 0 anyway
      // could not show this.
      reached = 30;
      EXPECT_EQ(balanceLineStop(t.inputs(), t.doc.signalTable, c.side, 30, reached), 0);
    }
  }
}

// Shared by the AO and AC tests. The values go to consecutive bars from `first` on, and `i` is the
// bar whose stop is asked for.
struct OscCase {
  std::string name;
  Side side;
  int first;  // bar of the first value
  std::vector<float> values;
  int i;
  int32_t expected;  // 0: no signal
};

// Overwrites elements in place and does not grow the vector, so it must already reach the last bar
// written.
void setSeries(std::vector<float>& v, int first, const std::vector<float>& values) {
  for (float x : values) v[static_cast<size_t>(first++)] = x;
}

TEST(AoStop, Rules) {
  const std::vector<float> troughs = {-1, -2, -6, -3, -2, -3, -5, -4, -3, -2, -1};  // bars 36..46
  // Replaces the depths of the two troughs, at bars 38 and 42, and leaves the bars between them
  // alone.
  auto twin = [&](float earlier, float later) {
    std::vector<float> v = troughs;
    v[2] = earlier, v[6] = later;
    return v;
  };
  // The troughs are compared as whole units, with halves rounded to even: -6.5 and -5.5 both
  // become -6, so the earlier one is not deeper, while -7.5 becomes -8 and is.
  const OscCase cases[] = {
      {"saucer above zero on bar 37", Side::Long, 35, {3, 2, 3}, 37, 1001},
      {"saucer below zero not yet on bar 37", Side::Short, 35, {-3, -2, -3}, 37, 0},
      {"saucer below zero on bar 38", Side::Short, 35, {-3, -2, -3, -3.5f}, 38, 899},
      {"saucer broken by a falling bar", Side::Long, 35, {3, 2, 3, 2.5f}, 38, 0},
      {"twin troughs, the earlier deeper", Side::Long, 36, troughs, 46, 1001},
      {"twin troughs equal as whole units", Side::Long, 36, twin(-6.4f, -5.5f), 46, 0},
      {"twin troughs, halves to even", Side::Long, 36, twin(-6.5f, -5.5f), 46, 0},
      {"twin troughs, deeper after rounding", Side::Long, 36, twin(-7.5f, -5.5f), 46, 1001},
      {"twin peaks above zero", Side::Short, 36, {1, 2, 6, 3, 2, 3, 5, 4, 3, 2, 1}, 46, 899},
      {"zero-line cross", Side::Long, 44, {-1, 1, 2}, 46, 1001},
      {"zero-line cross, then falling", Side::Long, 44, {-1, 2, 1}, 46, 0},
      {"zero-line cross downward", Side::Short, 44, {1, -1, -2}, 46, 899},
  };
  for (const OscCase& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    setSeries(t.doc.indicators.AO, c.first, c.values);
    EXPECT_EQ(aoStop(t.inputs(), c.side, c.i), c.expected);
  }
}

TEST(AcStop, Rules) {
  // The first bar that can give a signal depends on the rule and the side: three rising values
  // below zero count on bar 48 but not on 47, and two rising above zero on 43 but not on 42, where
  // two falling below zero already count for a sell.
  const OscCase cases[] = {
      {"three rising below zero on bar 48", Side::Long, 44, {-1, -5, -4, -3, -2}, 48, 1001},
      {"three rising below zero not on bar 47", Side::Long, 43, {-1, -5, -4, -3, -2}, 47, 0},
      {"three falling above zero", Side::Short, 44, {1, 5, 4, 3, 2}, 48, 899},
      {"two rising above zero not on bar 42", Side::Long, 39, {3, 1, 2, 3}, 42, 0},
      {"two rising above zero on bar 43", Side::Long, 39, {3, 1, 2, 3, 4}, 43, 1001},
      {"two falling below zero on bar 42", Side::Short, 39, {-3, -1, -2, -3}, 42, 899},
      {"two rising, then falling", Side::Long, 39, {3, 1, 2, 3, 2}, 43, 0},
      {"through zero", Side::Long, 40, {-1, -3, -2, 1}, 43, 1001},
      {"through zero after two bars above", Side::Long, 40, {-1, -3, 1, 2}, 43, 1001},
      {"through zero downward", Side::Short, 40, {1, 3, 2, -1}, 43, 899},
  };
  for (const OscCase& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    setSeries(t.doc.indicators.AC, c.first, c.values);
    const std::optional<int32_t> stop = acStop(t.inputs(), c.side, c.i);
    EXPECT_EQ(stop.value_or(0), c.expected);
    // An empty result is the only form of no signal here; value_or(0) alone would also let a
    // stored 0 pass.
    EXPECT_EQ(stop.has_value(), c.expected != 0);
  }
}

TEST(EntryStops, PriceBeyondThe32BitRangeRaisesOverflow) {
  SignalDoc t(60);
  // The largest 32-bit value, so the one unit added for a buy stop no longer fits. The AO values
  // below form the saucer that makes bar 37 give a signal, without which no price would be
  // computed.
  t.bar(37, 2147483647, 900);
  setSeries(t.doc.indicators.AO, 35, {3, 2, 3});
  // Caught by hand because EXPECT_THROW checks only the type, and the error number matters too.
  try {
    aoStop(t.inputs(), Side::Long, 37);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::Overflow);
  }
}

}  // namespace
}  // namespace hv
