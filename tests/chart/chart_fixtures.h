// Bars and error capture for the chart tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/price_series.h"
#include "support/scoped_services.h"

namespace hv::test {

// Bars 1..n from High and Low (Open and Close default to the median, volume
// to 100). Empty opens/closes take that default.
inline PriceSeries makeBars(const std::vector<int32_t>& highs, const std::vector<int32_t>& lows,
                            const std::vector<int32_t>& opens = {}, const std::vector<int32_t>& closes = {}) {
  PriceSeries s;
  const int n = static_cast<int>(highs.size());
  s.resize(n);
  for (int i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    s.high[i] = highs[k];
    s.low[i] = lows.empty() ? highs[k] : lows[k];
    const int32_t mid = s.low[i] + (s.high[i] - s.low[i]) / 2;
    s.open[i] = opens.empty() ? mid : opens[k];
    s.close[i] = closes.empty() ? mid : closes[k];
    s.volume[i] = 100;
    s.dates[i] = 40000 + i;
  }
  return s;
}

// A deterministic random walk of n bars from 1,000,000 units (a price of
// 100 with divisor 10000), never below 10,000: Open and Close inside
// High..Low, odd and even ranges so that medians fall on halves too. The
// benchmarks use it for their large histories.
inline PriceSeries walkBars(int n, uint32_t seed = 12345, int32_t start = 1000000) {
  PriceSeries s;
  s.resize(n);
  uint32_t x = seed;
  auto next = [&x](int32_t span) {
    x = x * 1664525u + 1013904223u;
    return static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(span));
  };
  int32_t close = start;
  for (int i = 1; i <= n; ++i) {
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

}  // namespace hv::test
