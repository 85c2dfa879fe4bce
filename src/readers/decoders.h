// Small stateless decoders shared by the price-file readers and listers:
// fixed-point prices, Microsoft Binary Format singles, the text form of a
// single, two-digit years, numeric and day-first date texts, time texts,
// TechTools stored prices and the ASCII date helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "base/variant.h"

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
int32_t fixedPriceOfSingle(float p);
// The shortest decimal of v times 10^decimals (0 to 8), rounded half to
// even, as an exact whole number while it stays below 2^53 (larger results
// are near enough for a range test). NaN and infinities come back as they
// are.
double shortestDecimalScaled(float v, int decimals);
// The same, by the shortest text of the single itself: the reference the
// fast path of shortestDecimalScaled is tested against.
double shortestDecimalScaledByText(float v, int decimals);
// A stored volume rounded half to even, unscaled; error 6 as above.
int32_t wholeVolume(double v);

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
// six characters, then NumericDateToDate. Whole numbers of five to seven
// digits, nearly every stored date, are decoded from the number itself with
// the pivot read once, giving the same date without building the text; the
// first day of the last month decoded is kept, since bars come a month at a
// time. One decoder serves one load or listing.
enum class DateDigits { First6, Last6 };
class SingleDateDecoder {
 public:
  // Reads the pivot (error 13 when the setting is no number).
  explicit SingleDateDecoder(DateDigits keep);
  SingleDateDecoder(DateDigits keep, int32_t pivot) : keep_(keep), pivot_(pivot) {}

  DateTime operator()(float v) {
    if (v >= 10000.0f && v < 10000000.0f && v == static_cast<float>(static_cast<int32_t>(v))) {
      auto digits = static_cast<int32_t>(v);  // five to seven digits, exact
      if (digits >= 1000000) digits = keep_ == DateDigits::Last6 ? digits % 1000000 : digits / 10;
      const int32_t yearMonth = digits / 100;
      // Days beyond the month carry over, so any day is the month's first
      // plus day - 1.
      if (yearMonth != cachedYearMonth_) monthStart(yearMonth);
      return cachedStart_ + (digits % 100 - 1);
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
