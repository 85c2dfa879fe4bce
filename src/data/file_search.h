// The directory search of the folder catalog: the regular files of one
// folder whose names match a wildcard pattern ("*" any run of characters,
// "?" any one character), letters compared without regard to case, as the
// data products' own file systems compare them. Sub-folders, hidden files
// (names beginning with ".") and anything else that is not a regular file
// are never returned.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// True when the name matches the pattern, ASCII letters compared without
// regard to case.
bool matchesWildcard(std::string_view name, std::string_view pattern);

// The names (without the folder) of the matching files, sorted without
// regard to case (names equal but for case in byte order), so a listing is
// the same at every call. A folder that does not exist holds no files; a
// folder that cannot be read raises error 75. More than limit matches
// raise error 9.
std::vector<std::string> findFiles(const std::string& folder, std::string_view pattern,
                                   size_t limit = static_cast<size_t>(-1));

// True when the folder holds at least one matching file (one search that
// stops at the first match); error 75 as above.
bool anyFileMatches(const std::string& folder, std::string_view pattern);

// One walk of a folder: the names of its entries in the order the folder
// gives them, with what kind of entry each is (asked of the file system only
// where the walk does not say, and then once). A listing of the folder
// catalog walks the folder once and answers every presence test and every
// search from it; each search answers as the function of the same name above
// would have answered while the folder stays as it was walked.
class FolderFiles {
 public:
  // A folder that does not exist holds nothing; one that cannot be read
  // raises error 75.
  static FolderFiles read(const std::string& folder);

  bool anyMatches(std::string_view pattern) const;
  // As findFiles: sorted, error 9 beyond limit matches.
  std::vector<std::string> find(std::string_view pattern, size_t limit = static_cast<size_t>(-1)) const;
  // As resolveFile (base/paths.h): the path of the regular file named name,
  // an exact match first, else the first whose name matches ignoring ASCII
  // case; nullopt when there is none.
  std::optional<std::string> resolve(std::string_view name) const;
  // The names of the sub-folders (links to folders with them), hidden ones
  // left out, in the order of the walk.
  std::vector<std::string> folders() const;

 private:
  struct Entry {
    std::string name;
    unsigned char type;       // the walk's d_type
    mutable signed char regular = -1;  // -1: not asked yet
  };
  bool isRegular(const Entry& e) const;
  bool isFolder(const Entry& e) const;
  std::string folder_;  // ends with "/" (or is empty: the current folder)
  std::vector<Entry> entries_;
};

}  // namespace hv
