// The date recognition the program applies to user text ("is this a date?"
// and "which date is it?"): one deterministic recogniser, independent of the
// machine's locale, cheap enough to run on every row of a price file (it
// allocates nothing).
//
// Accepted, with blanks, commas and one "/", "-" or "." between the parts
// (a month name may also touch its numbers: "05Jan2024"):
//   - a day, an English month name or abbreviation and a year, in either
//     order of day and month: "5 Jan 2024", "05-Jan-03", "Jan 5, 2024",
//     "January 5 2024", "5-SEPT-2024";
//   - a four-digit year, a month name and a day: "2024-Jan-05";
//   - numbers: year-month-day when the first has four digits ("2024-01-05",
//     "2024/1/5"), day-month-year when the first can only be a day
//     ("25/12/2024"), otherwise month-day-year ("12/25/2024", "1/5/03");
//   - any of these followed by a blank and a time "hh:mm[:ss]", optionally
//     with AM or PM.
// Not accepted: pure digit strings ("20240105"), a day and month without a
// year, impossible dates (31 Feb), years outside 100 to 9999, three-digit
// years. Two-digit (and one-digit) years: 0-29 are 2000-2029, 30-99 are
// 1930-1999.
#pragma once

#include <optional>
#include <string_view>

#include "base/dates.h"

namespace hv {

struct RecognisedDate {
  int year = 0, month = 0, day = 0;  // a valid calendar date
  double time = 0;                   // fraction of a day, 0 when no time was given
};

std::optional<RecognisedDate> recogniseDateParts(std::string_view text);
// The date-time value of recogniseDateParts.
std::optional<DateTime> recogniseDate(std::string_view text);
// A time of day alone, "hh:mm[:ss]" with an optional AM or PM, blanks around
// it allowed: the fraction of a day.
std::optional<double> recogniseTime(std::string_view text);
// Whether year (100 to 9999), month and day make a calendar date.
bool validDate(int y, int m, int d);

}  // namespace hv
