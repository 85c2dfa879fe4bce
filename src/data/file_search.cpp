/*
 * Walks a folder once into a list of entry names and kinds, then answers wildcard searches, name
 * lookups and sub-folder listings from that list. The free functions take a new walk at each call
 * and pass the question to FolderFiles, so both routes share one set of matching rules. Whether an
 * entry is a regular file is settled only when a search needs it, and the answer is kept with the
 * entry.
 */
#include "data/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens the folder: nullptr when it does not exist, error 75 when it cannot
// be read.
DIR* openFolder(const std::string& folder) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d && errno != ENOENT && errno != ENOTDIR) raise(err::PathFileAccess);
  return d;
}

// Sorts names without regard to case, names equal but for case in byte
// order.
void sortNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) {
      // Compared as unsigned so that bytes above 127 sort after the ASCII letters whether or not
      // char is signed.
      return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    // Reached only when the names are equal but for case: "A.PRO" goes before "a.pro", since 'A'
    // is 65 and 'a' is 97.
    return a < b;
  });
}

}  // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  // Iterative matching with one back-track point for the last "*".
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // The star is tested before the literal match, so a "*" in the pattern is a wildcard even
    // where the name holds a "*" too.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Lets the last star take one more character and tries again: "AB.PRO" against "*.pro" fails
      // at "A" and "B", then matches from the dot.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> findFiles(const std::string& folder, std::string_view pattern, size_t limit) {
  return FolderFiles::read(folder).find(pattern, limit);
}

bool anyFileMatches(const std::string& folder, std::string_view pattern) {
  return FolderFiles::read(folder).anyMatches(pattern);
}

FolderFiles FolderFiles::read(const std::string& folder) {
  FolderFiles files;
  files.folder_ = folder;
  // Lets folder_ + name form a path; an empty folder stays empty, so its names are relative to the
  // current folder.
  if (!files.folder_.empty() && files.folder_.back() != '/') files.folder_ += '/';
  DIR* d = openFolder(folder);
  if (!d) return files;
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{d};
  // readdir returns null both at the end and on failure, and only errno tells them apart, so it is
  // cleared before each call.
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") files.entries_.push_back(Entry{std::string(name), e->d_type});
    errno = 0;
  }
  if (errno != 0) raise(err::PathFileAccess);
  return files;
}

bool FolderFiles::isRegular(const Entry& e) const {
  if (e.regular < 0) {
    if (e.type == DT_REG) {
      e.regular = 1;
    } else if (e.type != DT_UNKNOWN && e.type != DT_LNK) {
      e.regular = 0;
    } else {
      // stat follows links: a link to a regular file counts as one, while a dangling link fails
      // here and is remembered as not regular.
      struct stat st {};
      e.regular = ::stat((folder_ + e.name).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
    }
  }
  return e.regular == 1;
}

// Hidden files (names beginning with ".") are never found by a pattern.
bool FolderFiles::anyMatches(std::string_view pattern) const {
  for (const Entry& e : entries_)
    if (e.name[0] != '.' && matchesWildcard(e.name, pattern) && isRegular(e)) return true;
  return false;
}

std::vector<std::string> FolderFiles::find(std::string_view pattern, size_t limit) const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) {
    if (e.name[0] != '.' && matchesWildcard(e.name, pattern) && isRegular(e)) {
      // Tested before adding, so exactly limit matches pass and the next one raises.
      if (names.size() >= limit) raise(err::SubscriptOutOfRange);
      names.push_back(e.name);
    }
  }
  sortNames(names);
  return names;
}

bool FolderFiles::isFolder(const Entry& e) const {
  if (e.type == DT_DIR) return true;
  if (e.type != DT_UNKNOWN && e.type != DT_LNK) return false;
  struct stat st {};
  return ::stat((folder_ + e.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderFiles::folders() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_)
    if (e.name[0] != '.' && isFolder(e)) names.push_back(e.name);
  return names;
}

// Hidden files can be found here, unlike by a pattern. The exact pass must finish first: with
// "Master" and "MASTER" both present, asking for "MASTER" gives that file whichever the walk met
// first.
std::optional<std::string> FolderFiles::resolve(std::string_view name) const {
  requirePlainFileName(name);
  for (const Entry& e : entries_)
    if (e.name == name && isRegular(e)) return folder_ + e.name;
  for (const Entry& e : entries_)
    if (iequals(e.name, name) && isRegular(e)) return folder_ + e.name;
  return std::nullopt;
}

}  // namespace hv
