/*
 * Checks which texts are taken as dates and what they mean, first on the recogniser itself and
 * then through the Variant conversions built on it. A table of texts fixes the accepted orders,
 * separators and year forms as well as the refusals. The last test goes the other way, writing
 * dates as text and reading them back to the same second.
 */
#include "base/date_recognition.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/variant.h"

namespace hv {
namespace {

struct Case {
  const char* text;
  int year, month, day;  // year 0: not a date
  int hour = 0, minute = 0;
};

// All-number dates are read month first, and day first when that fails: 25/12/2024 is 25 December,
// while 13/13/2024 fits neither way. Two-digit years up to 29 fall in the 2000s and from 30 in the
// 1900s, which the rows for 29 and 30 pin down. Digits without separators, a lone time and "1.5"
// are refused, so that ordinary numbers do not become dates.
TEST(DateRecognition, Table) {
  const Case cases[] = {
      // month names, day first and month first
      {"5 Jan 2024", 2024, 1, 5},
      {"05-Jan-2024", 2024, 1, 5},
      {"05-jan-03", 2003, 1, 5},
      {"05JAN03", 2003, 1, 5},
      {"5-Sept-2024", 2024, 9, 5},
      {"Jan 5, 2024", 2024, 1, 5},
      {"January 5 2024", 2024, 1, 5},
      {"Dec-31-99", 1999, 12, 31},
      {"2024-Jan-05", 2024, 1, 5},
      {"Jan. 5, 2024", 2024, 1, 5},
      // numbers
      {"2024-01-05", 2024, 1, 5},
      {"2003/1/15", 2003, 1, 15},
      {"2024.01.05", 2024, 1, 5},
      {"12/25/2024", 2024, 12, 25},
      {"25/12/2024", 2024, 12, 25},
      {"1/5/03", 2003, 1, 5},
      {"  1/5/03  ", 2003, 1, 5},
      // the fixed century window of two-digit years
      {"1/5/29", 2029, 1, 5},
      {"1/5/30", 1930, 1, 5},
      {"5 Jan 45", 1945, 1, 5},
      // with a time
      {"2024-01-05 09:30", 2024, 1, 5, 9, 30},
      {"5 Jan 2024 3:15:00 PM", 2024, 1, 5, 15, 15},
      {"1/5/2024 12:00 AM", 2024, 1, 5, 0, 0},
      // not dates
      {"20240105", 0, 0, 0},
      {"030115", 0, 0, 0},
      {"991231", 0, 0, 0},
      {"Date", 0, 0, 0},
      {"", 0, 0, 0},
      {"Jan 5", 0, 0, 0},
      {"31 Feb 2024", 0, 0, 0},
      {"29 Feb 2023", 0, 0, 0},
      {"13/13/2024", 0, 0, 0},
      {"1//5/2024", 0, 0, 0},
      {"/1/5/2024", 0, 0, 0},
      {"1/5/2024/", 0, 0, 0},
      {"1/5/203", 0, 0, 0},
      {"5 Foo 2024", 0, 0, 0},
      {"5 Jan Feb", 0, 0, 0},
      {"1/2/3/4", 0, 0, 0},
      {"09:30", 0, 0, 0},
      {"2024-01-05 25:00", 0, 0, 0},
      {"1.5", 0, 0, 0},
      {"5 Jan 2024 x", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since the checks below do not print the text.
    SCOPED_TRACE(c.text);
    auto d = recogniseDate(c.text);
    if (c.year == 0) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(d.has_value());
    DateParts p = dateParts(*d);
    EXPECT_EQ(p.year, c.year);
    EXPECT_EQ(p.month, c.month);
    EXPECT_EQ(p.day, c.day);
    // Rows without a time leave hour and minute at 0, so they also require midnight. 12:00 AM must
    // give hour 0.
    EXPECT_EQ(p.hour, c.hour);
    EXPECT_EQ(p.minute, c.minute);
  }
}

TEST(DateRecognition, VariantUsesIt) {
  EXPECT_TRUE(IsDate(Variant("05-Jan-2024")));
  EXPECT_FALSE(IsDate(Variant("20240105")));
  EXPECT_EQ(CDate(Variant("Jan 5, 2024")), dateSerial(2024, 1, 5));
}

TEST(DateRecognition, DatesRoundTripThroughCStr) {
  struct Case {
    DateParts at;
    double extra;  // seconds beyond the whole second
    const char* text;
  } cases[] = {
      {{2024, 1, 5}, 0, "1/5/2024"},  // a day up to the 12th: month first both ways
      {{2024, 12, 11}, 0, "12/11/2024"},
      {{2024, 12, 25}, 0, "12/25/2024"},
      {{2024, 5, 1, 13, 4, 5}, 0, "5/1/2024 1:04:05 PM"},
      {{2003, 2, 3, 0, 0, 1}, 0, "2/3/2003 12:00:01 AM"},
      {{2024, 7, 4, 12, 0, 0}, 0, "7/4/2024 12:00:00 PM"},
      {{2024, 7, 4, 9, 30, 0}, 0.4, "7/4/2024 9:30:00 AM"},
      {{2024, 1, 5, 23, 59, 59}, 0.6, "1/6/2024"},  // rounds up to the next midnight
      {{1899, 12, 30}, 0, "12/30/1899"},
      {{1850, 3, 4, 18, 0, 0}, 0, "3/4/1850 6:00:00 PM"},
      {{9999, 12, 31, 23, 59, 59}, 0, "12/31/9999 11:59:59 PM"},
  };
  for (const Case& c : cases) {
    const DateParts& p = c.at;
    const DateTime day = dateSerial(p.year, p.month, p.day);
    // The extra seconds test rounding: 0.6 s after 23:59:59 on 5 January reaches midnight, so the
    // text shows 6 January without a time.
    const double time = timeSerial(p.hour, p.minute, p.second) + c.extra / 86400.0;
    // Before the zero date the time is subtracted, because the fraction counts as a magnitude. Day
    // -5 at 18:00 is -5.75; adding would give -4.25, which is day -4 at 06:00.
    const DateTime d = day < 0 ? day - time : day + time;
    const std::string text = CStr(Variant::fromDate(d));
    EXPECT_EQ(text, c.text);
    const DateTime back = CDate(Variant(text));
    EXPECT_EQ(CStr(Variant::fromDate(back)), c.text);
    // Parts are compared and not the serials, since the text drops fractions of a second such as
    // the 0.4 above.
    const DateParts a = dateParts(d), b = dateParts(back);
    EXPECT_EQ(std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second),
              std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second))
        << c.text;
  }
}

}  // namespace
}  // namespace hv
