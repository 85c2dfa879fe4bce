/*
 * Loads Omega 3.5 price files made by od35PriceFile through LoadFileOD35 and checks the bars, the
 * values the reader writes back into the request, the progress and the error reports. Prices come
 * out as whole numbers: the stored float times a divisor of 10000, which changes for the whole
 * load when the first bar does not fit 32 bits. Bars count from 1, and the last day named in the
 * header can end the reading before the file does.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/dates.h"
#include "base/runtime_error.h"
#include "omega35_fixtures.h"
#include "platform/settings_store.h"
#include "reader_harness.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::Od35Bar;
using test::ReaderHarness;
using test::TempFolder;

constexpr uint16_t kJan2_2024 = 45293;  // 2 January 2024

// Keeps the request beside the series because the reader stores PriceDivisor and NonDecimal in it.
struct Od35Load {
  PriceSeries series;
  LoadRequest request;
};

// The file is written in upper case and asked for in lower case, so a load through here also needs
// the name to be found without regard to case.
Od35Load load(const TempFolder& dir, const std::string& bytes, bool showProgress = false) {
  dir.write("A0000001.ORD", bytes);
  Od35Load out{{}, ReaderHarness::request(dir.path(), "a0000001.ord", "OD35")};
  LoadFileOD35(out.request, out.series, showProgress);
  return out;
}

TEST(Od35Reader, ReadsRecordsOfEitherSize) {
  // Codes 2 and 9 give 22-byte records, 1 and 5 give 26-byte ones. The header length depends on
  // the size too, so a wrong size would shift the bars from the first one on.
  for (const uint8_t code : {uint8_t{2}, uint8_t{1}, uint8_t{9}, uint8_t{5}}) {
    SCOPED_TRACE(static_cast<int>(code));
    ReaderHarness h;
    TempFolder dir;
    const Od35Load l = load(dir, test::od35PriceFile(code, kJan2_2024 + 2, test::od35Daily(3, kJan2_2024)), true);
    ASSERT_EQ(l.series.closeUBound(), 3);
    EXPECT_EQ(l.series.dates[1], dateSerial(2024, 1, 2));
    EXPECT_EQ(l.series.dates[3], dateSerial(2024, 1, 4));
    EXPECT_EQ(l.series.open[1], 12500);
    EXPECT_EQ(l.series.high[2], 32500);
    EXPECT_EQ(l.series.low[3], 27500);
    EXPECT_EQ(l.series.close[3], 37500);
    EXPECT_EQ(l.series.volume[3], 300);
    EXPECT_EQ(CLng(l.request[lr::PriceDivisor]), 10000);
    EXPECT_EQ(CStr(l.request[lr::NonDecimal]), "0");
    EXPECT_EQ(h.host().maxima, std::vector<float>{3});
    EXPECT_EQ(h.host().values, (std::vector<float>{0, 1, 2, 3, 0}));
    EXPECT_TRUE(h.reports().empty());
  }
}

TEST(Od35Reader, ReadingEndsAtTheLastDayOrTheLastWholeRecord) {
  struct Case {
    const char* what;
    uint16_t lastDay;
    size_t cut;  // bytes taken off the end of five records
    int bars;
  };
  const Case cases[] = {
      {"the header's last day at record 2", kJan2_2024 + 1, 0, 2},
      {"a last day no record carries", 1000, 0, 5},
      {"no bar made up past a cut-short record", 1000, 10, 4},
      {"a last day in the cut-short record", kJan2_2024 + 4, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderHarness h;
    TempFolder dir;
    std::string bytes = test::od35PriceFile(2, c.lastDay, test::od35Daily(5, kJan2_2024));
    // Taking 10 bytes off the last 22-byte record leaves 12 of it, so four whole bars remain.
    bytes.resize(bytes.size() - c.cut);
    const Od35Load l = load(dir, bytes);
    ASSERT_EQ(l.series.closeUBound(), c.bars);
    EXPECT_EQ(l.series.dates[c.bars], kJan2_2024 + c.bars - 1.0);
    EXPECT_TRUE(h.reports().empty());
  }
}

// Bar 1 holds zero, a negative price, a huge one and NaN, and each becomes 0 without changing the
// divisor: bar 2's 1.5 is still 15000. NaN fails every ordered comparison, so a range check must
// be written in a way that refuses it.
TEST(Od35Reader, PricesOutsideTheirRangeBecomeZeroAndVolumesStayAsStored) {
  ReaderHarness h;
  TempFolder dir;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Od35Load l = load(dir, test::od35PriceFile(2, 0, {{kJan2_2024, 0.0f, -5.0f, 200000000.0f, nan, -7},
                                                         {kJan2_2024 + 1, 1e-9f, 1e-8f, 1.5f, 2.0f, 2147483647}}));
  ASSERT_EQ(l.series.closeUBound(), 2);
  EXPECT_EQ(l.series.open[1], 0);
  EXPECT_EQ(l.series.high[1], 0);
  EXPECT_EQ(l.series.low[1], 0);
  EXPECT_EQ(l.series.close[1], 0);
  EXPECT_EQ(l.series.volume[1], -7);
  EXPECT_EQ(l.series.open[2], 0);
  EXPECT_EQ(l.series.high[2], 0);  // 1e-8 x 10000 rounds to 0
  EXPECT_EQ(l.series.low[2], 15000);
  EXPECT_EQ(l.series.volume[2], 2147483647);
}

// 300000 x 10000 is 3000000000, above the 32-bit limit of 2147483647, so the divisor drops to
// 1000, and bar 2 is scaled by it as well.
TEST(Od35Reader, AFirstBarTooLargeGrowsTheDivisorForTheWholeLoad) {
  ReaderHarness h;
  TempFolder dir;
  const Od35Load l = load(dir, test::od35PriceFile(2, 0, {{kJan2_2024, 300000.0f, 300001.0f, 299999.5f, 300000.5f, 1},
                                                         {kJan2_2024 + 1, 12.3456f, 13, 12, 12.5f, 1}}));
  ASSERT_EQ(l.series.closeUBound(), 2);
  EXPECT_EQ(l.series.open[1], 300000000);
  EXPECT_EQ(l.series.low[1], 299999500);
  EXPECT_EQ(l.series.open[2], 123456 / 10 + 1);  // 12.3456 x 1000, rounded
  EXPECT_EQ(l.series.close[2], 12500);
  EXPECT_EQ(CLng(l.request[lr::PriceDivisor]), 1000);
}

TEST(Od35Reader, ALaterBarTooLargeTakesThePreviousBarsMagnitudeOnce) {
  ReaderHarness h;
  TempFolder dir;
  // Bar 2's open (500,000) does not fit: it is read as 50, the magnitude of
  // bar 1's 10; its low has no previous price above 0 and becomes 0. Bar
  // 3's high does not fit even then (bar 2's has ten digits) and becomes 0
  // instead of being retried without end.
  const Od35Load l = load(dir, test::od35PriceFile(2, 0, {{kJan2_2024, 10, 11, 0, 10, 1},
                                                         {kJan2_2024 + 1, 500000, 200000, 400000, 10, 1},
                                                         {kJan2_2024 + 2, 10, 300000, 9, 10, 1}}));
  ASSERT_EQ(l.series.closeUBound(), 3);
  // This is 50 x 10000, not the raw price of 500000. The high of 200000 needs no such change,
  // since 200000 x 10000 = 2000000000 still fits.
  EXPECT_EQ(l.series.open[2], 500000);
  EXPECT_EQ(l.series.high[2], 2000000000);
  EXPECT_EQ(l.series.low[2], 0);
  EXPECT_EQ(l.series.high[3], 0);
  EXPECT_EQ(l.series.low[3], 90000);
  EXPECT_EQ(CLng(l.request[lr::PriceDivisor]), 10000);
}

TEST(Od35Reader, DayNumbersTakeTheirCenturyFromThePivot) {
  struct Case {
    uint16_t day;
    const char* pivot;
    DateTime expected;
  };
  // The two-digit year decides: 79 is not below a pivot of 30 and becomes 1979, but it is below 80
  // and becomes 2079. Day numbers above 32767 also need the stored 16 bits to be read as unsigned.
  const Case cases[] = {
      {0, "30", dateSerial(1999, 12, 30)},
      {65535, "30", dateSerial(1979, 6, 4)},
      {65535, "80", dateSerial(2079, 6, 4)},
      {kJan2_2024, "30", dateSerial(2024, 1, 2)},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    SaveSetting("File", "y2k", c.pivot);
    TempFolder dir;
    const Od35Load l = load(dir, test::od35PriceFile(2, c.day, {{c.day, 1, 1, 1, 1, 1}}));
    ASSERT_EQ(l.series.closeUBound(), 1);
    EXPECT_EQ(l.series.dates[1], c.expected) << c.day << " " << c.pivot;
  }
}

TEST(Od35Reader, MissingOrCutShortFilesAreReported) {
  struct Case {
    const char* what;
    std::string bytes;
    int error;  // 0: the empty series without a report
  };
  const std::string full = test::od35PriceFile(2, 0, test::od35Daily(1, kJan2_2024));
  // The header for code 2 takes 147 + 22 = 169 bytes, so 100 bytes end inside it and raise an
  // error, while exactly 169 bytes are a complete file without bars.
  const Case cases[] = {
      {"no file", "", err::FileNotFound},
      {"shorter than the header", full.substr(0, 100), err::InputPastEnd},
      {"a header and no record", full.substr(0, 169), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderHarness h;
    TempFolder dir;
    if (!c.bytes.empty()) dir.write("A0000001.ORD", c.bytes);
    LoadRequest r = ReaderHarness::request(dir.path(), "A0000001.ORD", "OD35");
    PriceSeries s;
    LoadFileOD35(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(h.host().progressValue(), 0.0f);
    if (c.error) EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileOD35", c.error));
    else EXPECT_TRUE(h.reports().empty());
  }
}

}  // namespace
}  // namespace hv
