#include "chart/tick_size.h"

#include <algorithm>
#include <cmath>

#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

std::string tickSizeKey(const Variant& securityName, const Variant& symbol) {
  return escapeSettingsKey(trim(CStr(securityName) + "-" + CStr(symbol)));
}

std::optional<int32_t> storedTickSize(const std::string& key) {
  const std::optional<double> v = parseNumber(GetSetting(kTickSizeSection, key, "0"));
  if (!v || !std::isfinite(*v)) return std::nullopt;
  const double whole = std::nearbyint(*v);  // halves to even, as CLng
  if (whole < 1 || whole > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(whole);
}

namespace {

// tickPairs pair by pair in their order, stopping at the first overflow.
TickPairs tickPairsInOrder(const int32_t* h, const int32_t* l, const int32_t* c, int first, int last) {
  TickPairs out;
  int64_t best = out.least;
  bool overflow = false;
  auto pair = [&](int32_t a, int32_t b) {
    if (overflow) return;
    const int64_t d = static_cast<int64_t>(a) - b;
    // Abs of a 32-bit difference: a difference of 2^31 or more overflows.
    if (d > 2147483647 || d < -2147483647) {
      overflow = true;
      return;
    }
    const int64_t distance = d < 0 ? -d : d;
    if (distance != 0 && distance < best) best = distance;
  };
  for (int i = first; i <= last && !overflow; ++i) {
    pair(h[i], c[i]);
    pair(l[i], c[i]);
    pair(c[i], h[i + 1]);
    pair(c[i], l[i + 1]);
    pair(h[i], h[i + 1]);
    pair(l[i], l[i + 1]);
    pair(h[i], l[i + 1]);
    pair(l[i], h[i + 1]);
    pair(c[i], c[i + 1]);
    pair(c[i], h[i + 2]);
    pair(c[i], l[i + 2]);
    pair(h[i], h[i + 2]);
    pair(l[i], l[i + 2]);
    pair(h[i], l[i + 2]);
    pair(l[i], h[i + 2]);
    pair(c[i], c[i + 2]);
  }
  out.least = best;
  out.overflow = overflow;
  return out;
}

}  // namespace

TickPairs tickPairs(const PriceSeries& bars, int first, int last) {
  const int32_t* h = bars.high.data();
  const int32_t* l = bars.low.data();
  const int32_t* c = bars.close.data();
  // Without an overflow the order of the pairs does not matter: the
  // smallest distance is taken without a branch per pair, and only a
  // stretch with an overflow is walked again pair by pair.
  int64_t best = kTickSizeUnset;
  int64_t widest = 0;
  for (int i = first; i <= last; ++i) {
    const int64_t hi = h[i], lo = l[i], cl = c[i], h1 = h[i + 1], l1 = l[i + 1], c1 = c[i + 1], h2 = h[i + 2],
                  l2 = l[i + 2], c2 = c[i + 2];
    const int64_t d[16] = {hi - cl, lo - cl, cl - h1, cl - l1, hi - h1, lo - l1, hi - l1, lo - h1,
                           cl - c1, cl - h2, cl - l2, hi - h2, lo - l2, hi - l2, lo - h2, cl - c2};
    for (int64_t v : d) {
      const int64_t distance = v < 0 ? -v : v;
      widest = distance > widest ? distance : widest;
      best = distance != 0 && distance < best ? distance : best;
    }
  }
  if (widest > 2147483647) return tickPairsInOrder(h, l, c, first, last);
  return {best, false};
}

void joinTickPairs(std::span<const TickPairs> parts, int32_t& tick) {
  int64_t best = kTickSizeUnset;
  for (const TickPairs& p : parts) {
    best = std::min(best, p.least);
    if (p.overflow) {
      tick = static_cast<int32_t>(best);
      raise(err::Overflow);
    }
  }
  tick = static_cast<int32_t>(best);
}

void deriveTickSize(const PriceSeries& bars, int32_t& tick) {
  tick = kTickSizeUnset;
  const TickPairs all = tickPairs(bars, 1, bars.numBars() - 2);
  joinTickPairs(std::span(&all, 1), tick);
}

}  // namespace hv
