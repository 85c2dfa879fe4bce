// The TeleChart 2000 v4 listing: a folder holding the product's program
// (tc2000.exe or TeleChart.exe) is its folder when the component started.
// The rows are the symbols the user selects in the selection dialog, each
// described by the component: company name, type by category, symbol, and
// the component's number of the symbol in column 10 for the reader.
#include <string>

#include "base/runtime_error.h"
#include "base/text.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "data/tc2000v4_selection.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "readers/tc2000v4_component.h"

namespace hv {

namespace {

// With files given, the patterns are matched against that listing; with null, the folder itself is
// searched. found is assigned only by the last statement of the guarded block, so every earlier
// way out leaves it false.
bool existTC2000v4(const FolderFiles* files, std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistTC2000v4", [&] {
    AddBackslash(folder);
    // Cleared before the availability test, so an OK from an earlier dialog cannot pass for one
    // given for this folder, even when the component is absent.
    TC2000SelectionOK() = false;
    if (!TC2000v4Available()) return;
    const auto any = [&](std::string_view pattern) {
      return files ? files->anyMatches(pattern) : anyFileMatches(folder, pattern);
    };
    found = any("tc2000.exe") || any("TeleChart.exe");
  });
  return found;
}

}  // namespace

bool ExistTC2000v4(std::string& folder) { return existTC2000v4(nullptr, folder); }
bool ExistTC2000v4(const FolderFiles& files, std::string& folder) { return existTC2000v4(&files, folder); }

// Version 4 with revision 12 shows as "(rev: 4.12)".
std::string tc2000v4StatusText() {
  TC2000Component& tc = requireTC2000Object();
  const int32_t version = tc.GetVersion();
  const int32_t revision = tc.GetRevision();
  return " Loading Telechart 2000 v4 File List (rev: " + std::to_string(version) + "." + std::to_string(revision) +
         ")";
}

// The dialog's outcome comes back through the shared flag and arrays, not as a return value.
// Without an OK the function returns before it touches table or count.
void GetDirTC2000v4(std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    AddBackslash(folder);
    catalogHost().showTC2000v4Selection();
    if (!TC2000SelectionOK()) return;

    const std::vector<std::string>& symbols = TC2000Symbols();
    const std::vector<int32_t>& ids = TC2000SymbolIds();
    // Element 0 is unused, so an empty array gives -1 and one holding only element 0 gives 0; both
    // are refused.
    const int n = static_cast<int>(symbols.size()) - 1;
    if (n < 1) raise(err::SubscriptOutOfRange);
    table.resize(n);
    listing::progressMax(n);
    listing::progressValue(0);
    count = 0;
    const std::string folderText = folder + "...";
    TC2000Component& tc = requireTC2000Object();
    int k = 0;
    for (int i = 1; i <= n; ++i) {
      if (static_cast<size_t>(i) >= ids.size()) raise(err::SubscriptOutOfRange);
      const std::string symbol(listing::trimBlanks(symbols[i]));
      const int32_t id = ids[i];
      // Skipped symbols do not advance k, so the rows have no gaps: of five symbols with the
      // second unnamed, symbol 3 goes to row 2 and count ends at 4, though the table was sized for
      // five.
      if (tc.CompanyName(id).empty() || symbol.empty()) continue;
      ++k;
      listing::progressValue(i);
      table.at(k, dircol::Security) = tc.CompanyName(id);
      table.at(k, dircol::Symbol) = upperAscii(symbol);
      table.at(k, dircol::Format) = "TC4";
      table.at(k, dircol::FilePath) = folderText;
      table.at(k, dircol::RL) = std::to_string(id);
      table.at(k, dircol::Type) = tc2000SecurityType(tc.Category(id));
    }
    count = k;
    listing::progressReset();
  } catch (...) {
    const int number = currentErrorNumber();
    if (number == err::PathFileAccess) ReportPathReadError(folder);
    // Rows written before a failure midway no longer count.
    count = 0;
    listing::progressReset();
    ReportUnexpectedError("frmLoadWindow: GetDirTC2000v4", number);
  }
}

}  // namespace hv
