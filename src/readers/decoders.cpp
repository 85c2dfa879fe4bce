/*
 * Turns stored prices, dates and times into fixed-point integers, dates and texts. Single prices
 * try the whole-number path of the header first and come here for the text route when it cannot
 * decide. Numeric dates end in NumericDateToDate or, for whole numbers, in the month cache of
 * SingleDateDecoder, and both widen years with the same pivot setting. Errors are raised by the
 * price decoders, but most date and time helpers turn them into a zero date, today or an empty
 * value, so a caller must know which convention applies.
 */
#include "readers/decoders.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "base/checked.h"
#include "base/date_recognition.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/settings_store.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

// The leading number of a text as a 16-bit integer (Val into an Integer):
// error 6 when it does not fit.
int16_t valInt(std::string_view s) { return roundToInt(val(s)); }

}  // namespace

int32_t fixedPrice(double p) { return roundToLong(p * 10000.0); }

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

}  // namespace

// Works on the decimal digits, not the binary value, so ties are those of the written price. With
// four decimals 1158.18 prints as 1.15818e+03: digits 115818, count 6, exponent 3, shift 2, result
// 11581800. For 0.12345 the shift is -1, and 12345 / 10 leaves a tie that goes to the even 1234.
double shortestDecimalScaledByText(float v, int decimals) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  if (v == 0.0f) return 0.0;
  // The shortest text that reads back as v, in scientific form: at most nine
  // digits and a power of ten.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific);
  const std::string_view t(text, static_cast<size_t>(written.ptr - text));
  const size_t e = t.find('e');
  int64_t digits = 0;
  int count = 0;
  for (size_t i = 0; i < e; ++i) {
    if (t[i] == '.') continue;
    digits = digits * 10 + (t[i] - '0');
    ++count;
  }
  int exponent = 0;
  // from_chars accepts a minus sign but no plus, so a "+" after the "e" is stepped over.
  std::from_chars(t.data() + e + (t[e + 1] == '+' ? 2 : 1), t.data() + t.size(), exponent);
  // v = digits x 10^(exponent - count + 1); scaled by 10^decimals.
  const int shift = exponent - count + 1 + decimals;
  double out;
  if (shift >= 0) {
    out = static_cast<double>(digits) * std::pow(10.0, shift);
  } else if (-shift > 9) {
    out = 0.0;  // below a tenth of a unit
  } else {
    // Here -shift is 1 to 9, inside the table, and the division stays in integers so that the tie
    // test below is exact.
    const auto divisor = static_cast<int64_t>(kPowersOfTen[-shift]);
    int64_t q = digits / divisor;
    const int64_t r = digits % divisor;
    if (2 * r > divisor || (2 * r == divisor && (q & 1) != 0)) ++q;
    out = static_cast<double>(q);
  }
  return v < 0.0f ? -out : out;
}

double shortestDecimalScaled(float v, int decimals) {
  int64_t scaled;
  // The fast path knows only a scale of 10000; other scales and the singles it declines go through
  // the text.
  if (decimals != 4 || !decoders_detail::shortestTenThousandths(v, scaled))
    return shortestDecimalScaledByText(v, decimals);
  if (scaled == 0) return v < 0.0f && std::fabs(v) >= 0x1p-16f ? -0.0 : 0.0;
  return static_cast<double>(scaled);
}

namespace decoders_detail {

int32_t fixedPriceOfSingleSlow(float p) {
  const double scaled = shortestDecimalScaled(p, 4);
  // Written as a negated range test so that NaN, which fails both comparisons, raises the error
  // too instead of reaching the cast.
  if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) raise(err::Overflow);
  return static_cast<int32_t>(scaled);
}

}  // namespace decoders_detail

float MBFToSingle(std::string_view b) {
  if (b.size() < 4) return 0.0f;
  const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
  // Must stay the exact opposite of the test in mbfToSingle4, which hands exponent bytes below 3
  // back to this function; an overlap would make the two call each other without end.
  if (byte(3) >= 3) return mbfToSingle4(b.data());
  const int exponent = static_cast<int>(byte(3)) - 129;
  const double mantissa = 1.0 + static_cast<double>(((byte(2) & 127u) << 16) | (byte(1) << 8) | byte(0)) / 8388608.0;
  // Exponents of -129 to -127 lie below the normal singles, so the value is built as a double and
  // narrowed.
  const float value = static_cast<float>(std::ldexp(mantissa, exponent));
  if (static_cast<double>(value) > 2147483647.0) return 0.0f;
  return value;
}

std::string singleDigitsText(float v) {
  std::string s = formatGeneralSingle(v);
  if (!s.empty() && s[0] == '-') s.erase(0, 1);
  return s;
}

int32_t readY2KPivot() { return CLng(Variant(GetSetting("File", "y2k", "30"))); }

// With pivot 30, year 30 gives 1930 and 29 gives 2029.
int32_t ExpandY2KYear(int32_t year, int32_t pivot) {
  if (year < 0) year = 0;
  if (year > 99) return year;
  return year >= pivot ? 1900 + year : 2000 + year;
}

int32_t ExpandY2KYear(int32_t year) {
  if (year > 99) return year;  // no pivot needed
  return ExpandY2KYear(year, readY2KPivot());
}

DateTime NumericDateToDate(std::string& text) {
  try {
    int32_t y, m, d;
    // Day-first form: "A15/0399" has its separator at index 3, giving day 15, month 03 and year
    // 99.
    if (!text.empty() && (text[0] == 'A' || text[0] == 'a')) {
      size_t p = text.find('/');
      if (p == std::string::npos) p = text.find('-');
      if (p == std::string::npos) return kZeroDate;
      const std::string_view t = text;
      y = ExpandY2KYear(valInt(rightChars(t, 2)));
      m = valInt(t.substr(p + 1, 2));
      d = valInt(t.substr(1, p - 1));
    } else {
      // "50105" becomes "050105", and "1000105" loses its century digit to become "000105"; both
      // then split as year, month, day.
      if (text.size() == 5) text.insert(0, "0");
      if (text.size() == 7) text.erase(0, 1);
      if (text.size() >= 8) return kZeroDate;
      const std::string_view t = text;
      y = ExpandY2KYear(valInt(midChars(t, 1, 2)));
      m = valInt(midChars(t, 3, 2));
      d = valInt(midChars(t, 5, 2));
    }
    return dateSerial(y, m, d);
  } catch (...) {
    return kZeroDate;
  }
}

SingleDateDecoder::SingleDateDecoder(DateDigits keep) : keep_(keep), pivot_(readY2KPivot()) {}

void SingleDateDecoder::monthStart(int32_t yearMonth) {
  cachedStart_ = dateSerial(ExpandY2KYear(yearMonth / 100, pivot_), yearMonth % 100, 1);
  // The key is set last, so if dateSerial raises, the new month is not taken for a cached one.
  cachedYearMonth_ = yearMonth;
}

// Takes what the inline path refuses: negative numbers, fractions and numbers from 10^7 up. The
// month cache is left alone.
DateTime SingleDateDecoder::slow(float v) const {
  std::string text = singleDigitsText(v);
  if (text.size() > 6) text = keep_ == DateDigits::Last6 ? text.substr(text.size() - 6) : text.substr(0, 6);
  return NumericDateToDate(text);
}

Variant TimeDataToVariant(std::string_view text) {
  try {
    // Padding restores lost leading zeros: "93000" becomes "093000", 9:30. The text is always read
    // from its right end, so "930" is 0:09, not 9:30.
    const std::string padded = "0000" + std::string(text);
    const std::string_view t = rightChars(padded, 6);
    return Variant::fromDate(timeSerial(valInt(midChars(t, 1, 2)), valInt(midChars(t, 3, 2)), 0));
  } catch (...) {
    ReportUnexpectedError("frmLoadWindow: TimeDataToVariant", currentErrorNumber());
    return Variant();
  }
}

int32_t decodeTTPriceChecked(int16_t stored, int16_t code) {
  const double p = stored;
  // q + r / denominator with q = p / base towards zero and r the rest.
  const auto fraction = [p](double base, double denominator) {
    const double q = std::trunc(p / base);
    return q + (p - q * base) / denominator;
  };
  double v;
  switch (code) {
    case -35: v = p / 500; break;
    case -34: v = p / 400; break;
    case -32: v = p / 200; break;
    case -25: v = p * 0.02; break;
    case -24: v = p * 0.025; break;
    case -22: v = p * 0.05; break;
    case -19: case -18: case -17: case -16: case -15:
    case -14: case -13: case -12: case -11:
      v = std::ldexp(p, -(-10 - code));  // -11 is halves, -19 512ths
      break;
    case -9: v = fraction(1000, 512); break;
    case -8: v = fraction(1000, 256); break;
    case -7: v = fraction(1000, 128); break;
    case -6: v = fraction(100, 64); break;
    case -5: v = fraction(100, 32); break;
    case -4: v = fraction(100, 16); break;
    case -3: v = fraction(10, 8); break;
    case -2: v = fraction(10, 4); break;
    case -1: v = fraction(10, 2); break;
    case 0: v = p; break;
    case 1: v = p / 10; break;
    case 2: v = p / 100; break;
    case 3: v = p / 1000; break;
    case 4: v = p / 10000; break;
    case 5: v = p / 100000; break;
    // The one code whose result can leave 32 bits: magnitudes above 21474 raise the overflow
    // error.
    case 10: v = p * 10; break;
    default: raise(err::InvalidCall);
  }
  return roundToLong(v * 10000.0);
}

int32_t DecodeTTPrice(int16_t stored, int16_t code) {
  try {
    return decodeTTPriceChecked(stored, code);
  } catch (const RuntimeError&) {
    return 0;
  }
}

void StripThousandsSeparators(std::string& text) {
  for (size_t p = text.find(','); !text.empty() && p != std::string::npos; p = text.find(','))
    text = text.substr(0, p) + text.substr(p + 1, 99);
}

bool StartsAlphanumeric(std::string_view text) {
  if (text.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool ASCIIDateCheck(std::string_view text) {
  if (recogniseDate(text)) return true;
  return text.size() == 6 && val(midChars(text, 3, 2)) <= 12 && val(midChars(text, 5, 2)) <= 31;
}

DateTime ASCIIDateExpandYear(std::string_view text) {
  try {
    if (auto d = recogniseDate(text)) {
      // Even a recognised four-digit year is cut and widened again: with pivot 30, 1999 stays 1999
      // but 1925 becomes 2025.
      const DateParts parts = dateParts(*d);
      return dateSerial(ExpandY2KYear(parts.year % 100), parts.month, parts.day);
    }
    return dateSerial(ExpandY2KYear(valInt(midChars(text, 1, 2))), valInt(midChars(text, 3, 2)), valInt(rightChars(text, 2)));
  } catch (...) {
    return today();
  }
}

DateTime ASCIIDateRebuild(std::string_view text) {
  try {
    if (auto d = recogniseDate(text)) {
      const DateParts parts = dateParts(*d);
      // Unlike ASCIIDateExpandYear, keeps the recognised year and needs no pivot.
      return dateSerial(parts.year, parts.month, parts.day);
    }
    return dateSerial(valInt(midChars(text, 1, 4)), valInt(midChars(text, 5, 2)), valInt(rightChars(text, 2)));
  } catch (...) {
    return today();
  }
}

Variant ASCIIDateFormat(int16_t dayNumber) {
  // Day numbers above 32767 arrive as negatives: -30000 stands for 35536, which gives "970416".
  const int32_t days = dayNumber < 0 ? dayNumber + 65536 : dayNumber;
  return Variant(formatDateTime(static_cast<DateTime>(days), "yymmdd"));
}

}  // namespace hv
