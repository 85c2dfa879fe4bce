/*
 * Checks the listers GetDirOD35 and GetDirTSL, alone and through LoadDIR, and then feeds listed
 * rows to LoadFile to show that they carry what loading needs. The first reads one index of
 * 147-byte entries and takes dates from the price file that each entry names; the second makes a
 * row from each text file it can read. They fail differently: a broken index entry discards the
 * whole listing with a message, while a broken text file costs only its own row and stays silent.
 */
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "catalog_fixture.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "data/price_divisor.h"
#include "platform/settings_store.h"
#include "readers/omega35_fixtures.h"

namespace hv {
namespace {

using test::CatalogTest;

// Days are counted from 30 December 1899 and stored in 16 bits.
constexpr uint16_t kJan2_2024 = 45293;  // 2 January 2024

class ListingTest : public CatalogTest {
 protected:
  // Takes the lister as a parameter so that both formats share the steps. The folder is passed
  // without its trailing slash, which the lister has to restore, and rows are collected only up to
  // the count it reports.
  std::vector<std::string> list(ListerFn lister) {
    folder = dir.path().substr(0, dir.path().size() - 1);
    count = 0;
    lister(folder, table, count);
    std::vector<std::string> rows;
    for (int r = 1; r <= count; ++r) rows.push_back(row(table, r));
    return rows;
  }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> out;
    for (const MessageRequest& m : messages) out.push_back(m.text);
    return out;
  }
  std::string folder;
  DirectoryTable table;
  int32_t count = 0;
};

// ---- Omega DataManager 3.5 -------------------------------------------------

TEST_F(ListingTest, OmegaEntriesListWithTheDatesOfTheirPriceFiles) {
  dir.write("MASTER.OMG", test::od35Entry("Intl Business ", "IBM", "  7") + test::od35Entry("Caf\xE9", "CAF", "12x") +
                              test::od35Entry("", "", "3"));
  // Record 1 at 147 + 22 and at 147 + 26; the last day from byte 74.
  dir.write("A0000007.ORD", test::od35PriceFile(2, kJan2_2024 + 9, test::od35Daily(10, kJan2_2024)));
  // Day 36525 is 31 December 1999. The last day is 0, which is 30 December 1899 and is listed a
  // century later, as 30-Dec-1999, so it falls before the first day.
  dir.write("a0000012.ord", test::od35PriceFile(5, 0, test::od35Daily(2, 36525)));
  const std::string f = dir.path();
  RetrieveDateRange() = true;
  // The file number is read from the leading digits: "  7" gives A0000007.ORD and "12x" gives
  // A0000012.ORD, found on disk despite its lower-case name. The byte E9 is converted to UTF-8,
  // and an entry without a price file still gets its row.
  EXPECT_EQ(list(GetDirOD35), (std::vector<std::string>{
                                  "Intl Business |||IBM|02-Jan-2024|11-Jan-2024|" + f + "|OD35|A0000007.ORD||",
                                  "Caf\xC3\xA9|||CAF|31-Dec-1999|30-Dec-1999|" + f + "|OD35|A0000012.ORD||",
                                  "||||||" + f + "|OD35|A0000003.ORD||",  // no price file: no dates
                              }));
  EXPECT_EQ(folder, f);
  EXPECT_EQ(host->maxima, std::vector<float>{3});
  EXPECT_TRUE(messages.empty());

  RetrieveDateRange() = false;
  table.clear();
  const std::vector<std::string> plain = list(GetDirOD35);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0], "Intl Business |||IBM|||" + f + "|OD35|A0000007.ORD||");
}

TEST_F(ListingTest, OmegaTrailingPartOfAnEntry) {
  const std::string two = test::od35Entry("A", "A", "1") + test::od35Entry("B", "B", "2");
  struct Case {
    size_t length;
    int rows;  // -1: the listing fails
  };
  // A trailing part of half an entry or more is one more row, read as far as
  // the file goes; a shorter one has no row and fails the listing. An empty
  // index lists nothing and says nothing.
  for (const Case& c : {Case{147, 1}, Case{147 + 74, 2}, Case{147 + 73, -1}, Case{73, -1}, Case{0, 0}}) {
    SCOPED_TRACE(c.length);
    messages.clear();
    host->values.clear();
    dir.write("Master.Omg", two.substr(0, c.length));
    // Leaves old rows in the table, so that a failure has to remove them to pass.
    table.resize(3);
    const std::vector<std::string> rows = list(GetDirOD35);
    if (c.rows < 0) {
      EXPECT_TRUE(rows.empty());
      // With 147 + 73 bytes the first entry is complete, yet it is discarded too: a failed listing
      // keeps nothing.
      EXPECT_TRUE(table.isEmpty());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, "");
    } else {
      EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
      EXPECT_TRUE(messages.empty());
    }
    if (c.rows < 1) {
      EXPECT_EQ(count, 0);
      EXPECT_EQ(host->values.back(), 0.0f);
    }
  }
}

TEST_F(ListingTest, OmegaEntryWithoutItsEndingNulFailsWithTheErrorText) {
  // The first entry is sound and only the second lacks its ending NUL, so the empty table below
  // shows that earlier rows are not kept.
  dir.write("Master.Omg", test::od35Entry("A", "A", "1") + test::od35Entry("", "", "2", true));
  table.resize(2);
  EXPECT_TRUE(list(GetDirOD35).empty());
  EXPECT_TRUE(table.isEmpty());
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{std::string(standardErrorText(err::InvalidCall)) + " (5)."});
  EXPECT_EQ(host->values.back(), 0.0f);
}

TEST_F(ListingTest, AListedOmegaSecurityLoadsAtItsOwnPrices) {
  dir.write("Master.Omg", test::od35Entry("Big", "BIG", "1"));
  // A first bar beyond 32 bits at price x 10000: the reader stores price x
  // 1000 and hands on 1000 as the divisor, which the divisor step keeps
  // (lowered for the size of the highs) instead of taking the prices as
  // price x 10000.
  dir.write("A0000001.ORD", test::od35PriceFile(2, 0, {{kJan2_2024, 250000.5f, 260000, 240000, 255000.25f, 5},
                                                       {kJan2_2024 + 1, 1.5f, 2, 1, 1.75f, 6}}));
  ASSERT_EQ(list(GetDirOD35).size(), 1u);
  LoadRequest r = makeLoadRequest();
  r[lr::DataSource] = table.at(1, dircol::Format);
  r[lr::SecurityName] = table.at(1, dircol::Security);
  r[lr::Symbol] = table.at(1, dircol::Symbol);
  r[lr::Folder] = table.at(1, dircol::FilePath);
  r[lr::FileName] = table.at(1, dircol::FileName);
  r[lr::Period] = "d";
  PriceSeries s;
  LoadFile(r, s, false);
  ASSERT_EQ(s.closeUBound(), 2);
  ApplyPriceDivisor(r, s);
  const double v = CDbl(r[lr::PriceDivisor]);
  // 250000.5 x 10000 is 2,500,005,000, above the 32-bit limit of 2,147,483,647, hence the reader's
  // 1000. The high is then 260,000,000, still too large, so one more digit is dropped: 26,000,000
  // with divisor 100.
  EXPECT_EQ(v, 100);  // the highs are kept below 100,000,000
  EXPECT_DOUBLE_EQ(s.open[1] / v, 250000.5);
  EXPECT_DOUBLE_EQ(s.close[1] / v, 255000.25);
  EXPECT_DOUBLE_EQ(s.close[2] / v, 1.75);
}

TEST_F(ListingTest, TheCatalogListsOmegaAndTradeStationFolders) {
  SaveSetting("File", "ODM Version", "35");
  dir.write("master.omg", test::od35Entry("Omega", "OM", "1"));
  dir.write("msft.ewo", "MSFT,02/01/2024,09:30,1,1,1,1,1\r\n");
  std::string f = dir.path();
  DirectoryTable t;
  LoadDIR(f, t);
  EXPECT_EQ(column(t, dircol::Format), (std::vector<std::string>{"OD35", "TSL"}));
  EXPECT_EQ(statusTexts(2).back(), " File List contains 2 entries");

  // An empty index: the other products list as before, and nothing is said
  // (a message here would stop a sub-folder search until it is answered).
  dir.write("master.omg", "");
  // The same table is loaded again, so the row of the first listing has to disappear.
  LoadDIR(f, t);
  EXPECT_EQ(column(t, dircol::Format), (std::vector<std::string>{"TSL"}));
  EXPECT_EQ(statusTexts(2).back(), " File List contains 1 entry");
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(reportCount(), 0u);
}

// ---- TradeStation Link -----------------------------------------------------

std::string ewoLines(int n, int firstDay = 1) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "X,%02d/03/1999,09:%02d,1,2,0.5,1.5,10\r\n", firstDay + i / 60, i % 60);
    text += line;
  }
  return text;
}

TEST_F(ListingTest, TradeStationFilesListWithTheirRecordCounts) {
  dir.write("ibm.EWO", ewoLines(250));
  dir.write("msft.ewo", ewoLines(1, 15));
  dir.write("Empty.EWO", "");
  dir.write("notes.txt", "x");
  const std::string f = dir.path();
  for (bool dates : {true, false}) {
    SCOPED_TRACE(dates);
    RetrieveDateRange() = dates;
    table.clear();
    const std::string first = dates ? "01-Mar-1999" : "", last = dates ? "05-Mar-1999" : "";
    const std::string one = dates ? "15-Mar-1999" : "";
    // Names are listed in upper case and other extensions are skipped. A single record fills only
    // the first date, and an empty file gets a row with neither dates nor a record count. The
    // count does not depend on whether dates are wanted.
    EXPECT_EQ(list(GetDirTSL), (std::vector<std::string>{
                                   "EMPTY|n||EMPTY|||" + f + "|TSL|EMPTY.EWO||",
                                   "IBM|n||IBM|" + first + "|" + last + "|" + f + "|TSL|IBM.EWO||250",
                                   "MSFT|n||MSFT|" + one + "||" + f + "|TSL|MSFT.EWO||1",
                               }));
    EXPECT_EQ(host->values.back(), 0.0f);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(ListingTest, ATradeStationFileThatFailsHidesNoOther) {
  struct Case {
    const char* what;
    std::string text;
    bool dates;
    int rows;
    std::string records;  // column 11 of the second file's row
  };
  // A date is examined only when dates are wanted, so the same bad record costs the file its row
  // in the first case and is merely counted in the second. A last record cut short is not counted:
  // two lines give 1.
  const Case cases[] = {
      {"a bad date with dates", "X,99/99/1999,09:30,1,1,1,1,1\r\n", true, 1, ""},
      {"a bad date without dates", "X,99/99/1999,09:30,1,1,1,1,1\r\n", false, 2, "1"},
      {"a last record cut short", "X,01/03/1999,09:30,1,1,1,1,1\r\nX,02/03/1999,09:30\r\n", false, 2, "1"},
      {"an impossible day", "X,31/04/1999,09:30,1,1,1,1,1\r\n", true, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the files of the previous one out of the listing.
    test::TempFolder d;
    d.write("a.ewo", ewoLines(3));
    d.write("b.ewo", c.text);
    RetrieveDateRange() = c.dates;
    std::string f = d.path();
    DirectoryTable t;
    int32_t n = 0;
    GetDirTSL(f, t, n);
    ASSERT_EQ(n, c.rows);
    EXPECT_EQ(t.at(1, dircol::E), "3");
    if (c.rows == 2) {
      EXPECT_EQ(t.at(2, dircol::E), c.records);
    }
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(ListingTest, AListedTradeStationFileLoadsEveryRecord) {
  dir.write("ibm.ewo", ewoLines(70));
  ASSERT_EQ(list(GetDirTSL).size(), 1u);
  LoadRequest r = makeLoadRequest();
  r[lr::DataSource] = table.at(1, dircol::Format);
  r[lr::Folder] = table.at(1, dircol::FilePath);
  r[lr::FileName] = table.at(1, dircol::FileName);
  // The listed record count travels with the request to the reader.
  r[lr::ListText2] = table.at(1, dircol::E);
  r[lr::Period] = "n";
  PriceSeries s;
  LoadFile(r, s, false);
  ASSERT_EQ(s.closeUBound(), 70);
  // Record 70 has i = 69, so it lies on the second day at minute 9.
  EXPECT_EQ(s.dates[70], dateSerial(1999, 3, 2) + timeSerial(9, 9, 0));
}

}  // namespace
}  // namespace hv
