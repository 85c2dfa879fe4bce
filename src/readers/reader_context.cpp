/*
 * Turns a load request into a load window, finds the record where reading starts, and runs a
 * reader's body in a frame that sizes, counts and trims the series. runReader builds the context
 * and hands it to the body. The body must normalise the dates before asking for the start record,
 * which is searched with the stored window, and must call start before the first bar, because the
 * capacity is zero until then. Early ends travel as exceptions, and each handler in runReader
 * clears the series.
 */
#include "readers/reader_context.h"

#include <cmath>
#include <limits>

#include "base/runtime_error.h"
#include "base/variant.h"
#include "platform/yield.h"
#include "readers/load_host.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

// A RuntimeError from the host is dropped here, so the cleanup in runReader still gets as far as
// its error report.
void clearProgress() {
  try {
    loadHost().setProgressValue(0.0f);
  } catch (const RuntimeError&) {
  }
}

// Records per period of the bar count start, by period code.
double recordsPerPeriod(char code) {
  switch (code) {
    case 'd': return 1;
    case 'w': return 5;
    case 'm': return 25;
    case 'q': return 75;
    case 'y': return 300;
    default: return 0;
  }
}

}  // namespace

LoadWindow loadWindowOf(const LoadRequest& request) {
  LoadWindow w;
  w.barCount = Val(request[lr::BarsToLoad]);
  w.periodsPerBar = Val(request[lr::PeriodsPerBar]);
  const std::string code = CStr(request[lr::Period]);
  if (!code.empty()) {
    const char c = code[0];
    // Only the first character counts and only ASCII capitals are folded, so "Weekly" gives 'w'.
    w.periodCode = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (IsDate(request[lr::FirstDate])) w.start = CDate(request[lr::FirstDate]);
  if (IsDate(request[lr::LastDate])) {
    const DateTime e = CDate(request[lr::LastDate]);
    // A zero date leaves the end unset, which switches off the end-date stop; a start date gets no
    // such test.
    if (e != kZeroDate) w.end = e;
  }
  return w;
}

LoadWindow normaliseLoadDates(LoadRequest& request) {
  for (int item : {lr::LastDate, lr::FirstDate})
    if (!IsDate(request[item])) request[item] = Variant();
  const Variant& last = request[lr::LastDate];
  const DateTime e = last.isEmpty() ? kZeroDate : CDate(last);
  if (e != kZeroDate) request[lr::LastDate] = Variant::fromDate(e);
  return loadWindowOf(request);
}

int64_t findStartRecord(double n, const LoadWindow& w, const RecordDateFn& recordDate,
                        const std::function<void(int64_t)>& onProbe) {
  double r0 = -24;
  if (w.barCount == 0 && w.start) {
    DateTime d;
    // The first probe is record 1, then 26, 51 and so on. If record 51 is the first probe on or
    // after the start date, reading begins at 26, the last probe known to be earlier.
    do {
      r0 += 25;
      d = recordDate(static_cast<int64_t>(r0));
      if (onProbe) onProbe(static_cast<int64_t>(r0));
    } while (!(r0 >= n - 25 || d >= *w.start));
    r0 -= 25;
  } else if (w.barCount != 0) {
    const double perPeriod = recordsPerPeriod(w.periodCode);
    // With n = 1000, code 'w', 10 bars and 1 period per bar, this gives 1000 - 5 * 19 = 905. An
    // unknown code leaves r0 at -24, which ends as record 1.
    if (perPeriod != 0) r0 = std::nearbyint(n - perPeriod * (w.barCount * w.periodsPerBar + 9));
  }
  // A bar count beyond the history (or one that makes no sense) reads from
  // record 1; a start past the end reads nothing.
  if (!(r0 >= 1)) return 1;
  // Clamping happens in double, before the cast, because a value too large for int64_t would make
  // the cast undefined. With n = 100 the limit is 101, so a loop up to n never runs.
  const double last = std::floor(n) + 1;
  return static_cast<int64_t>(r0 < last ? r0 : last);
}

void repairBar(PriceSeries& s, int k, bool lowAtMostHigh) {
  if (k <= 1) return;
  int32_t& open = s.open[k];
  int32_t& high = s.high[k];
  int32_t& low = s.low[k];
  const int32_t close = s.close[k];
  int32_t& previousClose = s.close[k - 1];
  // The open is settled first because the high and low below start from it. If the open and the
  // previous close are both 0, both stay 0.
  if (open == 0) open = previousClose;
  if (previousClose == 0) previousClose = open;
  if (high == 0) {
    high = open;
    if (low > high) high = low;
    if (close > high) high = close;
  }
  // A close of 0 means a missing price, so it must not pull the low down. With open 100, close 120
  // and no high or low, the high becomes 120 and the low 100.
  if (low == 0) {
    low = open;
    if (lowAtMostHigh && high < low) low = high;
    if (close > 0 && close < low) low = close;
  }
}

ReaderContext::ReaderContext(LoadRequest& request, PriceSeries& series, bool showProgress, ReaderSteps steps)
    : request(request), series(series), showProgress(showProgress), steps(steps) {}

void ReaderContext::normaliseDates() { window_ = normaliseLoadDates(request); }

void ReaderContext::start(double n) {
  // Halves go to the even number, so 0.5 gives 0 and ends the load quietly, as does a value that
  // is not finite.
  const double rounded = std::isfinite(n) ? std::nearbyint(n) : 0.0;
  if (!(rounded >= 1)) throw QuietEmpty{};
  if (rounded > static_cast<double>(std::numeric_limits<int32_t>::max() - 1)) raise(err::Overflow);
  if (showProgress) {
    loadHost().setProgressMax(static_cast<float>(n));
    loadHost().setProgressValue(0.0f);
  }
  capacity_ = static_cast<int>(rounded);
  bars_ = 0;
  series.clear();
  series.resize(capacity_);
}

int64_t ReaderContext::startRecord(double n, const RecordDateFn& recordDate) {
  if (!showProgress) return findStartRecord(n, window_, recordDate);
  return findStartRecord(n, window_, recordDate, [this](int64_t r) { progress(static_cast<double>(r)); });
}

void ReaderContext::barsFull() { raise(err::SubscriptOutOfRange); }

void ReaderContext::yieldAndTestAbort(int64_t times) {
  for (int64_t t = 0; t < times; ++t) {
    yieldToEvents();
    // Testing after each yield lets an abort raised during one of them skip the rest.
    if (AbortLoading()) throw LoadAborted{};
  }
}

void ReaderContext::finish() {
  // runReader trims nothing when the body returns normally, so without this call the series would
  // keep its full capacity.
  series.resize(bars_);
  if (showProgress) clearProgress();
}

void ReaderContext::progress(double value) {
  if (!showProgress) return;
  try {
    loadHost().setProgressValue(static_cast<float>(value));
  } catch (const RuntimeError&) {
    // The bar cannot show this value (above a maximum that is no whole
    // number); the load goes on.
  }
}

void runReader(std::string_view traceName, LoadRequest& request, PriceSeries& series, bool showProgress,
               ReaderSteps steps, const std::function<void(ReaderContext&)>& body) {
  ReaderContext ctx(request, series, showProgress, steps);
  try {
    body(ctx);
  } catch (const LoadAborted&) {
    series.clear();
    if (showProgress && steps.abortResetsProgress) clearProgress();
  } catch (const QuietEmpty&) {
    series.clear();
    if (showProgress) clearProgress();
  } catch (...) {
    // The number is taken before the cleanup, so the report names the error that ended the body.
    const int number = currentErrorNumber();
    series.clear();
    if (showProgress) clearProgress();
    if (steps.reportErrors) ReportUnexpectedError(traceName, number);
  }
}

}  // namespace hv
