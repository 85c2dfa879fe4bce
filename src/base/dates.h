// Date-time values: a double counting days from 30 December 1899, the
// fraction the time of day (for days before 1899 the fraction still counts
// forward from midnight, as the platform's dates do).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

using DateTime = double;

inline constexpr DateTime kZeroDate = 0.0;  // 30 December 1899

[[noreturn]] void raiseDateOverflow();  // error 6

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Days of a proleptic Gregorian date, months and days out of range carried
// into the neighbouring months and years (month 13 is January of the next
// year, month 0 December of the year before, day 0 the last day of the month
// before). Raises error 5 when the result lies outside years 100 to 9999.
DateTime dateSerial(int year, int month, int day);
// A time of day as a fraction of a day; out-of-range values carry likewise.
double timeSerial(int hour, int minute, int second);

// The whole day number and the second of the day of a date-time, the time
// rounded to the whole second first (23:59:59.6 is the next day's midnight;
// before 1899 too, since the time counts forward from the day's midnight).
// Raises error 6 outside years 100 to 9999 (NaN included). Inline: load
// code asks for it several times per bar.
inline void splitDateTime(DateTime d, int64_t& dayNo, int& secondOfDay) {
  if (!(d > -657435.0 && d < 2958466.0)) raiseDateOverflow();
  double whole = __builtin_trunc(d);
  double frac = d - whole;
  if (frac < 0) frac = -frac;
  // llround of a product in [0, 86400], inline: truncation is exact there,
  // and the remainder after it is exact too, so comparing it with one half
  // rounds half away from zero as llround does.
  const double seconds = frac * 86400.0;
  long long s = static_cast<long long>(seconds);
  if (seconds - static_cast<double>(s) >= 0.5) ++s;
  if (s >= 86400) {
    s -= 86400;
    whole += 1;
  }
  dayNo = static_cast<int64_t>(whole);
  secondOfDay = static_cast<int>(s);
}

// Splits a date-time into its parts; the time is rounded to the whole second
// first, so 09:30:59.9999 is 09:31:00.
DateParts dateParts(DateTime d);
int year(DateTime d);
int month(DateTime d);
int day(DateTime d);
int hour(DateTime d);
int minute(DateTime d);
int second(DateTime d);
// 1 = Sunday .. 7 = Saturday.
int weekday(DateTime d);
// The date part alone (the day's midnight).
DateTime datePart(DateTime d);
// The time part alone, 0 <= t < 1.
double timePart(DateTime d);
// Minutes since midnight, exact for times stored as doubles (09:31:00 is
// minute 571).
int minuteOfDay(DateTime d);

// Adding and differences by unit: "yyyy", "q", "m", "y", "d", "w", "ww",
// "h", "n", "s". Unknown units raise error 5.
DateTime dateAdd(std::string_view unit, double number, DateTime d);
int64_t dateDiff(std::string_view unit, DateTime d1, DateTime d2);

// "dd-mmm-yyyy" with English month abbreviations: "05-Jan-2024".
std::string formatDate(DateTime d);
// Formats with the tokens the program uses: d dd ddd mmm mmmm m mm yy yyyy
// h hh n nn s ss; any other character stands as it is.
std::string formatDateTime(DateTime d, std::string_view pattern);
// English month abbreviation of month 1..12 ("Jan").
const char* monthAbbrev(int month);
const char* monthName(int month);
// Today's date without time (from the system clock, local time).
DateTime today();
DateTime now();

}  // namespace hv
