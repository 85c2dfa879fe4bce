/*
 * Loads comma-separated bar files with LoadFileTSL and checks both the series and the request,
 * since the reader can write to the request too. The line count in ListText2 decides the path: a
 * usable count limits the bars, otherwise the reader counts the records itself and fills in the
 * dates and the count. Further tests cover the repair of missing prices and the error path.
 */
#include <gtest/gtest.h>

#include "base/dates.h"
#include "base/runtime_error.h"
#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ReaderHarness;
using test::TempFolder;

// The request is returned along with the series because the reader may change it during the load.
struct TslLoad {
  PriceSeries series;
  LoadRequest request;
};

// The count is a Variant so that tests can pass text, an integer or nothing at all.
TslLoad load(const TempFolder& dir, const std::string& text, const Variant& lineCount, bool showProgress = false) {
  dir.write("xyz.ewo", text);
  TslLoad out{{}, ReaderHarness::request(dir.path(), "XYZ.EWO", "TSL")};
  out.request[lr::ListText2] = lineCount;
  LoadFileTSL(out.request, out.series, showProgress);
  return out;
}

// Three spellings of the same layout: plain fields, blanks around the date, and quotes around
// every field. Dates put the day first.
const std::string kThreeLines =
    "XYZ,15/03/1999,09:30,10.5,11,10,10.75,1200\r\n"
    "XYZ, 15/03/1999 ,09:35,10.75,11.25,10.5,11,800\r\n"
    "\"XYZ\",\"16/03/1999\",\"10:00\",\"11\",\"12\",\"10.5\",\"11.5\",\"1500\"\r\n";

TEST(TslReader, ReadsEveryFieldOfABar) {
  ReaderHarness h;
  TempFolder dir;
  const TslLoad l = load(dir, kThreeLines, Variant("3"), true);
  ASSERT_EQ(l.series.closeUBound(), 3);
  // Date and time share one number, with the time as the fraction of a day.
  EXPECT_EQ(l.series.dates[1], dateSerial(1999, 3, 15) + timeSerial(9, 30, 0));
  EXPECT_EQ(l.series.open[1], 105000);
  EXPECT_EQ(l.series.high[1], 110000);
  EXPECT_EQ(l.series.low[1], 100000);
  EXPECT_EQ(l.series.close[1], 107500);
  EXPECT_EQ(l.series.volume[1], 1200);
  EXPECT_EQ(l.series.dates[2], dateSerial(1999, 3, 15) + timeSerial(9, 35, 0));
  EXPECT_EQ(l.series.dates[3], dateSerial(1999, 3, 16) + timeSerial(10, 0, 0));
  EXPECT_EQ(l.series.low[3], 105000);
  EXPECT_EQ(h.host().maxima, std::vector<float>{3});
  EXPECT_EQ(h.host().values.back(), 0.0f);
  EXPECT_TRUE(h.reports().empty());
}

TEST(TslReader, TheListedCountLimitsTheBarsElseTheReaderCounts) {
  struct Case {
    const char* what;
    Variant lineCount;
    std::string text;
    int bars;
    bool counted;  // items 8, 9 and 14 set from the file
  };
  // The added line ends in a bare line feed while the others end in CR LF, so both endings occur
  // in one file.
  const std::string grown = kThreeLines + "XYZ,17/03/1999,09:30,1,1,1,1,1\n";
  // A listed count is an upper limit: 2 stops before the end of four lines, and 9 gives just the
  // three bars that exist. With 0, an empty value or "x" the reader counts for itself, and a
  // record cut off after its open is left out.
  const Case cases[] = {
      {"listed count below the lines", Variant("2"), grown, 2, false},
      {"file shrank since it was listed", Variant(int32_t{9}), kThreeLines, 3, false},
      {"count set to 0 by the file watch", Variant(int32_t{0}), grown, 4, true},
      {"empty count", Variant(), kThreeLines, 3, true},
      {"a count that is no number", Variant("x"), kThreeLines, 3, true},
      {"a last record cut short is no bar", Variant(), kThreeLines + "XYZ,18/03/1999,09:30,1", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderHarness h;
    TempFolder dir;
    const TslLoad l = load(dir, c.text, c.lineCount);
    ASSERT_EQ(l.series.closeUBound(), c.bars);
    // A date of 0 in the last bar would mean the series was left longer than what was read.
    EXPECT_NE(l.series.dates[c.bars], 0.0);
    if (c.counted) {
      EXPECT_EQ(CDate(l.request[lr::FirstDate]), dateSerial(1999, 3, 15));
      // Three bars end on 15 + 3 - 2 = 16 March and four on the 17th. In the cut-short case the
      // date is still the 16th, so the broken record of the 18th must not supply it.
      EXPECT_EQ(CDate(l.request[lr::LastDate]), dateSerial(1999, 3, 15 + c.bars - 2));
      EXPECT_EQ(CLng(l.request[lr::ListText2]), c.bars);
    }
    EXPECT_TRUE(h.reports().empty());
  }
}

TEST(TslReader, MissingPricesAreRepaired) {
  ReaderHarness h;
  TempFolder dir;
  // A price of 0 counts as missing. In the fourth row the open of 14 lies above the high of 12, so
  // the low filled in from it must end at 12, not 14.
  const TslLoad l = load(dir,
                         "A,01/02/2024,09:30,12,13,11,12.5,1\n"
                         "A,01/02/2024,09:31,0,13,12,13,1\n"
                         "A,01/02/2024,09:32,10,13,0,12,1\n"
                         "A,01/02/2024,09:33,14,12,0,0,1\n",
                         Variant());
  ASSERT_EQ(l.series.closeUBound(), 4);
  EXPECT_EQ(l.series.open[2], 125000);  // the close before it
  EXPECT_EQ(l.series.low[3], 100000);   // the open
  EXPECT_EQ(l.series.low[4], 120000);   // the open, lowered to the high
  // 01/02 is 1 February: the day comes first.
  EXPECT_EQ(l.series.dates[1], dateSerial(2024, 2, 1) + timeSerial(9, 30, 0));
}

TEST(TslReader, BadFilesAreReported) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    int error;
  };
  // A price of 300000 overflows once scaled by 10,000. The 24x case has a valid first line, so the
  // error comes from the date of the last one.
  const Case cases[] = {
      {"no file", nullptr, err::FileNotFound},
      {"a time that is no time", "A,01/02/2024,half past nine,1,1,1,1,1\n", err::TypeMismatch},
      {"a last date not ending in digits", "A,01/02/2024,09:30,1,1,1,1,1\nA,01/02/24x,09:30,1,1,1,1,1\n",
       err::TypeMismatch},
      {"a price beyond 32 bits", "A,01/02/2024,09:30,300000,1,1,1,1\n", err::Overflow},
      {"a first year beyond 32 bits", "A,01/02/9E99,09:30,1,1,1,1,1\n", err::Overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderHarness h;
    TempFolder dir;
    // With no text the folder stays empty, which makes the file-not-found case.
    if (c.text) dir.write("A.EWO", c.text);
    LoadRequest r = ReaderHarness::request(dir.path(), "A.EWO", "TSL");
    PriceSeries s;
    LoadFileTSL(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTSL", c.error));
  }
}

}  // namespace
}  // namespace hv
