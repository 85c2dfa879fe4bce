// Long histories through the whole engine: a first run of tens of thousands
// of rows (on a machine with a second processor its fractal, AO and AC stops
// are computed ahead on another thread) and short runs (one thread) must
// leave the cells that the plain row-by-row engine left.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/indicators.h"
#include "signals/signal_engine.h"
#include "signals/stops_ahead.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

constexpr int kBars = 30000;

// A random walk with its indicators and fractals, a flat stretch in the
// middle, every signal and exit switch on, tick 1.
void openHistory(ChartDocument& doc) {
  doc.series = test::walkBars(kBars, 2024);
  for (int k = 15000; k <= 15400; ++k) {
    PriceSeries& s = doc.series;
    s.open[k] = s.high[k] = s.low[k] = s.close[k] = 1200000;
  }
  calcBarIndicators(doc.series, doc.indicators);
  Sys_OV_CalcFractal(doc.series, kBars, doc.indicators);
  doc.TickSize = 1;
  doc.ppv = PPV(kPPVCount);
  const std::pair<int, int32_t> items[] = {{91, 65280}, {92, 8421504}, {93, 255}, {94, 16711680}, {95, 1},
                                           {100, 1},    {101, 1},      {102, 1},   {103, 1},        {104, 1},
                                           {105, 1},    {106, 1},      {107, 1},   {108, 1}};
  for (auto [item, value] : items) doc.ppv[item] = value;
  doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
  doc.signalTable.recreate(kBars);
}

void runTo(ChartDocument& doc, int last) {
  doc.ppv[ppv::LastVisibleBar] = int32_t{last};
  Sys_OV_CalcTrades(doc);
}

// Every cell of the table, then every bar colour.
uint64_t digest(const ChartDocument& doc) {
  uint64_t h = 14695981039346656037u;
  const auto add = [&h](int32_t v) { h = (h ^ static_cast<uint32_t>(v)) * 1099511628211u; };
  for (int bar = 1; bar <= doc.signalTable.numBars(); ++bar)
    for (int c = 0; c < SignalTable::kColumns; ++c) add(doc.signalTable(c, bar));
  for (int bar = 1; bar <= doc.barColours.numBars(); ++bar) add(doc.barColours[bar]);
  return h;
}

// Digests of the cells the plain row-by-row engine gave this history, in
// one run and in runs of 5,000 rows (the reached bars and fill flags start
// afresh with every run, so the two differ).
TEST(LongRun, CellsAreThoseOfTheRowByRowEngine) {
  test::ReportCapture reports;
  ChartDocument whole, steps;
  openHistory(whole);
  openHistory(steps);
  runTo(whole, kBars);
  for (int last = 5000; last <= kBars; last += 5000) runTo(steps, last);
  EXPECT_EQ(digest(whole), 5602691617647125819u);
  EXPECT_EQ(digest(steps), 2955031857987277164u);
  EXPECT_TRUE(reports.entries().empty());
}

// A long history with flat stretches every `gap` bars (`flat` bars long,
// every tenth bar of a stretch a little lower when `dips`) and the switches
// 100..108 from the bits of `switches`.
struct Shape {
  int bars;
  uint32_t seed;
  int flat, gap;
  bool dips;
  uint32_t switches;
};

// Every cell and bar colour after runs to `stops` in turn, the rows
// computed ahead on other threads (staged) or one by one on the run's
// thread.
std::vector<int32_t> cellsAfterRuns(const Shape& shape, const std::vector<int>& stops, bool staged) {
  ChartDocument doc;
  doc.series = test::walkBars(shape.bars, shape.seed);
  PriceSeries& s = doc.series;
  for (int at = shape.gap / 2; shape.flat > 0 && at + shape.flat <= shape.bars; at += shape.gap)
    for (int k = at; k < at + shape.flat; ++k) {
      s.open[k] = s.high[k] = s.low[k] = s.close[k] = s.close[at];
      if (shape.dips && (k - at) % 10 == 9) s.low[k] = s.close[k] = s.close[at] - 10;
    }
  calcBarIndicators(doc.series, doc.indicators);
  Sys_OV_CalcFractal(doc.series, shape.bars, doc.indicators);
  doc.TickSize = 1;
  doc.ppv = PPV(kPPVCount);
  const std::pair<int, int32_t> colours[] = {{91, 65280}, {92, 8421504}, {93, 255}, {94, 16711680}, {95, 1}};
  for (auto [item, value] : colours) doc.ppv[item] = value;
  for (int item = 100; item <= 108; ++item) doc.ppv[item] = int32_t((shape.switches >> (item - 100)) & 1u);
  doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
  doc.signalTable.recreate(shape.bars);
  {
    const ScopedSwitch route(StopsAhead::rowByRowRuns(), !staged);
    for (int last : stops) runTo(doc, last);
  }
  std::vector<int32_t> out;
  for (int bar = 1; bar <= doc.signalTable.numBars(); ++bar)
    for (int c = 0; c < SignalTable::kColumns; ++c) out.push_back(doc.signalTable(c, bar));
  for (int bar = 1; bar <= doc.barColours.numBars(); ++bar) out.push_back(doc.barColours[bar]);
  return out;
}

// Long runs compute the rows ahead on other threads and the rest of each
// row in one step on the run's thread: on random walks with flat stretches,
// with switches on and off, in one run and in two long runs (the second
// resuming the ledger), every cell and colour is that of the row-by-row
// steps.
TEST(LongRun, StagedRowsAreThoseOfTheRowByRowSteps) {
  if (!StopsAhead::worthIt(25000)) GTEST_SKIP() << "one processor: no run is staged";
  test::ReportCapture reports;
  constexpr uint32_t kAll = 0x1FF;
  const Shape shapes[] = {
      {25000, 11, 0, 0, false, kAll},       {25000, 12, 40, 900, true, kAll},
      {25000, 13, 300, 5000, false, kAll},  {25000, 14, 5, 60, true, 0x03F},
      {25000, 15, 30, 700, false, kAll & ~1u}, {25000, 16, 30, 700, true, kAll & ~4u},
      {25000, 17, 12, 400, true, 0x1C0 | 4u},
  };
  for (const Shape& shape : shapes)
    for (const std::vector<int>& stops : {std::vector<int>{25000}, std::vector<int>{3000, 25000}}) {
      SCOPED_TRACE(::testing::Message() << "seed " << shape.seed << " runs " << stops.size());
      const std::vector<int32_t> rowByRow = cellsAfterRuns(shape, stops, false);
      const std::vector<int32_t> staged = cellsAfterRuns(shape, stops, true);
      ASSERT_EQ(rowByRow.size(), staged.size());
      for (size_t k = 0; k < rowByRow.size(); ++k)
        ASSERT_EQ(rowByRow[k], staged[k]) << "bar " << k / SignalTable::kColumns + 1 << " column "
                                          << k % SignalTable::kColumns;
    }
  EXPECT_TRUE(reports.entries().empty());
}

// A run that fails at its first row leaves every later row as it was: the
// stops computed ahead for them are taken back.
TEST(LongRun, AFailedRunLeavesTheRowsAfterItsFailureEmpty) {
  test::ReportCapture reports;
  ChartDocument doc;
  openHistory(doc);
  // The fractal stop of the first row leaves the 32-bit range.
  doc.indicators.FracUp[4] = 1;
  doc.series.high[4] = 2147483647;
  runTo(doc, kBars);
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcTrades", err::Overflow));
  EXPECT_EQ(doc.signalTable(sigcol::RowMark, 7), 0);
  for (int bar = 8; bar <= kBars; ++bar)
    for (int c = 0; c < SignalTable::kColumns; ++c) ASSERT_EQ(doc.signalTable(c, bar), 0) << c << " " << bar;
}

}  // namespace
}  // namespace hv
