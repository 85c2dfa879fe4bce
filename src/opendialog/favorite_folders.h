// The favourites folders as the Open dialog edits them: the folder list
// (names with their numbers, in the order of the dialog's folder box), the
// naming rule of the two naming dialogs, deleting a folder, adding grid rows
// to a folder and removing rows from the list shown. The list reaches
// Favor.txt when the dialog closes (SaveFavoritesList); a folder's file is
// created the first time the folder is looked in.
//
// Names are unique under a comparison that ignores letter case and
// surrounding blanks; a stored name is the typed text trimmed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "opendialog/list_files.h"
#include "opendialog/security_grid.h"

namespace hv {

// True when a folder's name equals the typed one, both trimmed, letter case
// ignored.
bool favoriteNameInUse(const std::vector<FavoriteFolder>& folders, std::string_view typed);

// The "Naming Error" message for a name in use (the typed text as entered).
void showNameInUse(std::string_view typed);

// NewFavorites' Accept: appends the trimmed name with the next folder
// number and returns its position; -1 after the "Naming Error" message
// when the name is in use (nothing changes).
int addFavoriteFolder(std::vector<FavoriteFolder>& folders, std::string_view typed);

// EditFavorites' Accept: gives the folder at index the trimmed name (its
// number and file stay); false after the "Naming Error" message when the
// name is in use, the folder's own name included.
bool renameFavoriteFolder(std::vector<FavoriteFolder>& folders, int index, std::string_view typed);

// The toolbar's delete: refuses ("Delete Error") when fewer than two folders
// remain, asks "Confirm Delete:", then deletes the folder's file (a missing
// file is no error) and removes the folder. True when it was removed.
bool deleteFavoriteFolder(std::vector<FavoriteFolder>& folders, int index);

// "Add to Favorites": every highlighted row goes to the top of the folder's
// file in grid order, so the last highlighted row ends up first; a row
// already there (letter case ignored) moves to the top. The file is written
// once, through a work file. Returns the number of rows added.
int addRowsToFavoriteFolder(const SecurityGrid& grid, int32_t folderNumber);

// "Remove Selected Files" on the list shown (the recently-opened list or a
// folder's file at path): the highlighted rows leave the grid and the rest
// is written back over the file in grid order. When no row would remain the
// file is deleted instead and false is returned (the caller lists the
// folder again).
bool removeHighlightedRows(SecurityGrid& grid, const std::string& path);

// The status bar's count of a list: " File List contains 3 entries".
std::string entryCountText(int n);

}  // namespace hv
