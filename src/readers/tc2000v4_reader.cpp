// TeleChart 2000 v4: no files; one call to the product's component,
// "GetPrices", returns the whole history newest first (element 1 the most
// recent bar), prices as singles in currency units, volumes as integers and
// dates as yyyymmdd numbers. The series takes them oldest first. With a bar
// count the component is asked for the compressed range plus 9 periods
// (1, 5, 25, 75 or 300 bars a period); without one for 100000 bars.
#include <cmath>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/tc2000v4_component.h"

namespace hv {

namespace {

constexpr int32_t kAllBars = 100000;

// The date of a yyyymmdd number: the first four digits the year, the next
// two the month, the next two the day (out-of-range months and days roll
// over).
DateTime yyyymmddDate(int32_t number) {
  const std::string digits = std::to_string(number);
  const auto part = [&](size_t start, size_t length) {
    return start < digits.size() ? static_cast<int>(val(digits.substr(start, length))) : 0;
  };
  return dateSerial(part(0, 4), part(4, 2), part(6, 2));
}

int32_t barsWanted(const LoadWindow& w) {
  if (w.barCount == 0) return kAllBars;
  const double m = w.barCount * w.periodsPerBar + 9;
  double bars = 0;
  switch (w.periodCode) {
    case 'd': bars = m; break;
    case 'w': bars = 5 * m; break;
    case 'm': bars = 25 * m; break;
    case 'q': bars = 75 * m; break;
    case 'y': bars = 300 * m; break;
    default: return 0;
  }
  return CLng(Variant(bars));
}

}  // namespace

void LoadFileTC2000v4(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  runReader("frmLoadWindow: LoadFileTC2000v4", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const double number = std::trunc(val(CStr(ctx.request[lr::ListText1])));
    std::vector<float> open, high, low, close;
    std::vector<int32_t> volume, date;
    requireTC2000Object().GetPrices(number, open, high, low, close, volume, date, barsWanted(ctx.window()));

    const int n = static_cast<int>(close.size()) - 1;
    if (n < 1) raise(err::SubscriptOutOfRange);
    for (size_t size : {open.size(), high.size(), low.size(), volume.size(), date.size()})
      if (size < close.size()) raise(err::SubscriptOutOfRange);
    ctx.start(n);
    PriceSeries& s = ctx.series;
    for (int i = 1; i <= n; ++i) {
      const size_t j = static_cast<size_t>(n + 1 - i);
      const int k = ctx.beginBar(i);
      s.dates[k] = yyyymmddDate(date[j]);
      s.open[k] = fixedPriceOfSingle(open[j]);
      s.high[k] = fixedPriceOfSingle(high[j]);
      s.low[k] = fixedPriceOfSingle(low[j]);
      s.close[k] = fixedPriceOfSingle(close[j]);
      s.volume[k] = volume[j];
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace hv
