/*
 * Runs LoadFileTC2000v4 against a fake component instead of a data file. ScopedTC2000 supplies the
 * fake, threeBars fills its arrays, and the fake records what the reader asked for. The tests
 * compare the copied series, the size of the request and the progress values, and tell a failure,
 * which is reported, from an abort, which is silent. The component's version numbers are shared
 * state that the last test sets and clears itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_tc2000.h"
#include "reader_harness.h"
#include "readers/readers.h"
#include "readers/tc2000v4_component.h"

namespace hv {
namespace {

using test::ReaderHarness;
using test::ScopedTC2000;

// ListText1 carries the number handed to the component. Its fraction is there on purpose: the
// first test expects 1234, so the value is cut, not rounded to 1235.
LoadRequest tc4Request(const char* bars, const char* period, const char* periods = "1") {
  LoadRequest r = ReaderHarness::request("/data/...", "", "TC4");
  r[lr::BarsToLoad] = bars;
  r[lr::Period] = period;
  r[lr::PeriodsPerBar] = periods;
  r[lr::ListText1] = "1234.7";
  return r;
}

void threeBars(test::FakeTC2000& f) {
  // Newest first; element 0 is never read.
  f.open = {99, 12.3456f, 2.5f, 1.5f};
  f.high = {99, 13, 3, 2};
  f.low = {99, 12, 2, 1};
  f.close = {99, 12.5f, 2.75f, 1.75f};
  f.volume = {99, 0, 200, 100};
  f.dates = {99, 20011301, 20010316, 20010315};
}

TEST(Tc2000v4Reader, CopiesTheComponentsBarsOldestFirst) {
  ReaderHarness h;
  ScopedTC2000 tc;
  threeBars(*tc.fake);
  LoadRequest r = tc4Request("0", "d");
  PriceSeries s;
  LoadFileTC2000v4(r, s, true);
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(tc.fake->pricesAskedFor, 1234.0);
  // A bar count of 0 sets no limit of its own; the reader then asks for a fixed 100,000.
  EXPECT_EQ(tc.fake->barsAskedFor, 100000);
  EXPECT_EQ(s.dates[1], dateSerial(2001, 3, 15));
  EXPECT_EQ(s.dates[2], dateSerial(2001, 3, 16));
  EXPECT_EQ(s.dates[3], dateSerial(2002, 1, 1));  // month 13 rolls over
  EXPECT_EQ(s.open[1], 15000);
  EXPECT_EQ(s.open[3], 123456);
  EXPECT_EQ(s.close[2], 27500);
  EXPECT_EQ((std::vector<int32_t>{s.volume[1], s.volume[2], s.volume[3]}), (std::vector<int32_t>{100, 200, 0}));
  EXPECT_EQ(h.host().maxima, std::vector<float>{3});
  // The bar starts at 0, moves once for each copied bar and returns to 0 when the load ends.
  EXPECT_EQ(h.host().values, (std::vector<float>{0, 1, 2, 3, 0}));
  EXPECT_EQ(h.yields, 3);
  EXPECT_TRUE(h.reports().empty());
}

TEST(Tc2000v4Reader, AsksForTheCompressedRangePlusNinePeriods) {
  struct Case {
    const char* bars;
    const char* period;
    const char* periods;
    int32_t asked;
  };
  // The count asked for is (bars x periods per bar + 9) x days per period, with 5 days for w, 25
  // for m, 75 for q and 300 for yyyy. Ten bars of two months give (20 + 9) x 25 = 725. The periods
  // n and h ask for 0.
  for (const Case& k : std::vector<Case>{{"100", "w", "1", 545},
                                         {"100", "d", "1", 109},
                                         {"100", "n", "1", 0},
                                         {"100", "h", "1", 0},
                                         {"10", "m", "2", 725},
                                         {"1", "q", "1", 750},
                                         {"1", "yyyy", "1", 3000},
                                         {"0", "w", "1", 100000}}) {
    SCOPED_TRACE(std::string(k.bars) + k.period);
    ReaderHarness h;
    ScopedTC2000 tc;
    threeBars(*tc.fake);
    LoadRequest r = tc4Request(k.bars, k.period, k.periods);
    PriceSeries s;
    LoadFileTC2000v4(r, s, false);
    EXPECT_EQ(tc.fake->barsAskedFor, k.asked);
  }
}

TEST(Tc2000v4Reader, FailuresLeaveTheEmptySeriesAndAReport) {
  struct Case {
    const char* what;
    std::function<void(test::FakeTC2000&)> setup;
    int error;
  };
  // Each setup spoils one thing in otherwise loadable data. A close array of one element holds
  // only the unused element 0, hence no bars; the volume array ends at bar 1 while the closes run
  // to 3; 1e9 x 10,000 does not fit in 32 bits.
  const std::vector<Case> cases = {
      {"component fails", [](test::FakeTC2000& f) { f.failing = "GetPrices"; }, 5},
      {"no bars", [](test::FakeTC2000& f) { f.close = {0}; }, 9},
      {"short volume array", [](test::FakeTC2000& f) { f.volume = {0, 1}; }, 9},
      {"price overflow", [](test::FakeTC2000& f) { f.high[2] = 1e9f; }, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ReaderHarness h;
    ScopedTC2000 tc;
    threeBars(*tc.fake);
    k.setup(*tc.fake);
    LoadRequest r = tc4Request("0", "d");
    PriceSeries s;
    LoadFileTC2000v4(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(h.host().values.back(), 0.0f);
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTC2000v4", k.error));
  }
  // No component at all (the program's case): the same path.
  ReaderHarness h;
  // No ScopedTC2000 is alive here, so the reader finds no component and must report error 5, just
  // as when a call to it fails.
  LoadRequest r = tc4Request("0", "d");
  PriceSeries s;
  LoadFileTC2000v4(r, s, false);
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTC2000v4", 5));
}

TEST(Tc2000v4Reader, AbortDuringTheCopyLeavesTheEmptySeriesAndTheProgressAsItWas) {
  ReaderHarness h;
  ScopedTC2000 tc;
  threeBars(*tc.fake);
  // The harness raises yields before calling onYield, so the flag is set during the second bar's
  // yield.
  h.onYield = [&] {
    if (h.yields == 2) AbortLoading() = true;
  };
  LoadRequest r = tc4Request("0", "d");
  PriceSeries s;
  LoadFileTC2000v4(r, s, true);
  EXPECT_EQ(s.closeUBound(), 0);
  // Only the unused element 0 is left; the bars already copied are dropped.
  EXPECT_EQ(s.dates.size(), 1u);
  // An abort leaves the progress at the second bar, whereas the error path sets it back to 0.
  EXPECT_EQ(h.host().values.back(), 2.0f);
  EXPECT_TRUE(h.reports().empty());
}

TEST(Tc2000v4Component, NotInstalledReportsFalseAndKeepsTheVersions) {
  // A value the fake does not use, so that a failed start which touched the version would show.
  TC2000Version() = 7;
  EXPECT_FALSE(StartTC2000Object());
  EXPECT_EQ(TC2000Object(), nullptr);
  EXPECT_EQ(TC2000Version(), 7);
  {
    ScopedTC2000 tc;
    EXPECT_TRUE(TC2000v4Available());
    EXPECT_EQ(TC2000Version(), 4);
    EXPECT_EQ(TC2000Revision(), 12);
  }
  // These values outlive the test, so they are cleared for the tests that follow.
  TC2000Version() = 0;
  TC2000Revision() = 0;
}

}  // namespace
}  // namespace hv
