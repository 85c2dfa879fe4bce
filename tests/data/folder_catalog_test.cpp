#include "data/folder_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalog_fixture.h"
#include "readers/ascii_fixtures.h"
#include "data/file_search.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::CatalogTest;

// A folder with data of ten products: AIQ (two securities), CSI, KR,
// Bridge, Metastock, TeleChart 2000, TechTools, ASCII, Telescan and ITS.
void writeTenProducts(const test::TempFolder& dir) {
  dir.write("TicList.Dat", test::aiqRecord("IBM", "Intl Business") + test::aiqRecord("AA", "Alcoa"));
  dir.write("QMASTER", test::csiEntry({}));
  dir.write("ibm.pro", test::krFile({1}));
  dir.write("de.krv", test::krFile({1}));
  dir.write("MASTER", test::msMaster({{1, 7, 'D', "GE", "GENERAL ELECTRIC", 20000103, 20000104}}));
  dir.write("BASENAME", "1\r\nMSFT\r\n");
  std::filesystem::create_directory(dir.path() + "M");
  dir.write("M/MSFT.NDX", test::ndxFile("Microsoft", {990104.0f}));
  dir.write("x.ttd", test::ttFile({36526}));
  dir.write("prices.txt", "20000103,1,2,0.5,1.5,100\r\n");
  dir.write("a.hqt", test::telescanFile("ACME", "ACM", {"01/04/99"}));
  dir.write("msft.its", test::itsFile(29220.0f, 29585, 100));
  ASCIIType def;
  def[adf::Extension] = "txt";
  def[adf::Folder] = dir.path();
  def[adf::IncludeSubFolders] = "0";
  asciiTypeTable().definitions = {def};
}

TEST_F(CatalogTest, MergesTheProductsInTheirOrderWithTheirStatusTexts) {
  writeTenProducts(dir);
  std::string folder = dir.path().substr(0, dir.path().size() - 1);  // without its "/"
  DirectoryTable table;
  table.resize(3);
  table.at(3, 1) = "left over";
  LoadDIR(folder, table);

  EXPECT_EQ(folder, dir.path());
  EXPECT_EQ(column(table, dircol::Format),
            (std::vector<std::string>{"AIQ", "AIQ", "CSI", "KR", "BR", "MS", "TC", "TT", "ASCII", "TS", "ITS"}));
  EXPECT_EQ(column(table, dircol::Symbol)[1], "AA");  // each product keeps its lister's order
  EXPECT_EQ(statusTexts(1), (std::vector<std::string>{
                                " Loading AIQ File List", " Loading CSI File List",
                                " Loading KR Final Market (*.PRO) File List", " Loading Bridge (*.KRV) File List",
                                " Loading Metastock File List", " Loading Telechart 2000 File List", " Loading TechTools File List",
                                " Loading ASCII File List", " Loading Telescan File List", " Loading ITS File List"}));
  EXPECT_EQ(statusTexts(2), std::vector<std::string>{" File List contains 11 entries"});
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

// LoadDIR walks the folder once for every presence test and lister; each
// product's own presence test and lister walk it again. Both list the same
// rows, with and without dates, on a folder of mixed formats, names in
// mixed case, enough KR files to be read ahead on threads of their own, and
// entries no lister takes (a sub-folder named like a data file, a link to
// nothing, a hidden file).
TEST_F(CatalogTest, OneWalkListsAsEachProductsOwnSearch) {
  writeTenProducts(dir);
  for (int i = 0; i < 150; ++i)
    dir.write((i % 2 ? "k" : "K") + std::to_string(i) + (i % 3 ? ".pro" : ".PRO"),
              test::krFile({static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 9)}));
  dir.write("Short.PRO", "x");
  dir.write("x.ewo", "");
  dir.write(".hidden.pro", test::krFile({1}));
  std::filesystem::create_directory(dir.path() + "sub.pro");
  std::filesystem::create_symlink(dir.path() + "nothing", dir.path() + "gone.pro");
  std::filesystem::create_symlink(dir.path() + "ibm.pro", dir.path() + "linked.PRO");
  dir.write("f001.dta", test::csiData({990104.0f, 990105.0f}));  // named in another case than the index says
  using Exist = bool (*)(std::string&);
  const std::vector<std::pair<Exist, ListerFn>> products = {
      {ExistAIQ, GetDirAIQ}, {ExistCSI, GetDirCSI},       {ExistKR, GetDirKR},          {ExistBR, GetDirBR},
      {ExistMS, GetDirMS},   {ExistTC2000, GetDirTC2000}, {ExistTT, GetDirTT},          {ExistASCII, GetDirASCII},
      {ExistTSLink, GetDirTSL}, {ExistTelScan, GetDirTelScan}, {ExistITS, GetDirITS}};
  for (const bool dates : {false, true}) {
    SCOPED_TRACE(dates);
    RetrieveDateRange() = dates;
    const size_t reportsBefore = reportCount(), messagesBefore = messages.size();
    std::vector<std::string> own;
    for (const auto& [exists, lister] : products) {
      std::string folder = dir.path();
      if (!exists(folder)) continue;
      DirectoryTable t;
      int32_t n = 0;
      lister(folder, t, n);
      for (int r = 1; r <= n; ++r) own.push_back(row(t, r));
    }
    const size_t reportsOwn = reportCount() - reportsBefore, messagesOwn = messages.size() - messagesBefore;
    std::string folder = dir.path();
    DirectoryTable table;
    LoadDIR(folder, table);
    std::vector<std::string> once;
    for (int r = 1; r <= table.ubound(); ++r) once.push_back(row(table, r));
    EXPECT_EQ(once, own);
    // Without dates every file is listed; with them the AIQ entries whose
    // data files this folder lacks are left out, by both (the CSI entry's
    // file is found although its name differs in case).
    EXPECT_EQ(once.size(), dates ? 162u : 164u);
    EXPECT_EQ(reportCount() - reportsBefore, 2 * reportsOwn);
    EXPECT_EQ(messages.size() - messagesBefore, 2 * messagesOwn);
  }

  // A file gone between the walk and its reading is one unreadable entry
  // and hides no other.
  RetrieveDateRange() = true;
  std::string folder = dir.path();
  const FolderFiles files = FolderFiles::read(folder);
  std::filesystem::remove(dir.path() + "K30.PRO");
  DirectoryTable table;
  int32_t n = 0;
  listing::unreadableFiles() = 0;
  GetDirKR(files, folder, table, n);
  EXPECT_EQ(n, 152);
  EXPECT_EQ(listing::unreadableFiles(), 1);
  for (int r = 1; r <= n; ++r) EXPECT_NE(table.at(r, dircol::FileName), "K30.PRO");
  EXPECT_EQ(table.at(n, dircol::FileName), "SHORT.PRO");
}

TEST_F(CatalogTest, CountTextForNoneOneAndAnEmptyProduct) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> panel1;
    const char* panel2;
    int rows;
  };
  const Case cases[] = {
      {"no product data", {{"readme.doc", "x"}}, {}, " File List contains 0 entries", 0},
      {"one security", {{"ibm.pro", test::krFile({1})}}, {" Loading KR Final Market (*.PRO) File List"},
       " File List contains 1 entry", 1},
      // The index is there but lists nothing: its text shows, no rows.
      {"an index that ends at once", {{"QMASTER", test::csiEntry({.entryCode = 9999})}}, {" Loading CSI File List"},
       " File List contains 0 entries", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder d;
    for (const auto& [name, bytes] : c.files) d.write(name, bytes);
    host->status.clear();
    std::string folder = d.path();
    DirectoryTable table;
    LoadDIR(folder, table);
    EXPECT_EQ(folder, d.path());  // a folder ending with "/" comes back unchanged
    EXPECT_EQ(table.ubound(), c.rows);
    EXPECT_EQ(statusTexts(1), c.panel1);
    EXPECT_EQ(statusTexts(2), std::vector<std::string>{c.panel2});
  }
}

TEST_F(CatalogTest, AMissingFolderListsNothingWithoutAReport) {
  std::string folder = dir.path() + "gone";
  DirectoryTable table;
  LoadDIR(folder, table);
  EXPECT_TRUE(table.isEmpty());
  EXPECT_EQ(statusTexts(2), std::vector<std::string>{" File List contains 0 entries"});
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(CatalogTest, PresenceTestsMatchRegularFilesWithoutRegardToCase) {
  struct Case {
    const char* file;
    bool (*test)(std::string&);
    bool present;
  };
  const Case cases[] = {
      {"ticlist.dat", ExistAIQ, true}, {"qmaster", ExistCSI, true},     {"basename", ExistTC2000, true},
      {"IBM.Pro", ExistKR, true},      {"de.KrV", ExistBR, true},       {"A.TTD", ExistTT, true},
      {"x.HQT", ExistTelScan, true},   {"y.its", ExistITS, true},       {"qmaster.bak", ExistCSI, false},
      {".hidden.pro", ExistKR, false}, {"ibm.pro.old", ExistKR, false},
      {"master", ExistMS, true},       {"EMaster", ExistMS, true},      {"XMASTER", ExistMS, true},
      {"master.bak", ExistMS, false},
      {"master.omg", ExistOD35, true}, {"MASTER.OMG", ExistOD40, true}, {"x.ewo", ExistTSLink, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempFolder d;
    d.write(c.file, "x");
    std::string folder = d.path().substr(0, d.path().size() - 1);
    EXPECT_EQ(c.test(folder), c.present);
    EXPECT_EQ(folder, d.path());
  }
  // A folder named like a data file is no data file.
  std::filesystem::create_directory(dir.path() + "z.pro");
  std::string folder = dir.path();
  EXPECT_FALSE(ExistKR(folder));
  EXPECT_EQ(reportCount(), 0u);
  // A folder that cannot be searched holds nothing for a presence test;
  // its listing says so once, naming the folder and the reason.
  std::string unreachable = dir.path() + std::string(5000, 'x');
  EXPECT_FALSE(ExistKR(unreachable));
  EXPECT_EQ(reportCount(), 0u);
  DirectoryTable table;
  LoadDIR(unreachable, table);
  EXPECT_TRUE(table.isEmpty());
  EXPECT_EQ(reportCount(), 0u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Read Error");
  EXPECT_EQ(messages[0].text, "Unable to read the folder " + unreachable + ": File name too long.");
}

TEST(FileSearch, WildcardsAndOrder) {
  EXPECT_TRUE(matchesWildcard("ibm.prices.txt", "*.txt"));
  EXPECT_TRUE(matchesWildcard("a.TST", "*.t?t"));
  EXPECT_FALSE(matchesWildcard("a.tt", "*.t?t"));
  EXPECT_FALSE(matchesWildcard("a.txt.bak", "*.txt"));
  EXPECT_TRUE(matchesWildcard("anything", "*"));
  test::TempFolder d;
  for (const char* n : {"b.pro", "A.PRO", "c.Pro", "a.pro"}) d.write(n, "");
  EXPECT_EQ(findFiles(d.path(), "*.pro"), (std::vector<std::string>{"A.PRO", "a.pro", "b.pro", "c.Pro"}));
  EXPECT_THROW(findFiles(d.path(), "*.pro", 3), RuntimeError);
}

TEST_F(CatalogTest, OmegaVersionIsAskedForOnlyWhenNoneIsChosen) {
  struct Case {
    const char* file;     // in the folder, or nullptr
    const char* stored;   // "File"/"ODM Version", or nullptr
    int16_t choice;       // what the dialog chooses (0: cancelled)
    bool asked;
    int16_t version;      // ODMVersion afterwards
  };
  const Case cases[] = {
      {nullptr, nullptr, 40, false, 0},   // no Omega index: nothing read, nothing asked
      {"master.omg", nullptr, 0, true, 0},
      {"Master.Omg", "1", 0, true, 1},     // no TradeStation: asked at every listing
      {"MASTER.OMG", "0", 40, true, 40},
      {"master.omg", "35", 40, false, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "-") + " " + (c.stored ? c.stored : "-"));
    test::TempFolder d;
    test::ScopedSettings settings;
    if (c.file) d.write(c.file, "x");
    if (c.stored) SaveSetting("File", "ODM Version", c.stored);
    ODMVersion() = 0;
    catalog->calls.clear();
    catalog->choice = c.choice;
    std::string folder = d.path();
    DirectoryTable table;
    LoadDIR(folder, table);
    EXPECT_EQ(catalog->calls, c.asked ? (std::vector<std::string>{"pointer", "choose"}) : std::vector<std::string>{});
    EXPECT_EQ(ODMVersion(), c.version);
    EXPECT_TRUE(table.isEmpty());
  }
}

TEST_F(CatalogTest, DatesOffOpensNoDataFile) {
  dir.write("TicList.Dat", test::aiqRecord("IBM", "Intl Business"));
  dir.write("IBM.DTA", test::aiqRecord("IBM", "Intl Business", "1", 7306, 7400));
  dir.write("QMASTER", test::csiEntry({}));
  dir.write("F001.DTA", test::csiData({990104.0f, 990105.0f}));
  dir.write("ibm.pro", test::krFile({1, 2}));
  dir.write("x.ttd", test::ttFile({36526, 36527}));
  dir.write("msft.its", test::itsFile(29220.0f, 29585, 1000));
  dir.write("prices.txt", "20000103,1,2,0.5,1.5,100\r\n");
  ASCIIType def = test::asciiDefinition({1, 3, 4, 5, 6, 7});
  def[adf::Folder] = dir.path();
  asciiTypeTable().definitions = {def};

  for (bool dates : {false, true}) {
    SCOPED_TRACE(dates);
    RetrieveDateRange() = dates;
    test::OpenWatch watch(dir.path());
    std::string folder = dir.path();
    DirectoryTable table;
    LoadDIR(folder, table);
    ASSERT_EQ(table.ubound(), 6);
    const std::set<std::string> indexes{"TicList.Dat", "QMASTER"};
    const std::set<std::string> all{"TicList.Dat", "QMASTER", "IBM.DTA", "F001.DTA",
                                    "ibm.pro",     "x.ttd",   "msft.its", "prices.txt"};
    EXPECT_EQ(watch.opened(), dates ? all : indexes);
    for (int r = 1; r <= table.ubound(); ++r) EXPECT_EQ(table.at(r, dircol::StartDate).empty(), !dates) << r;
  }
}

}  // namespace
}  // namespace hv
