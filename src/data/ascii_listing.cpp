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
#include "readers/ascii_start_end_dates.h"

namespace hv {

namespace {

// The sub-folder flag as a number; error 13 when it is none.
double subFolderFlag(const ASCIIType& d) {
  const auto n = parseNumber(d[adf::IncludeSubFolders]);
  if (!n) raise(err::TypeMismatch);
  return *n;
}

// True when the definition covers the folder (which ends with "/"): the
// definition's own folder, or with the sub-folder flag 1 any folder below.
bool applies(const ASCIIType& d, const std::string& folder) {
  const std::string own = addSeparator(d[adf::Folder]);
  if (subFolderFlag(d) == 1) return iequals(addSeparator(folder.substr(0, own.size())), own);
  return iequals(folder, own);
}

std::string patternOf(const ASCIIType& d) { return "*." + d[adf::Extension]; }

}  // namespace

bool ExistASCII(std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistASCII", [&] {
    AddBackslash(folder);
    const ASCIITypeTable& defs = asciiTypeTable();
    for (int i = 0; i <= defs.highestIndex(); ++i) {
      const ASCIIType& d = defs.definition(i);
      if (applies(d, folder) && anyFileMatches(folder, patternOf(d))) found = true;
    }
  });
  return found;
}

void GetDirASCII(std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    listing::progressValue(0);
    AddBackslash(folder);
    const ASCIITypeTable& defs = asciiTypeTable();
    // One search per definition: the rows are sized and filled from it.
    std::vector<std::vector<std::string>> files(static_cast<size_t>(defs.size()));
    int32_t rows = 0;
    for (int i = 0; i <= defs.highestIndex(); ++i) {
      const ASCIIType& d = defs.definition(i);
      if (applies(d, folder)) files[static_cast<size_t>(i)] = findFiles(folder, patternOf(d));
      rows += static_cast<int32_t>(files[static_cast<size_t>(i)].size());
    }
    if (rows > 0) {
      listing::progressMax(rows);
      table.resize(rows);
      const bool dates = RetrieveDateRange();
      int row = 0;
      for (int i = 0; i <= defs.highestIndex(); ++i) {
        for (const std::string& name : files[static_cast<size_t>(i)]) {
          ++row;
          listing::fillRow(table, row,
                           listing::Row{name.substr(0, name.find('.')), "", folder, "ASCII", name});
          table.at(row, dircol::E) = std::to_string(i);
          if (dates) {
            DateTime first = kZeroDate, last = kZeroDate;
            GetASCIIStartEndDates(folder + name, i, first, last);
            listing::setDates(table, row, first, last);
          }
          count = row;
        }
        if (!files[static_cast<size_t>(i)].empty()) listing::progressValue(row);
      }
    }
    listing::progressValue(0);
  } catch (...) {
    listing::fail(table, count, currentErrorNumber(), folder, false);
  }
}

}  // namespace hv
