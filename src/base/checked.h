// 32-bit arithmetic that the program treats as an overflow error (sums of
// prices and volumes): raises run-time error 6 instead of wrapping.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/runtime_error.h"

namespace hv {

inline int32_t checkedAdd(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_add_overflow(a, b, &r)) raise(err::Overflow);
  return r;
}
inline int32_t checkedSub(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_sub_overflow(a, b, &r)) raise(err::Overflow);
  return r;
}
inline int32_t checkedMul(int32_t a, int32_t b) {
  int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) raise(err::Overflow);
  return r;
}
inline int16_t checkedAdd16(int16_t a, int16_t b) {
  int16_t r;
  if (__builtin_add_overflow(a, b, &r)) raise(err::Overflow);
  return r;
}

// Integer division as the run-time does it: by zero is error 11.
inline int32_t checkedDiv(int32_t a, int32_t b) {
  if (b == 0) raise(err::DivisionByZero);
  if (a == INT32_MIN && b == -1) raise(err::Overflow);
  return a / b;
}

// The nearest whole number, halves to even, as nearbyint gives it in the
// default rounding mode but without a library call (readers round millions
// of prices): adding and taking away 2^52 leaves a magnitude below 2^52
// rounded; larger values are whole already and, like infinities and NaN,
// come back as they are.
inline double roundHalfEven(double v) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  const double a = std::fabs(v);
  if (!(a < kShift)) return v;
  return std::copysign((a + kShift) - kShift, v);
}

// Rounds half to even and converts, raising error 6 when out of range or not
// a number. These are CLng/CInt of a double.
inline int32_t roundToLong(double v) {
  if (!std::isfinite(v)) raise(err::Overflow);
  double r = roundHalfEven(v);
  if (r < -2147483648.0 || r > 2147483647.0) raise(err::Overflow);
  return static_cast<int32_t>(r);
}
inline int16_t roundToInt(double v) {
  if (!std::isfinite(v)) raise(err::Overflow);
  double r = roundHalfEven(v);
  if (r < -32768.0 || r > 32767.0) raise(err::Overflow);
  return static_cast<int16_t>(r);
}
// CSng of a double: error 6 when the value does not fit a single.
inline float toSingle(double v) {
  if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) raise(err::Overflow);
  return static_cast<float>(v);
}

}  // namespace hv
