// Where new periods begin among a chart's bars: the boundary lists of
// PeriodBoundaryLists, built from integer unit keys of the bars' dates.
//
// Bar i is a boundary of a unit when the unit key of its date differs from
// bar i-1's. Each key compares only its own field: two bars a month apart on
// the same day of the month are no day boundary. Times are rounded to the
// whole second before their minute is taken. Bar 1 is never a boundary.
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

// Every boundary of the whole series, per unit of the period (others empty):
// ascending bar numbers from 2 to n.
struct BoundaryIndex {
  std::array<std::vector<int32_t>, kTimeUnitCount> bars;
};

// REQUIRES: dates holds elements 0..numBars. Raises error 6 for a date out of
// range. Linear in numBars; each date is split once.
BoundaryIndex buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period);
// The same into an index whose lists keep their memory (a chart's strip
// builds one on every new data set).
void buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period, BoundaryIndex& index);

// The lists of the visible range firstVisible..lastVisible: the boundaries
// b of the index with max(2, firstVisible) <= b <= lastVisible. The first
// visible bar is a boundary when its date differs from the bar left of it.
// Raises error 9 unless 1 <= firstVisible <= lastVisible.
void visibleBoundaryLists(const BoundaryIndex& index, int firstVisible, int lastVisible,
                          PeriodBoundaryLists& out);

// Both steps at once (the printed page). REQUIRES as above, and
// lastVisible <= numBars.
PeriodBoundaryLists buildPeriodBoundaryLists(std::span<const DateTime> dates, int numBars, std::string_view period,
                                             int firstVisible, int lastVisible);

}  // namespace hv
