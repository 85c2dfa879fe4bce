// Listings of the products that keep one security per file: KR Final Market
// (".PRO") and Bridge (".KRV"), ITS (".ITS") and Telescan (".hqt").
#include <optional>
#include <string>
#include <string_view>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"

namespace hv {

namespace {

using listing::Row;

// KR and Bridge: 26-byte records from byte 0; a record's first two bytes
// count days from 1 January 1983 (day 1).
constexpr int64_t kKRRecord = 26;
constexpr DateTime kKRDayZero = 30316.0;  // 31 December 1982
constexpr int64_t kKRHead = 4096;         // read at once: a short file's first and last record

// The dates of one KR file; none for a file too short for a day number. The
// end date is the last whole record's: a file a collector is appending to
// may end in part of a record.
struct KRDates {
  bool dated = false;
  DateTime first = kZeroDate, last = kZeroDate;
};

KRDates readKRDates(const std::string& path) {
  const listing::DataFile file = listing::DataFile::open(path, kKRHead);
  const int64_t length = file.size();
  KRDates d;
  if (length >= 2) {
    d.dated = true;
    d.first = kKRDayZero + file.i16(0);
    const int64_t records = length / kKRRecord;
    d.last = records > 1 ? kKRDayZero + file.i16(kKRRecord * (records - 1)) : d.first;
  }
  return d;
}

void listKR(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count,
            std::string_view pattern, const char* code, const char* extension) {
  // With dates, the files are read ahead of the rows that show them.
  std::optional<listing::ReadAhead<KRDates>> ahead;
  size_t next = 0;
  const auto prepare = [&](const std::vector<std::string>& names) {
    if (!RetrieveDateRange()) return;
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(folder + name);
    const size_t n = paths.size();
    ahead.emplace(n, [paths = std::move(paths)](size_t k) { return readKRDates(paths[k]); });
  };
  listing::listFiles(
      files, folder, table, count, pattern, true,
      [&](const std::string& name, bool dates) {
        const size_t file = next++;
        const std::string symbol = upperAscii(listing::stem4(name));
        const int k = count + 1;
        listing::fillRow(table, k, Row{symbol, symbol, folder, code, symbol + extension});
        count = k;
        if (dates) {
          const KRDates d = ahead ? ahead->take(file) : readKRDates(folder + name);
          if (d.dated) listing::setDates(table, k, d.first, d.last);
        }
      },
      prepare);
}

// ITS: a 22-byte header; byte 0 the last day (16-bit), byte 10 the first
// day (single), both counted from 1 January 1920.
constexpr DateTime kITSDayZero = 7306.0;  // 1 January 1920
constexpr int64_t kITSDatedLength = 999;  // files no longer show no dates

// Telescan text positions are 1-based, as the format describes them.
constexpr std::string_view kResultMarker = "Result Data";
constexpr std::string_view kTableHeader = "DATE          OPEN      HIGH       LOW     CLOSE         VOLUME";
constexpr size_t kTelescanHead = 8000;      // what is read without dates
constexpr int64_t kTelescanChunk = 65536;   // the head read first with dates
constexpr int64_t kTelescanTail = 4096;     // the end read for the last date

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The 1-based position of what in text at or after start, letters compared
// without regard to case; 0 when there is none.
size_t findFrom(std::string_view text, size_t start, std::string_view what) {
  if (start < 1) start = 1;
  if (what.size() > text.size()) return 0;
  for (size_t i = start - 1; i + what.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < what.size() && lower(text[i + j]) == lower(what[j])) ++j;
    if (j == what.size()) return i + 1;
  }
  return 0;
}

// Why a Telescan text gave no row: its layout is not there, or the text in
// hand ends before the layout could be found (read more of the file).
enum class TelescanParse { Ok, Unlisted, NeedMore };

struct TelescanFields {
  std::string name, symbol;
  DateTime first = kZeroDate;
};

// count characters from the 1-based position start; nullopt when they do
// not all lie in the text.
std::optional<std::string_view> charsAt(std::string_view text, size_t start, size_t count) {
  if (start < 1 || start - 1 + count > text.size()) return std::nullopt;
  return text.substr(start - 1, count);
}

// A two-digit field of a date: error 13 when it is no number.
int dateField(std::string_view s) { return CInt(Variant(s)); }

DateTime telescanDate(std::string_view mm, std::string_view dd, std::string_view yy) {
  const int y = dateField(yy);
  return dateSerial(y >= 0 && y <= 29 ? 2000 + y : 1900 + y, dateField(mm), dateField(dd));
}

// The name, the symbol and (with dates) the first date of the text. complete
// tells whether text is the whole file or only its head.
TelescanParse parseTelescanHead(std::string_view text, bool complete, bool dates, TelescanFields& out) {
  const TelescanParse missing = complete ? TelescanParse::Unlisted : TelescanParse::NeedMore;
  const size_t p = findFrom(text, 1, kResultMarker);
  if (p == 0) return missing;
  const size_t a = findFrom(text, p + 12, "A");
  if (a == 0) return missing;
  const size_t m = findFrom(text, a + 1, "-");
  if (m == 0) return missing;
  const size_t n = findFrom(text, m + 2, "-");
  if (n == 0) return missing;
  if (m < a + 15) return TelescanParse::Unlisted;
  out.name = cp1252ToUtf8(listing::trimBlanks(text.substr(a + 14, m - (a + 15))));
  out.symbol = cp1252ToUtf8(listing::trimBlanks(text.substr(m, n - m - 2)));
  if (!dates) return TelescanParse::Ok;
  const size_t h = findFrom(text, n, kTableHeader);
  if (h == 0) return missing;
  const auto mm = charsAt(text, h + 130, 2), dd = charsAt(text, h + 133, 2), yy = charsAt(text, h + 136, 2);
  if (!mm || !dd || !yy) return missing;
  out.first = telescanDate(*mm, *dd, *yy);
  return TelescanParse::Ok;
}

// The last date: the date around the last "/" before the text's last
// character. tail is the end of the text; complete when it is all of it.
TelescanParse parseTelescanLastDate(std::string_view tail, bool complete, DateTime& last) {
  const TelescanParse missing = complete ? TelescanParse::Unlisted : TelescanParse::NeedMore;
  if (tail.size() < 2) return missing;
  const size_t slash = tail.rfind('/', tail.size() - 2);
  if (slash == std::string_view::npos || slash < 5) return missing;
  const size_t j = slash + 1;  // 1-based
  const auto yy = charsAt(tail, j + 1, 2);
  if (!yy) return TelescanParse::Unlisted;
  last = telescanDate(tail.substr(j - 6, 2), tail.substr(j - 3, 2), *yy);
  return TelescanParse::Ok;
}

// One Telescan file's row texts and dates; false when the file does not hold
// the layout (or dates that can be read) and is left out of the listing.
// Failures to read the file go to the caller.
bool readTelescanFile(const std::string& path, bool dates, TelescanFields& fields, DateTime& last) {
  const listing::DataFile file = listing::DataFile::open(path);
  const int64_t size = file.size();
  const auto head = [&](int64_t n) { return file.upTo(0, n); };
  const auto all = [&] { return file.upTo(0, size); };
  try {
    if (!dates) {
      const std::string text = head(static_cast<int64_t>(kTelescanHead));
      return parseTelescanHead(text, true, false, fields) == TelescanParse::Ok;
    }
    // The head first, all of the file only when the layout lies beyond it.
    std::string text = head(kTelescanChunk);
    TelescanParse r = parseTelescanHead(text, static_cast<int64_t>(text.size()) == size, true, fields);
    if (r == TelescanParse::NeedMore) {
      text = all();
      r = parseTelescanHead(text, true, true, fields);
    }
    if (r != TelescanParse::Ok) return false;
    const int64_t tailStart = size > kTelescanTail ? size - kTelescanTail : 0;
    const std::string tail = file.upTo(tailStart, size - tailStart);
    r = parseTelescanLastDate(tail, tailStart == 0, last);
    if (r == TelescanParse::NeedMore) r = parseTelescanLastDate(all(), true, last);
    return r == TelescanParse::Ok;
  } catch (const RuntimeError& e) {
    // A date that is no number or no day leaves the file out; a failure to
    // read it does not.
    if (e.number() == err::TypeMismatch || e.number() == err::InvalidCall || e.number() == err::Overflow) return false;
    throw;
  }
}

void listITS(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listing::listFiles(files, folder, table, count, "*.ITS", true, [&](const std::string& name, bool dates) {
    const std::string stem = listing::stem4(name);
    const int k = count + 1;
    listing::fillRow(table, k, Row{stem, "", folder, "ITS", stem + ".ITS"});
    count = k;
    if (dates) {
      const listing::DataFile file = listing::DataFile::open(folder + name);
      if (file.size() > kITSDatedLength)
        listing::setDates(table, k, kITSDayZero + file.f32(10), kITSDayZero + file.i16(0));
    }
  });
}

void listTelScan(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listing::listFiles(files, folder, table, count, "*.hqt", false, [&](const std::string& name, bool dates) {
    TelescanFields fields;
    DateTime last = kZeroDate;
    // A file without the report's layout is left out on its own.
    if (!readTelescanFile(folder + name, dates, fields, last)) return;
    const int row = count + 1;
    listing::fillRow(table, row,
                     Row{fields.name, fields.symbol, folder, "TS", upperAscii(listing::stem4(name)) + ".hqt"});
    if (dates) listing::setDates(table, row, fields.first, last);
    count = row;
  });
}

}  // namespace

void GetDirKR(std::string& folder, DirectoryTable& table, int32_t& count) {
  listKR(nullptr, folder, table, count, "*.PRO", "KR", ".PRO");
}
void GetDirKR(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listKR(&files, folder, table, count, "*.PRO", "KR", ".PRO");
}

void GetDirBR(std::string& folder, DirectoryTable& table, int32_t& count) {
  listKR(nullptr, folder, table, count, "*.KRV", "BR", ".KRV");
}
void GetDirBR(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listKR(&files, folder, table, count, "*.KRV", "BR", ".KRV");
}

void GetDirITS(std::string& folder, DirectoryTable& table, int32_t& count) { listITS(nullptr, folder, table, count); }
void GetDirITS(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listITS(&files, folder, table, count);
}

void GetDirTelScan(std::string& folder, DirectoryTable& table, int32_t& count) {
  listTelScan(nullptr, folder, table, count);
}
void GetDirTelScan(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count) {
  listTelScan(&files, folder, table, count);
}

}  // namespace hv
