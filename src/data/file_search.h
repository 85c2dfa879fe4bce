// The directory search of the folder catalog: the regular files of one
// folder whose names match a wildcard pattern ("*" any run of characters,
// "?" any one character), letters compared without regard to case, as the
// data products' own file systems compare them. Sub-folders, hidden files
// (names beginning with ".") and anything else that is not a regular file
// are never returned.
#pragma once

#include <cstddef>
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

}  // namespace hv
