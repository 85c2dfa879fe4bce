// A chart document for the signal engine's tests: n flat bars (High 1000,
// Low 900, Open and Close 950, volume 100), every indicator 0, tick 1 and
// the signal switches at their defaults. Tests set the bars and indicator
// values each rule looks at, so no indicator arithmetic is involved.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "chart/chart_document.h"
#include "signals/engine_inputs.h"
#include "signals/signal_engine.h"

namespace hv::test {

struct SignalDoc {
  ChartDocument doc;

  explicit SignalDoc(int n = 80) {
    PriceSeries& s = doc.series;
    s.resize(n);
    for (int k = 1; k <= n; ++k) {
      s.high[k] = 1000;
      s.low[k] = 900;
      s.open[k] = 950;
      s.close[k] = 950;
      s.volume[k] = 100;
      s.dates[k] = 40000 + k;
    }
    IndicatorSeries& ind = doc.indicators;
    const size_t lines = static_cast<size_t>(n) + 9, bars = static_cast<size_t>(n) + 1;
    ind.Jaw.assign(lines, 0.0f);
    ind.Teeth.assign(lines, 0.0f);
    ind.Lips.assign(lines, 0.0f);
    ind.AO.assign(bars, 0.0f);
    ind.AC.assign(bars, 0.0f);
    ind.FracUp.assign(bars, 0);
    ind.FracDn.assign(bars, 0);
    doc.TickSize = 1;
    doc.ppv = PPV(kPPVCount);
    const std::pair<int, int32_t> items[] = {{91, 1}, {92, 2}, {93, 3}, {94, 4}, {95, 1},  {100, 1}, {101, 1},
                                             {102, 1}, {103, 1}, {104, 1}, {105, 1}, {106, 0}, {107, 0}, {108, 0}};
    for (auto [item, value] : items) doc.ppv[item] = value;
    doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
    doc.ppv[ppv::LastVisibleBar] = int32_t{n};
    doc.signalTable.recreate(n);
  }

  // The engine's view of the document as it now stands.
  EngineInputs inputs() {
    cache = buildSignalEngineCache(doc.series, doc.indicators, doc.TickSize);
    return EngineInputs{doc.series, doc.indicators, doc.TickSize, readSignalSwitches(doc.ppv), *cache};
  }
  std::shared_ptr<const SignalEngineCache> cache;
  void set(int item, int32_t value) { doc.ppv[item] = value; }
  void bar(int k, int32_t high, int32_t low) {
    doc.series.high[k] = high;
    doc.series.low[k] = low;
  }
  // Values of a series from bar `first` on.
  static void fill(std::vector<float>& v, int first, std::initializer_list<float> values) {
    for (float x : values) v[static_cast<size_t>(first++)] = x;
  }
  void lines(float jaw, float teeth, float lips) {
    std::fill(doc.indicators.Jaw.begin(), doc.indicators.Jaw.end(), jaw);
    std::fill(doc.indicators.Teeth.begin(), doc.indicators.Teeth.end(), teeth);
    std::fill(doc.indicators.Lips.begin(), doc.indicators.Lips.end(), lips);
  }
  void run(int last) {
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
    Sys_OV_CalcTrades(doc);
  }
  int32_t at(int column, int bar) const { return doc.signalTable(column, bar); }
  int32_t* row(int bar) { return doc.signalTable.row(bar); }
};

}  // namespace hv::test
