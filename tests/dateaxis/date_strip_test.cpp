#include "dateaxis/date_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "date_fixtures.h"
#include "dateaxis/vertical_grid.h"
#include "platform/recording_surface.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

using test::at;
using test::evenDates;

// A chart with a 400-pixel date strip in an 8-point font (6.4 pixels a
// character, rows of 15 pixels) and one pane; the ladder is off and the
// right margin 0 unless a test sets them.
struct StripFixture {
  ChartDocument doc;
  RecordingSurface strip{400, 30};
  RecordingSurface pane{400, 200};
  ChartView view;
  test::ReportCapture reports;

  StripFixture(std::vector<DateTime> dates, const char* period, int first, int last) {
    doc.ppv = PPV(kPPVCount);
    doc.ppv[ppv::Period] = period;
    doc.ppv[ppv::RightMargin] = int32_t{0};
    doc.ppv[ppv::ShowDate] = int32_t{1};
    doc.ppv[ppv::ShowVerticalGrid] = int32_t{1};
    doc.ppv[ppv::ColorVerticalGrid] = int32_t{0x808080};
    doc.ppv[ppv::PPVOVCallsShow] = int32_t{0};
    setDates(std::move(dates));
    setRange(first, last);
    strip.setFontSize(8);
    view.doc = &doc;
    view.InnerWindow[0] = &strip;
    view.InnerWindow[1] = &pane;
    view.IWRedrawPending[0] = view.IWPaintPending[0] = 1;
  }
  void setDates(std::vector<DateTime> dates) {
    doc.series.resize(static_cast<int>(dates.size()) - 1);
    doc.series.dates = std::move(dates);
    ++view.dataGeneration;
  }
  void setRange(int first, int last) {
    doc.ppv[ppv::FirstVisibleBar] = int32_t{first};
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
  }
  void draw() {
    strip.clearOps();
    DrawDates(view);
  }
  std::vector<SurfaceOp> printed() const { return strip.opsOf(SurfaceOp::Kind::Print); }
  // The x of every vertical grid line drawn in the pane.
  std::vector<double> gridLines() {
    pane.clearOps();
    pane.Scale(CDbl(doc.ppv[ppv::FirstVisibleBar]) - 0.5, 0, CDbl(doc.ppv[ppv::LastVisibleBar]) + 0.5, 200);
    DrawVerticalGrid(view, 1);
    std::vector<double> xs;
    for (const SurfaceOp& op : pane.opsOf(SurfaceOp::Kind::Line)) xs.push_back(op.x1);
    return xs;
  }
};

// An index built ahead of the first drawing (on a helper thread while a
// chart opens) is the one the drawing would build, and draws the same.
TEST(DateStrip, IndexPreparedAheadDrawsAsTheDrawingsOwn) {
  const struct {
    const char* period;
    double step;
  } cases[] = {{"d", 1}, {"n", 7.0 / 1440}, {"w", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    const std::vector<DateTime> dates = evenDates(at(1999, 12, 20), c.step, 3000);
    StripFixture own(dates, c.period, 2000, 2600);
    StripFixture ahead(dates, c.period, 2000, 2600);
    PreparedBoundaryIndex prepared;
    prepareBoundaryIndex(ahead.doc, prepared);
    ASSERT_TRUE(prepared.built);
    const BoundaryIndex fresh = buildBoundaryIndex(dates, 3000, c.period);
    for (size_t u = 0; u < kTimeUnitCount; ++u) EXPECT_EQ(prepared.index.bars[u], fresh.bars[u]) << u;
    adoptBoundaryIndex(ahead.view, std::move(prepared));
    ASSERT_TRUE(ahead.view.dateAxisCache && ahead.view.dateAxisCache->indexBuilt);
    own.draw();
    ahead.draw();
    auto texts = [](const std::vector<SurfaceOp>& ops) {
      std::vector<std::tuple<std::string, double, double>> out;
      for (const SurfaceOp& op : ops) out.emplace_back(op.text, op.x1, op.y1);
      return out;
    };
    EXPECT_EQ(texts(ahead.printed()), texts(own.printed()));
    EXPECT_FALSE(own.printed().empty());
    EXPECT_EQ(ahead.gridLines(), own.gridLines());
  }
  // A date out of range: nothing is prepared, and the drawing reports it.
  std::vector<DateTime> bad = evenDates(at(2005, 3, 1), 1, 40);
  bad[17] = 1e9;
  StripFixture f(bad, "d", 11, 30);
  PreparedBoundaryIndex prepared;
  prepareBoundaryIndex(f.doc, prepared);
  EXPECT_FALSE(prepared.built);
  adoptBoundaryIndex(f.view, std::move(prepared));
  EXPECT_FALSE(f.view.dateAxisCache && f.view.dateAxisCache->indexBuilt);
  f.draw();
  EXPECT_FALSE(f.reports.dialogs().empty());
}

TEST(DateStrip, ScaleStandsUnderThePanesBars) {
  const struct {
    int ladder;
    int margin;
    float width;
  } cases[] = {{0, 0, 20}, {0, 8, 28}, {1, 0, 25.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ladder << " " << c.margin);
    StripFixture f(evenDates(at(2005, 3, 1), 1, 40), "d", 11, 30);
    f.doc.ppv[ppv::PPVOVCallsShow] = int32_t{c.ladder};
    f.doc.ppv[ppv::RightMargin] = int32_t{c.margin};
    f.draw();
    EXPECT_FLOAT_EQ(f.strip.ScaleLeft(), 10.5f);
    EXPECT_FLOAT_EQ(f.strip.ScaleWidth(), c.width);
    EXPECT_FLOAT_EQ(f.view.DateScaleA, 0.5f / c.width);
    EXPECT_FLOAT_EQ(f.view.DateScaleB, (19.5f + c.margin) / c.width);
    EXPECT_EQ(f.view.IWRedrawPending[0], 0);
    EXPECT_EQ(f.view.IWPaintPending[0], 0);
  }
}

TEST(DateStrip, DailyChartInsideOneMonth) {
  // 20 days of March 2005: day numbers fit, hours are under a pixel
  // (style 8); no month begins, so the strip is one row high.
  StripFixture f(evenDates(at(2005, 3, 1), 1, 20), "d", 1, 20);
  f.draw();
  EXPECT_EQ(f.strip.HeightPixels(), 20);
  EXPECT_EQ(f.view.DateStripHeight, 20);
  const std::vector<SurfaceOp> texts = f.printed();
  // Days 2 to 19: bar 20 ends the strip, with no room for "20".
  ASSERT_EQ(texts.size(), 18u);
  EXPECT_EQ(texts[0].text, "2");
  EXPECT_FLOAT_EQ(static_cast<float>(texts[0].x1), 2.1f);  // 2 pixels right of bar 2
  EXPECT_EQ(texts[0].y1, 5);
  // Week lines through row 1 at the Sundays 6, 13 and 20 March.
  int weekLines = 0;
  for (const SurfaceOp& op : f.strip.opsOf(SurfaceOp::Kind::Line))
    if (op.y1 == 0 && op.y2 == 19 && op.x1 == op.x2) {
      ++weekLines;
      EXPECT_EQ(weekday(f.doc.series.dates[static_cast<size_t>(op.x1)]), 1);
    }
  EXPECT_EQ(weekLines, 3);
  // The panes' grid: the day boundaries.
  EXPECT_EQ(f.gridLines().size(), 19u);
}

TEST(DateStrip, DailyChartAcrossAMonthShowsTheMonthRow) {
  StripFixture f(evenDates(at(2005, 2, 20), 1, 20), "d", 1, 20);
  f.draw();
  EXPECT_EQ(f.strip.HeightPixels(), 34);
  bool march = false;
  for (const SurfaceOp& op : f.printed())
    if (op.y1 == 20) march = op.text == "March" || op.text == "Mar" || op.text == "M";
  EXPECT_TRUE(march);
}

TEST(DateStrip, PeriodsAndZoomsChooseTheirStyles) {
  // Style by strip height (rows of 15 pixels) and the grid it stores.
  const struct {
    const char* name;
    std::vector<DateTime> dates;
    const char* period;
    int first, last;
    int32_t height;
    std::vector<std::string> someTexts;
  } cases[] = {
      {"minute bars over two hours: hours with quarter-hour ticks", evenDates(at(2005, 3, 1, 9, 30), 1 / 1440.0, 120),
       "n", 1, 120, 20, {"10am", "11am"}},
      {"hourly bars over four days: days with hour ticks", evenDates(at(2005, 3, 1, 0), 1 / 24.0, 96), "h", 1, 96, 20,
       {"2", "3", "4"}},
      {"weekly bars over a year: months with week ticks", evenDates(at(2004, 3, 1), 7, 52), "w", 1, 52, 19,
       {"Apr", "2005"}},
      {"monthly bars over ten years: years with quarter ticks", evenDates(at(1995, 1, 2), 30.5, 120), "m", 1, 120, 19,
       {"1996", "2000", "2004"}},
      {"daily bars over forty years: decades with year ticks", evenDates(at(1960, 1, 4), 1, 14610), "d", 1, 14610, 19,
       {"1970", "1980", "1990"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StripFixture f(c.dates, c.period, c.first, c.last);
    f.draw();
    EXPECT_EQ(f.strip.HeightPixels(), c.height);
    const std::vector<std::string> texts = f.strip.printedTexts();
    for (const std::string& t : c.someTexts) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    EXPECT_FALSE(f.gridLines().empty());
    EXPECT_TRUE(f.reports.dialogs().empty());
  }
}

TEST(DateStrip, AStripWithoutHeightIsSizedFromItsRows) {
  // A strip less than 9 pixels high (none at all while the window is laid
  // out) is made 25 pixels high before it is scaled and measured.
  for (int height : {0, 8}) {
    StripFixture f(evenDates(at(2005, 3, 1), 1, 20), "d", 1, 20);
    f.strip.setSizePixels(400, height);
    f.draw();
    EXPECT_EQ(f.strip.HeightPixels(), 20) << height;
    EXPECT_FALSE(f.printed().empty());
    EXPECT_TRUE(f.reports.dialogs().empty());
  }
}

TEST(DateStrip, BadInputPaintsNothingAndIsReportedOncePerChart) {
  const struct {
    const char* name;
    int width, first, last;
    double badDate;
    int error;
  } cases[] = {
      {"no width", 0, 1, 20, 0, 11},
      {"first after last", 400, 12, 11, 0, 9},
      {"first visible 0", 400, 0, 11, 0, 9},
      {"last beyond the bars", 400, 1, 21, 0, 9},
      {"a date that is no date", 400, 1, 20, std::nan(""), 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StripFixture f(evenDates(at(2005, 3, 1), 1, 20), "d", 1, 20);
    f.draw();  // a good drawing first stores a grid
    ASSERT_FALSE(f.view.VerticalGrid.bars.empty());
    if (c.badDate != 0) f.doc.series.dates[7] = c.badDate, ++f.view.dataGeneration;
    f.strip.setSizePixels(c.width, 30);
    f.setRange(c.first, c.last);
    for (int tick = 0; tick < 3; ++tick) {
      f.view.IWRedrawPending[0] = 1;
      f.draw();
      EXPECT_EQ(f.view.IWRedrawPending[0], 0);
      if (c.badDate == 0) {
        EXPECT_TRUE(f.strip.ops().empty());
      }
    }
    EXPECT_TRUE(f.view.VerticalGrid.bars.empty());
    ASSERT_EQ(f.reports.dialogs().size(), 1u);
    EXPECT_TRUE(f.reports.reported("Chart: DrawDates", c.error));
  }
}

TEST(DateStrip, NewDatesWithTheSamePropertiesRebuildTheLists) {
  // A reload that only moves the dates (same bar count, same property
  // vector): the month row follows the new dates.
  StripFixture f(evenDates(at(2005, 3, 1), 1, 20), "d", 1, 20);
  f.draw();
  EXPECT_EQ(f.strip.HeightPixels(), 20);
  f.setDates(evenDates(at(2005, 3, 20), 1, 20));
  f.draw();
  EXPECT_EQ(f.strip.HeightPixels(), 34);
  const std::vector<std::string> texts = f.strip.printedTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "April"), texts.end());
}

TEST(VerticalGrid, DrawsTheStoredBarsDottedOverThePane) {
  StripFixture f(evenDates(at(2005, 3, 1), 1, 40), "d", 10, 40);
  ChartView::DateGrid grid;
  grid.bars = {1, 17};
  grid.firstVisible = 10;
  grid.lastVisible = 40;
  grid.dataGeneration = f.view.dataGeneration;
  f.view.VerticalGrid = grid;
  f.pane.Scale(9.5, 100, 40.5, -10);
  int yields = 0;
  f.view.yieldAndCheck = [&] { return ++yields, true; };
  DrawVerticalGrid(f.view, 1);
  const std::vector<SurfaceOp> lines = f.pane.opsOf(SurfaceOp::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x1, 17);
  EXPECT_EQ(lines[0].x2, 17);
  EXPECT_EQ(lines[0].y1, 100);  // the pane's scale top
  EXPECT_EQ(lines[0].y2, -10);  // its bottom: top + height
  EXPECT_EQ(lines[0].drawStyle, drawstyle::Dot);
  EXPECT_EQ(lines[0].colour, 0x808080u);
  EXPECT_EQ(f.pane.DrawStyle(), drawstyle::Solid);
  EXPECT_EQ(yields, 2);

  // The window went away during the first yield: nothing is drawn.
  f.pane.clearOps();
  f.view.yieldAndCheck = [] { return false; };
  DrawVerticalGrid(f.view, 1);
  EXPECT_TRUE(f.pane.ops().empty());
}

TEST(VerticalGrid, NoGridWithoutLabelsForTheVisibleRange) {
  StripFixture f(evenDates(at(2005, 3, 1), 1, 40), "d", 1, 20);
  f.draw();
  EXPECT_EQ(f.gridLines().size(), 19u);

  // Scrolled while the strip is hidden (not drawn): no lines at the old bars.
  f.setRange(21, 40);
  EXPECT_TRUE(f.gridLines().empty());
  f.draw();
  EXPECT_EQ(f.gridLines().size(), 20u);

  // New data with the same range: the old grid is not drawn either.
  ++f.view.dataGeneration;
  EXPECT_TRUE(f.gridLines().empty());

  // The grid switched off: nothing stored, nothing drawn.
  f.doc.ppv[ppv::ShowVerticalGrid] = int32_t{0};
  f.draw();
  EXPECT_TRUE(f.view.VerticalGrid.bars.empty());
  f.doc.ppv[ppv::ShowVerticalGrid] = int32_t{1};
  EXPECT_TRUE(f.gridLines().empty());
}

TEST(VerticalGrid, CenturyTicksOnlyLeaveThePanesWithoutGrid) {
  // Minute bars over 200 years would be absurd; yearly bars over 600 years
  // on a 60-pixel strip leave not even centuries room: style 21.
  StripFixture f(evenDates(at(1400, 1, 3), 365.25, 600), "y", 1, 600);
  f.strip.setSizePixels(60, 30);
  f.draw();
  EXPECT_EQ(f.strip.HeightPixels(), 15);
  EXPECT_TRUE(f.strip.printedTexts().empty());
  EXPECT_TRUE(f.gridLines().empty());
  EXPECT_TRUE(f.view.VerticalGrid.bars.empty());
}

}  // namespace
}  // namespace hv
