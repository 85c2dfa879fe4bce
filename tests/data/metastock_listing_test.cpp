/*
 * Checks how GetDirMS turns a folder's index files into directory rows, and that such a row is
 * enough to load its prices. On success the lister also records the folder in the shared
 * MetastockFolder(), which the fixture clears around the tests so that no result leaks into the
 * next. An empty index changes nothing, whereas a corrupt one empties the table and is reported.
 */
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "catalog_fixture.h"
#include "data/listers.h"
#include "readers/readers.h"
#include "readers/metastock_files.h"

namespace hv {
namespace {

using test::CatalogTest;
using test::MsSecurity;

class MetastockListing : public CatalogTest {
 protected:
  void SetUp() override { MetastockFolder().clear(); }
  void TearDown() override { MetastockFolder().clear(); }
  std::vector<std::string> list() {
    // The trailing slash is cut off so that the lister has to put it back into the folder passed
    // by reference.
    folder = dir.path().substr(0, dir.path().size() - 1);
    count = 0;
    GetDirMS(folder, table, count);
    std::vector<std::string> rows;
    for (int r = 1; r <= count; ++r) rows.push_back(row(table, r));
    return rows;
  }
  std::string folder;
  DirectoryTable table;
  int32_t count = 0;
};

TEST_F(MetastockListing, RowsFromTheIndexFiles) {
  dir.write("MASTER", test::msMaster({{2, 7, 'D', "IBM", "IBM\tCORP\xC8 ", 19990104, 20000315},
                                      {1, 5, 'W', "AA", "ALCOA", 19251231, 19261231}}));
  dir.write("XMASTER", test::msXMaster({{300, 8, 'I', "MSFT", "MICROSOFT", 20010102, 20240628}}));
  const std::string f = dir.path();
  // Rows do not follow index order. Names lose control and trailing characters ("IBM\tCORP\xC8 "
  // becomes "IBM CORP"), and the year 1925 is read as 2025. The number column is the row's
  // position: file number 300 gives F300.MWD but 3.
  EXPECT_EQ(list(), (std::vector<std::string>{
                        "ALCOA|W||AA|31-Dec-2025|31-Dec-2026|" + f + "|MS|F1.DAT|1|",
                        "IBM CORP|D||IBM|04-Jan-1999|15-Mar-2000|" + f + "|MS|F2.DAT|2|",
                        "MICROSOFT|I||MSFT|02-Jan-2001|28-Jun-2024|" + f + "|MS|F300.MWD|3|"}));
  EXPECT_EQ(folder, f);
  EXPECT_EQ(MetastockFolder(), f);
  EXPECT_EQ(host->maxima, std::vector<float>{3});
  // Progress counts the entries of both indexes together and then returns to 0.
  EXPECT_EQ(host->values, (std::vector<float>{1, 2, 3, 0}));
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(MetastockListing, AnEmptyIndexLeavesTableAndFolderAlone) {
  dir.write("MASTER", test::msMaster({}));
  table.resize(2);
  table.at(2, 1) = "kept";
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(table.at(2, 1), "kept");
  EXPECT_TRUE(MetastockFolder().empty());
  EXPECT_TRUE(host->maxima.empty());
}

TEST_F(MetastockListing, ACorruptIndexFailsWithAReport) {
  dir.write("EMASTER", std::string(100, '\x01'));  // cut inside its header
  table.resize(2);
  EXPECT_TRUE(list().empty());
  EXPECT_TRUE(table.isEmpty());
  EXPECT_TRUE(reported("frmLoadWindow: GetDirMS", err::InputPastEnd));
  EXPECT_TRUE(MetastockFolder().empty());
}

TEST_F(MetastockListing, ListedSecuritiesLoad) {
  dir.write("MASTER", test::msMaster({{7, 6, 'D', "GE", "GE", 20000103, 20000104}}));
  // The price file is lower case on disk while the row names it in upper case, so loading has to
  // ignore case. Its dates hold years since 1900: 1000103 is 100 | 01 | 03, or 3 January 2000.
  dir.write("f7.dat", test::msPriceFile(6, {{1000103.0f, 1, 2, 0.5f, 1.5f, 100}, {1000104.0f, 1, 2, 0.5f, 1.25f, 100}}));
  ASSERT_EQ(list().size(), 1u);
  LoadRequest r = makeLoadRequest();
  r[lr::Folder] = table.at(1, dircol::FilePath);
  r[lr::FileName] = table.at(1, dircol::FileName);
  r[lr::BarsToLoad] = "0";
  r[lr::Period] = "d";
  r[lr::PeriodsPerBar] = "1";
  PriceSeries s;
  LoadFileMS(r, s, false);
  ASSERT_EQ(s.closeUBound(), 2);
  // No divisor step has run, so the price is still times 10,000: 1.25 becomes 12500.
  EXPECT_EQ(s.close[2], 12500);
}

}  // namespace
}  // namespace hv
