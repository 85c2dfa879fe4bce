#include "shell/nondecimal.h"

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace hv {

namespace {

// Appends a whole number in decimal.
void appendDecimal(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

std::string FormatNonDecimalPrice(double p, double divisor, double denominator) {
  if (p == -1) return "-1";
  if (!std::isfinite(p) || !std::isfinite(divisor) || !std::isfinite(denominator)) return "0";
  const bool negative = p < 0;
  if (negative) p = -p;
  if (divisor == 0) return "0";  // division by zero
  const double q = p / divisor;
  if (!std::isfinite(q)) return "0";

  std::string out;
  if (negative) out += '-';
  if (denominator == 0) {
    out += formatGeneral(q);
    return out;
  }

  double whole = std::floor(q);
  const double fraction = q - whole;
  double numerator = std::floor(fraction * denominator + 0.5);
  if (numerator == denominator) {
    numerator = 0;
    whole += 1;
  }
  // The whole part is a 32-bit number: beyond it the price cannot be shown.
  if (whole < -2147483648.0 || whole > 2147483647.0) return "0";
  if (numerator < -2147483648.0 || numerator > 2147483647.0) return "0";
  appendDecimal(out, static_cast<int64_t>(whole));
  out += '^';
  if (denominator >= 10 && numerator < 10) out += '0';
  appendDecimal(out, static_cast<int64_t>(numerator));
  return out;
}

std::string FormatNonDecimalPrice(const PPV& ppv, const Variant& price) {
  try {
    // -1 is answered before the items are read, whatever they hold.
    const double p = CDbl(price);
    if (p == -1) return "-1";
    return FormatNonDecimalPrice(p, CDbl(ppv[lr::PriceDivisor]), CDbl(ppv[lr::NonDecimal]));
  } catch (...) {
    return "0";
  }
}

}  // namespace hv
