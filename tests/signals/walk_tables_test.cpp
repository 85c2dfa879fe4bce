// The engine's nearest-bar tables against the walks back bar by bar: on
// histories full of flat stretches, equal highs and lows and plateaus at
// turning points, with the switches on and off, in one run (with the second
// thread) and in short runs, every cell, bar colour and error must match.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/indicators.h"
#include "signals/entry_stops.h"
#include "signals/signal_engine.h"
#include "signal_fixture.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

struct Shape {
  int bars;
  uint32_t seed;
  std::vector<int> flats;  // lengths of flat stretches, spread over the history
  bool ties;               // equal highs and lows two bars apart, plateaus at turning points
  int32_t peak = 0;        // a High set to this at bar peakBar (0: none)
  int peakBar = 0;
};

void build(ChartDocument& doc, const Shape& shape, uint32_t switches) {
  const int n = shape.bars;
  doc.series = test::walkBars(n, shape.seed);
  PriceSeries& s = doc.series;
  if (shape.ties) {
    for (int k = 3; k <= n; ++k) {
      if (k % 7 == 0) s.high[k] = s.high[k - 2];
      if (k % 11 == 0) s.low[k] = s.low[k - 2];
      if (k % 13 == 0) s.high[k] = s.high[k - 1];
      if (k % 17 == 0) s.low[k] = s.low[k - 1];
    }
    // Plateaus at local highs and lows.
    for (int k = 4; k < n - 2; ++k) {
      if (k % 3 == 0 && s.high[k] > s.high[k - 1] && s.high[k] > s.high[k + 2]) s.high[k + 1] = s.high[k];
      if (k % 5 == 0 && s.low[k] < s.low[k - 1] && s.low[k] < s.low[k + 2]) s.low[k + 1] = s.low[k];
    }
    for (int k = 1; k <= n; ++k) {
      s.high[k] = std::max({s.high[k], s.low[k], s.open[k], s.close[k]});
      s.low[k] = std::min({s.high[k], s.low[k], s.open[k], s.close[k]});
    }
  }
  const int gap = n / (static_cast<int>(shape.flats.size()) + 1);
  int at = gap / 2;
  for (int len : shape.flats) {
    const int32_t price = s.close[at];
    for (int k = at; k < at + len && k <= n; ++k) s.open[k] = s.high[k] = s.low[k] = s.close[k] = price;
    at += gap;
  }
  if (shape.peak != 0) s.high[shape.peakBar] = shape.peak;
  calcBarIndicators(doc.series, doc.indicators);
  Sys_OV_CalcFractal(doc.series, n, doc.indicators);
  doc.TickSize = 1;
  doc.ppv = PPV(kPPVCount);
  const std::pair<int, int32_t> colours[] = {{91, 65280}, {92, 8421504}, {93, 255}, {94, 16711680}, {95, 1}};
  for (auto [item, value] : colours) doc.ppv[item] = value;
  for (int item = 100; item <= 108; ++item) doc.ppv[item] = int32_t((switches >> (item - 100)) & 1u);
  doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
  doc.signalTable.recreate(n);
}

struct Outcome {
  std::vector<int32_t> cells;
  std::vector<std::string> errors;
};

// Runs the engine to `last` in steps of `step` rows.
Outcome run(const Shape& shape, uint32_t switches, int step, bool plain) {
  test::ReportCapture reports;
  const ScopedSwitch route(plainWalks(), plain);
  ChartDocument doc;
  build(doc, shape, switches);
  for (int last = std::min(step, shape.bars);; last = std::min(last + step, shape.bars)) {
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
    Sys_OV_CalcTrades(doc);
    if (last == shape.bars) break;
  }
  Outcome out;
  for (int bar = 1; bar <= doc.signalTable.numBars(); ++bar)
    for (int c = 0; c < SignalTable::kColumns; ++c) out.cells.push_back(doc.signalTable(c, bar));
  for (int bar = 1; bar <= doc.barColours.numBars(); ++bar) out.cells.push_back(doc.barColours[bar]);
  for (const auto& e : reports.entries()) out.errors.push_back(e.kind + "|" + e.title + "|" + e.text);
  return out;
}

void expectSame(const Shape& shape, uint32_t switches, int step) {
  SCOPED_TRACE(::testing::Message() << "switches " << switches << " step " << step);
  const Outcome plain = run(shape, switches, step, true);
  const Outcome tables = run(shape, switches, step, false);
  ASSERT_EQ(plain.cells.size(), tables.cells.size());
  for (size_t k = 0; k < plain.cells.size(); ++k)
    ASSERT_EQ(plain.cells[k], tables.cells[k])
        << "bar " << k / SignalTable::kColumns + 1 << " column " << k % SignalTable::kColumns << " switches "
        << switches << " step " << step;
  EXPECT_EQ(plain.errors, tables.errors);
}

constexpr uint32_t kAll = 0x1FF;
// Shorts, fractals, balance lines, AO, AC and zones each off in turn, the
// exits on and off.
constexpr uint32_t kSwitchSets[] = {kAll, 0x03F, kAll & ~1u, kAll & ~2u, kAll & ~4u,
                                    kAll & ~8u, kAll & ~16u, kAll & ~32u, 0x1C0 | 4u};

TEST(WalkTables, ShortHistoriesGiveTheCellsOfTheWalks) {
  const Shape shapes[] = {
      {3000, 1, {1, 2, 3, 5, 8, 40, 300}, false},
      {3000, 2, {2, 60, 4, 500}, true},
      {3000, 3, {}, true},
      {400, 4, {350}, false},
      {60, 5, {30}, true},
      // A High at the top of the price range: stops can overflow.
      {1200, 8, {200, 90}, false, std::numeric_limits<int32_t>::max(), 1000},
  };
  for (const Shape& shape : shapes)
    for (uint32_t switches : kSwitchSets) {
      SCOPED_TRACE(shape.seed);
      expectSame(shape, switches, shape.bars);
      expectSame(shape, switches, 250);
    }
  EXPECT_FALSE(run(shapes[5], kAll, shapes[5].bars, false).errors.empty());
}

// Long enough for the second thread.
TEST(WalkTables, LongHistoriesGiveTheCellsOfTheWalks) {
  expectSame({21000, 6, {3, 400, 7, 1500, 1}, true}, kAll, 21000);
  expectSame({21000, 7, {900, 300}, false}, kAll, 21000);
  expectSame({21000, 2024, {}, false}, kAll, 21000);
  expectSame({21000, 99, {}, false}, kAll & ~1u, 21000);
}

// The balance-line check for an active stop between the reference bar c
// (bar 20) and bar b (bar 383, the last of a block) reads rows in blocks: a
// nearer stop found in the first, a middle and the last block, at odd and
// even rows, on both sides; a greyed or farther stop, or one at c or b, is
// passed over.
TEST(WalkTables, ActiveStopsBetweenTwoBarsAreFoundInEveryBlock) {
  struct Case {
    Side side;
    int row;
    int32_t cell;
    int32_t expected;
  };
  const Case cases[] = {
      {Side::Long, 0, 0, 1101},      {Side::Long, 21, 1050, 0},      {Side::Long, 63, 1050, 0},
      {Side::Long, 64, 1050, 0},     {Side::Long, 127, 1050, 0},     {Side::Long, 191, 1100, 0},
      {Side::Long, 333, 1050, 0},    {Side::Long, 382, 1050, 0},     {Side::Long, 20, 1050, 1101},
      {Side::Long, 383, 1050, 1101},
      {Side::Long, 150, 1101, 1101}, {Side::Long, 150, -1050, 1101}, {Side::Short, 0, 0, 799},
      {Side::Short, 129, 850, 0},    {Side::Short, 256, 800, 0},     {Side::Short, 256, 799, 799},
      {Side::Short, 381, -850, 799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.side == Side::Long ? "buy " : "sell ") << c.row << " " << c.cell);
    test::SignalDoc t(400);
    const bool buy = c.side == Side::Long;
    // Bar 383 below bar 382, bar 20 beyond bar 382; the bars beyond the jaw
    // and the zone against the side.
    if (buy) {
      t.bar(383, 990, 900);
      t.bar(20, 1100, 900);
      test::SignalDoc::fill(t.doc.indicators.AO, 382, {5, 4});
      test::SignalDoc::fill(t.doc.indicators.AC, 382, {5, 4});
    } else {
      t.lines(2000, 0, 0);
      t.bar(383, 1000, 910);
      t.bar(20, 1000, 800);
      test::SignalDoc::fill(t.doc.indicators.AO, 382, {-5, -4});
      test::SignalDoc::fill(t.doc.indicators.AC, 382, {-5, -4});
    }
    if (c.row != 0) t.doc.signalTable(buy ? sigcol::BLPlus : sigcol::BLMinus, c.row) = c.cell;
    const EngineInputs in = t.inputs();
    StopColumnBlocks blocks;
    int reached = 0;
    EXPECT_EQ(balanceLineStop(in, t.doc.signalTable, c.side, 383, reached, &blocks), c.expected);
    EXPECT_EQ(balanceLineStop(in, t.doc.signalTable, c.side, 383, reached), c.expected);
  }
}

}  // namespace
}  // namespace hv
