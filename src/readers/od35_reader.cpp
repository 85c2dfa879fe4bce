// Omega DataManager 3.5 price files (readers/omega35_files.h): the whole file
// is read, up to the record that carries the header's last day number or the
// last whole record. Prices are stored as price x 10000 / divisor: the
// divisor starts at 1 and grows tenfold while a price of the first bar does
// not fit 32 bits; the load hands 10000 / divisor on as the request's price
// divisor (item 15), so the load flow divides by what was stored. The reader
// neither repairs bars nor stops at the end date, and does not yield.
#include <cmath>
#include <cstdint>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "readers/decoders.h"
#include "readers/omega35_files.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int16_t kLargestDivisor = 10000;  // item 15 then is 1

// The nearest whole number of x when it fits 32 bits.
bool fits32(double x, int32_t& out) {
  const double r = roundHalfEven(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = static_cast<int32_t>(r);
  return true;
}

int digitsOf(int64_t v) {
  int d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// The exponent of a single's text in scientific form: the digits of its
// integer part, one less from 10,000,000 on.
int exponentDigits(float v) {
  const auto whole = static_cast<int64_t>(std::floor(v));
  const int d = digitsOf(whole);
  return v >= 1.0e7f ? d - 1 : d;
}

// The four prices of a load, scaled by 10000 / divisor.
class PriceScaler {
 public:
  int16_t divisor() const { return divisor_; }
  int decimalsDropped() const {
    int d = 0;
    for (int16_t x = divisor_; x > 1; x = static_cast<int16_t>(x / 10)) ++d;
    return d;
  }

  // Price v of bar k; previous is the stored price of the same field at bar
  // k - 1 (unused for bar 1).
  int32_t scale(float v, int k, int32_t previous) {
    if (!(v >= 0.00000001f && v <= 100000000.0f)) return 0;
    int32_t out;
    for (;;) {
      // The price as written (the shortest decimal that reads back as the
      // single), scaled by 10000 / divisor.
      if (fits32(shortestDecimalScaled(v, 4 - decimalsDropped()), out)) return out;
      // Bar 1 sets the divisor for the whole load; it never grows past the
      // point where item 15 would drop below 1.
      if (k != 1 || divisor_ >= kLargestDivisor) break;
      divisor_ = static_cast<int16_t>(divisor_ * 10);
    }
    if (k == 1 || previous <= 0) return 0;
    // A later bar's price brought to the magnitude of the bar before it;
    // tried once, and 0 when it still does not fit.
    const double adjusted =
        static_cast<double>(v) * std::pow(10.0, digitsOf(previous) - exponentDigits(v)) / 10000.0;
    return fits32(adjusted * 10000.0 / divisor_, out) ? out : 0;
  }

 private:
  int16_t divisor_ = 1;
};

}  // namespace

void LoadFileOD35(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  runReader("frmLoadWindow: LoadFileOD35", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    ctx.request[lr::NonDecimal] = Variant(int32_t{0});
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    // A file shorter than its header is no price file.
    if (!file.holds(0, od35::kHeaderEnd)) raise(err::InputPastEnd);
    const int64_t size = od35::recordSize(static_cast<uint8_t>(file.bytes(od35::kTypeCodeAt, 1)[0]));
    const int16_t lastDay = file.i16(od35::kLastDayAt);

    // Only whole records are bars: a file that ends before the record with
    // the last day number gives no bar made up past its end.
    const int64_t whole = file.wholeRecords(od35::recordStart(1, size), size);
    int64_t n = whole;
    for (int64_t r = 1; r <= whole; ++r) {
      if (file.i16(od35::recordStart(r, size)) == lastDay) {
        n = r;
        break;
      }
    }

    const int32_t pivot = readY2KPivot();
    ctx.start(static_cast<double>(n));
    PriceSeries& s = ctx.series;
    PriceScaler prices;
    for (int64_t r = 1; r <= n; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(od35::recordStart(r, size), size).data();
      s.volume[k] = le32(rec + 18);
      s.open[k] = prices.scale(leF32(rec + 2), k, k > 1 ? s.open[k - 1] : 0);
      s.high[k] = prices.scale(leF32(rec + 6), k, k > 1 ? s.high[k - 1] : 0);
      s.low[k] = prices.scale(leF32(rec + 10), k, k > 1 ? s.low[k - 1] : 0);
      s.close[k] = prices.scale(leF32(rec + 14), k, k > 1 ? s.close[k - 1] : 0);
      s.dates[k] = od35::dayNumberDate(le16(rec), pivot);
      ctx.endBar(k);
    }
    ctx.finish();
    ctx.request[lr::PriceDivisor] = Variant(static_cast<int32_t>(10000 / prices.divisor()));
  });
}

}  // namespace hv
