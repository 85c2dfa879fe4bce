// The TradeStation Link listing: one row for each ".EWO" file of the folder
// (readers/tradestation_link.h). Every file is read to its end for its
// record count (column 11, handed to the reader as item 14) and, while
// RetrieveDateRange is set, its first and last dates. A file cut short is
// listed up to its last whole record; a file that cannot be read is left out
// and counted; only a folder that cannot be read ends the listing (silently,
// with no rows).
#include <string>

#include "base/date_recognition.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "readers/decoders.h"
#include "readers/tradestation_link.h"

namespace hv {

namespace {

bool digitsAt(std::string_view s, size_t from, size_t n) {
  for (size_t i = from; i < from + n; ++i)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// A date item with its year widened from its last two digits. The exported
// form DD?MM?YYYY is read by position, as the reader reads it, so listed
// dates and loaded bars agree; another form must be a recognisable date.
// Error 13 when it is no date.
DateTime listedDate(std::string_view item, int32_t pivot) {
  int y, m, d;
  if (item.size() == 10 && digitsAt(item, 0, 2) && digitsAt(item, 3, 2) && digitsAt(item, 6, 4)) {
    d = (item[0] - '0') * 10 + (item[1] - '0');
    m = (item[3] - '0') * 10 + (item[4] - '0');
    y = static_cast<int>(val(item.substr(6, 4)));
    if (m < 1 || m > 12 || d < 1 || d > 31) raise(err::TypeMismatch);
    const DateTime date = dateSerial(y, m, d);
    if (day(date) != d) raise(err::TypeMismatch);  // 31 April and the like
  } else {
    const auto r = recogniseDateParts(item);
    if (!r) raise(err::TypeMismatch);
    y = r->year, m = r->month, d = r->day;
  }
  return dateSerial(ExpandY2KYear(y % 100, pivot), m, d);
}

void listTSL(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  int32_t pivot = -1;  // read once, at the first date
  tsl::Record rec;
  const auto date = [&](std::string_view item) {
    if (pivot < 0) pivot = readY2KPivot();
    return formatDate(listedDate(item, pivot));
  };
  listing::listFiles(files, folder, table, count, "*.EWO", false, [&](const std::string& name, bool dates) {
    const int i = count + 1;
    const std::string symbol = upperAscii(listing::stem4(name));
    listing::fillRow(table, i, {symbol, symbol, folder, "TSL", symbol + ".EWO"});
    table.at(i, dircol::Type) = "n";
    count = i;
    const std::string text = readWholeFile(folder + name);
    if (text.empty()) return;
    tsl::RecordItems items(text);
    if (!items.next(rec)) raise(err::InputPastEnd);
    if (dates) table.at(i, dircol::StartDate) = date(rec[1]);
    int32_t records = 1;
    // A file cut short in its last record is listed up to its last whole
    // record, as the reader reads it.
    while (!items.atEnd() && items.next(rec)) {
      if (dates) table.at(i, dircol::EndDate) = date(rec[1]);
      ++records;
    }
    table.at(i, dircol::E) = std::to_string(records);
  });
}

}  // namespace

void GetDirTSL(std::string& folder, DirectoryTable& table, int32_t& count) { listTSL(nullptr, folder, table, count); }
void GetDirTSL(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listTSL(&files, folder, table, count);
}

}  // namespace hv
