// The listing of an AIQ data folder: one row per entry of "TicList.Dat", its
// dates from the header of the entry's bar file.
#include <string>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "readers/aiq_days.h"

namespace hv {

void GetDirAIQ(std::string& folder, DirectoryTable& table, int32_t& count) {
  using listing::DataFile;
  try {
    AddBackslash(folder);
    const auto index = resolveFile(folder, "TicList.Dat");
    if (!index) raise(err::FileNotFound);
    const DataFile ticList = DataFile::open(*index);
    constexpr int64_t kEntry = AIQSecurityRecord::kSize;
    // Whole entries only: a trailing piece shorter than an entry is no
    // security.
    const int64_t entries = ticList.size() / kEntry;
    table.resize(static_cast<int>(entries));
    listing::progressMax(static_cast<double>(ticList.size()) / kEntry);
    const bool dates = RetrieveDateRange();
    const std::string all = ticList.bytes(0, entries * kEntry);
    int k = 0, dropped = 0;
    for (int64_t i = 0; i < entries; ++i) {
      const AIQSecurityRecord entry = AIQSecurityRecord::parse(std::string_view(all).substr(i * kEntry, kEntry));
      ++k;
      listing::progressValue(k + dropped);
      const std::string symbol = cp1252ToUtf8(aiqFieldText(entry.symbolText));
      // A name that starts with a NUL is shown whole.
      const size_t nul = entry.nameText.find('\0');
      const std::string name = cp1252ToUtf8(nul == 0 ? entry.nameText : aiqFieldText(entry.nameText));
      const std::string fileName = symbol + ".DTA";
      listing::fillRow(table, k, listing::Row{name, symbol, folder, "AIQ", fileName});
      table.at(k, dircol::StartDate).clear();
      table.at(k, dircol::EndDate).clear();
      // A symbol that would leave the folder is listed without dates.
      if (!dates || !listing::usableInPath(fileName)) continue;
      const auto path = resolveFile(folder, fileName);
      if (!path) {
        // No bar file: the next entry takes this row.
        --k;
        ++dropped;
        continue;
      }
      const DataFile bars = DataFile::open(*path);
      if (bars.size() > 0) {
        // A bar file shorter than its header reads as zeros past its end.
        std::string head = bars.upTo(0, kEntry);
        head.resize(static_cast<size_t>(kEntry), '\0');
        const AIQSecurityRecord header = AIQSecurityRecord::parse(head);
        const int16_t sign = roundToInt(val(header.signText));
        table.at(k, dircol::StartDate) = AIQ_Date(header.firstDay, sign);
        table.at(k, dircol::EndDate) = AIQ_Date(header.lastDay, 1);
      }
    }
    count = k;
    listing::progressReset();
  } catch (...) {
    listing::fail(table, count, currentErrorNumber(), folder);
  }
}

}  // namespace hv
