/*
 * Builds paths from a folder and a name, looks files up on disk and moves whole files in and out
 * of memory. A lookup checks the name first, tries it as spelled, and scans the folder only when
 * that finds no regular file. Nothing is cached, so an answer holds only for the moment of the
 * call. Writing is left to ReplacingFile, and failures to open or write surface as raised error
 * numbers.
 */
#include "base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/replacing_file.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

std::string addSeparator(std::string_view folder) {
  std::string f(folder);
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A NUL would end the path early at c_str(), so the file opened would not be the one named.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

void requirePlainFileName(std::string_view name) {
  if (!isPlainFileName(name)) raise(err::BadFileName);
}

std::optional<std::string> resolveFile(std::string_view folder, std::string_view name) {
  requirePlainFileName(name);
  const std::string dir = addSeparator(folder);
  const std::string exact = dir + std::string(name);
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder of that name
  // does not.
  if (::stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  // Entries come in no set order, so among names that differ only in case the first regular file
  // met wins. A folder that matches is passed over and the scan goes on.
  while (dirent* e = ::readdir(d)) {
    if (iequals(e->d_name, name)) {
      std::string p = dir + e->d_name;
      if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        found = p;
        break;
      }
    }
  }
  ::closedir(d);
  return found;
}

std::string resolveFileOrJoin(std::string_view folder, std::string_view name) {
  if (auto p = resolveFile(folder, name)) return *p;
  return addSeparator(folder) + std::string(name);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) raise(err::FileNotFound);
  // Sized once from the file's length (a long price file is read in one
  // go); whatever a file without a length, or one still growing, holds
  // beyond it is appended.
  std::string out;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // A stream that cannot seek reports -1 and skips this block, leaving its bytes to the loop
  // below.
  if (size > 0) {
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), size);
    out.resize(static_cast<size_t>(in.gcount()));
  }
  // A short read or a failed seek leaves the stream in a failed state, in which the loop would
  // read nothing.
  in.clear();
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) out.append(chunk, static_cast<size_t>(in.gcount()));
  return out;
}

void replaceFileContents(const std::string& path, std::string_view bytes) {
  ReplacingFile file(path);
  file.write(bytes);
  file.commit();
}

}  // namespace hv
