#include "base/nondecimal.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>

#include "base/text.h"

namespace hv {

namespace {

// The chart's price divisor and non-decimal denominator: items 15 and 16 of
// the property vector (and of a load request).
constexpr int kPriceDivisorItem = 15;
constexpr int kNonDecimalItem = 16;

// Writes a whole number in decimal.
char* writeDecimal(char* out, int64_t v) { return std::to_chars(out, out + 24, v).ptr; }

char* writeText(char* out, const char* text) {
  while (*text != 0) *out++ = *text++;
  return out;
}

// The decimal text of p / divisor when the divisor is a power of ten 10^k
// (k up to 15) and p is below 10^15 with a short binary fraction, as stored
// prices and the averages of them are: p = t / 2^j with t whole makes the
// quotient exactly the decimal t * 5^j / 10^(j+k). When that has at most 15
// significant digits (t * 5^j below 10^15, j + k up to 15) it is the text:
// the computed quotient lies within half a unit in its last binary place of
// it, far nearer than half a unit of the 15th digit, so the general number
// format gives exactly those digits, point set j + k places from the right,
// trailing zeros dropped; at a fraction of the cost. Null when the values
// do not have that form.
char* writeScaledDecimal(char* out, double p, double divisor) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr uint64_t kLimit = 1000000000000000ull;  // 10^15
  if (!(p >= 0 && p < 1e15)) return nullptr;
  int k = 0;
  while (k < 16 && kPowers[k] != divisor) ++k;
  if (k == 16) return nullptr;
  // p = m / 2^shift with m the 53-bit mantissa; the zero bits at its end
  // cancel, leaving p = t / 2^j with t odd.
  uint64_t bits = 0;
  std::memcpy(&bits, &p, sizeof bits);
  uint64_t whole = 0;
  int j = 0;
  if (p != 0) {
    const int exponent = static_cast<int>(bits >> 52);  // p is positive and below 2^50
    if (exponent == 0) return nullptr;                  // far below 10^-15
    uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int shift = 1075 - exponent;  // above 0, as p < 2^52
    const int zeros = std::min(std::countr_zero(m), shift);
    m >>= zeros;
    j = shift - zeros;
    if (k + j > 15) return nullptr;
    // t * 5^j below 10^15
    static constexpr uint64_t kPow5[] = {1,        5,         25,         125,        625,         3125,
                                         15625,    78125,     390625,     1953125,    9765625,     48828125,
                                         244140625, 1220703125, 6103515625, 30517578125};
    if (m > (kLimit - 1) / kPow5[j]) return nullptr;
    whole = m * kPow5[j];
  }
  k += j;
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, whole);
  int n = static_cast<int>(r.ptr - digits);
  // Drop trailing zeros of the fraction part.
  while (k > 0 && n > 0 && digits[n - 1] == '0') {
    --n;
    --k;
  }
  if (n == 0) {  // p was 0
    *out++ = '0';
    return out;
  }
  auto copy = [&](const char* from, int count) {
    for (int i = 0; i < count; ++i) *out++ = from[i];
  };
  if (k == 0) {
    copy(digits, n);
  } else if (n > k) {
    copy(digits, n - k);
    *out++ = '.';
    copy(digits + (n - k), k);
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < k - n; ++i) *out++ = '0';
    copy(digits, n);
  }
  return out;
}

}  // namespace

char* writeNonDecimalPrice(char* out, double p, double divisor, double denominator) {
  if (p == -1) return writeText(out, "-1");
  if (!std::isfinite(p) || !std::isfinite(divisor) || !std::isfinite(denominator) || divisor == 0)
    return writeText(out, "0");
  const bool negative = p < 0;
  if (negative) p = -p;
  const double q = p / divisor;
  if (!std::isfinite(q)) return writeText(out, "0");
  if (denominator == 0) {
    if (negative) *out++ = '-';
    if (char* end = writeScaledDecimal(out, p, divisor)) return end;
    return writeGeneral(out, q);
  }

  double whole = std::floor(q);
  const double fraction = q - whole;
  double numerator = std::floor(fraction * denominator + 0.5);
  if (numerator == denominator) {
    numerator = 0;
    whole += 1;
  }
  // The whole part is a 32-bit number: beyond it the price cannot be shown.
  if (whole < -2147483648.0 || whole > 2147483647.0 || numerator < -2147483648.0 || numerator > 2147483647.0)
    return writeText(out, "0");
  if (negative) *out++ = '-';
  out = writeDecimal(out, static_cast<int64_t>(whole));
  *out++ = '^';
  if (denominator >= 10 && numerator < 10) *out++ = '0';
  return writeDecimal(out, static_cast<int64_t>(numerator));
}

void appendNonDecimalPrice(std::string& out, double p, double divisor, double denominator) {
  char text[kMaxNumberText];
  out.append(text, static_cast<size_t>(writeNonDecimalPrice(text, p, divisor, denominator) - text));
}

std::string FormatNonDecimalPrice(double p, double divisor, double denominator) {
  std::string out;
  appendNonDecimalPrice(out, p, divisor, denominator);
  return out;
}

std::string FormatNonDecimalPrice(const ItemArray& ppv, const Variant& price) {
  try {
    // -1 is answered before the items are read, whatever they hold.
    const double p = CDbl(price);
    if (p == -1) return "-1";
    return FormatNonDecimalPrice(p, CDbl(ppv[kPriceDivisorItem]), CDbl(ppv[kNonDecimalItem]));
  } catch (...) {
    return "0";
  }
}

}  // namespace hv
