#include "opendialog/list_files.h"

#include <cmath>
#include <fstream>

#include "base/input_items.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/program_folder.h"

namespace hv {

namespace {

constexpr const char* kFavoritesListName = "Favor.txt";
constexpr const char* kLineEnd = "\r\n";

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + kLineEnd;
  return text;
}

// Opening for append creates a missing file empty and changes nothing else.
void createIfMissing(const std::string& path) {
  if (fileExists(path)) return;
  std::ofstream f(path, std::ios::app | std::ios::binary);
  if (!f) raise(err::PathFileAccess);
}

std::string readCreating(const std::string& path) {
  createIfMissing(path);
  return readWholeFile(path);
}

}  // namespace

std::string favoritesFolderBase(int32_t number) { return "Favor" + std::to_string(number); }

std::string listFilePath(std::string_view baseName) {
  return resolveFileOrJoin(programFolder(), std::string(baseName) + ".txt");
}

std::vector<std::string> addEntriesToLines(std::vector<std::string> lines, const std::vector<std::string>& entries,
                                           int readLimit) {
  for (const std::string& entry : entries) {
    std::vector<std::string> next{entry};
    const size_t looked = std::min(lines.size(), static_cast<size_t>(readLimit < 0 ? 0 : readLimit));
    for (size_t i = 0; i < looked; ++i)
      if (!iequals(lines[i], entry)) next.push_back(std::move(lines[i]));
    lines = std::move(next);
  }
  return lines;
}

void AddEntryToListFile(std::string_view baseName, const std::vector<std::string>& entries, int readLimit,
                        bool ignoreFailures) {
  if (entries.empty()) return;
  const std::string path = listFilePath(baseName);
  std::vector<std::string> lines;
  if (fileExists(path)) lines = splitLines(readWholeFile(path));
  lines = addEntriesToLines(std::move(lines), entries, readLimit);
  try {
    replaceFileContents(path, joinLines(lines));
  } catch (...) {
    if (!ignoreFailures) throw;
  }
}

void ReadListFile(const std::string& path, std::vector<ListFileEntry>& rows) {
  ListItemReader reader(readCreating(path));
  while (!reader.atEnd()) rows.push_back(reader.nextEntry());
}

void RewriteListFile(const std::string& path, const std::vector<ListFileEntry>& rows) {
  std::string text;
  for (const ListFileEntry& row : rows) text += formatListFileEntry(row) + kLineEnd;
  replaceFileContents(path, text);
}

std::vector<std::string> readListFileLines(const std::string& path) { return splitLines(readCreating(path)); }

void writeListFileLines(const std::string& path, const std::vector<std::string>& lines) {
  replaceFileContents(path, joinLines(lines));
}

namespace {

// Set when Favor.txt could not be read: the list then in use is the
// placeholder, and writing it would lose the folders on disk.
bool& favoritesReadFailed() {
  static bool failed = false;
  return failed;
}

// A line of Favor.txt that is no folder, kept to be written back as it
// was: it may be all that names a folder's file.
struct KeptLine {
  size_t foldersBefore;  // the folders read before it
  std::string text;
};
struct KeptLines {
  std::string path;  // the Favor.txt they were read from
  std::vector<KeptLine> lines;
};
KeptLines& keptFavorites() {
  static KeptLines kept;
  return kept;
}
std::string favoritesListPath() { return resolveFileOrJoin(programFolder(), kFavoritesListName); }
// The kept lines of the Favor.txt in use.
const std::vector<KeptLine>& keptFavoritesLines() {
  static const std::vector<KeptLine> none;
  return keptFavorites().path == favoritesListPath() ? keptFavorites().lines : none;
}

// A folder number as the folder list reads it: the number at the start of
// the text rounded, 0 without one or beyond 32 bits.
int32_t folderNumberOf(const std::string& text) {
  const double v = val(text);
  return std::isfinite(v) && std::fabs(v) < 2147483647.0 ? static_cast<int32_t>(std::nearbyint(v)) : 0;
}

}  // namespace

std::vector<FavoriteFolder> LoadFavoritesList() {
  std::vector<FavoriteFolder> folders;
  favoritesReadFailed() = false;
  KeptLines& kept = keptFavorites();
  kept.path = favoritesListPath();
  kept.lines.clear();
  try {
    // One folder a line: its number and its quoted name. A line without
    // both is passed over on its own, so every complete pair is kept, and
    // so is the line itself for the rewrite.
    for (const std::string& line : splitLines(readCreating(kept.path))) {
      if (trimView(line).empty()) continue;
      InputItems items(line);
      const std::string number = items.next();
      if (items.atEnd()) {
        kept.lines.push_back({folders.size(), line});
        continue;
      }
      FavoriteFolder f;
      f.name = items.next();
      f.number = folderNumberOf(number);
      folders.push_back(std::move(f));
    }
  } catch (...) {
    folders.clear();
    kept.lines.clear();
    favoritesReadFailed() = true;
  }
  if (folders.empty()) folders.push_back({0, "Favorites"});
  return folders;
}

void SaveFavoritesList(const std::vector<FavoriteFolder>& folders) {
  // Never from a read that failed: Favor.txt stays as it is.
  if (favoritesReadFailed()) return;
  std::string text;
  // A kept line goes back before the folder that followed it when read
  // (after the last one when fewer folders remain).
  const std::vector<KeptLine>& kept = keptFavoritesLines();
  auto k = kept.begin();
  for (size_t i = 0; i < folders.size(); ++i) {
    for (; k != kept.end() && k->foldersBefore <= i; ++k) text += k->text + kLineEnd;
    std::string name = folders[i].name;
    for (char& c : name)
      if (c == '"') c = '\'';
      else if (c == '\r' || c == '\n') c = ' ';
    text += std::to_string(folders[i].number) + ",\"" + name + '"' + kLineEnd;
  }
  for (; k != kept.end(); ++k) text += k->text + kLineEnd;
  replaceFileContents(favoritesListPath(), text);
}

int32_t nextFavoriteFolderNumber(const std::vector<FavoriteFolder>& folders) {
  int32_t greatest = 0;
  for (const FavoriteFolder& f : folders) greatest = std::max(greatest, f.number);
  // A kept line's number may name a folder file on disk: a new folder never
  // takes it over.
  for (const KeptLine& k : keptFavoritesLines())
    greatest = std::max(greatest, folderNumberOf(InputItems(k.text).next()));
  if (greatest == INT32_MAX) raise(err::Overflow);
  return greatest + 1;
}

}  // namespace hv
