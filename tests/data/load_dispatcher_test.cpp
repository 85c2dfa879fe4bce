/*
 * Follows a load request from its data source code to the bars a chart receives. The code selects
 * a reader, LoadFile lets it fill a PriceSeries, SelectData groups the bars to the requested
 * period and sets the price divisor, and CreateNewChart passes request and series to a fake chart
 * that the tests inspect. Bars count from 1 with a slot 0 in front, so an emptied series has upper
 * bound 0 but still one element. Loads share one in-progress flag, so a load started while another
 * yields is refused.
 */
#include "data/load_dispatcher.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/create_chart.h"
#include "data/pending_readers.h"
#include "data/select_data.h"
#include "data_fixture.h"
#include "fake_chart.h"
#include "platform/yield.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_fixtures.h"
#include "readers/ascii_layout.h"
#include "readers/fixture_writer.h"

namespace hv {
namespace {

using testing::at;
using testing::requestFor;

class LoadFileTest : public testing::LoadFlowTest {};

// The whole code has to match apart from case: "tc4" is found, while "TC 4", " KR" with its
// leading blank and the longer "KRV" are not, so nothing is trimmed or matched by prefix. The
// lookup returns null for those.
TEST(DataSourceCodes, SelectTheirReaderIgnoringCase) {
  struct Case {
    const char* code;
    ReaderFn reader;
  } cases[] = {
      {"AIQ", LoadFileAIQ},            {"csi", LoadFileCSI},                 {"Csi", LoadFileCSI},
      {"KR", LoadFileKR},              {"br", LoadFileBR},                   {"MS", LoadFileMS},
      {"TC", LoadFileTC2000},          {"tc4", LoadFileTC2000v4},  {"Ascii", LoadFileASCII},
      {"OD35", pending::LoadFileOD35}, {"od40", LoadFileOD40},      {"TSL", pending::LoadFileTSL},
      {"TT", LoadFileTT},              {"ts", LoadFileTS},                   {"ITS", LoadFileITS},
      {"TC 4", nullptr},               {"", nullptr},                        {" KR", nullptr},
      {"KRV", nullptr},
  };
  for (const Case& c : cases) {
    const DataSourceReader* found = findDataSourceReader(c.code);
    EXPECT_EQ(found ? found->reader : nullptr, c.reader) << "'" << c.code << "'";
  }
}

TEST_F(LoadFileTest, UnknownCodeShowsItsMessageAndEmptiesEarlierBars) {
  for (const Variant& code : {Variant("TC 4"), Variant(), Variant(int32_t{4})}) {
    messages.clear();
    LoadRequest r = requestFor("");
    r[lr::DataSource] = code;
    PriceSeries s = testing::dailyCloses(at(2024, 1, 2), {100, 101});
    LoadFile(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(s.dates.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Unknown Data Format!");
    EXPECT_EQ(messages[0].title, "");  // the program's own title
  }
}

TEST_F(LoadFileTest, AProductNotReadYetFailsAsAReaderWhoseFileIsMissing) {
  LoadRequest r = requestFor("od35");
  PriceSeries s = testing::dailyCloses(at(2024, 1, 2), {100, 101});
  LoadFile(r, s, true);
  EXPECT_EQ(s.closeUBound(), 0);
  // The failure goes to the error report under the reader's name and not to a message box, unlike
  // an unknown code.
  EXPECT_TRUE(reported("frmLoadWindow: LoadFileOD35", err::FileNotFound));
  EXPECT_TRUE(messages.empty());
}

// Grows the series and sets a price before raising, so that an emptied series can be told from one
// that was never filled.
void halfFillThenFail(LoadRequest&, PriceSeries& s, bool) {
  s.resize(3);
  s.close[1] = 5;
  raise(err::Overflow);
}

TEST_F(LoadFileTest, AnErrorEscapingAReaderLeavesTheEmptySeries) {
  LoadRequest r = requestFor("KR");
  PriceSeries s;
  // runReader takes the reader itself, so no code has to map to the failing one. It must drop the
  // partial bars and clear the in-progress flag, or later loads would be refused.
  runReader(halfFillThenFail, r, s, false);
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_EQ(s.dates.size(), 1u);
  EXPECT_FALSE(loadInProgress());
  EXPECT_TRUE(errorReports().empty());
}

// Ten KR daily records, Monday 3 to Wednesday 12 January 1983; record i has
// open 10 + i, high 11 + i, low 9 + i, close 10.5 + i and volume 1000 + i.
std::string krFile() {
  test::ByteWriter w;
  for (int i = 0; i < 10; ++i) {
    const float p = 10.0f + static_cast<float>(i);
    // Day number 3 stands for 3 January 1983, so i = 0 to 9 gives ten calendar days, weekend
    // included.
    w.i16(static_cast<int16_t>(3 + i)).f32(p).f32(p + 1).f32(p - 1).f32(p + 0.5f).f32(1000.0f + i).f32(-1.0f);
  }
  return w.bytes();
}

LoadRequest krRequest(const std::string& folder) {
  LoadRequest r = requestFor("kr", "w", 1);
  r[lr::Folder] = Variant(folder);
  r[lr::FileName] = Variant("ACME.PRO");
  return r;
}

TEST_F(LoadFileTest, NoSecondLoadStartsWhileOneRuns) {
  test::TempFolder dir;
  dir.write("ACME.PRO", krFile());
  LoadRequest r = krRequest(dir.path());
  PriceSeries loading, timers = testing::dailyCloses(at(2024, 1, 2), {1, 2, 3});
  int refused = 0;
  // A chart's timer, and a second press on the same arrays, while the
  // reader yields.
  auto oldYield = installYield([&] {
    if (!loadInProgress()) return;
    LoadRequest again = krRequest(dir.path());
    LoadFile(again, timers, false);
    const int filling = loading.closeUBound();
    // This call passes the very series being filled. A refused load empties its own series, as
    // timers ends at 0, but must leave this one at its present bound or the running reader would
    // lose its bars.
    LoadFile(again, loading, false);
    EXPECT_EQ(loading.closeUBound(), filling);
    ++refused;
  });
  LoadFile(r, loading, false);
  // The hook captures locals by reference, so the previous one goes back before they leave scope.
  installYield(std::move(oldYield));
  EXPECT_EQ(refused, 10);
  EXPECT_EQ(timers.closeUBound(), 0);
  EXPECT_EQ(loading.closeUBound(), 10);
  EXPECT_FALSE(loadInProgress());
}

TEST_F(LoadFileTest, AKrSecurityLoadsIntoANewChartAsWeeklyBars) {
  test::TempFolder dir;
  dir.write("ACME.PRO", krFile());
  auto chart = std::make_shared<testing::FakeChart>();
  testing::FakeChartFactory factory(chart);

  LoadRequest r = krRequest(dir.path());
  PriceSeries s;
  LoadFile(r, s, true);
  ASSERT_EQ(s.closeUBound(), 10);
  SelectData(r, s);
  ASSERT_EQ(s.closeUBound(), 2);
  CreateNewChart(r, s, 1);

  // Prices ending in whole tenths are kept to the tenth: divisor 10.
  const PriceSeries& bars = chart->series;
  EXPECT_EQ(chart->request[lr::PriceDivisor], Variant(int32_t{10}));
  EXPECT_EQ(chart->request[lr::NonDecimal], Variant("0"));
  // Records 0 to 5 (3 to 8 January) form the first bar and 6 to 9 the second: a week closes on
  // Saturday, and the unfinished one takes its last record's date. Slot 0 is dated a day before
  // the first bar.
  EXPECT_EQ(bars.dates, (std::vector<DateTime>{at(1983, 1, 7), at(1983, 1, 8), at(1983, 1, 12)}));
  EXPECT_EQ(bars.open, (std::vector<int32_t>{0, 100, 160}));
  EXPECT_EQ(bars.high, (std::vector<int32_t>{0, 160, 200}));
  EXPECT_EQ(bars.low, (std::vector<int32_t>{0, 90, 150}));
  EXPECT_EQ(bars.close, (std::vector<int32_t>{0, 155, 195}));
  // Volumes add up: 6 x 1000 + (0 + 1 + 2 + 3 + 4 + 5) = 6015, then 4 x 1000 + (6 + 7 + 8 + 9) =
  // 4030.
  EXPECT_EQ(bars.volume, (std::vector<int32_t>{0, 6015, 4030}));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(errorReports().empty());
}

TEST_F(LoadFileTest, AnAsciiSecurityOfMinuteBarsLoadsAsFiveMinuteBars) {
  // One-minute bars 09:31 to 09:40; record i costs 1.50 + 0.01 i.
  test::TempFolder dir;
  std::string text;
  for (int i = 0; i < 10; ++i) {
    const double p = 1.5 + 0.01 * i;
    char line[96];
    std::snprintf(line, sizeof line, "20030115,09%02d00,%.2f,%.2f,%.2f,%.2f,%d\r\n", 31 + i, p, p + 0.02, p - 0.02,
                  p + 0.01, 100 + i);
    text += line;
  }
  dir.write("acme.txt", text);
  using namespace ck;
  asciiTypeTable().definitions = {test::asciiDefinition({Date, Time, Open, High, Low, Close, Volume})};
  auto chart = std::make_shared<testing::FakeChart>();
  testing::FakeChartFactory factory(chart);

  LoadRequest r = requestFor("ASCII", "n", 5);
  r[lr::Folder] = Variant(dir.path());
  r[lr::FileName] = Variant("acme.txt");
  r[lr::ListText2] = Variant("0");
  PriceSeries s;
  LoadFile(r, s, false);
  // Cleared before the assertion below, which leaves the test when it fails and would keep the
  // definition in the shared table.
  asciiTypeTable().clear();
  ASSERT_EQ(s.closeUBound(), 10);
  SelectData(r, s);
  CreateNewChart(r, s, 1);

  const PriceSeries& bars = chart->series;
  EXPECT_EQ(chart->request[lr::PriceDivisor], Variant(int32_t{100}));
  ASSERT_EQ(bars.closeUBound(), 2);
  // Bars carry the minute they close on, so 09:31 to 09:35 becomes 09:35, and slot 0 lies one
  // five-minute step earlier.
  EXPECT_EQ(minuteOfDay(bars.dates[0]), 9 * 60 + 30);
  EXPECT_EQ(minuteOfDay(bars.dates[1]), 9 * 60 + 35);
  EXPECT_EQ(minuteOfDay(bars.dates[2]), 9 * 60 + 40);
  EXPECT_EQ(bars.open, (std::vector<int32_t>{0, 150, 155}));
  // Record 4 tops the first bar at 1.54 + 0.02 = 1.56 and record 9 the second at 1.59 + 0.02 =
  // 1.61, both times the divisor 100.
  EXPECT_EQ(bars.high, (std::vector<int32_t>{0, 156, 161}));
  EXPECT_EQ(bars.low, (std::vector<int32_t>{0, 148, 153}));
  EXPECT_EQ(bars.close, (std::vector<int32_t>{0, 155, 160}));
  EXPECT_EQ(bars.volume, (std::vector<int32_t>{0, 510, 535}));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(errorReports().empty());
}

// AddBackslash changes its argument as well as returning it, and adds a slash to empty text too.
// FileNameFromPath returns the text after the last slash, which is empty when the path ends in
// one.
TEST(PathHelpers, AddBackslashAndFileNameFromPath) {
  for (auto [in, out] : {std::pair{"/data/kr", "/data/kr/"}, {"/data/kr/", "/data/kr/"}, {"", "/"}}) {
    std::string path = in;
    EXPECT_EQ(AddBackslash(path), out);
    EXPECT_EQ(path, out);
  }
  for (auto [in, out] : {std::pair{"/data/ms/MASTER", "MASTER"}, {"F1.DAT", "F1.DAT"}, {"/data/ms/", ""}}) {
    EXPECT_EQ(FileNameFromPath(in), out);
  }
}

}  // namespace
}  // namespace hv
