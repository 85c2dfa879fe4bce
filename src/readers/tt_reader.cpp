// TechTools price files (<symbol>.ttd): 16-byte records, record 0 the header
// (bytes 0-1 the file's price code), the bars from record 1 on up to the last
// whole record: a day number counted from 30 December 1899 (unsigned), four
// signed 16-bit prices in the unit of the price code, a 24-bit volume and
// three characters not read.
#include "base/paths.h"
#include "base/runtime_error.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int64_t kRecordSize = 16;

uint16_t le16u(const char* p) { return static_cast<uint16_t>(le16(p)); }

}  // namespace

void LoadFileTT(LoadRequest& request, PriceSeries& series, bool showProgress) {
  runReader("frmLoadWindow: LoadFileTT", request, series, showProgress, {}, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    // The header counts in N, which is no whole number when the file ends in
    // a partial record; reading ends at the last whole record.
    const double n = static_cast<double>(file.size()) / kRecordSize;
    const int16_t priceCode = file.i16(0);  // error 62 for a file without a header
    decodeTTPriceChecked(0, priceCode);     // an unknown price code is a corrupt file
    ctx.start(n);

    PriceSeries& s = ctx.series;
    const int64_t last = file.wholeRecords(0, kRecordSize) - 1;
    const int64_t first = ctx.startRecord(n, [&](int64_t r) {
      return static_cast<DateTime>(le16u(file.bytes(kRecordSize * (r < last ? r : last), 2).data()));
    });
    for (int64_t r = first; r <= last; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(kRecordSize * r, kRecordSize).data();
      s.dates[k] = le16u(rec);
      s.open[k] = decodeTTPriceChecked(le16(rec + 2), priceCode);
      s.high[k] = decodeTTPriceChecked(le16(rec + 4), priceCode);
      s.low[k] = decodeTTPriceChecked(le16(rec + 6), priceCode);
      s.close[k] = decodeTTPriceChecked(le16(rec + 8), priceCode);
      const auto* v = reinterpret_cast<const unsigned char*>(rec + 10);
      s.volume[k] = static_cast<int32_t>(v[0] | (v[1] << 8) | (v[2] << 16));
      if (!ctx.endBar(k)) break;
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace hv
