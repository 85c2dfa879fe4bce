/*
 * Writes binary files of 16-byte records, loads them with LoadFileTT and checks the decoded bars.
 * The first record is a header whose price code tells how the stored integers become prices. The
 * tests cover that decoding, the search for a start date when the file ends in a partial record,
 * and the files that must be reported rather than loaded.
 */
#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::ReaderHarness;
using test::TempFolder;

// The values as they are stored, before the price code is applied. Only the low 24 bits of the
// volume reach the file.
struct TtBar {
  uint16_t day;
  int16_t open, high, low, close;
  uint32_t volume;
};

std::string ttFile(int16_t priceCode, const std::vector<TtBar>& bars) {
  ByteWriter w;
  w.i16(priceCode).zeros(14);
  // A record is 2 + 4 x 2 + 3 + 3 = 16 bytes. The closing letters are not zero, so a volume read
  // as four bytes instead of three would come out wrong.
  for (const TtBar& b : bars)
    w.i16(static_cast<int16_t>(b.day)).i16(b.open).i16(b.high).i16(b.low).i16(b.close).u24(b.volume).raw("ABC");
  return w.bytes();
}

PriceSeries load(LoadRequest& r, bool showProgress = false) {
  PriceSeries s;
  LoadFileTT(r, s, showProgress);
  return s;
}

TEST(TtReader, DecodesDaysPricesAndVolumes) {
  ReaderHarness h;
  TempFolder dir;
  // Under code -6 the last two digits are 64ths: 10532 is 105 32/64 = 105.5, held as 1055000. The
  // volume bytes are 1, 2, 3 from the lowest up, so 1 + 2 x 256 + 3 x 65536 = 197121.
  dir.write("acme.ttd", ttFile(-6, {{367, 10532, 10560, 10500, 10532, 0x030201}, {36526, 0, 0, 0, 10560, 5}}));
  LoadRequest r = ReaderHarness::request(dir.path(), "ACME.TTD", "TT");
  const PriceSeries s = load(r, true);
  ASSERT_EQ(s.closeUBound(), 2) << "a 48-byte file holds a header and two bars";
  EXPECT_EQ(s.dates[1], dateSerial(1901, 1, 1));
  EXPECT_EQ(s.dates[2], dateSerial(2000, 1, 1));
  EXPECT_EQ(s.close[1], 1055000);   // 105 32/64
  EXPECT_EQ(s.high[1], 1059375);    // 105 60/64
  EXPECT_EQ(s.volume[1], 197121);
  EXPECT_EQ(s.open[2], 1055000) << "repaired from the close before";
  EXPECT_EQ(s.close[2], 1059375);
  EXPECT_EQ(h.host().maxima, std::vector<float>{3}) << "the header counts in N";
  EXPECT_TRUE(h.reports().empty());

  // Day numbers above 32767 are unsigned; negative prices are prices.
  dir.write("NEG.TTD", ttFile(2, {{65535, -100, 100, -200, -100, 0}}));
  LoadRequest neg = ReaderHarness::request(dir.path(), "NEG.TTD", "TT");
  const PriceSeries n = load(neg);
  ASSERT_EQ(n.closeUBound(), 1);
  EXPECT_EQ(n.dates[1], 65535.0);
  EXPECT_EQ(n.close[1], -10000);
}

TEST(TtReader, APartialLastRecordIsNeverReadNorProbed) {
  ReaderHarness h;
  TempFolder dir;
  std::vector<TtBar> bars;
  for (int i = 0; i < 50; ++i) bars.push_back({static_cast<uint16_t>(40000 + i), 100, 110, 90, 105, 1});
  // The size is 16 + 800 + 8 = 824 bytes, or 51.5 records. The 0xFF filler would read as day
  // 65535, later than the date asked for, so a probe into it could mislead the search.
  dir.write("X.TTD", ttFile(0, bars) + std::string(8, '\xFF'));  // N = 51.5
  LoadRequest r = ReaderHarness::request(dir.path(), "X.TTD", "TT");
  r[lr::FirstDate] = Variant::fromDate(50000.0);  // after every bar: the probes run to record 51
  const PriceSeries s = load(r);
  EXPECT_TRUE(h.reports().empty());
  // Though the start date lies after the last bar, the load still returns the last 25 bars rather
  // than none.
  ASSERT_EQ(s.closeUBound(), 25);
  EXPECT_EQ(s.dates[1], 40025.0);
  EXPECT_EQ(s.dates[25], 40049.0);
}

TEST(TtReader, BadFilesTakeTheErrorPath) {
  struct Case {
    const char* name;
    std::string file;
    int error;
  };
  // The bar under code 7 is valid in itself, so only the code can cause that error.
  const Case cases[] = {
      {"empty file", "", err::InputPastEnd},
      {"unknown price code", ttFile(7, {{40000, 1, 1, 1, 1, 1}}), err::InvalidCall},
      {"price beyond 32 bits", ttFile(10, {{40000, 30000, 1, 1, 1, 1}}), err::Overflow},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    dir.write("X.TTD", c.file);
    LoadRequest r = ReaderHarness::request(dir.path(), "X.TTD", "TT");
    EXPECT_EQ(load(r, true).closeUBound(), 0) << c.name;
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTT", c.error)) << c.name;
  }
  ReaderHarness h;
  TempFolder dir;
  // Unlike the empty file above, a complete header without bars is a valid file: the series is
  // empty and nothing is reported.
  dir.write("H.TTD", ttFile(0, {}));
  LoadRequest r = ReaderHarness::request(dir.path(), "H.TTD", "TT");
  EXPECT_EQ(load(r).closeUBound(), 0) << "a header alone: no bar, no message";
  EXPECT_TRUE(h.reports().empty());
}

}  // namespace
}  // namespace hv
