/*
 * Covers loading steps that do not depend on a file format. normaliseLoadDates turns a request
 * into a LoadWindow, findStartRecord picks the first record from it, pastEndDate says when to
 * stop, and repairBar fills missing prices from neighbours. runReader wraps a reader's body, which
 * asks the context for room, begins and ends its bars, and calls finish last to keep what it read.
 * An abort or an error on the way leaves the empty series instead.
 */
#include "readers/reader_context.h"

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "reader_harness.h"

namespace hv {
namespace {

using test::ReaderHarness;

// Record r of a daily file dated day0 + r.
constexpr DateTime kDay0 = 36000;
DateTime dailyDate(int64_t r) { return kDay0 + static_cast<double>(r); }

// Without a bar count the search probes records 1, 26, 51 and so on until one is dated on or after
// the start or lies at or past n - 25, then steps back 25, but not below 1. For a start at record
// 500, probe 501 ends the search and the answer is 476.
TEST(StartRecordSearch, FollowsBarCountThenStartDate) {
  struct Case {
    const char* name;
    double n;
    double bars, periods;
    char code;
    std::optional<DateTime> start;
    int64_t expected;
  };
  // A bar count needs no probes: the start is n - (bars x periods + 9) x records per period, with
  // 1, 5, 25 and 75 records for d, w, m and q. 100 weekly bars give 1000 - 109 x 5 = 455. For the
  // half record, 100 - 9.5 = 90.5 goes to the even 90.
  const Case cases[] = {
      {"no bar count, no start: everything", 1000, 0, 1, 'd', std::nullopt, 1},
      {"start before the first date", 1000, 0, 1, 'd', kDay0 - 10, 1},
      {"start after the last date: 25 before the probe at or past n-25", 1000, 0, 1, 'd', kDay0 + 5000, 951},
      {"start inside: 25 before the first probe on or after it", 1000, 0, 1, 'd', dailyDate(500), 476},
      {"start on a probe", 1000, 0, 1, 'd', dailyDate(501), 476},
      {"n of 26 or less: the first probe ends the search", 20, 0, 1, 'd', kDay0 + 15, 1},
      {"daily bar count", 1000, 100, 1, 'd', std::nullopt, 891},
      {"weekly bar count", 1000, 100, 1, 'w', std::nullopt, 455},
      {"yearly bar count before the first record", 1000, 100, 1, 'y', std::nullopt, 1},
      {"minutes read everything", 1000, 100, 1, 'n', std::nullopt, 1},
      {"hours read everything", 1000, 100, 1, 'h', std::nullopt, 1},
      {"bar count 50 daily", 1000, 50, 1, 'd', std::nullopt, 941},
      {"bar count 20 weekly", 1000, 20, 1, 'w', std::nullopt, 855},
      {"monthly", 10000, 10, 2, 'm', std::nullopt, 10000 - 25 * 29},
      {"quarterly", 10000, 10, 1, 'q', std::nullopt, 10000 - 75 * 19},
      {"a bar count wins over a start date", 1000, 100, 1, 'd', kDay0 + 5000, 891},
      {"half a record rounds to even", 100, 1, 0.5, 'd', std::nullopt, 90},
      {"a negative count starts past the end", 100, -100, 1, 'd', std::nullopt, 101},
  };
  for (const Case& c : cases) {
    LoadWindow w;
    w.barCount = c.bars;
    w.periodsPerBar = c.periods;
    w.periodCode = c.code;
    w.start = c.start;
    std::vector<int64_t> probes;
    const int64_t got = findStartRecord(c.n, w, dailyDate, [&](int64_t r) { probes.push_back(r); });
    EXPECT_EQ(got, c.expected) << c.name;
    for (int64_t r : probes) {
      EXPECT_GE(r, 1) << c.name;
      EXPECT_LE(r, static_cast<int64_t>(c.n)) << c.name;
      EXPECT_EQ((r - 1) % 25, 0) << c.name;
    }
    if (c.bars != 0) {
      EXPECT_TRUE(probes.empty()) << c.name << ": a bar count reads nothing before its start";
    }
  }
}

TEST(DateNormalising, EmptiesWhatIsNoDateAndMakesTheEndADate) {
  const DateTime jan5 = dateSerial(2024, 1, 5);
  struct Case {
    const char* name;
    Variant first, last;
    bool firstKept, lastKept;
    std::optional<DateTime> start, end;
  };
  // The kept flags speak of the request, start and end of the window, and the two can differ: the
  // zero date stays in the request but sets no end.
  const Case cases[] = {
      {"both empty", {}, {}, false, false, std::nullopt, std::nullopt},
      {"date values", Variant::fromDate(jan5 - 10), Variant::fromDate(jan5), true, true, jan5 - 10, jan5},
      {"date texts", "25-Dec-2023", "05-Jan-2024", true, true, jan5 - 11, jan5},
      {"texts that are no dates", "soon", "later", false, false, std::nullopt, std::nullopt},
      {"a number is no date", int32_t{45000}, int32_t{45000}, false, false, std::nullopt, std::nullopt},
      {"the zero date is no end date", {}, Variant::fromDate(kZeroDate), false, true, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    LoadRequest r = ReaderHarness::request("/", "x");
    r[lr::FirstDate] = c.first;
    r[lr::LastDate] = c.last;
    const LoadWindow w = normaliseLoadDates(r);
    EXPECT_EQ(!r[lr::FirstDate].isEmpty(), c.firstKept) << c.name;
    EXPECT_EQ(!r[lr::LastDate].isEmpty(), c.lastKept) << c.name;
    EXPECT_EQ(w.start, c.start) << c.name;
    EXPECT_EQ(w.end, c.end) << c.name;
    if (c.end) {
      EXPECT_TRUE(r[lr::LastDate].isDate()) << c.name << ": item 9 is rewritten as a date value";
    }
  }
}

TEST(DateNormalising, ReadsBarCountPeriodAndCodeWithoutRegardToCase) {
  LoadRequest r = ReaderHarness::request("/", "x");
  r[lr::BarsToLoad] = "120 bars";
  r[lr::PeriodsPerBar] = "3";
  r[lr::Period] = "Week";
  const LoadWindow w = normaliseLoadDates(r);
  // Text after the leading number is dropped, and the period code is the first letter in lower
  // case.
  EXPECT_EQ(w.barCount, 120);
  EXPECT_EQ(w.periodsPerBar, 3);
  EXPECT_EQ(w.periodCode, 'w');
}

TEST(BarRepair, FillsMissingPricesFromNeighbours) {
  struct Bar {
    int32_t prevClose, open, high, low, close;
  };
  struct Case {
    const char* name;
    Bar in, out;
  };
  // A price of 0 means missing. The open comes from the previous close, the high is the highest of
  // open, low and close, and the low is the lower of open and close, where a close of 0 does not
  // count. A missing previous close is filled from the open, so a repair can also write to the bar
  // before.
  const Case cases[] = {
      {"open from the previous close", {5000, 0, 5200, 4900, 5100}, {5000, 5000, 5200, 4900, 5100}},
      {"high from the close", {5000, 5000, 0, 4900, 5100}, {5000, 5000, 5100, 4900, 5100}},
      {"high from a low above the open", {5000, 5000, 0, 5200, 5100}, {5000, 5000, 5200, 5200, 5100}},
      {"low from the close", {5000, 5000, 5100, 0, 4950}, {5000, 5000, 5100, 4950, 4950}},
      {"low stays at the open", {5000, 5000, 5100, 0, 5050}, {5000, 5000, 5100, 5000, 5050}},
      {"low with no close", {5000, 5000, 5100, 0, 0}, {5000, 5000, 5100, 5000, 0}},
      {"previous close from the open", {0, 5000, 5100, 4900, 5050}, {5000, 5000, 5100, 4900, 5050}},
      {"open and previous close both missing", {0, 0, 5100, 4900, 5050}, {0, 0, 5100, 4900, 5050}},
      {"complete bar untouched", {5000, 5010, 5100, 4900, 5050}, {5000, 5010, 5100, 4900, 5050}},
  };
  for (const Case& c : cases) {
    PriceSeries s;
    s.resize(2);
    s.close[1] = c.in.prevClose;
    s.open[2] = c.in.open;
    s.high[2] = c.in.high;
    s.low[2] = c.in.low;
    s.close[2] = c.in.close;
    repairBar(s, 2);
    EXPECT_EQ(s.close[1], c.out.prevClose) << c.name;
    EXPECT_EQ(s.open[2], c.out.open) << c.name;
    EXPECT_EQ(s.high[2], c.out.high) << c.name;
    EXPECT_EQ(s.low[2], c.out.low) << c.name;
    EXPECT_EQ(s.close[2], c.out.close) << c.name;
  }
  PriceSeries first;
  first.resize(1);
  repairBar(first, 1);
  EXPECT_EQ(first.high[1], 0) << "the first bar is never repaired";
}

// The comparison is strict: a bar must lie more than one day past the end, so end + 1 reads on and
// end + 1.5 stops.
TEST(EndDateStop, EndsAfterTheFirstBarPastTheDayAfterTheEnd) {
  const DateTime e = dateSerial(2024, 3, 1);
  LoadWindow w;
  w.end = e;
  EXPECT_FALSE(pastEndDate(w, e));
  EXPECT_FALSE(pastEndDate(w, e + 1));
  EXPECT_TRUE(pastEndDate(w, e + 1.5));
  EXPECT_TRUE(pastEndDate(w, e + 2));
  LoadWindow withCount = w;
  withCount.barCount = 10;
  EXPECT_FALSE(pastEndDate(withCount, e + 100)) << "a bar count reads to the end";
  EXPECT_FALSE(pastEndDate(LoadWindow{}, e + 100)) << "no end date";
}

// A body that reads `bars` bars of a daily series, then runs `after`.
void readDaily(ReaderContext& ctx, int bars, const std::function<void()>& after = {}) {
  ctx.normaliseDates();
  ctx.start(bars);
  for (int64_t r = 1; r <= bars; ++r) {
    const int k = ctx.beginBar(static_cast<double>(r));
    ctx.series.dates[k] = dailyDate(r);
    ctx.series.close[k] = 100;
    if (!ctx.endBar(k)) break;
    ctx.yieldAndTestAbort();
  }
  if (after) after();
  ctx.finish();
}

TEST(RunReader, FinishesWithTheBarsReadAndTheProgressBackAtZero) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  PriceSeries s;
  runReader("frmLoadWindow: Test", r, s, true, {}, [](ReaderContext& ctx) { readDaily(ctx, 5); });
  EXPECT_EQ(s.closeUBound(), 5);
  EXPECT_EQ(s.dates.size(), 6u);
  EXPECT_EQ(h.host().maxima, std::vector<float>{5});
  // The load opens at 0, shows the record number of each bar begun, and goes back to 0 at the end.
  EXPECT_EQ(h.host().values, (std::vector<float>{0, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(h.yields, 5);
  EXPECT_TRUE(h.reports().empty());
}

TEST(RunReader, TrimsToTheBarsReadWhenTheEndDateStops) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  r[lr::LastDate] = Variant::fromDate(dailyDate(3));
  PriceSeries s;
  runReader("frmLoadWindow: Test", r, s, false, {}, [](ReaderContext& ctx) { readDaily(ctx, 10); });
  // The end is day 3: bar 4 is one day past it and reads on, bar 5 is two days past, is stored and
  // ends the loop.
  ASSERT_EQ(s.closeUBound(), 5) << "bars up to E + 2 stay";
  EXPECT_EQ(s.dates[5], dailyDate(5));
  EXPECT_TRUE(h.host().values.empty()) << "no progress without show progress";
}

TEST(RunReader, AbortLeavesTheEmptySeriesWithoutAMessage) {
  for (bool resets : {false, true}) {
    ReaderHarness h;
    // The flag goes up in the second yield, after bar 2 was begun, so the progress stays at 2
    // unless the steps ask for a reset.
    h.onYield = [&] {
      if (h.yields == 2) AbortLoading() = true;
    };
    LoadRequest r = ReaderHarness::request("/", "x");
    PriceSeries s;
    ReaderSteps steps;
    steps.abortResetsProgress = resets;
    runReader("frmLoadWindow: Test", r, s, true, steps, [](ReaderContext& ctx) { readDaily(ctx, 5); });
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(s.dates.size(), 1u);
    EXPECT_TRUE(h.reports().empty());
    EXPECT_EQ(h.host().progressValue(), resets ? 0.0f : 2.0f);
  }
}

TEST(RunReader, ErrorsAreReportedWithTheTraceNameAndLeaveTheEmptySeries) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  PriceSeries s;
  runReader("frmLoadWindow: LoadFileXY", r, s, true, {},
            [](ReaderContext& ctx) { readDaily(ctx, 4, [] { raise(err::InputPastEnd); }); });
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileXY", 62));
  EXPECT_EQ(h.host().progressValue(), 0.0f);

  // The harness still holds the report of the first run, so a silent second run must leave the
  // count at 1.
  ReaderSteps silent;
  silent.reportErrors = false;
  runReader("frmLoadWindow: LoadFileXY", r, s, true, silent,
            [](ReaderContext& ctx) { readDaily(ctx, 4, [] { raise(err::InputPastEnd); }); });
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_EQ(h.reports().size(), 1u) << "no second report";
  EXPECT_EQ(h.host().progressValue(), 0.0f);
}

TEST(RunReader, NoWholeRecordGivesAQuietEmptySeries) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  PriceSeries s;
  s.resize(3);
  for (double n : {0.0, 0.4, -3.0}) {
    // 0.4 rounds to no bars at all. The body does not call finish, and the old bars in the series
    // must go all the same.
    runReader("frmLoadWindow: Test", r, s, true, {}, [n](ReaderContext& ctx) { ctx.start(n); });
    EXPECT_EQ(s.closeUBound(), 0) << n;
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST(RunReader, MoreBarsThanSizedForIsAnError) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  PriceSeries s;
  runReader("frmLoadWindow: Test", r, s, false, {}, [](ReaderContext& ctx) {
    ctx.start(2);
    // The third call asks for a bar beyond the two sized for, which raises error 9, subscript out
    // of range, instead of growing the series.
    for (int i = 0; i < 3; ++i) ctx.beginBar(i + 1);
  });
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: Test", 9));
}

TEST(RunReader, ProgressBeyondAFractionalMaximumIsIgnored) {
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request("/", "x");
  PriceSeries s;
  runReader("frmLoadWindow: Test", r, s, true, {}, [](ReaderContext& ctx) {
    ctx.start(2.4);  // two bars, maximum 2.4
    // The second bar reports 2.9, above the maximum of 2.4, and the load must go on and keep both
    // bars.
    for (int i = 1; i <= 2; ++i) ctx.beginBar(i + 0.9);
    ctx.finish();
  });
  EXPECT_EQ(s.closeUBound(), 2);
  EXPECT_TRUE(h.reports().empty());
}

}  // namespace
}  // namespace hv
