// The engine's compact bar tables against plain ones: marked bars against a
// scan (sparse, dense, empty and full marks, with lengths ending inside, at
// and just past a block of 64 bars), and nearest bars with distances on
// both sides of the 16-bit limit.
#include "signals/bar_marks.h"
#include "signals/near_bars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace hv {
namespace {

TEST(BarMarks, LatestAndEarliestMatchAScan) {
  struct Case {
    int n;
    int percent;  // chance of a mark per bar
  };
  const Case cases[] = {{0, 50}, {1, 100}, {62, 30}, {63, 0}, {64, 100}, {127, 3}, {128, 50}, {1000, 1}, {5000, 90}};
  std::mt19937 rng(7);
  BarMarks marks;  // reused, as the engine reuses its tables
  for (const Case& c : cases) {
    std::vector<bool> on(static_cast<size_t>(c.n) + 1);
    marks.reset(c.n);
    for (int k = 0; k <= c.n; ++k) {
      on[k] = static_cast<int>(rng() % 100) < c.percent;
      marks.set(k, on[k]);
    }
    marks.finish(true);
    int latest = 0;
    for (int k = 0; k <= c.n; ++k) {
      if (on[k]) latest = k;
      int earliest = c.n + 1;
      for (int j = c.n; j > k; --j)
        if (on[j]) earliest = j;
      ASSERT_EQ(marks.latestAtOrBefore(k), latest) << "n " << c.n << " k " << k;
      ASSERT_EQ(marks.earliestAfter(k), earliest) << "n " << c.n << " k " << k;
    }
  }
}

TEST(NearBars, ReadBackEveryBarNearAndFar) {
  constexpr int n = 300000;
  std::mt19937 rng(11);
  std::vector<int> before(n + 1), after(n + 1);
  for (int k = 0; k <= n; ++k) {
    // None, near, just inside and just past the limit, and far.
    const int pick = static_cast<int>(rng() % 5);
    const int d = pick == 1   ? 1 + static_cast<int>(rng() % 100)
                  : pick == 2 ? 65534
                  : pick == 3 ? 65535
                              : 65536 + static_cast<int>(rng() % 200000);
    before[k] = pick == 0 || k - d < 1 ? 0 : k - d;
    after[k] = pick == 0 || k + d > n ? n + 1 : k + d;
  }
  NearBars<false> prev;
  NearBars<true> next;
  for (int round = 0; round < 2; ++round) {  // the second reuses the storage
    prev.reset(n, 0);
    for (int k = 0; k <= n; ++k) prev.set(k, before[k]);
    prev.finish();
    next.reset(n, n + 1);
    for (int k = n; k >= 0; --k) next.set(k, after[k]);
    next.finish();
    for (int k = 0; k <= n; ++k) {
      ASSERT_EQ(prev(k), before[k]) << k;
      ASSERT_EQ(next(k), after[k]) << k;
    }
  }
}

}  // namespace
}  // namespace hv
