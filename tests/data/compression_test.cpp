#include "data/compression.h"

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data_fixture.h"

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
    for (DateTime d : c.dates) bars.push_back({d, 10, 20, 5, 15, 1});
    PriceSeries s = seriesOf(bars);
    const int m = CompressSeries(s, 1, s.numBars(), periodUnitFromCode(c.code), c.periods);
    ASSERT_EQ(m, static_cast<int>(c.expected.size()));
    for (int i = 1; i <= m; ++i) EXPECT_EQ(s.dates[i], c.expected[i - 1]) << "bar " << i;
  }
}

TEST(CompressSeries, TenMinutesFrom0931MakeTwoFiveMinuteBars) {
  std::vector<Bar> bars;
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
  EXPECT_EQ(s.volume[1], 600000000);
  EXPECT_EQ(s.volume[2], 1234);
}

TEST(PeriodUnits, CodesIgnoreCaseAndUnknownCodesFail) {
  EXPECT_EQ(periodUnitFromCode("YYYY"), PeriodUnit::Year);
  EXPECT_EQ(periodUnitFromCode("Q"), PeriodUnit::Quarter);
  EXPECT_EQ(periodUnitFromCode("y"), PeriodUnit::Day);
  for (const char* bad : {"", "x", "yy", "ww", "d "}) {
    try {
      periodUnitFromCode(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::InvalidCall);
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
    setElementZero(s, c.code, c.periods);
    EXPECT_NEAR(s.dates[0], c.expected, 1e-9) << formatDateTime(s.dates[0], "dd-mmm-yyyy hh:nn:ss");
  }
}

}  // namespace
}  // namespace hv
