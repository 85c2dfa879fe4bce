/*
 * Replaces a chart's bars with a fresh read of its data and keeps the view on the same dates. Both
 * entry points write the request into the document's own vector, note the visible dates from the
 * old bars, and read into a separate series that is installed only when it holds more than 2 bars.
 * A read that falls short therefore leaves the old series as it was, and only the changed items
 * have to be put back.
 */
#include "chart/reload.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"

namespace hv {

namespace {

constexpr int kLoadItems = 17;
constexpr int kReloadAttempts = 10;

// Bar j's date is not earlier than date, in whole minutes.
bool notEarlier(DateTime barDate, DateTime date) { return dateDiff("n", date, barDate) >= 0; }

// Reads the request's bars; true when more than 2 bars were read (then
// SelectData has run on them). `again` says whether a read of 1 or 2 bars
// may be tried once more.
enum class Read { Enough, TooFew, Nothing };
Read readBars(ItemArray& request, PriceSeries& bars) {
  bars.clear();
  LoadFile(request, bars, false);
  const int n = bars.closeUBound();
  if (n <= 0) return Read::Nothing;
  if (n <= 2) return Read::TooFew;
  SelectData(request, bars);
  // The selection can change the number of bars, so the limit is tested again on its result.
  return bars.closeUBound() > 2 ? Read::Enough : Read::TooFew;
}

void installBars(ChartDocument& doc, PriceSeries&& bars, const VisibleDates& dates) {
  bars.dates[0] = 0.0;
  doc.series = std::move(bars);
  carryVisibleDates(dates, doc.ppv, doc.series);
  doc.TickSizeReady = 0;
  doc.Launch_NewZoomSelection();
}

}  // namespace

VisibleDates captureVisibleDates(const ItemArray& p, const PriceSeries& bars) {
  VisibleDates d;
  const int n = bars.numBars();
  if (n < 1) return d;
  const double first = CDbl(p[ppv::FirstVisibleBar]);
  const double last = CDbl(p[ppv::LastVisibleBar]);
  auto dateOf = [&](double bar) { return bars.dates[static_cast<size_t>(std::clamp(static_cast<int>(bar), 1, n))]; };
  // With 100 bars a first visible bar of 91 starts from the date of bar 1, while 90 keeps its own
  // date.
  d.start = first > n - 10 ? bars.dates[1] : dateOf(first);
  d.end = last > n ? bars.dates[static_cast<size_t>(n)] : dateOf(last);
  d.wasAtStart = first == 1;
  d.wasAtEnd = last == n;
  return d;
}

void carryVisibleDates(const VisibleDates& d, ItemArray& p, const PriceSeries& bars) {
  const int m = bars.numBars();
  // The searches stop at bar m - 1, which counts as not found.
  int j = 0;
  // The body reads bar 1 before m is looked at, so the series must not be empty; installBars is
  // reached only with more than 2 bars. The search for the end date goes on from the bar after the
  // start, so the two ends differ: a start found at bar 40 puts the end at 41 or later.
  do {
    ++j;
  } while (!notEarlier(bars.dates[static_cast<size_t>(j)], d.start) && j < m - 1);
  if (j >= m - 1) {
    p[ppv::FirstVisibleBar] = int32_t{1};
    p[ppv::LastVisibleBar] = int32_t{m};
  } else {
    p[ppv::FirstVisibleBar] = int32_t{j};
    do {
      ++j;
    } while (!notEarlier(bars.dates[static_cast<size_t>(j)], d.end) && j < m - 1);
    p[ppv::LastVisibleBar] = int32_t{j >= m - 1 ? m : j};
  }
  // These override the searches: a view of bars 1 to 100 out of 100 becomes 1 to 105 when five
  // bars were added.
  if (d.wasAtStart) p[ppv::FirstVisibleBar] = int32_t{1};
  if (d.wasAtEnd) p[ppv::LastVisibleBar] = int32_t{m};
  if (CDbl(p[ppv::LastVisibleBar]) > m) p[ppv::LastVisibleBar] = int32_t{m};
}

bool reloadDocument(ChartDocument& doc, const ItemArray& params) {
  std::array<Variant, kLoadItems + 1> saved;
  // Items 1 to 17 are saved, more than the eight overwritten below, because the load and the
  // selection work on this same vector and can change it too.
  for (int k = 1; k <= kLoadItems; ++k) saved[static_cast<size_t>(k)] = doc.ppv[k];
  for (int k : {1, 2, 3, 5, 6, 11, 14}) doc.ppv[k] = params[k];
  doc.ppv[13] = Variant(Val(params[13]));
  const VisibleDates dates = captureVisibleDates(doc.ppv, doc.series);

  PriceSeries bars;
  Read read = Read::Nothing;
  for (int attempt = 0; attempt < kReloadAttempts; ++attempt) {
    read = readBars(doc.ppv, bars);
    if (read != Read::TooFew) break;
  }
  if (read != Read::Enough) {
    for (int k = 1; k <= kLoadItems; ++k) doc.ppv[k] = saved[static_cast<size_t>(k)];
    return false;
  }
  installBars(doc, std::move(bars), dates);
  return true;
}

bool compressDocument(ChartDocument& doc, const std::string& code) {
  const Variant oldPeriod = doc.ppv[ppv::Period];
  const Variant oldPeriods = doc.ppv[ppv::PeriodsPerBar];
  const Variant oldDivisor = doc.ppv[ppv::PriceDivisor];
  const Variant oldNonDecimal = doc.ppv[ppv::NonDecimal];
  doc.ppv[ppv::PeriodsPerBar] = int32_t{1};
  doc.ppv[ppv::Period] = Variant(code);
  // The vector already holds the new period here, but the capture reads only the visible-range
  // items and the old series, so it still describes the old view.
  const VisibleDates dates = captureVisibleDates(doc.ppv, doc.series);
  PriceSeries bars;
  if (readBars(doc.ppv, bars) != Read::Enough) {
    // The selection sets the divisor and the denominator even when it fails;
    // the chart's prices keep the ones they were scaled with.
    doc.ppv[ppv::Period] = oldPeriod;
    doc.ppv[ppv::PeriodsPerBar] = oldPeriods;
    doc.ppv[ppv::PriceDivisor] = oldDivisor;
    doc.ppv[ppv::NonDecimal] = oldNonDecimal;
    return false;
  }
  installBars(doc, std::move(bars), dates);
  return true;
}

int periodMenuIndex(const ItemArray& p) {
  const std::string code = CStr(p[ppv::Period]);
  for (int i = 0; i < 7; ++i)
    if (iequals(code, kPeriodCodes[i])) return i;
  return -1;
}

std::string periodLetter(const ItemArray& p) {
  const std::string code = CStr(p[ppv::Period]);
  if (code.empty()) return {};
  const char c = code[0];
  return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

void radarHighLow(const PriceSeries& bars, double& high, double& low) {
  const int n = bars.numBars();
  if (n < 1) {
    high = 1;
    low = 0;
    return;
  }
  high = *std::max_element(bars.high.begin() + 1, bars.high.end());
  low = *std::min_element(bars.low.begin() + 1, bars.low.end());
  if (high == low) {
    high += 1;
    low -= 1;
  }
}

}  // namespace hv
