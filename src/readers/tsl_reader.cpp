// TradeStation Link export files (readers/tradestation_link.h): one intraday
// bar a record, read from the first record on. The number of records comes
// with the request (item 14, as the listing counted them); without it the
// reader counts them and sets items 8, 9 and 14 from the file. Only whole
// records become bars: a file that ends early (it shrank since it was
// listed, or its last record is cut short) gives the bars it holds. The
// reader repairs missing prices, does not stop at the end date and does not
// yield.
#include <string>

#include "base/checked.h"
#include "base/date_recognition.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/tradestation_link.h"

namespace hv {

namespace {

// The line count the request carries, or 0 when it holds none.
double givenCount(const Variant& item) {
  try {
    const double n = CDbl(item);
    return n > 0 ? n : 0;
  } catch (...) {
    return 0;  // not a number: count the records
  }
}

// The year of a last date: its last two characters must be digits.
DateTime lastRecordDate(std::string_view item, int32_t pivot) {
  const std::string_view yy = rightChars(item, 2);
  if (yy.size() != 2 || yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') raise(err::TypeMismatch);
  return tsl::itemDate(item, pivot);
}

}  // namespace

void LoadFileTSL(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  runReader("frmLoadWindow: LoadFileTSL", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const std::string text = readWholeFile(*path);
    const int32_t pivot = readY2KPivot();
    tsl::Record rec;

    double n = givenCount(ctx.request[lr::ListText2]);
    if (n > 0) {
      // No more bars than the text could hold (eight items take at least
      // seven commas and a line end).
      const double most = static_cast<double>(text.size() / 8 + 1);
      if (n > most) n = most;
    } else {
      tsl::RecordItems items(text);
      if (!items.next(rec)) throw QuietEmpty{};  // no whole record
      // The first date's year from the last four characters (a number
      // beyond 32 bits is an overflow, one beyond the calendar error 5).
      ctx.request[lr::FirstDate] = Variant::fromDate(
          dateSerial(ExpandY2KYear(roundToLong(val(rightChars(rec[1], 4))), pivot),
                     roundToLong(val(midChars(rec[1], 4, 2))), roundToLong(val(midChars(rec[1], 1, 2)))));
      int32_t count = 1;
      std::string last = rec[1];
      while (items.next(rec)) {
        ++count;
        last = rec[1];
      }
      ctx.request[lr::LastDate] = Variant::fromDate(lastRecordDate(last, pivot));
      ctx.request[lr::ListText2] = Variant(count);
      n = count;
    }

    ctx.start(n);
    PriceSeries& s = ctx.series;
    tsl::RecordItems items(text);
    for (int r = 1; r <= ctx.capacity(); ++r) {
      if (!items.next(rec)) break;
      const int k = ctx.beginBar(r);
      const auto time = recogniseTime(rec[2]);
      if (!time) raise(err::TypeMismatch);
      s.dates[k] = tsl::itemDate(rec[1], pivot) + *time;
      s.open[k] = fixedPrice(val(rec[3]));
      s.high[k] = fixedPrice(val(rec[4]));
      s.low[k] = fixedPrice(val(rec[5]));
      s.close[k] = fixedPrice(val(rec[6]));
      s.volume[k] = wholeVolume(val(rec[7]));
      if (k > 1) repairBar(s, k, /*lowAtMostHigh=*/true);
    }
    ctx.finish();
  });
}

}  // namespace hv
