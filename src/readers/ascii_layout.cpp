#include "readers/ascii_layout.h"

#include <cstring>
#include <optional>
#include <string>

#include "base/checked.h"
#include "base/date_recognition.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/settings_store.h"
#include "readers/decoders.h"

namespace hv {

namespace {

int16_t part16(std::string_view s) { return roundToInt(leadingNumber(s)); }

// StartsAlphanumeric of one character, inline: it runs for every character
// of every date field.
bool alphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char delimiterOf(std::string_view code) {
  if (code == "0") return ',';
  if (code == "1") return ' ';
  if (code == "2") return '\t';
  return '\0';
}

// The year, month and day texts of a digit date format (0..5) by position:
// the letters and digits of the text form chars, a lone character between
// the first and the last separator padded to two, short texts filled with
// zeros on the left where the format takes its parts from the right.
void digitDateFields(std::string_view text, int32_t format, std::string& chars, std::string_view& y,
                     std::string_view& m, std::string_view& d) {
  std::string& s = chars;
  s.clear();
  size_t p1 = 0, p2 = 0;
  bool firstSeparator = false;
  for (char c : text) {
    if (alphanumeric(c)) {
      s += c;
    } else if (!s.empty()) {
      if (!firstSeparator) p1 = s.size(), firstSeparator = true;
      else p2 = s.size();
    }
  }
  if (p2 >= 1 && p2 == p1 + 1) s.insert(p1, 1, '0');
  if (format == 1 || format == 2 || format == 4 || format == 5) s = rightChars("0000" + s, format <= 2 ? 6 : 8);

  const std::string_view t = s;
  switch (format) {
    case 0: y = midChars(t, 1, 2), m = midChars(t, 3, 2), d = midChars(t, 5, 2); break;  // yymmdd
    case 1: y = midChars(t, 5, 2), m = midChars(t, 1, 2), d = midChars(t, 3, 2); break;  // mmddyy
    case 2: y = midChars(t, 5, 2), m = midChars(t, 3, 2), d = midChars(t, 1, 2); break;  // ddmmyy
    case 3: y = midChars(t, 1, 4), m = midChars(t, 5, 2), d = midChars(t, 7, 2); break;  // yyyymmdd
    case 4: y = midChars(t, 5, 4), m = midChars(t, 1, 2), d = midChars(t, 3, 2); break;  // mmddyyyy
    default: y = midChars(t, 5, 4), m = midChars(t, 3, 2), d = midChars(t, 1, 2); break; // ddmmyyyy
  }
}

// Digit date formats 0..5: the letters and digits of the text, a lone
// character between the first and the last separator padded to two, then
// the parts by position.
DateTime digitDate(std::string_view text, int32_t format, int32_t pivot, DigitDateMemo* memo) {
  // Digits alone, as many as the format's parts: the parts by position
  // straight from the text.
  const size_t width = format <= 2 ? 6 : 8;
  if (text.size() == width) {
    bool digits = true;
    for (char c : text) digits &= c >= '0' && c <= '9';
    if (digits) {
      const auto number = [&](size_t at, size_t count) {
        int32_t v = 0;
        for (size_t k = 0; k < count; ++k) v = v * 10 + (text[at + k] - '0');
        return v;
      };
      int32_t y, m, d;
      switch (format) {
        case 0: y = number(0, 2), m = number(2, 2), d = number(4, 2); break;
        case 1: y = number(4, 2), m = number(0, 2), d = number(2, 2); break;
        case 2: y = number(4, 2), m = number(2, 2), d = number(0, 2); break;
        case 3: y = number(0, 4), m = number(4, 2), d = number(6, 2); break;
        case 4: y = number(4, 4), m = number(0, 2), d = number(2, 2); break;
        default: y = number(4, 4), m = number(2, 2), d = number(0, 2); break;
      }
      if (!memo) return dateSerial(roundToInt(ExpandY2KYear(y, pivot)), m, d);
      // A date is its month's first day plus the day less one, whatever the
      // day; every first day of a month of the years 100 to 9999 is in range,
      // so the first day raises exactly when the date's year is out of range.
      if (memo->year != y || memo->month != m || memo->pivot != pivot) {
        memo->year = -1;
        memo->monthStart = dateSerial(roundToInt(ExpandY2KYear(y, pivot)), m, 1);
        memo->year = y, memo->month = m, memo->pivot = pivot;
      }
      const double serial = memo->monthStart + static_cast<double>(d - 1);
      if (serial < -657434.0 || serial > 2958465.0) raise(err::InvalidCall);
      return serial;
    }
  }
  std::string chars;
  std::string_view y, m, d;
  digitDateFields(text, format, chars, y, m, d);
  const int32_t year = ExpandY2KYear(roundToLong(leadingNumber(y)), pivot);
  return dateSerial(roundToInt(year), part16(m), part16(d));
}

// The calendar date of year, month and day when they make one without
// carrying into the next month or year.
std::optional<DateTime> calendarDate(int32_t year, int32_t month, int32_t day) {
  if (!validDate(year, month, day)) return std::nullopt;
  return dateSerial(year, month, day);
}

bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

}  // namespace

ASCIILayout DecodeASCIILayout(const ASCIIType& def) {
  auto number = [&](int field) { return CLng(Variant(def[field])); };
  ASCIILayout layout;
  layout.Delimiter = delimiterOf(def[adf::Delimiter]);
  for (int c = 0; c < 10; ++c) layout.ColumnKinds[static_cast<size_t>(c)] = number(adf::Column1 + c);
  layout.StartRow = number(adf::StartRow);
  layout.DelimitersAsOne = number(adf::DelimitersAsOne);
  layout.DateFormat = number(adf::DateFormat);
  layout.TimeFormat = number(adf::TimeFormat);
  return layout;
}

ASCIILayout DecodeASCIILayout(int32_t index) { return DecodeASCIILayout(asciiTypeTable().definition(index)); }

std::string_view SplitFields(std::string_view line, int32_t& start, int32_t& end, char delimiter,
                             int32_t delimitersAsOne) {
  const int32_t length = static_cast<int32_t>(line.size());
  auto none = [&] {
    start = 0;
    end = 0;
    return std::string_view{};
  };
  auto at = [&](int32_t k) { return line[static_cast<size_t>(k - 1)]; };
  // The first delimiter at or after position from; 0 when there is none.
  auto find = [&](int32_t from) -> int32_t {
    if (from < 1 || from > length) return 0;
    const void* p = std::memchr(line.data() + from - 1, delimiter, static_cast<size_t>(length - from + 1));
    return p ? static_cast<int32_t>(static_cast<const char*>(p) - line.data()) + 1 : 0;
  };

  if (end < 0 || end + 1 > length) return none();
  if (start == 0) {
    start = 1;
    if (delimitersAsOne != 0)
      while (start < length && at(start) == delimiter) ++start;
    if (at(start) == delimiter) return none();
  } else {
    int32_t p = find(end + 1);
    if (p == 0) return none();
    if (delimitersAsOne != 0)
      while (p + 1 < length && at(p + 1) == delimiter) ++p;
    start = p + 1;
  }
  if (start > length) return none();
  const int32_t e = find(start);
  end = e != 0 ? e - 1 : length;
  if (end < start) return none();
  return line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
}

double leadingNumber(std::string_view text) {
  // A plain decimal text (the usual price or volume field) is read here;
  // anything else goes through Val, which knows every other form. Up to 15
  // digits the digits form an exact integer and one division by an exact
  // power of ten rounds correctly, so the value is the one Val gives.
  static const double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  int64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (++count > 15) return val(text);
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return val(text);
    }
  }
  if (count == 0) return val(text);
  const double v = static_cast<double>(digits) / kPow10[decimals];
  return negative ? -v : v;
}

DateTime ASCIIDateExpandYear(std::string_view text, int32_t pivot) {
  try {
    if (auto r = recogniseDateParts(text)) return dateSerial(ExpandY2KYear(r->year % 100, pivot), r->month, r->day);
    return dateSerial(ExpandY2KYear(part16(midChars(text, 1, 2)), pivot), part16(midChars(text, 3, 2)),
                      part16(rightChars(text, 2)));
  } catch (...) {
    return today();
  }
}

ASCIIDate ParseASCIIDate(std::string_view text, int32_t format, int32_t pivot, DigitDateMemo* memo) {
  if (format >= 0 && format <= 5) return {digitDate(text, format, pivot, memo), true};
  if (format >= 6 && format <= 9) {
    if (!ASCIIDateCheck(text)) return {kZeroDate, false};
    if (format == 6 || format == 8) return {ASCIIDateExpandYear(text, pivot), true};
    return {ASCIIDateRebuild(text), true};
  }
  return {kZeroDate, true};
}

std::optional<DateTime> ASCIIDateOfFormat(std::string_view text, int32_t format, int32_t pivot) {
  const auto number = [](std::string_view digits) {
    int32_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
  };
  try {
    if (format >= 0 && format <= 5) {
      // The parts the format reads must be digits: letters there read as 0
      // and would make any text a date.
      std::string chars;
      std::string_view y, m, d;
      digitDateFields(text, format, chars, y, m, d);
      if (!allDigits(y) || !allDigits(m) || !allDigits(d)) return std::nullopt;
      return calendarDate(ExpandY2KYear(number(y), pivot), number(m), number(d));
    }
    if (format < 6 || format > 9) return std::nullopt;
    if (const auto r = recogniseDateParts(text)) {
      // The recognised day and month, unless the year's widening moved them.
      const DateTime date = ParseASCIIDate(text, format, pivot).date;
      const DateParts parts = dateParts(date);
      if (parts.month != r->month || parts.day != r->day) return std::nullopt;
      return date;
    }
    // Six digits, by position as ParseASCIIDate reads them.
    if (text.size() != 6 || !allDigits(text)) return std::nullopt;
    if (format == 6 || format == 8)
      return calendarDate(ExpandY2KYear(number(text.substr(0, 2)), pivot), number(text.substr(2, 2)),
                          number(text.substr(4, 2)));
    return calendarDate(number(text.substr(0, 4)), number(text.substr(4, 2)), number(text.substr(4, 2)));
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

double ParseASCIITime(std::string_view text, int32_t format) {
  if (format != 0 && format != 1) return 0;
  std::string_view hours, minutes;
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    hours = text.substr(0, colon);
    minutes = midChars(text, colon + 2, 2);
  } else {
    const size_t length = text.size();
    const size_t tail = format == 0 ? 4 : 2;
    if (length < tail) raise(err::InvalidCall);
    hours = text.substr(0, length - tail);
    minutes = text.substr(length - tail, 2);
  }
  return timeSerial(part16(hours), part16(minutes), 0);
}

namespace {

// A text of an optional minus, digits and at most one period, with 1 to 15
// digits: its digits as one integer and the number of them after the
// period. False for any other text.
bool plainDecimal(std::string_view text, bool& negative, int64_t& digits, int& decimals) {
  const char* p = text.data();
  const char* const end = p + text.size();
  negative = p != end && *p == '-';
  if (negative) ++p;
  // Up to 16 characters hold at most 15 digits beside a period; 16 digits
  // are counted out below.
  if (end - p > 16) return false;
  uint64_t value = 0;
  const char* point = nullptr;
  for (const char* c = p; c != end; ++c) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*c) - '0');
    if (digit < 10) {
      value = value * 10 + digit;
    } else if (*c == '.' && !point) {
      point = c;
    } else {
      return false;
    }
  }
  const auto count = (end - p) - (point ? 1 : 0);
  if (count < 1 || count > 15) return false;
  digits = static_cast<int64_t>(value);
  decimals = point ? static_cast<int>(end - point - 1) : 0;
  return true;
}

}  // namespace

int32_t fixedPriceTextGeneral(std::string_view text) {
  // leadingNumber divides the digits by a power of ten, correctly rounded,
  // and fixedPrice multiplies by 10,000 and rounds: with four decimals or
  // fewer the exact result is a whole number below 2^31, and the two
  // roundings stay far closer to it than one half, so it is the answer.
  static const int64_t kScale[] = {10000, 1000, 100, 10, 1};
  bool negative;
  int64_t digits;
  int decimals;
  if (plainDecimal(text, negative, digits, decimals) && decimals <= 4 && digits <= 2147483647) {
    const int64_t v = digits * kScale[decimals];
    if (v <= 2147483647) return static_cast<int32_t>(negative ? -v : v);
  }
  return fixedPrice(ParseFractionPrice(text));
}

int32_t wholeVolumeTextGeneral(std::string_view text) {
  bool negative;
  int64_t digits;
  int decimals;
  if (plainDecimal(text, negative, digits, decimals) && decimals == 0 && digits <= 2147483647)
    return static_cast<int32_t>(negative ? -digits : digits);
  return wholeVolume(leadingNumber(text));
}

double ParseFractionPrice(std::string_view text) {
  const size_t caret = text.find('^');
  if (caret == std::string_view::npos) return leadingNumber(text);
  return leadingNumber(text.substr(0, caret)) + leadingNumber(text.substr(caret + 1)) / 64.0;
}

}  // namespace hv
