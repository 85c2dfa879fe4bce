/*
 * Checks how the security grid turns listings into rows, highlights them on clicks and sorts them.
 * Date cells become day numbers counted from 1 January 1700, and listing rows become grid rows
 * that carry them, so that a date column can sort by day. The selection tests drive a grid built
 * by gridOf and compare its marks as a string. The sort tests also go through the settings store,
 * where header clicks leave column and sort type for a later listing to pick up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/dates.h"
#include "base/variant.h"
#include "opendialog/security_grid.h"
#include "platform/settings_store.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// A grid of n rows named R1..Rn.
SecurityGrid gridOf(int n) {
  SecurityGrid g;
  std::vector<GridRow> rows;
  for (int i = 1; i <= n; ++i) {
    GridRow r;
    r[gridcol::Security] = "R" + std::to_string(i);
    r[gridcol::S] = "0";
    rows.push_back(r);
  }
  g.setRows(rows);
  return g;
}

// One character per row from row 1, 'X' when highlighted: five rows with only the third marked
// give "..X..".
std::string marks(const SecurityGrid& g) {
  std::string s;
  for (int r = 1; r <= g.rowCount(); ++r) s += g.isHighlighted(r) ? 'X' : '.';
  return s;
}

// Joins one column's cells from top to bottom, so a whole row order is compared at once, as in
// "a,b,c".
std::string names(const SecurityGrid& g, int column = gridcol::Security) {
  std::string s;
  for (int r = 1; r <= g.rowCount(); ++r) s += (r > 1 ? "," : "") + g.cell(r, column);
  return s;
}

TEST(DayNumbers, CountFromTheFirstOf1700) {
  const std::pair<const char*, const char*> cases[] = {
      {"01-Jan-1700", "0"}, {"02-Jan-1700", "1"}, {"01-Mar-1700", "59"},  // 1700 is no leap year
      {"01-Jan-1701", "365"}, {"01-Jan-2000", "109572"}, {"", ""}, {"not a date", ""}};
  // Texts that are no date give an empty string, not "0", which is the number of 01-Jan-1700
  // itself.
  for (const auto& [text, want] : cases) EXPECT_EQ(dayNumberText(text), want) << text;
  // The listings' "dd-mmm-yyyy" texts are read directly; every one gives
  // the day the general date recognition gives, and texts beside that shape
  // (no such day, another case, another year) go to it.
  const auto general = [](const std::string& text) {
    // The reference value: the date's whole days minus those of 1 January 1700, with floor
    // dropping any time of day. Dates before 1700 come out negative.
    return std::to_string(static_cast<int64_t>(std::floor(CDate(Variant(text))) - dateSerial(1700, 1, 1)));
  };
  // A step of 29 days shifts the day of the month from sample to sample, so the roughly 113,000
  // dates mix days, months and leap years without trying each day.
  for (DateTime d = dateSerial(1000, 1, 1); d < dateSerial(9999, 12, 31); d += 29) {
    const std::string text = formatDate(d);
    ASSERT_EQ(dayNumberText(text), general(text)) << text;
  }
  for (const char* text : {"28-Feb-1900", "01-Mar-1900", "29-Feb-2000", "31-Dec-9999", "05-jan-2024", "5-Jan-2024"})
    EXPECT_EQ(dayNumberText(text), general(text)) << text;
  // These days don't exist in the calendar. The test doesn't fix whether the general recognition
  // accepts such a text, only that dayNumberText agrees with it: its day number if accepted,
  // otherwise empty.
  for (const char* text : {"29-Feb-1900", "31-Apr-2000", "00-Jan-2000"})
    EXPECT_EQ(dayNumberText(text), IsDate(Variant(std::string(text))) ? general(text) : "") << text;
}

TEST(GridRows, ListingRowsCarryDayNumbersAndStopAtTheFirstNamelessRow) {
  DirectoryTable t;
  // Row 2 stays without a name, so reading ends there and the named row 3 must not appear: one
  // grid row, not two.
  t.resize(3);
  t.at(1, dircol::Security) = "IBM";
  t.at(1, dircol::StartDate) = "02-Jan-1700";
  t.at(1, dircol::Format) = "KR";
  t.at(1, dircol::E) = "4";
  t.at(3, dircol::Security) = "hidden behind the empty row";
  const auto rows = gridRowsFromListing(t);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][gridcol::Security], "IBM");
  EXPECT_EQ(rows[0][gridcol::Format], "KR");
  EXPECT_EQ(rows[0][gridcol::E], "4");
  // 02-Jan-1700 is one day after the start of the count. The end date was left empty, so its day
  // number is empty too.
  EXPECT_EQ(rows[0][gridcol::JDS], "1");
  EXPECT_EQ(rows[0][gridcol::JDE], "");
  EXPECT_EQ(rows[0][gridcol::S], "0");
  EXPECT_EQ(gridColumnFormats().size(), 14u);
  EXPECT_EQ(gridColumnFormats()[4].header, "Start Date");
}

TEST(GridSelection, ClicksFollowTheClickTables) {
  struct Step {
    int row, shift;
    // The expected marks of the whole grid after this step, not just of the clicked row.
    const char* want;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The shift values used are 0 for a plain click, 1 for shift, 2 for ctrl, 3 for shift with ctrl
  // and 4 for alt. Steps build on each other: plain on row 2 and shift on row 5 mark rows 2 to 5,
  // then shift on row 1 leaves all five marked.
  const Case cases[] = {
      {"plain click", {{3, 0, "..X.."}}},
      {"plain then shift, then shift above", {{2, 0, ".X..."}, {5, 1, ".XXXX"}, {1, 1, "XXXXX"}}},
      {"shift as first click starts at row 1", {{3, 1, "XXX.."}}},
      {"ctrl toggles one row", {{2, 0, ".X..."}, {4, 2, ".X.X."}, {4, 2, ".X..."}}},
      {"alt and shift+ctrl do nothing", {{2, 0, ".X..."}, {4, 4, ".X..."}, {4, 3, ".X..."}}},
      {"a plain click clears the others", {{2, 0, ".X..."}, {5, 1, ".XXXX"}, {1, 0, "X...."}}},
  };
  for (const Case& c : cases) {
    // A new grid for each case, because the result of a shift click depends on the clicks before
    // it.
    SecurityGrid g = gridOf(5);
    for (const Step& s : c.steps) {
      g.clickRow(s.row, s.shift);
      EXPECT_EQ(marks(g), s.want) << c.what << " after row " << s.row;
    }
  }
  SecurityGrid g = gridOf(5);
  g.clickRow(3, 0);
  EXPECT_EQ(g.currentRow(), 3);
  SecurityGrid empty;
  empty.clickRow(1, 0);  // a grid without rows ignores clicks
  EXPECT_EQ(empty.rowCount(), 0);
}

TEST(GridSelection, OnlyChangedRowsAreRepainted) {
  SecurityGrid g = gridOf(1000);
  std::vector<int> repainted;
  g.rowChanged = [&](int r) { repainted.push_back(r); };
  g.clickRow(10, 0);
  g.clickRow(20, 0);
  // The first click reports row 10. The second reports row 10 again as it loses its mark, then row
  // 20, and none of the other 998 rows. The comparison also fixes this order.
  EXPECT_EQ(repainted, (std::vector<int>{10, 10, 20}));
}

TEST(GridSelection, MenuCommands) {
  SecurityGrid g = gridOf(4);
  g.clickRow(2, 0);
  g.deselectCurrent();
  EXPECT_EQ(marks(g), "....");
  g.deselectCurrent();  // not highlighted stays so
  EXPECT_EQ(marks(g), "....");
  g.clickRow(3, 2);
  g.selectAll();
  EXPECT_EQ(marks(g), "XXXX");
  // Selecting all moves the current row to the last one, although row 3 was clicked before.
  EXPECT_EQ(g.currentRow(), 4);
  g.deselectAll();
  EXPECT_EQ(marks(g), "....");
}

TEST(GridSort, HeaderClicksSortByColumnTypeAndAreSaved) {
  test::ScopedSettings settings;
  SecurityGrid g;
  auto row = [](const char* name, const char* start, const char* jds) {
    GridRow r;
    r[gridcol::Security] = name;
    r[gridcol::StartDate] = start;
    r[gridcol::JDS] = jds;
    return r;
  };
  // Text order of the date cells differs from their day order.
  g.setRows({row("beta", "01-Feb-2000", "109603"), row("Alpha", "31-Jan-2001", "109968"),
             row("gamma", "15-Mar-1999", "109042")});
  g.clickRow(1, 0);  // marks move with their rows
  g.clickHeader(gridcol::StartDate);
  EXPECT_EQ(names(g), "Alpha,beta,gamma");  // first click: descending by day number
  EXPECT_EQ(GetSetting("File", "GridSortCol"), "11");
  EXPECT_EQ(GetSetting("File", "GridSortType"), "4");
  g.clickHeader(gridcol::StartDate);
  EXPECT_EQ(names(g), "gamma,beta,Alpha");
  EXPECT_EQ(GetSetting("File", "GridSortType"), "3");
  // beta was marked in row 1 and now stands in row 2, with the mark still on it.
  EXPECT_TRUE(g.isHighlighted(2));
  // Changing to another column starts with descending order again; the second click on it turns
  // the order round.
  g.clickHeader(gridcol::Security);
  EXPECT_EQ(names(g), "gamma,beta,Alpha");  // descending, letter case ignored
  EXPECT_EQ(GetSetting("File", "GridSortCol"), "0");
  EXPECT_EQ(GetSetting("File", "GridSortType"), "6");
  g.clickHeader(gridcol::Security);
  EXPECT_EQ(names(g), "Alpha,beta,gamma");
}

TEST(GridSort, SavedSortAppliesOnceAfterEachListing) {
  test::ScopedSettings settings;
  // Refills the rows in the same order b, c, a, so each result shows the saved sort type and not
  // what an earlier sort left. markListed is what lets the next ApplySavedGridSort act.
  auto fill = [](SecurityGrid& g) {
    std::vector<GridRow> rows(3);
    rows[0][gridcol::Security] = "b";
    rows[1][gridcol::Security] = "c";
    rows[2][gridcol::Security] = "a";
    g.setRows(rows);
    g.markListed();
  };
  SecurityGrid g;
  fill(g);
  g.ApplySavedGridSort();  // defaults: column 0, text ascending
  EXPECT_EQ(names(g), "a,b,c");
  SaveSetting("File", "GridSortType", "6");
  g.ApplySavedGridSort();  // no listing since: nothing
  EXPECT_EQ(names(g), "a,b,c");
  fill(g);
  g.ApplySavedGridSort();
  EXPECT_EQ(names(g), "c,b,a");
  // Type -1 means no sort, so the rows stay in listing order.
  SaveSetting("File", "GridSortType", "-1");
  fill(g);
  g.ApplySavedGridSort();
  EXPECT_EQ(names(g), "b,c,a");
}

}  // namespace
}  // namespace hv
