#include "signals/engine_cache.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <thread>

namespace hv {

namespace {

// Histories from this many bars derive the two sides on two threads.
constexpr int kSecondThreadFrom = 50000;

// The latest earlier bar whose value passes bar k's (strictly), 0 when
// none, with a stack of candidates: each bar is pushed and popped once.
template <typename Passes>
void nearestBefore(const std::vector<int32_t>& v, int n, Passes passes, std::vector<int32_t>& out) {
  out.resize(static_cast<size_t>(n) + 1);  // every entry is written below
  out[0] = 0;
  std::vector<int32_t> stack;
  stack.reserve(64);
  for (int k = 1; k <= n; ++k) {
    while (!stack.empty() && !passes(v[stack.back()], v[k])) stack.pop_back();
    out[k] = stack.empty() ? 0 : stack.back();
    stack.push_back(k);
  }
}

// The earliest later bar whose value passes bar k's (strictly), n + 1 when
// none; bar 0 is compared as any other.
template <typename Passes>
void nearestAfter(const std::vector<int32_t>& v, int n, Passes passes, std::vector<int32_t>& out) {
  out.resize(static_cast<size_t>(n) + 1);  // every entry is written below
  std::vector<int32_t> stack;
  stack.reserve(64);
  for (int k = n; k >= 0; --k) {
    while (!stack.empty() && !passes(v[stack.back()], v[k])) stack.pop_back();
    out[k] = stack.empty() ? n + 1 : stack.back();
    stack.push_back(k);
  }
}

// One pass over the bars derives every table of one side. Each "latest
// bar where ..." is carried in a local and stored for every bar; each rule's
// entry is the latest bar where its pattern holds, or 0 when a bar after it
// (up to k) ends the rule's walk first.
template <bool Buy>
void buildSideWalks(const PriceSeries& bars, const IndicatorSeries& ind, int n, SideWalkTables& t) {
  const auto ext = [&](int k) { return Buy ? int64_t{bars.high[k]} : -int64_t{bars.low[k]}; };
  const auto ao = [&](int k) { return Buy ? ind.AO[k] : -ind.AO[k]; };
  const auto ac = [&](int k) { return Buy ? ind.AC[k] : -ind.AC[k]; };
  const size_t size = static_cast<size_t>(n) + 1;
  for (std::vector<int32_t>* v : {&t.aoValidFrom, &t.acValidFrom, &t.notRising, &t.aoSaucer, &t.aoBelow,
                                  &t.acThreeAgainst, &t.acTwoWith, &t.acThroughZero}) {
    v->resize(size);  // every entry is written below
    (*v)[0] = 0;
  }
  int notRising = 0, saucer = 0, notAbove3 = 0, below = 0, notBelowAc = 0, notAtOrAboveAc = 0, three = 0, two = 0,
      through = 0;
  for (int k = 1; k <= n; ++k) {
    if (k == 1) {
      t.aoValidFrom[1] = t.acValidFrom[1] = 1;
    } else {
      const bool held = ext(k) <= ext(k - 1);
      t.aoValidFrom[k] = held && ao(k) >= ao(k - 1) ? t.aoValidFrom[k - 1] : k;
      t.acValidFrom[k] = held && ac(k) >= ac(k - 1) ? t.acValidFrom[k - 1] : k;
      if (!(ext(k - 1) <= ext(k))) notRising = k;
    }
    if (k >= 37) {
      const bool above3 = ao(k) > 0 && ao(k - 1) > 0 && ao(k - 2) > 0;
      if (!above3) notAbove3 = k;
      if (above3 && ao(k - 1) < ao(k) && ao(k - 1) < ao(k - 2)) saucer = k;
    }
    if (ao(k) < 0) below = k;
    if (!(ac(k) < 0)) notBelowAc = k;
    if (!(ac(k) >= 0)) notAtOrAboveAc = k;
    if (k >= 8 && ac(k) < 0 && ac(k - 3) < ac(k - 2) && ac(k - 2) < ac(k - 1) && ac(k - 1) < ac(k) &&
        ac(k - 4) > ac(k - 3))
      three = k;
    if (k >= 5) {
      if (ac(k - 2) > 0 && ac(k - 3) > ac(k - 2) && ac(k - 1) > ac(k - 2) && ac(k) > ac(k - 1)) two = k;
      if ((ac(k) > 0 && ac(k - 1) <= 0 && ac(k - 2) < ac(k - 1) && ac(k - 3) > ac(k - 2)) ||
          (ac(k) > 0 && ac(k - 1) > 0 && ac(k - 1) < ac(k) && ac(k - 2) < 0 && ac(k - 3) > ac(k - 2)))
        through = k;
    }
    t.notRising[k] = notRising;
    t.aoSaucer[k] = saucer > notAbove3 ? saucer : 0;
    t.aoBelow[k] = below;
    t.acThreeAgainst[k] = three > notBelowAc ? three : 0;
    t.acTwoWith[k] = two > notAtOrAboveAc ? two : 0;
    t.acThroughZero[k] = through > notAtOrAboveAc ? through : 0;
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
  // The two sides share nothing: on a long history the sell side's tables
  // are derived on a second thread while this one derives the buy side's.
  const auto sellSide = [&] {
    nearestBefore(bars.low, n, lower, c.prevLower);
    nearestAfter(bars.low, n, lower, c.nextLower);
    buildSideWalks<false>(bars, ind, n, c.sell);
  };
  std::exception_ptr sellFailed;
  std::thread sell;
  if (n >= kSecondThreadFrom && std::thread::hardware_concurrency() > 1) {
    try {
      sell = std::thread([&] {
        try {
          sellSide();
        } catch (...) {
          sellFailed = std::current_exception();
        }
      });
    } catch (...) {
      // No thread: this one derives both sides.
    }
  }
  try {
    nearestBefore(bars.high, n, higher, c.prevHigher);
    nearestAfter(bars.high, n, higher, c.nextHigher);
    buildSideWalks<true>(bars, ind, n, c.buy);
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
  } catch (...) {
    if (sell.joinable()) sell.join();
    throw;
  }
  if (sell.joinable()) {
    sell.join();
    if (sellFailed) std::rethrow_exception(sellFailed);
  } else {
    sellSide();
  }
}

void buildFractalWalkTables(const IndicatorSeries& ind, int top, FractalWalkTables& t) {
  t.top = top;
  const size_t size = static_cast<size_t>(std::max(top, 0)) + 1;
  // Every entry is written below.
  t.prevUp.resize(size);
  t.prevDn.resize(size);
  t.nextUp.resize(size);
  t.nextDn.resize(size);
  int up = 0, dn = 0;
  for (int k = 0; k <= top; ++k) {
    if (k >= 3) {
      if (ind.FracUp[k] == 1) up = k;
      if (ind.FracDn[k] == 1) dn = k;
    }
    t.prevUp[k] = up;
    t.prevDn[k] = dn;
  }
  up = dn = top + 1;
  for (int k = top; k >= 0; --k) {
    t.nextUp[k] = up;
    t.nextDn[k] = dn;
    if (k >= 3 && ind.FracUp[k] == 1) up = k;
    if (k >= 3 && ind.FracDn[k] == 1) dn = k;
  }
}

}  // namespace hv
