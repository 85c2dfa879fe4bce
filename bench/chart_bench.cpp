// Indicator and recalculation costs on a history of one million bars.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "chart/chart_document.h"
#include "chart/indicators.h"
#include "chart/tick_size.h"
#include "platform/settings_store.h"

namespace {

constexpr int kBars = 1000000;

hv::PriceSeries millionBars() {
  hv::PriceSeries s;
  s.resize(kBars);
  uint32_t x = 2024;
  auto next = [&x](int32_t span) {
    x = x * 1664525u + 1013904223u;
    return static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(span));
  };
  int32_t close = 1000000;
  for (int i = 1; i <= kBars; ++i) {
    const int32_t open = std::max(10000, close + next(2001) - 1000);
    close = std::max(10000, open + next(4001) - 2000);
    s.open[i] = open;
    s.close[i] = close;
    s.high[i] = std::max(open, close) + next(1500);
    s.low[i] = std::min(open, close) - next(1500);
    s.volume[i] = 1000 + next(50000);
    s.dates[i] = 40000 + i;
  }
  return s;
}

const hv::PriceSeries& bars() {
  static const hv::PriceSeries s = millionBars();
  return s;
}

// AO, AC, the balance lines with the purple line, and the gator: what a new
// data set costs once.
void BM_BarIndicators_1MBars(benchmark::State& state) {
  hv::IndicatorSeries ind;
  for (auto _ : state) {
    hv::calcBarIndicators(bars(), ind);
    benchmark::DoNotOptimize(ind.AligUp.data());
  }
}
BENCHMARK(BM_BarIndicators_1MBars)->Unit(benchmark::kMillisecond);

void BM_CalcTickSize_1MBars(benchmark::State& state) {
  for (auto _ : state) {
    int32_t tick = 0;
    hv::deriveTickSize(bars(), tick);
    benchmark::DoNotOptimize(tick);
  }
}
BENCHMARK(BM_CalcTickSize_1MBars)->Unit(benchmark::kMillisecond);

// The RSI computed afresh (once per data set and length).
void BM_RSI_1MBars(benchmark::State& state) {
  hv::IndicatorSeries ind;
  for (auto _ : state) {
    hv::Sys_OV_CalcRSI(bars(), hv::Variant(int32_t{9}), ind);
    benchmark::DoNotOptimize(ind.RSI.data());
  }
}
BENCHMARK(BM_RSI_1MBars)->Unit(benchmark::kMillisecond);

// A scroll by one bar near the end of the history, the visible range 500
// bars: the recalculation redoes the fractals over every bar up to the last
// visible one, takes the RSI from its cache and sets the panes' ranges.
void BM_ScrollRecalc_1MBars(benchmark::State& state) {
  hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
  hv::ChartDocument doc;
  hv::LoadRequest request = hv::makeLoadRequest();
  request[hv::lr::SecurityName] = "Bench";
  request[hv::lr::Symbol] = "B";
  request[hv::lr::BarsShownFirst] = int32_t{500};
  doc.InitChartData(request, bars());
  int last = kBars;
  for (auto _ : state) {
    last = last == kBars ? kBars - 1 : kBars;
    doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{last - 499};
    doc.ppv[hv::ppv::LastVisibleBar] = int32_t{last};
    doc.Launch_NewZoomSelection();
    benchmark::DoNotOptimize(doc.YScaleMax.data());
  }
}
BENCHMARK(BM_ScrollRecalc_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
