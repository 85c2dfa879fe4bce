#include "signals/engine_cache.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <thread>

namespace hv {

namespace {

// Histories from this many bars derive the two sides on two threads.
constexpr int kSecondThreadFrom = 50000;

// The latest earlier bar whose value passes bar k's (strictly), 0 when
// none, with a stack of candidates: each bar is pushed and popped once.
// REQUIRES: out.reset(n, 0).
template <typename Passes>
void nearestBefore(const std::vector<int32_t>& v, int n, Passes passes, NearBars<false>& out) {
  out.set(0, 0);
  std::vector<int32_t> stack;
  stack.reserve(64);
  for (int k = 1; k <= n; ++k) {
    while (!stack.empty() && !passes(v[stack.back()], v[k])) stack.pop_back();
    out.set(k, stack.empty() ? 0 : stack.back());
    stack.push_back(k);
  }
  out.finish();
}

// The earliest later bar whose value passes bar k's (strictly), n + 1 when
// none; bar 0 is compared as any other. REQUIRES: out.reset(n, n + 1).
template <typename Passes>
void nearestAfter(const std::vector<int32_t>& v, int n, Passes passes, NearBars<true>& out) {
  std::vector<int32_t> stack;
  stack.reserve(64);
  for (int k = n; k >= 0; --k) {
    while (!stack.empty() && !passes(v[stack.back()], v[k])) stack.pop_back();
    out.set(k, stack.empty() ? n + 1 : stack.back());
    stack.push_back(k);
  }
  out.finish();
}

// One pass over the bars marks every table's bars of one side: each
// "latest bar where ..." is the latest mark at or before k, and each rule's
// entry is its latest pattern unless a break of its walk came after it.
// The tables' storage for bars 0..n, allocated by the calling thread (the
// builders below may run on other threads; memory they allocated would stay
// with their threads' allocator pools once freed).
void resetSideWalks(SideWalkTables& t, int n) {
  BarMarks* const all[] = {&t.aoBreak, &t.acBreak, &t.fall,  &t.saucer,     &t.notAbove3,      &t.three,
                           &t.two,     &t.through, &t.below, &t.notBelowAc, &t.notAtOrAboveAc};
  for (BarMarks* m : all) m->reset(n);
}

// REQUIRES: resetSideWalks(t, n).
template <bool Buy>
void buildSideWalks(const PriceSeries& bars, const IndicatorSeries& ind, int n, SideWalkTables& t) {
  const auto ext = [&](int k) { return Buy ? int64_t{bars.high[k]} : -int64_t{bars.low[k]}; };
  const auto ao = [&](int k) { return Buy ? ind.AO[k] : -ind.AO[k]; };
  const auto ac = [&](int k) { return Buy ? ind.AC[k] : -ind.AC[k]; };
  BarMarks* const all[] = {&t.aoBreak, &t.acBreak, &t.fall,  &t.saucer,     &t.notAbove3,      &t.three,
                           &t.two,     &t.through, &t.below, &t.notBelowAc, &t.notAtOrAboveAc};
  if (n >= 1) {
    t.aoBreak.set(1, true);
    t.acBreak.set(1, true);
  }
  for (int k = 2; k <= n; ++k) {
    const bool held = ext(k) <= ext(k - 1);
    t.aoBreak.set(k, !(held && ao(k) >= ao(k - 1)));
    t.acBreak.set(k, !(held && ac(k) >= ac(k - 1)));
    t.fall.set(k, !(ext(k - 1) <= ext(k)));
  }
  for (int k = 37; k <= n; ++k) {
    const bool above3 = ao(k) > 0 && ao(k - 1) > 0 && ao(k - 2) > 0;
    t.notAbove3.set(k, !above3);
    t.saucer.set(k, above3 && ao(k - 1) < ao(k) && ao(k - 1) < ao(k - 2));
  }
  for (int k = 1; k <= n; ++k) {
    t.below.set(k, ao(k) < 0);
    t.notBelowAc.set(k, !(ac(k) < 0));
    t.notAtOrAboveAc.set(k, !(ac(k) >= 0));
  }
  for (int k = 8; k <= n; ++k)
    t.three.set(k, ac(k) < 0 && ac(k - 3) < ac(k - 2) && ac(k - 2) < ac(k - 1) && ac(k - 1) < ac(k) &&
                       ac(k - 4) > ac(k - 3));
  for (int k = 5; k <= n; ++k) {
    t.two.set(k, ac(k - 2) > 0 && ac(k - 3) > ac(k - 2) && ac(k - 1) > ac(k - 2) && ac(k) > ac(k - 1));
    t.through.set(k, (ac(k) > 0 && ac(k - 1) <= 0 && ac(k - 2) < ac(k - 1) && ac(k - 3) > ac(k - 2)) ||
                         (ac(k) > 0 && ac(k - 1) > 0 && ac(k - 1) < ac(k) && ac(k - 2) < 0 && ac(k - 3) > ac(k - 2)));
  }
  for (BarMarks* m : all) m->finish();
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
  c.prevHigher.reset(n, 0);
  c.prevLower.reset(n, 0);
  c.nextHigher.reset(n, n + 1);
  c.nextLower.reset(n, n + 1);
  resetSideWalks(c.buy, n);
  resetSideWalks(c.sell, n);
  const auto higher = [](int32_t candidate, int32_t value) { return candidate > value; };
  const auto lower = [](int32_t candidate, int32_t value) { return candidate < value; };
  // The tables share nothing: on a long history the nearest bars and the
  // walk tables of each side are derived on four more threads while this
  // one derives the zones.
  const std::function<void()> tasks[] = {
      [&] {
        nearestBefore(bars.low, n, lower, c.prevLower);
        nearestAfter(bars.low, n, lower, c.nextLower);
      },
      [&] {
        nearestBefore(bars.high, n, higher, c.prevHigher);
        nearestAfter(bars.high, n, higher, c.nextHigher);
      },
      [&] { buildSideWalks<false>(bars, ind, n, c.sell); },
      [&] { buildSideWalks<true>(bars, ind, n, c.buy); },
  };
  constexpr int kTasks = 4;
  std::exception_ptr failed[kTasks];
  std::thread threads[kTasks];
  if (n >= kSecondThreadFrom && std::thread::hardware_concurrency() > 1) {
    for (int t = 0; t < kTasks; ++t) {
      try {
        threads[t] = std::thread([&, t] {
          try {
            tasks[t]();
          } catch (...) {
            failed[t] = std::current_exception();
          }
        });
      } catch (...) {
        // No thread: this one derives the task.
      }
    }
  }
  const auto joinAll = [&] {
    for (std::thread& t : threads)
      if (t.joinable()) t.join();
  };
  try {
    // The zone of every bar (Sys_OV_GreenRed): AO and AC hold bars 0..n.
    c.zone.assign(static_cast<size_t>(n) + 1, 0);
    const float* ao = ind.AO.data();
    const float* ac = ind.AC.data();
    for (int k = 40; k <= n; ++k) {
      if (ao[k] > ao[k - 1] && ac[k] > ac[k - 1]) c.zone[k] = 1;
      else if (ao[k] < ao[k - 1] && ac[k] < ac[k - 1]) c.zone[k] = -1;
    }
    int64_t lo = 0, hi = 0;
    for (int k = 1; k <= n; ++k) {
      lo = std::min<int64_t>({lo, bars.high[k], bars.low[k]});
      hi = std::max<int64_t>({hi, bars.high[k], bars.low[k]});
    }
    const int64_t t = std::abs(int64_t{tick});
    c.stopsFit = hi + t <= std::numeric_limits<int32_t>::max() && lo - t >= std::numeric_limits<int32_t>::min();
    for (int k = 0; k < kTasks; ++k)
      if (!threads[k].joinable()) tasks[k]();
  } catch (...) {
    joinAll();
    throw;
  }
  joinAll();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

void buildFractalWalkTables(const IndicatorSeries& ind, int top, FractalWalkTables& t) {
  t.top = top;
  const int last = std::max(top, 0);
  t.up.reset(last);
  t.down.reset(last);
  for (int k = 3; k <= top; ++k) {
    t.up.set(k, ind.FracUp[k] == 1);
    t.down.set(k, ind.FracDn[k] == 1);
  }
  t.up.finish(true);
  t.down.finish(true);
}

}  // namespace hv
