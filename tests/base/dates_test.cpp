/*
 * Fixes the rules of date serials: a day count whose whole part is the day and whose fraction,
 * taken without its sign, is the time of day. The tests go from building and splitting serials to
 * arithmetic, differences and formatting, with cases before the zero date where the sign matters.
 * The last test compares splitDateTime with a plain reference calculation over many random values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/dates.h"
#include "base/runtime_error.h"

namespace hv {
namespace {

// Suits dates from 30 Dec 1899 on. For a negative day the time would have to be subtracted, so the
// tests write earlier moments as plain serials such as -1.25.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return dateSerial(y, mo, d) + timeSerial(h, mi, s);
}

TEST(Dates, SerialsCountFromTheZeroDate) {
  EXPECT_EQ(dateSerial(1899, 12, 30), 0.0);
  EXPECT_EQ(dateSerial(1900, 1, 1), 2.0);
  EXPECT_EQ(dateSerial(2024, 1, 5), 45296.0);
  EXPECT_EQ(dateSerial(1899, 12, 29), -1.0);
}

// Months carry into the year before the days are counted. Month 0 of 2024 is December 2023 and
// month -1 is November; day 0 of March is the last of February, the 29th in 2024 and the 28th in
// 2023.
TEST(Dates, MonthsAndDaysOutOfRangeCarry) {
  struct Case {
    int y, m, d;
    int ey, em, ed;
  } cases[] = {
      {2024, 13, 1, 2025, 1, 1},   {2024, 0, 15, 2023, 12, 15}, {2024, -1, 1, 2023, 11, 1},
      {2024, -12, 1, 2022, 12, 1}, {2024, 25, 1, 2026, 1, 1},   {2024, 3, 0, 2024, 2, 29},
      {2023, 3, 0, 2023, 2, 28},   {2024, 1, 0, 2023, 12, 31},  {2024, 1, 32, 2024, 2, 1},
      {2024, 2, -1, 2024, 1, 30},  {2024, 12, 366, 2025, 12, 1},
  };
  for (const Case& c : cases) {
    DateParts p = dateParts(dateSerial(c.y, c.m, c.d));
    EXPECT_EQ(p.year, c.ey) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(p.month, c.em) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(p.day, c.ed) << c.y << "/" << c.m << "/" << c.d;
  }
}

TEST(Dates, YearsOutsideTheCalendarAreInvalidCalls) {
  EXPECT_THROW(dateSerial(10000, 1, 1), RuntimeError);
  // Month 13 carries into the year 10000, so the range must be checked after the carry.
  EXPECT_THROW(dateSerial(9999, 13, 1), RuntimeError);
  try {
    // The year 50 is taken literally and not as 1950 or 2050. The calendar begins with the year
    // 100.
    dateSerial(50, 1, 1);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::InvalidCall);
  }
}

TEST(Dates, ValuesOutsideTheCalendarOverflow) {
  // 2958465 is 31 Dec 9999 and -657434 is 1 Jan 100. Reading a serial beyond them is an overflow,
  // whereas building one from parts is an invalid call.
  for (double bad : {1e300, -1e300, 2958466.0, -657436.0, std::nan("")}) {
    try {
      dateParts(bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::Overflow) << bad;
    }
  }
  EXPECT_EQ(year(2958465.5), 9999);
  EXPECT_EQ(year(-657434.0), 100);
}

TEST(Dates, PartsRoundTheTimeToTheSecond) {
  // 59.9999 seconds round to 60, which carries into the minute and gives 09:31:00.
  DateParts p = dateParts(at(2024, 2, 29, 9, 30, 59) + 0.9999 / 86400.0);
  EXPECT_EQ(p.year, 2024);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.hour, 9);
  EXPECT_EQ(p.minute, 31);
  EXPECT_EQ(p.second, 0);
  // 23:59:59.9999 rounds into the next day.
  EXPECT_EQ(day(at(2024, 2, 29, 23, 59, 59) + 0.9999 / 86400.0), 1);
  // Before 1899 the time still counts forward from the day's midnight.
  p = dateParts(-1.25);
  // -1.25 splits into day -1, which is 29 Dec 1899, and a quarter of a day, which is 06:00.
  EXPECT_EQ(p.day, 29);
  EXPECT_EQ(p.hour, 6);
  // ...so rounding up at midnight moves forward there too: 29 Dec 1899
  // 23:59:59.9999 is 30 Dec 00:00, 28 Dec 23:59:59.9999 is 29 Dec.
  EXPECT_EQ(datePart(-1.0 - (86400.0 - 0.0001) / 86400.0), 0.0);
  EXPECT_EQ(day(-2.0 - (86400.0 - 0.0001) / 86400.0), 29);
}

TEST(Dates, MinuteOfDay) {
  // 571 is 09:31. The quotient 571/1440 has no exact binary form, and adding a serial in the tens
  // of thousands costs further low bits, so cutting off the fraction could give 570.
  EXPECT_EQ(minuteOfDay(571.0 / 1440.0), 571);
  EXPECT_EQ(minuteOfDay(dateSerial(2024, 1, 5) + 571.0 / 1440.0), 571);
  EXPECT_EQ(minuteOfDay(at(2024, 1, 5, 9, 31, 0)), 571);
  EXPECT_EQ(minuteOfDay(at(2024, 1, 5, 9, 30, 59) + 0.6 / 86400.0), 571);
  EXPECT_EQ(minuteOfDay(at(2024, 1, 5, 23, 59, 0)), 1439);
}

TEST(Dates, WeekdayCountsFromSunday) {
  EXPECT_EQ(weekday(0), 7);                          // 30 Dec 1899, a Saturday
  // Serials below zero must continue the cycle backwards, so a negative remainder must not show
  // through.
  EXPECT_EQ(weekday(-1), 6);
  EXPECT_EQ(weekday(dateSerial(2024, 1, 5)), 6);     // Friday
  EXPECT_EQ(weekday(dateSerial(2024, 1, 7) + 0.9), 1);  // Sunday evening
}

// Month, quarter and year steps keep the day where they can and otherwise take the month's last:
// 31 January plus one month is 29 February 2024. "w" adds single days and "ww" whole weeks. From
// -1.25, 18 hours lead from 06:00 to midnight, which is serial 0.
TEST(Dates, AddByUnit) {
  struct Case {
    const char* unit;
    double n;
    DateTime from, to;
  } cases[] = {
      {"m", 1, at(2024, 1, 31, 10), at(2024, 2, 29, 10)},
      {"M", -1, at(2024, 3, 31), at(2024, 2, 29)},
      {"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
      {"q", 1, at(2023, 11, 30), at(2024, 2, 29)},
      {"d", -1, at(2024, 3, 1, 12), at(2024, 2, 29, 12)},
      {"w", 3, at(2024, 1, 1), at(2024, 1, 4)},
      {"ww", 2, at(2024, 1, 1), at(2024, 1, 15)},
      {"h", 25, at(2024, 1, 5), at(2024, 1, 6, 1)},
      {"n", -1, at(2024, 1, 5), at(2024, 1, 4, 23, 59)},
      {"s", 86401, at(2024, 1, 5), at(2024, 1, 6, 0, 0, 1)},
      {"h", 1, -1.25, -1.0 - 7.0 / 24.0},  // 29 Dec 1899 06:00 + 1 hour
      {"h", 18, -1.25, 0.0},
  };
  // Fractions such as 1/24 are inexact, so a difference of 1e-9 day, under a ten-thousandth of a
  // second, is allowed.
  for (const Case& c : cases) EXPECT_NEAR(dateAdd(c.unit, c.n, c.from), c.to, 1e-9) << c.unit << " " << c.n;
  EXPECT_THROW(dateAdd("x", 1, 0), RuntimeError);
  // Leaving the calendar is an invalid call, however far.
  for (const char* unit : {"d", "ww", "m", "yyyy", "h", "s"})
    for (double n : {5e11, -5e11, 1e300, std::nan("")}) {
      // 5e11 seconds are about 5.8 million days, past the calendar's end. 1e300 and NaN fit no
      // integer type, so they have to be caught before any conversion to one.
      try {
        dateAdd(unit, n, dateSerial(2024, 1, 5));
        ADD_FAILURE() << unit << " " << n;
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::InvalidCall) << unit << " " << n;
      }
    }
}

// Most units count the boundaries crossed, not the time elapsed: two minutes over midnight are one
// day. "ww" counts the Sundays reached, while "w" counts full spans of seven days, so 1 to 7
// January gives 0 and 1 to 8 January gives 1.
TEST(Dates, DifferencesCountBoundaries) {
  struct Case {
    const char* unit;
    DateTime a, b;
    int64_t diff;
  } cases[] = {
      {"d", at(2024, 1, 5, 23, 59), at(2024, 1, 6, 0, 1), 1},
      {"d", at(2024, 1, 6), at(2024, 1, 5), -1},
      {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
      {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
      {"yyyy", at(2023, 12, 31), at(2024, 1, 1), 1},
      {"ww", at(2024, 1, 6), at(2024, 1, 7), 1},   // Saturday to Sunday
      {"ww", at(2024, 1, 7), at(2024, 1, 13), 0},  // Sunday to Saturday
      {"w", at(2024, 1, 1), at(2024, 1, 7), 0},
      {"w", at(2024, 1, 1), at(2024, 1, 8), 1},
      {"h", at(2024, 1, 5, 10, 59), at(2024, 1, 5, 11, 0), 1},
      {"n", at(2024, 1, 5, 10, 59, 59), at(2024, 1, 5, 11, 0, 0), 1},
      {"s", at(2024, 1, 5), at(2024, 1, 6), 86400},
      {"h", -1.25, 0.0, 18},
  };
  for (const Case& c : cases) EXPECT_EQ(dateDiff(c.unit, c.a, c.b), c.diff) << c.unit;
  EXPECT_THROW(dateDiff("x", 0, 1), RuntimeError);
}

TEST(Dates, Formats) {
  EXPECT_EQ(formatDate(dateSerial(2024, 1, 5)), "05-Jan-2024");
  // The time of day must not round the date up: 18:00 on 31 December is still that day.
  EXPECT_EQ(formatDate(dateSerial(1999, 12, 31) + 0.75), "31-Dec-1999");
  EXPECT_EQ(formatDate(0), "30-Dec-1899");
  const DateTime d = at(2024, 3, 7, 9, 5, 3);
  // m is the month and n the minute; a single letter writes no leading zero.
  EXPECT_EQ(formatDateTime(d, "d/m/yy h:n:s"), "7/3/24 9:5:3");
  EXPECT_EQ(formatDateTime(d, "dd/mm/yyyy hh:nn:ss"), "07/03/2024 09:05:03");
  EXPECT_EQ(formatDateTime(d, "ddd mmmm"), "Thu March");
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

// The split's inline rounding against the library's llround, over random
// date-times and the half seconds where rounding turns.
TEST(Dates, SplitRoundsTheTimeAsLlroundDoes) {
  const auto reference = [](DateTime d, int64_t& day, int& second) {
    // Truncation goes towards zero, so -1.25 belongs to day -1, and the absolute fraction counts
    // forward from midnight on both sides of zero.
    double whole = std::trunc(d);
    double frac = std::fabs(d - whole);
    long long s = std::llround(frac * 86400.0);
    // A time that rounds to 86400 seconds is midnight of the next day. For -1.99999999 the day
    // goes from -1 to 0 and the second becomes 0.
    if (s >= 86400) s -= 86400, whole += 1;
    day = static_cast<int64_t>(whole);
    second = static_cast<int>(s);
  };
  // The fixed seed makes a failing value come up again on the next run.
  std::mt19937_64 random(38);
  std::uniform_real_distribution<double> anyDate(-657434.0, 2958465.99);
  std::uniform_int_distribution<int> anySecond(0, 86399);
  std::vector<DateTime> dates = {0.0, -0.0, 0.5 / 86400, 86399.5 / 86400, 45000.0 + 86399.5 / 86400,
                                 -1.0 - 86399.5 / 86400, 2958465.0 + 86399.4 / 86400};
  for (int i = 0; i < 200000; ++i) {
    dates.push_back(anyDate(random));
    // Half a second either side of a whole one, and the doubles next to it.
    const double day = std::floor(anyDate(random));
    const double half = day + (anySecond(random) + 0.5) / 86400.0;
    dates.push_back(half);
    dates.push_back(std::nextafter(half, 0.0));
    dates.push_back(std::nextafter(half, 3e6));
  }
  for (DateTime d : dates) {
    // The lower limit lies a day below -657434 because times on that first day run downwards:
    // -657434.75 is its 18:00.
    if (!(d > -657435.0 && d < 2958466.0)) continue;
    int64_t day = 0, expectedDay = 0;
    int second = 0, expectedSecond = 0;
    splitDateTime(d, day, second);
    reference(d, expectedDay, expectedSecond);
    // An assertion stops at the first mismatch; the list holds over 800000 values.
    ASSERT_EQ(day, expectedDay) << d;
    ASSERT_EQ(second, expectedSecond) << d;
  }
}

}  // namespace
}  // namespace hv
