// What every price-file reader shares: the request's load window (items 7 to
// 10 and 12, with the dates of items 8 and 9 normalised), the start-record
// search over fixed-size records, the bar loop's bookkeeping (progress, bar
// repair, end-date stop, yield, abort test), the trimming of the arrays, and
// the one failure path. A reader is a function over a ReaderContext:
//
//   runReader("frmLoadWindow: LoadFileKR", request, series, showProgress, {},
//             [&](ReaderContext& ctx) {
//     ctx.normaliseDates();
//     ... open the file, n = its record count ...
//     ctx.start(n);
//     for (int64_t r = ctx.startRecord(n, dateOfRecord); r <= n; ++r) {
//       const int k = ctx.beginBar(r);
//       ... decode record r into ctx.series at k ...
//       if (!ctx.endBar(k)) break;
//       ctx.yieldAndTestAbort();
//     }
//     ctx.finish();
//   });
//
// The Open dialog's progress bar and the abort flag are reached through
// LoadHost, the yield through yieldToEvents, errors through
// ReportUnexpectedError, so readers run headless and in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/dates.h"
#include "base/load_request.h"
#include "base/price_series.h"
#include "platform/yield.h"
#include "readers/load_host.h"

namespace hv {

// The shared steps a reader takes in their common form. A reader that leaves
// a step out (or does it its own way) switches it off here.
struct ReaderSteps {
  bool barRepair = true;
  bool endDateStop = true;
  // On abort, also set the progress value back to 0 (ITS does).
  bool abortResetsProgress = false;
  // Report a run-time error through ReportUnexpectedError; readers that end
  // a failed load silently switch it off.
  bool reportErrors = true;
};

// What the request asks to load, read once after date normalising.
struct LoadWindow {
  double barCount = 0;           // B: leading number of item 7; 0 = no bar count
  double periodsPerBar = 0;      // P: leading number of item 12
  char periodCode = 0;           // c: first character of item 10, lower case
  std::optional<DateTime> start; // S: item 8 when it holds a date
  std::optional<DateTime> end;   // E: item 9 as a date, unless the zero date
};

// Step 1: items 9 and then 8 become empty unless they hold a date (a date
// value or a text that reads as one); item 9 becomes a date value when it is
// not the zero date. Returns the window of the rewritten request.
LoadWindow normaliseLoadDates(LoadRequest& request);
// The window of a request as it stands (no rewriting).
LoadWindow loadWindowOf(const LoadRequest& request);

// The first record (1-based) to read of n fixed-size records. With a bar
// count, the last (B x P + 9) periods' worth of records by the period code
// ("d" 1, "w" 5, "m" 25, "q" 75, "y" 300 records a period; other codes read
// everything); else with a start date, probes every 25th record's date
// (recordDate(r), 1 <= r <= n) and backs off 25 from the stopping probe;
// never below 1. onProbe, when set, is told every probed record.
using RecordDateFn = std::function<DateTime(int64_t record)>;
int64_t findStartRecord(double n, const LoadWindow& window, const RecordDateFn& recordDate,
                        const std::function<void(int64_t)>& onProbe = {});

// Fills missing prices of bar k (k > 1) from its neighbours: open from the
// previous close, the previous close from the open, high and low from open
// and close. Bar 1 is never repaired. The TradeStation Link records also
// bring a missing low down to a high below it (lowAtMostHigh).
void repairBar(PriceSeries& series, int k, bool lowAtMostHigh = false);
// True when repairBar could change something: a price of bar k or the
// previous close is 0 (k > 1).
inline bool barNeedsRepair(const PriceSeries& s, int k) {
  return k > 1 && (s.open[k] == 0 || s.high[k] == 0 || s.low[k] == 0 || s.close[k - 1] == 0);
}

// True when reading ends after a bar of this date: no bar count, an end date
// E given and the date later than E + 1 day.
inline bool pastEndDate(const LoadWindow& window, DateTime barDate) {
  return window.barCount == 0 && window.end && barDate > *window.end + 1.0;
}

// Thrown by the abort test; runReader turns it into the empty series.
struct LoadAborted {};

class ReaderContext {
 public:
  ReaderContext(LoadRequest& request, PriceSeries& series, bool showProgress, ReaderSteps steps = {});

  LoadRequest& request;
  PriceSeries& series;
  const bool showProgress;
  const ReaderSteps steps;

  // Step 1, as normaliseLoadDates; also fills window().
  void normaliseDates();
  const LoadWindow& window() const { return window_; }

  // Steps 3 and 4: the progress maximum becomes n (as a single), its value 0;
  // the arrays are sized for n bars (n rounded half to even). The caller
  // caps n by what the file can hold. Raises QuietEmpty when n rounds to 0.
  void start(double n);
  // Step 5 with the progress value following the probes.
  int64_t startRecord(double n, const RecordDateFn& recordDate);

  // Step 6, one bar: the next bar index k; the progress value becomes
  // position (a failure to set it is ignored). Error 9 when the arrays are
  // full.
  // Inline, with the next two: readers call them once per bar.
  int beginBar(double position) {
    if (bars_ >= capacity_) barsFull();
    ++bars_;
    if (showProgress) progress(position);
    return bars_;
  }
  // Bars bars()+1 .. bars()+count stored at once, by readers that decode
  // parts of a file at the same time. Error 9 when the arrays cannot hold
  // them.
  void addBars(int64_t count) {
    if (count < 0 || count > capacity_ - bars_) barsFull();
    bars_ += static_cast<int>(count);
  }
  // Nothing can end the reading early or watch it: no progress shown, no
  // yield installed, no abort asked for, no end date to stop at.
  bool quiet() const {
    return !showProgress && !yield_detail::installed && !AbortLoading() &&
           !(steps.endDateStop && window_.barCount == 0 && window_.end);
  }
  // After bar k is decoded: the bar repair and the end-date stop. False when
  // reading ends (bar k stays).
  bool endBar(int k) {
    if (steps.barRepair && barNeedsRepair(series, k)) repairBar(series, k);
    return !(steps.endDateStop && pastEndDate(window_, series.dates[static_cast<size_t>(k)]));
  }
  // Yields to the event loop once, then the abort test: when AbortLoading is
  // set the load ends with the empty series.
  void yieldAndTestAbort() {
    yieldToEvents();
    if (AbortLoading()) throw LoadAborted{};
  }
  // The same, times times in a row.
  void yieldAndTestAbort(int64_t times);
  // Step 7: the arrays trimmed to the k bars read; progress value 0.
  void finish();

  int bars() const { return bars_; }
  int capacity() const { return capacity_; }
  // Sets the progress value when showing progress, ignoring a failure.
  void progress(double value);

 private:
  [[noreturn]] static void barsFull();

  LoadWindow window_;
  int bars_ = 0;
  int capacity_ = 0;
};

// Ends a load with the empty series and no message (a file with no whole
// record, a file that fails its own check).
struct QuietEmpty {};

// Runs a reader's body with the shared way out: on an abort or QuietEmpty
// the empty series (progress 0 when showing it, for an abort only where the
// steps say so); on any run-time error the empty series, progress 0, and
// (unless the steps say otherwise) a report with the trace name and the
// error number.
void runReader(std::string_view traceName, LoadRequest& request, PriceSeries& series, bool showProgress,
               ReaderSteps steps, const std::function<void(ReaderContext&)>& body);

}  // namespace hv
