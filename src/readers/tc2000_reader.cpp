// TeleChart 2000 data files (<symbol>.NDX in the letter sub-folder): a 48-byte
// header (byte 26: the number of 4-byte fields per record), then records of
// 4 x that many bytes from byte 48, each field an MBF single: date (YYMMDD),
// high, low, close, volume, open, and fields not read. No bar repair: a
// missing price stays 0 for the series selection to judge.
#include <filesystem>
#include <string>

#include "base/paths.h"
#include "base/text.h"
#include "base/runtime_error.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int64_t kHeaderSize = 48;
constexpr int64_t kFieldCount = 26;
constexpr int kFieldsRead = 6;

// A stored price: 0 (missing) below 1E-08; above that the value as written
// x 10000, and 0 again when that leaves the 32-bit range (the series
// selection then mends or drops the bar, as for a missing price). Prices
// between 46,340.95 and 214,748.3647 read as they are.
int32_t storedPrice(float v) {
  if (!(static_cast<double>(v) >= 1e-8)) return 0;
  const double scaled = shortestDecimalScaled(v, 4);
  return scaled <= 2147483647.0 ? static_cast<int32_t>(scaled) : 0;
}

// The folder ends in the symbol's letter sub-folder, which the listing wrote
// from the symbol's first letter in the case of the index file; on disk it
// may be in the other case. The folder as given when it exists, else the
// sub-folder of its parent whose name matches ignoring case.
std::string letterFolder(const std::string& folder) {
  if (folderExists(folder)) return folder;
  std::string trimmed = folder;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  const size_t cut = trimmed.rfind('/');
  if (cut == std::string::npos) return folder;
  const std::string parent = trimmed.substr(0, cut + 1), name = trimmed.substr(cut + 1);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(parent, ec)) {
    const std::string entry = e.path().filename().string();
    if (iequals(entry, name) && e.is_directory(ec)) return parent + entry + "/";
  }
  return folder;
}

}  // namespace

void LoadFileTC2000(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  runReader("frmLoadWindow: LoadFileTC2000", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(letterFolder(CStr(ctx.request[lr::Folder])), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    if (!file.holds(0, kHeaderSize)) raise(err::InputPastEnd);
    const int fields = static_cast<unsigned char>(file.bytes(kFieldCount, 1)[0]);
    // Fewer fields than a bar needs: a corrupt file, not a record to read
    // beyond its end.
    if (fields < kFieldsRead) raise(err::InputPastEnd);
    const int64_t recordSize = 4 * fields;
    // A trailing partial record is no record.
    const auto n = static_cast<double>(file.wholeRecords(kHeaderSize, recordSize));
    const auto recordStart = [&](int64_t r) { return kHeaderSize + (r - 1) * recordSize; };
    ctx.start(n);

    SingleDateDecoder decodeDate(DateDigits::First6);
    const auto dateOf = [&](const char* field) { return decodeDate(mbfToSingle4(field)); };
    PriceSeries& s = ctx.series;
    const auto last = static_cast<int64_t>(n);
    const int64_t first =
        ctx.startRecord(n, [&](int64_t r) { return dateOf(file.bytes(recordStart(r < last ? r : last), 4).data()); });
    for (int64_t r = first; r <= last; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(recordStart(r), 4 * kFieldsRead).data();
      s.dates[k] = dateOf(rec);
      s.high[k] = storedPrice(mbfToSingle4(rec + 4));
      s.low[k] = storedPrice(mbfToSingle4(rec + 8));
      s.close[k] = storedPrice(mbfToSingle4(rec + 12));
      s.volume[k] = wholeVolume(mbfToSingle4(rec + 16));
      s.open[k] = storedPrice(mbfToSingle4(rec + 20));
      if (!ctx.endBar(k)) break;
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace hv
