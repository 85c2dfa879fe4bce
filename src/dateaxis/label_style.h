// How finely the date strip can label the visible range: the screen width
// of one period of each unit, the widths of the label texts, and the
// DateLabelStyle and strip height chosen from them. All measures are in bars
// (the strip's horizontal unit) unless said to be pixels; every comparison
// is made in single precision and a tie passes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/dates.h"
#include "dateaxis/period_boundaries.h"

namespace hv {

class Surface;

// The average width in bars of k periods of a unit over the visible range:
// (lastVisible - firstVisible) / d * k, where d counts the unit's calendar
// boundaries crossed from the first visible bar's date to the last's (for
// minutes and hours the times cut down to whole minutes or hours; for weeks
// the Sundays after the first date up to the second; for months, quarters
// and years the difference of year * 12 + month, year * 4 + quarter, year).
// unit is "n", "h", "d", "ww", "m", "q" or "yyyy". d = 0 gives 2^31, wider
// than any label; any error (a bad unit, a date or bar out of range) gives 0.
float DGXXXWidth(std::string_view unit, int32_t k, std::span<const DateTime> dates, int firstVisible,
                 int lastVisible);

// The unit widths the style choice compares.
struct UnitWidths {
  float minute5 = 0, minute15 = 0, hour = 0, day = 0, week = 0, month = 0, quarter = 0, year = 0, year10 = 0,
        year100 = 0;
};
UnitWidths measureUnitWidths(std::span<const DateTime> dates, int firstVisible, int lastVisible);

// The label widths, measured in the strip's current font and scale.
struct DateLabelMeasures {
  float PixelWidth = 0;       // one pixel in bars: ScaleWidth / width in pixels
  float TickGap = 0;          // 3.5 pixels
  int32_t DateRowHeight = 0;  // pixels: TextHeight("X") + 2, halves to even
  float TimeLabelWidth3 = 0;  // "12:25" + 3 pixels
  float TimeLabelWidth4 = 0;  // "12:25" + 4 pixels
  float HourLabelWidth = 0;   // "16" + 4 pixels
  float DayLabelWidth = 0;    // "55" + 4 pixels
  float WeekLabelWidth = 0;   // "66" + 4 pixels
  float MonthLabelWidth = 0;  // "MM" + 4 pixels
  float YearLabelWidth = 0;   // "55" + 4 pixels
};
// REQUIRES: the strip's scale is set, x in bars and y in pixels.
DateLabelMeasures measureDateLabels(const Surface& strip);

// The label rows of a style: three for 5 and 6, two for 7 to 10, one for
// the others.
int32_t dateLabelRows(DateLabelStyle style);
// The strip height of a style: its rows, each style with a tick row 4
// pixels higher.
int32_t dateStripHeight(DateLabelStyle style, int32_t rowHeight);
// The printed page's strip height in whole printer pixels: the rows of
// rowHeight, plus tickRow for a style with a tick row, rounded to the
// nearest whole pixel (a half to the even one).
int32_t printedDateStripHeight(DateLabelStyle style, double rowHeight, double tickRow);

struct DateStyleChoice {
  DateLabelStyle style = kCoarsestDateLabelStyle;
  int32_t height = 0;       // of the final style
  int32_t firstHeight = 0;  // of the style the widths chose, before the period's floor
};

// The finest style whose labels fit (5: hours with minute ticks, down to 21:
// century ticks only), then raised to the floor of the bar period: "h" 6,
// "d" 8, "w..." 10, "m" 12, "q" 14, "y..." 16 (the letters without regard to
// case; "h", "d", "m", "q" as whole texts, "w" and "y" by the first
// character). Minute and tick bars have no floor.
DateStyleChoice chooseDateLabelStyle(const UnitWidths& w, const DateLabelMeasures& m, std::string_view period);

}  // namespace hv
