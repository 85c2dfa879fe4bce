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

// The bar where something holds, for the latest bar at or before k that it
// holds at (carried from bar to bar, 0 when none yet).
inline int latest(int k, bool holds, int before) { return holds ? k : before; }

// Marks bars into `marks` (reset for n bars) as they are taken in order up
// to n, a word at a time.
class MarksWriter {
 public:
  MarksWriter(BarMarks& marks, int n) : marks_(marks), n_(n) { marks.reset(n); }
  void at(int k, bool marked) {
    word_ |= uint64_t{marked} << (k & 63);
    if ((k & 63) == 63 || k == n_) {
      marks_.setBlock(static_cast<size_t>(k) >> 6, word_);
      word_ = 0;
    }
  }

 private:
  BarMarks& marks_;
  const int n_;
  uint64_t word_ = 0;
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
  const auto breaks = [&](int k, auto osc) {
    return k == 1 || (k >= 2 && !((ext(k) <= ext(k - 1)) & (osc(k) >= osc(k - 1))));
  };
  if constexpr (First) {
    // The breaks and the bars where the extreme falls (bars 2..) are marked
    // in the same pass as the rules. Rule 1: the latest saucer with three
    // bars on the side (bars 37..), unless a later bar up to k has not,
    // fires from the valid bar on. Rule 3: the bar after the latest one
    // below the zero line, at or after the bar before the valid one, is
    // above it. The latest bars stay in registers from bar to bar: nothing
    // here takes their address.
    int valid = 0, saucer = 0, notAbove3 = 0, below = 0;
    MarksWriter fires(t.aoFires, n), aoBreaks(t.aoBreak, n), falls(t.fall, n);
    for (int k = 1; k <= n; ++k) {
      const bool brk = breaks(k, ao);
      aoBreaks.at(k, brk);
      falls.at(k, k >= 2 && !(ext(k - 1) <= ext(k)));
      valid = latest(k, brk, valid);
      below = latest(k, ao(k) < 0, below);
      if (k >= 37) {
        const bool above3 = (ao(k) > 0) & (ao(k - 1) > 0) & (ao(k - 2) > 0);
        notAbove3 = latest(k, !above3, notAbove3);
        saucer = latest(k, above3 & (ao(k - 1) < ao(k)) & (ao(k - 1) < ao(k - 2)), saucer);
      }
      // Worked out without branches: which rule fires follows the data.
      const int s = saucer > notAbove3 ? saucer : 0;
      const bool one = (k >= (Buy ? 37 : 38)) & (s >= 37) & (s >= valid);
      // (The bar after the latest one below is read only up to k.)
      const bool three =
          (k > 35) & (below >= std::max(valid - 1, 1)) & (below < k) & (ao(below < k ? below + 1 : k) > 0);
      fires.at(k, one | three);
    }
    for (BarMarks* m : {&t.aoBreak, &t.fall, &t.aoFires}) m->finish();
    return;
  }
  // Each rule fires at its latest pattern, unless a later bar up to k is on
  // the wrong side of the zero line, from the valid bar on: three bars
  // against the zero line (patterns from bar 8, firing after bar 47), two
  // bars with it (patterns from 5, firing after 42 buying, 41 selling) and
  // through it (patterns from 5, firing after 42).
  int valid = 0, notBelow = 0, notAtOrAbove = 0, three = 0, two = 0, through = 0;
  MarksWriter fires(t.acFires, n), acBreaks(t.acBreak, n);
  for (int k = 1; k <= n; ++k) {
    const bool brk = breaks(k, ac);
    acBreaks.at(k, brk);
    valid = latest(k, brk, valid);
    notBelow = latest(k, !(ac(k) < 0), notBelow);
    notAtOrAbove = latest(k, !(ac(k) >= 0), notAtOrAbove);
    if (k >= 8)
      three = latest(k,
                     (ac(k) < 0) & (ac(k - 3) < ac(k - 2)) & (ac(k - 2) < ac(k - 1)) & (ac(k - 1) < ac(k)) &
                         (ac(k - 4) > ac(k - 3)),
                     three);
    if (k >= 5) {
      two = latest(k, (ac(k - 2) > 0) & (ac(k - 3) > ac(k - 2)) & (ac(k - 1) > ac(k - 2)) & (ac(k) > ac(k - 1)), two);
      through = latest(k,
                       ((ac(k) > 0) & (ac(k - 1) <= 0) & (ac(k - 2) < ac(k - 1)) & (ac(k - 3) > ac(k - 2))) |
                           ((ac(k) > 0) & (ac(k - 1) > 0) & (ac(k - 1) < ac(k)) & (ac(k - 2) < 0) &
                            (ac(k - 3) > ac(k - 2))),
                       through);
    }
    const int s1 = three > notBelow ? three : 0;
    const int s2 = two > notAtOrAbove ? two : 0;
    const int s3 = through > notAtOrAbove ? through : 0;
    fires.at(k, ((k > 47) & (s1 >= 8) & (s1 >= valid)) | ((k > (Buy ? 42 : 41)) & (s2 >= 5) & (s2 >= valid)) |
                    ((k > 42) & (s3 >= 5) & (s3 >= valid)));
  }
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
