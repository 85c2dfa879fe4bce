// The Omega DataManager 3.5 listing: one row for each entry of the folder's
// "Master.Omg" (readers/omega35_files.h), with the first and last dates
// read from the entry's price file while RetrieveDateRange is set.
#include <string>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/message_box.h"
#include "readers/decoders.h"
#include "readers/omega35_files.h"

namespace hv {

namespace {

// The first and last dates of a price file; a price file that is missing or
// too short for them leaves the row without dates.
void setPriceFileDates(DirectoryTable& table, int row, const std::string& folder, const std::string& fileName,
                       int32_t pivot) {
  try {
    const auto path = resolveFile(folder, fileName);
    if (!path) return;
    const listing::DataFile file = listing::DataFile::open(*path);
    const int64_t size = od35::recordSize(static_cast<uint8_t>(file.bytes(od35::kTypeCodeAt, 1)[0]));
    const DateTime last = od35::dayNumberDate(file.i16(od35::kLastDayAt), pivot);
    const DateTime first = od35::dayNumberDate(file.i16(od35::recordStart(1, size)), pivot);
    listing::setDates(table, row, first, last);
  } catch (const RuntimeError&) {
  }
}

}  // namespace

void GetDirOD35(std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    AddBackslash(folder);
    const auto indexPath = resolveFile(folder, od35::kIndexName);
    if (!indexPath) raise(err::FileNotFound);
    const listing::DataFile index = listing::DataFile::open(*indexPath);
    const int64_t length = index.size();
    // An empty index lists no entries, and says nothing: the progress bar
    // cannot take a maximum of 0.
    if (length == 0) {
      table.clear();
      count = 0;
      listing::progressReset();
      return;
    }
    const double entries = static_cast<double>(length) / od35::kEntrySize;
    listing::progressValue(0);
    listing::progressMax(entries);
    // Rows for the whole entries, and for a trailing part of at least half
    // an entry; a shorter trailing part has no row and fails the listing.
    table.resize(static_cast<int>(roundHalfEven(entries)));
    const bool dates = RetrieveDateRange();
    const int32_t pivot = dates ? readY2KPivot() : 0;
    int64_t position = 0;
    count = 0;
    do {
      ++count;
      if (entries > count) listing::progressValue(count);
      const od35::Entry e = od35::parseEntry(index.upTo(position, od35::kEntrySize));
      const std::string fileName = od35::priceFileName(e.fileNumber);
      listing::fillRow(table, count, {cp1252ToUtf8(e.name), cp1252ToUtf8(e.symbol), folder, "OD35", fileName});
      position += od35::kEntrySize;
      if (dates) setPriceFileDates(table, count, folder, fileName, pivot);
    } while (position < length);
  } catch (...) {
    const int number = currentErrorNumber();
    showMessageBox("", std::string(standardErrorText(number)) + " (" + std::to_string(number) + ").");
    listing::fail(table, count, number, folder);
  }
}

}  // namespace hv
