/*
 * Reloads a chart's document from a data file that has changed, or at another period, and checks
 * that a failure leaves its old bars and load items in place. The fixture writes the file, loads
 * it into a document and collects message texts; the tests then overwrite that file and reload.
 * Around this stand tests of the helpers: the visible range carried to a new series by date, the
 * period menu, the high and low for the radar, and the watch that notices a changed file.
 */
#include "chart/reload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/dates.h"
#include "chart/file_watch.h"
#include "chart/ppv.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "readers/ascii_definitions.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Daily bars from 2 January 2024, n of them.
PriceSeries daily(int n, int skipFirst = 0) {
  PriceSeries s;
  s.resize(n);
  // Bars count from 1. Bar i is priced 100 + i, which lets a test tell bars apart by price.
  for (int i = 1; i <= n; ++i) {
    s.dates[static_cast<size_t>(i)] = dateSerial(2024, 1, 1) + skipFirst + i;
    s.high[static_cast<size_t>(i)] = s.low[static_cast<size_t>(i)] = 100 + i;
  }
  return s;
}

TEST(VisibleDates, CarriedOverByDate) {
  struct Case {
    const char* what;
    int n, first, last;  // old series and its visible range
    int m, skip;         // new series, its first bar `skip` days later
    int newFirst, newLast;
  };
  // Old bar i has the date of new bar i - skip. In the fourth row the end, bar 30, is found at 30
  // - 5 = 25. In the fifth the new series ends long before the start date, so the range becomes 1
  // to 70. In the last the start moves from 20 to 10, but the end would be bar 49 of 40, so it
  // stays at the last bar, 40.
  const Case cases[] = {
      {"showing the newest bar shows the new newest bar", 60, 41, 60, 65, 0, 41, 65},
      {"scrolled back keeps its dates", 60, 10, 30, 65, 0, 10, 30},
      {"a first bar within the last 10 starts from the first date", 60, 55, 58, 65, 0, 1, 58},
      {"bar 1 stays at bar 1", 60, 1, 30, 40, 5, 1, 25},
      {"a start date not found shows the whole series", 60, 20, 30, 70, -100, 1, 70},
      {"the end search stops before the last bar", 60, 20, 59, 40, 10, 10, 40},
  };
  for (const Case& c : cases) {
    PPV p(kPPVCount);
    p[ppv::FirstVisibleBar] = int32_t{c.first};
    p[ppv::LastVisibleBar] = int32_t{c.last};
    // The dates must be taken while the items still hold bar numbers of the old series, because
    // the next call overwrites them with numbers of the new one.
    const VisibleDates d = captureVisibleDates(p, daily(c.n));
    carryVisibleDates(d, p, daily(c.m, c.skip));
    EXPECT_EQ(CDbl(p[ppv::FirstVisibleBar]), c.newFirst) << c.what;
    EXPECT_EQ(CDbl(p[ppv::LastVisibleBar]), c.newLast) << c.what;
  }
}

// Holds one document with the folder of its data file, and keeps message boxes from opening during
// a test.
class ReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler keeps a pointer to this fixture, so TearDown has to put the previous one back
    // before the fixture is destroyed.
    old_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.text);
      return MsgResult::Ok;
    });
  }
  void TearDown() override { installMessageHandler(std::move(old_)); }

  // A chart of the file, as the load flow would have made it (a KR file
  // unless told; an ASCII file with definition 0).
  void openChart(const std::string& bytes, const char* fileName = "ACME.PRO", const char* source = "KR") {
    dir.write(fileName, bytes);
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = Variant(source);
    r[lr::SecurityName] = Variant("ACME");
    r[lr::Folder] = Variant(dir.path());
    r[lr::FileName] = Variant(fileName);
    r[lr::ListText2] = Variant("0");
    r[lr::Period] = Variant("d");
    r[lr::PeriodsPerBar] = Variant(int32_t{1});
    PriceSeries s;
    // The order matters: the series is filled from the request, then passed through the selection,
    // and only then handed to the document.
    LoadFile(r, s, false);
    SelectData(r, s);
    ASSERT_TRUE(doc.InitChartData(r, s));
  }

  ChartDocument doc;
  test::TempFolder dir;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  std::vector<std::string> messages;

 private:
  MessageHandler old_;
};

TEST_F(ReloadTest, ThreeBarsAreEnoughAndTwoPutTheLoadItemsBack) {
  openChart(test::krDaily(40));
  doc.ppv[ppv::PeriodsPerBar] = int32_t{1};
  const PPV before = doc.GetPPV();

  // Two bars are one too few, so this reload has to fail after the file was read.
  dir.write("ACME.PRO", test::krDaily(2));
  PPV params = before;
  params[ppv::SecurityName] = Variant("Renamed");
  EXPECT_FALSE(reloadDocument(doc, params));
  // Items 1 to 17 are the load items. The new name was only in params, and after the failure the
  // document must show the old one again.
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(doc.ppv[k], before[k]) << k;
  EXPECT_EQ(doc.NumBars(), 40);

  dir.write("ACME.PRO", test::krDaily(3));
  // Text with trailing letters is stored as its leading number, here 7.
  params[ppv::ListText1] = Variant("7x");
  EXPECT_TRUE(reloadDocument(doc, params));
  EXPECT_EQ(doc.NumBars(), 3);
  EXPECT_EQ(CStr(doc.ppv[ppv::SecurityName]), "Renamed");
  EXPECT_EQ(CDbl(doc.ppv[ppv::ListText1]), 7);
  EXPECT_EQ(doc.TickSizeReady, -1);  // recalculated for the new bars
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReloadTest, UnknownSourceIsShownOnceAndKeepsTheChart) {
  openChart(test::krDaily(40));
  const PPV before = doc.GetPPV();
  PPV params = before;
  params[ppv::DataSource] = Variant("QQ");
  EXPECT_FALSE(reloadDocument(doc, params));
  // Comparing the whole list also catches a second message.
  EXPECT_EQ(messages, std::vector<std::string>{"Unknown Data Format!"});
  EXPECT_EQ(doc.ppv[ppv::DataSource], before[ppv::DataSource]);
}

// The reloads of an ASCII chart (the data-file watch, a period change) run
// with the Open dialog closed and read the definitions for themselves: a
// damaged line among them is no message over the chart.
TEST_F(ReloadTest, AnASCIIChartReloadsWithoutTellingOfADamagedDefinition) {
  test::TempFolder program;
  // The program folder and the definition table are shared by the whole process, so both are put
  // back or emptied at the end.
  const std::string oldProgram = programFolder();
  setProgramFolder(program.path());
  const std::string def = "\"txt\",\"/\",\"/x\",\"0\",\"1\",\"3\",\"4\",\"5\",\"6\",\"7\",\"0\",\"0\",\"0\",\"0\","
                          "\"0\",\"1\",\"0\",\"3\",\"0\"\r\n";
  // Only the first field reading "1" becomes a word, which spoils that line alone. It is written
  // second, so definition 0, which the chart uses, stays intact.
  std::string bad = def;
  bad.replace(bad.find("\"1\""), 3, "\"one\"");
  program.write("ASCIIDef.txt", def + bad);
  // Dates are written as yyyymmdd, for example 20240000 + 1 * 100 + 1 = 20240101. Stopping at day
  // 28 keeps them valid in any month, and three months give the 3 * 28 = 84 bars expected below.
  const auto days = [](int months) {
    std::string text;
    for (int m = 1; m <= months; ++m)
      for (int d = 1; d <= 28; ++d) text += std::to_string(20240000 + m * 100 + d) + ",10,11,9,10.5,100\r\n";
    return text;
  };
  asciiTypeTable().clear();
  openChart(days(2), "ACME.TXT", "ASCII");

  // With the table empty, the reload must fetch the definitions from the file again, damaged line
  // included. The same is done before the compression.
  asciiTypeTable().clear();  // the Open dialog unloaded
  dir.write("ACME.TXT", days(3));
  EXPECT_TRUE(reloadDocument(doc, doc.GetPPV()));
  EXPECT_EQ(doc.NumBars(), 84);
  asciiTypeTable().clear();
  EXPECT_TRUE(compressDocument(doc, "w"));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(reports.dialogs().empty());
  asciiTypeTable().clear();
  setProgramFolder(oldProgram);
}

TEST_F(ReloadTest, CompressionChangesThePeriodOrPutsTheLoadItemsBack) {
  openChart(test::krDaily(500));  // two calendar years
  // Starts at 2 to show that changing the period sets the count back to 1.
  doc.ppv[ppv::PeriodsPerBar] = int32_t{2};
  ASSERT_TRUE(compressDocument(doc, "w"));
  EXPECT_EQ(CStr(doc.ppv[ppv::Period]), "w");
  EXPECT_EQ(CDbl(doc.ppv[ppv::PeriodsPerBar]), 1);
  // 500 / 7 is about 71.4, and weeks cut off at either end may add a bar.
  EXPECT_GT(doc.NumBars(), 70);
  EXPECT_LT(doc.NumBars(), 75);

  const PPV before = doc.GetPPV();
  const int bars = doc.NumBars();
  // Set after the copy was taken, so the check below shows that the failed call puts back the
  // value it found. It fails because two calendar years give only two yearly bars, fewer than the
  // three a chart needs.
  doc.ppv[ppv::PriceDivisor] = int32_t{100};  // as the chart's prices were scaled
  EXPECT_FALSE(compressDocument(doc, "yyyy"));
  EXPECT_EQ(CStr(doc.ppv[ppv::Period]), "w");
  EXPECT_EQ(CDbl(doc.ppv[ppv::PriceDivisor]), 100);
  EXPECT_EQ(doc.ppv[ppv::NonDecimal], before[ppv::NonDecimal]);
  EXPECT_EQ(doc.NumBars(), bars);
}

TEST(PeriodMenu, CheckedEntryAndLetter) {
  struct Case {
    const char* code;
    int index;
    const char* letter;
  };
  // The menu entry is found by the whole code in any letter case, the letter is just its first
  // character in upper case. So "y" gives Y but matches no entry.
  const Case cases[] = {{"n", 0, "N"}, {"D", 2, "D"}, {"yyyy", 6, "Y"}, {"y", -1, "Y"}, {"", -1, ""}};
  for (const Case& c : cases) {
    PPV p(kPPVCount);
    p[ppv::Period] = Variant(c.code);
    EXPECT_EQ(periodMenuIndex(p), c.index) << c.code;
    EXPECT_EQ(periodLetter(p), c.letter) << c.code;
  }
}

TEST(RadarRange, HighestHighAndLowestLow) {
  double high = 0, low = 0;
  // An empty series gives 1 and 0, and a flat one at 50 is widened to 51 and 49 below, so high
  // stays above low in both cases.
  radarHighLow(PriceSeries{}, high, low);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);
  PriceSeries s = daily(3);
  radarHighLow(s, high, low);
  EXPECT_EQ(high, 103);
  EXPECT_EQ(low, 101);
  for (int i = 1; i <= 3; ++i) s.high[static_cast<size_t>(i)] = s.low[static_cast<size_t>(i)] = 50;
  radarHighLow(s, high, low);
  EXPECT_EQ(high, 51);
  EXPECT_EQ(low, 49);
}

TEST(FileWatch, ReloadsOnANewTimeOrSizeOnly) {
  test::TempFolder dir;
  dir.write("Acme.pro", "12345");
  PPV p(kPPVCount);
  p[ppv::Folder] = Variant(dir.path());
  p[ppv::FileName] = Variant("ACME.PRO");  // found ignoring case
  std::optional<FileStamp> stamp;
  // The check also updates the remembered stamp, which is why the same call then finds nothing
  // new.
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Reload);  // nothing remembered
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Unchanged);
  const std::string path = dir.path() + "Acme.pro";
  const auto time = std::filesystem::last_write_time(path);
  dir.write("Acme.pro", "123456");
  // Putting the old time back leaves only the size, 5 against 6 bytes, to give the change away.
  std::filesystem::last_write_time(path, time);  // appended within the same instant
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Reload);
  EXPECT_EQ(stamp->length, 6);
  std::filesystem::last_write_time(path, time + std::chrono::seconds(1));  // same size, new time
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Reload);
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Unchanged);
  std::filesystem::remove(path);
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Unreadable);
  p[ppv::FileName] = Variant("../x");
  EXPECT_EQ(checkDataFile(p, stamp), WatchDecision::Unreadable);

  // Seconds become milliseconds with a ceiling of 999 seconds, so "5000" gives 999000. An empty
  // item counts as 0.
  for (auto [seconds, ms] : {std::pair{"32", 32000}, std::pair{"0", 0}, std::pair{"", 0}, std::pair{"5000", 999000}}) {
    p[ppv::RT_UpdateSec] = Variant(seconds);
    EXPECT_EQ(watchIntervalMs(p), ms) << seconds;
  }
}

}  // namespace
}  // namespace hv
