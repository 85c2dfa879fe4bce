// The price divisor of a selected series, the user's load multiplier and the
// non-decimal display choice. Prices are 32-bit fixed-point values; item 15
// of the request says by what every consumer divides them, item 16 in which
// fraction (0 decimal, else 2 to 64) a chart shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/load_request.h"
#include "base/price_series.h"
#include "platform/settings_store.h"

namespace hv {

// Settings sections. Keys are escaped security names (hv::escapeSettingsKey).
inline constexpr const char* kNonDecimalSection = "NonDecimal";          // key: security name
inline constexpr const char* kLoadMultiplierSection = "LoadMultiplier";  // key: name "-" symbol

// nonDecimalKey (platform/settings_store.h) makes the keys of the first.
std::string loadMultiplierKey(std::string_view securityName, std::string_view symbol);

// The stored denominator of a security as text: "0" when absent, and also
// when the stored value is not a positive whole number, so that no consumer
// divides by zero, a negative or a non-number.
std::string NonDecimalSetting(std::string_view securityName);
void SaveNonDecimalSetting(std::string_view securityName, int denominator);

// The load multiplier of a security: 1 when absent, zero, negative, too
// large for single precision or not a number (so that such a value never
// keeps the security from loading).
float LoadMultiplierSetting(std::string_view securityName, std::string_view symbol);

// The state of the "Non Decimal" dialog: 0 decimal, else 2, 4, 8, 16, 32, 64.
int& NonDecimalDenominator();

// The places of the last four decimal digits that a stored value uses, as
// the trailing-zero test reads its text: bit 0 units, bit 1 tens, bit 2
// hundreds, bit 3 thousands. A value written with fewer than four characters
// (-99..999) uses the units; a minus sign among the last four characters
// counts as a used place.
unsigned usedDecimalPlaces(int32_t value);

// Sets item 15 and rescales open, high, low and close of bars 1..numBars():
// picks the scale-down factor and divisor by the data source (CSI unit code
// in item 13, the ITS (and Omega DataManager 3.5) reader's divisor in item 15, Metastock, else the
// trailing-zero test), applies the load multiplier, and lowers the divisor
// while the largest scaled high exceeds 99,999,999. Raises a run-time error
// for an item 13 or multiplier that is not a number, an ITS divisor that is
// not a positive number, or a scaled price beyond 32 bits.
void ApplyPriceDivisor(LoadRequest& request, PriceSeries& series);

}  // namespace hv
