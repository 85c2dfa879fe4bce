// A security's tick size: its price increment in the chart's fixed-point
// units (the prices' units). Either stored by the user under the settings
// section "Ticksize" (one key per security name and symbol) or derived from
// the bars as the smallest non-zero distance among 16 pairs of prices of
// bars i, i + 1 and i + 2.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/variant.h"
#include "base/price_series.h"

namespace hv {

inline constexpr const char* kTickSizeSection = "Ticksize";
// What a derivation starts from; it stays when no two prices differ.
inline constexpr int32_t kTickSizeUnset = 2147483647;

// The settings key of a security: name, "-", symbol, outer blanks trimmed,
// escaped so that no name can reach another section.
std::string tickSizeKey(const Variant& securityName, const Variant& symbol);

// The stored tick size of the key, or nullopt when the tick size is to be
// derived: no key, or a value that is no number or does not give a whole
// number of at least 1 unit (zero and negative sizes included).
std::optional<int32_t> storedTickSize(const std::string& key);

// Derives the tick size over bars 1..n-2 into `tick`, which starts at
// kTickSizeUnset and only ever shrinks. Pairs per bar i, in order:
// H(i)-C(i), L(i)-C(i), C(i)-H(i+1), C(i)-L(i+1), H(i)-H(i+1), L(i)-L(i+1),
// H(i)-L(i+1), L(i)-H(i+1), C(i)-C(i+1), C(i)-H(i+2), C(i)-L(i+2),
// H(i)-H(i+2), L(i)-L(i+2), H(i)-L(i+2), L(i)-H(i+2), C(i)-C(i+2).
// A distance that does not fit 32 bits raises error 6 with `tick` holding
// the smallest distance found before it. Fewer than three bars, or prices
// that never differ, leave kTickSizeUnset.
void deriveTickSize(const PriceSeries& bars, int32_t& tick);

// The same derivation in parts over consecutive stretches of bars, which
// may be worked out at once: the smallest distance among the pairs of bars
// first..last (within 1..n-2), and whether a distance there did not fit
// (the smallest then being that of the pairs before it).
struct TickPairs {
  int64_t least = kTickSizeUnset;
  bool overflow = false;
};
TickPairs tickPairs(const PriceSeries& bars, int first, int last);
// The tick size from the parts' results in the order of their stretches,
// raising error 6 as deriveTickSize does.
void joinTickPairs(std::span<const TickPairs> parts, int32_t& tick);

}  // namespace hv
