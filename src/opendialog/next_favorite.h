// The next-favourite window's work on the favourites files, without its
// widgets: the folders in alphabetical order, the entry names of a folder's
// file, the 17-item request of a chosen entry, moving an entry and sorting
// the entries, and the window's place beside the chart.
//
// List position p always shows the entry on line p + 1 of the folder's
// file: filling numbers the entries in file order and every re-ordering
// rewrites the file in the new order. A re-ordering rewrites the file
// through a work file renamed over it, and keeps every line: lines beyond
// the listed entries (left there when the list could not be filled to the
// end) stay after them unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/load_request.h"
#include "opendialog/list_files.h"

namespace hv {

// The folders of Favor.txt sorted by name, letter case ignored (the file is
// created empty when missing). selected: the position stored under
// "File"/"Favorite". A list that cannot be read or holds no folder, or a
// position outside it, gives the single folder "Favorites" (0), selected.
struct NextFavoriteFolders {
  std::vector<FavoriteFolder> folders;
  int selected = 0;
};
NextFavoriteFolders nextFavoriteFolders(double storedPosition);

// The path of a folder's file (created empty when missing).
std::string favoriteFolderFile(int32_t folderNumber);

// The security names (field 1) of the folder file's entries, in file order.
// A file that ends inside an entry raises error 62 with the names read so
// far in names.
void readFavoriteEntryNames(const std::string& path, std::vector<std::string>& names);

// The reload request of the entry on the given line (1-based): 17 items,
// the data-source code, name, symbol, folder, file, expiry and the two list
// values from the entry's fields; every other item empty. Error 62 when the
// file has no such line or the line holds fewer than 14 fields.
LoadRequest nextFavoriteRequest(const std::string& path, int line);

// The exchange sort of the window: texts and their lines move together;
// ascending swaps when text(i) > text(j), descending when text(i) < text(j),
// comparing character codes (case counts, a text before its extensions).
void exchangeSortEntries(std::vector<std::string>& texts, std::vector<std::string>& lines, bool ascending);

// Re-orderings of the folder file shown with the given texts (one per
// listed entry): the texts are changed in place and the file rewritten.
// Error 62, before anything changes, when the file has fewer lines than
// texts.
// Exchanges entries p and q (0-based).
void moveFavoriteEntry(const std::string& path, std::vector<std::string>& texts, int p, int q);
void sortFavoriteEntries(const std::string& path, std::vector<std::string>& texts, bool ascending);

// The chart's plus (+1) and minus (-1) keys: the stored entry position
// stepped by one, never below 0 (no upper bound). Stores and returns it.
int32_t stepFavoriteListIndex(int step);

// The window's place, in twips: its right edge on the chart's, its bottom
// 980 below the chart's bottom edge, never above the screen's top. chart:
// the chart's place inside the frame's client area; frame: the client
// area's place on the screen.
struct TwipsRect {
  double left = 0, top = 0, width = 0, height = 0;
};
TwipsRect placeNextFavoriteWindow(const TwipsRect& chart, double frameLeft, double frameTop, double width,
                                  double height);

}  // namespace hv
