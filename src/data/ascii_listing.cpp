// The listing of user ASCII price files: one row per file and per
// definition that covers the folder, the definition's index in column 11.
#include <optional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/error_reporting.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_layout.h"
#include "readers/decoders.h"
#include "readers/ascii_start_end_dates.h"

namespace hv {

namespace {

std::string patternOf(const ASCIIType& d) { return "*." + d[adf::Extension]; }

// A null files searches the disk; otherwise the patterns are matched against the listing passed
// in. folder is the caller's string and keeps the backslash added here, which is in place before
// definitions are compared with it.
bool existASCII(const FolderFiles* files, std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistASCII", [&] {
    AddBackslash(folder);
    const ASCIITypeTable& defs = asciiTypeTable();
    for (int i = 0; i <= defs.highestIndex(); ++i) {
      const ASCIIType& d = defs.definition(i);
      if (defs.usable(i) && definitionAppliesToFolder(d, folder) &&
          (files ? files->anyMatches(patternOf(d)) : anyFileMatches(folder, patternOf(d))))
        found = true;
    }
  });
  return found;
}

// Works in two passes: the first collects the matches and counts them so the table can be sized
// once, the second fills it. If definitions 0 and 2 match 3 and 2 files, the table gets 5 rows: 1
// to 3 carry index 0, rows 4 and 5 index 2. A file matched by two definitions gets a row for each.
void listASCII(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    listing::progressValue(0);
    AddBackslash(folder);
    const ASCIITypeTable& defs = asciiTypeTable();
    // One search per definition: the rows are sized and filled from it.
    std::vector<std::vector<std::string>> found(static_cast<size_t>(defs.size()));
    int32_t rows = 0;
    for (int i = 0; i <= defs.highestIndex(); ++i) {
      const ASCIIType& d = defs.definition(i);
      if (defs.usable(i) && definitionAppliesToFolder(d, folder))
        found[static_cast<size_t>(i)] = files ? files->find(patternOf(d)) : findFiles(folder, patternOf(d));
      // A definition that was skipped adds 0, since its list stayed empty.
      rows += static_cast<int32_t>(found[static_cast<size_t>(i)].size());
    }
    // With no match, table and count keep what the caller passed in.
    if (rows > 0) {
      listing::progressMax(rows);
      table.resize(rows);
      const bool dates = RetrieveDateRange();
      int row = 0;
      for (int i = 0; i <= defs.highestIndex(); ++i) {
        // The layout and the year pivot once per definition; when they do
        // not decode, each file goes the way that reports it.
        std::optional<ASCIILayout> layout;
        int32_t pivot = 0;
        if (dates && !found[static_cast<size_t>(i)].empty()) {
          try {
            layout = DecodeASCIILayout(i);
            pivot = readY2KPivot();
          } catch (const RuntimeError&) {
            // The layout may already be set when reading the pivot raises. Clearing it keeps the
            // two together: a layout is used only with a pivot that was read.
            layout.reset();
          }
        }
        for (const std::string& name : found[static_cast<size_t>(i)]) {
          // Rows count from 1 and run on across definitions.
          ++row;
          // The shown name ends at the first dot, so "A.B.TXT" is listed as "A"; a name without a
          // dot stays whole.
          listing::fillRow(table, row,
                           listing::Row{name.substr(0, name.find('.')), "", folder, "ASCII", name});
          table.at(row, dircol::E) = std::to_string(i);
          if (dates) {
            DateTime first = kZeroDate, last = kZeroDate;
            // An empty or unreadable file is listed with empty dates.
            const bool read = layout ? GetASCIIStartEndDates(folder + name, *layout, pivot, first, last)
                                     : GetASCIIStartEndDates(folder + name, i, first, last);
            if (read) listing::setDates(table, row, first, last);
          }
          // Updated after each finished row, so that a failure midway hands listing::fail the
          // number of rows completed.
          count = row;
        }
        // Progress moves once per definition that found files, not once per file.
        if (!found[static_cast<size_t>(i)].empty()) listing::progressValue(row);
      }
    }
    listing::progressValue(0);
  } catch (...) {
    listing::fail(table, count, currentErrorNumber(), folder, false);
  }
}

}  // namespace

bool ExistASCII(std::string& folder) { return existASCII(nullptr, folder); }
bool ExistASCII(const FolderFiles& files, std::string& folder) { return existASCII(&files, folder); }

void GetDirASCII(std::string& folder, DirectoryTable& table, int32_t& count) { listASCII(nullptr, folder, table, count); }
void GetDirASCII(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listASCII(&files, folder, table, count);
}

}  // namespace hv
