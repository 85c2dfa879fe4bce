// What the signal engine derives from a data set once, for every run on the
// same signal table (the table is re-created with every new data set): the
// nearest earlier bar with a higher high or a lower low, every bar's zone,
// and whether any price one tick away can leave the 32-bit range. With
// these the walks "back while no high passes bar r's" take constant time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/price_series.h"
#include "chart/indicators.h"

namespace hv {

struct SignalEngineCache {
  int numBars = 0;
  int32_t tick = 0;
  const int32_t* highs = nullptr;  // the series it was built from
  // For bar k (1..n): the latest bar before k with a higher High, and with
  // a lower Low (0 when none).
  std::vector<int32_t> prevHigher, prevLower;
  std::vector<int8_t> zone;  // Sys_OV_GreenRed of bars 0..n
  // No High or Low plus or minus the tick leaves the 32-bit range, so no
  // stop price can overflow.
  bool stopsFit = false;

  bool builtFor(const PriceSeries& bars, int32_t tickSize) const {
    return numBars == bars.numBars() && tick == tickSize && highs == bars.high.data();
  }
};

// REQUIRES: AO and AC hold bars 0..NumBars.
std::shared_ptr<const SignalEngineCache> buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind,
                                                                int32_t tick);
// The same, derived into `c`, whose vectors keep their storage.
void buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind, int32_t tick, SignalEngineCache& c);

}  // namespace hv
