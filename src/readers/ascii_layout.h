// The text layer of user-defined ASCII price files, shared by the reader and
// the listing: a definition decoded into the layout that reading uses,
// splitting a line into fields, and turning date, time and price fields into
// values. (Lines: ascii_lines.h.)
//
// Numbers in fields follow the leading-number rule: blanks, tabs and line
// feeds are ignored, an optional sign, digits, one "." and an optional
// exponent are read up to the first character that cannot continue the
// number, and a text without a number reads 0. Conversions to integers round
// half to even and raise error 6 outside their range (32 bits for prices and
// volumes, 16 bits for the parts of dates and times).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/dates.h"
#include "readers/ascii_definitions.h"
#include "readers/decoders.h"  // readY2KPivot, ExpandY2KYear

namespace hv {

// Column-kind codes; any other code is read like Skip.
namespace ck {
inline constexpr int32_t Skip = 0;
inline constexpr int32_t Date = 1;
inline constexpr int32_t Time = 2;
inline constexpr int32_t Open = 3;
inline constexpr int32_t High = 4;
inline constexpr int32_t Low = 5;
inline constexpr int32_t Close = 6;
inline constexpr int32_t Volume = 7;
}  // namespace ck

// The texts of the codes, as the definitions dialog lists them (the code of
// a text is its position).
inline constexpr const char* kASCIIColumnTexts[] = {"Skip", "Date", "Time", "Open",
                                                    "High", "Low",  "Close", "Volume"};
inline constexpr const char* kASCIIDelimiterTexts[] = {"Comma", "Space", "Tab"};
inline constexpr const char* kASCIIDateFormatTexts[] = {"yymmdd",   "mmddyy",  "ddmmyy",    "yyyymmdd", "mmddyyyy",
                                                        "ddmmyyyy", "ddmmmyy", "ddmmmyyyy", "mmmddyy",  "mmmddyyyy"};
inline constexpr const char* kASCIITimeFormatTexts[] = {"hhmmss", "hhmm"};

struct ASCIILayout {
  // ",", " " or tab; the character 0 (no line holds it: the whole line is one
  // field) for any other delimiter code.
  char Delimiter = ',';
  std::array<int32_t, 10> ColumnKinds{};  // file columns 1..10
  int32_t StartRow = 1;                   // first data line, 1-based physical line number
  int32_t DelimitersAsOne = 0;            // non-zero: a run of delimiters separates like one
  int32_t DateFormat = 0;                 // 0 "yymmdd" .. 9 "mmmddyyyy"
  int32_t TimeFormat = 0;                 // 0 "hhmmss", 1 "hhmm"; other codes read no time
};

// The layout of a definition (fields 4 to 18). A numeric field that is no
// number raises error 13.
ASCIILayout DecodeASCIILayout(const ASCIIType& definition);
// The layout of definition index of the process-wide table; error 9 for an
// index outside it.
ASCIILayout DecodeASCIILayout(int32_t index);

// The next field of line. start and end are the caller's 1-based positions
// of the previous field, both 0 before the first call of a line; on return
// they hold the field's first and last position, or 0 and 0 (and an empty
// field) when the line has no further field. Without delimitersAsOne an
// empty field (a delimiter at the start or two in a row) ends the line's
// fields; with it, leading delimiters are skipped, runs separate like one
// and trailing delimiters add no field.
std::string_view SplitFields(std::string_view line, int32_t& start, int32_t& end, char delimiter,
                             int32_t delimitersAsOne);

// The delimiters of a line of up to 64 characters: bit k for character k.
inline uint64_t markDelimiters(std::string_view line, char delimiter) {
  uint64_t mask = 0;
  const size_t n = line.size();
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i d = _mm_set1_epi8(delimiter);
  for (; k + 16 <= n; k += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + k));
    mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, d)))} << k;
  }
#endif
  for (; k < n; ++k) mask |= uint64_t{line[k] == delimiter} << k;
  return mask;
}

// ASCIIFieldCursor for the usual line: fewer than 64 characters, runs of
// delimiters not taken as one. The fields are then the pieces between
// delimiters up to the first empty one (a delimiter at the end adds none).
class ASCIIShortLineFields {
 public:
  // line: fewer than 64 characters.
  ASCIIShortLineFields(std::string_view line, char delimiter)
      : line_(line), mask_(markDelimiters(line, delimiter) | (uint64_t{1} << line.size())) {}
  bool next(std::string_view& field) {
    const size_t length = line_.size();
    if (start_ >= length) return false;
    const size_t end = start_ + static_cast<size_t>(__builtin_ctzll(mask_ >> start_));
    if (end == start_) {
      start_ = length;
      return false;
    }
    field = std::string_view(line_.data() + start_, end - start_);
    start_ = end + 1;
    return true;
  }

 private:
  std::string_view line_;
  uint64_t mask_;
  size_t start_ = 0;
};

// The fields of one line in turn, as successive SplitFields calls from 0
// and 0 give them, in one walk over the line.
class ASCIIFieldCursor {
 public:
  ASCIIFieldCursor(std::string_view line, char delimiter, bool delimitersAsOne)
      : line_(line), delimiter_(delimiter), asOne_(delimitersAsOne) {
    // A line of up to 64 characters has its delimiters marked once, bit k for
    // character k; the field ends are then found without a walk.
    if (line.size() <= 64) {
      marked_ = true;
      delimiters_ = markDelimiters(line, delimiter);
    }
  }
  // The next field; false (for this call and every later one) where
  // SplitFields gives start 0.
  bool next(std::string_view& field) {
    const size_t length = line_.size();
    if (done_ || end_ + 1 > length) return finish();
    size_t start;
    if (first_) {
      first_ = false;
      start = 0;
      if (asOne_)
        while (start + 1 < length && line_[start] == delimiter_) ++start;
      if (line_[start] == delimiter_) return finish();
    } else {
      size_t p = nextDelimiter(end_);
      if (p == length) return finish();
      if (asOne_)
        while (p + 2 < length && line_[p + 1] == delimiter_) ++p;
      start = p + 1;
    }
    if (start >= length) return finish();
    const size_t end = nextDelimiter(start);
    if (end == start) return finish();
    field = line_.substr(start, end - start);
    end_ = end;
    return true;
  }

 private:
  bool finish() {
    done_ = true;
    return false;
  }
  // The first delimiter at or after from, or the line's length.
  size_t nextDelimiter(size_t from) const {
    const size_t length = line_.size();
    if (marked_) {
      const uint64_t rest = from < 64 ? delimiters_ >> from : 0;
      return rest ? from + static_cast<size_t>(__builtin_ctzll(rest)) : length;
    }
    while (from < length && line_[from] != delimiter_) ++from;
    return from;
  }
  std::string_view line_;
  char delimiter_;
  bool asOne_;
  bool first_ = true, done_ = false;
  size_t end_ = 0;  // just past the last field given
  bool marked_ = false;
  uint64_t delimiters_ = 0;
};

// The leading number of a text (the rule above).
double leadingNumber(std::string_view text);

// ASCIIDateExpandYear with a pivot read beforehand.
DateTime ASCIIDateExpandYear(std::string_view text, int32_t pivot);

struct ASCIIDate {
  DateTime date = kZeroDate;  // the date part only
  bool accepted = true;       // false only for a month-name text that is no date
};

// A date field by date-format code: 0..5 digit formats (letters and digits
// are kept, every other character separates; a one-character middle part
// gets a leading zero), 6..9 month-name formats. Parts out of range carry
// into the neighbouring months and years. Raises error 6 when a part
// overflows and error 5 for a year outside 100..9999.
// memo, when given, keeps the first day of the month of the last digits-only
// date between calls (one per file read), so the next date of that month
// takes an addition; the result is the same with or without it.
struct DigitDateMemo {
  int32_t year = -1, month = -1, pivot = 0;
  double monthStart = 0;
};
ASCIIDate ParseASCIIDate(std::string_view text, int32_t format, int32_t pivot, DigitDateMemo* memo = nullptr);

// The date of a date field when the text is a real date of the format, as
// ParseASCIIDate reads it; nullopt for any other text. A digit format (0..5)
// takes a text whose parts by position are digits and make a calendar date
// without carrying (ParseASCIIDate reads the header "Date" as 30 November
// 1999); a month-name format (6..9) takes a text the date recognition
// accepts, or six digits whose parts make a calendar date.
std::optional<DateTime> ASCIIDateOfFormat(std::string_view text, int32_t format, int32_t pivot);

// A time field by time-format code as a fraction of a day: "hh:mm[:ss]"
// whatever the code, else "hhmmss" (code 0) or "hhmm" (code 1); seconds are
// dropped, hours of 24 or more carry into days. 0 for any other code. A
// text without a colon shorter than its format's minutes raises error 5.
double ParseASCIITime(std::string_view text, int32_t format);

// A price text: decimal, or a whole part and 64ths after "^" ("3^32" is
// 3.5; the 64ths are added whatever the sign: "-5^16" is -4.75).
double ParseFractionPrice(std::string_view text);
// fixedPrice(ParseFractionPrice(text)), the plain decimal texts with up to
// four decimals read straight into the fixed-point integer.
int32_t fixedPriceTextGeneral(std::string_view text);
// wholeVolume(leadingNumber(text)), whole-number texts read straight.
int32_t wholeVolumeTextGeneral(std::string_view text);

// fixedPriceTextGeneral, with the usual price text (up to ten characters of
// digits and at most four decimals, no sign) read inline: the same value.
inline int32_t fixedPriceText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  if (n - 1 < 10) {
    uint64_t v = 0;
    size_t k = 0;
    for (; k < n; ++k) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[k]) - '0');
      if (digit >= 10) break;
      v = v * 10 + digit;
    }
    if (k == n) {
      if (v <= 214748) return static_cast<int32_t>(v * 10000);
    } else if (p[k] == '.' && n >= 2 && n - k - 1 <= 4) {
      static constexpr uint64_t kScale[] = {10000, 1000, 100, 10, 1};
      const size_t decimals = n - k - 1;
      size_t j = k + 1;
      for (; j < n; ++j) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[j]) - '0');
        if (digit >= 10) break;
        v = v * 10 + digit;
      }
      if (j == n) {
        v *= kScale[decimals];
        if (v <= 2147483647) return static_cast<int32_t>(v);
      }
    }
  }
  return fixedPriceTextGeneral(text);
}

// wholeVolumeTextGeneral, with a text of one to nine digits read inline.
inline int32_t wholeVolumeText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  if (n - 1 < 9) {
    uint32_t v = 0;
    size_t k = 0;
    for (; k < n; ++k) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(p[k]) - '0');
      if (digit >= 10) break;
      v = v * 10 + digit;
    }
    if (k == n) return static_cast<int32_t>(v);
  }
  return wholeVolumeTextGeneral(text);
}

}  // namespace hv
