#include "data/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/runtime_error.h"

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

bool isRegularFile(const std::string& folder, const dirent* e) {
  if (e->d_type == DT_REG) return true;
  if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) return false;
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += e->d_name;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Calls take(name) for each matching file until it returns false.
template <typename Take>
void search(const std::string& folder, std::string_view pattern, Take&& take) {
  DIR* d = openFolder(folder);
  if (!d) return;
  struct Closer {
    DIR* d;
    ~Closer() { ::closedir(d); }
  } closer{d};
  errno = 0;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] != '.' && matchesWildcard(e->d_name, pattern) && isRegularFile(folder, e))
      if (!take(e->d_name)) return;
    errno = 0;
  }
  if (errno != 0) raise(err::PathFileAccess);
}

}  // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  // Iterative matching with one back-track point for the last "*".
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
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
  std::vector<std::string> names;
  search(folder, pattern, [&](const char* name) {
    if (names.size() >= limit) raise(err::SubscriptOutOfRange);
    names.emplace_back(name);
    return true;
  });
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto less = [](char x, char y) {
      return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return false;
    return a < b;
  });
  return names;
}

bool anyFileMatches(const std::string& folder, std::string_view pattern) {
  bool found = false;
  search(folder, pattern, [&](const char*) {
    found = true;
    return false;
  });
  return found;
}

}  // namespace hv
