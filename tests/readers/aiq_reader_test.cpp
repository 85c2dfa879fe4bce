/*
 * Builds small bar files in memory, writes them to a temporary folder and reads them back through
 * ReadAIQIndex, which gives a slot count or a negative number, and LoadFileAIQ, which fills a
 * price series. aiqFile lays out header, padding, slots and block trailers, and load runs the
 * reader over the result. The tests cover price encodings, repair of empty slots, weekday dating,
 * counting across blocks, and files that give no bars. Series are indexed from 1, so an upper
 * bound of 0 means no bars.
 */
#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/aiq_reader.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::ReaderHarness;
using test::TempFolder;

// A price as stored: the whole part and the fraction (for "I" the value).
struct Pair {
  int32_t whole = 0, fraction = 0;
};
// A default slot is all zeros, which the reader takes as empty.
struct Slot {
  Pair open, high, low, close;
  int32_t volume = 0;
};

// A price on `close` alone, the other prices the same: a slot with data.
Slot slot(int32_t whole, int32_t fraction = 0, int32_t volume = 100) {
  const Pair p{whole, fraction};
  return {p, p, p, p, volume};
}

// A bar file: header, padding to the data area, the slots in the layout the
// letters pick (with a block trailer after every 25 records of 20 bytes).
std::string aiqFile(char layoutLetter, char priceLetter, int16_t firstDay, const std::vector<Slot>& slots,
                    const char* mark = "ZAIQZ") {
  ByteWriter w;
  w.raw("ACME").zeros(4).raw("Acme Corp").zeros(26);
  w.raw(std::string(1, layoutLetter)).raw(std::string(1, priceLetter)).zeros(11);
  w.raw("1").zeros(7).zeros(3).raw(mark).i16(firstDay).i16(0).zeros(52);
  // The data area starts at 1424 when the first day is negative and at 1024 otherwise; the header
  // written so far is 128 bytes.
  w.zeros((firstDay < 0 ? 1424 : 1024) - w.size());
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  const char l = upper(layoutLetter), p = upper(priceLetter);
  // These are the layouts with 20-byte records: 25 of them take 500 bytes, and a 12-byte trailer
  // fills the block to 512.
  const bool blocked = l == 'F' || p == 'I' || p == '4';
  int n = 0;
  for (const Slot& s : slots) {
    for (const Pair& x : {s.open, s.high, s.low, s.close}) {
      if (p == 'I')
        w.i32(x.whole);
      else if (p == '4')
        w.i16(static_cast<int16_t>(x.whole)).i16(static_cast<int16_t>(x.fraction));
      else
        w.i16(static_cast<int16_t>(x.whole)).u8(static_cast<uint8_t>(x.fraction));
    }
    if (p != 'I' && p != '4') w.zeros(l == 'F' ? 4 : 0);
    w.i32(s.volume);
    // The trailer bytes are non-zero, so a reader that failed to skip them would see prices
    // instead of an empty slot.
    if (blocked && ++n % 25 == 0) w.raw(std::string(12, '\x7F'));
  }
  return w.bytes();
}

// The file is written in lower case and requested in upper case, so the reader has to find it
// whatever the case of its name.
PriceSeries load(const TempFolder& dir, const std::string& bytes, ReaderHarness* = nullptr, bool progress = false) {
  dir.write("acme.dta", bytes);
  LoadRequest r = ReaderHarness::request(dir.path(), "ACME.DTA", "AIQ");
  PriceSeries s;
  LoadFileAIQ(r, s, progress);
  return s;
}

constexpr int16_t kMonday = 7;  // 7 January 1980

TEST(AiqReader, DecodesEachPriceEncoding) {
  struct Case {
    char layout, price;
    Pair stored;
    int32_t out;
  };
  // Expected prices are in ten-thousandths. For letters D and 4 the fraction holds the digits
  // after the point: 5 reads as .5, 25 as .25 and 150 as .150, so {12, 150} gives 121500. The sign
  // of the whole part covers the fraction too: {-3, 25} is -3.25.
  const Case cases[] = {
      {' ', 'D', {12, 25}, 122500},  {' ', 'D', {12, 5}, 125000},  {'F', 'd', {12, 0}, 120000},
      {'f', 'D', {12, 150}, 121500}, {' ', 'D', {-3, 25}, -32500}, {' ', 'F', {12, 16}, 125120},
      {'F', 'F', {12, 1}, 123200},   {' ', '4', {12, 2500}, 122500}, {' ', '4', {12, 25}, 122500},
      {' ', 'I', {12, 0}, 120000},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    const Slot s{c.stored, c.stored, c.stored, c.stored, 777};
    const PriceSeries series = load(dir, aiqFile(c.layout, c.price, kMonday, {s, s}));
    ASSERT_EQ(series.closeUBound(), 2) << c.layout << c.price << c.stored.fraction;
    EXPECT_EQ(series.close[1], c.out) << c.layout << c.price << " " << c.stored.whole << "." << c.stored.fraction;
    EXPECT_EQ(series.volume[2], 777);
  }
}

TEST(AiqReader, BlockedSlotsSkipTheirTrailersAndEmptySlotsAreRepairedOrDropped) {
  ReaderHarness h;
  TempFolder dir;
  std::vector<Slot> slots;
  for (int i = 1; i <= 50; ++i) slots.push_back(slot(100 + i));
  slots[0] = slots[1] = slots[2] = Slot{};    // leading empty slots 1 to 3
  slots[9] = Slot{};                          // an empty slot in the middle
  slots[10].open = {200, 0};                  // ... before an open above its neighbours
  slots[47] = slots[48] = slots[49] = Slot{}; // trailing empty slots
  const std::string bytes = aiqFile('F', 'D', kMonday, slots);
  // 50 records of 20 bytes and two trailers of 12 make 1024 bytes, exactly two blocks.
  ASSERT_EQ(bytes.size(), 1024u + 2 * 512);
  EXPECT_EQ(ReadAIQIndex(dir.path() + "none.dta"), -53);
  dir.write("x.dta", bytes);
  // The three trailing empty slots are not counted, but the empty ones at the start and in the
  // middle are.
  EXPECT_EQ(ReadAIQIndex(dir.path() + "x.dta"), 47);

  const PriceSeries s = load(dir, bytes, &h, true);
  // Slot 3 takes slot 4's open as its close, so only slots 1 and 2 drop.
  ASSERT_EQ(s.closeUBound(), 45);
  EXPECT_EQ(s.open[1], 0);
  EXPECT_EQ(s.close[1], 1040000);
  EXPECT_EQ(s.dates[1], dateSerial(1980, 1, 9)) << "slot 3, dated two weekdays on";
  EXPECT_EQ(s.close[24], 1260000) << "slot 26, after the first block's trailer";
  EXPECT_EQ(s.dates[24], s.dates[23] + 3) << "slot 26 is a Monday";
  // Slots 1 and 2 are dropped, so slot n sits at index n - 2. The repaired slot takes its open,
  // high and low from the close before it, 109, and its close from the next open, 200.
  const int mid = 10 - 2;  // slot 10
  EXPECT_EQ(s.open[mid], 1090000);
  EXPECT_EQ(s.high[mid], 1090000);
  EXPECT_EQ(s.low[mid], 1090000);
  EXPECT_EQ(s.close[mid], 2000000) << "the next open, even above the high";
  EXPECT_EQ(s.volume[mid], 0);
  // Progress runs over the 47 counted slots, not the 45 bars kept, with one yield for each slot,
  // and the bar is set back to 0 at the end.
  EXPECT_EQ(h.host().maxima, std::vector<float>{47});
  EXPECT_EQ(h.host().values.back(), 0.0f);
  EXPECT_EQ(h.yields, 47);
  EXPECT_TRUE(h.reports().empty());
}

TEST(AiqReader, SlotsAreDatedByWeekdaysFromTheFirstDay) {
  struct Case {
    int16_t firstDay;
    DateTime first, second, sixth;
  };
  // A first slot on a Saturday keeps its date, but the next ones go on as if it had been the
  // Monday after: 5 January is followed by Tuesday the 8th, and the sixth slot falls on Monday the
  // 14th.
  const Case cases[] = {
      {4, dateSerial(1980, 1, 4), dateSerial(1980, 1, 7), dateSerial(1980, 1, 11)},    // a Friday
      {5, dateSerial(1980, 1, 5), dateSerial(1980, 1, 8), dateSerial(1980, 1, 14)},    // a Saturday
      {-6, dateSerial(1979, 5, 18), dateSerial(1979, 5, 21), dateSerial(1979, 5, 25)}, // early start, a Friday
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    const std::vector<Slot> slots(6, slot(10));
    const std::string bytes = aiqFile(' ', 'D', c.firstDay, slots);
    EXPECT_EQ(bytes.size(), (c.firstDay < 0 ? 1424u : 1024u) + 6 * 16);
    const PriceSeries s = load(dir, bytes);
    ASSERT_EQ(s.closeUBound(), 6) << c.firstDay;
    EXPECT_EQ(s.dates[1], c.first) << c.firstDay;
    EXPECT_EQ(s.dates[2], c.second) << c.firstDay;
    EXPECT_EQ(s.dates[6], c.sixth) << c.firstDay;
  }
}

TEST(AiqReader, SlotCountFollowsTheBlocksWhereverTheFileEnds) {
  // 38 slots: a whole block and 13 more, so that the count rounded over 25
  // gives two blocks while the last slots lie after one trailer only.
  ReaderHarness h;
  TempFolder dir;
  std::vector<Slot> slots;
  for (int i = 1; i <= 38; ++i) slots.push_back(slot(i));
  slots[37] = Slot{};
  // Eight bytes are less than a record of 20, so they must not count as a slot.
  std::string bytes = aiqFile('F', 'F', kMonday, slots) + std::string(8, '\x01');  // and a partial record
  dir.write("x.dta", bytes);
  EXPECT_EQ(ReadAIQIndex(dir.path() + "x.dta"), 37);
  const PriceSeries s = load(dir, bytes);
  ASSERT_EQ(s.closeUBound(), 37);
  EXPECT_EQ(s.close[37], 370000);
}

TEST(AiqReader, FilesWithNothingToReadLoadNoBarsQuietly) {
  struct Case {
    const char* name;
    std::string file;
    int32_t index;
  };
  const std::vector<Slot> two(2, slot(10));
  // The count is worked out from the file length even when that is below the data area: (128 -
  // 1024) / 16 = -56. When every slot is empty the count is not trimmed and stays 3, yet no bar
  // loads.
  const Case cases[] = {
      {"no file mark", aiqFile(' ', 'D', kMonday, two, "ZAIQX"), -9999},
      {"layout F with price letter I", aiqFile('F', 'I', kMonday, two), -9999},
      {"unknown price letter", aiqFile(' ', 'X', kMonday, two), -9999},
      {"header only", aiqFile(' ', 'D', kMonday, {}).substr(0, 128), -56},
      {"shorter than the header", "ZAIQZ", -9999},
      {"every slot empty", aiqFile(' ', 'D', kMonday, std::vector<Slot>(3)), 3},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    dir.write("x.dta", c.file);
    EXPECT_EQ(ReadAIQIndex(dir.path() + "x.dta"), c.index) << c.name;
    EXPECT_EQ(load(dir, c.file, &h, true).closeUBound(), 0) << c.name;
    EXPECT_TRUE(h.reports().empty()) << c.name;
    EXPECT_EQ(h.host().values.back(), 0.0f) << c.name;
  }
}

TEST(AiqReader, AWholeNumberPriceBeyond32BitsIsReported) {
  ReaderHarness h;
  TempFolder dir;
  // Prices are held as 32-bit ten-thousandths, so 214749 becomes 2147490000, above the limit of
  // 2147483647. The error discards the whole series, including the good first bar.
  EXPECT_EQ(load(dir, aiqFile(' ', 'I', kMonday, {slot(10), slot(214749)})).closeUBound(), 0);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileAIQ", err::Overflow));
}

}  // namespace
}  // namespace hv
