#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "paint/paint_fixture.h"
#include "paint/pane_painter.h"
#include "paint/pixel_columns.h"
#include "platform/qt/qt_surface.h"

namespace hv {
namespace {

using test::kEvenBar;
using test::kOddBar;

QRgb rgbOf(Colour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class PricePixelsTest : public test::PaintTest {
 protected:
  // Paints the price pane into a screen surface of the given size.
  QImage paint(int width, int height) {
    QtSurface surface(width, height);
    view.InnerWindow[pane::Price] = &surface;
    pending(pane::Price);
    DrawChartWindows(view);
    EXPECT_EQ(view.IWRedrawPending[pane::Price], 0);
    EXPECT_TRUE(reports.dialogs().empty());
    view.InnerWindow[pane::Price] = nullptr;
    scaleLeft = surface.ScaleLeft();
    scaleWidth = surface.ScaleWidth();
    scaleTop = surface.ScaleTop();
    scaleHeight = surface.ScaleHeight();
    return surface.image().copy();
  }
  float scaleLeft = 0, scaleWidth = 0, scaleTop = 0, scaleHeight = 0;
};

TEST_F(PricePixelsTest, BarsStandWhereTheScalePutsThem) {
  load(test::walkBars(40), 400, 300);
  for (int item : {72, 75, 76, 77, 115, 124, 61}) doc.ppv[item] = int32_t{0};
  doc.ppv[39] = int32_t{0};  // no grid lines across the bars
  setVisible(11, 30);
  const QImage image = paint(452, 300);
  const PriceSeries& s = doc.series;
  for (int i = 11; i <= 30; ++i) {
    const int x = static_cast<int>(std::floor((i - scaleLeft) * 452 / scaleWidth));
    const double mid = (s.high[i] + s.low[i]) / 2.0;
    const int y = static_cast<int>(std::floor((mid - scaleTop) * 300 / scaleHeight));
    EXPECT_EQ(image.pixel(x, y), rgbOf(i % 2 == 0 ? kEvenBar : kOddBar)) << "bar " << i;
    // Half a bar away the background shows (the ticks reach 0.35 bar).
    const int gap = static_cast<int>(std::floor((i + 0.5 - scaleLeft) * 452 / scaleWidth));
    EXPECT_EQ(image.pixel(gap, y), qRgb(255, 255, 255)) << "bar " << i;
  }
}

TEST_F(PricePixelsTest, ColumnDrawingOfManyBarsGivesTheSamePixels) {
  load(test::walkBars(6000, 777), 380, 260);
  setVisible(1, 6000);
  for (int format : {1, 2, 3}) {
    doc.ppv[60] = int32_t{format};
    setDenseColumnsEnabled(false);
    const QImage barByBar = paint(432, 260);
    setDenseColumnsEnabled(true);
    const QImage columns = paint(432, 260);
    EXPECT_TRUE(barByBar == columns) << "format " << format;
    int coloured = 0;
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 432; ++x) coloured += columns.pixel(x, y) == rgbOf(kEvenBar) ? 1 : 0;
    EXPECT_GT(coloured, 500) << "format " << format;
  }
}

}  // namespace
}  // namespace hv
