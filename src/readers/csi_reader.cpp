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
#include <exception>
#include <vector>

#include "base/checked.h"
#include "base/parallel_parts.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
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
// Quiet reads of this many records or more are read in parts at once, of
// about kRecordsPerPart records each.
constexpr int64_t kPartedFrom = 65536;
constexpr int64_t kRecordsPerPart = 16384;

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

// Records first..last as a quiet read takes them, in parts at once. Each
// part reads its records through a window of its own and stores its bars
// from the place its first record would take if every record before it were
// a bar, noting whether any of its prices is 0. The parts' bars are then
// closed up over the records that were no bars, and bars are repaired in
// order only around prices of 0: a repair reads the bar before and may
// change its close, so repairs must follow one another as in a read record
// by record (which decodes nothing that a repair reads before it). The
// first error in the file's order is the one raised.
void readInParts(ReaderContext& ctx, const RecordReader& file, int64_t first, int64_t last,
                 const CsiStoredPrice& priceOf, const SingleDateDecoder& dateOf) {
  PriceSeries& s = ctx.series;
  const int64_t records = last - first + 1;
  const int parts = static_cast<int>((records + kRecordsPerPart - 1) / kRecordsPerPart);
  const int64_t before = ctx.bars();
  const auto recordFrom = [&](int p) { return first + records * p / parts; };
  // The place before a part's first bar until the bars are closed up.
  const auto placeBefore = [&](int p) { return before + (recordFrom(p) - first); };
  struct Part {
    int64_t bars = 0;
    bool zeroPrice = false;
    std::exception_ptr error;
  };
  std::vector<Part> out(static_cast<size_t>(parts));
  runParts(parts, [&](int p) {
    Part& part = out[static_cast<size_t>(p)];
    int k = static_cast<int>(placeBefore(p));
    try {
      const RecordReader own = file.sharing();
      SingleDateDecoder dates = dateOf;
      bool zero = false;
      for (int64_t r = recordFrom(p), to = recordFrom(p + 1) - 1; r <= to;) {
        const int64_t count = std::min(to - r + 1, kRecordsPerRead);
        const char* rec = own.bytes(kRecordSize * r, kRecordSize * count).data();
        for (const int64_t end = r + count; r < end; ++r, rec += kRecordSize) {
          if (byteAt(rec + kFlag) == kNotABar) continue;
          decodeBar(rec, s, ++k, priceOf, dates);
          zero |= (s.open[k] == 0) | (s.high[k] == 0) | (s.low[k] == 0) | (s.close[k] == 0);
        }
      }
      part.zeroPrice = zero;
    } catch (...) {
      part.error = std::current_exception();
    }
    part.bars = k - placeBefore(p);
  });
  for (const Part& part : out)
    if (part.error) std::rethrow_exception(part.error);
  int64_t placed = before;
  bool zeroBefore = before > 0 && s.close[static_cast<size_t>(before)] == 0;
  for (int p = 0; p < parts; ++p) {
    const Part& part = out[static_cast<size_t>(p)];
    if (part.bars == 0) continue;
    const auto from = static_cast<size_t>(placeBefore(p) + 1), to = from + static_cast<size_t>(part.bars);
    const auto at = static_cast<size_t>(placed + 1);
    if (at != from) {
      std::copy(s.dates.begin() + from, s.dates.begin() + to, s.dates.begin() + at);
      for (std::vector<int32_t>* a : {&s.open, &s.high, &s.low, &s.close, &s.volume})
        std::copy(a->begin() + from, a->begin() + to, a->begin() + at);
    }
    // A bar needs repair only where it or the close before it is 0.
    if (part.zeroPrice || zeroBefore)
      for (int k = static_cast<int>(at); k < static_cast<int>(at) + part.bars; ++k)
        if (barNeedsRepair(s, k)) repairBar(s, k);
    zeroBefore = part.zeroPrice;
    placed += part.bars;
  }
  ctx.addBars(placed - before);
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
    const bool quiet = !ctx.showProgress && !yield_detail::installed && !AbortLoading() &&
                       !(ctx.steps.endDateStop && ctx.window().barCount == 0 && ctx.window().end);
    if (quiet && last - first + 1 >= kPartedFrom && ctx.bars() + (last - first + 1) <= ctx.capacity()) {
      readInParts(ctx, file, first, last, priceOf, dateOf);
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
