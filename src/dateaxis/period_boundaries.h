// Where new periods begin among a chart's visible bars, per time unit, and
// the date-label style the date strip (or the printed page) chooses. The
// screen's lists live with the chart window and are rebuilt only when its
// property vector changed; the printed page builds a set of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/ppv.h"

namespace hv {

// The units of the boundary lists, finest first.
enum class TimeUnit { Minute, FiveMinute, QuarterHour, Hour, Day, Week, Month, Quarter, Year, Decade, Century };
inline constexpr int kTimeUnitCount = 11;

// One list: element 0 holds the count n, elements 1 to n the bar numbers
// (ascending) at which a new period of the unit begins within the visible
// range. Once built its upper bound is n; the empty list is {0}.
using BoundaryList = std::vector<int32_t>;

struct PeriodBoundaryLists {
  std::array<BoundaryList, kTimeUnitCount> lists{BoundaryList{0}, BoundaryList{0}, BoundaryList{0}, BoundaryList{0},
                                                 BoundaryList{0}, BoundaryList{0}, BoundaryList{0}, BoundaryList{0},
                                                 BoundaryList{0}, BoundaryList{0}, BoundaryList{0}};

  BoundaryList& operator[](TimeUnit unit) { return lists[static_cast<size_t>(unit)]; }
  const BoundaryList& operator[](TimeUnit unit) const { return lists[static_cast<size_t>(unit)]; }

  // The screen's rebuild cache: what the lists were built from. The first
  // build always happens (initialised false); later ones only when an item
  // of the property vector or the visible range changed.
  struct Cache {
    bool initialised = false;
    PPV saved{kPPVCount};     // items 1 to 125 at the last build
    int32_t firstVisible = 0;  // PPV(42), whole
    int32_t lastVisible = 0;   // PPV(45), whole
    int32_t rightMargin = 0;   // PPV(19), whole
  } cache;
};

// The date-label style: 5 (finest, hours with minute ticks) to 21 (century
// ticks only). The printed page uses the same numbers, and -1 for a page
// without a date strip.
using DateLabelStyle = int32_t;
inline constexpr DateLabelStyle kFinestDateLabelStyle = 5;
inline constexpr DateLabelStyle kCoarsestDateLabelStyle = 21;
inline constexpr DateLabelStyle kNoDateStrip = -1;

// Styles whose strip has a 4-pixel tick row at its top.
constexpr bool hasTickRow(DateLabelStyle style) {
  switch (style) {
    case 5: case 7: case 8: case 9: case 11: case 13: case 15: case 17: case 19: return true;
    default: return false;
  }
}

// The boundary list that a style hands to the vertical date grid; none for
// style 21 and for values outside 5 to 20.
constexpr std::optional<TimeUnit> gridUnitOfStyle(DateLabelStyle style) {
  switch (style) {
    case 5: case 6: return TimeUnit::Hour;
    case 7: case 8: return TimeUnit::Day;
    case 9: case 10: return TimeUnit::Week;
    case 11: case 12: return TimeUnit::Month;
    case 13: case 14: return TimeUnit::Quarter;
    case 15: case 16: return TimeUnit::Year;
    case 17: case 18: return TimeUnit::Decade;
    case 19: case 20: return TimeUnit::Century;
    default: return std::nullopt;
  }
}

}  // namespace hv
