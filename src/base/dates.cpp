/*
 * Converts between calendar dates and date serials, which count days from 30 Dec 1899 with the
 * time as a fraction, and does date arithmetic, differences and formatting on them. Most functions
 * first call split to get a whole day number and whole seconds, work on those integers, and let
 * join rebuild a serial where one is returned. Before day 0 the fraction is subtracted from the
 * day, so ordinary arithmetic on raw serials goes wrong there. Results outside the years 100 to
 * 9999 raise InvalidCall, as do unknown units.
 */
#include "base/dates.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's method).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end.
  y -= m <= 2;
  // The subtraction makes the division round down for negative years, which keeps yoe within 0 to
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * mp + 2) / 5 gives the days before a month counted from March as 0: April (1) gives 31,
  // May (2) gives 61. Adding -3 to the unsigned m wraps round to the right value because m is
  // above 2 there.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080
  // - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: it finds the 400-year era, the year in it, then the month counted
// from March, and moves January and February back to the following year.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. Without this the era's last day, 146096, would
  // give year 400; with it 145999 / 365 gives 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a date serial

// Whole day number and seconds into the day, the time rounded to the second.
void split(DateTime d, int64_t& dayNo, int& secs) { splitDateTime(d, dayNo, secs); }

// timeFrac is the time since midnight, 0 or more and below 1. Day -1 at 06:00 becomes -1.25, not
// -0.75.
DateTime join(int64_t dayNo, double timeFrac) {
  return dayNo >= 0 ? static_cast<double>(dayNo) + timeFrac : static_cast<double>(dayNo) - timeFrac;
}

const char* const kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthName[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

void raiseDateOverflow() { raise(err::Overflow); }

DateTime dateSerial(int year, int month, int day) {
  // Months outside 1 to 12 carry into the year: month 13 is January of the next year and month 0
  // December of the previous one. The plain / and % round towards zero, hence the separate
  // handling of negative m0.
  int64_t y = year;
  int64_t m0 = static_cast<int64_t>(month) - 1;
  y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  int mm = static_cast<int>(((m0 % 12) + 12) % 12) + 1;
  if (y < 100 || y > 9999) raise(err::InvalidCall);
  // The day is added as a plain count from the first of the month, so day 0 is the last day of the
  // month before. It can also leave the calendar, which is why the serial is checked again after
  // the year.
  int64_t days = daysFromCivil(y, static_cast<unsigned>(mm), 1) + (static_cast<int64_t>(day) - 1);
  int64_t serial = days + kEpochOffset;
  // 1 Jan 100 .. 31 Dec 9999
  if (serial < -657434 || serial > 2958465) raise(err::InvalidCall);
  return static_cast<double>(serial);
}

double timeSerial(int hour, int minute, int second) {
  // Parts are not limited to a clock's range: hour 25 gives a value above 1. The 64-bit sum keeps
  // large arguments from overflowing.
  int64_t s = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
  return static_cast<double>(s) / 86400.0;
}

DateParts dateParts(DateTime d) {
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  DateParts p;
  civilFromDays(dayNo - kEpochOffset, p.year, p.month, p.day);
  p.hour = secs / 3600;
  p.minute = (secs / 60) % 60;
  p.second = secs % 60;
  return p;
}

// Each of these six repeats the whole conversion; code that needs several parts should call
// dateParts once.
int year(DateTime d) { return dateParts(d).year; }
int month(DateTime d) { return dateParts(d).month; }
int day(DateTime d) { return dateParts(d).day; }
int hour(DateTime d) { return dateParts(d).hour; }
int minute(DateTime d) { return dateParts(d).minute; }
int second(DateTime d) { return dateParts(d).second; }

// The second "+ 7" and "% 7" keep days before 1899 in range: day -8 gives -2, then 5, so the
// result is 6, a Friday.
int weekday(DateTime d) {
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  // 30 Dec 1899 was a Saturday (7).
  int64_t w = ((dayNo + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

// Plain floor would not do before 1899: 06:00 on day -1 is stored as -1.25, whose floor is -2, the
// day before.
DateTime datePart(DateTime d) {
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  return static_cast<double>(dayNo);
}

double timePart(DateTime d) {
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  return secs / 86400.0;
}

int minuteOfDay(DateTime d) {
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  // Seconds are dropped, not rounded: 09:30:59 gives 570.
  return secs / 60;
}

DateTime dateAdd(std::string_view unit, double number, DateTime d) {
  const std::string u = lowerAscii(unit);
  int64_t dayNo;
  int secs;
  split(d, dayNo, secs);
  const double frac = secs / 86400.0;
  // Works on a count of months since year 0. 31 Jan 2024 plus 1 gives 24289, which is year 2024
  // and month 2; that month has 29 days, so the result is 29 February. The time of day is kept.
  auto addMonths = [&](int64_t months) {
    DateParts p = dateParts(d);
    int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    if (total < 100 * 12 || total >= 10000 * 12) raise(err::InvalidCall);
    int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12) + 1;
    // The day is cut to the last day of the target month.
    DateTime first = dateSerial(y, m, 1);
    DateTime nextFirst = dateSerial(y, m + 1, 1);
    int last = static_cast<int>(nextFirst - first);
    int dd = p.day > last ? last : p.day;
    return join(static_cast<int64_t>(first) + dd - 1, frac);
  };
  // Fractions of the count are dropped towards zero: 1.9 adds 1 and -1.9 takes away 1. The limit
  // test below is negated so that NaN, which fails every comparison, raises too.
  const double n = std::trunc(number);
  // No date lies more than 10^12 seconds from another: a larger count can
  // only leave the calendar (and must not reach an integer conversion).
  if (!(std::fabs(n) < 1e12)) raise(err::InvalidCall);
  auto checked = [](int64_t day, double timeFrac) {
    if (day < -657434 || day > 2958465) raise(err::InvalidCall);
    return join(day, timeFrac);
  };
  if (u == "yyyy") return addMonths(static_cast<int64_t>(n) * 12);
  if (u == "q") return addMonths(static_cast<int64_t>(n) * 3);
  if (u == "m") return addMonths(static_cast<int64_t>(n));
  // "y" and "w" add single days just as "d" does; only "ww" adds weeks.
  if (u == "d" || u == "y" || u == "w") return checked(dayNo + static_cast<int64_t>(n), frac);
  if (u == "ww") return checked(dayNo + static_cast<int64_t>(n) * 7, frac);
  double seconds;
  if (u == "h") seconds = n * 3600.0;
  else if (u == "n") seconds = n * 60.0;
  else if (u == "s") seconds = n;
  else raise(err::InvalidCall);
  // The time of a day before 1899 still counts forward from its midnight, so
  // the point on the time line is always the day's start plus its seconds.
  double total = static_cast<double>(dayNo) * 86400.0 + secs + seconds;
  // Rebuild from absolute seconds counted on the serial line.
  double newDay = std::floor(total / 86400.0);
  // Rounding down leaves rem at 0 or above. From 01:00 on day 0, two hours back give -3600
  // seconds, so day -1 and rem 82800, which is 23:00 the evening before.
  double rem = total - newDay * 86400.0;
  return checked(static_cast<int64_t>(newDay), rem / 86400.0);
}

// Positive when d2 is the later one. Except for "w" and "s", it counts the boundaries crossed, not
// the time elapsed: 31 December to 1 January is 1 for "yyyy".
int64_t dateDiff(std::string_view unit, DateTime d1, DateTime d2) {
  const std::string u = lowerAscii(unit);
  int64_t day1, day2;
  int s1, s2;
  split(d1, day1, s1);
  split(d2, day2, s2);
  if (u == "yyyy") return year(d2) - year(d1);
  if (u == "q") {
    DateParts a = dateParts(d1), b = dateParts(d2);
    return (static_cast<int64_t>(b.year) * 4 + (b.month - 1) / 3) - (static_cast<int64_t>(a.year) * 4 + (a.month - 1) / 3);
  }
  if (u == "m") {
    DateParts a = dateParts(d1), b = dateParts(d2);
    return (static_cast<int64_t>(b.year) * 12 + b.month) - (static_cast<int64_t>(a.year) * 12 + a.month);
  }
  if (u == "d" || u == "y") return day2 - day1;
  // Full spans of seven days, cut towards zero, so six days give 0 in either direction. "ww" below
  // gives 1 for a Saturday and the Sunday after it.
  if (u == "w") return (day2 - day1) / 7;
  if (u == "ww") {
    // Sundays crossed: weeks counted from the Sunday on or before each date.
    auto weekStart = [](int64_t dn) {
      int64_t w = ((dn + 6) % 7 + 7) % 7;  // 0 = Sunday
      return dn - w;
    };
    return (weekStart(day2) - weekStart(day1)) / 7;
  }
  auto absSecs = [](int64_t dn, int s) { return dn * 86400 + s; };
  int64_t a = absSecs(day1, s1), b = absSecs(day2, s2);
  // Rounds down below zero as well, so that second -1 falls in hour -1. With plain division it
  // would share hour 0 with second 1 and that boundary would not be counted.
  auto floorDiv = [](int64_t x, int64_t y) { return x >= 0 ? x / y : -((-x + y - 1) / y); };
  if (u == "h") return floorDiv(b, 3600) - floorDiv(a, 3600);
  if (u == "n") return floorDiv(b, 60) - floorDiv(a, 60);
  if (u == "s") return b - a;
  raise(err::InvalidCall);
}

// A month outside 1 to 12 gives an empty string, not a null pointer.
const char* monthAbbrev(int m) { return (m >= 1 && m <= 12) ? kMonthAbbrev[m - 1] : ""; }
const char* monthName(int m) { return (m >= 1 && m <= 12) ? kMonthName[m - 1] : ""; }

std::string formatDate(DateTime d) { return formatDateTime(d, "dd-mmm-yyyy"); }

std::string formatDateTime(DateTime d, std::string_view pat) {
  const DateParts p = dateParts(d);
  std::string out;
  auto two = [&](int v) {
    out += static_cast<char>('0' + (v / 10) % 10);
    out += static_cast<char>('0' + v % 10);
  };
  size_t i = 0;
  while (i < pat.size()) {
    // Setting this bit lower-cases a letter, so "DD" works like "dd". It serves for comparison
    // only; literal text is copied from pat itself.
    char c = static_cast<char>(pat[i] | 0x20);
    // Only the six pattern letters gather into runs, and the run length picks the form:
    // "dd-mmm-yyyy" gives "05-Jan-2024". "m" is always the month; minutes are "n".
    size_t n = 1;
    while (i + n < pat.size() && static_cast<char>(pat[i + n] | 0x20) == c && (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's')) ++n;
    if (c == 'd') {
      if (n == 1) out += std::to_string(p.day);
      else if (n == 2) two(p.day);
      else out += kDayAbbrev[weekday(d) - 1];
    } else if (c == 'm') {
      if (n == 1) out += std::to_string(p.month);
      else if (n == 2) two(p.month);
      else if (n == 3) out += kMonthAbbrev[p.month - 1];
      else out += kMonthName[p.month - 1];
    } else if (c == 'y') {
      if (n >= 4) {
        out += std::to_string(p.year);
      } else if (n == 2) {
        two(p.year % 100);
      } else {
        // A run of one or three has no meaning as a year and is copied as it stands.
        out.append(pat.substr(i, n));
      }
    } else if (c == 'h') {
      if (n == 1) out += std::to_string(p.hour); else two(p.hour);
    } else if (c == 'n') {
      if (n == 1) out += std::to_string(p.minute); else two(p.minute);
    } else if (c == 's') {
      if (n == 1) out += std::to_string(p.second); else two(p.second);
    } else {
      out.append(pat.substr(i, n));
    }
    i += n;
  }
  return out;
}

DateTime now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Local time. tm counts years from 1900 and months from 0, hence the two offsets. Simply adding
  // the time is right because the day number is positive.
  return dateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + timeSerial(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Floor drops the time correctly here because the serial is positive.
DateTime today() { return std::floor(now()); }

}  // namespace hv
