// Small stateless decoders shared by the price-file readers and listers:
// fixed-point prices, Microsoft Binary Format singles, the text form of a
// single, two-digit years, numeric and day-first date texts, time texts,
// TechTools stored prices and the ASCII date helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/checked.h"
#include "base/dates.h"
#include "base/variant.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hv {

// A stored price as the fixed-point integer of the series: p x 10000 rounded
// half to even. A result outside the 32-bit range, NaN or an infinity raises
// error 6. For a stored single the product is exact in double precision.
int32_t fixedPrice(double p);
// A price stored as a single (IEEE or MBF): the shortest decimal that reads
// back as the same single ("1158.18" for the single nearest 1158.18, whose
// exact value is 1158.180054...), times 10000, rounded half to even. So a
// price written with up to four decimals comes back as written. Error 6 as
// above.
inline int32_t fixedPriceOfSingle(float p);
// The shortest decimal of v times 10^decimals (0 to 8), rounded half to
// even, as an exact whole number while it stays below 2^53 (larger results
// are near enough for a range test). NaN and infinities come back as they
// are.
double shortestDecimalScaled(float v, int decimals);
// The same, by the shortest text of the single itself: the reference the
// fast path of shortestDecimalScaled is tested against.
double shortestDecimalScaledByText(float v, int decimals);
// A stored volume rounded half to even, unscaled; error 6 as above.
inline int32_t wholeVolume(double v) { return roundToLong(v); }

namespace decoders_detail {

// The shortest decimal of v times 10000 without building its text, for the
// singles below 2^17 in magnitude (every stored price in practice): true
// with the result in out, false when v is larger, not finite, or its
// shortest decimal has five or more decimals with a half unit among the
// decimals that read back as v (the text decides those).
//
// The decimals that read back as v lie within half a mantissa step of it (a
// quarter below a power of two), the ends included when the mantissa is even
// (reading rounds half to even). Scaled by 10^p (p <= 4) v, the step and the
// distance of a whole-number candidate from v stay exact in double
// precision; an odd mantissa takes the next double below each bound, which
// makes the comparison strict without a branch on it (the last mantissa bit
// follows no pattern from one price to the next).
inline bool shortestTenThousandths(float v, int64_t& out) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint32_t exponentBits = (bits >> 23) & 0xFFu, mantissaBits = bits & 0x7FFFFFu;
  // Below 2^-16 every decimal that reads back as v is less than half a unit.
  if (exponentBits < 127 - 16) {
    out = 0;
    return true;
  }
  if (exponentBits >= 127 + 17) return false;
  const double a = std::fabs(static_cast<double>(v));
  const bool negative = (bits >> 31) != 0;
  const uint64_t odd = mantissaBits & 1u;
  // Half a mantissa step: 2^(exponent - 24), built from the exponent bits.
  const uint64_t halfStepBits = static_cast<uint64_t>(exponentBits + 1023 - 151) << 52;
  const auto bound = [odd](double b) {
    uint64_t u;
    std::memcpy(&u, &b, sizeof u);
    u -= odd;
    std::memcpy(&b, &u, sizeof b);
    return b;
  };
  const auto bounds = [&](double scale, double& above, double& below) {
    double halfStep;
    std::memcpy(&halfStep, &halfStepBits, sizeof halfStep);
    above = bound(halfStep * scale);
    below = bound(mantissaBits == 0 ? halfStep * scale * 0.5 : halfStep * scale);
  };
  // The nearest whole number, halves to even (0 <= y < 2^52).
  const auto nearest = [](double y) { return (y + 4503599627370496.0) - 4503599627370496.0; };
  const auto signed64 = [negative](double whole) {
    const auto w = static_cast<int64_t>(whole);
    return negative ? -w : w;
  };
  const double x = a * 1e4;
  const double k = nearest(x);
  if (exponentBits <= 127 + 9) {
    // A mantissa step below a unit (v below 1024): at most one whole number
    // of units reads back as v, and when there is one it is the shortest
    // decimal.
    double above, below;
    bounds(1e4, above, below);
    const double d = k - x;
    if (d <= above && -d <= below) {
      out = signed64(k);
      return true;
    }
    // Otherwise the shortest decimal has five or more decimals; all of
    // them round to k unless a half unit reads back as v too.
    const double half = (k > x ? k - 1.0 : k) + 0.5 - x;
    if (half <= above && -half <= below) return false;
    out = signed64(k);
    return true;
  }
  // Several whole numbers of units read back as v: the shortest decimal is
  // the one with the fewest decimals, nearest to v among those.
  constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0};
  constexpr int64_t kRest[] = {10000, 1000, 100, 10};
  for (int p = 0; p < 4; ++p) {
    const double y = a * kScales[p];
    const double c = nearest(y);
    double above, below;
    bounds(kScales[p], above, below);
    if (c - y <= above && y - c <= below) {
      out = signed64(c) * kRest[p];
      return true;
    }
  }
  out = signed64(k);
  return true;
}

// fixedPriceOfSingle when the whole-number path cannot decide (or error 6).
int32_t fixedPriceOfSingleSlow(float p);

}  // namespace decoders_detail

inline int32_t fixedPriceOfSingle(float p) {
  int64_t scaled;
  if (decoders_detail::shortestTenThousandths(p, scaled) && scaled >= INT32_MIN && scaled <= INT32_MAX)
    return static_cast<int32_t>(scaled);
  return decoders_detail::fixedPriceOfSingleSlow(p);
}

// Four stored singles at once: out[i] is fixedPriceOfSingle(in[i]) for
// every i whose bit is set in the returned mask; the others (prices of 1024
// and more, prices whose ten-thousandths lie near a half unit, NaN and
// infinities) are left to fixedPriceOfSingle.
//
// For a single v below 1024 in magnitude, x = v x 10^4 is exact in double
// precision, and so is d = k - x for the whole number k nearest to x (halves
// to even). Every decimal that reads back as v lies within h = 10^4 x half a
// mantissa step of x. When |d| + h < 1/2 (exact too: all three are whole
// multiples of the last mantissa bit, below 1), no half unit reads back as
// v, and k is the price whether or not k itself reads back (if it does, it
// is the shortest decimal; if not, every shorter-than-five-decimal
// candidate fails and all longer ones round to k). Below 2^-16 this gives 0,
// as fixedPriceOfSingle does; from 1024 on h is at least 0.61, so the test
// fails, as it does for NaN and infinities.
inline unsigned fixedPricesOfFourSingles(const float in[4], int32_t out[4]);

#if defined(__SSE2__)
namespace decoders_detail {

// The test above for two singles as doubles: k for each, and a 2-bit mask of
// those it decides.
inline __m128d nearestTenThousandths2(__m128d v, int& decided) {
  const __m128d x = _mm_mul_pd(v, _mm_set1_pd(1e4));
  // Whole numbers by 1.5 x 2^52, halves to even, either sign (|x| < 2^51).
  const __m128d shift = _mm_set1_pd(6755399441055744.0);
  const __m128d k = _mm_sub_pd(_mm_add_pd(x, shift), shift);
  const __m128d distance = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(k, x));
  // h = 10^4 x 2^(exponent of v - 24): v's exponent field added to that of
  // 10^4 less 24 and the bias. (For v = 0 the field is 0 and h comes out
  // negative, which decides k = 0, as it should.)
  constexpr int64_t kTenThousandBits = 0x40C3880000000000;
  const __m128i exponent = _mm_and_si128(_mm_castpd_si128(v), _mm_set1_epi64x(0x7FF0000000000000));
  const __m128d h = _mm_castsi128_pd(
      _mm_add_epi64(exponent, _mm_set1_epi64x(static_cast<int64_t>(static_cast<uint64_t>(kTenThousandBits) -
                                                                   (uint64_t{1023 + 24} << 52)))));
  decided = _mm_movemask_pd(_mm_cmplt_pd(_mm_add_pd(distance, h), _mm_set1_pd(0.5)));
  return k;
}

}  // namespace decoders_detail

// fixedPricesOfFourSingles on four singles in a vector, the prices in out.
inline unsigned fixedPricesOfFourSingles(__m128 in, __m128i& out) {
  int low, high;
  const __m128d k01 = decoders_detail::nearestTenThousandths2(_mm_cvtps_pd(in), low);
  const __m128d k23 = decoders_detail::nearestTenThousandths2(_mm_cvtps_pd(_mm_movehl_ps(in, in)), high);
  // Decided ones fit 32 bits (below 1024 x 10^4).
  out = _mm_unpacklo_epi64(_mm_cvtpd_epi32(k01), _mm_cvtpd_epi32(k23));
  return static_cast<unsigned>(low | (high << 2));
}
#endif

inline unsigned fixedPricesOfFourSingles(const float in[4], int32_t out[4]) {
#if defined(__SSE2__)
  __m128i prices;
  const unsigned decided = fixedPricesOfFourSingles(_mm_loadu_ps(in), prices);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), prices);
  return decided;
#else
  (void)in;
  (void)out;
  return 0;
#endif
}

// The single of four bytes in Microsoft Binary Format (bytes 1-3 mantissa,
// least significant first, byte 4 the exponent with bias 129). The sign bit
// is ignored; a value outside the 32-bit integer range gives 0; a text
// shorter than four bytes gives 0.
float MBFToSingle(std::string_view fourBytes);
// The same for four bytes known to be there, inline for the readers' loops.
inline float mbfToSingle4(const char* b) {
  const auto byte = [b](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[i])); };
  if (byte(3) < 3) return MBFToSingle(std::string_view(b, 4));  // below the normal singles
  // Exponent bias 129 against IEEE's 127, the 23 mantissa bits as they are.
  const uint32_t bits = ((byte(3) - 2) << 23) | ((byte(2) & 127u) << 16) | (byte(1) << 8) | byte(0);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return static_cast<double>(value) > 2147483647.0 ? 0.0f : value;
}

// The text of a single-precision number as the run-time writes it: the
// shortest decimal form with up to seven significant digits, without sign or
// blanks ("990105", "1000105", "12.5"). Date numbers stored as singles go
// through it before NumericDateToDate.
std::string singleDigitsText(float v);

// A two-digit year widened with the pivot of setting "File"/"y2k" (default
// 30, read at every call): 0..99 at or above the pivot are 19xx, below it
// 20xx; a negative year counts as 0; larger years come back unchanged. A
// pivot that is not a number raises error 13.
int32_t ExpandY2KYear(int32_t year);
// The same with a pivot read beforehand (once per load or listing, not per
// row), and the pivot itself: setting "File"/"y2k", default 30; a setting
// that is no number raises error 13.
int32_t ExpandY2KYear(int32_t year, int32_t pivot);
int32_t readY2KPivot();

// A numeric date text YYMMDD (five digits get a leading "0", seven digits
// lose their century digit; the caller's text is rewritten so) or a
// day-first text "A<day>/<mm><yy>" ("-" in place of "/" too). Months and days
// out of range carry over. Eight or more characters, or any failure, give
// the zero date.
DateTime NumericDateToDate(std::string& text);

// Dates stored as singles holding the number YYMMDD (CSI and TeleChart 2000
// files): the text of the single (singleDigitsText) cut to its first or last
// six characters, then NumericDateToDate. Whole numbers below 10^7, every
// stored date in practice, are decoded from the number itself with the pivot
// read once, giving the same date without building the text; the
// first day of the last month decoded is kept, since bars come a month at a
// time. One decoder serves one load or listing.
enum class DateDigits { First6, Last6 };
class SingleDateDecoder {
 public:
  // Reads the pivot (error 13 when the setting is no number).
  explicit SingleDateDecoder(DateDigits keep);
  SingleDateDecoder(DateDigits keep, int32_t pivot) : keep_(keep), pivot_(pivot) {}

  // The date of the MBF single in four bytes (mbfToSingle4 first), without
  // building the single for a day of the month last decoded.
  DateTime fromMbf(const char* b) {
    const auto byte = [b](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[i])); };
    const uint32_t word = byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24);
    if (word - cachedWordLow_ <= cachedWordSpan_ && (word & cachedFractionBits_) == 0)
      return cachedDayZero_ + static_cast<int32_t>(((word & 0x7FFFFFu) | 0x800000u) >> cachedShift_);
    return (*this)(mbfToSingle4(b));
  }

  DateTime operator()(float v) {
    // A day of the month last decoded from five or six digits.
    if (v >= cachedLow_ && v <= cachedHigh_ && v == static_cast<float>(static_cast<int32_t>(v)))
      return cachedDayZero_ + static_cast<int32_t>(v);
    if (v >= 0.0f && v < 10000000.0f && v == static_cast<float>(static_cast<int32_t>(v))) {
      auto digits = static_cast<int32_t>(v);  // exact
      int32_t yearMonth, day;
      if (digits >= 10000) {  // five to seven digits
        const bool sevenDigits = digits >= 1000000;
        if (sevenDigits) digits = keep_ == DateDigits::Last6 ? digits % 1000000 : digits / 10;
        yearMonth = digits / 100;
        day = digits % 100;
        if (!sevenDigits) {
          if (yearMonth != cachedYearMonth_) monthStart(yearMonth);
          cachedLow_ = static_cast<float>(yearMonth * 100);
          cachedHigh_ = cachedLow_ + 99.0f;
          cachedDayZero_ = cachedStart_ - (yearMonth * 100 + 1);
          cacheWords();
          return cachedStart_ + (day - 1);
        }
      } else {
        // Four digits or fewer: the first two are the year, the next one or
        // two the month, the day empty (0): "1231" is December of year 12,
        // "123" March, "12" and "1" month 0.
        yearMonth = digits >= 1000 ? digits : digits >= 100 ? digits / 10 * 100 + digits % 10 : digits * 100;
        day = 0;
      }
      // Days beyond the month carry over, so any day is the month's first
      // plus day - 1.
      if (yearMonth != cachedYearMonth_) monthStart(yearMonth);
      return cachedStart_ + (day - 1);
    }
    return slow(v);
  }

 private:
  void monthStart(int32_t yearMonth);
  DateTime slow(float v) const;

  DateDigits keep_;
  int32_t pivot_;
  int32_t cachedYearMonth_ = -1;
  DateTime cachedStart_ = 0;
  // The five- and six-digit numbers of that month (none at first), and the
  // date of the number 0 counted in their days.
  float cachedLow_ = 1.0f, cachedHigh_ = 0.0f;
  DateTime cachedDayZero_ = 0;
  // The same numbers as MBF words (bytes 1-4 least significant first;
  // positive, so the words rise with the numbers) while they share one power of two: the lowest
  // word, the span, the mantissa bits below the units, and the shift that
  // leaves the whole number (none at first).
  uint32_t cachedWordLow_ = 0xFFFFFFFFu, cachedWordSpan_ = 0, cachedFractionBits_ = 0xFFFFFFFFu;
  int cachedShift_ = 0;
  void cacheWords() {
    uint32_t low, high;
    std::memcpy(&low, &cachedLow_, sizeof low);
    std::memcpy(&high, &cachedHigh_, sizeof high);
    const uint32_t exponent = low >> 23;  // IEEE, bias 127; MBF has 129
    if (high >> 23 != exponent) {
      cachedWordLow_ = 0xFFFFFFFFu;
      cachedWordSpan_ = 0;
      cachedFractionBits_ = 0xFFFFFFFFu;
      return;
    }
    const auto word = [exponent](uint32_t bits) { return ((exponent + 2) << 24) | (bits & 0x7FFFFFu); };
    cachedWordLow_ = word(low);
    cachedWordSpan_ = word(high) - word(low);
    cachedShift_ = 23 - static_cast<int>(exponent - 127);  // 4 to 10 for five and six digits
    cachedFractionBits_ = (1u << cachedShift_) - 1;
  }
};

// A time text HHMMSS (leading zeros optional; seconds dropped) as a time of
// day; on failure reports "frmLoadWindow: TimeDataToVariant" and returns
// the empty value.
Variant TimeDataToVariant(std::string_view text);

// A TechTools stored price p under its price-format code, times 10000,
// rounded half to even. Unknown codes and results outside 32 bits give 0.
int32_t DecodeTTPrice(int16_t p, int16_t code);
// The same, but an unknown code raises error 5 and a result outside 32 bits
// error 6, so that a reader never passes a corrupt file off as prices of 0.
int32_t decodeTTPriceChecked(int16_t p, int16_t code);

// Removes every "," from a number text, keeping at most 99 characters after
// each removed one (Telescan volumes and prices: "12,345" is 12345).
void StripThousandsSeparators(std::string& text);

// True when the first character, taken in upper case, is 0-9 or A-Z.
bool StartsAlphanumeric(std::string_view text);

// ASCII price-file date helpers (the platform's date recognition first):
// whether a text is a date (or a yymmdd text with month <= 12 and day <= 31);
bool ASCIIDateCheck(std::string_view text);
// the date with its year cut to two digits and widened by the pivot (yymmdd
// by position when the text is no recognised date); today on failure;
DateTime ASCIIDateExpandYear(std::string_view text);
// the date as recognised, or yyyymmdd by position; today on failure;
DateTime ASCIIDateRebuild(std::string_view text);
// the six-character yymmdd text of a day counted from 30 December 1899, the
// number taken as unsigned (a negative value plus 65536).
Variant ASCIIDateFormat(int16_t dayNumber);

}  // namespace hv
