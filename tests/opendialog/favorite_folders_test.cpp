/*
 * Tests the favorites folders: the list of them in Favor.txt, the list file each one owns, and the
 * adding and removing of grid rows in such files. A folder's number names its file, as 3 names
 * Favor3.txt, while the functions address folders by their position in the vector. Creating and
 * renaming change the vector, which SaveFavoritesList later writes; deleting a folder also removes
 * its file at once.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "opendialog/favorite_folders.h"
#include "open_dialog_fixture.h"

namespace hv {
namespace {

using test::gridRow;

class FavoriteFoldersTest : public test::OpenDialogTest {
 protected:
  // Answers questions with answer and records every message.
  void answerWith(MsgResult a) {
    // Only a Yes/No question gets the given answer; other messages, such as the refusal to delete
    // the last folder, get Ok.
    installMessageHandler([this, a](const MessageRequest& m) {
      messages.push_back(m);
      return m.buttons == MsgButtons::YesNo ? a : MsgResult::Ok;
    });
  }
  // The gap between the numbers keeps position and number apart: the folder at position 1 has
  // number 3.
  std::vector<FavoriteFolder> folders{{0, "Favorites"}, {3, "Bonds"}};
};

TEST_F(FavoriteFoldersTest, NamesAreFreeUnlessEqualTrimmedIgnoringCase) {
  struct Case {
    const char* typed;
    bool inUse;
  };
  // "Bond" is free since whole names are compared, and the empty name does not count as taken.
  const Case cases[] = {{"Tech", false}, {"  favorites ", true}, {"BONDS", true}, {"Bond", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(favoriteNameInUse(folders, c.typed), c.inUse) << c.typed;
}

// addFavoriteFolder returns the new folder's position, or -1 when the name is refused. With
// numbers 0 and 3 in the list, "Tech" gets position 2 and number 4.
TEST_F(FavoriteFoldersTest, CreateRenameAndDeleteFolders) {
  // Created: the next number after the greatest, the name trimmed.
  EXPECT_EQ(addFavoriteFolder(folders, "  Tech "), 2);
  EXPECT_EQ(folders.back(), (FavoriteFolder{4, "Tech"}));
  std::vector<FavoriteFolder> single{{0, "Favorites"}};
  EXPECT_EQ(addFavoriteFolder(single, "First"), 1);
  EXPECT_EQ(single.back().number, 1);

  // A name in use is refused with the typed text, blanks and all.
  EXPECT_EQ(addFavoriteFolder(folders, " favorites "), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Naming Error");
  EXPECT_EQ(messages[0].text, " favorites  is currently being used. Please try again.");
  EXPECT_EQ(folders.size(), 3u);

  // Renamed: the number, and so the file, stay; the folder's own name in
  // another case counts as in use.
  EXPECT_FALSE(renameFavoriteFolder(folders, 1, "BONDS"));
  EXPECT_TRUE(renameFavoriteFolder(folders, 1, " Rates "));
  EXPECT_EQ(folders[1], (FavoriteFolder{3, "Rates"}));

  // Deleted: after the confirmation, with its file; No changes nothing.
  folder.write("Favor3.txt", "x\r\n");
  answerWith(MsgResult::No);
  EXPECT_FALSE(deleteFavoriteFolder(folders, 1));
  EXPECT_EQ(folders.size(), 3u);
  EXPECT_TRUE(fileExists(folder.path() + "Favor3.txt"));
  answerWith(MsgResult::Yes);
  EXPECT_TRUE(deleteFavoriteFolder(folders, 1));
  EXPECT_EQ(messages.back().title, "Confirm Delete:");
  EXPECT_FALSE(fileExists(folder.path() + "Favor3.txt"));
  EXPECT_TRUE(deleteFavoriteFolder(folders, 1));  // Tech has no file yet: no error
  EXPECT_EQ(folders, (std::vector<FavoriteFolder>{{0, "Favorites"}}));

  // The last folder stays.
  EXPECT_FALSE(deleteFavoriteFolder(folders, 0));
  EXPECT_EQ(messages.back().title, "Delete Error");
  EXPECT_EQ(messages.back().text,
            "Unable to delete your Favorites Folder named Favorites because it is the only Favorites Folder "
            "remaining in the list. ");
  EXPECT_EQ(folders.size(), 1u);

  // The folder list written when the dialog closes reads back as kept.
  folders.push_back({7, "Tech"});
  SaveFavoritesList(folders);
  EXPECT_EQ(fileText("Favor.txt"), "0,\"Favorites\"\r\n7,\"Tech\"\r\n");
  EXPECT_EQ(LoadFavoritesList(), folders);
}

// Each highlighted row ("-1" in the last cell) goes to the front in turn, so A, B, C end up as C,
// B, A above the old entries. Names match in any letter case: "B" replaces the old "b", so two old
// and three new rows make four.
TEST_F(FavoriteFoldersTest, AddingRowsPutsTheLastHighlightedFirstAndMovesDuplicatesUp) {
  folder.write("Favor3.txt", formatListFileEntry(entryFromGridRow(gridRow("b"), "0")) + "\r\n" +
                                   formatListFileEntry(entryFromGridRow(gridRow("z"), "0")) + "\r\n");
  SecurityGrid grid;
  grid.setRows({gridRow("A", "KR", "", "-1"), gridRow("x"), gridRow("B", "KR", "", "-1"), gridRow("C", "KR", "", "-1")});
  EXPECT_EQ(addRowsToFavoriteFolder(grid, 3), 3);
  std::vector<ListFileEntry> rows;
  ReadListFile(folder.path() + "Favor3.txt", rows);
  ASSERT_EQ(rows.size(), 4u);  // "b" moved up as "B"
  EXPECT_EQ(rows[0].field(1), "C");
  EXPECT_EQ(rows[1].field(1), "B");
  EXPECT_EQ(rows[2].field(1), "A");
  EXPECT_EQ(rows[3].field(1), "z");

  SecurityGrid none;
  none.setRows({gridRow("x")});
  EXPECT_EQ(addRowsToFavoriteFolder(none, 5), 0);
  EXPECT_FALSE(fileExists(folder.path() + "Favor5.txt"));
}

// The grid loses its highlighted rows and the file is written from what remains. True means that
// the list still has rows, false that it is empty and its file is gone.
TEST_F(FavoriteFoldersTest, RemovingRowsRewritesTheRestOrDeletesTheEmptyList) {
  const std::string path = folder.path() + "RL.txt";
  SecurityGrid grid;
  grid.setRows({gridRow("A", "KR", "", "-1"), gridRow("B"), gridRow("C", "KR", "", "-1"), gridRow("D", "KR", "", "")});
  ASSERT_TRUE(removeHighlightedRows(grid, path));
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.currentRow(), 1);
  std::vector<ListFileEntry> rows;
  ReadListFile(path, rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].field(1), "B");
  EXPECT_EQ(rows[1].field(1), "D");
  // D's empty highlight cell is stored as "0".
  EXPECT_EQ(rows[1].field(14), "0");

  grid.selectAll();
  EXPECT_FALSE(removeHighlightedRows(grid, path));
  EXPECT_FALSE(fileExists(path));
  EXPECT_EQ(entryCountText(1), " File List contains 1 entry");
  EXPECT_EQ(entryCountText(0), " File List contains 0 entries");
}

// The second line has too few fields, so the read stops there. Removing A from what was read would
// empty the list and delete the file, broken line included; instead a message is shown and the
// text stays.
TEST_F(FavoriteFoldersTest, AListFileThatStopsOnAnErrorIsNeverRewrittenFromItsRead) {
  const std::string path = folder.path() + "RL.txt";
  const std::string text =
      formatListFileEntry(entryFromGridRow(gridRow("A"), "0")) + "\r\n" + "\"B\",\"\",\"cut short\"\r\n";
  folder.write("RL.txt", text);
  SecurityGrid grid;
  grid.setRows({gridRow("A", "KR", "", "-1")});
  EXPECT_TRUE(removeHighlightedRows(grid, path));
  EXPECT_EQ(messages.back().title, "Delete Error");
  EXPECT_EQ(fileText("RL.txt"), text);
}

TEST_F(FavoriteFoldersTest, AMalformedFolderListKeepsEveryCompletePairAndEveryOtherLineOnRewrite) {
  // "9" is what names Favor9.txt: the line must survive the rewrite, and
  // no new folder may take the number over.
  const std::string text = "0,\"Favorites\"\r\n9\r\n4,\"Bonds\"\r\n5,\"Tech\"\r\n\"cut\r\n";
  folder.write("Favor.txt", text);
  folder.write("Favor9.txt", formatListFileEntry(entryFromGridRow(gridRow("Old"), "0")) + "\r\n");
  std::vector<FavoriteFolder> folders = LoadFavoritesList();
  EXPECT_EQ(folders, (std::vector<FavoriteFolder>{{0, "Favorites"}, {4, "Bonds"}, {5, "Tech"}}));
  SaveFavoritesList(folders);
  EXPECT_EQ(fileText("Favor.txt"), text);

  // Edited: each kept line stays after as many folders as stood before it.
  EXPECT_EQ(addFavoriteFolder(folders, "New"), 3);
  // The greatest folder number is 5, but the kept line "9" holds its number, so the next one is
  // 10.
  EXPECT_EQ(folders[3].number, 10);
  folders.erase(folders.begin());
  folders.erase(folders.begin());
  SaveFavoritesList(folders);
  // "9" stood after one folder and so follows Tech. The cut line stood after three, but only two
  // are left, so it goes to the end.
  EXPECT_EQ(fileText("Favor.txt"), "5,\"Tech\"\r\n9\r\n10,\"New\"\r\n\"cut\r\n");
  EXPECT_EQ(LoadFavoritesList(), folders);
  EXPECT_TRUE(fileExists(folder.path() + "Favor9.txt"));

  // Only lines that are no folder: the default folder joins them.
  folder.write("Favor.txt", "x\r\n");
  EXPECT_EQ(LoadFavoritesList(), (std::vector<FavoriteFolder>{{0, "Favorites"}}));
  SaveFavoritesList({{0, "Favorites"}});
  EXPECT_EQ(fileText("Favor.txt"), "x\r\n0,\"Favorites\"\r\n");
}

// A quote or line break inside a name would break the quoted line format. Such a row is skipped
// with a message that names it, and the other highlighted row is still added.
TEST_F(FavoriteFoldersTest, EntriesThatWouldNotReadBackAreRefusedWithAMessage) {
  for (const char* name : {"The \"Big\" One", "Two\nLines", "Carriage\rReturn"}) {
    SCOPED_TRACE(name);
    const ListFileEntry e = entryFromGridRow(gridRow(name), "0");
    EXPECT_TRUE(listFileEntryFault(e).has_value());
    SecurityGrid grid;
    grid.setRows({gridRow("Plain", "KR", "", "-1"), gridRow(name, "KR", "", "-1")});
    EXPECT_EQ(addRowsToFavoriteFolder(grid, 6), 1);
    EXPECT_EQ(messages.back().title, "Warning:");
    EXPECT_NE(messages.back().text.find(name), std::string::npos);
    std::vector<ListFileEntry> rows;
    ReadListFile(folder.path() + "Favor6.txt", rows);
    // Favor6.txt stays from one pass to the next, but "Plain" replaces its own earlier entry, so
    // the count is 1 each time.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].field(1), "Plain");
  }
  // A comma does no harm, since the fields are quoted.
  EXPECT_FALSE(listFileEntryFault(entryFromGridRow(gridRow("S&P 500, March"), "0")).has_value());
}

}  // namespace
}  // namespace hv
