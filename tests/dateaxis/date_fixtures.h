// Dates for the date-axis tests.
#pragma once

#include <vector>

#include "base/dates.h"

namespace hv::test {

inline DateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  return dateSerial(y, m, d) + timeSerial(h, n, s);
}

// A date array for bars 1..n (element 0 unused).
inline std::vector<DateTime> barDates(std::vector<DateTime> bars) {
  bars.insert(bars.begin(), 0.0);
  return bars;
}

// n bars from start, one every step days (a fraction for intraday bars).
inline std::vector<DateTime> evenDates(DateTime start, double step, int n) {
  std::vector<DateTime> d{0.0};
  for (int i = 0; i < n; ++i) d.push_back(start + i * step);
  return d;
}

}  // namespace hv::test
