/*
 * Runs SelectData over small hand-made price series and checks which bars survive and with what
 * values. A test builds a LoadRequest, sets the items it needs and passes it with a series that
 * SelectData rewrites in place. Slot 0 of the arrays lies before the bars, so the last bar is at
 * index numBars(). Failures do not arrive as exceptions: they show as one entry in the fixture's
 * messages and a series cut down to slot 0. Loops clear messages first, because the entries add
 * up.
 */
#include "data/select_data.h"

#include <gtest/gtest.h>

#include <utility>

#include "base/runtime_error.h"
#include "data_fixture.h"

namespace hv {
namespace {

using testing::at;
using testing::Bar;
using testing::dailyCloses;
using testing::requestFor;
using testing::seriesOf;

class SelectDataTest : public testing::LoadFlowTest {
 protected:
  std::vector<DateTime> datesOf(const PriceSeries& s) {
    return std::vector<DateTime>(s.dates.begin() + 1, s.dates.end());
  }
  // The ASSERT guards the read of messages[0]. It leaves only this helper, so the calling test
  // goes on after a failure here.
  void expectFailedWith(const PriceSeries& s, const std::string& title, const std::string& text) {
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(s.dates.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, title);
    EXPECT_EQ(messages[0].text, text);
  }
};

Variant dateItem(DateTime d) { return Variant::fromDate(d); }

TEST_F(SelectDataTest, DateRangeCases) {
  // Daily bars 1..10 Jan 2024, or intraday bars around 15 March.
  const PriceSeries daily = dailyCloses(at(2024, 1, 1), {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
  const PriceSeries intraday = seriesOf({{at(2024, 3, 14, 15), 100, 100, 100, 100, 1},
                                         {at(2024, 3, 15, 9, 30), 101, 101, 101, 101, 1},
                                         {at(2024, 3, 15, 16), 102, 102, 102, 102, 1},
                                         {at(2024, 3, 16, 9, 30), 103, 103, 103, 103, 1}});
  // Daily bar n is dated n January, which makes the counts easy to follow: 4 January to 1 February
  // keeps bars 4 to 10, seven in all.
  struct Case {
    const char* name;
    // A reference, so daily and intraday have to outlive the table; the loop copies the series
    // before SelectData changes it.
    const PriceSeries& series;
    const char* code;
    const char* period;
    Variant first, last;
    DateTime expectedFirst, expectedLast;
    int expectedBars;
  } cases[] = {
      {"no dates: everything", daily, "KR", "d", {}, {}, at(2024, 1, 1), at(2024, 1, 10), 10},
      {"empty texts count as no dates", daily, "KR", "d", Variant(""), Variant(" "), at(2024, 1, 1), at(2024, 1, 10),
       10},
      {"a range inside", daily, "KR", "d", dateItem(at(2024, 1, 3)), dateItem(at(2024, 1, 5)), at(2024, 1, 3),
       at(2024, 1, 5), 3},
      {"dates as text", daily, "KR", "d", Variant("03-Jan-2024"), Variant("05-Jan-2024"), at(2024, 1, 3),
       at(2024, 1, 5), 3},
      {"start after the last bar: from the first", daily, "KR", "d", dateItem(at(2024, 1, 20)), {}, at(2024, 1, 1),
       at(2024, 1, 10), 10},
      {"end before start: from the first", daily, "KR", "d", dateItem(at(2024, 1, 5)), dateItem(at(2024, 1, 3)),
       at(2024, 1, 1), at(2024, 1, 3), 3},
      {"end at the first bar's minute: to the last", daily, "KR", "d", {}, dateItem(at(2024, 1, 1)), at(2024, 1, 1),
       at(2024, 1, 10), 10},
      {"end after the last bar", daily, "KR", "d", dateItem(at(2024, 1, 4)), dateItem(at(2024, 2, 1)),
       at(2024, 1, 4), at(2024, 1, 10), 7},
      {"a range between two bars: the bar after it, alone", daily, "KR", "d", dateItem(at(2024, 1, 5, 12)),
       dateItem(at(2024, 1, 5, 13)), at(2024, 1, 6), at(2024, 1, 6), 1},
      {"TSL ignores given dates", daily, "tsl", "d", dateItem(at(2024, 1, 3)), dateItem(at(2024, 1, 5)),
       at(2024, 1, 1), at(2024, 1, 10), 10},
      {"end date keeps its whole calendar day", intraday, "KR", "n", {}, dateItem(at(2024, 3, 15)),
       at(2024, 3, 14, 15), at(2024, 3, 15, 16), 3},
      {"start date begins at its midnight", intraday, "KR", "n", dateItem(at(2024, 3, 15)), {},
       at(2024, 3, 15, 9, 30), at(2024, 3, 16, 9, 30), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    LoadRequest r = requestFor(c.code, c.period);
    r[lr::FirstDate] = c.first;
    r[lr::LastDate] = c.last;
    PriceSeries s = c.series;
    SelectData(r, s);
    EXPECT_TRUE(messages.empty());
    // A wrong count ends the whole test, remaining cases included, because the checks below index
    // by it.
    ASSERT_EQ(s.numBars(), c.expectedBars);
    EXPECT_EQ(s.dates[1], c.expectedFirst);
    EXPECT_EQ(s.dates[s.numBars()], c.expectedLast);
  }
}

// No dates are requested here. One bar, or two at 9:30:05 and 9:30:40, span less than a minute,
// and that is refused as a date error.
TEST_F(SelectDataTest, SeriesWithinOneMinuteIsADateError) {
  for (const PriceSeries& bars : {dailyCloses(at(2024, 1, 2), {100}),
                                  seriesOf({{at(2024, 1, 2, 9, 30, 5), 1, 1, 1, 1, 1},
                                            {at(2024, 1, 2, 9, 30, 40), 1, 1, 1, 1, 1}})}) {
    messages.clear();
    LoadRequest r = requestFor("KR");
    PriceSeries s = bars;
    SelectData(r, s);
    expectFailedWith(s, "Date Error", "Last Load Date is BEFORE beginning of data");
    EXPECT_EQ(r[lr::NonDecimal], Variant("0"));  // set before the failure
  }
}

TEST_F(SelectDataTest, OneBarBeforeAGivenEndDatePassesThrough) {
  // No mean change to take for the spike threshold: the bar is kept as it is.
  LoadRequest r = requestFor("KR");
  // The requested end, eight days after the only bar, is what sets this apart from the one-bar
  // series that fails with a date error.
  r[lr::LastDate] = dateItem(at(2024, 1, 10));
  PriceSeries s = dailyCloses(at(2024, 1, 2), {100});
  SelectData(r, s);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(s.numBars(), 1);
}

TEST_F(SelectDataTest, BarsDatedBeyondTwoDaysAheadFailTheIntegrityCheck) {
  const DateTime t = today();
  LoadRequest r = requestFor("KR");
  PriceSeries passes = dailyCloses(t - 1, {100, 101, 102, 103});  // the last bar exactly two days ahead
  SelectData(r, passes);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(passes.numBars(), 4);

  // Six daily bars from t - 2 run to t + 3, so only bar 6 is more than two days ahead. The message
  // counts bars from 1 and names that one.
  PriceSeries s = dailyCloses(t - 2, {100, 101, 102, 103, 104, 105});
  SelectData(r, s);
  const DateTime bad = t + 3;
  expectFailedWith(s, "Data Integrity Check Error",
                   "Data has dates beyond the system date. Either the data or the system date is incorrect. "
                   "Data point #6 has a date of " +
                       formatDateTime(bad, "dd-mmm-yy") + " while the system date is " +
                       formatDateTime(t, "dd-mmm-yy") + ". ");
}

TEST_F(SelectDataTest, CleaningFillsZeroOpensAndDropsBarsMissingPrices) {
  LoadRequest r = requestFor("KR");
  PriceSeries s = seriesOf({{at(2024, 1, 2), 100, 110, 90, 105, 1},
                            {at(2024, 1, 3), 0, 110, 90, 106, 1},   // open takes the close
                            {at(2024, 1, 4), 100, 0, 90, 105, 1},   // dropped
                            {at(2024, 1, 5), 100, 110, 0, 105, 1},  // dropped
                            {at(2024, 1, 6), 100, 110, 90, 0, 1},   // dropped
                            {at(2024, 1, 7), 101, 111, 91, 107, 1}});
  SelectData(r, s);
  // Bars 1, 2 and 6 survive, and bar 6 moves up to index 3. Bar 2 lacks only its open and takes
  // 106 from its close; a zero high, low or close costs the whole bar.
  ASSERT_EQ(s.numBars(), 3);
  EXPECT_EQ(s.dates[2], at(2024, 1, 3));
  EXPECT_EQ(s.open[2], 106);
  EXPECT_EQ(s.dates[3], at(2024, 1, 7));
  EXPECT_EQ(s.close[3], 107);
}

TEST_F(SelectDataTest, SpikeFilterTakesBackOneBarSpikesOnly) {
  // 500 flat closes keep the threshold (200 x the mean change) between 1
  // and 899.
  auto withCloses = [](std::vector<int32_t> middle) {
    // These fill bars 1 to 250, so middle[0] becomes bar 251. The tail repeats the last middle
    // value and adds no further change to the mean.
    std::vector<int32_t> closes(250, 100);
    closes.insert(closes.end(), middle.begin(), middle.end());
    closes.resize(500, middle.back());
    return dailyCloses(at(2000, 1, 1), closes);
  };
  LoadRequest r = requestFor("KR");
  // The closes change by 900 and then 899, so the threshold is 200 x 1799 / 499, about 721. Bar
  // 252 lies further than that from both neighbours, which are only 1 apart, so it takes the value
  // of bar 251.
  PriceSeries spike = withCloses({100, 1000, 101, 101});
  SelectData(r, spike);
  EXPECT_EQ(spike.close[252], 100);
  EXPECT_EQ(spike.high[252], 100);
  EXPECT_EQ(spike.close[253], 101);

  // The threshold is again about 721, but bars 251 and 252 each have a neighbour at their own
  // level, so neither is far from both sides and the move stays.
  PriceSeries plateau = withCloses({1000, 1000, 100});
  SelectData(r, plateau);
  EXPECT_EQ(plateau.close[251], 1000);
  EXPECT_EQ(plateau.close[252], 1000);
  EXPECT_EQ(plateau.close[253], 100);
}

TEST_F(SelectDataTest, LargeVolumesInsideTheRangeScaleTheRangeDown) {
  LoadRequest r = requestFor("KR");
  // This leaves out the first bar. The largest volume in the range is 30000000, and both volumes
  // kept are divided by 100: 1234 becomes 12, losing its fraction.
  r[lr::FirstDate] = dateItem(at(2024, 1, 2));
  PriceSeries inside = seriesOf({{at(2024, 1, 1), 100, 100, 100, 100, 30000000},
                                 {at(2024, 1, 2), 100, 100, 100, 100, 30000000},
                                 {at(2024, 1, 3), 100, 100, 100, 100, 1234}});
  SelectData(r, inside);
  ASSERT_EQ(inside.numBars(), 2);
  EXPECT_EQ(inside.volume[1], 300000);
  EXPECT_EQ(inside.volume[2], 12);

  // The 30000000 now lies before the range and must not count, so the volumes inside stay
  // unscaled.
  r[lr::FirstDate] = dateItem(at(2024, 1, 3));
  PriceSeries outside = seriesOf({{at(2024, 1, 1), 100, 100, 100, 100, 30000000},
                                  {at(2024, 1, 2), 100, 100, 100, 100, 1234},
                                  {at(2024, 1, 3), 100, 100, 100, 100, 2147484},
                                  {at(2024, 1, 4), 100, 100, 100, 100, 1234}});
  SelectData(r, outside);
  ASSERT_EQ(outside.numBars(), 2);
  EXPECT_EQ(outside.volume[1], 2147484);
  EXPECT_EQ(outside.volume[2], 1234);
}

TEST_F(SelectDataTest, BarCountKeepsTheLastBars) {
  std::vector<int32_t> closes(250);
  // Bar b closes at 999 + b, so a close tells which bar it came from. Keeping 100 of 250 starts at
  // 1000 + 250 - 100 = 1150, the close of bar 151.
  for (int i = 0; i < 250; ++i) closes[i] = 1000 + i;
  // An empty item 7 is the Open dialog's "no bar count", as 0 is.
  const std::pair<Variant, int> cases[] = {{Variant("0"), 250},   {Variant("100"), 100}, {Variant("250"), 250},
                                           {Variant("400"), 250}, {Variant(""), 250},    {Variant(), 250}};
  for (const auto& [item, kept] : cases) {
    SCOPED_TRACE(CStr(item));
    messages.clear();
    LoadRequest r = requestFor("KR");
    r[lr::BarsToLoad] = item;
    PriceSeries s = dailyCloses(at(2000, 1, 1), closes);
    SelectData(r, s);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(s.numBars(), kept);
    EXPECT_EQ(s.close[1], 1000 + 250 - kept);
    EXPECT_EQ(s.close[kept], 1249);
    // Slot 0 is dated one day before the first bar kept, so it has to follow the cut.
    EXPECT_EQ(s.dates[0], s.dates[1] - 1);
  }
}

TEST_F(SelectDataTest, OutOfOrderBarsAreSortedStablyAndKeptWhole) {
  // Without dates the whole series stays, also the bars after the date of
  // the file's last record.
  LoadRequest r = requestFor("KR", "n", 0);  // no merging: every bar stays visible
  // The two bars of 2 January differ in price and volume: a sort that swaps equal dates shows as
  // 202 before 201, and one that leaves volumes behind breaks their pairing with 21 and 22.
  PriceSeries s = seriesOf({{at(2024, 1, 3), 300, 300, 300, 300, 3},
                            {at(2024, 1, 1), 100, 100, 100, 100, 1},
                            {at(2024, 1, 2), 201, 201, 201, 201, 21},
                            {at(2024, 1, 2), 202, 202, 202, 202, 22}});
  SelectData(r, s);
  ASSERT_EQ(s.numBars(), 4);
  EXPECT_EQ((std::vector<int32_t>(s.close.begin() + 1, s.close.end())), (std::vector<int32_t>{100, 201, 202, 300}));
  EXPECT_EQ((std::vector<int32_t>(s.volume.begin() + 1, s.volume.end())), (std::vector<int32_t>{1, 21, 22, 3}));
}

TEST_F(SelectDataTest, CompressesToTheRequestedPeriodAndEnclosesOpenAndClose) {
  LoadRequest r = requestFor("KR", "w", 1);
  // The other two bars are the Monday and Tuesday after that Friday, so the three fall into two
  // weeks.
  PriceSeries s = seriesOf({{at(2024, 1, 12), 120, 110, 100, 90, 5},  // Friday: open above high
                            {at(2024, 1, 15), 100, 105, 95, 101, 5},
                            {at(2024, 1, 16), 101, 108, 97, 99, 5}});
  SelectData(r, s);
  ASSERT_EQ(s.numBars(), 2);
  EXPECT_EQ(s.dates[0], at(2024, 1, 11));
  // The Friday bar stands alone in its week. Its high rises from 110 to the open of 120, and its
  // low falls from 100 to the close of 90.
  EXPECT_EQ(s.high[1], 120);
  EXPECT_EQ(s.low[1], 90);
  // The second bar is dated by its last day. It takes the open of the 15th, the close of the 16th,
  // the highest high, the lowest low and the sum of the volumes, 5 + 5.
  EXPECT_EQ(s.dates[2], at(2024, 1, 16));
  EXPECT_EQ(s.open[2], 100);
  EXPECT_EQ(s.high[2], 108);
  EXPECT_EQ(s.low[2], 95);
  EXPECT_EQ(s.close[2], 99);
  EXPECT_EQ(s.volume[2], 10);
  EXPECT_EQ(r[lr::PriceDivisor], Variant(int32_t{10000}));
}

TEST_F(SelectDataTest, RunTimeFailuresEndWithTheUnexpectedErrorMessage) {
  struct Case {
    const char* name;
    int item;
    Variant value;
    int number;
    // Only the second row changes this. Its period and its periods are both wrong, and x alone
    // gives InvalidCall, so a TypeMismatch proves that the periods are read first.
    const char* period = "d";
  } cases[] = {
      {"period names no unit", lr::Period, Variant("x"), err::InvalidCall},
      {"periods read before the period's unit is used", lr::PeriodsPerBar, Variant("many"), err::TypeMismatch, "x"},
      {"bar count not a number", lr::BarsToLoad, Variant("abc"), err::TypeMismatch},
      {"periods not a number", lr::PeriodsPerBar, Variant("many"), err::TypeMismatch},
      {"first date not a date", lr::FirstDate, Variant("someday"), err::TypeMismatch},
      {"negative bar count", lr::BarsToLoad, Variant(int32_t{-5}), err::SubscriptOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    LoadRequest r = requestFor("KR", c.period);
    r[c.item] = c.value;
    PriceSeries s = dailyCloses(at(2024, 1, 1), {100, 101, 102});
    SelectData(r, s);
    expectFailedWith(s, "", "Unexpected error in \"Select Data\".");
    // The message is the same for all the cases; only the reported number tells one cause from
    // another.
    EXPECT_TRUE(reported("modLoadRoutines: SelectData", c.number));
  }
}

}  // namespace
}  // namespace hv
