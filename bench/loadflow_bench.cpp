// Speed of the series selection on a long intraday history.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/dates.h"
#include "base/load_request.h"
#include "base/price_series.h"
#include "data/select_data.h"
#include "platform/message_box.h"

namespace {

// n one-minute bars of 390 a trading day (09:30 to 15:59), weekdays from
// 4 January 2010, prices wandering around 100.00.
hv::PriceSeries minuteBars(int n) {
  hv::PriceSeries s;
  s.resize(n);
  hv::DateTime day = hv::dateSerial(2010, 1, 4);
  int minute = 0;
  int32_t price = 1000000;
  uint32_t seed = 12345;
  for (int i = 1; i <= n; ++i) {
    // The day is full after 390 bars: bar 391 opens Tuesday 5 January at 09:30, and bar 1,951
    // skips the weekend to Monday 11 January.
    if (minute == 390) {
      minute = 0;
      do day += 1; while (hv::weekday(day) == 1 || hv::weekday(day) == 7);
    }
    // Minutes past 59 carry into the hours: minute 389 gives 9 h 419 min, which is 15:59.
    s.dates[i] = day + hv::timeSerial(9, 30 + minute, 0);
    ++minute;
    seed = seed * 1103515245u + 12345u;
    // A step of -1000 to 1000 in tens. The floor of 10000 that follows keeps the low, 500 under
    // the price, at 9500 or more.
    price += static_cast<int32_t>((seed >> 16) % 201) * 10 - 1000;
    if (price < 10000) price = 10000;
    s.open[i] = price;
    s.high[i] = price + 500;
    s.low[i] = price - 500;
    s.close[i] = price + 100;
    s.volume[i] = 1000 + static_cast<int32_t>((seed >> 8) % 5000);
  }
  return s;
}

void BM_SelectData_1MMinuteBarsToDaily(benchmark::State& state) {
  hv::installMessageHandler([](const hv::MessageRequest&) { return hv::MsgResult::Ok; });
  const hv::PriceSeries source = minuteBars(1000000);
  for (auto _ : state) {
    state.PauseTiming();
    // SelectData leaves its result in s, so each pass needs a fresh copy of the minute bars, made
    // while the clock is stopped.
    hv::PriceSeries s = source;
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = hv::Variant("KR");
    r[hv::lr::SecurityName] = hv::Variant("ACME");
    r[hv::lr::Symbol] = hv::Variant("ACME");
    r[hv::lr::Period] = hv::Variant("d");
    r[hv::lr::PeriodsPerBar] = hv::Variant(int32_t{1});
    state.ResumeTiming();
    hv::SelectData(r, s);
    // A million bars at 390 a day span 2,565 days, the last with 40 bars, so a full daily result
    // passes 2,000.
    if (s.closeUBound() < 2000) state.SkipWithError("the selection failed");
    benchmark::DoNotOptimize(s.close.data());
  }
}
BENCHMARK(BM_SelectData_1MMinuteBarsToDaily)->Unit(benchmark::kMillisecond);

}  // namespace
