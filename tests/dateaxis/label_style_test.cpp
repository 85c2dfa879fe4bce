#include "dateaxis/label_style.h"

#include <gtest/gtest.h>

#include "date_fixtures.h"
#include "platform/recording_surface.h"

namespace hv {
namespace {

using test::at;
using test::barDates;

constexpr float kNone = 2147483648.0f;

TEST(UnitWidth, CountsCalendarBoundariesNotElapsedTime) {
  const struct {
    const char* name;
    const char* unit;
    int32_t k;
    DateTime from, to;
    int first, last;  // bars; the dates above stand at them
    float width;
  } cases[] = {
      {"23:59 to 00:01 of the next day is one day", "d", 1, at(2005, 3, 1, 23, 59), at(2005, 3, 2, 0, 1), 1, 3, 2.0f},
      {"the same times are two minutes", "n", 1, at(2005, 3, 1, 23, 59), at(2005, 3, 2, 0, 1), 1, 3, 1.0f},
      {"k periods of the unit", "n", 15, at(2005, 3, 1, 9, 0), at(2005, 3, 1, 9, 30), 1, 31, 15.0f},
      {"hours cut down to whole hours", "h", 1, at(2005, 3, 1, 9, 59), at(2005, 3, 1, 10, 0), 1, 2, 1.0f},
      {"a Saturday to the next day crosses one Sunday", "ww", 1, at(2005, 3, 5), at(2005, 3, 6), 1, 2, 1.0f},
      {"Sunday to Saturday crosses none", "ww", 1, at(2005, 3, 6), at(2005, 3, 12), 1, 6, kNone},
      {"31 January to 1 February is one month", "m", 1, at(2005, 1, 31), at(2005, 2, 1), 1, 2, 1.0f},
      {"quarters by year * 4 + quarter", "q", 1, at(2004, 12, 31), at(2005, 4, 1), 1, 9, 4.0f},
      {"a decade of years", "yyyy", 10, at(1990, 1, 1), at(2000, 1, 1), 1, 11, 10.0f},
      {"one visible bar", "d", 1, at(2005, 3, 1), at(2005, 3, 1), 1, 1, kNone},
      {"an unknown unit is 0", "x", 1, at(2005, 3, 1), at(2005, 3, 2), 1, 2, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DateTime> dates(static_cast<size_t>(c.last) + 1, c.from);
    dates[static_cast<size_t>(c.last)] = c.to;
    EXPECT_EQ(DGXXXWidth(c.unit, c.k, dates, c.first, c.last), c.width);
  }
  // A bar beyond the dates is an error: the width is 0.
  const std::vector<DateTime> two = barDates({at(2005, 3, 1), at(2005, 3, 2)});
  EXPECT_EQ(DGXXXWidth("d", 1, two, 1, 3), 0.0f);
}

// Every label is 16 bars wide and a pixel is one bar.
DateLabelMeasures measures() {
  DateLabelMeasures m;
  m.PixelWidth = 1;
  m.TickGap = 3.5f;
  m.DateRowHeight = 15;
  m.TimeLabelWidth3 = 33;
  m.TimeLabelWidth4 = 34;
  m.HourLabelWidth = m.DayLabelWidth = m.WeekLabelWidth = m.MonthLabelWidth = m.YearLabelWidth = 16;
  return m;
}

// Unit widths as on a chart where each unit is `factor` times the finer one.
UnitWidths widths(float hour, float day, float week, float month, float quarter, float year, float year10,
                  float year100) {
  UnitWidths w;
  w.hour = hour, w.day = day, w.week = week, w.month = month, w.quarter = quarter, w.year = year;
  w.year10 = year10, w.year100 = year100;
  return w;
}

TEST(LabelStyle, FinestStyleWhoseLabelsFitThenThePeriodsFloor) {
  const UnitWidths oneBar = widths(kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone);
  const struct {
    const char* name;
    UnitWidths w;
    const char* period;
    DateLabelStyle style;
  } cases[] = {
      {"one visible bar: minute bars keep style 5", oneBar, "n", 5},
      {"one visible bar, hourly", oneBar, "h", 6},
      {"one visible bar, daily", oneBar, "d", 8},
      {"one visible bar, weekly by its first letter", oneBar, "W", 10},
      {"one visible bar, monthly", oneBar, "m", 12},
      {"one visible bar, quarterly", oneBar, "q", 14},
      {"one visible bar, yearly as yyyy", oneBar, "yyyy", 16},
      {"hours wide enough", widths(16, 384, 0, 0, 0, 0, 0, 0), "n", 5},
      {"three hours wide enough", widths(6, 144, 0, 0, 0, 0, 0, 0), "n", 6},
      {"days with hours at least a pixel", widths(5, 120, 0, 0, 0, 0, 0, 0), "n", 7},
      {"days with hours under a pixel", widths(0.5f, 16, 0, 0, 0, 0, 0, 0), "n", 8},
      {"weeks with days at least the tick gap", widths(0.2f, 3.5f, 24.5f, 0, 0, 0, 0, 0), "n", 9},
      {"weeks with days under the tick gap", widths(0.1f, 3, 21, 0, 0, 0, 0, 0), "d", 10},
      {"weekly bars zoomed far in stay at 10", widths(20, 480, 3360, 0, 0, 0, 0, 0), "w", 10},
      {"months with week ticks", widths(0, 0.6f, 4, 17, 51, 204, 2040, 20400), "d", 11},
      {"months without", widths(0, 0.4f, 3, 16, 48, 192, 1920, 19200), "d", 12},
      {"quarters with month ticks", widths(0, 0, 1, 5, 16, 64, 640, 6400), "m", 13},
      {"quarters without", widths(0, 0, 0.7f, 3, 16, 64, 640, 6400), "m", 14},
      {"years with quarter ticks", widths(0, 0, 0, 1.5f, 4, 16, 160, 1600), "d", 15},
      {"years without", widths(0, 0, 0, 1, 3, 16, 160, 1600), "d", 16},
      {"decades with year ticks", widths(0, 0, 0, 0.3f, 1, 4, 40, 400), "d", 17},
      {"decades without", widths(0, 0, 0, 0.2f, 0.8f, 3, 30, 300), "d", 18},
      {"centuries with decade ticks", widths(0, 0, 0, 0, 0, 0.5f, 5, 50), "d", 19},
      {"centuries without", widths(0, 0, 0, 0, 0, 0.2f, 2, 20), "d", 20},
      {"not even a century fits", widths(0, 0, 0, 0, 0, 0.1f, 1, 10), "d", 21},
      {"an unknown period has no floor", oneBar, "x", 5},
      {"a daily period is a whole text", oneBar, "dd", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(chooseDateLabelStyle(c.w, measures(), c.period).style, c.style);
  }
}

TEST(LabelStyle, TiesPassAndAFailedWidthFailsItsTests) {
  DateLabelMeasures m = measures();
  // W(month) equal to the month label, W(week) equal to the tick gap.
  EXPECT_EQ(chooseDateLabelStyle(widths(0, 0, 3.5f, 16, 48, 0, 0, 0), m, "n").style, 11);
  // A unit width of 0 (its measurement failed) passes nothing that needs it.
  EXPECT_EQ(chooseDateLabelStyle(widths(0, 0, 0, 0, 0, 0, 0, 0), m, "n").style, 21);
  // Style 5 compares the "12:25" width with one pixel, not with a minute.
  m.TimeLabelWidth3 = 0.5f;
  EXPECT_EQ(chooseDateLabelStyle(widths(16, 384, 0, 0, 0, 0, 0, 0), m, "n").style, 6);
}

TEST(LabelStyle, HeightsOfEveryStyle) {
  // With 15-pixel rows.
  const int32_t heights[] = {49, 45, 34, 34, 34, 30, 19, 15, 19, 15, 19, 15, 19, 15, 19, 15, 15};
  for (DateLabelStyle s = 5; s <= 21; ++s) EXPECT_EQ(dateStripHeight(s, 15), heights[s - 5]) << s;
  // The floor sets the height anew; the first choice keeps its own.
  const DateStyleChoice daily = chooseDateLabelStyle(widths(kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone),
                                                     measures(), "d");
  EXPECT_EQ(daily.height, 34);
  EXPECT_EQ(daily.firstHeight, 49);
  // The printed page's strips: rows of 45 pixels and a tick row of 4.5,
  // halves rounded to the even pixel.
  const int32_t printed[] = {140, 135, 94, 94, 94, 90, 50, 45, 50, 45, 50, 45, 50, 45, 50, 45, 45};
  for (DateLabelStyle s = 5; s <= 21; ++s) EXPECT_EQ(printedDateStripHeight(s, 45, 4.5), printed[s - 5]) << s;
}

TEST(LabelStyle, MeasuresTheStripsFont) {
  // 400 pixels showing 100 bars; the recording surface's 8-point font is
  // 6.4 pixels a character and 12.8 pixels a line.
  RecordingSurface strip(400, 30);
  strip.setFontSize(8);
  strip.Scale(0.5, 0, 100.5, 30);
  const DateLabelMeasures m = measureDateLabels(strip);
  EXPECT_FLOAT_EQ(m.PixelWidth, 0.25f);
  EXPECT_FLOAT_EQ(m.TickGap, 0.875f);
  EXPECT_EQ(m.DateRowHeight, 15);  // 14.8 rounded
  EXPECT_FLOAT_EQ(m.TimeLabelWidth3, 8.75f);
  EXPECT_FLOAT_EQ(m.TimeLabelWidth4, 9.0f);
  EXPECT_FLOAT_EQ(m.MonthLabelWidth, 4.2f);
}

}  // namespace
}  // namespace hv
