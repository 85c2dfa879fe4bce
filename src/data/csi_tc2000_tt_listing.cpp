// Listings of CSI (index QMASTER, data files F###.DTA), TeleChart 2000
// (index BASENAME, a letter sub-folder of ".NDX" files) and TechTools (one
// ".ttd" file per security).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/message_box.h"
#include "readers/decoders.h"

namespace hv {

namespace {

using listing::DataFile;
using listing::Row;

// QMASTER entries.
constexpr int64_t kCSIEntry = 64;
constexpr int64_t kCSIRecord = 32;

// "00#": at least three digits.
std::string entryNumber(int64_t position) {
  std::string s = std::to_string(position);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

// A date field of a CSI or TeleChart 2000 file: a single holding YYMMDD.
DateTime storedDate(SingleDateDecoder& decode, std::string_view mbf) { return decode(MBFToSingle(mbf)); }

constexpr std::string_view kNoDescription = " <no description>";
constexpr int64_t kTCHeader = 48;

// TechTools: 16-byte records; a bar's first two bytes count days from 30
// December 1899.
constexpr int64_t kTTRecord = 16;
DateTime ttDate(const DataFile& file, int64_t pos) { return static_cast<uint16_t>(file.i16(pos)); }

}  // namespace

namespace {

void listCSI(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    AddBackslash(folder);
    const auto index = resolveFile(folder, "QMASTER");
    if (!index) raise(err::FileNotFound);
    const DataFile qmaster = DataFile::open(*index);
    const double entries = static_cast<double>(qmaster.size()) / kCSIEntry;
    table.resize(roundToLong(entries));
    listing::progressMax(entries);
    const bool dates = RetrieveDateRange();
    // The last six digits of a date number count: a seventh is the century.
    std::optional<SingleDateDecoder> decode;
    if (dates) decode.emplace(DateDigits::Last6);
    const std::string all = qmaster.bytes(0, qmaster.size());
    int64_t position = 0;
    for (int64_t at = 0; at + kCSIEntry <= qmaster.size(); at += kCSIEntry) {
      const std::string_view e(all.data() + at, kCSIEntry);
      ++position;
      try {
        listing::progressValue(static_cast<double>(position));
      } catch (...) {
      }
      if (val(e.substr(0, 4)) == 9999) break;
      if (e[51] != '0') continue;
      const std::string_view securityName = e.substr(4, 20);
      if (static_cast<unsigned char>(securityName[0]) < 32) raise(err::InvalidCall);
      size_t end = 1;
      while (end < securityName.size() && static_cast<unsigned char>(securityName[end]) >= 32) ++end;
      const int row = count + 1;
      const bool shortSymbol = e[38] == 'C' || e[38] == 'c';
      const std::string fileName = "F" + entryNumber(position) + ".DTA";
      listing::fillRow(table, row,
                       Row{cp1252ToUtf8(listing::trimBlanks(securityName.substr(0, end))),
                           cp1252ToUtf8(shortSymbol ? e.substr(36, 2) : e.substr(45, 6)), folder, "CSI", fileName});
      table.at(row, dircol::Type) = cp1252ToUtf8(e.substr(24, 1));
      table.at(row, dircol::Expiry) = cp1252ToUtf8(std::string(e.substr(25, 2)) + "/" + std::string(e.substr(27, 2)));
      table.at(row, dircol::RL) = cp1252ToUtf8(e.substr(29, 2));
      count = row;
      if (dates) {
        try {
          // A name that differs in case is found in the listing's walk,
          // not by walking the folder again for every entry.
          const auto path = files ? files->resolve(fileName) : resolveFile(folder, fileName);
          if (!path) raise(err::FileNotFound);
          const DataFile data = DataFile::open(*path);
          if (data.size() > kCSIRecord) {
            // The header names the last record; a file that holds fewer
            // records ends at its last whole one.
            const int64_t held = data.size() / kCSIRecord - 1;
            int64_t last = roundToLong(static_cast<double>(MBFToSingle(data.bytes(4, 4))) - 1.0);
            if (last > held || last < 1) last = held;
            listing::setDates(table, row, storedDate(*decode, data.bytes(kCSIRecord, 4)),
                              storedDate(*decode, data.bytes(kCSIRecord * last, 4)));
          }
        } catch (...) {
          // One data file that cannot be read hides no other entry.
          listing::entryFailed(table, count, row - 1);
        }
      }
    }
    listing::progressReset();
  } catch (...) {
    listing::fail(table, count, currentErrorNumber(), folder);
  }
}

}  // namespace

void GetDirCSI(std::string& folder, DirectoryTable& table, int32_t& count) { listCSI(nullptr, folder, table, count); }
void GetDirCSI(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listCSI(&files, folder, table, count);
}

void GetDirTC2000(std::string& folder, DirectoryTable& table, int32_t& count) {
  try {
    try {
      AddBackslash(folder);
      const auto index = resolveFile(folder, "BASENAME");
      if (!index) raise(err::FileNotFound);
      const std::string text = readWholeFile(*index);
      std::vector<std::string_view> lines;
      for (size_t pos = 0; pos < text.size();) {
        const size_t stop = std::min(text.find_first_of("\r\n", pos), text.size());
        lines.emplace_back(text.data() + pos, stop - pos);
        pos = stop;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
      }
      if (lines.empty()) raise(err::InputPastEnd);
      const int32_t announced = roundToLong(val(lines[0]));
      if (announced < 0) raise(err::SubscriptOutOfRange);
      if (announced > 0) {
        // Sized by the lines there are: an index that announces more fails
        // at its first missing line.
        const int32_t held = static_cast<int32_t>(std::min<size_t>(lines.size() - 1, static_cast<size_t>(announced)));
        table.resize(held);
        listing::progressMax(announced);
        listing::progressValue(0);
        const bool dates = RetrieveDateRange();
        std::optional<SingleDateDecoder> decode;
        if (dates) decode.emplace(DateDigits::First6);
        for (int32_t k = 1; k <= announced; ++k) {
          listing::progressValue(k);
          if (k > held) raise(err::InputPastEnd);
          std::string line8(lines[static_cast<size_t>(k)].substr(0, 8));
          line8.resize(8, ' ');
          const std::string symbol = cp1252ToUtf8(listing::trimBlanks(line8));
          const std::string letter = cp1252ToUtf8(line8.substr(0, 1));
          const std::string fileName = symbol + ".NDX";
          Row row{std::string(kNoDescription), upperAscii(symbol), folder + letter + "/", "TC", fileName};
          if (listing::usableInPath(letter) && listing::usableInPath(fileName)) {
            const int32_t before = count;
            try {
            const auto sub = listing::resolveSubfolder(folder, letter);
            const auto path = sub ? resolveFile(*sub, fileName) : std::nullopt;
            if (!path) continue;
            std::string description = DataFile::open(*path).upTo(0, 22);
            description.resize(22, '\0');
            if (description == std::string(22, ' ')) continue;
            if (description[0] != '\0') row.name = cp1252ToUtf8(description);
            row.folder = *sub;
            const int r = count + 1;
            listing::fillRow(table, r, row);
            count = r;
            if (dates) {
              const DataFile data = DataFile::open(*path);
              const int64_t length = data.size();
              // A file without a first date field shows no dates.
              if (length >= kTCHeader + 4) {
                const int64_t recordLength = 4 * static_cast<unsigned char>(data.bytes(26, 1)[0]);
                if (recordLength == 0) raise(err::DivisionByZero);
                // The last whole record: a file cut short may end in part of one.
                const int64_t records = (length - kTCHeader) / recordLength;
                const int64_t lastAt = kTCHeader + (records > 1 ? records - 1 : 0) * recordLength;
                listing::setDates(table, r, storedDate(*decode, data.bytes(kTCHeader, 4)),
                                  storedDate(*decode, data.bytes(lastAt, 4)));
              }
            }
            } catch (...) {
              // One data file that cannot be read hides no other entry.
              listing::entryFailed(table, count, before);
            }
          } else {
            // A symbol that would leave the folder: listed, never opened.
            const int r = count + 1;
            listing::fillRow(table, r, row);
            count = r;
          }
        }
      }
      listing::progressReset();
    } catch (const RuntimeError& e) {
      showMessageBox("", e.description() + " (" + std::to_string(e.number()) + ").");
      throw;
    }
  } catch (...) {
    listing::fail(table, count, currentErrorNumber(), folder, false);
  }
}

namespace {

void listTT(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listing::listFiles(files, folder, table, count, "*.ttd", true, [&](const std::string& name, bool dates) {
    const std::string symbol = upperAscii(listing::stem4(name));
    const int k = count + 1;
    listing::fillRow(table, k, Row{symbol, symbol, folder, "TT", symbol + ".ttd"});
    count = k;
    if (dates) {
      const DataFile file = DataFile::open(folder + name);
      const int64_t length = file.size();
      // A file too short for its first bar shows no dates; the end date is
      // the last whole record's.
      if (length >= kTTRecord + 2) {
        const DateTime first = ttDate(file, kTTRecord);
        const int64_t records = length / kTTRecord;  // the header included
        const DateTime last = records > 2 ? ttDate(file, kTTRecord * (records - 1)) : first;
        listing::setDates(table, k, first, last);
      }
    }
  });
}

}  // namespace

void GetDirTT(std::string& folder, DirectoryTable& table, int32_t& count) { listTT(nullptr, folder, table, count); }
void GetDirTT(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listTT(&files, folder, table, count);
}

}  // namespace hv
