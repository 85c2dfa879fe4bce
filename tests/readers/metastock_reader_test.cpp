/*
 * Builds small MetaStock folders on disk and checks what parseMetastockIndex and LoadFileMS make
 * of them. msDays makes the price records, the fixture writes them beside a matching MASTER index,
 * and a load returns a series whose bars count from 1 and whose prices are whole numbers scaled by
 * 10000. A price file that the index does not list gives no bars. MetastockFolder() is state
 * shared between tests, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/decoders.h"
#include "readers/metastock_files.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::MsSecurity;
using test::ReaderHarness;
using test::TempFolder;

// n daily records from 3 January 2000 on (CYYMMDD date numbers), prices
// rising by a quarter a day; fields 5 to 8 in the layout of their count.
std::vector<std::vector<float>> msDays(int n, int fields) {
  std::vector<std::vector<float>> out;
  for (int i = 0; i < n; ++i) {
    // Counts 28 days to a month from the 3rd on, then adds 100 for the next month: record 40 has i
    // = 39, so 1000103 + 11 + 100 = 1000214, 14 February 2000.
    const float d = 1000103.0f + static_cast<float>(i % 28) + 100.0f * static_cast<float>(i / 28);
    const float c = 10.0f + 0.25f * static_cast<float>(i);
    std::vector<float> rec{d};
    // Values are pushed in file order: date, time, open, high, low, close, volume, one extra
    // value. A push moved here would change what the reader takes the later values for. 93000 is
    // the time 9:30:00.
    if (fields == 8) rec.push_back(93000.0f);
    if (fields >= 6) rec.push_back(c - 0.5f);
    for (float v : {c + 1, c - 1, c, 1000.0f + static_cast<float>(i)}) rec.push_back(v);
    if (fields >= 7) rec.push_back(77.0f);
    out.push_back(rec);
  }
  return out;
}

class MetastockReader : public ::testing::Test {
 protected:
  void SetUp() override { MetastockFolder().clear(); }
  void TearDown() override { MetastockFolder().clear(); }
  // A folder with one security F<number> of the given field count.
  void writeSecurity(int number, int fields, int bars, char period = 'D') {
    dir.write("MASTER", test::msMaster({{number, fields, period, "ACME", "ACME CORP", 20000103, 20001231}}));
    dir.write("F" + std::to_string(number) + ".DAT", test::msPriceFile(fields, msDays(bars, fields)));
  }
  // Takes the request by reference because LoadFileMS writes the period it settled on back into
  // it, and the intraday test reads it afterwards.
  PriceSeries load(LoadRequest& r, bool progress = false) {
    PriceSeries s;
    LoadFileMS(r, s, progress);
    return s;
  }
  LoadRequest request(const std::string& file) { return ReaderHarness::request(dir.path(), file, "MS"); }

  ReaderHarness h;
  TempFolder dir;
};

// Security 2 stands in both MASTER and EMASTER and must come out once, so four entries give three.
// MASTER lists 2 before 1, which shows that the result is sorted.
TEST_F(MetastockReader, IndexFormsGiveOneListOrderedByFileNumber) {
  const std::string master =
      test::msMaster({{2, 7, 'D', "IBM", "INTL BUS MACH", 19990104, 20000315}, {1, 5, 'W', "AA", "ALCOA", 19250102, 19251231}});
  const std::string emaster = test::msEMaster({{2, 7, 'D', "IBM", "IBM", 19990104, 20000315, "INTERNATIONAL BUSINESS MACHINES"}});
  const std::string xmaster = test::msXMaster({{300, 7, 'I', "MSFT", "MICROSOFT", 20010102, 20240628}});
  const auto list = parseMetastockIndex(master, emaster, xmaster);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].fileName(), "F1.DAT");
  EXPECT_EQ(list[0].fields, 5);
  EXPECT_EQ(list[0].period, 'W');
  EXPECT_EQ(list[0].firstDate, 19250102);
  EXPECT_EQ(list[1].name, "INTERNATIONAL BUSINESS MACHINES");  // EMASTER's long name
  EXPECT_EQ(list[1].symbol, "IBM");
  EXPECT_EQ(list[1].lastDate, 20000315);  // CYYMMDD 1000315
  EXPECT_EQ(list[2].fileName(), "F300.MWD");
  EXPECT_EQ(list[2].name, "MICROSOFT");
  EXPECT_EQ(list[2].lastDate, 20240628);
  // EMASTER alone serves as the index.
  const auto alone = parseMetastockIndex("", emaster, "");
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].firstDate, 19990104);
  EXPECT_EQ(alone[0].fields, 7);
  // An index cut inside its header is an error, not an empty folder.
  EXPECT_THROW(parseMetastockIndex(master.substr(0, 20), "", ""), RuntimeError);
}

TEST_F(MetastockReader, ReadsEveryPriceRecordOfFiveToSevenFields) {
  for (int fields : {5, 6, 7}) {
    SCOPED_TRACE(fields);
    writeSecurity(3, fields, 40);
    LoadRequest r = request("f3.dat");
    const PriceSeries s = load(r, true);
    ASSERT_EQ(s.closeUBound(), 40);
    EXPECT_EQ(s.dates[1], dateSerial(2000, 1, 3));
    EXPECT_EQ(s.dates[40], dateSerial(2000, 2, 14));
    // Five-field records hold no open, so it stays 0. With six or seven, the first close of 10
    // less 0.5 gives 9.5 x 10000 = 95000.
    EXPECT_EQ(s.open[1], fields >= 6 ? 95000 : 0);
    EXPECT_EQ(s.high[1], 110000);
    EXPECT_EQ(s.low[1], 90000);
    EXPECT_EQ(s.close[40], 197500);
    EXPECT_EQ(s.volume[40], 1039);
    EXPECT_EQ(h.host().maxima.back(), 41.0f);  // records including the header
    EXPECT_EQ(h.host().values.back(), 0.0f);
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST_F(MetastockReader, FirstRecordFromBarCountOrStartDate) {
  writeSecurity(1, 7, 600);  // count 601
  // 100 weekly bars reach back (100 + 9) x 5 = 545 records; monthly bars would need 109 x 25 =
  // 2725, more than there are. The late start date steps back 25 from probe 576 to 551, which
  // leaves records 551 to 600, 50 bars.
  struct Case {
    const char* bars;
    const char* period;
    Variant start;
    int loaded;
  } cases[] = {
      {"100", "w", {}, 545},  // starts at 601 - 545 = 56
      {"100", "m", {}, 600},  // before record 1: everything
      {"0", "d", Variant::fromDate(dateSerial(1999, 1, 1)), 600},  // on or before the first date
      {"0", "d", Variant::fromDate(dateSerial(2030, 1, 1)), 600 - 551 + 1},  // past every date: probe stops at 576
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    LoadRequest r = request("F1.DAT");
    r[lr::BarsToLoad] = c.bars;
    r[lr::Period] = c.period;
    r[lr::FirstDate] = c.start;
    EXPECT_EQ(load(r).closeUBound(), c.loaded);
  }
}

// The stored data wins over the requested period, which is corrected in the request: intraday data
// asked for as d comes back as n, daily data asked for as H comes back as d.
TEST_F(MetastockReader, IntradayBarsCarryTheirTimeAndDailyDataIsNeverMinutes) {
  writeSecurity(4, 8, 3, 'I');
  LoadRequest r = request("F4.DAT");
  r[lr::Period] = "d";
  PriceSeries s = load(r);
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_NEAR(s.dates[1], dateSerial(2000, 1, 3) + 9.5 / 24, 1e-9);
  EXPECT_EQ(CStr(r[lr::Period]), "n");
  writeSecurity(5, 7, 3, 'D');
  r = request("F5.DAT");
  r[lr::Period] = "H";
  s = load(r);
  EXPECT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(CStr(r[lr::Period]), "d");
}

TEST_F(MetastockReader, DateNumbersKeepOnlyTheirLastSixDigits) {
  dir.write("MASTER", test::msMaster({{1, 5, 'D', "X", "X", 19990105, 20000315}}));
  dir.write("F1.DAT", test::msPriceFile(5, {{990105.0f, 2, 1, 1.5f, 10}, {1000315.0f, 2, 1, 1.5f, 10}}));
  LoadRequest r = request("F1.DAT");
  const PriceSeries s = load(r);
  ASSERT_EQ(s.closeUBound(), 2);
  EXPECT_EQ(s.dates[1], dateSerial(1999, 1, 5));
  EXPECT_EQ(s.dates[2], dateSerial(2000, 3, 15));
}

// Both folders hold an F1.DAT, with 5 and 9 bars, so the bar count tells which one was read.
TEST_F(MetastockReader, LoadsFromTheRequestsOwnFolder) {
  writeSecurity(1, 7, 5);
  TempFolder other;
  other.write("MASTER", test::msMaster({{1, 7, 'D', "ZZ", "OTHER", 20000103, 20001231}}));
  other.write("F1.DAT", test::msPriceFile(7, msDays(9, 7)));
  MetastockFolder() = other.path();
  LoadRequest r = request("F1.DAT");
  EXPECT_EQ(load(r).closeUBound(), 5);
  EXPECT_EQ(MetastockFolder(), other.path());
}

TEST_F(MetastockReader, BadFilesEndWithTheEmptySeriesAndNoMessage) {
  writeSecurity(1, 7, 5);
  dir.write("F2.DAT", test::msPriceFile(7, msDays(5, 7)));  // not in the index
  // Seven 4-byte floats make a 28-byte record, so this keeps the header, two whole records and 5
  // bytes of a third.
  const std::string cutShort = test::msPriceFile(7, msDays(5, 7)).substr(0, 28 * 3 + 5);
  for (const char* name : {"F2.DAT", "F7.DAT", "../F1.DAT", "MASTER", "F1.MWD", ""}) {
    SCOPED_TRACE(name);
    LoadRequest r = request(name);
    EXPECT_EQ(load(r, true).closeUBound(), 0);
    EXPECT_EQ(h.host().values.back(), 0.0f);
  }
  // A header that promises more records than the file holds reads the
  // whole records there are.
  dir.write("F1.DAT", cutShort);
  LoadRequest r = request("F1.DAT");
  EXPECT_EQ(load(r).closeUBound(), 2);
  EXPECT_TRUE(h.reports().empty());
}

}  // namespace
}  // namespace hv
