#include "signals/engine_cache.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace hv {

namespace {

// The latest earlier bar whose value passes bar k's (strictly), 0 when
// none, with a stack of candidates: each bar is pushed and popped once.
template <typename Passes>
void nearestBefore(const std::vector<int32_t>& v, int n, Passes passes, std::vector<int32_t>& out) {
  out.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> stack;
  stack.reserve(64);
  for (int k = 1; k <= n; ++k) {
    while (!stack.empty() && !passes(v[stack.back()], v[k])) stack.pop_back();
    out[k] = stack.empty() ? 0 : stack.back();
    stack.push_back(k);
  }
}

}  // namespace

std::shared_ptr<const SignalEngineCache> buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind,
                                                                int32_t tick) {
  auto c = std::make_shared<SignalEngineCache>();
  buildSignalEngineCache(bars, ind, tick, *c);
  return c;
}

void buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind, int32_t tick, SignalEngineCache& c) {
  const int n = bars.numBars();
  c.numBars = n;
  c.tick = tick;
  c.highs = bars.high.data();
  const auto higher = [](int32_t candidate, int32_t value) { return candidate > value; };
  const auto lower = [](int32_t candidate, int32_t value) { return candidate < value; };
  nearestBefore(bars.high, n, higher, c.prevHigher);
  nearestBefore(bars.low, n, lower, c.prevLower);
  c.zone.assign(static_cast<size_t>(n) + 1, 0);
  for (int k = 40; k <= n; ++k) c.zone[k] = static_cast<int8_t>(Sys_OV_GreenRed(ind, k));

  int64_t lo = 0, hi = 0;
  for (int k = 1; k <= n; ++k) {
    lo = std::min<int64_t>({lo, bars.high[k], bars.low[k]});
    hi = std::max<int64_t>({hi, bars.high[k], bars.low[k]});
  }
  const int64_t t = std::abs(int64_t{tick});
  c.stopsFit = hi + t <= std::numeric_limits<int32_t>::max() && lo - t >= std::numeric_limits<int32_t>::min();
}

}  // namespace hv
