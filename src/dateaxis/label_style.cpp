/*
 * Measures how many bars one period of each time unit spans on average, measures the sample label
 * texts in the same bar units, and picks a label style by comparing the two. The drawing code sets
 * the strip's scale first, since the text and pixel widths depend on it, then passes both sets of
 * measures to the style choice. Nothing is kept between calls.
 */
#include "dateaxis/label_style.h"

#include <cmath>

#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr float kNoBoundary = 2147483648.0f;

}  // namespace

// Bars 10 to 110 crossing 5 month boundaries give 100 / 5 * 1 = 20 bars a month.
float DGXXXWidth(std::string_view unit, int32_t k, std::span<const DateTime> dates, int firstVisible,
                 int lastVisible) {
  try {
    if (firstVisible < 0 || lastVisible < 0 || static_cast<size_t>(firstVisible) >= dates.size() ||
        static_cast<size_t>(lastVisible) >= dates.size())
      raise(err::SubscriptOutOfRange);
    const int64_t d = dateDiff(unit, dates[static_cast<size_t>(firstVisible)], dates[static_cast<size_t>(lastVisible)]);
    // Must precede the division. A single visible bar crosses no boundary, so each unit gets this
    // width and the finest tests pass; the period's floor then limits the style.
    if (d == 0) return kNoBoundary;
    return static_cast<float>(static_cast<double>(lastVisible - firstVisible) / static_cast<double>(d) * k);
  } catch (...) {
    // A zero width fails the tests against positive label widths, so an error leads to a coarser
    // style instead of stopping the drawing.
    return 0.0f;
  }
}

UnitWidths measureUnitWidths(std::span<const DateTime> dates, int firstVisible, int lastVisible) {
  auto w = [&](std::string_view unit, int32_t k) { return DGXXXWidth(unit, k, dates, firstVisible, lastVisible); };
  UnitWidths u;
  u.minute5 = w("n", 5);
  u.minute15 = w("n", 15);
  u.hour = w("h", 1);
  u.day = w("d", 1);
  u.week = w("ww", 1);
  u.month = w("m", 1);
  u.quarter = w("q", 1);
  u.year = w("yyyy", 1);
  u.year10 = w("yyyy", 10);
  u.year100 = w("yyyy", 100);
  return u;
}

DateLabelMeasures measureDateLabels(const Surface& strip) {
  DateLabelMeasures m;
  // The strip must be at least one pixel wide. 200 bars on 800 pixels give 0.25 bars a pixel and a
  // tick gap of 0.875.
  const float px = strip.ScaleWidth() / static_cast<float>(strip.WidthPixels());
  m.PixelWidth = px;
  m.TickGap = 3.5f * px;
  m.DateRowHeight = static_cast<int32_t>(std::nearbyint(strip.TextHeight("X") + 2.0f));
  m.TimeLabelWidth3 = strip.TextWidth("12:25") + 3.0f * px;
  m.TimeLabelWidth4 = strip.TextWidth("12:25") + 4.0f * px;
  m.HourLabelWidth = strip.TextWidth("16") + 4.0f * px;
  m.DayLabelWidth = strip.TextWidth("55") + 4.0f * px;
  m.WeekLabelWidth = strip.TextWidth("66") + 4.0f * px;
  m.MonthLabelWidth = strip.TextWidth("MM") + 4.0f * px;
  m.YearLabelWidth = strip.TextWidth("55") + 4.0f * px;
  return m;
}

int32_t dateLabelRows(DateLabelStyle style) { return style <= 6 ? 3 : style <= 10 ? 2 : 1; }

int32_t dateStripHeight(DateLabelStyle style, int32_t rowHeight) {
  return dateLabelRows(style) * rowHeight + (hasTickRow(style) ? 4 : 0);
}

int32_t printedDateStripHeight(DateLabelStyle style, double rowHeight, double tickRow) {
  // The total is rounded once, not each row: style 7 with rows of 30.25 and a tick row of 3 gives
  // 63.5, hence 64.
  const double h = dateLabelRows(style) * rowHeight + (hasTickRow(style) ? tickRow : 0.0);
  return static_cast<int32_t>(std::nearbyint(h));
}

DateStyleChoice chooseDateLabelStyle(const UnitWidths& w, const DateLabelMeasures& m, std::string_view period) {
  // The cascade: the first style whose tests pass.
  const bool tests[] = {
      w.hour >= m.HourLabelWidth && m.TimeLabelWidth3 >= m.PixelWidth,  // 5
      static_cast<float>(3.0f * w.hour) >= m.HourLabelWidth,            // 6
      w.day >= m.DayLabelWidth && w.hour >= m.PixelWidth,               // 7
      w.day >= m.DayLabelWidth,                                         // 8
      w.week >= m.WeekLabelWidth && w.day >= m.TickGap,                 // 9
      w.week >= m.WeekLabelWidth,                                       // 10
      w.month >= m.MonthLabelWidth && w.week >= m.TickGap,              // 11
      w.month >= m.MonthLabelWidth,                                     // 12
      w.quarter >= m.MonthLabelWidth && w.month >= m.TickGap,           // 13
      w.quarter >= m.MonthLabelWidth,                                   // 14
      w.year >= m.YearLabelWidth && w.quarter >= m.TickGap,             // 15
      w.year >= m.YearLabelWidth,                                       // 16
      w.year10 >= m.YearLabelWidth && w.year >= m.TickGap,              // 17
      w.year10 >= m.YearLabelWidth,                                     // 18
      w.year100 >= m.YearLabelWidth && w.year10 >= m.TickGap,           // 19
      w.year100 >= m.YearLabelWidth,                                    // 20
  };
  DateStyleChoice c;
  c.style = kCoarsestDateLabelStyle;
  // Order matters: an even style's looser test follows the odd one with ticks. Index 0 is style 5;
  // if all 16 fail, style 21 stays.
  for (int s = 0; s < 16; ++s)
    if (tests[s]) {
      c.style = kFinestDateLabelStyle + s;
      break;
    }
  c.firstHeight = dateStripHeight(c.style, m.DateRowHeight);

  // The floor by bar period, tested in this order.
  const char first = period.empty() ? '\0' : static_cast<char>(period[0] | 0x20);
  const struct {
    bool matches;
    DateLabelStyle floor;
  } floors[] = {
      {iequals(period, "h"), 6}, {iequals(period, "d"), 8},  {first == 'w', 10},
      {iequals(period, "m"), 12}, {iequals(period, "q"), 14}, {first == 'y', 16},
  };
  // The floor only coarsens: "d" turns style 5 into 8 but leaves 11. With 15-pixel rows, 5 to 8
  // lowers the height from 49 to 34, while firstHeight keeps 49.
  for (const auto& f : floors)
    if (f.matches && f.floor > c.style) c.style = f.floor;
  c.height = dateStripHeight(c.style, m.DateRowHeight);
  return c;
}

}  // namespace hv
