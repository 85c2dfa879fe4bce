// The recently-opened list (RL.txt), the favourites folders (Favor.txt) and
// one file per favourites folder (Favor<number>.txt), all in the program
// folder. A list file holds one ListFileEntry per line, newest first; the
// folder list one line per folder: the number, a comma, the quoted name
// (0,"Favorites" is the default folder). Lines end CR LF.
//
// Every rewrite goes through a work file renamed over the old file, so a
// crash leaves either the old or the new list, never half of one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "opendialog/list_file_entry.h"

namespace hv {

// Read limits: old lines kept behind a new entry.
inline constexpr int kRecentListReadLimit = 201;
inline constexpr int kFavoritesReadLimit = 10001;

// "RL" and "Favor<number>": the list file is base + ".txt".
inline constexpr const char* kRecentListBase = "RL";
std::string favoritesFolderBase(int32_t number);
// The list file of a base name in the program folder (an existing file of
// that name in another letter case is used).
std::string listFilePath(std::string_view baseName);

// The lines of a list file after adding entries in turn: each entry goes to
// the top, every old line equal to it (whole line, letter case ignored) is
// dropped, and only the first readLimit old lines are looked at.
std::vector<std::string> addEntriesToLines(std::vector<std::string> lines, const std::vector<std::string>& entries,
                                           int readLimit);

// Puts the entries (formatted lines), in order, at the top of the list file
// and writes the file once. When ignoreFailures is set (the recently-opened
// list) a file that cannot be written is left as it was without an error;
// otherwise the failure raises error 75.
void AddEntryToListFile(std::string_view baseName, const std::vector<std::string>& entries, int readLimit,
                        bool ignoreFailures);

// The records of a list file, creating it empty when missing. A file that
// ends inside a record raises error 62 after filling rows with the complete
// records before it.
void ReadListFile(const std::string& path, std::vector<ListFileEntry>& rows);

// Writes every entry, in order, over the list file (selection field as
// given in each entry).
void RewriteListFile(const std::string& path, const std::vector<ListFileEntry>& rows);

// The lines of a list file (without their line ends; CR LF, LF and CR all
// end a line), creating the file empty when missing.
std::vector<std::string> readListFileLines(const std::string& path);
// Writes the lines, each ended CR LF, over the list file.
void writeListFileLines(const std::string& path, const std::vector<std::string>& lines);

// A favourites folder as the folder list holds it.
struct FavoriteFolder {
  int32_t number = 0;
  std::string name;
  bool operator==(const FavoriteFolder&) const = default;
};

// The folders of Favor.txt in file order, creating the file empty when it
// is missing. A line that holds no complete pair is no folder; it is kept,
// as it stands, for SaveFavoritesList (until the next LoadFavoritesList).
// A list that cannot be read or holds no folder gives the single default
// folder 0 "Favorites" (nothing is written).
std::vector<FavoriteFolder> LoadFavoritesList();
// Writes the folders over Favor.txt, each kept line unchanged where it
// stood among them; error 75 when it cannot be written. Nothing is written
// after a LoadFavoritesList that could not read the file. A double quote in
// a name is written as a single quote so the file always reads back.
void SaveFavoritesList(const std::vector<FavoriteFolder>& folders);
// The number a new folder gets: the greatest number, taken as at least 0,
// of the folders and of the kept lines, plus one.
int32_t nextFavoriteFolderNumber(const std::vector<FavoriteFolder>& folders);

}  // namespace hv
