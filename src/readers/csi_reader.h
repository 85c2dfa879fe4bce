// CSI price files: LoadFileCSI (readers.h) reads one F<n>.DTA data file of a
// CSI folder into a PriceSeries and records the security's price fraction
// under "NonDecimal"; DecodeCSIPrice turns a stored price into the series'
// fixed-point value for the entry's unit code.
#pragma once

#include <cstdint>

#include "base/checked.h"
#include "base/runtime_error.h"

namespace hv {

namespace csi_detail {

// A fractional unit: whole = the integer part (rounded down) of scaled /
// Unit, numerator = the rest x Digits rounded; the price is (numerator /
// Denominator + whole) x ResultUnit, a whole number since the denominator
// divides ResultUnit. The whole part comes from an integer division, equal
// to rounding the quotient down; inline, as the reader decodes four prices
// a bar.
template <int32_t Unit, int Digits, int Denominator, int64_t ResultUnit>
inline int32_t decodeFraction(int32_t scaled) {
  int32_t whole = scaled / Unit;
  if (scaled % Unit != 0 && scaled < 0) --whole;
  const int32_t rest = scaled - whole * Unit;
  constexpr int32_t kStep = Unit / Digits;  // the rest's unit: one numerator
  int64_t numerator;
  if (rest % kStep == 0) {
    // Always so for stored prices (multiples of 10000): the quotient below
    // is then within 1E-10 of a whole number and rounds to it.
    numerator = rest / kStep;
  } else {
    const double x = static_cast<double>(scaled) / static_cast<double>(Unit);
    numerator = static_cast<int64_t>(roundHalfEven((x - static_cast<double>(whole)) * Digits));
  }
  const int64_t result = int64_t{whole} * ResultUnit + numerator * (ResultUnit / Denominator);
  if (result < INT32_MIN || result > INT32_MAX) raise(err::Overflow);
  return static_cast<int32_t>(result);
}

}  // namespace csi_detail

// A stored price already times 10000 (scaled), as the fixed-point value for
// the unit code: codes 0 and up unchanged; -4, -3, -2 whole part x 100 plus
// 64ths, 32nds, 16ths, giving (whole + numerator / denominator) x 10^6,
// 10^5, 10^4; -1 whole part x 10 plus eighths, giving x 10^3; below -4, 0.
// Error 6 when the result leaves the 32-bit range.
inline int32_t DecodeCSIPrice(int32_t unitCode, int32_t scaled) {
  using csi_detail::decodeFraction;
  switch (unitCode) {
    case -4: return decodeFraction<1000000, 100, 64, 1000000>(scaled);
    case -3: return decodeFraction<1000000, 100, 32, 100000>(scaled);
    case -2: return decodeFraction<1000000, 100, 16, 10000>(scaled);
    case -1: return decodeFraction<100000, 10, 8, 1000>(scaled);
    default: return unitCode >= 0 ? scaled : 0;
  }
}

// A stored price (the 18-bit whole number of a bar record) as the reader
// decodes it: 0 below 1, else DecodeCSIPrice of it times 10000, error 6 when
// that product or the result leaves the 32-bit range. The unit code is taken
// apart once per load: for a stored price every fractional code gives
// (stored / d) x wholeUnit + (stored mod d) x numeratorUnit, with d 100 (10
// for eighths), the quotient by a multiplication exact below 2^18.
class CsiStoredPrice {
 public:
  explicit CsiStoredPrice(int32_t unitCode) {
    switch (unitCode) {
      case -4: set(100, 1000000, 15625); break;
      case -3: set(100, 100000, 3125); break;
      case -2: set(100, 10000, 625); break;
      case -1: set(10, 1000, 125); break;
      default: set(1, unitCode >= 0 ? 10000 : 0, 0); break;
    }
  }
  int32_t operator()(uint32_t stored) const {
    if (stored > kLargestStored) raise(err::Overflow);  // times 10000 leaves 32 bits
    const auto whole = static_cast<uint32_t>((uint64_t{stored} * reciprocal_) >> 32);
    const uint32_t numerator = stored - whole * divisor_;
    const int64_t result = int64_t{whole} * wholeUnit_ + int64_t{numerator} * numeratorUnit_;
    if (result > INT32_MAX) raise(err::Overflow);
    return static_cast<int32_t>(result);
  }

 private:
  static constexpr uint32_t kLargestStored = 214748;  // INT32_MAX / 10000
  void set(uint32_t divisor, int64_t wholeUnit, int64_t numeratorUnit) {
    divisor_ = divisor;
    // floor(2^32 / d) + 1: the error stays below 2^-14 of a unit for
    // stored < 2^18, while the fraction of stored / d is at most 99/100.
    reciprocal_ = (uint64_t{1} << 32) / divisor + 1;
    wholeUnit_ = wholeUnit;
    numeratorUnit_ = numeratorUnit;
  }
  uint32_t divisor_ = 1;
  uint64_t reciprocal_ = 0;
  int64_t wholeUnit_ = 0, numeratorUnit_ = 0;
};

}  // namespace hv
