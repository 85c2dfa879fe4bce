/*
 * Times DrawRadar over a million visible bars, with a hand-filled document and view and a
 * recording surface in place of a window.
 */
#include <benchmark/benchmark.h>

#include "chart/chart_fixtures.h"
#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "chart/ppv.h"
#include "frame/frame_painters.h"
#include "platform/recording_surface.h"

namespace {

void BM_DrawRadar_1MBars(benchmark::State& state) {
  hv::ChartDocument doc;
  doc.ppv = hv::PPV(hv::kPPVCount);
  doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{1};
  doc.ppv[hv::ppv::LastVisibleBar] = int32_t{1000000};
  doc.series = hv::test::walkBars(1000000);
  doc.barColours.recreate(1000000);
  hv::ChartView view;
  view.doc = &doc;
  hv::RecordingSurface radar(600, 18);
  view.Radar = &radar;
  view.RadarHigh = 2000000;
  view.RadarLow = 10000;
  for (auto _ : state) {
    // Otherwise the recorded operations would pile up from pass to pass.
    radar.clearOps();
    hv::DrawRadar(view);
    benchmark::DoNotOptimize(radar.ops().size());
  }
}
BENCHMARK(BM_DrawRadar_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the main function that runs the benchmarks registered in the program.
BENCHMARK_MAIN();
