// KR Final Market (".PRO") and Bridge (".KRV") price files: one security per
// file, fixed 26-byte little-endian records from byte 0, one a day, oldest
// first, no header. A trailing piece shorter than a record is ignored.
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

#include "base/paths.h"
#include "base/runtime_error.h"

namespace hv {

namespace {

constexpr int64_t kRecordSize = 26;
// Day 1 is 1 January 1983.
constexpr DateTime kDayZero = 30316.0;  // 31 December 1982

int64_t recordStart(int64_t r) { return kRecordSize * (r - 1); }

DateTime recordDate(const RecordReader& file, int64_t r) { return kDayZero + file.i16(recordStart(r)); }

void loadKRFile(std::string_view traceName, LoadRequest& request, PriceSeries& series, bool showProgress) {
  runReader(traceName, request, series, showProgress, {}, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    const int64_t n = file.wholeRecords(0, kRecordSize);
    ctx.start(static_cast<double>(n));
    PriceSeries& s = ctx.series;
    const int64_t first = ctx.startRecord(static_cast<double>(n), [&](int64_t r) { return recordDate(file, r); });
    for (int64_t r = first; r <= n; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(recordStart(r), kRecordSize).data();
      s.dates[k] = kDayZero + le16(rec);
      s.open[k] = fixedPriceOfSingle(leF32(rec + 2));
      s.high[k] = fixedPriceOfSingle(leF32(rec + 6));
      s.low[k] = fixedPriceOfSingle(leF32(rec + 10));
      s.close[k] = fixedPriceOfSingle(leF32(rec + 14));
      s.volume[k] = wholeVolume(leF32(rec + 18));
      if (!ctx.endBar(k)) break;
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace

void LoadFileKR(LoadRequest& request, PriceSeries& series, bool showProgress) {
  loadKRFile("frmLoadWindow: LoadFileKR", request, series, showProgress);
}

void LoadFileBR(LoadRequest& request, PriceSeries& series, bool showProgress) {
  loadKRFile("frmLoadWindow: LoadFileBR", request, series, showProgress);
}

}  // namespace hv
