#include "data/select_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/compression.h"
#include "data/price_divisor.h"
#include "data/spike_filter.h"
#include "platform/message_box.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

constexpr const char* kTraceName = "modLoadRoutines: SelectData";

// Ends a selection early with its message already shown.
struct SelectionRefused {};

bool isEmptyItem(const Variant& v) { return v.isEmpty() || (v.isString() && trimView(v.str()).empty()); }

int64_t minuteCount(DateTime a, DateTime b) { return unitCount(PeriodUnit::Minute, a, b); }

// The bars in date-time order; a stable sort keeps bars of the same instant
// in file order. Element 0 stays where it is.
void sortByDate(PriceSeries& s) {
  const int n = s.numBars();
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return s.dates[a] < s.dates[b]; });
  auto permute = [&](auto& values) {
    auto sorted = values;
    for (int i = 1; i <= n; ++i) sorted[i] = values[order[i - 1]];
    values = std::move(sorted);
  };
  permute(s.dates);
  permute(s.open);
  permute(s.high);
  permute(s.low);
  permute(s.close);
  permute(s.volume);
}

// Whether the dates (element 0 too) lie from 0 on and never fall: there the
// unit numbers never fall as the dates grow, so the order needs no
// splitting of dates, and the latest date is the last.
bool datesRise(const PriceSeries& s) {
  const int n = s.numBars();
  const double* dates = s.dates.data();
  bool rising = dates[0] >= 0.0 && dates[0] < kDateNumberLimit;
  // A block at a time, without branches inside it, so that the compiler
  // can widen the comparisons.
  constexpr int kBlock = 64;
  for (int from = 1; rising && from <= n; from += kBlock) {
    const int to = std::min(n, from + kBlock - 1);
    int ordered = 1;
    for (int i = from; i <= to; ++i) ordered &= (dates[i] >= dates[i - 1]) & (dates[i] < kDateNumberLimit);
    rising = ordered != 0;
  }
  return rising;
}

bool isDisordered(const PriceSeries& s, PeriodUnit unit) {
  int64_t previous = unitNumber(unit, s.dates[0]);
  for (int i = 1; i <= s.numBars(); ++i) {
    const int64_t current = unitNumber(unit, s.dates[i]);
    if (current < previous) return true;
    previous = current;
  }
  return false;
}

// One less than the first bar dated after the given day, or n when none is.
int lastBarOnOrBeforeDay(const PriceSeries& s, PeriodUnit unit, int64_t day) {
  const int n = s.numBars();
  if (unit == PeriodUnit::Minute || unit == PeriodUnit::Hour || unit == PeriodUnit::Day) {
    // The order test passed at this unit, so the days never fall: the same
    // answer comes from the end, and the range usually ends near the end.
    int i = n;
    while (i >= 1 && unitNumber(PeriodUnit::Day, s.dates[i]) > day) --i;
    return i;
  }
  for (int i = 1; i <= n; ++i) {
    if (unitNumber(PeriodUnit::Day, s.dates[i]) > day) return i - 1;
  }
  return n;
}

void refuseFutureDates(const PriceSeries& s, int last, bool rising) {
  const DateTime today0 = today();
  const DateTime limit = today0 + 2.0;
  if (rising && s.dates[last] <= limit) return;
  for (int i = 1; i <= last; ++i) {
    if (s.dates[i] > limit) {
      showMessageBox("Data Integrity Check Error",
                     "Data has dates beyond the system date. Either the data or the system date is incorrect. "
                     "Data point #" +
                         std::to_string(i) + " has a date of " + formatDateTime(s.dates[i], "dd-mmm-yy") +
                         " while the system date is " + formatDateTime(today0, "dd-mmm-yy") + ". ");
      throw SelectionRefused{};
    }
  }
}

// Volumes above kVolumeLimit would overflow when bars are summed: divide the
// range by 10 until none exceeds it. Repeated truncating division by 10 is
// one truncating division by the power of ten.
void guardVolumes(PriceSeries& s, int first, int last, int32_t largest) {
  if (last < first) return;
  int32_t factor = 1;
  while (largest > kVolumeLimit) {
    largest /= 10;
    factor *= 10;
  }
  if (factor == 1) return;
  for (int i = first; i <= last; ++i) s.volume[i] /= factor;
}

void keepLastBars(PriceSeries& s, int& last, int count) {
  if (count == 0 || last <= count) return;
  if (count < 0) raise(err::SubscriptOutOfRange);
  const int from = last - count + 1;
  auto move = [&](auto& values) { std::move(values.begin() + from, values.begin() + last + 1, values.begin() + 1); };
  move(s.dates);
  move(s.open);
  move(s.high);
  move(s.low);
  move(s.close);
  move(s.volume);
  last = count;
}

void encloseOpenAndClose(PriceSeries& s) {
  for (int i = 1; i <= s.numBars(); ++i) {
    if (s.low[i] > s.high[i]) s.low[i] = s.high[i];
    if (s.open[i] > s.high[i]) s.high[i] = s.open[i];
    if (s.close[i] > s.high[i]) s.high[i] = s.close[i];
    if (s.open[i] < s.low[i]) s.low[i] = s.open[i];
    if (s.close[i] < s.low[i]) s.low[i] = s.close[i];
  }
}

void select(LoadRequest& request, PriceSeries& s) {
  const int n = s.numBars();
  if (n < 1) raise(err::SubscriptOutOfRange);

  request[lr::NonDecimal] = Variant(NonDecimalSetting(CStr(request[lr::SecurityName])));
  // The Open dialog leaves item 7 empty for "no bar count", as 0 does.
  const int32_t barCount = isEmptyItem(request[lr::BarsToLoad]) ? 0 : CLng(request[lr::BarsToLoad]);

  // TradeStation Link rows always load whole.
  const bool datesGiven = !iequals(CStr(request[lr::DataSource]), "TSL");
  std::optional<DateTime> givenStart, givenEnd;
  if (datesGiven && !isEmptyItem(request[lr::FirstDate])) givenStart = CDate(request[lr::FirstDate]);
  if (datesGiven && !isEmptyItem(request[lr::LastDate])) givenEnd = CDate(request[lr::LastDate]);

  // Item 12 is read before the period code names its unit: with both bad,
  // the report names item 12's error.
  const std::string periodCode = CStr(request[lr::Period]);
  const int32_t periods = CLng(request[lr::PeriodsPerBar]);
  const PeriodUnit unit = periodUnitFromCode(periodCode);

  // Disorder inside one unit (two bars of one day on a daily request) is not
  // looked for: the compression merges such bars in file order.
  const bool rising = datesRise(s);
  if (!rising && isDisordered(s, unit)) sortByDate(s);

  // Without given dates the range is the whole series: its first and last
  // bars in date order, not in file order (a file whose last record is not
  // its latest would otherwise lose the bars after that record's day).
  DateTime start = givenStart.value_or(s.dates[1]);
  DateTime end = givenEnd.value_or(s.dates[n]);

  if (minuteCount(start, end) < 0) start = s.dates[1];
  if (minuteCount(start, s.dates[n]) < 0) start = s.dates[1];
  if (minuteCount(end, s.dates[1]) >= 0) end = s.dates[n];

  int first = 1;
  if (minuteCount(start, s.dates[1]) < 0) {
    const int64_t startMinute = unitNumber(PeriodUnit::Minute, start);
    for (int i = 1; i <= n; ++i) {
      if (unitNumber(PeriodUnit::Minute, s.dates[i]) >= startMinute) {
        first = i;
        break;
      }
    }
  }

  if (minuteCount(end, s.dates[1]) >= 0) {
    showMessageBox("Date Error", "Last Load Date is BEFORE beginning of data");
    throw SelectionRefused{};
  }

  // Every bar on the end date's calendar day stays in the range.
  int last = n;
  if (minuteCount(end, s.dates[n]) >= 0) last = lastBarOnOrBeforeDay(s, unit, unitNumber(PeriodUnit::Day, end));

  refuseFutureDates(s, last, rising);
  const CleanedBars cleaned = cleanBars(s, first, last);
  last = cleaned.last;
  filterSpikes(s, first, last, cleaned.threshold, cleaned.largestSteps);
  guardVolumes(s, first, last, cleaned.largestVolume);

  last = CompressSeries(s, first, last, unit, periods);
  keepLastBars(s, last, barCount);
  s.resize(last);
  setElementZero(s, periodCode, periods);

  ApplyPriceDivisor(request, s);
  encloseOpenAndClose(s);
}

}  // namespace

void SelectData(LoadRequest& request, PriceSeries& series) {
  try {
    select(request, series);
  } catch (const SelectionRefused&) {
    series.clear();
  } catch (...) {
    const int number = currentErrorNumber();
    series.clear();
    showMessageBox("", "Unexpected error in \"Select Data\".");
    ReportUnexpectedError(kTraceName, number);
  }
}

}  // namespace hv
