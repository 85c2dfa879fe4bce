// Indicator and recalculation costs on a history of one million bars.
#include <benchmark/benchmark.h>

#include "chart/chart_fixtures.h"  // the tests' random-walk bars
#include "chart/chart_document.h"
#include "chart/indicators.h"
#include "chart/tick_size.h"
#include "platform/settings_store.h"

namespace {

constexpr int kBars = 1000000;

const hv::PriceSeries& bars() {
  static const hv::PriceSeries s = hv::test::walkBars(kBars, 2024);
  return s;
}

// AO, AC, the balance lines with the purple line, and the gator: what a new
// data set costs once. One untimed run first gives the series their memory,
// so that the first touch of fresh pages is not what is timed.
void BM_BarIndicators_1MBars(benchmark::State& state) {
  hv::IndicatorSeries ind;
  hv::calcBarIndicators(bars(), ind);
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
  hv::Sys_OV_CalcRSI(bars(), hv::Variant(int32_t{9}), ind);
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
