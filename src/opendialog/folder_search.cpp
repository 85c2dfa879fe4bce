/*
 * Walks the folders below a start folder depth first and feeds each one's listing to the host as
 * grid rows. Folders are recognised by device and inode in a set shared by the whole recursion,
 * and a stop request is polled between steps, after events have had a chance to run. GetAllFiles
 * wraps the walk, switching read failures to quiet counting and restoring the earlier setting
 * afterwards.
 */
#include "opendialog/folder_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "base/paths.h"
#include "data/folder_catalog.h"
#include "opendialog/open_dialog_state.h"
#include "platform/error_reporting.h"
#include "platform/yield.h"

namespace hv {

namespace {

namespace fs = std::filesystem;

using FolderId = std::pair<dev_t, ino_t>;

bool folderId(const std::string& path, FolderId& id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

bool stopRequested() { return SearchAbortRequested == 1; }

void searchBelow(const std::string& folder, FolderSearchHost& host, std::set<FolderId>& visited) {
  if (stopRequested()) return;
  std::vector<std::string> subs;
  for (std::string& sub : searchableSubFolders(folder)) {
    subs.push_back(std::move(sub));
    yieldToEvents();
    if (stopRequested()) return;
  }
  for (const std::string& sub : subs) {
    if (stopRequested()) return;
    FolderId id;
    // Skips a folder that has vanished since it was listed, or that was already reached by another
    // path.
    if (!folderId(sub, id) || !visited.insert(id).second) continue;
    // A folder that cannot be opened is passed over, counted, and not
    // entered; the search names the count at its end.
    if (folderReadFailure(sub)) {
      ++FoldersNotRead();
      yieldToEvents();
      continue;
    }
    guarded("frmLoadWindow: GetAllFiles", [&] {
      host.enterFolder(sub);
      // A copy, because listFolder takes the path by non-const reference and the recursion below
      // still needs the original.
      std::string listed = sub;
      DirectoryTable table;
      host.listFolder(listed, table);
      host.appendRows(gridRowsFromListing(table));
    });
    // Outside the guarded block, so a failed listing does not keep the sub-folders from being
    // searched.
    searchBelow(sub, host, visited);
    yieldToEvents();
  }
}

}  // namespace

std::vector<std::string> searchableSubFolders(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  const std::string base = addSeparator(folder);
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code, so that one entry that cannot be examined is skipped without ending
    // the loop, which stops on ec. The status does not follow links, so a link to a folder is seen
    // as a link.
    std::error_code e2;
    const fs::file_status st = it->symlink_status(e2);
    if (e2 || fs::is_symlink(st) || !fs::is_directory(st)) continue;
    out.push_back(base + name + "/");
  }
  // Directory iteration has no defined order.
  std::sort(out.begin(), out.end());
  return out;
}

int GetAllFiles(const std::string& folder, FolderSearchHost& host) {
  std::set<FolderId> visited;
  FolderId start;
  // Entered first, so a mount leading back to the start is not searched.
  if (folderId(folder, start)) visited.insert(start);
  // Listings during the search count unreadable folders instead of
  // stopping it with a message box each.
  const bool wasQuiet = QuietFolderReadFailures();
  QuietFolderReadFailures() = true;
  FoldersNotRead() = 0;
  try {
    searchBelow(folder, host, visited);
  } catch (...) {
    // The setting is global, so it must be put back on the error path too.
    QuietFolderReadFailures() = wasQuiet;
    throw;
  }
  QuietFolderReadFailures() = wasQuiet;
  return FoldersNotRead();
}

}  // namespace hv
