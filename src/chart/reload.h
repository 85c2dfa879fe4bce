// Taking new bars into an open chart: the reload that the indicator dialog,
// the next-favourite window and the data-file watch ask for, and the change
// of bar period. Both read the data file again through the load flow and
// carry the visible range over by date; the window then recomputes the
// radar, redraws and updates its period menu.
#pragma once

#include <cstdint>
#include <string>

#include "base/dates.h"
#include "base/load_request.h"
#include "base/price_series.h"
#include "chart/chart_document.h"

namespace hv {

// The visible range by date, taken before the bars are replaced.
struct VisibleDates {
  DateTime start = 0;
  DateTime end = 0;
  bool wasAtStart = false;
  bool wasAtEnd = false;
};

// The dates of the first and last visible bars (items 42 and 45) of bars:
// a first visible bar within the last 10 bars starts from bar 1, a last one
// beyond the bars ends at the last bar.
VisibleDates captureVisibleDates(const ItemArray& ppv, const PriceSeries& bars);
// Sets items 42 and 45 for the new bars: the first bars not earlier (in whole
// minutes) than the start and end dates; the whole series when the start date
// is not found before the last bar; bar 1 when the old range started at bar 1,
// the newest bar when it ended at the newest bar.
void carryVisibleDates(const VisibleDates& dates, ItemArray& ppv, const PriceSeries& bars);

// Reloads the document from the items of params (1, 2, 3, 5, 6, 11, 13 and
// 14; 13 as a number): up to 10 load attempts until more than 2 bars are
// read (a read that yields no bars at all ends them). On success the new bars
// replace the old, the visible range is carried over, the once-per-data
// recalculation is asked for and Launch_NewZoomSelection runs; returns true.
// Otherwise items 1 to 17 are put back and the bars stay; returns false.
bool reloadDocument(ChartDocument& doc, const ItemArray& params);

// Changes the bar period to code ("n", "h", "d", "w", "m", "q", "yyyy"):
// item 12 becomes 1, one load at the new period, and on success as
// reloadDocument. With 2 bars or fewer it returns false and puts items 10,
// 12, 15 and 16 back as they were, so that prices keep their divisor.
bool compressDocument(ChartDocument& doc, const std::string& code);

// The period menu: the entry 0..6 whose code equals item 10 (letter case
// ignored), or -1; and the letter shown on the period button.
inline constexpr const char* kPeriodCodes[7] = {"n", "h", "d", "w", "m", "q", "yyyy"};
inline constexpr const char* kPeriodCaptions[7] = {"Mi&nute", "&Hour", "&Day", "&Week", "&Month", "&Quarter", "&Year"};
int periodMenuIndex(const ItemArray& ppv);
std::string periodLetter(const ItemArray& ppv);

// The radar's value range over all bars: the highest high and lowest low
// (1 and 0 without bars; both widened by 1 when equal).
void radarHighLow(const PriceSeries& bars, double& high, double& low);

}  // namespace hv
