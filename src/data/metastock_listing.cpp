// The Metastock listing: the securities of a folder's index files, one row
// each, with the dates the index holds. Reading a listed security goes
// through the same files (readers/metastock_files.h).
#include <string>

#include "base/runtime_error.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/error_reporting.h"
#include "readers/decoders.h"
#include "readers/metastock_files.h"

namespace hv {

namespace {

// The counting pass raises an overflow error at security 32768, before the table is resized.
constexpr int32_t kMaxSecurities = 32767;

// A YYYYMMDD number cut to YYMMDD and widened with the two-digit-year pivot.
DateTime indexDate(int32_t yyyymmdd) {
  std::string digits = std::to_string(yyyymmdd);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  std::string yymmdd = digits.substr(digits.size() - 6);
  return NumericDateToDate(yymmdd);
}

// Characters outside printable ASCII become blanks; blanks trimmed.
std::string cleanName(std::string_view name) {
  // Works byte by byte, so a multi-byte character leaves one blank for each of its bytes; blanks
  // inside the name stay.
  std::string out(name);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
  return std::string(listing::trimBlanks(out));
}

const char* periodLetter(int32_t code) {
  switch (code) {
    case 0: return "I";
    case 1: return "D";
    case 2: return "W";
    case 3: return "M";
    default: return "";
  }
}

}  // namespace

bool ExistMS(std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistMS(FilePath$)", [&] {
    AddBackslash(folder);
    found = MetastockLibrary().isMetastockFolder(folder);
  });
  return found;
}

// The index files isMetastockFolder looks for.
bool ExistMS(const FolderFiles& files, std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistMS(FilePath$)", [&] {
    AddBackslash(folder);
    found = files.resolve("MASTER") || files.resolve("EMASTER") || files.resolve("XMASTER");
  });
  return found;
}

// Walks the index twice, first to count the securities so that the table can be sized, then to
// fill the rows. An index without securities returns before the table or count is touched, so
// count must be 0 on entry.
void GetDirMS(std::string& folder, DirectoryTable& table, int32_t& count) {
  MetastockLibrary library;
  try {
    AddBackslash(folder);
    // Counting pass.
    library.openFolder(folder);
    int32_t n = 0;
    while (library.nextSecurity() > 0) {
      library.loadSecurity();
      if (++n > kMaxSecurities) raise(err::Overflow);
    }
    library.closeFolder();
    if (n == 0) return;

    table.resize(n);
    listing::progressMax(n);
    // Listing pass.
    library.openFolder(folder);
    int32_t row = 0;
    while (library.nextSecurity() > 0) {
      library.loadSecurity();
      // The folder is opened afresh for this pass; if the index now yields more securities than
      // were counted, this stops a write past the last row.
      if (++row > n) raise(err::SubscriptOutOfRange);
      listing::progressValue(row);
      const MetastockEntry& e = library.current();
      table.at(row, dircol::RL) = std::to_string(library.securityNumber());
      table.at(row, dircol::Format) = "MS";
      table.at(row, dircol::Security) = cleanName(e.name);
      table.at(row, dircol::Type) = periodLetter(library.periodicityOf(e));
      table.at(row, dircol::Symbol) = e.symbol;
      // Both dates come from the index entry, so no price file is opened for them.
      listing::setDates(table, row, indexDate(e.firstDate), indexDate(e.lastDate));
      table.at(row, dircol::FileName) = e.fileName();
      table.at(row, dircol::FilePath) = folder;
    }
    library.closeFolder();
    listing::progressReset();
    // Set only once every row is filled, as is the remembered folder below; an empty or failed
    // listing does not reach either assignment.
    count = row;
    MetastockFolder() = folder;
  } catch (...) {
    library.closeFolder();
    const int number = currentErrorNumber();
    listing::fail(table, count, number, folder);
    // A path or file access error goes only to the fail call above; other errors are also reported
    // as unexpected.
    if (number != err::PathFileAccess) ReportUnexpectedError("frmLoadWindow: GetDirMS", number);
  }
}

}  // namespace hv
