// ITS price files (".ITS"): a 22-byte header, then fixed 22-byte records from
// byte 22 x r (r = 1..N), one a day, oldest first. Prices are stored in the
// file's own unit, which the header names as the price divisor; the reader
// rounds them without scaling and hands the divisor on as request item 15.
#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "readers/decoders.h"
#include "readers/its_producer_rules.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int64_t kRecordSize = 22;
constexpr DateTime kDayZero = 7306.0;  // 1 January 1920
constexpr int64_t kPriceSlot[4] = {2, 6, 10, 14};

// Header fields (byte offsets).
constexpr int64_t kCheckValue = 2;
constexpr int64_t kRecordCount = 14;
constexpr int64_t kPriceDivisor = 18;

int64_t recordStart(int64_t r) { return kRecordSize * r; }

// The producer's intactness check over records 2, 2 + interval, ... up to n.
bool passesFileCheck(const RecordReader& file, int64_t n, const ItsFileCheck& check) {
  if (!(n > check.minimumRecords)) return false;
  if (check.interval < 1 || check.runningModulus == 0 || check.finalModulus == 0) return false;
  // In 64 bits, so that no remainder can overflow.
  int64_t running = check.seed;
  for (int64_t r = 2; r <= n; r += check.interval) {
    const int64_t at = recordStart(r);
    const double sum = static_cast<double>(running) + file.f32(at + 6) + file.f32(at + 10);
    running = static_cast<int64_t>(roundToLong(sum)) % check.runningModulus;
  }
  return running % check.finalModulus == roundToLong(file.f32(kCheckValue));
}

}  // namespace

void LoadFileITS(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.abortResetsProgress = true;
  runReader("frmLoadWindow: LoadFileITS", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    // A file too short for its header holds no record.
    if (!file.holds(0, kRecordSize)) throw QuietEmpty{};
    const float announced = file.f32(kRecordCount);
    roundToLong(announced);  // a count that is no number, or beyond 32 bits, fails as an overflow
    ctx.request[lr::PriceDivisor] = Variant(file.i32(kPriceDivisor));
    // Reading ends at the last whole record when the header announces more.
    const double held = static_cast<double>(file.wholeRecords(kRecordSize, kRecordSize));
    const double n = announced < held ? static_cast<double>(announced) : held;

    const ItsProducerRules& rules = itsProducerRules();
    if (rules.check && !passesFileCheck(file, static_cast<int64_t>(n), *rules.check)) throw QuietEmpty{};

    ctx.start(n);
    PriceSeries& s = ctx.series;
    const int64_t first =
        ctx.startRecord(n, [&](int64_t r) { return kDayZero + file.i16(recordStart(r)); });
    const int64_t last = ctx.capacity();
    for (int64_t r = first; r <= last; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(recordStart(r), kRecordSize).data();
      const int16_t day = le16(rec);
      int slotOf[4] = {0, 1, 2, 3};
      if (rules.fieldOrder && rules.fieldOrder->selects && rules.fieldOrder->selects(day))
        for (int f = 0; f < 4; ++f) slotOf[f] = rules.fieldOrder->storedAt[static_cast<size_t>(f)] & 3;
      s.dates[k] = kDayZero + day;
      s.open[k] = roundToLong(leF32(rec + kPriceSlot[slotOf[0]]));
      s.high[k] = roundToLong(leF32(rec + kPriceSlot[slotOf[1]]));
      s.low[k] = roundToLong(leF32(rec + kPriceSlot[slotOf[2]]));
      s.close[k] = roundToLong(leF32(rec + kPriceSlot[slotOf[3]]));
      s.volume[k] = le32(rec + 18);
      if (!ctx.endBar(k)) break;
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace hv
