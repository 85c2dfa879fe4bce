// Long histories through the whole engine: a first run of tens of thousands
// of rows (on a machine with a second processor its fractal, AO and AC stops
// are computed ahead on another thread) and short runs (one thread) must
// leave the cells that the plain row-by-row engine left.
#include <gtest/gtest.h>

#include <cstdint>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/indicators.h"
#include "signals/signal_engine.h"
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
