// AC state, bar colours, greying against the balance lines, fills and exits
// of one row.
#include <gtest/gtest.h>

#include <string>

#include "signal_fixture.h"
#include "signals/exits.h"
#include "signals/fills.h"
#include "signals/row_colours.h"

namespace hv {
namespace {

using test::SignalDoc;

// The code is two digits. The tens give the movement: 1 rising again, 2 falling again, 3 turned
// up, 4 turned down, 0 unchanged. The units give the place: 1 below zero, 2 above, 3 crossed
// below, 4 crossed above, 0 exactly at zero. So -2, -1, 1 rises twice and crosses upwards, which
// makes 14.
TEST(AcState, Codes) {
  struct Case {
    int i;
    float prev2, prev, ac;
    int32_t code;
  };
  const Case cases[] = {
      {40, 1, 2, 3, 0},     // up to bar 40 always 0
      {41, 1, 2, 3, 12},    // above zero, rising again
      {41, 3, 2, 3, 32},    // above zero, turned up
      {41, -1, -2, -3, 21}, // below zero, falling again
      {41, -3, -2, -3, 41}, // below zero, turned down
      {41, -2, -1, 1, 14},  // crossed above, rising again
      {41, 2, 1, -1, 23},   // crossed below, falling again
      {41, 1, 0, 1, 34},    // from exactly 0 counts as crossed above
      {41, 1, 2, 0, 40},    // AC exactly 0: movement part only
      {41, -1, -2, 0, 30},
      {41, 1, 2, 2, 2},     // unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.prev) + " -> " + std::to_string(c.ac));
    SignalDoc t(60);
    // The three values end at bar i, since the code needs the two bars before it to tell a turn
    // from a continued move.
    SignalDoc::fill(t.doc.indicators.AC, c.i - 2, {c.prev2, c.prev, c.ac});
    EXPECT_EQ(acStateCode(t.doc.indicators, c.i), c.code);
  }
}

// Green needs AO and AC both rising, red both falling, anything else is neutral. A squat takes
// precedence over these colours when it is switched on.
TEST(BarColours, TrendSquatAndBar39) {
  SignalDoc t(45);
  IndicatorSeries& ind = t.doc.indicators;
  // Bar 39 compares with bar 38, whose AC is not defined (0).
  SignalDoc::fill(ind.AO, 38, {1, 2, 1, 1, 2, 3, 4});
  SignalDoc::fill(ind.AC, 38, {0, 1, 0, 0, 1, 2, 3});
  // Bar 44: volume up, range per volume down (a squat); bar 43 follows a
  // bar with volume 0; bar 20 has volume 0.
  PriceSeries& s = t.doc.series;
  // With a range of 100 on both bars, range per volume falls from 100/200 to 100/300 at bar 44
  // while volume rises, which makes the squat. Bar 42 has no volume to divide by, so bar 43 cannot
  // be one.
  s.volume[42] = 0, s.volume[43] = 200, s.volume[44] = 300;
  s.volume[20] = 0, s.volume[21] = 200;
  t.doc.barColours.recreate(45);
  for (bool squats : {false, true}) {
    SCOPED_TRACE(squats ? "squats on" : "squats off");
    // The colours are bullish 1, neutral 2, bearish 3 and squat 4, so each expected number below
    // names its rule.
    BarColourSet set{1, 2, 3, 4, squats};
    // Both passes write into the same array, so the second also shows that old colours are
    // overwritten: bar 44 goes from 1 to 4.
    colourBars(t.doc.series, ind, set, t.doc.barColours);
    const BarColours& c = t.doc.barColours;
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[38], 2);
    EXPECT_EQ(c[39], 1);   // AC 1 > 0 and AO rose
    EXPECT_EQ(c[40], 3);   // both fell
    EXPECT_EQ(c[41], 2);   // both unchanged
    EXPECT_EQ(c[43], 1);   // after a zero volume: never a squat
    EXPECT_EQ(c[44], squats ? 4 : 1);
    EXPECT_EQ(c[21], 2);   // after a zero volume
    EXPECT_EQ(c[45], 3);   // volume fell; both fell
  }
  // A 38-bar chart is all neutral except squats.
  SignalDoc small(38);
  // Volume doubles at bar 10 with the range unchanged. Squats do not depend on AO or AC, so they
  // show even before bar 39.
  small.doc.series.volume[10] = 200;
  small.doc.barColours.recreate(38);
  colourBars(small.doc.series, small.doc.indicators, {1, 2, 3, 4, true}, small.doc.barColours);
  for (int k = 1; k <= 38; ++k) EXPECT_EQ(small.doc.barColours[k], k == 10 ? 4 : 2) << k;
}

// A greyed stop is stored as its negative price. F+ and F- are compared with the teeth only: 100
// stays with jaw and lips at 500. The other stops are compared with all three lines, a buy stop
// being greyed below the highest and a sell stop above the lowest, so BL+ at 105 is greyed by lips
// at 110.
TEST(Greying, AgainstTheNextBarsLines) {
  struct Case {
    std::string name;
    int column;
    int32_t stop;
    float jaw, teeth, lips;
    int32_t after;
  };
  const Case cases[] = {
      {"F+ equal to the teeth stays", sigcol::FPlus, 100, 500, 100, 500, 100},
      {"F+ one unit below the teeth", sigcol::FPlus, 99, 0, 100, 0, -99},
      {"BL+ between lips and teeth", sigcol::BLPlus, 105, 100, 100, 110, -105},
      {"AO+ at or above all lines", sigcol::AOPlus, 110, 100, 105, 110, 110},
      {"F- equal to the teeth stays", sigcol::FMinus, 100, 0, 100, 0, 100},
      {"F- above the teeth", sigcol::FMinus, 101, 500, 100, 500, 101 * -1},
      {"AC- above the jaw", sigcol::ACMinus, 101, 100, 200, 200, -101},
      {"BL- below every line", sigcol::BLMinus, 99, 100, 100, 100, 99},
      {"a greyed value is cleared first", sigcol::AOPlus, -120, 200, 200, 200, 0},
      {"zero stays zero", sigcol::FPlus, 0, 0, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    IndicatorSeries& ind = t.doc.indicators;
    ind.Jaw[51] = c.jaw, ind.Teeth[51] = c.teeth, ind.Lips[51] = c.lips;  // bar i + 1
    int32_t* row = t.row(50);
    row[c.column] = c.stop;
    // The row is changed in place. A stop that is already negative when the step starts becomes 0,
    // so running the step on a greyed row does not keep the greyed price.
    greyAgainstLines(ind, 50, row);
    EXPECT_EQ(row[c.column], c.after);
  }
}

// Fills of bar 50 from the stops of bar 49.
TEST(Fills, StopPricesFlagsAndGreying) {
  struct Case {
    std::string name;
    int stopColumn;
    int32_t stop;
    int32_t open, high, low;
    int fillColumn;
    int32_t fill;
    int flagColumn;
    int32_t flag;
  };
  // A buy fills when the high reaches the stop, at the stop or at the open if that is higher: a
  // stop of 100 with an open of 103 fills at 103. A sell mirrors this with the low and the lower
  // of the two prices, so an open of 96 fills at 96. Touching the stop is enough, and a greyed
  // stop does not fill.
  const Case cases[] = {
      {"buy stop reached by the high", sigcol::FPlus, 100, 95, 100, 90, sigcol::FPlusFill, 100, sigcol::LongPosition, -1},
      {"bar opened above the buy stop", sigcol::BLPlus, 100, 103, 105, 101, sigcol::BLPlusFill, 103, sigcol::LongPosition, -1},
      {"buy stop missed by one unit", sigcol::AOPlus, 100, 95, 99, 90, sigcol::AOPlusFill, 0, sigcol::LongPosition, 0},
      {"greyed buy stop traded through", sigcol::ACPlus, -100, 95, 120, 90, sigcol::ACPlusFill, 0, sigcol::LongPosition, 0},
      {"sell stop at the open", sigcol::FMinus, 100, 100, 105, 95, sigcol::FMinusFill, 100, sigcol::ShortPosition, -1},
      {"gap below the sell stop", sigcol::AOMinus, 100, 96, 98, 90, sigcol::AOMinusFill, 96, sigcol::ShortPosition, -1},
      {"sell stop reached by the low", sigcol::ACMinus, 100, 105, 110, 100, sigcol::ACMinusFill, 100, sigcol::ShortPosition, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    PriceSeries& s = t.doc.series;
    s.open[50] = c.open, s.high[50] = c.high, s.low[50] = c.low;
    // The stop belongs to the bar before the fill, so it goes into row 49 while fill and flag are
    // read from row 50.
    t.row(49)[c.stopColumn] = c.stop;
    RunState run;
    fillRow(t.inputs(), t.doc.signalTable, 50, run);
    EXPECT_EQ(t.at(c.fillColumn, 50), c.fill);
    EXPECT_EQ(t.at(c.flagColumn, 50), c.flag);
  }
}

// Besides filling the stops of the previous bar, fillRow greys stops in the row of the bar itself.
// On a side without a position, BL and AO stops nearer than the fractal stop are greyed.
TEST(Fills, AddOnStopsOnAFlatSide) {
  struct Case {
    int32_t fractal, bl, ao;
    bool longFilled;
    int32_t blAfter, aoAfter;
  };
  // Against a fractal stop of 120, 118 is greyed and 125 stays, while an equal 120 would stay too.
  // With no fractal stop at all, both are greyed.
  const Case cases[] = {
      {120, 118, 125, false, -118, 125},
      {0, 118, 125, false, -118, -125},
      {-120, 120, 119, false, 120, -119},  // a greyed fractal stop still sets the bar
      {0, 118, 125, true, 118, 125},       // a long position keeps them
  };
  for (const Case& c : cases) {
    SignalDoc t(60);
    int32_t* row = t.row(50);
    row[sigcol::FPlus] = c.fractal, row[sigcol::BLPlus] = c.bl, row[sigcol::AOPlus] = c.ao;
    // The mirror on the short side, around 200.
    row[sigcol::FMinus] = c.fractal == 0 ? 0 : (c.fractal > 0 ? 1 : -1) * (400 - std::abs(c.fractal));
    // Subtracting from 400 turns 118 into 282 and a fractal stop of 120 into 280, so the sell stop
    // that is too near is the higher one.
    row[sigcol::BLMinus] = 400 - c.bl, row[sigcol::AOMinus] = 400 - c.ao;
    RunState run;
    // Both sides get the same flag, which lets one case check the long columns and their mirror
    // together.
    run.longFillFlag = run.shortFillFlag = c.longFilled;
    fillRow(t.inputs(), t.doc.signalTable, 50, run);
    EXPECT_EQ(t.at(sigcol::BLPlus, 50), c.blAfter);
    EXPECT_EQ(t.at(sigcol::AOPlus, 50), c.aoAfter);
    // The expected sign is taken from the long side, the size from the mirrored price.
    EXPECT_EQ(t.at(sigcol::BLMinus, 50), (c.blAfter > 0 ? 1 : -1) * (400 - c.bl));
    EXPECT_EQ(t.at(sigcol::AOMinus, 50), (c.aoAfter > 0 ? 1 : -1) * (400 - c.ao));
  }
}

// Bars 47..50 with AO and AC set so that the zones are chosen per bar.
void zones(SignalDoc& t, std::initializer_list<int> zonesFrom47) {
  IndicatorSeries& ind = t.doc.indicators;
  int k = 47;
  for (int z : zonesFrom47) {
    // Each bar is set relative to the one before, so the list must be applied in order. A zone bar
    // needs AO and AC to agree, and moving them in opposite directions makes bar k neutral
    // whatever its neighbours do.
    ind.AO[k] = ind.AO[k - 1] + (z == 0 ? 1.0f : float(z));  // zone 0: AO rises, AC falls
    ind.AC[k] = ind.AC[k - 1] + (z == 0 ? -1.0f : float(z));
    ++k;
  }
}

TEST(Fills, ZoneEntries) {
  struct Case {
    std::string name;
    std::initializer_list<int> zones;  // bars 47..50
    std::initializer_list<int32_t> closes;  // bars 48..50
    int32_t previousPosition;  // column 25 / 26 of bar 49
    bool zonesOn, shortsOn;
    int32_t buy, sell;
  };
  // In the first rule bars 49 and 50 share a zone that bar 48 does not have, and the close has
  // moved in its direction. The second works one bar later: bars 48 and 49 share the zone, bar 50
  // has left it, and bar 49 must already hold the position. Either way the entry price is the
  // close of bar 50.
  const Case cases[] = {
      {"zone buy", {0, 0, 1, 1}, {940, 950, 960}, 0, true, true, 960, 0},
      {"zone buy needs a higher close", {0, 0, 1, 1}, {940, 960, 960}, 0, true, true, 0, 0},
      {"zone buy switched off", {0, 0, 1, 1}, {940, 950, 960}, 0, false, true, 0, 0},
      {"rule 2 while long, bar i not green", {0, 1, 1, 0}, {940, 950, 960}, -1, true, true, 960, 0},
      {"rule 2 needs the long flag", {0, 1, 1, 0}, {940, 950, 960}, 0, true, true, 0, 0},
      {"a neutral bar blocks both rules", {0, 1, 0, 1}, {940, 950, 960}, -1, true, true, 0, 0},
      {"zone sell", {0, 0, -1, -1}, {960, 950, 940}, 0, true, true, 0, 940},
      {"rule 2 of the sell", {0, -1, -1, 0}, {950, 940, 930}, -1, true, true, 0, 930},
      {"zone sell without shorts", {0, 0, -1, -1}, {960, 950, 940}, 0, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    zones(t, c.zones);
    int k = 48;
    for (int32_t close : c.closes) t.doc.series.close[k++] = close;
    t.row(49)[sigcol::LongPosition] = c.previousPosition;
    t.row(49)[sigcol::ShortPosition] = c.previousPosition;
    // A line at 945 lies below the buy closes of 960 and above the sell closes of 940 and 930.
    t.lines(945, 0, 0);
    t.set(ppv::PPVOVZInc, c.zonesOn ? 1 : 0);
    t.set(ppv::PPVOVShortsInc, c.shortsOn ? 1 : 0);
    RunState run;
    fillRow(t.inputs(), t.doc.signalTable, 50, run);
    EXPECT_EQ(t.at(sigcol::ZonePlusEntry, 50), c.buy);
    EXPECT_EQ(t.at(sigcol::ZoneMinusEntry, 50), c.sell);
    // The flag of bar 50 is expected only from a first-rule sell. The second-rule case sells at
    // 930 with bar 49 already short, and its flag stays 0.
    EXPECT_EQ(t.at(sigcol::ShortPosition, 50), c.sell != 0 && c.previousPosition == 0 ? -1 : 0);
  }
}

// Signals are taken from bar 49 and earlier, and the prices of bar 50 decide whether and where the
// exit happens. An exit cell of 0 means no exit. Many cases expect 950 on one side, which is only
// the red-line exit at the close and not the rule being tested.
TEST(Exits, LongAndShortRules) {
  struct Case {
    std::string name;
    std::function<void(SignalDoc&)> setup;
    int32_t longExit, shortExit;
  };
  // Bar 50 by default: Open 950, High 1000, Low 900, Close 950; lines at 0
  // make the short red-line exits fire at the close.
  const auto five = [](SignalDoc& t, int zone) {
    // The run ends at bar 49, the bar before the exit row, so its five bars are complete when bar
    // 50 starts.
    for (int k = 45; k <= 49; ++k) {
      t.doc.indicators.AO[k] = t.doc.indicators.AO[k - 1] + zone;
      t.doc.indicators.AC[k] = t.doc.indicators.AC[k - 1] + zone;
    }
  };
  // The five-bars stop is one unit beyond bar 49: a low of 200 gives 199 for longs, a high of 1000
  // gives 1001 for shorts. Bar 50 must trade through it, so a low of 200 or a high of 1000 gives
  // no exit.
  const Case cases[] = {
      {"red lines: long below the previous teeth",
       [](SignalDoc& t) { t.lines(0, 2000, 0), t.doc.indicators.Teeth[50] = 0; }, 950, 950},
      {"equal candidates change nothing",
       [](SignalDoc& t) { t.lines(0, 950, 0); }, 950, 950},
      {"five green bars: open below the stop",
       [&](SignalDoc& t) {
         // Opening at 195, already below the stop of 199, the exit takes the open.
         five(t, 1), t.set(106, 1), t.bar(49, 1000, 200), t.doc.series.open[50] = 195, t.bar(50, 1000, 190);
       },
       195, 950},
      {"five green bars: the stop",
       [&](SignalDoc& t) { five(t, 1), t.set(106, 1), t.bar(49, 1000, 200), t.doc.series.open[50] = 205, t.bar(50, 1000, 198); },
       199, 950},
      {"five green bars: low not below",
       [&](SignalDoc& t) { five(t, 1), t.set(106, 1), t.bar(49, 1000, 200), t.bar(50, 1000, 200); }, 0, 950},
      {"four green bars",
       [&](SignalDoc& t) { five(t, 1), t.doc.indicators.AO[45] = t.doc.indicators.AO[44], t.set(106, 1),
                           t.bar(49, 1000, 200), t.bar(50, 1000, 190); }, 0, 950},
      // Teeth at 2000: no red-line short exit, the long one at the close.
      {"five red bars: short stop",
       [&](SignalDoc& t) { t.lines(0, 2000, 0), five(t, -1), t.set(106, 1), t.bar(50, 1005, 200); }, 950, 1001},
      {"five red bars: gap above",
       [&](SignalDoc& t) { t.lines(0, 2000, 0), five(t, -1), t.set(106, 1), t.bar(49, 940, 200),
                           t.doc.series.close[50] = 960, t.doc.series.open[50] = 960, t.bar(50, 1005, 200); },
       960, 960},
      {"five red bars: high not above",
       [&](SignalDoc& t) { t.lines(0, 2000, 0), five(t, -1), t.set(106, 1), t.bar(50, 1000, 200); }, 950, 0},
      {"opposite direction: greyed sell stops",
       [](SignalDoc& t) {
         // The highest greyed stop is 210, but bar 49 has its low at 208, so the stop becomes 207.
         // Bar 50 opens above it at 209 and falls to 206, which gives an exit at 207.
         t.set(107, 1), t.row(49)[sigcol::FMinus] = -210, t.row(49)[sigcol::ACMinus] = -205;
         t.bar(49, 1000, 208), t.doc.series.open[50] = 209, t.bar(50, 1000, 206);
       },
       207, 950},
      {"opposite direction: BL- not used",
       [](SignalDoc& t) { t.set(107, 1), t.row(49)[sigcol::BLMinus] = -910, t.bar(50, 1000, 800); }, 0, 950},
      {"opposite direction: greyed AO+ alone",
       [](SignalDoc& t) {
         // The greyed 1150 lies above 1101, one unit over the high of bar 49, so it is the stop
         // itself. Bar 50 opens at 1100 and reaches 1200.
         t.lines(0, 2000, 0);  // no red-line short exit
         t.set(107, 1), t.row(49)[sigcol::AOPlus] = -1150, t.row(49)[sigcol::FPlus] = 0;
         t.bar(49, 1100, 900), t.bar(50, 1200, 900), t.doc.series.open[50] = 1100;
       },
       950, 1150},
      {"green line above red: uses the green",
       [](SignalDoc& t) { t.set(108, 1), t.lines(0, 900, 960), t.doc.indicators.Teeth[49] = 0; }, 950, 950},
      {"green and red at the close", [](SignalDoc& t) { t.set(108, 1), t.lines(0, 950, 950); }, 950, 950},
      {"shorts off: only the first red line",
       [](SignalDoc& t) { t.set(100, 0), t.lines(0, 0, 0), t.doc.indicators.Teeth[49] = 2000; }, 950, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalDoc t(60);
    // The setup runs on a fresh document each time, so switches and lines of one case cannot reach
    // the next.
    c.setup(t);
    exitRow(t.inputs(), t.doc.signalTable, 50);
    EXPECT_EQ(t.at(sigcol::LongExit, 50), c.longExit);
    EXPECT_EQ(t.at(sigcol::ShortExit, 50), c.shortExit);
  }
}

}  // namespace
}  // namespace hv
