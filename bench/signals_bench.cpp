// Signal engine costs on a history of one million bars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"  // the tests' random-walk bars
#include "chart/indicators.h"
#include "signals/order_summary.h"
#include "signals/signal_engine.h"

namespace {

constexpr int kBars = 1000000;

// The document of these bars with its indicators and fractals over every
// bar, every signal switch on, and a fresh table.
void prepare(hv::ChartDocument& d, hv::PriceSeries bars, int n) {
  d.series = std::move(bars);
  hv::calcBarIndicators(d.series, d.indicators);
  hv::Sys_OV_CalcFractal(d.series, n, d.indicators);
  d.TickSize = 1;
  d.ppv = hv::PPV(hv::kPPVCount);
  const std::pair<int, int32_t> items[] = {{91, 65280}, {92, 8421504}, {93, 255}, {94, 16711680}, {95, 1},
                                           {100, 1},    {101, 1},      {102, 1},   {103, 1},        {104, 1},
                                           {105, 1},    {106, 1},      {107, 1},   {108, 1}};
  for (auto [item, value] : items) d.ppv[item] = value;
  d.ppv[hv::ppv::FirstVisibleBar] = int32_t{1};
}

// The million-bar document; the signal engine is what the benchmarks run.
hv::ChartDocument& document() {
  static hv::ChartDocument doc = [] {
    hv::ChartDocument d;
    prepare(d, hv::test::walkBars(kBars, 2024), kBars);
    return d;
  }();
  return doc;
}

void runTo(hv::ChartDocument& doc, int last) {
  doc.ppv[hv::ppv::LastVisibleBar] = int32_t{last};
  hv::Sys_OV_CalcTrades(doc);
}

// The first run on a new data set: every row from bar 7 to the last bar.
// The table is re-created (all rows uncomputed) in memory already in use, as
// for a new data set of the same size: a run before the first measured one
// touches the table's memory for the first time.
void BM_SignalEngine_FirstRun_1MBars(benchmark::State& state) {
  hv::ChartDocument& doc = document();
  doc.signalTable.recreate(kBars);
  runTo(doc, kBars);
  for (auto _ : state) {
    state.PauseTiming();
    doc.signalTable.recreate(kBars);
    state.ResumeTiming();
    runTo(doc, kBars);
    benchmark::DoNotOptimize(doc.signalTable.row(kBars));
  }
}
BENCHMARK(BM_SignalEngine_FirstRun_1MBars)->Unit(benchmark::kMillisecond);

// A scroll one bar to the right near the end of the history: one new row,
// the ledger and the bar colours as the run leaves them.
void BM_SignalEngine_ScrollOneBar_1MBars(benchmark::State& state) {
  hv::ChartDocument& doc = document();
  constexpr int kStart = kBars - 100000;
  doc.signalTable.recreate(kBars);
  runTo(doc, kStart);
  int last = kStart;
  for (auto _ : state) {
    if (last == kBars) {
      state.PauseTiming();
      doc.signalTable.recreate(kBars);
      runTo(doc, kStart);
      last = kStart;
      state.ResumeTiming();
    }
    runTo(doc, ++last);
    benchmark::DoNotOptimize(doc.signalTable.row(last));
  }
}
BENCHMARK(BM_SignalEngine_ScrollOneBar_1MBars)->Unit(benchmark::kMillisecond);

// The order summary of the last bar of a computed million-bar chart.
void BM_BrokerText_1MBars(benchmark::State& state) {
  hv::ChartDocument& doc = document();
  doc.ppv[hv::ppv::SecurityName] = "Bench";
  doc.ppv[hv::ppv::PriceDivisor] = int32_t{10000};
  doc.ppv[hv::ppv::NonDecimal] = "0";
  doc.signalTable.recreate(kBars);
  runTo(doc, kBars);
  for (auto _ : state) {
    hv::BrokerText text = hv::buildBrokerText(doc, kBars);
    benchmark::DoNotOptimize(text.text.data());
  }
}
BENCHMARK(BM_BrokerText_1MBars)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The first run on 100,000 random-walk bars with a flat stretch (open, high,
// low and close all equal, as in a suspended security's minute bars) of
// range(0) bars in the middle.
void firstRunFlat(benchmark::State& state, int dipEvery) {
  const int bars = 100000, flat = static_cast<int>(state.range(0));
  hv::PriceSeries s = hv::test::walkBars(bars, 7);
  const int from = std::max(1, bars / 2 - flat / 2);
  for (int i = from; i < from + flat && i <= bars; ++i) {
    s.open[i] = s.high[i] = s.low[i] = s.close[i] = 500000;
    if (dipEvery != 0 && (i - from) % dipEvery == dipEvery - 1) s.low[i] = s.close[i] = 499990;
  }
  hv::ChartDocument d;
  prepare(d, std::move(s), bars);
  for (auto _ : state) {
    d.signalTable.recreate(bars);
    runTo(d, bars);
    benchmark::DoNotOptimize(d.signalTable.row(bars));
  }
}

void BM_SignalEngine_FirstRun_100kBarsFlat(benchmark::State& state) { firstRunFlat(state, 0); }
BENCHMARK(BM_SignalEngine_FirstRun_100kBarsFlat)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with a bar every tenth bar of the stretch trading a little lower.
void BM_SignalEngine_FirstRun_100kBarsFlatWithDips(benchmark::State& state) { firstRunFlat(state, 10); }
BENCHMARK(BM_SignalEngine_FirstRun_100kBarsFlatWithDips)
    ->Arg(0)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
