/*
 * Keeps an editable copy of the ASCII definitions and, on save, carries deletions over to whatever
 * refers to a definition by its index. The editor holds two vectors in step, one with the
 * definitions and one with the index each had in the file, and collects the file indexes of
 * deleted ones. Saving writes the definitions first, then passes those indexes to the list files
 * and the open charts, which share one renumbering rule, and last makes the new positions the
 * baseline for the next save. The free functions around it check a typed extension and the chosen
 * columns, and read a sample file.
 */
#include "opendialog/ascii_definition_editor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/file_search.h"
#include "opendialog/list_files.h"
#include "platform/error_reporting.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

constexpr const char* kSection = "File";
constexpr const char* kListIndexKey = "ComboType.ListIndex";

// Expects lower case, so callers must lower the text first. The wildcards "?" and "*" pass because
// the extension ends up in a file search pattern.
bool extensionCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '?' || c == '*';
}

// Comparing position by position is enough, because renumbering drops or changes entries but does
// not reorder them.
bool sameEntries(const std::vector<ListFileEntry>& a, const std::vector<ListFileEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].fields != b[i].fields) return false;
  return true;
}

// Holds the one installed visitor, which hands the items of each open chart to the function it is
// given. It is empty until installOpenChartItems runs, so test it before calling: an empty
// std::function throws.
std::function<void(const std::function<void(PPV&)>&)>& openChartItems() {
  static std::function<void(const std::function<void(PPV&)>&)> forEach;
  return forEach;
}

}  // namespace

std::optional<std::string> extensionFromInput(std::string_view typed) {
  std::string e = trim(typed);
  if (e.empty()) e = " ";
  // With a leading dot the cut comes before the character check, without one after it: ".txt$"
  // gives "txt", while "txt$" is refused.
  if (e.front() == '.') e = e.substr(1, 3);
  e = lowerAscii(e);
  if (e != " " && !std::all_of(e.begin(), e.end(), extensionCharacter)) return std::nullopt;
  return e.substr(0, std::min<size_t>(e.size(), 3));
}

std::string asciiDefinitionsSaveProblem(const std::vector<ASCIIType>& definitions) {
  // Column codes are compared as numbers, with 1 for the Date and 6 for the Close, in any of the
  // ten column fields.
  auto hasColumn = [](const ASCIIType& d, double code) {
    for (int f = adf::Column1; f <= adf::Column10; ++f)
      if (val(d[f]) == code) return true;
    return false;
  };
  for (const ASCIIType& d : definitions) {
    if (!hasColumn(d, 1))
      return "One of the ASCII definitions does not include a Date. A Data column must appear in each ASCII "
             "definition. Please try again.";
    if (!hasColumn(d, 6))
      return "One of the ASCII definitions does not include a Close. A Close column must appear in each ASCII "
             "definition. Please try again.";
  }
  return {};
}

// ---------------------------------------------------------------- the editor

void ASCIIDefinitionEditor::read() {
  // Cleared outside the guarded block, so an error further down cannot leave the previous
  // definitions or selection behind.
  definitions_.clear();
  origins_.clear();
  deleted_.clear();
  selected_ = -1;
  guarded("frmASCIIDefine: ReadASCIITypefile: ", [&] {
    const std::string path = asciiDefinitionsPath();
    if (!fileExists(path)) replaceFileContents(path, {});
    definitions_ = parseASCIIDefinitions(readWholeFile(path));
    for (int i = 0; i < size(); ++i) origins_.push_back(i);
    if (definitions_.empty()) return;
    // The saved index may not fit the file any more. With 3 definitions a saved 5 becomes 0, and a
    // saved -4 becomes -1. An error in the conversion leaves the definitions loaded with none
    // selected.
    int i = CInt(Variant(GetSetting(kSection, kListIndexKey, "0")));
    if (i > size() - 1) i = 0;
    selected_ = std::max(i, -1);
  });
}

void ASCIIDefinitionEditor::select(int index) {
  if (index < -1 || index >= size()) raise(err::SubscriptOutOfRange);
  selected_ = index;
}

// The reference points into the definitions, so it must not be kept across read, add or
// removeSelected.
const std::string& ASCIIDefinitionEditor::extension(int index) const {
  if (index < 0 || index >= size()) raise(err::SubscriptOutOfRange);
  return definitions_[static_cast<size_t>(index)][adf::Extension];
}

void ASCIIDefinitionEditor::store(const ASCIIType& values) {
  if (selected_ < 0) return;
  ASCIIType& d = definitions_[static_cast<size_t>(selected_)];
  // Starts at 1 so that the controls' values cannot overwrite field 0.
  for (int f = 1; f < adf::Count; ++f) d[f] = values[f];
}

void ASCIIDefinitionEditor::add(const std::string& extension) {
  ASCIIType d;
  d[adf::Extension] = extension;
  definitions_.push_back(std::move(d));
  // Must be pushed together with the definition, since both vectors are indexed by the same
  // position. The -1 marks a definition that no list file can refer to yet.
  origins_.push_back(-1);
  selected_ = size() - 1;
}

void ASCIIDefinitionEditor::removeSelected() {
  if (selected_ < 0) return;
  const auto at = static_cast<size_t>(selected_);
  // Records the index from the file, not the current position. Removing the first of three
  // definitions twice records 0 and then 1, although both stood at position 0 when removed.
  if (origins_[at] >= 0) deleted_.push_back(origins_[at]);
  definitions_.erase(definitions_.begin() + static_cast<std::ptrdiff_t>(at));
  origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(at));
  selected_ = definitions_.empty() ? -1 : 0;
}

bool ASCIIDefinitionEditor::save() {
  const bool written = guarded("frmASCIIDefine: WriteASCIITypeFile: ", [&] {
    if (definitions_.empty()) {
      std::error_code ec;
      // The error code is ignored because a file that was already missing is fine. The check on
      // the next line decides: if the file is still there, the save fails.
      std::filesystem::remove(asciiDefinitionsPath(), ec);
      if (fileExists(asciiDefinitionsPath())) raise(err::PathFileAccess);
      SaveSetting(kSection, kListIndexKey, "-1");
      return;
    }
    writeASCIIDefinitionsFile(definitions_);
    SaveSetting(kSection, kListIndexKey, std::to_string(selected_));
  });
  // Entries must not be renumbered against a definitions file that still has the old order, so a
  // failed write stops here and keeps the recorded deletions for another attempt.
  if (!written) return false;
  fixListFilesForDeletedDefinitions(deleted_);
  if (!deleted_.empty() && openChartItems()) {
    const std::vector<int>& deleted = deleted_;
    openChartItems()([&](PPV& ppv) { renumberChartASCIIDefinition(ppv, deleted); });
  }
  // The files now agree with the working copy.
  deleted_.clear();
  // Positions now equal file indexes again. Without this, a deletion after a first save would
  // record an outdated index and the lists would be renumbered wrongly.
  for (int i = 0; i < size(); ++i) origins_[static_cast<size_t>(i)] = i;
  return true;
}

// ------------------------------------------------------------ the list files

std::optional<double> renumberedASCIIIndex(double index, const std::vector<int>& deletedOriginals) {
  // Each definition is deleted once: the indexes are distinct.
  if (std::find(deletedOriginals.begin(), deletedOriginals.end(), index) != deletedOriginals.end()) {
    return std::nullopt;
  }
  // With 1 and 3 deleted, index 4 has two before it and becomes 2, and index 2 becomes 1. A
  // negative index has none before it and stays as it is.
  const auto before = std::count_if(deletedOriginals.begin(), deletedOriginals.end(), [&](int d) { return d < index; });
  return index - static_cast<double>(before);
}

void renumberChartASCIIDefinition(PPV& ppv, const std::vector<int>& deletedOriginals) {
  if (deletedOriginals.empty()) return;
  try {
    if (!iequals(CStr(ppv[ppv::DataSource]), "ASCII")) return;
    const std::optional<double> index = renumberedASCIIIndex(CDbl(ppv[ppv::ListText2]), deletedOriginals);
    // The -1 also survives later saves, because no deleted index is negative.
    ppv[ppv::ListText2] = index ? Variant(*index) : Variant(int32_t{-1});
  } catch (...) {
    // An item that is no number names no definition: nothing to renumber.
  }
}

void installOpenChartItems(std::function<void(const std::function<void(PPV&)>&)> forEach) {
  // A later call replaces the function installed before.
  openChartItems() = std::move(forEach);
}

std::vector<ListFileEntry> renumberASCIIEntries(std::vector<ListFileEntry> entries,
                                                const std::vector<int>& deletedOriginals) {
  if (deletedOriginals.empty()) return entries;
  std::vector<ListFileEntry> out;
  out.reserve(entries.size());
  for (ListFileEntry& e : entries) {
    if (e.field(lfe::Format) == "ASCII") {
      const double index = val(e.field(lfe::E));
      const std::optional<double> renumbered = renumberedASCIIIndex(index, deletedOriginals);
      if (!renumbered) continue;
      // The text is rewritten only when the number changes. Otherwise a different spelling of the
      // same number would make the list look changed and cause a needless rewrite.
      if (*renumbered != index) e.field(lfe::E) = formatGeneral(*renumbered);
    }
    out.push_back(std::move(e));
  }
  return out;
}

void FixFilesASCIITypeDelete(const std::string& path, const std::vector<int>& deletedOriginals) {
  // Guarded per file, so that one unreadable list does not keep the caller from mending the
  // others.
  guarded("frmASCIIDefine: FixFilesASCIITypeDelete: ", [&] {
    // The whole file is read before anything is written: a file that ends
    // inside an entry stays as it was rather than losing its last lines.
    std::vector<ListFileEntry> entries;
    ListItemReader reader(readWholeFile(path));
    while (!reader.atEnd()) entries.push_back(reader.nextEntry());
    // Works on a copy, because the entries as read are needed for the comparison that follows.
    std::vector<ListFileEntry> mended = renumberASCIIEntries(entries, deletedOriginals);
    if (!sameEntries(entries, mended)) RewriteListFile(path, mended);
  });
}

void fixListFilesForDeletedDefinitions(const std::vector<int>& deletedOriginals) {
  if (deletedOriginals.empty()) return;
  const std::string recent = listFilePath(kRecentListBase);
  if (fileExists(recent)) FixFilesASCIITypeDelete(recent, deletedOriginals);
  std::set<int32_t> done;
  for (const FavoriteFolder& f : LoadFavoritesList()) {
    // A folder number listed twice names the same file, and mending is not repeatable: with
    // definition 0 deleted, an entry at 3 would go to 2 and then wrongly to 1.
    if (!done.insert(f.number).second) continue;
    const std::string path = listFilePath(favoritesFolderBase(f.number));
    if (fileExists(path)) FixFilesASCIITypeDelete(path, deletedOriginals);
  }
}

// ---------------------------------------------------------------- the sample

ASCIISample findASCIISample(const std::string& folder, const std::string& extension) {
  ASCIISample sample;
  if (extension.empty()) return sample;
  const std::vector<std::string> files = findFiles(folder, "*." + extension);
  if (files.empty()) return sample;
  sample.fileName = files.front();
  // Only the first lines are read (price files can be long, and a file
  // without line ends is cut); a read error ends the sample there.
  constexpr size_t kMaxBytes = 1 << 20;
  std::ifstream in(addSeparator(folder) + sample.fileName, std::ios::binary);
  std::string raw, line;
  int lines = 0;
  size_t bytes = 0;
  char c = 0;
  // Both limits are tested before a character is taken, so reading stops after 30 lines or
  // 1,048,576 counted bytes, whichever comes first.
  while (lines < kASCIISampleLines && bytes++ < kMaxBytes && in.get(c)) {
    if (c == '\r' || c == '\n') {
      // CR LF counts as one break, while a lone CR or LF also ends a line. So "a", CR LF, CR LF,
      // "b" gives three lines, the middle one empty.
      if (c == '\r' && in.peek() == '\n') in.get(c);
      raw += line + kNewLine;
      line.clear();
      ++lines;
    } else {
      line += c;
    }
  }
  // Keeps a last line that has no break, or that the byte limit cut short.
  if (lines < kASCIISampleLines && !line.empty()) raw += line + kNewLine;
  // Decoded once at the end, since the loop works on single bytes.
  sample.text = cp1252ToUtf8(raw);
  return sample;
}

std::string asciiSampleCaption(const std::string& folder, const ASCIISample& sample) {
  if (sample.fileName.empty()) return "Sample File Contents from " + folder;
  return "Sample File [" + sample.fileName + "] Contents from " + folder;
}

}  // namespace hv
