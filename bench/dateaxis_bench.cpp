// The date strip on a history of one million minute bars (every list from
// the minute to the century is filled).
#include <benchmark/benchmark.h>

#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "dateaxis/date_fixtures.h"  // the tests' date arrays
#include "dateaxis/date_strip.h"
#include "platform/recording_surface.h"

namespace {

constexpr int kBars = 1000000;
constexpr int kStep = 1000;

struct Chart {
  hv::ChartDocument doc;
  hv::RecordingSurface strip{1000, 30};
  hv::ChartView view;

  Chart() {
    doc.ppv = hv::PPV(hv::kPPVCount);
    doc.ppv[hv::ppv::Period] = "n";
    doc.ppv[hv::ppv::RightMargin] = int32_t{8};
    doc.ppv[hv::ppv::ShowVerticalGrid] = int32_t{1};
    doc.ppv[hv::ppv::PPVOVCallsShow] = int32_t{1};
    doc.series.resize(kBars);
    doc.series.dates = hv::test::evenDates(hv::test::at(2000, 1, 3, 9, 30), 1 / 1440.0, kBars);
    strip.setFontSize(8);
    view.doc = &doc;
    view.InnerWindow[0] = &strip;
    view.dataGeneration = 1;
  }
  void show(int first, int last) {
    doc.ppv[hv::ppv::FirstVisibleBar] = int32_t{first};
    doc.ppv[hv::ppv::LastVisibleBar] = int32_t{last};
    strip.clearOps();
    hv::DrawDates(view);
  }
};

// A scroll by 1000 bars with all but 1000 bars visible: the lists are cut
// anew from the series' boundaries and every label is drawn.
void BM_DateAxis_Scroll_1MBars(benchmark::State& state) {
  Chart chart;
  chart.show(1, kBars - kStep);  // the data set's first drawing builds the index
  bool right = false;
  for (auto _ : state) {
    right = !right;
    const int first = right ? 1 + kStep : 1;
    chart.show(first, first + kBars - kStep - 1);
    benchmark::DoNotOptimize(chart.view.DateScaleA);
  }
}
BENCHMARK(BM_DateAxis_Scroll_1MBars)->Unit(benchmark::kMillisecond);

// The first drawing after new data: every bar's date is split once.
void BM_DateAxis_NewData_1MBars(benchmark::State& state) {
  Chart chart;
  for (auto _ : state) {
    ++chart.view.dataGeneration;
    chart.show(1, kBars);
  }
}
BENCHMARK(BM_DateAxis_NewData_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
