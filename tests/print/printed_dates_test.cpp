// The printed page's date strip for daily, weekly, monthly and intraday
// bars: the style the page chooses in printer pixels, the strip's height
// from its row height, its labels and ticks, the separators and the dotted
// grid over the chart area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/compression.h"
#include "dateaxis/date_fixtures.h"
#include "print/print_fixture.h"
#include "print/printed_dates.h"

namespace hv {
namespace {

using test::at;
using test::PrintTest;

class PrintedDatesTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The date font alone at 7 points, so the strip's drawing can be told
    // from the rest of the page.
    doc.ppv[ppv::DateFontSize] = int32_t{7};
  }
  void dates(const char* period, const std::function<DateTime(int)>& dateOfBar) {
    doc.ppv[ppv::Period] = period;
    for (int i = 1; i <= doc.NumBars(); ++i) doc.series.dates[static_cast<size_t>(i)] = dateOfBar(i);
  }
  static std::function<DateTime(int)> every(DateTime start, double step) {
    return [=](int i) { return start + (i - 1) * step; };
  }
  bool dateOp(const SurfaceOp& op) const { return op.fontSize == 7 && op.fontName == "Tahoma"; }
  // The strip's texts, ticks (solid vertical lines in the strip) and
  // separators (horizontal lines at or below its top edge), and the grid.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const SurfaceOp& op : page().ops())
      if (dateOp(op) && op.kind == SurfaceOp::Kind::Print) out.push_back(op.text);
    return out;
  }
  // Dotted: the grid's vertical lines; solid: the strip's ticks and its
  // separators (lines across the page within the strip).
  std::vector<SurfaceOp> lines(bool dotted) const {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : page().ops()) {
      if (!dateOp(op) || op.kind != SurfaceOp::Kind::Line || (op.drawStyle == drawstyle::Dot) != dotted) continue;
      const bool vertical = op.x1 == op.x2, across = op.y1 == op.y2 && op.x2 - op.x1 > 40;
      const bool inStrip = op.y1 >= 0 && op.y2 >= 0 && op.y1 <= 200 && op.y2 <= 200;
      if (dotted ? vertical : inStrip && (vertical || across)) out.push_back(op);
    }
    return out;
  }
  RecordingSurface& page() const { return *const_cast<PrintedDatesTest*>(this)->printer.jobs.back()->page; }
};

TEST_F(PrintedDatesTest, StylesLabelsAndStripsOfDailyWeeklyMonthlyAndIntradayBars) {
  const struct Case {
    const char* what;
    const char* period;
    std::function<DateTime(int)> date;
    DateLabelStyle style;
    int rows;
    bool tickRow;
    std::vector<std::string> some;  // texts among the labels
  } cases[] = {
      // 30 days from Monday 11 July 2005: day numbers (a bar is wide
      // enough) over ticks, the month below; weeks as long ticks.
      {"daily", "d", every(at(2005, 7, 1), 1.0), 8, 2, true, {"11", "12", "31", "1", "August"}},
      // Weekly bars from 14 March 2005: their dates' days of the month,
      // months below.
      {"weekly", "w", every(at(2005, 1, 3), 7.0), 10, 2, false, {"14", "21", "May", "June"}},
      // Month bars from November 2000: abbreviated months (a bar is too
      // narrow for the full names); January prints its year.
      {"monthly", "m", [](int i) { return at(2000 + (i - 1) / 12, (i - 1) % 12 + 1, 1); }, 12, 1, false,
       {"Nov", "01", "Jun"}},
      // Five-minute bars from 8:50 to 11:15: hours; the day and month rows
      // stay empty.
      {"intraday", "n", every(at(2005, 3, 1, 8, 0), 5.0 / 1440), 5, 3, true, {"9am", "10am", "11am"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dates(c.period, c.date);
    const ChartPageLayout g = printPage();
    EXPECT_EQ(g.dateLabelStyle, c.style);
    const double R = g.dateRowHeight, T = g.dateTickLength;
    EXPECT_EQ(g.dateStripHeight, std::nearbyint(c.rows * R + (c.tickRow ? T : 0)));
    EXPECT_NEAR(T, R / 10, 1e-5);
    const auto t = texts();
    for (const std::string& s : c.some) EXPECT_NE(std::find(t.begin(), t.end(), s), t.end()) << s;
    // Separators: the top edge and one above every row but the first,
    // across the page's whole scale.
    std::vector<double> separators;
    for (const SurfaceOp& op : lines(false))
      if (op.y1 == op.y2) separators.push_back(op.y1);
    std::vector<double> expected{0};
    for (int row = 1; row < c.rows; ++row) expected.push_back(row * R + (c.tickRow ? T : 0));
    ASSERT_EQ(separators.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(separators[i], expected[i], 1e-4);
    // The grid: dotted, from the page's top down to the strip's top edge.
    const auto grid = lines(true);
    ASSERT_FALSE(grid.empty());
    for (const SurfaceOp& op : grid) {
      EXPECT_NEAR(op.y2, 0, 1e-3);
      EXPECT_LT(op.y1, -500);
      EXPECT_EQ(op.colour, 0u);
    }
    EXPECT_TRUE(reports.entries().empty());
  }
}

TEST_F(PrintedDatesTest, TheFirstBarOpensItsPeriodsOnPaper) {
  dates("d", every(at(2005, 7, 1), 1.0));
  setVisible(1, 30);
  printPage();
  // Bar 1 (1 July) is a day and a month boundary: its label and its month.
  const auto t = texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "1"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "July"), t.end());
  const auto ticks = lines(false);
  EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [](const SurfaceOp& op) { return op.x1 == 1 && op.x2 == 1; }));
}

// Whether bar 1 opens the period of the coarse styles' labels depends on
// date element 0 alone: a loaded series has it one period before bar 1
// (one day for daily bars), a reloaded one the zero date.
TEST_F(PrintedDatesTest, TheFirstBarIsLabelledWhenElementZeroLiesInAnEarlierPeriod) {
  enum class Zero { AsLoaded, ZeroDate };
  // Daily bars on weekdays from start (itself a weekday), counted from the
  // Monday of its week; monthly bars on the 28th from January of year.
  const auto weekdays = [](DateTime start) {
    const int monday = weekday(start) - 2;
    return [start, monday](int i) {
      const int k = monday + i - 1;
      return start - monday + 7 * (k / 5) + k % 5;
    };
  };
  const auto months = [](int year) { return [year](int i) { return at(year + (i - 1) / 12, (i - 1) % 12 + 1, 28); }; };
  const struct Case {
    const char* what;
    const char* period;
    int bars;
    std::function<DateTime(int)> date;
    Zero zero;
    DateLabelStyle style;
    int firstLabelBar;
    const char* firstLabel;
  } cases[] = {
      // The bundled daily sample: 1 January lies in bar 1's quarter and
      // year, so the first quarter is under way at the page's left edge.
      {"2,500 days from 2 Jan 2015, as loaded", "d", 2500, weekdays(at(2015, 1, 2)), Zero::AsLoaded, 13, 64, "Apr"},
      {"2,500 days from 2 Jan 2015, reloaded", "d", 2500, weekdays(at(2015, 1, 2)), Zero::ZeroDate, 13, 1, "15"},
      {"2,500 days from 1 Apr 2015", "d", 2500, weekdays(at(2015, 4, 1)), Zero::AsLoaded, 13, 1, "Apr"},
      {"500 days from 2 Jan 2015", "d", 500, weekdays(at(2015, 1, 2)), Zero::AsLoaded, 11, 22, "Feb"},
      {"500 days from 1 Jun 2015", "d", 500, weekdays(at(2015, 6, 1)), Zero::AsLoaded, 11, 1, "June"},
      {"100 years of months from 1920", "m", 1200, months(1920), Zero::AsLoaded, 17, 1, "1920"},
      // Weekly and yearly series move element 0 back by one day only.
      {"30 years of Fridays from 5 Jan 1990", "w", 1560, every(at(1990, 1, 5), 7.0), Zero::AsLoaded, 15, 53, "1991"},
      {"80 year ends from 1945", "yyyy", 80, [](int i) { return at(1944 + i, 12, 31); }, Zero::AsLoaded, 17, 6,
       "1950"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(test::walkBars(c.bars));
    doc.ppv[ppv::DateFontSize] = int32_t{7};
    dates(c.period, c.date);
    if (c.zero == Zero::AsLoaded) {
      setElementZero(doc.series, c.period, 1);
    } else {
      doc.series.dates[0] = 0.0;
    }
    setVisible(1, c.bars);
    scalePanes();
    const ChartPageLayout g = printPage();
    ASSERT_EQ(g.dateLabelStyle, c.style);

    // The first label, two pixels right of its bar, and the bar's long tick
    // through the strip.
    const auto label = std::find_if(page().ops().begin(), page().ops().end(), [&](const SurfaceOp& op) {
      return dateOp(op) && op.kind == SurfaceOp::Kind::Print;
    });
    ASSERT_NE(label, page().ops().end());
    EXPECT_EQ(label->text, c.firstLabel);
    const double p = g.barUnitsPerPixel;
    EXPECT_NEAR(label->x1, c.firstLabelBar + 2 * p, 1e-3);
    const auto ticks = lines(false);
    const auto tickAt = [&](int bar) {
      return std::find_if(ticks.begin(), ticks.end(), [&](const SurfaceOp& op) {
        return op.x1 == bar && op.x2 == bar && op.y1 == 0 && op.y2 == g.dateStripHeight;
      }) != ticks.end();
    };
    EXPECT_TRUE(tickAt(c.firstLabelBar));
    // Nothing stands at bar 1 unless it opens a period of the page's units.
    const bool anyAtBar1 =
        std::any_of(ticks.begin(), ticks.end(), [](const SurfaceOp& op) { return op.x1 == 1 && op.x2 == 1; });
    EXPECT_EQ(anyAtBar1, c.firstLabelBar == 1);
  }
}

TEST_F(PrintedDatesTest, ColoursGridSwitchAndAHiddenStrip) {
  dates("d", every(at(2005, 7, 1), 1.0));
  doc.ppv[ppv::DateForeColor] = int32_t{0xFFFFFF};
  doc.ppv[ppv::ColorVerticalGrid] = int32_t{0xFFFFFF};
  printPage(true);
  // With colour: the labels take DateForeColor even when white; a white
  // grid prints black.
  for (const SurfaceOp& op : page().ops()) {
    if (dateOp(op) && op.kind == SurfaceOp::Kind::Print) {
      EXPECT_EQ(op.colour, 0xFFFFFFu);
    }
  }
  for (const SurfaceOp& op : lines(true)) EXPECT_EQ(op.colour, 0u);
  doc.ppv[ppv::ColorVerticalGrid] = int32_t{0x808080};
  printPage(true);
  ASSERT_FALSE(lines(true).empty());
  for (const SurfaceOp& op : lines(true)) EXPECT_EQ(op.colour, 0x808080u);

  // The grid switched off: the labels stay.
  doc.ppv[ppv::ShowVerticalGrid] = int32_t{0};
  printPage();
  EXPECT_TRUE(lines(true).empty());
  EXPECT_FALSE(texts().empty());

  // The strip hidden on the screen: no strip, no labels and no grid.
  doc.ppv[ppv::ShowVerticalGrid] = int32_t{1};
  doc.ppv[ppv::ShowDate] = int32_t{0};
  const ChartPageLayout g = printPage();
  EXPECT_EQ(g.dateLabelStyle, -1);
  EXPECT_EQ(g.dateStripHeight, 0);
  EXPECT_TRUE(texts().empty());
  EXPECT_TRUE(lines(true).empty());
}

}  // namespace
}  // namespace hv
