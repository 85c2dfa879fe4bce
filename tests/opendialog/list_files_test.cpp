#include <gtest/gtest.h>

#include <filesystem>

#include "base/runtime_error.h"
#include "opendialog/list_files.h"
#include "open_dialog_fixture.h"

namespace hv {
namespace {

using test::OpenDialogTest;

std::vector<std::string> numbered(int n, const std::string& prefix = "line") {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

TEST(ListFileLines, AddingMovesToTopDropsEqualLinesAndKeepsTheReadLimit) {
  struct Case {
    const char* what;
    std::vector<std::string> old;
    std::vector<std::string> add;
    int limit;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"new file", {}, {"a"}, 201, {"a"}},
      {"already listed, other case", {"x", "A", "y"}, {"a"}, 201, {"a", "x", "y"}},
      {"limit drops the tail", {"x", "y", "z"}, {"a"}, 2, {"a", "x", "y"}},
      {"equal line inside the limit is not counted twice", {"a", "x", "y"}, {"A"}, 2, {"A", "x"}},
      {"several entries, last added first", {"x", "b"}, {"a", "b", "c"}, 201, {"c", "b", "a", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(addEntriesToLines(c.old, c.add, c.limit), c.want) << c.what;

  const auto big = addEntriesToLines(numbered(300), {"new"}, kRecentListReadLimit);
  ASSERT_EQ(big.size(), 202u);
  EXPECT_EQ(big[1], "line1");
  EXPECT_EQ(big.back(), "line201");
}

TEST_F(OpenDialogTest, RecentListRoundTripThroughTheFile) {
  ListFileEntry e;
  e.field(1) = "Acme, Inc. \"A\"";
  e.field(5) = "02-Jan-1990";
  e.field(6) = "05-Jan-2024";
  e.field(8) = "KR";
  e.field(14) = "0";
  ListFileEntry f = e;
  f.field(1) = "Beta";
  AddEntryToListFile(kRecentListBase, {formatListFileEntry(e), formatListFileEntry(f), formatListFileEntry(e)},
                     kRecentListReadLimit, true);
  std::vector<ListFileEntry> rows;
  ReadListFile(listFilePath("RL"), rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].field(1), "Acme, Inc. 'A'");  // the comma stays in the field, the quote cannot break it
  EXPECT_EQ(rows[0].field(5), "02-Jan-1990");
  EXPECT_EQ(rows[0].field(6), "");
  EXPECT_EQ(rows[1].field(1), "Beta");
  EXPECT_EQ(fileText("RL.txt").substr(fileText("RL.txt").size() - 2), "\r\n");

  // Rewriting keeps every row and its order.
  std::vector<ListFileEntry> many(5, e);
  for (int i = 0; i < 5; ++i) many[static_cast<size_t>(i)].field(1) = "S" + std::to_string(i);
  RewriteListFile(listFilePath("Favor3"), many);
  std::vector<ListFileEntry> back;
  ReadListFile(listFilePath("Favor3"), back);
  ASSERT_EQ(back.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[static_cast<size_t>(i)].field(1), "S" + std::to_string(i));
}

TEST_F(OpenDialogTest, ReadingAMissingFileCreatesItAndAShortRecordFailsAfterTheCompleteOnes) {
  std::vector<ListFileEntry> rows;
  ReadListFile(listFilePath("Favor7"), rows);
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(fileExists(folder.path() + "Favor7.txt"));

  ListFileEntry e;
  e.field(1) = "Whole";
  std::string broken = formatListFileEntry(e) + "\r\n\"a\",\"b\",\"c\"\r\n";
  folder.write("Favor8.txt", broken);
  try {
    ReadListFile(listFilePath("Favor8"), rows);
    FAIL() << "no error";
  } catch (const RuntimeError& ex) {
    EXPECT_EQ(ex.number(), err::InputPastEnd);
  }
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].field(1), "Whole");
}

TEST_F(OpenDialogTest, RewritesReplaceTheFileInsteadOfWritingIntoIt) {
  namespace fs = std::filesystem;
  const std::string old = "\"old\",\"\",\"\",\"\",\"\",\"\",\"\",\"KR\",\"\",\"\",\"\",\"\",\"\",\"0\"\r\n";
  folder.write("Favor1.txt", old);
  // A second name for the old file's contents: a rewrite in place would
  // change them too, a replaced file leaves them whole until the end.
  fs::create_hard_link(folder.path() + "Favor1.txt", folder.path() + "keep");
  AddEntryToListFile("Favor1", {"\"new\""}, kFavoritesReadLimit, false);
  EXPECT_EQ(fileText("keep"), old);
  EXPECT_EQ(fileText("Favor1.txt"), "\"new\"\r\n" + old);

  // A list file that cannot be replaced: an error for a favourites folder,
  // passed over for the recently-opened list.
  fs::create_directories(folder.path() + "RL.txt/x");
  EXPECT_THROW(AddEntryToListFile("RL", {"\"a\""}, kRecentListReadLimit, false), RuntimeError);
  EXPECT_NO_THROW(AddEntryToListFile("RL", {"\"a\""}, kRecentListReadLimit, true));
}

TEST_F(OpenDialogTest, FavouritesFolderList) {
  // Missing: the default folder, and an empty file at once.
  EXPECT_EQ(LoadFavoritesList(), (std::vector<FavoriteFolder>{{0, "Favorites"}}));
  EXPECT_EQ(fileText("Favor.txt"), "");

  folder.write("Favor.txt", "3,\"Stocks\"\r\n7,\"Fut, \"\"m\"\r\n");
  const auto folders = LoadFavoritesList();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], (FavoriteFolder{3, "Stocks"}));
  EXPECT_EQ(folders[1].number, 7);
  EXPECT_EQ(nextFavoriteFolderNumber(folders), 8);
  EXPECT_EQ(nextFavoriteFolderNumber({{0, "Favorites"}}), 1);
  EXPECT_EQ(nextFavoriteFolderNumber({{-4, "x"}}), 1);

  // A list that ends inside a pair keeps the pairs before it.
  folder.write("Favor.txt", "3,\"Stocks\"\r\n5\r\n");
  EXPECT_EQ(LoadFavoritesList(), (std::vector<FavoriteFolder>{{3, "Stocks"}}));

  // A quote in a name cannot make the list unreadable (the lone "5" read
  // above goes back where it stood).
  SaveFavoritesList({{0, "Favorites"}, {4, "My \"best\""}});
  EXPECT_EQ(fileText("Favor.txt"), "0,\"Favorites\"\r\n5\r\n4,\"My 'best'\"\r\n");
  EXPECT_EQ(LoadFavoritesList()[1], (FavoriteFolder{4, "My 'best'"}));
}

}  // namespace
}  // namespace hv
