// Time compression: merges the bars of a series into bars of minutes, hours,
// days, Sunday-to-Saturday weeks, months, quarters or years, N periods each.
// A compressed bar has the open of its first source bar, the highest high,
// the lowest low, the close and date-time of its last source bar and the sum
// of the volumes. Groups are anchored at their own first bar, not at clock or
// calendar multiples of N.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/dates.h"
#include "base/price_series.h"

namespace hv {

enum class PeriodUnit { Minute, Hour, Day, Week, Month, Quarter, Year };

// The unit of a period code, letter case ignored: "n" minute, "h" hour, "d"
// and "y" calendar day, "w" calendar week (Sunday to Saturday), "m" month,
// "q" quarter, "yyyy" year. Any other text raises error 5.
PeriodUnit periodUnitFromCode(std::string_view code);

// The number of the unit that holds d, counted from a fixed origin (seconds
// are ignored for minutes, minutes and seconds for hours, the time of day for
// the calendar units). The time is rounded to the whole second first.
// Minutes, hours, days and weeks inline: the selection asks for a unit
// number once or twice per bar.
int64_t calendarUnitNumber(PeriodUnit unit, DateTime d);
inline int64_t unitNumber(PeriodUnit unit, DateTime d) {
  int64_t day;
  int second;
  splitDateTime(d, day, second);
  switch (unit) {
    case PeriodUnit::Minute: return day * 1440 + second / 60;
    case PeriodUnit::Hour: return day * 24 + second / 3600;
    case PeriodUnit::Day: return day;
    // Day 1 (31 Dec 1899) was a Sunday: weeks are counted from it.
    case PeriodUnit::Week: return day >= 1 ? (day - 1) / 7 : -((7 - day) / 7);
    default: return calendarUnitNumber(unit, d);
  }
}
// Units from a to b: negative when b lies in an earlier unit, 0 in the same.
inline int64_t unitCount(PeriodUnit unit, DateTime a, DateTime b) { return unitNumber(unit, b) - unitNumber(unit, a); }

// Dates from this number on lie past 31 December 9999.
inline constexpr double kDateNumberLimit = 2958466.0;

// For dates from 0 on, where unit numbers never fall as dates grow: the
// least date whose unit number reaches target, so that a date d >= 0 has
// unitNumber(unit, d) < target exactly when d < the result
// (kDateNumberLimit when no date reaches it).
double unitBoundary(PeriodUnit unit, int64_t target);
// The same, quicker when guess lies within a few dates of it.
double unitBoundaryNear(PeriodUnit unit, int64_t target, double guess);

// Merges bars first..last into bars 1..m, in place, and returns m. A group
// runs from its first bar while the unit count to the next bar stays below
// periods (periods <= 0: no bars merge). Even when last < first one group is
// written: the bar at first (1 <= first <= numBars()). Positions after m keep
// stale contents; the caller resizes.
// Volumes are summed in 64 bits; when a compressed volume no longer fits 32
// bits, every volume of the result is divided by 10 (truncating) until all
// fit.
int CompressSeries(PriceSeries& series, int first, int last, PeriodUnit unit, int periods);

// Sets element 0 of the dates: bar 1 moved back by `periods` units of the
// code's first letter ("n" minutes, "h" hours, "d", "w" and "y" days, "m"
// months, "q" quarters), keeping the time of day. REQUIRES: numBars() >= 1.
void setElementZero(PriceSeries& series, std::string_view periodCode, int periods);

}  // namespace hv
