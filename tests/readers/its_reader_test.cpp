/*
 * Checks LoadFileITS by writing small ITS files, loading them and comparing the series, the
 * request and the progress bar. ItsFile turns a header and its bars into bytes, load() writes them
 * to a temporary folder and runs the reader, and ReaderHarness supplies the request and collects
 * reports and progress. The producer rules are shared by the whole program, so a test that changes
 * them does so through RulesScope. Series arrays are read from index 1, and closeUBound() is the
 * number of bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/its_producer_rules.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::ReaderHarness;
using test::TempFolder;

struct ItsBar {
  int16_t day;
  float open, high, low, close;
  int32_t volume;
};

// count is set apart from bars, so a header can announce more or fewer records than the file
// holds.
struct ItsFile {
  float count;
  int32_t divisor = 100;
  float check = 0;
  std::vector<ItsBar> bars = {};
  std::string bytes() const {
    ByteWriter w;
    const int16_t lastDay = bars.empty() ? 0 : bars.back().day;
    const float firstDay = bars.empty() ? 0.0f : static_cast<float>(bars.front().day);
    // 22 bytes in all (2 + 5 * 4), the same size as one record.
    w.i16(lastDay).f32(check).f32(0).f32(firstDay).f32(count).i32(divisor);
    for (const ItsBar& b : bars) w.i16(b.day).f32(b.open).f32(b.high).f32(b.low).f32(b.close).i32(b.volume);
    return w.bytes();
  }
};

// Day 29220 is 1 January 2000, counted from 1 January 1920 as day 0. Day numbers are 16 bits wide,
// so from this first day n may be at most 3548.
std::vector<ItsBar> itsDaily(int n, int16_t firstDay = 29220) {
  std::vector<ItsBar> bars;
  for (int i = 0; i < n; ++i)
    bars.push_back({static_cast<int16_t>(firstDay + i), 1000.0f + i, 1010.0f + i, 990.0f + i, 1005.0f + i, 100 * i});
  return bars;
}

// Restores the shipped producer rules when a test installed its own.
struct RulesScope {
  // The install call returns the rules it replaces, which the destructor puts back.
  explicit RulesScope(ItsProducerRules rules) : old(installItsProducerRules(std::move(rules))) {}
  ~RulesScope() { installItsProducerRules(std::move(old)); }
  ItsProducerRules old;
};

struct ItsLoad {
  PriceSeries series;
  LoadRequest request;
};

// The file is written as "SEC.ITS" but asked for as "sec.its", so these loads also need the name
// to be found whatever its case. The request is returned with the series because the reader writes
// the divisor into it.
ItsLoad load(const TempFolder& dir, const ItsFile& f, bool showProgress = false,
             const std::function<void(LoadRequest&)>& adjust = {}) {
  dir.write("SEC.ITS", f.bytes());
  ItsLoad out{PriceSeries{}, ReaderHarness::request(dir.path(), "sec.its", "ITS")};
  if (adjust) adjust(out.request);
  LoadFileITS(out.request, out.series, showProgress);
  return out;
}

TEST(ItsReader, ReadsTheRecordsTheHeaderAnnouncesAndHandsOnItsDivisor) {
  ReaderHarness h;
  TempFolder dir;
  ItsFile f{500, 100};
  f.bars = itsDaily(500);
  // Day 0 gives the first date of the count. The halves show rounding to the even neighbour:
  // 12345.5 becomes 12346, but 12344.5 becomes 12344.
  f.bars[0] = {0, 12345.0f, 12345.5f, 12344.5f, 12344.0f, 1500};
  const ItsLoad got = load(dir, f, true);
  const PriceSeries& s = got.series;
  ASSERT_EQ(s.closeUBound(), 500);
  EXPECT_EQ(CLng(got.request[lr::PriceDivisor]), 100);
  EXPECT_EQ(s.dates[1], dateSerial(1920, 1, 1));
  EXPECT_EQ(s.dates[2], dateSerial(2000, 1, 2));
  EXPECT_EQ(s.open[1], 12345);
  EXPECT_EQ(s.high[1], 12346);
  EXPECT_EQ(s.low[1], 12344);
  EXPECT_EQ(s.volume[1], 1500) << "volumes are not scaled";
  EXPECT_EQ(s.close[500], 1005 + 499);
  EXPECT_EQ(h.host().maxima, std::vector<float>{500});
  EXPECT_EQ(h.host().progressValue(), 0.0f);
  EXPECT_TRUE(h.reports().empty());
}

TEST(ItsReader, ReadingEndsAtTheLastWholeRecord) {
  ReaderHarness h;
  TempFolder dir;
  struct Case {
    float announced;
    int held;
    int expected;
  };
  // The smaller of the announced and the held count wins, after the announced one is rounded: 6.4
  // reads 6 records and 6.6 reads 7. Zero and negative counts read none.
  const Case cases[] = {{10, 7, 7}, {1e9f, 3, 3}, {6.4f, 10, 6}, {6.6f, 10, 7}, {0, 5, 0}, {-4, 5, 0}};
  for (const Case& c : cases) {
    ItsFile f{c.announced};
    f.bars = itsDaily(c.held);
    // Seven bytes more, too few for a 22-byte record, so they must not count as one.
    const std::string bytes = f.bytes() + "partial";
    dir.write("SEC.ITS", bytes);
    LoadRequest r = ReaderHarness::request(dir.path(), "SEC.ITS", "ITS");
    PriceSeries s;
    LoadFileITS(r, s, true);
    EXPECT_EQ(s.closeUBound(), c.expected) << c.announced;
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST(ItsReader, BarCountStart) {
  ReaderHarness h;
  TempFolder dir;
  ItsFile f{1000};
  f.bars = itsDaily(1000, 100);
  const ItsLoad got = load(dir, f, false, [](LoadRequest& r) {
    r[lr::BarsToLoad] = "20";
    r[lr::Period] = "w";
  });
  // Twenty weekly bars need many more daily records: reading starts at record 855 and gives 146.
  // Record 855 has day 100 + 854 = 954.
  ASSERT_EQ(got.series.closeUBound(), 1000 - 855 + 1);
  EXPECT_EQ(got.series.dates[1], dateSerial(1920, 1, 1) + 100 + 854);
}

TEST(ItsReader, AbortSetsTheProgressBackToZero) {
  ReaderHarness h;
  TempFolder dir;
  ItsFile f{50};
  f.bars = itsDaily(50);
  h.onYield = [&] {
    if (h.yields == 5) AbortLoading() = true;
  };
  const ItsLoad got = load(dir, f, true);
  EXPECT_EQ(got.series.closeUBound(), 0);
  EXPECT_EQ(h.host().progressValue(), 0.0f);
  EXPECT_TRUE(h.reports().empty());
}

TEST(ItsReader, ShortAndBadHeaders) {
  ReaderHarness h;
  TempFolder dir;
  // 21 bytes is one short of the header.
  for (size_t size : {size_t{0}, size_t{21}}) {
    dir.write("SEC.ITS", std::string(size, '\0'));
    LoadRequest r = ReaderHarness::request(dir.path(), "SEC.ITS", "ITS");
    PriceSeries s;
    LoadFileITS(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
  }
  EXPECT_TRUE(h.reports().empty()) << "a file too short for its header has no record";

  // A count that is no number or beyond 32 bits fails as an overflow.
  for (float count : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e9f}) {
    ReaderHarness fresh;
    ItsFile f{count};
    f.bars = itsDaily(3);
    const ItsLoad got = load(dir, f);
    EXPECT_EQ(got.series.closeUBound(), 0);
    EXPECT_TRUE(fresh.reportedOnce("frmLoadWindow: LoadFileITS", 6)) << count;
  }
}

TEST(ItsReader, FileCheckRejectsQuietly) {
  // A check of our own: records 2, 5, 8, ... added up from seed 7.
  ItsFileCheck check;
  check.minimumRecords = 10;
  check.seed = 7;
  check.interval = 3;
  check.runningModulus = 100000;
  check.finalModulus = 977;
  RulesScope rules(ItsProducerRules{check, std::nullopt});
  // Works out the header's value independently of the reader. For ten bars, records 2, 5 and 8
  // give 7 + 2002 + 2008 + 2014 = 6031, and 6031 % 977 = 169. The step of 3 repeats
  // check.interval, so the two must change together.
  const auto checkValue = [&](const std::vector<ItsBar>& bars) {
    int64_t v = check.seed;
    for (size_t r = 2; r <= bars.size(); r += 3)
      v = std::llrint(static_cast<double>(v) + bars[r - 1].high + bars[r - 1].low) % check.runningModulus;
    return static_cast<float>(v % check.finalModulus);
  };

  ReaderHarness h;
  TempFolder dir;
  ItsFile good{40};
  good.bars = itsDaily(40);
  good.check = checkValue(good.bars);
  EXPECT_EQ(load(dir, good).series.closeUBound(), 40);

  // Differs from the good file in the check value alone, so nothing else can cause the rejection.
  ItsFile wrong = good;
  wrong.check = good.check + 1;
  EXPECT_EQ(load(dir, wrong, true).series.closeUBound(), 0);
  EXPECT_EQ(h.host().progressValue(), 0.0f);

  // Its check value is right; ten records fail because the count must exceed minimumRecords.
  ItsFile few{10};
  few.bars = itsDaily(10);
  few.check = checkValue(few.bars);
  EXPECT_EQ(load(dir, few).series.closeUBound(), 0) << "no more records than the minimum";
  EXPECT_TRUE(h.reports().empty());
}

TEST(ItsReader, RecordsInTheOtherOrderArePutBack) {
  ItsFieldOrder order;
  order.selects = [](int16_t day) { return day % 2 != 0; };
  // Indexed by open, high, low, close, each entry giving the place in the record counted from 0:
  // the open is at place 3.
  order.storedAt = {3, 2, 1, 0};  // close, low, high, open
  RulesScope rules(ItsProducerRules{std::nullopt, order});
  ReaderHarness h;
  TempFolder dir;
  ItsFile f{2};
  // Day 10 is even and stays as stored. Day 11 is odd, so its 106, 91, 111, 101 are read as close,
  // low, high, open.
  f.bars = {{10, 100, 110, 90, 105, 1}, {11, 106, 91, 111, 101, 1}};
  const PriceSeries s = load(dir, f).series;
  ASSERT_EQ(s.closeUBound(), 2);
  EXPECT_EQ(s.open[1], 100);
  EXPECT_EQ(s.high[1], 110);
  EXPECT_EQ(s.open[2], 101);
  EXPECT_EQ(s.high[2], 111);
  EXPECT_EQ(s.low[2], 91);
  EXPECT_EQ(s.close[2], 106);
}

}  // namespace
}  // namespace hv
