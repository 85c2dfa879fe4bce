/*
 * Serves a window that lists one favourites folder: it picks the folder, reads the entry names,
 * builds a request for a chosen entry and reorders the entries. Texts and file lines are matched
 * by index alone, so a reordering moves both together. The file is written before the caller's
 * texts change, so a raise while reading or writing leaves those texts as they were.
 */
#include "opendialog/next_favorite.h"

#include <algorithm>
#include <string_view>

#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

// The lines behind the listed entries, read before anything changes.
std::vector<std::string> linesFor(const std::string& path, size_t entries) {
  std::vector<std::string> lines = readListFileLines(path);
  // Entries are read item by item and may not coincide with lines, so the counts can differ. With
  // fewer lines than entries, the indexes used by the callers would run past the end.
  if (lines.size() < entries) raise(err::InputPastEnd);
  return lines;
}

}  // namespace

NextFavoriteFolders nextFavoriteFolders(double storedPosition) {
  NextFavoriteFolders out;
  out.folders = LoadFavoritesList();
  // The stored position is an index into this sorted order. A stable sort keeps folders whose
  // names differ only in case in file order, so the position keeps its meaning between calls.
  std::stable_sort(out.folders.begin(), out.folders.end(), [](const FavoriteFolder& a, const FavoriteFolder& b) {
    return lowerAscii(a.name) < lowerAscii(b.name);
  });
  // Compared as a double before the cast, so a negative, huge or NaN position takes the other
  // branch.
  if (storedPosition >= 0 && storedPosition < static_cast<double>(out.folders.size())) {
    out.selected = static_cast<int>(storedPosition);
  } else {
    out.folders = {{0, "Favorites"}};
    out.selected = 0;
  }
  return out;
}

std::string favoriteFolderFile(int32_t folderNumber) { return listFilePath(favoritesFolderBase(folderNumber)); }

void readFavoriteEntryNames(const std::string& path, std::vector<std::string>& names) {
  std::vector<ListFileEntry> entries;
  try {
    ReadListFile(path, entries);
  } catch (...) {
    for (const ListFileEntry& e : entries) names.push_back(e.field(lfe::Security));
    throw;
  }
  for (const ListFileEntry& e : entries) names.push_back(e.field(lfe::Security));
}

LoadRequest nextFavoriteRequest(const std::string& path, int line) {
  const std::vector<std::string> lines = readListFileLines(path);
  if (line < 1 || line > static_cast<int>(lines.size())) raise(err::InputPastEnd);
  // The reader gets this line alone, so a short record raises instead of taking its missing fields
  // from the next line.
  ListItemReader reader(lines[static_cast<size_t>(line - 1)]);
  const ListFileEntry e = reader.nextEntry();
  LoadRequest request = makeLoadRequest(lr::ShortCount);
  request[lr::DataSource] = e.field(8);
  request[lr::SecurityName] = e.field(1);
  request[lr::Symbol] = e.field(4);
  request[lr::Folder] = e.field(7);
  request[lr::FileName] = e.field(9);
  request[lr::Expiry] = e.field(3);
  request[lr::ListText1] = e.field(10);
  request[lr::ListText2] = e.field(11);
  return request;
}

void exchangeSortEntries(std::vector<std::string>& texts, std::vector<std::string>& lines, bool ascending) {
  // Kept as the exchange sort on purpose: entries with equal texts end in
  // the order this sort leaves them, and the file keeps that order.
  const size_t n = texts.size();
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const int c = texts[i].compare(texts[j]);
      if (ascending ? c > 0 : c < 0) {
        std::swap(texts[i], texts[j]);
        std::swap(lines[i], lines[j]);
      }
    }
}

void moveFavoriteEntry(const std::string& path, std::vector<std::string>& texts, int p, int q) {
  const int n = static_cast<int>(texts.size());
  if (p < 0 || q < 0 || p >= n || q >= n || p == q) return;
  std::vector<std::string> lines = linesFor(path, texts.size());
  std::swap(lines[static_cast<size_t>(p)], lines[static_cast<size_t>(q)]);
  writeListFileLines(path, lines);
  std::swap(texts[static_cast<size_t>(p)], texts[static_cast<size_t>(q)]);
}

void sortFavoriteEntries(const std::string& path, std::vector<std::string>& texts, bool ascending) {
  std::vector<std::string> lines = linesFor(path, texts.size());
  std::vector<std::string> listed(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(texts.size()));
  std::vector<std::string> sorted = texts;
  exchangeSortEntries(sorted, listed, ascending);
  std::copy(listed.begin(), listed.end(), lines.begin());
  writeListFileLines(path, lines);
  texts = std::move(sorted);
}

int32_t stepFavoriteListIndex(int step) {
  // Without a stored index, a step of +1 gives 0, the first entry. The sum is a double, so it can
  // be limited before the cast to 32 bits.
  double index = GetSettingNumber("File", "FavoriteListIndex", -1) + step;
  if (index < 0) index = 0;
  if (index > 2147483647.0) index = 2147483647.0;
  const auto stored = static_cast<int32_t>(index);
  SaveSetting("File", "FavoriteListIndex", std::to_string(stored));
  return stored;
}

TwipsRect placeNextFavoriteWindow(const TwipsRect& chart, double frameLeft, double frameTop, double width,
                                  double height) {
  TwipsRect r;
  r.width = width;
  r.height = height;
  r.left = chart.left + frameLeft + chart.width - width;
  // For example, 1000 + 500 + 6000 - 4000 + 980 gives a top of 4480; the bottom, 8480, is 980
  // below the chart's at 7500.
  r.top = chart.top + frameTop + chart.height - height + 980;
  if (r.top < 0) r.top = 0;
  return r;
}

}  // namespace hv
