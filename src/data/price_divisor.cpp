#include "data/price_divisor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

constexpr double kLargestScaledHigh = 99999999.0;

struct Scale {
  int32_t down;     // D: the stored values are divided by it
  int32_t divisor;  // V: item 15
};

Scale csiScale(int32_t unitCode) {
  switch (unitCode) {
    case -4: return {1, 1000000};
    case -3: return {1, 100000};
    case -2: return {1, 10000};
    case -1: return {1, 1000};
    case 0: return {10000, 1};
    case 1: return {10000, 10};
    case 2: return {10000, 100};
    case 3: return {10000, 1000};
    case 4: return {10000, 10000};
    case 5: return {10000, 100000};
    case 6: return {10000, 1000000};
    default: return {10000, 10000000};
  }
}

Scale trailingZeroScale(const PriceSeries& s) {
  unsigned used = 0;
  for (int i = 1; i <= s.numBars() && !(used & 1u); ++i) {
    used |= usedDecimalPlaces(s.open[i]) | usedDecimalPlaces(s.high[i]) | usedDecimalPlaces(s.low[i]) |
            usedDecimalPlaces(s.close[i]);
  }
  if (used & 1u) return {1, 10000};
  if (used & 2u) return {10, 1000};
  if (used & 4u) return {100, 100};
  if (used & 8u) return {1000, 10};
  return {10000, 1};
}

// The ITS and Omega DataManager 3.5 readers put their own divisor into item 15.
int32_t itsDivisor(const Variant& item) {
  const double v = CDbl(item);
  if (!std::isfinite(v)) raise(err::TypeMismatch);
  if (v < 1.0) raise(err::InvalidCall);
  return roundToLong(v);
}

// value × m ÷ down, the nearest whole number, halves to even. When value × m
// is a whole number (always with a whole multiplier) the division is done in
// whole numbers, so a value that is a multiple of down divides exactly and
// every reader price comes back as value ÷ V = price × M.
int32_t scaledPrice(int32_t value, double m, int32_t down) {
  const double product = m * value;
  constexpr double kExact = 9007199254740992.0;  // 2^53
  if (product == std::floor(product) && std::fabs(product) < kExact) {
    const auto n = static_cast<int64_t>(product);
    int64_t q = n / down;
    const int64_t twiceRest = 2 * (n % down < 0 ? -(n % down) : n % down);
    if (twiceRest > down || (twiceRest == down && q % 2 != 0)) q += n < 0 ? -1 : 1;
    if (q < INT32_MIN || q > INT32_MAX) raise(err::Overflow);
    return static_cast<int32_t>(q);
  }
  return roundToLong(product / down);
}

}  // namespace

std::string loadMultiplierKey(std::string_view securityName, std::string_view symbol) {
  std::string key(securityName);
  key += '-';
  key += symbol;
  return escapeSettingsKey(key);
}

std::string NonDecimalSetting(std::string_view securityName) {
  const std::string text = GetSetting(kNonDecimalSection, nonDecimalKey(securityName), "0");
  const auto n = parseNumber(text);
  if (!n || !std::isfinite(*n) || *n < 1.0 || *n > 2147483647.0 || *n != std::floor(*n)) return "0";
  return std::to_string(static_cast<int32_t>(*n));
}

void SaveNonDecimalSetting(std::string_view securityName, int denominator) {
  SaveSetting(kNonDecimalSection, nonDecimalKey(securityName), std::to_string(denominator));
}

float LoadMultiplierSetting(std::string_view securityName, std::string_view symbol) {
  const std::string text = GetSetting(kLoadMultiplierSection, loadMultiplierKey(securityName, symbol), "");
  // A stored value that is no number counts as none: the security still
  // loads, and the chart's command shows 1 so that a good value can be
  // stored over it.
  const std::optional<double> v = parseNumber(text);
  if (!v) return 1.0f;
  const float m = static_cast<float>(*v);
  return m > 0.0f && std::isfinite(m) ? m : 1.0f;
}

int& NonDecimalDenominator() {
  static int denominator = 0;
  return denominator;
}

unsigned usedDecimalPlaces(int32_t value) {
  const int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
  if (value >= 0 ? magnitude < 1000 : magnitude < 100) return 1u;  // fewer than four characters
  if (value < 0 && magnitude < 1000) {
    // "-ddd": the sign stands in the thousands place.
    const int64_t d = magnitude;
    return (d % 10 != 0 ? 1u : 0u) | ((d / 10) % 10 != 0 ? 2u : 0u) | ((d / 100) % 10 != 0 ? 4u : 0u) | 8u;
  }
  const int64_t d = magnitude % 10000;
  return (d % 10 != 0 ? 1u : 0u) | ((d / 10) % 10 != 0 ? 2u : 0u) | ((d / 100) % 10 != 0 ? 4u : 0u) |
         (d / 1000 != 0 ? 8u : 0u);
}

void ApplyPriceDivisor(LoadRequest& request, PriceSeries& s) {
  const std::string code = CStr(request[lr::DataSource]);
  const bool its = iequals(code, "ITS") || iequals(code, "OD35");
  Scale scale;
  if (iequals(code, "CSI")) {
    scale = csiScale(CLng(request[lr::ListText1]));
  } else if (its) {
    scale = {1, itsDivisor(request[lr::PriceDivisor])};
  } else if (iequals(code, "MS")) {
    scale = {1, 10000};
  } else {
    scale = trailingZeroScale(s);
  }
  const int32_t readerDivisor = scale.divisor;

  const float multiplier =
      LoadMultiplierSetting(CStr(request[lr::SecurityName]), CStr(request[lr::Symbol]));

  // The factor M ÷ D in double precision: in single precision 0.1 is
  // slightly too large and large values would come out a unit or two off.
  const double m = multiplier;
  int32_t highest = 0;
  for (int i = 1; i <= s.numBars(); ++i) highest = std::max(highest, s.high[i]);
  for (;;) {
    const double largest = std::max(0.0, m * highest / scale.down);
    if (scale.divisor < 10 || !(largest > kLargestScaledHigh)) break;
    scale.divisor /= 10;
    scale.down = checkedMul(scale.down, 10);
  }

  if (!its || scale.divisor != readerDivisor) request[lr::PriceDivisor] = Variant(scale.divisor);

  if (m == scale.down) return;
  for (int i = 1; i <= s.numBars(); ++i) {
    s.open[i] = scaledPrice(s.open[i], m, scale.down);
    s.high[i] = scaledPrice(s.high[i], m, scale.down);
    s.low[i] = scaledPrice(s.low[i], m, scale.down);
    s.close[i] = scaledPrice(s.close[i], m, scale.down);
  }
}

}  // namespace hv
