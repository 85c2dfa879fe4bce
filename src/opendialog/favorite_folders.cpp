/*
 * Edits the favourites folder list in memory and moves rows between the security grid and the list
 * files. Adding and renaming go through the same name check and message, and folders are addressed
 * by position in the list while their files are named from the folder number, so a position can
 * shift without touching a file. Adding rows turns highlighted grid rows into entries for a
 * folder's file; removing rows writes what is left of the grid back over the file shown.
 */
#include "opendialog/favorite_folders.h"

#include <cstdio>

#include "base/paths.h"
#include "base/text.h"
#include "platform/message_box.h"

namespace hv {

bool favoriteNameInUse(const std::vector<FavoriteFolder>& folders, std::string_view typed) {
  const std::string_view name = trimView(typed);
  for (const FavoriteFolder& f : folders)
    if (iequals(trimView(f.name), name)) return true;
  return false;
}

void showNameInUse(std::string_view typed) {
  showMessageBox("Naming Error", std::string(typed) + " is currently being used. Please try again.");
}

int addFavoriteFolder(std::vector<FavoriteFolder>& folders, std::string_view typed) {
  if (favoriteNameInUse(folders, typed)) {
    showNameInUse(typed);
    return -1;
  }
  // The number is worked out from the list before the new folder joins it.
  folders.push_back({nextFavoriteFolderNumber(folders), trim(typed)});
  return static_cast<int>(folders.size()) - 1;
}

bool renameFavoriteFolder(std::vector<FavoriteFolder>& folders, int index, std::string_view typed) {
  if (index < 0 || index >= static_cast<int>(folders.size())) return false;
  // The check runs over the whole list, the folder at index included, so changing just the letter
  // case of a name is refused too.
  if (favoriteNameInUse(folders, typed)) {
    showNameInUse(typed);
    return false;
  }
  folders[static_cast<size_t>(index)].name = trim(typed);
  return true;
}

bool deleteFavoriteFolder(std::vector<FavoriteFolder>& folders, int index) {
  if (index < 0 || index >= static_cast<int>(folders.size())) return false;
  const std::string name = folders[static_cast<size_t>(index)].name;
  if (folders.size() < 2) {
    showMessageBox("Delete Error", "Unable to delete your Favorites Folder named " + name +
                                       " because it is the only Favorites Folder remaining in the list. ");
    return false;
  }
  if (showMessageBox("Confirm Delete:",
                     "Please confirm request to delete your Favorites Folder named: " + name + ", and all its contents.",
                     MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
    return false;
  // The path must be built before the erase: afterwards the same index means the next folder, or
  // none.
  const std::string path = listFilePath(favoritesFolderBase(folders[static_cast<size_t>(index)].number));
  std::remove(path.c_str());  // a missing file is no error
  folders.erase(folders.begin() + index);
  return true;
}

int addRowsToFavoriteFolder(const SecurityGrid& grid, int32_t folderNumber) {
  std::vector<std::string> entries;
  std::string refused;
  // Refused rows are gathered into one message and do not hold up the others. With five rows
  // highlighted and two refused, three are stored and 3 is returned.
  for (int r : grid.highlightedRows()) {
    const ListFileEntry e = entryFromGridRow(grid.row(r), "0");
    // An entry that would not read back unchanged is refused, not stored
    // naming another file.
    if (const auto fault = listFileEntryFault(e)) refused += "\n" + e.field(lfe::Security) + ": " + *fault + ".";
    else entries.push_back(formatListFileEntry(e));
  }
  if (!refused.empty()) showMessageBox("Warning:", "These securities are not added to the favorites:" + refused);
  AddEntryToListFile(favoritesFolderBase(folderNumber), entries, kFavoritesReadLimit, false);
  return static_cast<int>(entries.size());
}

bool removeHighlightedRows(SecurityGrid& grid, const std::string& path) {
  // The file is rewritten from the grid only when the grid holds all of it:
  // a list read that stopped on an error would lose the entries after it.
  try {
    std::vector<ListFileEntry> all;
    // Read purely as a test that the file can be read to its end; the entries themselves are not
    // used.
    ReadListFile(path, all);
  } catch (...) {
    showMessageBox("Delete Error", "The list file " + path +
                                       " could not be read to its end, so it is left as it is and nothing is removed.");
    // True because the list still stands: file, grid and highlights are unchanged, and the caller
    // need not list the folder again.
    return true;
  }
  std::vector<GridRow> kept;
  // Grid rows count from 1.
  for (int r = 1; r <= grid.rowCount(); ++r)
    if (!grid.isHighlighted(r)) kept.push_back(grid.row(r));
  // The grid keeps its old rows here, so the caller has to refill it when false comes back.
  if (kept.empty()) {
    std::remove(path.c_str());
    return false;
  }
  std::vector<ListFileEntry> entries;
  for (const GridRow& row : kept) entries.push_back(entryFromGridRow(row, row[gridcol::S].empty() ? "0" : row[gridcol::S]));
  // The file is written before the grid changes, so if the write throws, the grid still shows the
  // rows that were to go.
  RewriteListFile(path, entries);
  grid.setRows(std::move(kept));
  // Row 1 exists, since an empty remainder has already returned above.
  grid.setCurrentRow(1);
  return true;
}

// 1 gives "entry", while 0 and 2 give "entries".
std::string entryCountText(int n) {
  return " File List contains " + std::to_string(n) + (n == 1 ? " entry" : " entries");
}

}  // namespace hv
