/*
 * Checks LoadFileKR, and LoadFileBR on the same record layout, by loading files built with
 * krRecord and krDaily and comparing dates, prices, volumes, progress and reported errors. Prices
 * in the series are whole ten-thousandths, so 10.0 is stored as 100000, and bars are counted from
 * index 1. ReaderHarness provides the request, the yield hook and the list of reports. The largest
 * test loads the same file by the reader's slow and fast ways and expects equal bars.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/decoders.h"
#include "platform/yield.h"
#include "readers/readers.h"
#include "support/same_bars.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::KrBar;
using test::krDaily;
using test::krRecord;
using test::ReaderHarness;
using test::TempFolder;

// Day 1 is 1 January 1983 itself, hence the day - 1.
DateTime krDate(int day) { return dateSerial(1983, 1, 1) + (day - 1); }

// The request is taken by reference because the reader may change it: a test below finds its text
// end date turned into a date.
PriceSeries load(LoadRequest& r, bool showProgress = false, ReaderFn reader = LoadFileKR) {
  PriceSeries s;
  reader(r, s, showProgress);
  return s;
}

TEST(KrReader, ReadsEveryWholeRecordInFileOrder) {
  ReaderHarness h;
  TempFolder dir;
  // Half a record of 13 bytes at the end must be left out.
  dir.write("ACME.PRO", krDaily(100) + std::string(13, '\x7F'));
  LoadRequest r = ReaderHarness::request(dir.path(), "ACME.PRO");
  const PriceSeries s = load(r, true);
  ASSERT_EQ(s.closeUBound(), 100);
  // One more than the bars, as index 0 holds none.
  ASSERT_EQ(s.dates.size(), 101u);
  EXPECT_EQ(s.dates[1], krDate(1));
  EXPECT_EQ(s.dates[100], krDate(100));
  EXPECT_EQ(s.open[1], 100000);
  EXPECT_EQ(s.high[1], 110000);
  EXPECT_EQ(s.low[1], 90000);
  EXPECT_EQ(s.close[1], 105000);
  EXPECT_EQ(s.volume[1], 1000);
  // Repeats krDaily's arithmetic in single precision, so both sides round alike.
  EXPECT_EQ(s.close[100], fixedPrice(10.0f + 0.01f * 99 + 0.5f));
  EXPECT_EQ(s.volume[100], 1099);
  EXPECT_EQ(h.host().maxima, std::vector<float>{100});
  EXPECT_EQ(h.host().values.front(), 0.0f);
  EXPECT_EQ(h.host().values.back(), 0.0f);
  // 100 records account for 100 values; the other two are the zeros at the start and the end.
  EXPECT_EQ(h.host().values.size(), 102u);
  EXPECT_EQ(h.yields, 100);
  EXPECT_TRUE(h.reports().empty());
}

TEST(KrReader, DecodesDayNumbersPricesAndVolumes) {
  ReaderHarness h;
  TempFolder dir;
  ByteWriter w;
  krRecord(w, {1, 12.0f, 12.5f, 11.5f, 12.345f, 1234.5f});
  // 0.00004 is 0.4 of a ten-thousandth and rounds to 0, which sets off the repair checked at the
  // end. Day 5845 is 5844 days after the first: 16 years with four leap days.
  krRecord(w, {5845, 0.00004f, 13.0f, 12.0f, 12.5f, 1235.5f});
  // Day 0 would be 31 December 1982, so -1 is the day before. The next two records take the ends
  // of the 16-bit range.
  krRecord(w, {-1, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  krRecord(w, {-32768, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  krRecord(w, {32767, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f});
  dir.write("a.krv", w.bytes());
  LoadRequest r = ReaderHarness::request(dir.path(), "A.KRV", "BR");
  const PriceSeries s = load(r, false, LoadFileBR);
  ASSERT_EQ(s.closeUBound(), 5);
  EXPECT_EQ(s.dates[1], dateSerial(1983, 1, 1));
  EXPECT_EQ(s.dates[2], dateSerial(1999, 1, 1));
  EXPECT_EQ(s.dates[3], dateSerial(1982, 12, 30));
  EXPECT_EQ(s.dates[4], dateSerial(1893, 4, 13));
  EXPECT_EQ(s.dates[5], dateSerial(2072, 9, 16));
  EXPECT_EQ(s.close[1], 123450);
  // Halves go to the even neighbour: 1234.5 down to 1234, 1235.5 up to 1236.
  EXPECT_EQ(s.volume[1], 1234);
  EXPECT_EQ(s.volume[2], 1236);
  EXPECT_EQ(s.open[2], 123450) << "an open that rounds to 0 takes the previous close";
}

TEST(KrReader, ShippedSamplePricesComeBackAsWritten) {
  // GLDX trades above 1,000 with two decimals: every price is a whole number
  // of hundredths, so the series keeps a divisor of 100, never 10000.
  ReaderHarness h;
  LoadRequest r = ReaderHarness::request(std::string(HALVANE_RESOURCE_DIR) + "/Samples/", "GLDX.PRO");
  const PriceSeries s = load(r);
  ASSERT_EQ(s.closeUBound(), 2200);
  int above1000 = 0;
  for (int k = 1; k <= s.closeUBound(); ++k) {
    for (int32_t p : {s.open[k], s.high[k], s.low[k], s.close[k]}) {
      // Two decimals at a scale of 10000 always leave two zeros at the end. A price taken straight
      // from its single would give 11950699 for 1195.07 and fail here.
      ASSERT_EQ(p % 100, 0) << "bar " << k << ": " << p;
      above1000 += p > 10000000;
    }
  }
  // Makes sure the sample really has many prices above 1,000, where singles are coarse enough to
  // matter. It counts single prices, up to four a bar.
  EXPECT_GT(above1000, 1000);
  EXPECT_EQ(s.open[1], 12184900);
  EXPECT_EQ(s.close[2], 11950700) << "1195.07 as written, not 1195.0699 (the single is 1195.069946...)";
  EXPECT_EQ(s.open[5], 11993200) << "1199.32, not 1199.3199";
  EXPECT_TRUE(h.reports().empty());
}

TEST(KrReader, FourRecordsAtOnceGiveWhatOneAtATimeGives) {
  // Loaded quietly (no progress, no yield) the reader takes four records at
  // a time, and long files in parts at once; with progress shown, one at a
  // time. Prices above 1024, of five decimals, ending in half a
  // ten-thousandth, negative and zero (bars repaired) come out the same both
  // ways, and each as one price alone. The long file has them in its first
  // records only, and zero prices (which four at a time can take) dense
  // enough to meet every part's first and last bars.
  const float odd[] = {1158.18f, 20.123456f, 0.03125f, -3.5f, 0.0f, 0.00004f, 99999.99f, 512.07f};
  // Volumes ending in a half, the largest singles either side of 2^23, and
  // the ends of the 32-bit range.
  const float volumes[] = {1234.5f, 1235.5f, 8388607.5f, 16777215.0f, 2147483520.0f, -2147483648.0f};
  // Both counts leave three records over after the groups of four, so the remainder is tested too.
  // 90003 is the long file that is read in parts.
  for (const int records : {1003, 90003}) {
    ByteWriter w;
    for (int i = 0; i < records; ++i) {
      const float p = 10.0f + 0.01f * static_cast<float>(i % 700);
      // The remainder by 30000 keeps the day within 16 bits.
      KrBar b{static_cast<int16_t>(1 + i % 30000), p, p + 0.5f, p - 0.5f, p + 0.25f, 100.0f + static_cast<float>(i % 5000)};
      if (i < 1003 && i % 7 == 3) b.high = odd[i % 8];
      if (i < 1003 && i % 11 == 5) b.close = odd[(i / 11) % 8];
      if (i % 13 == 6) b.open = 0.0f;
      if (i < 1003 && i % 19 == 2) b.volume = volumes[(i / 19) % 6];
      if (records > 1003 && i % 5 == 1) b.close = 0.0f;
      if (records > 1003 && i % 9 == 4) b.low = 0.0f;
      krRecord(w, b);
    }
    TempFolder dir;
    dir.write("MIX.PRO", w.bytes());
    ReaderHarness h;
    LoadRequest shown = ReaderHarness::request(dir.path(), "MIX.PRO");
    const PriceSeries one = load(shown, true);
    // An installed yield would keep the reader on one record at a time, so the harness's own is
    // taken out for the quiet load.
    const std::function<void()> harnessYield = installYield({});
    LoadRequest quiet = ReaderHarness::request(dir.path(), "MIX.PRO");
    const PriceSeries four = load(quiet, false);
    // Put back before the ASSERT below, which leaves the test when it fails.
    installYield(harnessYield);
    ASSERT_EQ(one.closeUBound(), records);
    EXPECT_TRUE(test::sameBars(four, one)) << records;
    // These expected values tie the one-at-a-time result to known prices, so that two equally
    // wrong loads cannot pass. Bar 4 is i = 3, where i % 7 == 3 picks odd[3] = -3.5; bar 6 is i =
    // 5, whose close is odd[0].
    EXPECT_EQ(one.high[4], fixedPriceOfSingle(odd[3]));
    EXPECT_EQ(one.close[6], fixedPriceOfSingle(odd[0]));
    EXPECT_EQ(one.open[7], one.close[6]) << "a zero open takes the previous close";
    EXPECT_EQ(one.volume[3], 1234);
    // Bar 22 is i = 21: 21 % 19 == 2 and 21 / 19 = 1, so its volume is 1235.5.
    EXPECT_EQ(one.volume[22], 1236);
    EXPECT_TRUE(h.reports().empty());
  }

  // A damaged record (NaN bytes) fails the load the same way both ways, in
  // a short file and near the end of a long one.
  for (const int records : {9, 90000}) {
    ByteWriter bad;
    for (int i = 0; i < records; ++i)
      krRecord(bad, {static_cast<int16_t>(1 + i % 30000), 1.0f, i == records - 3 ? NAN : 1.0f, 1.0f, 1.0f, 0.0f});
    TempFolder dir;
    dir.write("BAD.PRO", bad.bytes());
    ReaderHarness h;
    const std::function<void()> harnessYield = installYield({});
    LoadRequest damaged = ReaderHarness::request(dir.path(), "BAD.PRO");
    EXPECT_EQ(load(damaged, false).closeUBound(), 0) << records;
    installYield(harnessYield);
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileKR", 6)) << records;
  }
}

TEST(KrReader, BarCountStartsNearTheEnd) {
  ReaderHarness h;
  TempFolder dir;
  dir.write("X.PRO", krDaily(1000));
  LoadRequest r = ReaderHarness::request(dir.path(), "X.PRO");
  r[lr::BarsToLoad] = "50";
  r[lr::LastDate] = Variant::fromDate(krDate(10));  // ignored with a bar count
  const PriceSeries s = load(r);
  // Ten more than the 50 asked for: records 941 to 1000.
  ASSERT_EQ(s.closeUBound(), 60);
  EXPECT_EQ(s.dates[1], krDate(941));
  EXPECT_EQ(s.dates[60], krDate(1000));
}

TEST(KrReader, StartAndEndDatesBoundTheRecordsRead) {
  ReaderHarness h;
  TempFolder dir;
  dir.write("X.PRO", krDaily(1000));
  LoadRequest r = ReaderHarness::request(dir.path(), "X.PRO");
  // Reading starts 24 days ahead of the date asked for, at day 476.
  r[lr::FirstDate] = Variant::fromDate(krDate(500));
  // Given as text on purpose; the last check expects the reader to have replaced it with a date.
  r[lr::LastDate] = formatDate(krDate(600));
  const PriceSeries s = load(r);
  ASSERT_GT(s.closeUBound(), 0);
  EXPECT_EQ(s.dates[1], krDate(476));
  EXPECT_EQ(s.dates[s.closeUBound()], krDate(602)) << "bars up to E + 2 are stored";
  EXPECT_TRUE(r[lr::LastDate].isDate());
}

TEST(KrReader, NoWholeRecordGivesTheEmptySeriesQuietly) {
  ReaderHarness h;
  TempFolder dir;
  // 25 bytes is one short of a record.
  for (size_t size : {size_t{0}, size_t{25}}) {
    dir.write("S.PRO", std::string(size, '\1'));
    LoadRequest r = ReaderHarness::request(dir.path(), "S.PRO");
    EXPECT_EQ(load(r, true).closeUBound(), 0) << size;
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST(KrReader, FailuresAreReportedUnderTheReadersTraceName) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    const char* requested;
    ReaderFn reader;
    const char* trace;
    int error;
  };
  ByteWriter big, nan;
  // The close is about 429496.73; times 10000 it passes 2147483647, the largest 32-bit value.
  krRecord(big, {1, 1.0f, 1.0f, 1.0f, 214748.3648f * 2, 0.0f});
  krRecord(nan, {1, 1.0f, 1.0f, 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()});
  const Case cases[] = {
      {"missing file", "", "GONE.PRO", LoadFileKR, "frmLoadWindow: LoadFileKR", 53},
      {"missing Bridge file", "", "GONE.KRV", LoadFileBR, "frmLoadWindow: LoadFileBR", 53},
      {"price beyond 32 bits", big.bytes(), "BIG.PRO", LoadFileKR, "frmLoadWindow: LoadFileKR", 6},
      {"volume not a number", nan.bytes(), "NAN.PRO", LoadFileKR, "frmLoadWindow: LoadFileKR", 6},
      {"a name that leaves the folder", "", "../X.PRO", LoadFileKR, "frmLoadWindow: LoadFileKR", 52},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so reportedOnce counts that case's report alone.
    ReaderHarness h;
    TempFolder dir;
    if (!c.file.empty()) dir.write(c.requested, c.file);
    LoadRequest r = ReaderHarness::request(dir.path(), c.requested);
    const PriceSeries s = load(r, true, c.reader);
    EXPECT_EQ(s.closeUBound(), 0) << c.name;
    EXPECT_TRUE(h.reportedOnce(c.trace, c.error)) << c.name;
    EXPECT_EQ(h.host().progressValue(), 0.0f) << c.name;
  }
}

TEST(KrReader, AbortWhileLoadingLeavesTheEmptySeries) {
  ReaderHarness h;
  TempFolder dir;
  dir.write("X.PRO", krDaily(50));
  h.onYield = [&] {
    if (h.yields == 3) AbortLoading() = true;
  };
  LoadRequest r = ReaderHarness::request(dir.path(), "X.PRO");
  const PriceSeries s = load(r, true);
  EXPECT_EQ(s.closeUBound(), 0);
  // Only the unused index 0 is left; the bars read before the abort are gone.
  EXPECT_EQ(s.open.size(), 1u);
  EXPECT_TRUE(h.reports().empty());
  EXPECT_EQ(h.host().progressValue(), 3.0f) << "an abort leaves the progress bar as it is";
}

}  // namespace
}  // namespace hv
