/*
 * Checks how symbols from the TC2000 v4 component become rows of a directory table, with
 * FakeTC2000 in place of the component. A ScopedTC2000 makes the fake present for its scope, and
 * catalogue() fills it. The listing asks for a selection through catalog->onSelection, where the
 * tests drive a TC2000v4Selection as a user would. Its ok() fetches the symbols and sets the
 * shared TC2000SelectionOK flag, and the listing then turns the symbols into rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "data/listers.h"
#include "data/tc2000v4_selection.h"
#include "readers/fake_tc2000.h"

namespace hv {
namespace {

using test::FakeTC2000;
using test::ScopedTC2000;

class Tc2000v4ListingTest : public test::CatalogTest {
 protected:
  // The arrays count from 1, so slot 0 is a filler. Symbols and numbers run side by side, and
  // companies and categories are looked up by number. Two entries are there to be left out: a
  // blank symbol that does have a company, and GONE, whose number 13 has none.
  static void catalogue(FakeTC2000& f) {
    f.listNames = {"", "Tech", "Mine", "Odd"};
    f.listKinds = {0, 7, 2, 42};
    f.sorts = {"", "By Name", "By Volume"};
    f.criteria = {"", "Price", "Growth"};
    f.criteriaFlags = {false, true, false};
    f.symbols = {"", " ibm ", "   ", "GONE", "msft", "xyz"};
    f.numbers = {0, 11, 12, 13, 14, 15};
    f.companies = {{11, "Intl Business Machines"}, {12, "Blank Symbol Inc"}, {14, "Microsoft"}, {15, "Xyz Group"}};
    f.categories = {{11, 1}, {14, 4}, {15, 5}};
  }
};

TEST_F(Tc2000v4ListingTest, PresenceNeedsTheStartedComponentAndTheProductsProgram) {
  for (const char* file : {"tc2000.exe", "TeleChart.EXE"}) {
    SCOPED_TRACE(file);
    test::TempFolder d;
    d.write(file, "x");
    // Passed without its closing separator, which the call has to add even when it answers false.
    std::string folder = d.path().substr(0, d.path().size() - 1);
    // Set before each call to show that the check clears an earlier selection, whatever its
    // answer.
    TC2000SelectionOK() = true;
    EXPECT_FALSE(ExistTC2000v4(folder));  // no component on this system
    EXPECT_FALSE(TC2000SelectionOK());
    EXPECT_EQ(folder, d.path());
    // Lives until the end of this round, so the next file name starts without the component again.
    ScopedTC2000 tc;
    TC2000SelectionOK() = true;
    EXPECT_TRUE(ExistTC2000v4(folder));
    EXPECT_FALSE(TC2000SelectionOK());
  }
  ScopedTC2000 tc;
  std::string empty = dir.path();
  EXPECT_FALSE(ExistTC2000v4(empty));
}

TEST_F(Tc2000v4ListingTest, TheCatalogListsTheSelectedSymbolsDescribedByTheComponent) {
  ScopedTC2000 tc;
  catalogue(*tc.fake);
  dir.write("TeleChart.exe", "x");
  catalog->onSelection = [] {
    TC2000v4Selection dialog;
    dialog.load();
    dialog.ok();  // "(None)" in all three lists: every symbol
  };
  std::string folder = dir.path();
  DirectoryTable table;
  LoadDIR(folder, table);

  EXPECT_EQ(catalog->calls, std::vector<std::string>{"select"});
  // Five symbols give three rows, as the blank one and GONE drop out. The symbol " ibm " comes out
  // trimmed and in capitals.
  ASSERT_EQ(table.ubound(), 3);
  const std::string at = dir.path() + "...";
  EXPECT_EQ(row(table, 1), "Intl Business Machines|Stock||IBM|||" + at + "|TC4||11|");
  EXPECT_EQ(row(table, 2), "Microsoft|Industry Group Average||MSFT|||" + at + "|TC4||14|");
  EXPECT_EQ(row(table, 3), "Xyz Group|||XYZ|||" + at + "|TC4||15|");
  EXPECT_EQ(statusTexts(1).back(), " Loading Telechart 2000 v4 File List (rev: 4.12)");
  EXPECT_EQ(host->maxima.back(), 5.0f);
  // The progress bar shows the slots of the symbols that became rows, 1, 4 and 5, and goes back to
  // 0 at the end.
  EXPECT_EQ(host->values, (std::vector<float>{0, 1, 4, 5, 0}));
  EXPECT_TRUE(TC2000SelectionOK());
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(Tc2000v4ListingTest, CancelListsNothingAndLeavesTheCount) {
  ScopedTC2000 tc;
  catalogue(*tc.fake);
  catalog->onSelection = [] { TC2000v4Selection().cancel(); };
  std::string folder = dir.path();
  DirectoryTable table;
  int32_t count = 7;
  GetDirTC2000v4(folder, table, count);
  // Cancelling leaves the caller's count at 7, whereas a failure sets it to 0.
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(table.isEmpty());
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(Tc2000v4ListingTest, FailuresAreReportedUnderTheListingsName) {
  struct Case {
    const char* what;
    const char* failing;          // component call that fails
    std::vector<std::string> symbols;
    int error;
  };
  const std::vector<Case> cases = {
      {"lists cannot be filled", "GetAllChartLists", {"", "IBM"}, 5},
      {"symbols cannot be fetched", "GetSymbols", {"", "IBM"}, 5},
      {"no symbols", "", {""}, 9},
      {"company names fail", "CompanyName", {"", "IBM"}, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Made anew for each case, so the single dialog expected below belongs to this case alone.
    test::ReportCapture reports;
    ScopedTC2000 tc;
    catalogue(*tc.fake);
    tc.fake->symbols = k.symbols;
    tc.fake->failing = k.failing;
    catalog->onSelection = [] {
      TC2000v4Selection dialog;
      dialog.load();
      dialog.ok();
    };
    std::string folder = dir.path();
    DirectoryTable table;
    int32_t count = 3;
    GetDirTC2000v4(folder, table, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(host->values.back(), 0.0f);
    ASSERT_EQ(reports.dialogs().size(), 1u);
    EXPECT_TRUE(reports.reported("frmLoadWindow: GetDirTC2000v4", k.error));
  }
}

TEST_F(Tc2000v4ListingTest, SelectionDialogFillsItsListsAndFetchesWhatIsChosen) {
  ScopedTC2000 tc;
  catalogue(*tc.fake);
  TC2000v4Selection d;
  d.load();
  // "(None)" takes the place of the filler in slot 0, so a position in the list is also the
  // component's index. Kind 42 has no description, and its text ends after the dash.
  EXPECT_EQ(d.listNames, (std::vector<std::string>{"(None)", "Tech - Manually Created Chart List",
                                                   "Mine - Hard Drive Charts", "Odd - "}));
  EXPECT_EQ(d.sortNames, (std::vector<std::string>{"(None)", "By Name", "By Volume"}));
  EXPECT_EQ(d.criteriaNames, (std::vector<std::string>{"(None)", "Price", "Growth"}));
  EXPECT_EQ(d.criteriaItemData, (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(d.sortEnabled);
  EXPECT_FALSE(d.criteriaEnabled);

  // Chosen while the sort list is still disabled, to show that switching it on and off does not
  // reset it.
  d.sortPosition = 2;
  d.chooseList(1);
  EXPECT_TRUE(d.sortEnabled && d.criteriaEnabled);
  d.chooseList(0);
  EXPECT_FALSE(d.sortEnabled || d.criteriaEnabled);
  EXPECT_EQ(d.sortPosition, 2);  // choices stay

  struct Case {
    int list, sort, criterion;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, {"GetSymbols"}},
      {0, 2, 0, {"GetSymbols"}},  // a sort is never used without a list
      {2, 0, 0, {"GetSymbolsForChartList 2"}},
      {1, 2, 1, {"GetSortedSymbolsForChartList 1 2", "GetCriteriaValues 1 6"}},
  };
  // One dialog serves all the cases, so the recorded calls and the flag are reset before each
  // ok().
  for (const Case& k : cases) {
    tc.fake->calls.clear();
    TC2000SelectionOK() = false;
    d.listPosition = k.list;
    d.sortPosition = k.sort;
    d.criteriaPosition = k.criterion;
    d.ok();
    EXPECT_EQ(tc.fake->calls, k.calls);
    EXPECT_TRUE(TC2000SelectionOK());
    // Five symbols and the filler in slot 0.
    EXPECT_EQ(TC2000Symbols().size(), 6u);
  }
  d.cancel();
  EXPECT_FALSE(TC2000SelectionOK());

  // A fault in the criteria's arrays leaves that list with "(None)" alone.
  tc.fake->criteriaFlags = {false};
  d.load();
  EXPECT_EQ(d.criteriaNames, std::vector<std::string>{"(None)"});
}

}  // namespace
}  // namespace hv
