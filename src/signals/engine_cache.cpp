#include "signals/engine_cache.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <thread>

#include "base/parallel_parts.h"

namespace hv {

namespace {

// Histories from this many bars derive the two sides on two threads.
constexpr int kSecondThreadFrom = 50000;

// A bar on the stack of candidates below, with its value beside it: the
// walk compares with the value at hand, not with one loaded from the bar.
// The bottom of the stack is a bar that passes every value and stands for
// none.
struct Candidate {
  int64_t value;
  int32_t bar;
};

// The latest earlier bar whose value passes bar k's (strictly), 0 when
// none, with a stack of candidates: each bar is pushed and popped once.
// `beyond` passes every value. REQUIRES: out.reset(n, 0).
template <typename Passes>
void nearestBefore(const std::vector<int32_t>& v, int n, Passes passes, int64_t beyond, NearBars<false>& out) {
  out.set(0, 0);
  std::vector<Candidate> stack;
  stack.reserve(64);
  stack.push_back({beyond, 0});
  const int32_t* values = v.data();
  for (int k = 1; k <= n; ++k) {
    const int64_t x = values[k];
    while (!passes(stack.back().value, x)) stack.pop_back();
    out.set(k, stack.back().bar);
    stack.push_back({x, k});
  }
  out.finish();
}

// The earliest later bar whose value passes bar k's (strictly), n + 1 when
// none; bar 0 is compared as any other. REQUIRES: out.reset(n, n + 1).
template <typename Passes>
void nearestAfter(const std::vector<int32_t>& v, int n, Passes passes, int64_t beyond, NearBars<true>& out) {
  std::vector<Candidate> stack;
  stack.reserve(64);
  stack.push_back({beyond, n + 1});
  const int32_t* values = v.data();
  for (int k = n; k >= 0; --k) {
    const int64_t x = values[k];
    while (!passes(stack.back().value, x)) stack.pop_back();
    out.set(k, stack.back().bar);
    stack.push_back({x, k});
  }
  out.finish();
}

// One pass over the bars marks every table's bars of one side: each
// "latest bar where ..." is the latest mark at or before k, and each rule's
// entry is its latest pattern unless a break of its walk came after it.
// The tables' storage for bars 0..n is allocated by the calling thread (the
// builders below may run on other threads; memory they allocated would stay
// with their threads' allocator pools once freed), and first written by the
// builders, each on its own thread.
void reserveSideWalks(SideWalkTables& t, int n) {
  BarMarks* const all[] = {&t.aoBreak, &t.acBreak, &t.fall, &t.aoFires, &t.acFires};
  for (BarMarks* m : all) m->reserve(n);
}

// Marks bars from..to of each of `marks` where its condition holds, 64 bars
// at a time: conds(k) gives the conditions of bar k in the order of the
// marks, each worked out without branches.
template <size_t N, typename Conds>
void markBars(const std::array<BarMarks*, N>& marks, int from, int to, Conds conds) {
  for (int k = from; k <= to;) {
    const int base = k & ~63;
    const int end = std::min(to, base + 63);
    std::array<uint64_t, N> bits{};
    for (; k <= end; ++k) {
      const std::array<bool, N> c = conds(k);
      for (size_t m = 0; m < N; ++m) bits[m] |= uint64_t{c[m]} << (k - base);
    }
    for (size_t m = 0; m < N; ++m) marks[m]->setBlock(static_cast<size_t>(base) >> 6, bits[m]);
  }
}

// The latest bar at or before k where something holds, carried from bar to
// bar (0 when none yet).
struct Latest {
  int bar = 0;
  void at(int k, bool holds) { bar = holds ? k : bar; }
};

// The tables of one side in two halves that share no table, for two
// threads: the AO family's (first) and the AC family's (second), each with
// the bars where the family's rules fire from the tables. REQUIRES:
// reserveSideWalks(t, n).
template <bool Buy, bool First>
void buildSideWalks(const PriceSeries& bars, const IndicatorSeries& ind, int n, SideWalkTables& t) {
  const int32_t* high = bars.high.data();
  const int32_t* low = bars.low.data();
  const float* aov = ind.AO.data();
  const float* acv = ind.AC.data();
  const auto ext = [=](int k) { return Buy ? int64_t{high[k]} : -int64_t{low[k]}; };
  const auto ao = [=](int k) { return Buy ? aov[k] : -aov[k]; };
  const auto ac = [=](int k) { return Buy ? acv[k] : -acv[k]; };
  // The walks' breaks: bar 1, and every bar where the extreme advances or
  // the oscillator falls back.
  const auto validity = [&](BarMarks& breaks, auto osc) {
    breaks.reset(n);
    if (n >= 1) breaks.set(1, true);
    markBars<1>({&breaks}, 2, n, [&](int k) {
      const bool held = ext(k) <= ext(k - 1);
      return std::array<bool, 1>{!(held & (osc(k) >= osc(k - 1)))};
    });
  };
  // Fires (reset) gets fired(k) for bars 1..n, a word at a time.
  const auto markFires = [n](BarMarks& fires, auto fired) {
    fires.reset(n);
    uint64_t word = 0;
    for (int k = 1; k <= n; ++k) {
      word |= uint64_t{fired(k)} << (k & 63);
      if ((k & 63) == 63 || k == n) {
        fires.setBlock(static_cast<size_t>(k) >> 6, word);
        word = 0;
      }
    }
  };
  if constexpr (First) {
    validity(t.aoBreak, ao);
    t.fall.reset(n);
    markBars<1>({&t.fall}, 2, n, [&](int k) { return std::array<bool, 1>{!(ext(k - 1) <= ext(k))}; });
    // Rule 1: the latest saucer with three bars on the side (bars 37..),
    // unless a later bar up to k has not, fires from the valid bar on.
    // Rule 3: the bar after the latest one below the zero line, at or after
    // the bar before the valid one, is above it.
    Latest valid, saucer, notAbove3, below;
    markFires(t.aoFires, [&](int k) {
      valid.at(k, t.aoBreak.marked(k));
      below.at(k, ao(k) < 0);
      if (k >= 37) {
        const bool above3 = (ao(k) > 0) & (ao(k - 1) > 0) & (ao(k - 2) > 0);
        notAbove3.at(k, !above3);
        saucer.at(k, above3 & (ao(k - 1) < ao(k)) & (ao(k - 1) < ao(k - 2)));
      }
      const int s = saucer.bar > notAbove3.bar ? saucer.bar : 0;
      const bool one = k >= (Buy ? 37 : 38) && s >= 37 && s >= valid.bar;
      const int z = below.bar;
      const bool three = k > 35 && z >= std::max(valid.bar - 1, 1) && z < k && ao(z + 1) > 0;
      return one || three;
    });
    for (BarMarks* m : {&t.aoBreak, &t.fall, &t.aoFires}) m->finish();
    return;
  }
  validity(t.acBreak, ac);
  // Each rule fires at its latest pattern, unless a later bar up to k is on
  // the wrong side of the zero line, from the valid bar on: three bars
  // against the zero line (patterns from bar 8, firing after bar 47), two
  // bars with it (patterns from 5, firing after 42 buying, 41 selling) and
  // through it (patterns from 5, firing after 42).
  Latest valid, notBelow, notAtOrAbove, three, two, through;
  markFires(t.acFires, [&](int k) {
    valid.at(k, t.acBreak.marked(k));
    notBelow.at(k, !(ac(k) < 0));
    notAtOrAbove.at(k, !(ac(k) >= 0));
    if (k >= 8)
      three.at(k, (ac(k) < 0) & (ac(k - 3) < ac(k - 2)) & (ac(k - 2) < ac(k - 1)) & (ac(k - 1) < ac(k)) &
                      (ac(k - 4) > ac(k - 3)));
    if (k >= 5) {
      two.at(k, (ac(k - 2) > 0) & (ac(k - 3) > ac(k - 2)) & (ac(k - 1) > ac(k - 2)) & (ac(k) > ac(k - 1)));
      through.at(k, ((ac(k) > 0) & (ac(k - 1) <= 0) & (ac(k - 2) < ac(k - 1)) & (ac(k - 3) > ac(k - 2))) |
                        ((ac(k) > 0) & (ac(k - 1) > 0) & (ac(k - 1) < ac(k)) & (ac(k - 2) < 0) &
                         (ac(k - 3) > ac(k - 2))));
    }
    const int s1 = three.bar > notBelow.bar ? three.bar : 0;
    const int s2 = two.bar > notAtOrAbove.bar ? two.bar : 0;
    const int s3 = through.bar > notAtOrAbove.bar ? through.bar : 0;
    return (k > 47 && s1 >= 8 && s1 >= valid.bar) || (k > (Buy ? 42 : 41) && s2 >= 5 && s2 >= valid.bar) ||
           (k > 42 && s3 >= 5 && s3 >= valid.bar);
  });
  for (BarMarks* m : {&t.acBreak, &t.acFires}) m->finish();
}

}  // namespace

std::shared_ptr<const SignalEngineCache> buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind,
                                                                int32_t tick) {
  auto c = std::make_shared<SignalEngineCache>();
  buildSignalEngineCache(bars, ind, tick, *c);
  return c;
}

void buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind, int32_t tick, SignalEngineCache& c,
                            const std::function<void()>& meanwhile) {
  const int n = bars.numBars();
  c.numBars = n;
  c.tick = tick;
  c.highs = bars.high.data();
  // Each table is first written by its builder (see reserveSideWalks).
  c.prevHigher.reserve(n);
  c.prevLower.reserve(n);
  c.nextHigher.reserve(n);
  c.nextLower.reserve(n);
  reserveSideWalks(c.buy, n);
  reserveSideWalks(c.sell, n);
  const auto higher = [](int64_t candidate, int64_t value) { return candidate > value; };
  const auto lower = [](int64_t candidate, int64_t value) { return candidate < value; };
  // Beyond every 32-bit price.
  constexpr int64_t kAbove = int64_t{1} << 40, kBelow = -kAbove;
  // The tables share nothing: on a long history the four nearest-bar tables
  // and the two halves of each side's walk tables are derived on eight more
  // threads while this one derives the zones.
  const std::function<void()> tasks[] = {
      [&] {
        c.prevLower.reset(n, 0);
        nearestBefore(bars.low, n, lower, kBelow, c.prevLower);
      },
      [&] {
        c.nextLower.reset(n, n + 1);
        nearestAfter(bars.low, n, lower, kBelow, c.nextLower);
      },
      [&] {
        c.prevHigher.reset(n, 0);
        nearestBefore(bars.high, n, higher, kAbove, c.prevHigher);
      },
      [&] {
        c.nextHigher.reset(n, n + 1);
        nearestAfter(bars.high, n, higher, kAbove, c.nextHigher);
      },
      [&] { buildSideWalks<false, true>(bars, ind, n, c.sell); },
      [&] { buildSideWalks<false, false>(bars, ind, n, c.sell); },
      [&] { buildSideWalks<true, true>(bars, ind, n, c.buy); },
      [&] { buildSideWalks<true, false>(bars, ind, n, c.buy); },
  };
  constexpr int kTasks = 8;
  std::exception_ptr failed[kTasks];
  std::thread threads[kTasks];
  if (n >= kSecondThreadFrom && usableProcessors() > 1) {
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
    // Green and red exclude each other: the zone is their difference.
    int8_t* zone = c.zone.data();
    for (int k = 40; k <= n; ++k) {
      const bool green = (ao[k] > ao[k - 1]) & (ac[k] > ac[k - 1]);
      const bool red = (ao[k] < ao[k - 1]) & (ac[k] < ac[k - 1]);
      zone[k] = static_cast<int8_t>(int{green} - int{red});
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
    if (meanwhile) meanwhile();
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
