/*
 * Tests the merging of price bars into longer periods, the unit numbers and boundary dates behind
 * it, and the date placed in element 0. Small tables fix the grouping rules by hand-worked dates.
 * Random histories then go through CompressSeries and through referenceCompress, a plain loop that
 * asks referenceUnit for every bar, and both must give the same bars. The boundary tests tie
 * unitBoundary to the unit numbers on either side of it, and unitBoundaryNear to unitBoundary.
 * Series are 1-based, and compression writes its result over the start of the series it is given.
 */
#include "data/compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "base/runtime_error.h"
#include "data_fixture.h"
#include "support/same_bars.h"

namespace hv {
namespace {

using testing::at;
using testing::Bar;
using testing::seriesOf;

struct CompressionCase {
  const char* name;
  std::vector<DateTime> dates;
  const char* code;
  int periods;
  std::vector<DateTime> expected;  // dates of the compressed bars
};

TEST(CompressSeries, GroupsBarsByUnitAnchoredAtTheirFirstBar) {
  // A group runs while a bar's unit number is less than periods above that of the group's first
  // bar. In the two-week case 12 January 2024 is a Friday: the 15th lies one week on and joins,
  // the 21st is a Sunday two weeks on and opens the next group.
  const CompressionCase cases[] = {
      {"daily unchanged", {at(2024, 1, 2), at(2024, 1, 3), at(2024, 1, 4)}, "d", 1,
       {at(2024, 1, 2), at(2024, 1, 3), at(2024, 1, 4)}},
      {"two bars of one day merge, dated with the later",
       {at(2024, 1, 2, 10), at(2024, 1, 2, 15), at(2024, 1, 3, 10)}, "d", 1,
       {at(2024, 1, 2, 15), at(2024, 1, 3, 10)}},
      {"weeks begin on Sunday: Fri | Mon Tue", {at(2024, 1, 12), at(2024, 1, 15), at(2024, 1, 16)}, "w", 1,
       {at(2024, 1, 12), at(2024, 1, 16)}},
      {"a Sunday belongs to the week after the Saturday", {at(2024, 1, 13), at(2024, 1, 14), at(2024, 1, 20)}, "W", 1,
       {at(2024, 1, 13), at(2024, 1, 20)}},
      {"two weeks: the week of the first bar and the next",
       {at(2024, 1, 12), at(2024, 1, 15), at(2024, 1, 21), at(2024, 1, 26)}, "w", 2,
       {at(2024, 1, 15), at(2024, 1, 26)}},
      {"months", {at(2024, 1, 31), at(2024, 2, 1), at(2024, 2, 29)}, "m", 1, {at(2024, 1, 31), at(2024, 2, 29)}},
      {"quarters split at 31 March / 1 April", {at(2024, 3, 31), at(2024, 4, 1), at(2024, 6, 30)}, "q", 1,
       {at(2024, 3, 31), at(2024, 6, 30)}},
      {"two years anchored at the first bar",
       {at(2001, 6, 1), at(2002, 6, 1), at(2003, 6, 1), at(2004, 6, 1)}, "yyyy", 2,
       {at(2002, 6, 1), at(2004, 6, 1)}},
      {"y counts calendar days", {at(2024, 1, 2, 9), at(2024, 1, 2, 17), at(2024, 1, 3)}, "y", 1,
       {at(2024, 1, 2, 17), at(2024, 1, 3)}},
      {"hours split on the hour", {at(2024, 1, 2, 9, 0), at(2024, 1, 2, 9, 59, 59), at(2024, 1, 2, 10, 0)}, "h", 1,
       {at(2024, 1, 2, 9, 59, 59), at(2024, 1, 2, 10, 0)}},
      {"five minutes from 09:31", {at(2024, 1, 2, 9, 31), at(2024, 1, 2, 9, 32), at(2024, 1, 2, 9, 34),
                                   at(2024, 1, 2, 9, 36), at(2024, 1, 2, 9, 37)}, "n", 5,
       {at(2024, 1, 2, 9, 34), at(2024, 1, 2, 9, 37)}},
      {"whole minutes are exact: 09:30 and 09:31 stay apart, seconds join",
       {at(2024, 1, 2, 9, 30), at(2024, 1, 2, 9, 31), at(2024, 1, 2, 9, 31, 59)}, "n", 1,
       {at(2024, 1, 2, 9, 30), at(2024, 1, 2, 9, 31, 59)}},
      {"no periods: nothing merges", {at(2024, 1, 2, 10), at(2024, 1, 2, 11)}, "d", 0,
       {at(2024, 1, 2, 10), at(2024, 1, 2, 11)}},
  };
  for (const CompressionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bar> bars;
    // The bars differ only in date, so this table checks grouping alone; prices and volumes have
    // their own tests below.
    for (DateTime d : c.dates) bars.push_back({d, 10, 20, 5, 15, 1});
    PriceSeries s = seriesOf(bars);
    const int m = CompressSeries(s, 1, s.numBars(), periodUnitFromCode(c.code), c.periods);
    ASSERT_EQ(m, static_cast<int>(c.expected.size()));
    for (int i = 1; i <= m; ++i) EXPECT_EQ(s.dates[i], c.expected[i - 1]) << "bar " << i;
  }
}

TEST(CompressSeries, TenMinutesFrom0931MakeTwoFiveMinuteBars) {
  std::vector<Bar> bars;
  // 09:31 to 09:35 lie 0 to 4 minutes after the first bar and merge; 09:36 lies 5 after it and
  // starts the second group. Each result carries its last bar's time.
  for (int minute = 31; minute <= 40; ++minute) bars.push_back({at(2024, 1, 2, 9, minute), 10, 20, 5, 15, 1});
  PriceSeries s = seriesOf(bars);
  ASSERT_EQ(CompressSeries(s, 1, s.numBars(), PeriodUnit::Minute, 5), 2);
  EXPECT_EQ(s.dates[1], at(2024, 1, 2, 9, 35));
  EXPECT_EQ(s.dates[2], at(2024, 1, 2, 9, 40));
}

TEST(CompressSeries, MergedBarTakesFirstOpenExtremesLastCloseAndVolumeSum) {
  PriceSeries s = seriesOf({{at(2024, 1, 1), 0, 0, 0, 0, 0},  // outside the range
                            {at(2024, 1, 2), 100, 110, 95, 105, 10},
                            {at(2024, 1, 3), 104, 130, 99, 120, 20},
                            {at(2024, 1, 4), 121, 125, 90, 111, 30}});
  // Bar 1 falls in the same week, so only the range keeps it out: with it, open and low would be
  // 0. The result still lands at position 1, over that bar.
  ASSERT_EQ(CompressSeries(s, 2, 4, PeriodUnit::Week, 1), 1);
  EXPECT_EQ(s.dates[1], at(2024, 1, 4));
  EXPECT_EQ(s.open[1], 100);
  EXPECT_EQ(s.high[1], 130);
  EXPECT_EQ(s.low[1], 90);
  EXPECT_EQ(s.close[1], 111);
  EXPECT_EQ(s.volume[1], 60);
}

TEST(CompressSeries, EmptyRangeYieldsTheBarAtTheFirstPosition) {
  PriceSeries s = seriesOf({{at(2024, 1, 2), 1, 1, 1, 1, 1}, {at(2024, 1, 3), 2, 2, 2, 2, 2}});
  // Last lies before first, yet the bar at first is taken without a check, so bar 2 is copied to
  // position 1 and the count is 1, not 0.
  ASSERT_EQ(CompressSeries(s, 2, 1, PeriodUnit::Day, 1), 1);
  EXPECT_EQ(s.dates[1], at(2024, 1, 3));
  EXPECT_EQ(s.close[1], 2);
}

TEST(CompressSeries, VolumesBeyond32BitsScaleEveryBarDownByTens) {
  // Three full bars of one year sum to 6e9; the lone bar of the next year
  // shrinks with them.
  PriceSeries s = seriesOf({{at(2023, 1, 2), 1, 1, 1, 1, 2000000000},
                            {at(2023, 6, 2), 1, 1, 1, 1, 2000000000},
                            {at(2023, 9, 2), 1, 1, 1, 1, 2000000000},
                            {at(2024, 1, 2), 1, 1, 1, 1, 12345}});
  ASSERT_EQ(CompressSeries(s, 1, 4, PeriodUnit::Year, 1), 2);
  // One division by ten is enough, as 600000000 fits in 32 bits. The same division makes 12345
  // into 1234, the remainder being dropped.
  EXPECT_EQ(s.volume[1], 600000000);
  EXPECT_EQ(s.volume[2], 1234);
}

TEST(PeriodUnits, CodesIgnoreCaseAndUnknownCodesFail) {
  EXPECT_EQ(periodUnitFromCode("YYYY"), PeriodUnit::Year);
  EXPECT_EQ(periodUnitFromCode("Q"), PeriodUnit::Quarter);
  EXPECT_EQ(periodUnitFromCode("y"), PeriodUnit::Day);
  // Codes must match in full: "yy" is neither "y" nor "yyyy", and a trailing space is not trimmed.
  for (const char* bad : {"", "x", "yy", "ww", "d "}) {
    try {
      periodUnitFromCode(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::InvalidCall);
    }
  }
}

// The unit number split by split, as the selection first had it.
int64_t referenceUnit(PeriodUnit unit, DateTime d) {
  int64_t day;
  int second;
  splitDateTime(d, day, second);
  switch (unit) {
    // Whole seconds are divided as integers, so no fraction can push a time over a minute:
    // 09:31:59 is second 34319, and 34319 / 60 gives 571, the same as 09:31:00.
    case PeriodUnit::Minute: return day * 1440 + second / 60;
    case PeriodUnit::Hour: return day * 24 + second / 3600;
    case PeriodUnit::Day: return day;
    // Day 1 is a Sunday, so day - 1 puts week borders on Sundays. Integer division rounds towards
    // zero, so negative values need the second form to round down: day 0 gives -((1 + 6) / 7) =
    // -1, where plain division would put it in week 0 with day 1.
    case PeriodUnit::Week: return day - 1 >= 0 ? (day - 1) / 7 : -((-(day - 1) + 6) / 7);
    // Counting months through the years keeps neighbours one apart: December 2023 is 24288 and
    // January 2024 is 24289.
    case PeriodUnit::Month: return int64_t{12} * dateParts(d).year + dateParts(d).month;
    case PeriodUnit::Quarter: return int64_t{4} * dateParts(d).year + (dateParts(d).month - 1) / 3;
    case PeriodUnit::Year: return dateParts(d).year;
  }
  return 0;
}

// Every bar's unit number compared with its group's first, as the
// compression first had it.
int referenceCompress(PriceSeries& s, int first, int last, PeriodUnit unit, int periods) {
  std::vector<int64_t> volumes;
  // k never passes i, because each group uses up at least one bar; writing the results in place
  // therefore spares the bars still to be read.
  int k = 1, i = first;
  do {
    DateTime date = s.dates[i];
    const int32_t open = s.open[i];
    int32_t high = s.high[i], low = s.low[i], close = s.close[i];
    int64_t volume = s.volume[i];
    const int64_t groupUnit = referenceUnit(unit, date);
    int j = 1;
    // The difference is signed: a bar dated before the group's first one gives a negative value
    // and joins even when periods is 0. Only a bar at or past groupUnit + periods ends the group.
    while (i + j <= last && referenceUnit(unit, s.dates[i + j]) - groupUnit < periods) {
      const int b = i + j;
      date = s.dates[b];
      high = std::max(high, s.high[b]);
      low = std::min(low, s.low[b]);
      close = s.close[b];
      volume += s.volume[b];
      ++j;
    }
    s.dates[k] = date, s.open[k] = open, s.high[k] = high, s.low[k] = low, s.close[k] = close;
    // Sums wait here in 64 bits, since the scale is known only after the last group.
    volumes.push_back(volume);
    ++k;
    i += j;
  } while (i <= last);
  auto fits = [](int64_t v) { return v <= 2147483647 && v >= -2147483648LL; };
  while (!std::all_of(volumes.begin(), volumes.end(), fits))
    for (int64_t& v : volumes) v /= 10;
  for (size_t b = 0; b < volumes.size(); ++b) s.volume[b + 1] = static_cast<int32_t>(volumes[b]);
  return k - 1;
}

// Long random histories (seconds, minutes and days apart, with times on the
// half second where rounding turns, dates before 1899, disorder) compress
// as bar by bar comparison does; the boundary date splits the unit numbers.
TEST(CompressSeries, LongGroupsMatchTheBarByBarComparison) {
  std::mt19937_64 random(3802);
  struct History {
    const char* name;
    DateTime start;
    double maxStep;  // days
    bool shuffled;
  } histories[] = {
      {"seconds", 45000.0, 40.0 / 86400, false},         {"minutes", 40179.0, 3.0 / 1440, false},
      {"days", 30000.0, 3.0, false},                     {"before 1899", -3000.0, 1.0 / 24, false},
      {"across the zero date", -2.0, 30.0 / 1440, false}, {"near 9999", 2958000.0, 1.0 / 24, false},
      {"disordered", 40000.0, 1.0 / 24, true},
  };
  const PeriodUnit units[] = {PeriodUnit::Minute, PeriodUnit::Hour,    PeriodUnit::Day, PeriodUnit::Week,
                              PeriodUnit::Month,  PeriodUnit::Quarter, PeriodUnit::Year};
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  std::uniform_int_distribution<int32_t> price(1, 100000);
  for (const History& h : histories) {
    PriceSeries source;
    const int n = 6000;
    source.resize(n);
    DateTime d = h.start;
    for (int i = 1; i <= n; ++i) {
      d += fraction(random) * h.maxStep;
      DateTime t = d;
      // The half-second time is drawn from the whole day, so this bar may precede its neighbours
      // even in the histories that are not shuffled. d itself is left alone, and the next bar
      // carries on from it.
      if (i % 7 == 0) t = std::floor(d) + (std::floor(fraction(random) * 86400) + 0.5) / 86400;
      if (i % 11 == 0) t = std::nextafter(t, 0.0);
      source.dates[i] = std::min(t, 2958465.99);
      source.open[i] = price(random), source.high[i] = price(random), source.low[i] = price(random);
      // Volumes reach 100000000 a bar, so 22 such bars already exceed 32 bits and long groups go
      // through the scaling by tens.
      source.close[i] = price(random), source.volume[i] = price(random) * 1000;
    }
    if (h.shuffled) std::shuffle(source.dates.begin() + 1, source.dates.end(), random);
    for (PeriodUnit unit : units) {
      for (int periods : {0, 1, 2, 7, 390, 100000}) {
        // The second range starts inside the series, so results move down to position 1 and bars
        // on both sides must stay out.
        for (auto [first, last] : {std::pair{1, n}, std::pair{250, 4000}}) {
          SCOPED_TRACE(::testing::Message() << h.name << " unit " << static_cast<int>(unit) << " x" << periods);
          PriceSeries fast = source, slow = source;
          const int m = CompressSeries(fast, first, last, unit, periods);
          ASSERT_EQ(m, referenceCompress(slow, first, last, unit, periods));
          // Only the first m bars are the result; leftovers behind them are cut off before
          // comparing.
          fast.resize(m), slow.resize(m);
          ASSERT_TRUE(test::sameBars(fast, slow));
        }
      }
      for (int i = 1; i <= 50; ++i) {
        // Dates below zero are raised to 0.0, so boundaries are sought only for units from date
        // zero on. Targets lie 0, 1 or 2 units ahead.
        const DateTime x = std::max(0.0, source.dates[i * 100]);
        const int64_t target = referenceUnit(unit, x) + (i % 3);
        // The boundary is the first date whose unit number reaches target: b itself must reach it
        // and the next smaller double must not. The checks are skipped where b is at the limit, or
        // at 0.0 with no date below it.
        const double b = unitBoundary(unit, target);
        if (b < kDateNumberLimit) {
          EXPECT_GE(referenceUnit(unit, b), target);
        }
        if (b > 0.0) {
          EXPECT_LT(referenceUnit(unit, std::nextafter(b, 0.0)), target);
        }
      }
    }
  }
}

// Guesses on, a few dates either side of, and far from the boundary, for
// every unit: the walk from a guess ends where the search over all dates
// ends.
TEST(CompressSeries, BoundaryFromAGuessIsTheSearchedBoundary) {
  std::mt19937_64 random(3804);
  std::uniform_real_distribution<double> date(0.0, 2958465.0);
  std::uniform_int_distribution<int> ulps(-10, 10);
  const PeriodUnit units[] = {PeriodUnit::Minute, PeriodUnit::Hour,    PeriodUnit::Day, PeriodUnit::Week,
                              PeriodUnit::Month,  PeriodUnit::Quarter, PeriodUnit::Year};
  for (PeriodUnit unit : units) {
    for (int round = 0; round < 300; ++round) {
      const double x = round < 3 ? round * 0.25 : round == 3 ? 2958465.999 : date(random);
      const int64_t target = unitNumber(unit, x) + round % 3;
      const double exact = unitBoundary(unit, target);
      // A target that no date reaches has no boundary below the limit, so the guess starts from a
      // late valid date instead.
      double guess = exact < kDateNumberLimit ? exact : 2958465.0;
      const int steps = ulps(random);
      for (int i = 0; i < std::abs(steps); ++i) guess = std::nextafter(guess, steps < 0 ? 0.0 : kDateNumberLimit);
      // Good guesses, a day late, a second early, and values outside the dates, NaN included, must
      // all give the identical double; a guess may affect the work but not the result.
      for (double g : {guess, exact + 1.0, exact - 1.0 / 86400, x, 0.0, -1.0, 1e9, std::nan("")}) {
        ASSERT_EQ(unitBoundaryNear(unit, target, g), exact) << static_cast<int>(unit) << " " << x << " " << g;
      }
    }
  }
}

TEST(ElementZero, LiesOnePeriodBeforeTheFirstBar) {
  struct Case {
    DateTime first;
    const char* code;
    int periods;
    DateTime expected;
  } cases[] = {
      {at(2024, 3, 31), "m", 1, at(2024, 2, 29)},           // shorter month: its last day
      {at(2023, 3, 31), "m", 1, at(2023, 2, 28)},
      {at(2024, 1, 12), "w", 1, at(2024, 1, 11)},           // weekly moves back by days
      {at(2024, 5, 31), "q", 1, at(2024, 2, 29)},
      {at(2024, 6, 1), "yyyy", 2, at(2024, 5, 30)},         // yearly moves back by days
      {at(2024, 1, 2, 9, 35), "n", 5, at(2024, 1, 2, 9, 30)},
      {at(2024, 1, 2, 0, 30), "h", 1, at(2024, 1, 1, 23, 30)},
      {at(2024, 1, 2, 16), "d", 3, at(2023, 12, 30, 16)},  // time of day kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PriceSeries s = seriesOf({{c.first, 1, 1, 1, 1, 1}});
    // Months and quarters step back on the calendar and shorten the day where needed: 31 May less
    // three months is 29 February 2024. Weeks and years step back periods days, so two years from
    // 1 June gives 30 May.
    setElementZero(s, c.code, c.periods);
    // The tolerance is in days; 1e-9 is under a tenth of a millisecond.
    EXPECT_NEAR(s.dates[0], c.expected, 1e-9) << formatDateTime(s.dates[0], "dd-mmm-yyyy hh:nn:ss");
  }
}

}  // namespace
}  // namespace hv
