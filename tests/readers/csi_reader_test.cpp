#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fixture_writer.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "data/price_divisor.h"
#include "reader_harness.h"
#include "readers/csi_reader.h"
#include "readers/readers.h"
#include "support/run_time_error.h"
#include "support/same_bars.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::ReaderHarness;
using test::TempFolder;

struct CsiBar {
  float date;           // YYMMDD as stored
  uint32_t o, h, l, c;  // 18-bit stored prices
  uint32_t volumeA = 0, volumeB = 0;
  uint8_t flag = 0;
};

void csiRecord(ByteWriter& w, const CsiBar& b) {
  const uint32_t p[4] = {b.o, b.h, b.l, b.c};
  w.mbf(b.date).u8(b.flag);
  for (uint32_t v : p) w.i16(static_cast<int16_t>(v & 0xFFFF));
  w.zeros(4).u24(b.volumeA).zeros(3).u24(b.volumeB).zeros(3);
  uint8_t high = 0;
  for (int f = 0; f < 4; ++f) high = static_cast<uint8_t>(high | (((p[f] >> 16) & 3) << (6 - 2 * f)));
  w.u8(high).zeros(2);
}

// A data file whose header announces `announced` records (default: the bars).
std::string csiFile(const std::vector<CsiBar>& bars, float announced = -1) {
  ByteWriter w;
  w.zeros(4).mbf(announced < 0 ? static_cast<float>(bars.size()) + 1 : announced + 1).zeros(24);
  for (const CsiBar& b : bars) csiRecord(w, b);
  return w.bytes();
}

// Daily bars from 2 January 1995 (as stored dates 950102 on, no carrying
// beyond each month's days is needed for these tests).
std::vector<CsiBar> csiDaily(int n) {
  std::vector<CsiBar> bars;
  for (int i = 0; i < n; ++i) {
    const int day = i % 28 + 1, month = i / 28 % 12 + 1, year = 95 + i / 336;
    const auto p = static_cast<uint32_t>(1000 + i);
    bars.push_back({static_cast<float>(year % 100 * 10000 + month * 100 + day), p, p + 10, p - 10, p + 5, 100, 1});
  }
  return bars;
}

LoadRequest csiRequest(const TempFolder& dir, const char* file, const char* unitCode, const char* name = "WHEAT") {
  LoadRequest r = ReaderHarness::request(dir.path(), file, "CSI");
  r[lr::ListText1] = unitCode;
  r[lr::SecurityName] = name;
  return r;
}

TEST(CsiReader, ReadsBarsPassesOverFlaggedRecordsAndNotesTheFraction) {
  ReaderHarness h;
  TempFolder dir;
  dir.write("f012.dta", csiFile({
                            {990105.0f, 10532, 10600, 10500, 10516, 0xFFFFFF, 1},
                            {990106.0f, 0, 0, 0, 0, 5, 5, 9},  // not a bar
                            {1000107.0f, 0, 10700, 0, 10600, 7, 0},
                            {990108.0f, 0x30000, 0x20000, 0x10000, 10532, 0, 0},
                        }));
  LoadRequest r = csiRequest(dir, "F012.DTA", "-4");
  PriceSeries s;
  LoadFileCSI(r, s, true);
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(s.dates[1], dateSerial(1999, 1, 5));
  EXPECT_EQ(s.dates[2], dateSerial(2000, 1, 7)) << "the seventh digit is dropped; the pivot gives the century";
  EXPECT_EQ(s.volume[1], 16777216);
  EXPECT_EQ(s.volume[2], 7);
  EXPECT_EQ(s.open[1], 105500000);   // 105 32/64
  EXPECT_EQ(s.close[1], 105250000);  // 105 16/64
  EXPECT_EQ(s.open[2], s.close[1]) << "a price of 0 is repaired from the bar before";
  EXPECT_EQ(s.low[2], s.open[2]);
  EXPECT_EQ(s.open[3], DecodeCSIPrice(-4, 0x30000 * 10000));
  EXPECT_EQ(s.high[3], DecodeCSIPrice(-4, 0x20000 * 10000));
  EXPECT_EQ(s.low[3], DecodeCSIPrice(-4, 0x10000 * 10000));
  EXPECT_EQ(GetSetting("NonDecimal", "WHEAT"), "64");
  // Progress follows the bars stored, not the records: 0, 1, 2, 3, then 0.
  EXPECT_EQ(h.host().maxima, std::vector<float>{4});
  EXPECT_EQ(h.host().values, (std::vector<float>{0, 1, 2, 3, 0}));
  EXPECT_EQ(h.yields, 4) << "one yield per record, passed-over ones included";
  EXPECT_TRUE(h.reports().empty());
}

TEST(CsiReader, QuietLoadsGiveWhatRecordByRecordLoadsGive) {
  // With no progress, no yield and no end date the reader passes over
  // flagged records without the per-record steps and reuses the month's
  // dates, and reads long files in parts at once; the bars must be those of
  // a load with progress shown. Dates of five, six and seven digits, days
  // past the month's end, flagged records and zero prices (repaired) are
  // mixed in; the long file also has a long stretch of flagged records (a
  // part with no bar) and zero prices dense enough to meet every part's
  // first and last bars.
  for (const int n : {3000, 90000}) {
    std::vector<CsiBar> bars = csiDaily(n);
    for (size_t i = 0; i < bars.size(); ++i) {
      if (i % 17 == 3) bars[i].flag = 9;
      if (i % 23 == 7) bars[i].o = 0;
      if (i % 29 == 11) bars[i].date = 1000000.0f + bars[i].date;
      if (i % 31 == 13) bars[i].date = static_cast<float>(50100 + i % 40);  // 05/01 and days beyond
      if (i % 37 == 17) bars[i].date = 991231.5f;  // no whole number
      if (n > 3000) {
        if (i >= 30000 && i < 52000) bars[i].flag = 9;
        if (i % 5 == 1) bars[i].c = 0;
        if (i % 7 == 2) bars[i].h = 0;
        if (i % 4 == 3) bars[i].l = 0;
      }
    }
    TempFolder dir;
    dir.write("F001.DTA", csiFile(bars));
    ReaderHarness h;
    LoadRequest shownRequest = csiRequest(dir, "F001.DTA", "-2");
    PriceSeries shown, quiet;
    LoadFileCSI(shownRequest, shown, true);
    const std::function<void()> harnessYield = installYield({});
    LoadRequest quietRequest = csiRequest(dir, "F001.DTA", "-2");
    LoadFileCSI(quietRequest, quiet, false);
    installYield(harnessYield);
    ASSERT_GT(shown.closeUBound(), n * 5 / 8) << n;
    EXPECT_TRUE(test::sameBars(quiet, shown)) << n;
    EXPECT_EQ(shown.dates[1], dateSerial(1995, 1, 1)) << n;
    EXPECT_TRUE(h.reports().empty()) << n;
  }
}

TEST(CsiReader, AQuietLoadInPartsReportsABadPriceNearTheEnd) {
  std::vector<CsiBar> bars = csiDaily(90000);
  bars[89990].h = 214749;  // beyond 32 bits once scaled
  TempFolder dir;
  dir.write("F001.DTA", csiFile(bars));
  ReaderHarness h;
  const std::function<void()> harnessYield = installYield({});
  LoadRequest r = csiRequest(dir, "F001.DTA", "2");
  PriceSeries s;
  LoadFileCSI(r, s, false);
  installYield(harnessYield);
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileCSI", err::Overflow));
}

TEST(CsiReader, TheFractionNotedForANameWithSeparatorsIsTheOneTheSelectionFinds) {
  for (const char* name : {"EUR/USD", "T-BOND 8%", "A\\B"}) {
    ReaderHarness h;
    TempFolder dir;
    dir.write("F001.DTA", csiFile(csiDaily(3)));
    LoadRequest r = csiRequest(dir, "F001.DTA", "-3", name);
    PriceSeries s;
    LoadFileCSI(r, s, false);
    ASSERT_EQ(s.closeUBound(), 3) << name;
    EXPECT_EQ(NonDecimalSetting(name), "32") << name;
  }
}

TEST(CsiReader, DecodesEachUnitCode) {
  struct Case {
    int32_t code, stored, out;
  };
  const Case cases[] = {
      {-4, 10532, 105500000}, {-3, 10516, 10550000},  {-2, 10508, 1055000}, {-1, 1054, 105500},
      {-1, 1050, 105000},     {0, 10532, 105320000},  {2, 10532, 105320000},  {-5, 10532, 0},
      {-4, 100, 1000000},     {-4, 63, 984375},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCSIPrice(c.code, c.stored * 10000), c.out) << c.code << " " << c.stored;
  // 2147 48/64 x 10^6 leaves the 32-bit range.
  EXPECT_EQ(errorOf([] { DecodeCSIPrice(-4, 214748 * 10000); }), err::Overflow);
}

TEST(CsiReader, StoredPriceDecoderAgreesWithTheScaledRoute) {
  // Every stored price that fits under every kind of unit code: the value,
  // or error 6 where the scaled route raises it.
  const auto scaledRoute = [](int32_t code, uint32_t stored) -> int64_t {
    if (stored > 214748) return -1;  // stored x 10000 leaves 32 bits
    const auto scaled = static_cast<int32_t>(stored * 10000);
    if (scaled < 1) return 0;
    return errorOf([&] { DecodeCSIPrice(code, scaled); }) == err::Overflow ? -1 : DecodeCSIPrice(code, scaled);
  };
  for (int32_t code : {-6, -5, -4, -3, -2, -1, 0, 1, 2}) {
    const CsiStoredPrice priceOf(code);
    // Above 214748 every one raises; a few of them stand for the rest.
    for (uint32_t stored = 0; stored < (1u << 18); stored = stored < 214760 ? stored + 1 : stored * 2 + 1) {
      const int64_t expected = scaledRoute(code, stored);
      const int64_t got = expected < 0 ? (errorOf([&] { priceOf(stored); }) == err::Overflow ? -1 : -2) : priceOf(stored);
      if (got != expected) {
        ADD_FAILURE() << code << " " << stored << ": " << got << " against " << expected;
        break;
      }
    }
  }
}

TEST(CsiReader, StartDateSearchAndEndDateStopReadTheStoredDates) {
  ReaderHarness h;
  TempFolder dir;
  std::vector<CsiBar> bars = csiDaily(200);
  for (size_t i = 0; i < bars.size(); i += 7) bars[i].date += 1000000;  // a seventh digit now and then
  dir.write("F001.DTA", csiFile(bars));
  LoadRequest r = csiRequest(dir, "F001.DTA", "2");
  r[lr::FirstDate] = Variant::fromDate(dateSerial(1995, 3, 1));  // bar 57
  r[lr::LastDate] = Variant::fromDate(dateSerial(1995, 4, 10));  // bar 94
  PriceSeries s;
  LoadFileCSI(r, s, false);
  ASSERT_GT(s.closeUBound(), 0);
  EXPECT_EQ(s.dates[1], dateSerial(1995, 2, 23)) << "record 51, 25 before the probe that passed the start";
  EXPECT_EQ(s.dates[static_cast<size_t>(s.closeUBound())], dateSerial(1995, 4, 12));
  EXPECT_EQ(GetSetting("NonDecimal", "WHEAT"), "0");
}

TEST(CsiReader, ShortFilesAndBadHeadersOrPrices) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file
    const char* unitCode;
    int bars;   // bars read when no error
    int error;  // the error reported, 0 for none
  };
  const std::vector<CsiBar> three = csiDaily(3);
  const std::string truncated = csiFile(three, 1000) + std::string(20, '\1');
  const Case cases[] = {
      {"header announces more than the file holds", truncated, "2", 3, 0},
      {"header names no record", csiFile(three, 0), "2", 0, err::SubscriptOutOfRange},
      {"file shorter than its header", csiFile(three).substr(0, 6), "2", 0, err::InputPastEnd},
      {"missing file", "", "2", 0, err::FileNotFound},
      {"unit code no number", csiFile(three), "x", 0, err::TypeMismatch},
      {"stored price beyond 32 bits scaled", csiFile({{990105.0f, 214749, 1, 1, 1}}), "2", 0, err::Overflow},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    if (!c.file.empty()) dir.write("F001.DTA", c.file);
    LoadRequest r = csiRequest(dir, "F001.DTA", c.unitCode);
    PriceSeries s;
    s.resize(5);  // what an earlier load left
    LoadFileCSI(r, s, true);
    EXPECT_EQ(s.closeUBound(), c.bars) << c.name;
    if (c.error) {
      EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileCSI", c.error)) << c.name;
      EXPECT_EQ(h.host().values.back(), 0.0f) << c.name;
    } else {
      EXPECT_TRUE(h.reports().empty()) << c.name;
    }
    const std::string expectedNote = c.error == err::TypeMismatch ? "unset" : "0";
    EXPECT_EQ(GetSetting("NonDecimal", "WHEAT", "unset"), expectedNote) << c.name;
  }
  {
    ReaderHarness h;
    TempFolder dir;
    dir.write("F001.DTA", csiFile(csiDaily(3)));
    LoadRequest r = csiRequest(dir, "F001.DTA", "-7");
    PriceSeries s;
    LoadFileCSI(r, s, false);
    ASSERT_EQ(s.closeUBound(), 3);
    EXPECT_EQ(s.open[2] | s.high[2] | s.low[2] | s.close[3], 0) << "below code -4 every price is 0";
  }
}

}  // namespace
}  // namespace hv
