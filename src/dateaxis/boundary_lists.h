// Where new periods begin among a chart's bars: the boundary lists of
// PeriodBoundaryLists, built from integer unit keys of the bars' dates.
//
// Bar i is a boundary of a unit when the unit key of its date differs from
// bar i-1's. Each key compares only its own field: two bars a month apart on
// the same day of the month are no day boundary. Times are rounded to the
// whole second before their minute is taken. On the screen bar 1 is never a
// boundary; the printed page compares it with date element 0 (FirstBar::
// OpensPeriod), so that it may open a period in any list.
//
// The screen builds a BoundaryIndex once per data set and bar period and
// takes the visible range's lists from it on every zoom or scroll; the
// printed page may call buildPeriodBoundaryLists directly.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/dates.h"
#include "dateaxis/period_boundaries.h"

namespace hv {

// The units whose lists a bar period fills, decided by the period text's
// first letter without regard to case: "y" year and coarser, "q" quarter,
// "m" month, "w" week, "d" day, "h" hour, "n" and "t" every unit from the
// minute; any other text none.
std::span<const TimeUnit> unitsOfPeriod(std::string_view period);

// The key of a date in a unit: minute of the hour (0-59), its fifth and
// quarter (0-11, 0-3), hour (0-23), day of the month, week of the year
// (weeks start on Sunday, week 1 holds 1 January), month, quarter (1-4),
// year, year / 10, year / 100. Raises error 6 for a date outside years 100
// to 9999.
int32_t unitKey(TimeUnit unit, DateTime date);

// Whether bar 1 is compared with date element 0: the screen's lists start
// at bar 2 (Continues), the printed page's at bar 1 (OpensPeriod).
enum class FirstBar { Continues, OpensPeriod };

// Every boundary of the whole series, per unit of the period (others empty):
// ascending bar numbers from 2 (from 1 with FirstBar::OpensPeriod) to n.
struct BoundaryIndex {
  std::array<std::vector<int32_t>, kTimeUnitCount> bars;
  FirstBar firstBar = FirstBar::Continues;
};

// REQUIRES: dates holds elements 0..numBars. Raises error 6 for a date out of
// range. Linear in numBars; each date is split once.
BoundaryIndex buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period,
                                 FirstBar firstBar = FirstBar::Continues);
// The same into an index whose lists keep their memory (a chart's strip
// builds one on every new data set).
void buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period, BoundaryIndex& index,
                        FirstBar firstBar = FirstBar::Continues);

// The lists of the visible range firstVisible..lastVisible: the boundaries
// b of the index with max(2, firstVisible) <= b <= lastVisible (from
// firstVisible itself in an index whose first bar opens a period). The
// first visible bar is a boundary when its date differs from the bar left
// of it. Raises error 9 unless 1 <= firstVisible <= lastVisible.
void visibleBoundaryLists(const BoundaryIndex& index, int firstVisible, int lastVisible,
                          PeriodBoundaryLists& out);

// The printed page's lists, rebuilt at every print: the visible bars from
// firstVisible on, each compared with the bar before it (bar 1 with date
// element 0), so bar 1 may open a period in any list. Every list is empty
// when firstVisible exceeds lastVisible. "t" (tick bars) selects the lists
// of minute bars, as on the screen. REQUIRES: dates holds elements
// 0..numBars; raises error 9 for a visible range outside 1..numBars.
PeriodBoundaryLists buildPeriodBoundaryLists(std::span<const DateTime> dates, int numBars, std::string_view period,
                                             int firstVisible, int lastVisible);

}  // namespace hv
