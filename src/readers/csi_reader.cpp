// CSI data files ("F001.DTA" and on, one per entry of the folder's QMASTER):
// 32-byte records, record 0 the header (bytes 4-7 an MBF single holding the
// last record's number plus 1), record r at byte 32 x r. A bar record holds
// its date as an MBF single YYMMDD (a seventh, leading digit ignored), a flag
// (9: no bar), the low 16 bits of the four prices, two 24-bit volumes that
// add up to the bar's volume, and bits 17-16 of the four prices at byte 29.
// Prices are integers in the unit of the entry's unit code (request item
// 13); fractional units keep the numerator in the last digits.
#include "readers/csi_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "platform/settings_store.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_parts.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int64_t kRecordSize = 32;
constexpr int64_t kRecordLimit = 4;  // header: MBF last record + 1

// Bar record fields (byte offsets).
constexpr int64_t kFlag = 4;
constexpr int64_t kPriceLow16[4] = {5, 7, 9, 11};  // open, high, low, close
constexpr int64_t kVolumeA = 17;
constexpr int64_t kVolumeB = 23;
constexpr int64_t kPriceHighBits = 29;
constexpr unsigned char kNotABar = 9;

unsigned byteAt(const char* p) { return static_cast<unsigned char>(*p); }
uint32_t le16u(const char* p) { return byteAt(p) | (byteAt(p + 1) << 8); }
uint32_t le24u(const char* p) { return le16u(p) | (byteAt(p + 2) << 16); }

constexpr int64_t kRecordsPerRead = 2048;
// Bar k from a bar record.
void decodeBar(const char* rec, PriceSeries& s, int k, const CsiStoredPrice& priceOf, SingleDateDecoder& dateOf) {
  s.volume[k] = static_cast<int32_t>(le24u(rec + kVolumeA) + le24u(rec + kVolumeB));
  s.dates[k] = dateOf.fromMbf(rec);
  const unsigned highBits = byteAt(rec + kPriceHighBits);
  const auto stored = [&](int f) { return ((highBits >> (6 - 2 * f)) & 3u) << 16 | le16u(rec + kPriceLow16[f]); };
  s.open[k] = priceOf(stored(0));
  s.high[k] = priceOf(stored(1));
  s.low[k] = priceOf(stored(2));
  s.close[k] = priceOf(stored(3));
}

// The denominator written to "NonDecimal" for a unit code.
int denominatorOf(int32_t unitCode) {
  switch (unitCode) {
    case -4: return 64;
    case -3: return 32;
    case -2: return 16;
    case -1: return 8;
    default: return 0;
  }
}

}  // namespace

void LoadFileCSI(LoadRequest& request, PriceSeries& series, bool showProgress) {
  runReader("frmLoadWindow: LoadFileCSI", request, series, showProgress, {}, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const int32_t unitCode = CLng(ctx.request[lr::ListText1]);
    const CsiStoredPrice priceOf(unitCode);
    SaveSetting("NonDecimal", nonDecimalKey(CStr(ctx.request[lr::SecurityName])), std::to_string(denominatorOf(unitCode)));

    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    const double announced = roundHalfEven(static_cast<double>(MBFToSingle(file.bytes(kRecordLimit, 4))) - 1.0);
    if (!(announced >= 1)) raise(err::SubscriptOutOfRange);  // a header that names no record
    // A header that announces more records than the file holds reads the
    // whole ones there are.
    const auto held = static_cast<double>(file.wholeRecords(kRecordSize, kRecordSize));
    const double n = announced < held ? announced : held;
    ctx.start(n);

    SingleDateDecoder dateOf(DateDigits::Last6);
    const auto dateAt = [&](int64_t r) { return dateOf(mbfToSingle4(file.bytes(kRecordSize * r, 4).data())); };
    PriceSeries& s = ctx.series;
    const auto last = static_cast<int64_t>(n);
    const int64_t first = ctx.startRecord(n, [&](int64_t r) { return dateAt(r < last ? r : last); });
    // With no progress, no yield and no end date nothing can abort or end
    // the reading early, and no bar is stored for a record that is not a
    // bar: such records are skipped without the per-record steps.
    const bool quiet = ctx.quiet();
    if (quiet && worthReadingInParts(ctx, first, last)) {
      readRecordsInParts(ctx, file, first, last, [&](const RecordReader& own, int64_t r, int64_t to, int& k) {
        SingleDateDecoder dates = dateOf;
        bool zero = false;
        while (r <= to) {
          const int64_t count = std::min(to - r + 1, kRecordsPerRead);
          const char* rec = own.bytes(kRecordSize * r, kRecordSize * count).data();
          for (const int64_t end = r + count; r < end; ++r, rec += kRecordSize) {
            if (byteAt(rec + kFlag) == kNotABar) continue;
            decodeBar(rec, s, ++k, priceOf, dates);
            zero |= zeroPrice(s, k);
          }
        }
        return zero;
      });
      ctx.finish();
      return;
    }
    for (int64_t r = first; r <= last;) {
      // A run of whole records from the file's buffer at once.
      const int64_t count = std::min(last - r + 1, kRecordsPerRead);
      const char* rec = file.bytes(kRecordSize * r, kRecordSize * count).data();
      for (const int64_t end = r + count; r < end; ++r, rec += kRecordSize) {
        if (byteAt(rec + kFlag) == kNotABar) {
          if (quiet) continue;
          // Counts for nothing; the end-date stop looks at the last bar stored.
          if (ctx.steps.endDateStop && pastEndDate(ctx.window(), s.dates[static_cast<size_t>(ctx.bars())])) {
            ctx.finish();
            return;
          }
          ctx.yieldAndTestAbort();
          continue;
        }
        const int k = ctx.beginBar(static_cast<double>(first + ctx.bars()));
        decodeBar(rec, s, k, priceOf, dateOf);
        if (quiet) {
          if (barNeedsRepair(s, k)) repairBar(s, k);
          continue;
        }
        if (!ctx.endBar(k)) {
          ctx.finish();
          return;
        }
        ctx.yieldAndTestAbort();
      }
    }
    ctx.finish();
  });
}

}  // namespace hv
