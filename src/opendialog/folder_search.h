// The sub-folder search: the securities of every folder below a start
// folder, at any depth, each folder's own before those of its sub-folders.
// The start folder's own securities are not part of the result. Hidden
// folders (names starting with ".") and symbolic links are not entered, and
// no folder is visited twice, so a link or mount that leads back up can
// never make the search run round in circles.
#pragma once

#include <string>
#include <vector>

#include "data/directory_table.h"
#include "opendialog/security_grid.h"

namespace hv {

// What the search does with the window at each folder.
class FolderSearchHost {
 public:
  virtual ~FolderSearchHost() = default;
  // Names the folder being searched (status bar) and moves the folder list
  // onto it (the listers read the current folder from there).
  virtual void enterFolder(const std::string& folder) = 0;
  // Lists one folder (the program's LoadDIR).
  virtual void listFolder(std::string& folder, DirectoryTable& table) = 0;
  // Appends the rows of one folder at the end of the grid.
  virtual void appendRows(const std::vector<GridRow>& rows) = 0;
};

// The sub-folders of folder, in name order, each ending with "/"; none
// when the folder cannot be read.
std::vector<std::string> searchableSubFolders(const std::string& folder);

// Searches below folder until done or SearchAbortRequested is 1, yielding
// to the event loop after each folder entry and each searched folder. A
// folder that cannot be opened is skipped (not entered, no message) and
// counted; a folder whose listing fails otherwise is left out (the listing
// reports its own failures); the search goes on with the next one. Returns
// the number of folders that could not be read.
int GetAllFiles(const std::string& folder, FolderSearchHost& host);

}  // namespace hv
