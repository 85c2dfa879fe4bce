#include "base/nondecimal.h"

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace hv {

namespace {

// The chart's price divisor and non-decimal denominator: items 15 and 16 of
// the property vector (and of a load request).
constexpr int kPriceDivisorItem = 15;
constexpr int kNonDecimalItem = 16;

// Appends a whole number in decimal.
void appendDecimal(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The decimal text of p / divisor when p is a whole number below 10^15 and
// the divisor a power of ten 10^k (k up to 15), as stored prices and their
// divisors are: the price's digits with the point set k places from the
// right and trailing zeros dropped. That is exactly what the general number
// format gives for the quotient (it has at most 15 significant digits), at
// a fraction of the cost. False when the values do not have that form.
bool appendScaledDecimal(std::string& out, double p, double divisor) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (!(p >= 0 && p < 1e15) || p != std::floor(p)) return false;
  int k = 0;
  while (k < 16 && kPowers[k] != divisor) ++k;
  if (k == 16) return false;
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(p));
  int n = static_cast<int>(r.ptr - digits);
  // Drop trailing zeros of the fraction part.
  while (k > 0 && n > 0 && digits[n - 1] == '0') {
    --n;
    --k;
  }
  if (n == 0) {  // p was 0
    out += '0';
    return true;
  }
  if (k == 0) {
    out.append(digits, static_cast<size_t>(n));
  } else if (n > k) {
    out.append(digits, static_cast<size_t>(n - k));
    out += '.';
    out.append(digits + (n - k), static_cast<size_t>(k));
  } else {
    out += "0.";
    out.append(static_cast<size_t>(k - n), '0');
    out.append(digits, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

void appendNonDecimalPrice(std::string& out, double p, double divisor, double denominator) {
  if (p == -1) {
    out += "-1";
    return;
  }
  if (!std::isfinite(p) || !std::isfinite(divisor) || !std::isfinite(denominator) || divisor == 0) {
    out += '0';
    return;
  }
  const bool negative = p < 0;
  if (negative) p = -p;
  const double q = p / divisor;
  if (!std::isfinite(q)) {
    out += '0';
    return;
  }
  if (denominator == 0) {
    if (negative) out += '-';
    if (!appendScaledDecimal(out, p, divisor)) out += formatGeneral(q);
    return;
  }

  double whole = std::floor(q);
  const double fraction = q - whole;
  double numerator = std::floor(fraction * denominator + 0.5);
  if (numerator == denominator) {
    numerator = 0;
    whole += 1;
  }
  // The whole part is a 32-bit number: beyond it the price cannot be shown.
  if (whole < -2147483648.0 || whole > 2147483647.0 || numerator < -2147483648.0 || numerator > 2147483647.0) {
    out += '0';
    return;
  }
  if (negative) out += '-';
  appendDecimal(out, static_cast<int64_t>(whole));
  out += '^';
  if (denominator >= 10 && numerator < 10) out += '0';
  appendDecimal(out, static_cast<int64_t>(numerator));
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
