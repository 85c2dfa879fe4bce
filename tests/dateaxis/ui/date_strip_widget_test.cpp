// The date strip drawn into the chart's own strip widget, whose surface
// reads its size from the widget: when the strip shrinks to the height its
// rows need, the rows, ticks and separators must be drawn over that height,
// as on a surface that nothing resizes.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "dateaxis/date_fixtures.h"
#include "dateaxis/date_strip.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/surface_widget.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

using test::at;
using test::evenDates;

constexpr int kWidth = 400, kLaidOutHeight = 60;

struct StripChart {
  ChartDocument doc;
  ChartView view;

  StripChart(const std::vector<DateTime>& dates, const char* period, int first, int last, Surface& strip) {
    doc.ppv = PPV(kPPVCount);
    doc.ppv[ppv::Period] = period;
    doc.ppv[ppv::RightMargin] = int32_t{0};
    doc.ppv[ppv::ShowDate] = int32_t{1};
    doc.ppv[ppv::PPVOVCallsShow] = int32_t{0};
    doc.ppv[ppv::FirstVisibleBar] = int32_t{first};
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
    doc.series.resize(static_cast<int>(dates.size()) - 1);
    doc.series.dates = dates;
    view.doc = &doc;
    view.InnerWindow[0] = &strip;
    view.IWRedrawPending[0] = view.IWPaintPending[0] = 1;
  }
};

void prepare(Surface& strip) {
  strip.setFontName("Arial");
  strip.setFontSize(8);
  strip.setBackColor(0xFFFFFF);
  strip.setForeColor(0);
}

TEST(DateStripWidget, AStripThatShrinksIsDrawnOverItsNewHeight) {
  const struct {
    const char* name;
    std::vector<DateTime> dates;
    const char* period;
    int first, last;
  } cases[] = {
      {"hourly bars over four days", evenDates(at(2005, 3, 1, 0), 1 / 24.0, 96), "h", 1, 96},
      {"one-minute bars over two hours", evenDates(at(2005, 3, 1, 9, 30), 1 / 1440.0, 120), "n", 1, 120},
      {"a daily chart zoomed inside one month", evenDates(at(2005, 2, 1), 1, 120), "d", 30, 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ReportCapture reports;
    // The strip as the window laid it out for a taller style before.
    SurfaceWidget widget;
    widget.resize(kWidth, kLaidOutHeight);
    widget.show();
    prepare(widget.surface());
    StripChart chart(c.dates, c.period, c.first, c.last, widget.surface());
    DrawDates(chart.view);

    // The same drawing on a surface that only its drawing code sizes.
    QtSurface held(kWidth, kLaidOutHeight);
    prepare(held);
    StripChart reference(c.dates, c.period, c.first, c.last, held);
    DrawDates(reference.view);

    ASSERT_TRUE(reports.dialogs().empty());
    const int height = reference.view.DateStripHeight;
    ASSERT_LT(height, kLaidOutHeight);
    EXPECT_EQ(held.HeightPixels(), height);
    EXPECT_EQ(chart.view.DateStripHeight, height);
    EXPECT_EQ(widget.height(), height) << "the widget takes the strip's height";
    EXPECT_EQ(widget.surface().HeightPixels(), height);
    EXPECT_FLOAT_EQ(widget.surface().ScaleHeight(), held.ScaleHeight());
    const QImage drawn = widget.surface().image().convertToFormat(QImage::Format_RGB32);
    const QImage expected = held.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.size(), expected.size());
    EXPECT_TRUE(drawn == expected) << "rows, ticks and separators stand where the strip's height puts them";
  }
}

}  // namespace
}  // namespace hv
