/*
 * Checks stepping through the entries of a favourites folder. The folders are listed by name, one
 * folder's file gives the entry names, and moving or sorting those names rewrites the file to
 * match. An entry's position then picks the line that becomes a load request. Names and lines are
 * paired by position alone, so list and file must stay in the same order. The stored position and
 * the window's placement are checked separately.
 */
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "opendialog/next_favorite.h"
#include "open_dialog_fixture.h"
#include "platform/settings_store.h"
#include "support/run_time_error.h"

namespace hv {
namespace {

using test::gridRow;

class NextFavoriteTest : public test::OpenDialogTest {
 protected:
  // A folder file with one entry per name, in order, plus extra lines.
  std::string writeFolder(const std::vector<std::string>& names, const std::string& extra = "") {
    std::string text;
    for (const std::string& n : names) text += formatListFileEntry(entryFromGridRow(gridRow(n), "0")) + "\r\n";
    folder.write("Favor2.txt", text + extra);
    return folder.path() + "Favor2.txt";
  }
  std::vector<std::string> fileNames(const std::string& path) {
    std::vector<std::string> names;
    readFavoriteEntryNames(path, names);
    return names;
  }
};

TEST_F(NextFavoriteTest, FoldersSortedByNameWithTheDefaultAsFallback) {
  folder.write("Favor.txt", "0,\"Favorites\"\r\n4,\"bonds\"\r\n2,\"Tech\"\r\n");
  const NextFavoriteFolders f = nextFavoriteFolders(1);
  EXPECT_EQ(f.folders, (std::vector<FavoriteFolder>{{4, "bonds"}, {0, "Favorites"}, {2, "Tech"}}));
  EXPECT_EQ(f.selected, 1);
  // Positions count from 0, so with three folders 3 is the first one past the end. A bad position
  // gives the default folder alone, not the stored list.
  for (double bad : {-1.0, 3.0}) {
    const NextFavoriteFolders d = nextFavoriteFolders(bad);
    EXPECT_EQ(d.folders, (std::vector<FavoriteFolder>{{0, "Favorites"}})) << bad;
  }
  folder.write("Favor.txt", "");
  EXPECT_EQ(nextFavoriteFolders(0).folders, (std::vector<FavoriteFolder>{{0, "Favorites"}}));
}

TEST_F(NextFavoriteTest, MovingAndSortingRewriteTheFileKeepingEveryLine) {
  // The last record is cut short: the list shows three entries, the file
  // holds four lines, and every re-ordering keeps the fourth.
  const std::string path = writeFolder({"ABC D", "Zeta", "alpha"}, "\"cut\",\"short\"\r\n");
  std::vector<std::string> texts;
  // The names go straight into the caller's list, so the three read before the error are kept.
  EXPECT_EQ(errorOf([&] { readFavoriteEntryNames(path, texts); }), err::InputPastEnd);
  ASSERT_EQ(texts, (std::vector<std::string>{"ABC D", "Zeta", "alpha"}));

  moveFavoriteEntry(path, texts, 2, 1);  // move up the last
  EXPECT_EQ(texts, (std::vector<std::string>{"ABC D", "alpha", "Zeta"}));
  sortFavoriteEntries(path, texts, true);  // case counts: upper case first
  EXPECT_EQ(texts, (std::vector<std::string>{"ABC D", "Zeta", "alpha"}));
  // List and file grow together here: the new name needs a whole record at the same position,
  // ahead of the cut one.
  texts.push_back("ABC");
  writeFolder({"ABC D", "Zeta", "alpha", "ABC"}, "\"cut\",\"short\"\r\n");
  // The shorter name must come first. Comparing whole lines would reverse the two, because the
  // quote that closes ABC sorts after the blank in "ABC D".
  sortFavoriteEntries(path, texts, true);
  EXPECT_EQ(texts, (std::vector<std::string>{"ABC", "ABC D", "Zeta", "alpha"}));
  sortFavoriteEntries(path, texts, false);
  EXPECT_EQ(texts, (std::vector<std::string>{"alpha", "Zeta", "ABC D", "ABC"}));

  // The file follows the list line for line, the cut record last.
  std::vector<std::string> lines = readListFileLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back(), "\"cut\",\"short\"");
  for (int p = 0; p < 4; ++p)
    EXPECT_EQ(CStr(nextFavoriteRequest(path, p + 1)[lr::SecurityName]), texts[static_cast<size_t>(p)]);
  EXPECT_FALSE(fileExists(folder.path() + "Favor2.tmp"));
}

TEST_F(NextFavoriteTest, AListLongerThanTheFileChangesNothing) {
  const std::string path = writeFolder({"A", "B"});
  const std::string before = fileText("Favor2.txt");
  std::vector<std::string> texts{"A", "B", "C"};
  // Entries 0 and 1 both exist in the file, yet the move fails because the third name has no line.
  // The error has to come before the list or the file is touched.
  EXPECT_EQ(errorOf([&] { moveFavoriteEntry(path, texts, 0, 1); }), err::InputPastEnd);
  EXPECT_EQ(errorOf([&] { sortFavoriteEntries(path, texts, false); }), err::InputPastEnd);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(fileText("Favor2.txt"), before);
}

TEST_F(NextFavoriteTest, TheRequestCarriesTheEntrysFields) {
  ListFileEntry e;
  for (int f = 1; f <= 14; ++f) e.field(f) = "f" + std::to_string(f);
  e.field(6) = "";
  // The one-item line in front shows that positions count lines: reading fourteen items at a time
  // would take "x" as field 1 and shift the rest.
  folder.write("Favor2.txt", "x\r\n" + formatListFileEntry(e) + "\r\n");
  const LoadRequest r = nextFavoriteRequest(folder.path() + "Favor2.txt", 2);
  EXPECT_EQ(r.count(), lr::ShortCount);
  const std::pair<int, const char*> want[] = {{1, "f8"}, {2, "f1"}, {3, "f4"},   {5, "f7"},
                                              {6, "f9"}, {11, "f3"}, {13, "f10"}, {14, "f11"}};
  for (auto [item, text] : want) EXPECT_EQ(CStr(r[item]), text) << item;
  EXPECT_TRUE(r[4].isEmpty());
  EXPECT_EQ(errorOf([&] { nextFavoriteRequest(folder.path() + "Favor2.txt", 3); }),
            err::InputPastEnd);
}

TEST_F(NextFavoriteTest, PlusAndMinusStepTheStoredPositionNotBelowZero) {
  struct Case {
    const char* stored;
    int step;
    int32_t want;
  };
  // A missing setting acts as -1, so plus gives 0 and not 1, and minus is held at 0.
  const Case cases[] = {{nullptr, 1, 0}, {nullptr, -1, 0}, {"0", -1, 0}, {"4", 1, 5}, {"4", -1, 3}};
  for (const Case& c : cases) {
    if (c.stored) SaveSetting("File", "FavoriteListIndex", c.stored);
    else DeleteSetting("File", "FavoriteListIndex");
    EXPECT_EQ(stepFavoriteListIndex(c.step), c.want);
    EXPECT_EQ(GetSetting("File", "FavoriteListIndex"), std::to_string(c.want));
  }
}

TEST(NextFavoritePlace, RightEdgesAlignedAndBottom980BelowTheChart) {
  const TwipsRect chart{300, 600, 6000, 4000};
  const TwipsRect r = placeNextFavoriteWindow(chart, 1500, 1200, 1500, 2000);
  // The offsets 1500 and 1200 are added to the chart's own left and top. Its right edge is at
  // 7800, less the width of 1500 gives 6300; its bottom is at 5800, less 2000 plus 980 gives 4780.
  EXPECT_EQ(r.left, 300 + 1500 + 6000 - 1500);
  EXPECT_EQ(r.top, 600 + 1200 + 4000 - 2000 + 980);
  // Unlimited, the top would be 500 - 2000 + 980 = -520.
  EXPECT_EQ(placeNextFavoriteWindow({0, 0, 1000, 500}, 0, 0, 1500, 2000).top, 0);  // never above the screen
}

}  // namespace
}  // namespace hv
