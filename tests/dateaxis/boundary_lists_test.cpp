#include "dateaxis/boundary_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <map>
#include <string>

#include "date_fixtures.h"
#include "support/run_time_error.h"

namespace hv {
namespace {

using test::at;
using test::barDates;
using U = TimeUnit;

// The bars of a list (without its count), checking that element 0 is the
// count and the upper bound.
std::vector<int32_t> barsOf(const BoundaryList& l) {
  EXPECT_FALSE(l.empty());
  EXPECT_EQ(static_cast<size_t>(l[0]) + 1, l.size());
  return std::vector<int32_t>(l.begin() + 1, l.end());
}

// The screen's lists of a range: bar 1 never opens a period.
PeriodBoundaryLists screenLists(std::span<const DateTime> dates, int n, std::string_view period, int first, int last) {
  PeriodBoundaryLists lists;
  visibleBoundaryLists(buildBoundaryIndex(dates, n, period), first, last, lists);
  return lists;
}

struct Case {
  const char* name;
  const char* period;
  std::vector<DateTime> dates;  // bars 1..n
  int first, last;
  // Lists checked; every other list must be empty.
  std::map<U, std::vector<int32_t>> expected;
};

TEST(BoundaryLists, TableOfPeriodsAndRanges) {
  // Daily bars across a year, quarter and month end.
  const std::vector<DateTime> daily = {at(2004, 12, 30), at(2004, 12, 31), at(2005, 1, 3),
                                       at(2005, 1, 4),   at(2005, 3, 31),  at(2005, 4, 1)};
  // Minute bars across midnight and the end of a month and quarter.
  const std::vector<DateTime> minutes = {at(2005, 3, 31, 23, 58), at(2005, 3, 31, 23, 59), at(2005, 4, 1, 0, 0),
                                         at(2005, 4, 1, 0, 5),    at(2005, 4, 1, 0, 15),   at(2005, 4, 1, 1, 0)};
  const std::vector<Case> cases = {
      {"daily: every calendar unit", "d", daily, 1, 6,
       {{U::Day, {2, 3, 4, 5, 6}}, {U::Week, {3, 5}}, {U::Month, {3, 5, 6}}, {U::Quarter, {3, 6}}, {U::Year, {3}},
        {U::Decade, {}}, {U::Century, {}}}},
      {"the first visible bar is compared with the bar left of it", "d", daily, 3, 6,
       {{U::Day, {3, 4, 5, 6}}, {U::Month, {3, 5, 6}}, {U::Year, {3}}}},
      {"a range that starts inside a period", "d", daily, 4, 5, {{U::Day, {4, 5}}, {U::Month, {5}}, {U::Year, {}}}},
      {"the week starts again on 1 January in mid-week", "D",
       {at(2003, 12, 29), at(2003, 12, 31), at(2004, 1, 2), at(2004, 1, 5)}, 1, 4,
       {{U::Day, {2, 3, 4}}, {U::Week, {3, 4}}, {U::Year, {3}}}},
      {"weekly bars dated on Mondays", "w",
       {at(2005, 1, 24), at(2005, 1, 31), at(2005, 2, 7), at(2005, 2, 14), at(2005, 4, 4)}, 1, 5,
       {{U::Day, {}}, {U::Week, {2, 3, 4, 5}}, {U::Month, {3, 5}}, {U::Quarter, {5}}}},
      {"a day key compares only the day of the month", "d", {at(2005, 1, 15), at(2005, 2, 15)}, 1, 2,
       {{U::Day, {}}, {U::Month, {2}}}},
      {"minute bars across midnight", "n", minutes, 1, 6,
       {{U::Minute, {2, 3, 4, 5, 6}}, {U::FiveMinute, {3, 4, 5, 6}}, {U::QuarterHour, {3, 5, 6}},
        {U::Hour, {3, 6}}, {U::Day, {3}}, {U::Week, {}}, {U::Month, {3}}, {U::Quarter, {3}}, {U::Year, {}}}},
      {"tick bars fill the minute lists too", "t", minutes, 2, 6,
       {{U::Minute, {2, 3, 4, 5, 6}}, {U::Hour, {3, 6}}}},
      {"a time is rounded to the second before its minute is taken", "n",
       {at(2005, 4, 1, 9, 30), at(2005, 4, 1, 9, 30) + 59.9996 / 86400.0}, 1, 2, {{U::Minute, {2}}}},
      {"hourly bars at the same hour on two days: a day boundary only", "h",
       {at(2005, 3, 1, 10), at(2005, 3, 2, 10), at(2005, 3, 2, 11)}, 1, 3,
       {{U::Hour, {3}}, {U::Day, {2}}, {U::Minute, {}}}},
      {"yearly bars: year, decade and century", "yyyy",
       {at(1989, 1, 2), at(1990, 1, 2), at(1999, 1, 4), at(2000, 1, 3), at(2001, 1, 2)}, 1, 5,
       {{U::Quarter, {}}, {U::Year, {2, 3, 4, 5}}, {U::Decade, {2, 4}}, {U::Century, {4}}}},
      {"an unknown period letter fills no list", "x", daily, 1, 6, {}},
      {"an empty period fills no list", "", daily, 1, 6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<DateTime> dates = barDates(c.dates);
    const int n = static_cast<int>(c.dates.size());
    const PeriodBoundaryLists lists = screenLists(dates, n, c.period, c.first, c.last);
    // The printed page's lists are the same but where bar 1 opens a period.
    const PeriodBoundaryLists printed = buildPeriodBoundaryLists(dates, n, c.period, c.first, c.last);
    for (int u = 0; u < kTimeUnitCount; ++u) {
      std::vector<int32_t> expected = barsOf(lists.lists[static_cast<size_t>(u)]);
      if (c.first == 1 && std::find(unitsOfPeriod(c.period).begin(), unitsOfPeriod(c.period).end(), static_cast<U>(u)) !=
                              unitsOfPeriod(c.period).end() &&
          unitKey(static_cast<U>(u), dates[0]) != unitKey(static_cast<U>(u), dates[1]))
        expected.insert(expected.begin(), 1);
      EXPECT_EQ(barsOf(printed.lists[static_cast<size_t>(u)]), expected) << "printed, unit " << u;
    }
    for (int u = 0; u < kTimeUnitCount; ++u) {
      const auto unit = static_cast<U>(u);
      SCOPED_TRACE(u);
      const auto it = c.expected.find(unit);
      if (it != c.expected.end()) {
        EXPECT_EQ(barsOf(lists[unit]), it->second);
      } else if (std::string(c.period).empty() || c.period[0] == 'x') {
        EXPECT_EQ(barsOf(lists[unit]), std::vector<int32_t>{});
      }
    }
  }
}

TEST(BoundaryLists, OnlyThePeriodsUnitsAreFilled) {
  // Daily bars whose times differ still get no minute or hour lists.
  const std::vector<DateTime> dates = barDates({at(2005, 3, 1, 9), at(2005, 3, 2, 10), at(2005, 3, 3, 11)});
  for (const char* period : {"d", "y", "q", "m"}) {
    SCOPED_TRACE(period);
    const PeriodBoundaryLists lists = screenLists(dates, 3, period, 1, 3);
    EXPECT_EQ(lists[U::Hour][0], 0);
    EXPECT_EQ(lists[U::Minute][0], 0);
  }
  EXPECT_EQ(barsOf(screenLists(dates, 3, "d", 1, 3)[U::Day]), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(screenLists(dates, 3, "m", 1, 3)[U::Day][0], 0);
}

TEST(BoundaryLists, OneIndexServesEveryVisibleRange) {
  // Daily bars over two years: the lists cut from one index equal a scan of
  // the range alone.
  const std::vector<DateTime> dates = test::evenDates(at(2004, 11, 20), 1.0, 500);
  const BoundaryIndex index = buildBoundaryIndex(dates, 500, "d");
  for (auto [first, last] : {std::pair{1, 500}, {41, 42}, {42, 42}, {100, 400}, {499, 500}}) {
    SCOPED_TRACE(first);
    PeriodBoundaryLists cut;
    visibleBoundaryLists(index, first, last, cut);
    for (int u = 0; u < kTimeUnitCount; ++u) {
      std::vector<int32_t> scan;
      for (int i = std::max(2, first); i <= last; ++i)
        if (unitKey(static_cast<U>(u), dates[i]) != unitKey(static_cast<U>(u), dates[i - 1]) &&
            static_cast<U>(u) >= U::Day)
          scan.push_back(i);
      EXPECT_EQ(barsOf(cut.lists[u]), scan) << "unit " << u;
    }
  }
}

// The index against a key-by-key scan of every unit over long irregular
// series: repeated times, fractions of a second either side of a minute,
// steps of exactly an hour or a month (whose finer keys repeat), dates
// before 1899 (negative serials), a flat series, and an index rebuilt in
// place over an older one.
TEST(BoundaryLists, IndexEqualsAScanOfTheKeys) {
  std::vector<DateTime> irregular{0.0};
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const double steps[] = {0.0, 0.4 / 86400, 0.5 / 86400, 0.6 / 86400, 29.5 / 86400, 59.4 / 86400, 1.0 / 1440, 5.0 / 1440, 15.0 / 1440,
                          1.0 / 24,  1.0,  7.0, 29.0, 31.0, 366.0, 3653.0};
  for (DateTime start : {at(1890, 12, 30, 23, 50), at(2005, 3, 31, 23, 0)}) {
    DateTime d = start;
    for (int i = 0; i < 20000; ++i) {
      irregular.push_back(d);
      d += steps[next() % std::size(steps)] * (next() % 3 == 0 ? 2 : 1);
      if (d > at(9000, 1, 1)) d = start;
    }
  }
  const std::vector<DateTime> flat(5001, at(2005, 3, 1, 9, 30));
  BoundaryIndex reused = buildBoundaryIndex(test::evenDates(at(2004, 11, 20), 1.0 / 1440, 3000), 3000, "n");
  const std::vector<DateTime>* const series[] = {&irregular, &flat};
  for (const std::vector<DateTime>* dates : series) {
    const int n = static_cast<int>(dates->size()) - 1;
    for (const char* period : {"n", "h", "d", "w", "y"}) {
      SCOPED_TRACE(period);
      buildBoundaryIndex(*dates, n, period, reused);
      const std::span<const TimeUnit> units = unitsOfPeriod(period);
      for (int u = 0; u < kTimeUnitCount; ++u) {
        const auto unit = static_cast<U>(u);
        std::vector<int32_t> scan;
        if (std::find(units.begin(), units.end(), unit) != units.end())
          for (int i = 2; i <= n; ++i)
            if (unitKey(unit, (*dates)[i]) != unitKey(unit, (*dates)[i - 1])) scan.push_back(i);
        EXPECT_EQ(reused.bars[static_cast<size_t>(u)], scan) << "unit " << u;
      }
    }
  }
}

// A long series' index is worked out in parts at once: it must be the
// index of shorter stretches worked out in one go, joined.
TEST(BoundaryLists, AnIndexBuiltInPartsJoinsTheIndexesOfItsStretches) {
  constexpr int kBars = 200000, kHead = 130000, kTailFrom = 70000;
  std::vector<DateTime> dates{0.0};
  uint32_t seed = 777;
  DateTime d = at(1890, 12, 30, 23, 50);
  const double steps[] = {0.0, 0.5 / 86400, 1.0 / 1440, 5.0 / 1440, 15.0 / 1440, 1.0 / 24, 1.0, 7.0, 31.0, 366.0};
  for (int i = 0; i < kBars; ++i) {
    dates.push_back(d);
    seed = seed * 1664525u + 1013904223u;
    d += steps[(seed >> 8) % std::size(steps)];
    if (d > at(9000, 1, 1)) d = at(1890, 12, 30, 23, 50);
  }
  for (const char* period : {"n", "d", "y"}) {
    SCOPED_TRACE(period);
    const BoundaryIndex whole = buildBoundaryIndex(dates, kBars, period);
    const BoundaryIndex head = buildBoundaryIndex(dates, kHead, period);
    const BoundaryIndex tail =
        buildBoundaryIndex(std::span<const DateTime>(dates).subspan(kTailFrom), kBars - kTailFrom, period);
    for (size_t u = 0; u < kTimeUnitCount; ++u) {
      std::vector<int32_t> joined = head.bars[u];
      for (int32_t b : tail.bars[u])
        if (b + kTailFrom > kHead) joined.push_back(b + kTailFrom);
      EXPECT_EQ(whole.bars[u], joined) << "unit " << u;
    }
  }
  // A date out of range in a later part raises as in one go.
  dates[kBars - 10] = std::nan("");
  EXPECT_EQ(errorOf([&] { buildBoundaryIndex(dates, kBars, "d"); }), 6);
}

TEST(BoundaryLists, BadRangesAndDatesRaise) {
  const std::vector<DateTime> dates = barDates({at(2005, 3, 1), at(2005, 3, 2)});
  EXPECT_EQ(errorOf([&] { screenLists(dates, 2, "d", 0, 2); }), 9);
  EXPECT_EQ(errorOf([&] { screenLists(dates, 2, "d", 2, 1); }), 9);
  EXPECT_EQ(errorOf([&] { buildPeriodBoundaryLists(dates, 2, "d", 0, 2); }), 9);
  EXPECT_EQ(errorOf([&] { buildPeriodBoundaryLists(dates, 2, "d", 1, 3); }), 9);
  // The printed page examines nothing of a range that runs backwards.
  const PeriodBoundaryLists none = buildPeriodBoundaryLists(dates, 2, "d", 2, 1);
  for (const BoundaryList& l : none.lists) EXPECT_EQ(l, BoundaryList{0});
  const std::vector<DateTime> broken = barDates({at(2005, 3, 1), std::nan("")});
  EXPECT_EQ(errorOf([&] { buildBoundaryIndex(broken, 2, "d"); }), 6);
}

TEST(BoundaryLists, WeekKeyCountsSundayWeeksFromFirstJanuary) {
  const struct {
    DateTime date;
    int32_t week;
  } cases[] = {
      {at(2005, 1, 1), 1},   // a Saturday: week 1 is that day alone
      {at(2005, 1, 2), 2},   // the first Sunday
      {at(2006, 1, 1), 1},   // a Sunday
      {at(2006, 1, 7), 1},   {at(2006, 1, 8), 2},
      {at(2004, 12, 31), 53},
      {at(2000, 12, 31), 54},  // a leap year that began on a Saturday
  };
  for (const auto& c : cases) EXPECT_EQ(unitKey(U::Week, c.date), c.week) << formatDate(c.date);
}

}  // namespace
}  // namespace hv
