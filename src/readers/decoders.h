// Small stateless decoders shared by the price-file readers and listers:
// fixed-point prices, Microsoft Binary Format singles, the text form of a
// single, two-digit years, numeric and day-first date texts, time texts,
// TechTools stored prices and the ASCII date helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "base/variant.h"

namespace hv {

// A stored price as the fixed-point integer of the series: p x 10000 rounded
// half to even. A result outside the 32-bit range, NaN or an infinity raises
// error 6. For a stored single the product is exact in double precision.
int32_t fixedPrice(double p);
// A stored volume rounded half to even, unscaled; error 6 as above.
int32_t wholeVolume(double v);

// The single of four bytes in Microsoft Binary Format (bytes 1-3 mantissa,
// least significant first, byte 4 the exponent with bias 129). The sign bit
// is ignored; a value outside the 32-bit integer range gives 0; a text
// shorter than four bytes gives 0.
float MBFToSingle(std::string_view fourBytes);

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

// A date stored as a single holding the number YYMMDD (CSI and TeleChart 2000
// files): the text of the single (singleDigitsText) cut to its first or last
// six characters, then NumericDateToDate. Whole numbers of five to seven
// digits, nearly every stored date, are decoded from the number itself with
// the pivot read beforehand (readY2KPivot), giving the same date without
// building the text.
enum class DateDigits { First6, Last6 };
DateTime singleNumericDate(float v, DateDigits keep, int32_t pivot);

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
