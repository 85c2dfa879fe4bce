/*
 * Builds small binary price files, loads them with LoadFileTC2000 and compares the resulting
 * series. Bars count from 1 and prices are held as integers of 1/10,000, so 12.5 becomes 125000.
 * The harness has to exist before the load, since it catches the error reports and progress values
 * that are checked afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::ReaderHarness;
using test::TempFolder;

struct TcBar {
  float date, high, low, close, volume, open;
};

// A data file: the header with the field count, then the bars, each padded
// with further fields to fieldCount x 4 bytes.
std::string tcFile(const std::vector<TcBar>& bars, int fieldCount = 6, std::string_view description = "IBM CORP") {
  // The header takes 22 + 4 + 1 + 21 = 48 bytes, with the field count at offset 26. The
  // description must not exceed 22 characters, or the unsigned subtraction wraps. Six fields are
  // written even when fieldCount is smaller, which gives the corrupt headers below.
  ByteWriter w;
  w.raw(description).raw(std::string(22 - description.size(), ' ')).zeros(4).u8(static_cast<uint8_t>(fieldCount)).zeros(21);
  for (const TcBar& b : bars) {
    w.mbf(b.date).mbf(b.high).mbf(b.low).mbf(b.close).mbf(b.volume).mbf(b.open);
    for (int f = 6; f < fieldCount; ++f) w.mbf(999999.0f);
  }
  return w.bytes();
}

PriceSeries load(LoadRequest& r, bool showProgress = false) {
  PriceSeries s;
  LoadFileTC2000(r, s, showProgress);
  return s;
}

TEST(Tc2000Reader, ReadsFieldsInTheirOrderWithoutRepair) {
  ReaderHarness h;
  TempFolder dir;
  std::filesystem::create_directory(dir.path() + "i");
  dir.write("i/ibm.ndx", tcFile({{990105.0f, 13.0f, 12.0f, 12.5f, 1234.5f, 12.25f},
                                 {990106.0f, 46340.0f, 46341.0f, 100000.0f, 1235.5f, 0.0f},
                                 {990107.0f, 1e-9f, 1.0f, 1.0f, 0.0f, 1.0f},
                                 {990108.0f, 214749.0f, 1158.18f, 3e9f, 1.0f, 8400.07f}},
                                7));
  // The names on disk are in lower case, so on a case-sensitive file system this loads only if the
  // reader matches folder and file without regard to case.
  LoadRequest r = ReaderHarness::request(dir.path() + "I/", "IBM.NDX", "TC");
  const PriceSeries s = load(r, true);
  ASSERT_EQ(s.closeUBound(), 4);
  EXPECT_EQ(s.dates[1], dateSerial(1999, 1, 5));
  EXPECT_EQ(s.dates[3], dateSerial(1999, 1, 7));
  EXPECT_EQ(s.high[1], 130000);
  EXPECT_EQ(s.low[1], 120000);
  EXPECT_EQ(s.close[1], 125000);
  EXPECT_EQ(s.open[1], 122500);
  // Halves round to the even number: 1234.5 gives 1234 and 1235.5 gives 1236.
  EXPECT_EQ(s.volume[1], 1234);
  EXPECT_EQ(s.volume[2], 1236);
  EXPECT_EQ(s.high[2], 463400000);
  EXPECT_EQ(s.low[2], 463410000) << "prices above 46,340 read as they are";
  EXPECT_EQ(s.close[2], 1000000000);
  EXPECT_EQ(s.open[2], 0) << "a missing price stays 0: no bar repair";
  EXPECT_EQ(s.high[3], 0) << "below 1E-08 is no price";
  // 214749 x 10,000 is 2,147,490,000, just above the 32-bit limit of 2,147,483,647.
  EXPECT_EQ(s.high[4], 0) << "beyond the 32-bit range is no price, not a failed load";
  EXPECT_EQ(s.close[4], 0);
  EXPECT_EQ(s.low[4], 11581800) << "the price as written";
  // The float nearest 8400.07 is 8400.0703125, which scaled directly would give 84000703. The
  // expected value needs the price brought back to its short decimal form first.
  EXPECT_EQ(s.open[4], 84000700);
  EXPECT_EQ(h.host().maxima, std::vector<float>{4});
  EXPECT_TRUE(h.reports().empty());
}

TEST(Tc2000Reader, StartDateSearchUsesTheFirstSixDigits) {
  ReaderHarness h;
  TempFolder dir;
  std::vector<TcBar> bars;
  // Months of 28 bars: i = 56 gives 990301, the 57th bar. The load starts at bar 51 (i = 50,
  // 990223), so the search may stop somewhat before the asked date.
  for (int i = 0; i < 100; ++i) {
    const float date = static_cast<float>(990100 + i / 28 * 100 + i % 28 + 1);
    bars.push_back({date, 2.0f, 1.0f, 1.5f, 10.0f, 1.25f});
  }
  dir.write("X.NDX", tcFile(bars) + std::string(10, '\1'));  // and a partial record
  LoadRequest r = ReaderHarness::request(dir.path(), "X.NDX", "TC");
  r[lr::FirstDate] = Variant::fromDate(dateSerial(1999, 3, 1));  // bar 57
  const PriceSeries s = load(r);
  ASSERT_EQ(s.closeUBound(), 50);
  EXPECT_EQ(s.dates[1], dateSerial(1999, 2, 23));
  EXPECT_EQ(s.dates[50], dateSerial(1999, 4, 16)) << "the partial record is no bar";
}

TEST(Tc2000Reader, CorruptHeadersAndPricesTakeTheErrorPath) {
  struct Case {
    const char* name;
    std::string file;
    int error;
  };
  const std::vector<TcBar> one = {{990105.0f, 13.0f, 12.0f, 12.5f, 100.0f, 12.25f}};
  // A bar needs six fields, so a count of 0 or 5 describes a record too short for one. The third
  // file keeps its field count but ends 8 bytes before the header does.
  const Case cases[] = {
      {"field count 0", tcFile(one, 0), err::InputPastEnd},
      {"field count 5", tcFile(one, 5), err::InputPastEnd},
      {"shorter than the header", tcFile(one).substr(0, 40), err::InputPastEnd},
  };
  for (const Case& c : cases) {
    // A new harness for each case, because reportedOnce counts the reports of the harness's whole
    // life.
    ReaderHarness h;
    TempFolder dir;
    dir.write("X.NDX", c.file);
    LoadRequest r = ReaderHarness::request(dir.path(), "X.NDX", "TC");
    EXPECT_EQ(load(r, true).closeUBound(), 0) << c.name;
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTC2000", c.error)) << c.name;
    EXPECT_EQ(h.host().values.back(), 0.0f) << c.name;
  }
}

}  // namespace
}  // namespace hv
