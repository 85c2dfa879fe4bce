// The parts of a row that a long run computes ahead of it on other threads
// (balance-line candidates, fill and exit inputs) against the row steps that
// compute a row in one go: over long random histories with flat stretches,
// with earlier rows holding random active, greyed and empty stops and the
// exit cells random leftovers, every cell and reached bar must match.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/indicators.h"
#include "signals/entry_stops.h"
#include "signals/exits.h"
#include "signals/fills.h"
#include "signal_fixture.h"

namespace hv {
namespace {

struct History {
  ChartDocument doc;
  std::shared_ptr<const SignalEngineCache> cache;
};

// A random walk of n bars with flat stretches every `gap` bars.
void open(History& h, int n, uint32_t seed, int flat, int gap, uint32_t switches) {
  ChartDocument& doc = h.doc;
  doc.series = test::walkBars(n, seed);
  PriceSeries& s = doc.series;
  for (int at = gap / 2; flat > 0 && at + flat <= n; at += gap)
    for (int k = at; k < at + flat; ++k) s.open[k] = s.high[k] = s.low[k] = s.close[k] = s.close[at];
  calcBarIndicators(doc.series, doc.indicators);
  Sys_OV_CalcFractal(doc.series, n, doc.indicators);
  doc.TickSize = 1;
  doc.ppv = PPV(kPPVCount);
  for (int item = 100; item <= 108; ++item) doc.ppv[item] = int32_t((switches >> (item - 100)) & 1u);
  doc.signalTable.recreate(n);
  h.cache = buildSignalEngineCache(doc.series, doc.indicators, doc.TickSize);
}

EngineInputs inputs(const History& h) {
  return EngineInputs{h.doc.series, h.doc.indicators, h.doc.TickSize, readSignalSwitches(h.doc.ppv), *h.cache};
}

// Random stop cells near the prices of their bars: active, greyed or empty.
void scatterStops(SignalTable& t, const PriceSeries& s, std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, 5), spread(-40, 40);
  for (int k = 1; k <= t.numBars(); ++k) {
    int32_t* row = t.row(k);
    for (int c : {sigcol::FPlus, sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus, sigcol::FMinus, sigcol::BLMinus,
                  sigcol::AOMinus, sigcol::ACMinus}) {
      const int p = pick(rng);
      const int32_t price = (c <= sigcol::ACPlus ? s.high[k] : s.low[k]) + spread(rng);
      row[c] = p <= 1 ? 0 : p <= 3 ? price : -price;
    }
    for (int c : {sigcol::LongExit, sigcol::ShortExit, sigcol::LongPosition, sigcol::ShortPosition})
      row[c] = pick(rng) <= 2 ? 0 : c >= sigcol::LongPosition ? -1 : s.close[k] + spread(rng);
  }
}

constexpr uint32_t kAll = 0x1FF;
constexpr uint32_t kSwitchSets[] = {kAll, 0x03F, kAll & ~1u, kAll & ~4u, kAll & ~32u, 0x1C0 | 4u, 0x1C1};

TEST(RowsAhead, BalanceLineCandidatesGiveTheStopsOfTheWholeStep) {
  struct Shape {
    int bars;
    uint32_t seed;
    int flat, gap;
  };
  for (const Shape& shape : {Shape{6000, 3, 0, 1}, Shape{6000, 4, 40, 500}, Shape{3000, 5, 400, 1000}})
    for (uint32_t switches : {kAll, kAll & ~1u}) {
      SCOPED_TRACE(::testing::Message() << "seed " << shape.seed << " switches " << switches);
      History h;
      open(h, shape.bars, shape.seed, shape.flat, shape.gap, switches);
      std::mt19937 rng(shape.seed);
      scatterStops(h.doc.signalTable, h.doc.series, rng);
      const EngineInputs in = inputs(h);
      SignalTable whole = h.doc.signalTable, split = h.doc.signalTable;
      RunState a, b;
      StopColumnBlocks blocksA, blocksB;
      std::uniform_int_distribution<int> jump(0, 50);
      for (int i = 7; i < shape.bars; ++i) {
        // Reached bars from earlier in the history now and then.
        if (jump(rng) == 0) a.blPlusReached = b.blPlusReached = i - jump(rng);
        if (jump(rng) == 0) a.blMinusReached = b.blMinusReached = i - jump(rng);
        if (auto s = balanceLineStop(in, whole, Side::Long, i, a.blPlusReached, &blocksA))
          whole(sigcol::BLPlus, i) = *s;
        if (in.on.shorts)
          if (auto s = balanceLineStop(in, whole, Side::Short, i, a.blMinusReached, &blocksA))
            whole(sigcol::BLMinus, i) = *s;
        BalanceLineCandidate cand[2];
        if (i > 7) cand[0] = balanceLineCandidate(in, Side::Long, i);
        if (i > 7 && in.on.shorts) cand[1] = balanceLineCandidate(in, Side::Short, i);
        balanceLineStopsFrom(in, split, i, cand, b, &blocksB);
        ASSERT_EQ(whole(sigcol::BLPlus, i), split(sigcol::BLPlus, i)) << i;
        ASSERT_EQ(whole(sigcol::BLMinus, i), split(sigcol::BLMinus, i)) << i;
        ASSERT_EQ(a.blPlusReached, b.blPlusReached) << i;
        ASSERT_EQ(a.blMinusReached, b.blMinusReached) << i;
      }
    }
}

TEST(RowsAhead, ExitInputsGiveTheExitsOfTheWholeStep) {
  for (uint32_t switches : kSwitchSets)
    for (int flat : {0, 30}) {
      SCOPED_TRACE(::testing::Message() << "switches " << switches << " flat " << flat);
      History h;
      open(h, 8000, 7 + switches, flat, 300, switches);
      std::mt19937 rng(switches);
      scatterStops(h.doc.signalTable, h.doc.series, rng);
      const EngineInputs in = inputs(h);
      SignalTable whole = h.doc.signalTable, split = h.doc.signalTable;
      for (int i = 7; i < 8000; ++i) {
        exitRow(in, whole, i);
        exitRowFrom(in, split, i, exitInputs(in, split.row(i), i));
        ASSERT_EQ(whole(sigcol::LongExit, i), split(sigcol::LongExit, i)) << i;
        ASSERT_EQ(whole(sigcol::ShortExit, i), split(sigcol::ShortExit, i)) << i;
      }
    }
}

}  // namespace
}  // namespace hv
