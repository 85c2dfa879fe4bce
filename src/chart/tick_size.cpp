#include "chart/tick_size.h"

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

void deriveTickSize(const PriceSeries& bars, int32_t& tick) {
  tick = kTickSizeUnset;
  const int n = bars.numBars();
  const int32_t* h = bars.high.data();
  const int32_t* l = bars.low.data();
  const int32_t* c = bars.close.data();
  int64_t best = tick;
  auto pair = [&](int32_t a, int32_t b) {
    const int64_t d = static_cast<int64_t>(a) - b;
    // Abs of a 32-bit difference: a difference of 2^31 or more overflows.
    if (d > 2147483647 || d < -2147483647) {
      tick = static_cast<int32_t>(best);
      raise(err::Overflow);
    }
    const int64_t distance = d < 0 ? -d : d;
    if (distance != 0 && distance < best) best = distance;
  };
  for (int i = 1; i <= n - 2; ++i) {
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
  tick = static_cast<int32_t>(best);
}

}  // namespace hv
