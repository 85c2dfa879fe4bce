#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "paint/paint_fixture.h"
#include "base/variant.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"
#include "paint/histogram.h"
#include "paint/pane_painter.h"
#include "paint/pixel_columns.h"
#include "paint/price_pane.h"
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

// Paints pane k into a screen surface twice, bar by bar and by pixel
// columns, and answers whether the pictures are the same; also counts the
// pixels of the given colour in the column drawing, so a case that drew
// nothing cannot pass unnoticed.
struct Comparison {
  bool same;
  int coloured;
};

class ColumnPixelsTest : public test::PaintTest {
 protected:
  QImage paint(int k, int width, int height) {
    QtSurface surface(width, height);
    view.InnerWindow[static_cast<size_t>(k)] = &surface;
    pending(k);
    DrawChartWindows(view);
    EXPECT_EQ(view.IWRedrawPending[static_cast<size_t>(k)], 0) << "pane " << k;
    EXPECT_TRUE(reports.dialogs().empty());
    view.InnerWindow[static_cast<size_t>(k)] = nullptr;
    return surface.image().copy();
  }
  Comparison compare(int k, int width, int height, Colour colour) {
    const QImage barByBar = [&] {
      const ScopedSwitch route(denseColumns(), false);
      return paint(k, width, height);
    }();
    const QImage columns = paint(k, width, height);
    int coloured = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) coloured += columns.pixel(x, y) == rgbOf(colour) ? 1 : 0;
    if (barByBar != columns) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (barByBar.pixel(x, y) != columns.pixel(x, y)) {
            ADD_FAILURE() << "pane " << k << " first difference at " << x << "," << y << ": " << std::hex
                          << barByBar.pixel(x, y) << " bar by bar, " << columns.pixel(x, y) << " by columns";
            return {false, coloured};
          }
    }
    return {true, coloured};
  }
};

// Bars with gaps: every 37th bar jumps far up or down, so a pixel column
// holds bars that do not touch and lines that leave the scale.
PriceSeries gappedBars(int n, uint32_t seed) {
  PriceSeries s = test::walkBars(n, seed);
  int32_t shift = 0;
  for (int i = 1; i <= n; ++i) {
    if (i % 37 == 0) shift = shift == 0 ? 400000 : 0;
    for (auto* v : {&s.open, &s.high, &s.low, &s.close}) (*v)[static_cast<size_t>(i)] += shift;
  }
  return s;
}

// Bars within a few hundred units: a pixel row holds one or two whole
// prices, so a bar that ends a row too far is seen.
PriceSeries narrowBars(int n, uint32_t seed) {
  PriceSeries s = test::walkBars(n, seed);
  int32_t lo = s.low[1], hi = s.high[1];
  for (int i = 1; i <= n; ++i) {
    lo = std::min(lo, s.low[static_cast<size_t>(i)]);
    hi = std::max(hi, s.high[static_cast<size_t>(i)]);
  }
  for (int i = 1; i <= n; ++i)
    for (auto* v : {&s.open, &s.high, &s.low, &s.close})
      (*v)[static_cast<size_t>(i)] = 1000 + static_cast<int32_t>(int64_t{(*v)[static_cast<size_t>(i)] - lo} * 400 / (hi - lo));
  return s;
}

TEST_F(ColumnPixelsTest, EveryPaneGivesTheSamePixelsByColumnsAsBarByBar) {
  enum Bars { Walk, Gaps, Narrow };
  struct Case {
    const char* what;
    int bars, first, last, width;
    Bars kind;
  };
  // Pane widths include the two scales' 104 pixels.
  const Case cases[] = {
      {"dense", 6000, 1, 6000, 432, Walk},
      {"just over two bars a column", 3000, 1, 3000, 1160, Walk},
      {"dense with gaps", 6000, 1, 6000, 432, Gaps},
      {"dense, a few prices a row", 6000, 1, 6000, 432, Narrow},
      {"dense, zoomed into the middle", 9000, 2500, 8000, 532, Walk},
      {"sparse", 400, 200, 330, 432, Walk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.kind == Gaps ? gappedBars(c.bars, 4242) : c.kind == Narrow ? narrowBars(c.bars, 2024) : test::walkBars(c.bars, 777),
         c.width - 104, 260);
    setVisible(c.first, c.last);
    for (int format : {1, 2, 3}) {
      doc.ppv[60] = int32_t{format};
      const Comparison price = compare(pane::Price, c.width, 260, test::kEvenBar);
      EXPECT_TRUE(price.same) << "format " << format;
      EXPECT_GT(price.coloured, 50) << "format " << format;
    }
    struct PaneColour {
      int pane, item;
    };
    // Each pane with a colour it must show: rising and falling bars side by
    // side, the gator's lower histogram and the RSI line.
    for (const PaneColour& p : {PaneColour{pane::Volume, ppv::PPVOVVolColor}, PaneColour{pane::AO, ppv::PPVOVAOIncColor},
                                PaneColour{pane::AO, ppv::PPVOVAODecColor}, PaneColour{pane::AC, ppv::PPVOVACDecColor},
                                PaneColour{pane::Gator, ppv::PPVOVAligUI}, PaneColour{pane::Gator, ppv::PPVOVAligLD},
                                PaneColour{pane::RSI, ppv::PPVOVEOAfterColor}}) {
      const Comparison r = compare(p.pane, c.width, 260, static_cast<Colour>(CLng(doc.ppv[p.item])));
      EXPECT_TRUE(r.same) << "pane " << p.pane;
      EXPECT_GT(r.coloured, 20) << "pane " << p.pane << " item " << p.item;
    }
  }
}

// A yield among the bars that ends the pass: with the columns painted in
// parts at once and counted afterwards, the pane shows what painting and
// counting column by column shows when it stops at the same yield (the
// columns after it untouched), and stays pending; both OHLC bars and
// candlesticks, wide and narrow panes, stopped from the first bar to the
// last.
TEST_F(ColumnPixelsTest, AnAbortAmongTheBarsLeavesThePixelsOfTheColumnByColumnDrawing) {
  struct Shot {
    QImage image;
    bool pending;
    int yields;
  };
  auto paintStopped = [&](int width, int format, bool inParts, int abortAt) {
    const ScopedSwitch route(denseBarsInPartsFrom(), inParts ? 0 : std::numeric_limits<int64_t>::max());
    doc.ppv[60] = int32_t{format};
    QtSurface surface(width, 260);
    view.InnerWindow[pane::Price] = &surface;
    view.DoEventsCounter = 0;
    view.AbortRedraw = 0;
    int yields = 0;
    view.yieldAndCheck = [&] {
      if (++yields == abortAt) view.AbortRedraw = -1;
      return true;
    };
    pending(pane::Price);
    DrawChartWindows(view);
    Shot shot{surface.image().copy(), view.IWRedrawPending[pane::Price] != 0, yields};
    view.InnerWindow[pane::Price] = nullptr;
    view.yieldAndCheck = nullptr;
    view.AbortRedraw = 0;
    return shot;
  };
  auto coloured = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == rgbOf(test::kEvenBar) ? 1 : 0;
    return n;
  };
  load(test::walkBars(6000, 313), 328, 260);
  setVisible(1, 6000);
  for (int width : {432, 1160}) {
    for (int format : {2, 3}) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", format " << format);
      const Shot whole = paintStopped(width, format, true, 0);
      ASSERT_FALSE(whole.pending);
      const int all = coloured(whole.image);
      // Every ninth yield while the bars are counted (one per 26 bars),
      // then a few among the lines and marks drawn after them.
      std::vector<int> stops;
      for (int k = 1; k <= 6000 / 26 + 2; k += 9) stops.push_back(k);
      for (int k : {whole.yields / 2, whole.yields - 1, whole.yields}) stops.push_back(k);
      int amongBars = 0;
      for (int abortAt : stops) {
        const Shot columns = paintStopped(width, format, false, abortAt);
        const Shot parts = paintStopped(width, format, true, abortAt);
        EXPECT_TRUE(parts.pending) << "stopped at yield " << abortAt;
        EXPECT_EQ(parts.pending, columns.pending);
        EXPECT_TRUE(parts.image == columns.image) << "stopped at yield " << abortAt;
        const int shown = coloured(parts.image);
        amongBars += shown > 0 && shown < all ? 1 : 0;
      }
      EXPECT_GE(amongBars, 15);  // most stops fell among the bars
    }
  }
}

// The zero line stays where the histogram bars meet it, in both drawings.
TEST_F(ColumnPixelsTest, HistogramsLeaveTheZeroLine) {
  load(test::walkBars(6000, 99), 328, 260);
  setVisible(1, 6000);
  doc.ppv[39] = int32_t{0};  // no grid lines across the panes
  for (int k : {pane::AO, pane::Gator}) {
    const QImage image = paint(k, 432, 260);
    int zeroRow = -1;
    for (int y = 0; y < 260 && zeroRow < 0; ++y) {
      int grey = 0;
      for (int x = 60; x < 260; ++x) grey += image.pixel(x, y) == rgbOf(kZeroLineColour) ? 1 : 0;
      if (grey > 150) zeroRow = y;
    }
    EXPECT_GE(zeroRow, 0) << "pane " << k;
    EXPECT_TRUE(compare(k, 432, 260, kZeroLineColour).same) << "pane " << k;
  }
}

// Values that draw nothing or leave the scale, among the indicator series
// and the volumes: NaN, infinities, values far beyond the pane, a block of
// them together; both drawings pass over or clip them alike.
TEST_F(ColumnPixelsTest, UndefinedAndFarOffValuesGiveTheSamePixelsByColumns) {
  load(test::walkBars(6000, 515), 328, 260);
  setVisible(1, 6000);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, 3e30f, -3e30f, 1e7f, -1e7f};
  IndicatorSeries& ind = doc.indicators;
  int n = 0;
  auto set = [&](int i) {
    for (std::vector<float>* v : {&ind.AO, &ind.AC, &ind.AligUp, &ind.AligDn, &ind.RSI})
      (*v)[static_cast<size_t>(i)] = odd[static_cast<size_t>(n) % std::size(odd)];
    doc.series.volume[static_cast<size_t>(i)] = n % 2 == 0 ? INT32_MAX : -2000000000;
    ++n;
  };
  for (int i = 100; i < 5900; i += 97) set(i);
  for (int i = 3000; i < 3040; ++i) set(i);
  for (const auto& [k, item] : {std::pair{pane::Volume, ppv::PPVOVVolColor}, std::pair{pane::AO, ppv::PPVOVAODecColor},
                                std::pair{pane::AC, ppv::PPVOVACIncColor}, std::pair{pane::Gator, ppv::PPVOVAligLI},
                                std::pair{pane::RSI, ppv::PPVOVEOAfterColor}}) {
    const Comparison r = compare(k, 432, 260, static_cast<Colour>(CLng(doc.ppv[item])));
    EXPECT_TRUE(r.same) << "pane " << k;
    EXPECT_GT(r.coloured, 20) << "pane " << k;
  }
}

// Fill and exit marks: the bars with marks are kept between redraws while
// the signal table stays as it was; the picture is the one a scan of every
// row gives, before and after the table changes under a kept list.
TEST_F(ColumnPixelsTest, MarksKeptBetweenRedrawsGiveTheSamePixelsAsAScan) {
  struct Case {
    const char* what;
    int first, last;
  };
  // The last case shows too few bars to make the list: its rows are read.
  const Case cases[] = {{"all bars", 1, 3000}, {"zoomed into the middle", 1000, 2500}, {"a few bars", 1200, 1400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(test::walkBars(3000, 31), 328, 260);
    setVisible(c.first, c.last);
    doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
    const PriceSeries& s = doc.series;
    auto mark = [&](int bar, int column, int32_t price) { doc.signalTable(column, bar) = price; };
    for (int bar = 7; bar <= 3000; bar += 53) {
      mark(bar, sigcol::FPlusFill + bar % 5, s.high[static_cast<size_t>(bar)]);
      if (bar % 3 == 0) mark(bar, sigcol::FMinusFill + bar % 5, s.low[static_cast<size_t>(bar)]);
      if (bar % 4 == 0) mark(bar, sigcol::LongExit + bar % 2, s.close[static_cast<size_t>(bar)]);
    }
    auto scannedEachTime = [&] {
      const ScopedSwitch route(markedRowsKept(), false);
      return paint(pane::Price, 432, 260);
    };
    auto same = [&](const char* when) {
      const QImage scanned = scannedEachTime();
      const QImage kept = paint(pane::Price, 432, 260);
      doc.ppv[ppv::PPVOVHitsShow] = int32_t{0};
      const QImage unmarked = paint(pane::Price, 432, 260);
      doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
      EXPECT_FALSE(unmarked == kept) << when << ": no marks drawn";
      EXPECT_TRUE(scanned == kept) << when;
    };
    same("first redraw");
    same("kept list");
    // The table changes under the kept list: marks come and go.
    for (int bar = c.first + 11; bar <= c.last; bar += 71) mark(bar, sigcol::ZonePlusEntry, s.low[static_cast<size_t>(bar)]);
    const int gone = 7 + 53 * 23;
    doc.signalTable(sigcol::FPlusFill + gone % 5, gone) = 0;
    const QImage stale = paint(pane::Price, 432, 260);
    const QImage scanned = scannedEachTime();
    EXPECT_TRUE(stale == scanned) << "after the table changed";
  }
}

// Fill, exit and fractal marks of long views drawn in columns of the pane at
// once give the pixels of the marks drawn in order, and leave the pane's
// colour, place and yield count as they do: marks on most bars (several on
// one bar, glyphs wider than a part's columns on a narrow pane), seen whole,
// zoomed into the middle and with marks past the pane's edges.
TEST_F(ColumnPixelsTest, MarksDrawnInColumnsGiveThePixelsOfTheMarksInOrder) {
  struct Case {
    const char* what;
    int first, last, width;
  };
  constexpr int kBars = 40000;
  const Case cases[] = {{"all bars", 1, kBars, 432},
                        {"a narrow pane", 1, kBars, 150},
                        {"zoomed into the middle", 9001, 31000, 532}};
  struct Drawn {
    QImage image;
    Colour fore;
    float x, y;
    int32_t counter;
  };
  auto draw = [&](bool inColumns, int width) {
    const ScopedSwitch route(marksInColumnsFrom(), inColumns ? 0 : std::numeric_limits<int64_t>::max());
    QtSurface surface(width, 260);
    view.InnerWindow[pane::Price] = &surface;
    view.DoEventsCounter = 5;
    pending(pane::Price);
    DrawChartWindows(view);
    view.InnerWindow[pane::Price] = nullptr;
    return Drawn{surface.image().copy(), surface.ForeColor(), surface.CurrentX(), surface.CurrentY(), view.DoEventsCounter};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(test::walkBars(kBars, 99), c.width - 104, 260);
    doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
    doc.ppv[ppv::PPVOVFractShow] = int32_t{1};
    const PriceSeries& s = doc.series;
    uint32_t seed = 3;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    doc.indicators.FracUp.assign(kBars + 1, 0);
    doc.indicators.FracDn.assign(kBars + 1, 0);
    for (int bar = 1; bar <= kBars; ++bar) {
      const auto k = static_cast<size_t>(bar);
      if (next() % 3 == 0) doc.indicators.FracUp[k] = 1;
      if (next() % 4 == 0) doc.indicators.FracDn[k] = 1;
      if (next() % 2 == 0) doc.signalTable(sigcol::FPlusFill + bar % 5, bar) = s.high[k];
      if (next() % 3 == 0) doc.signalTable(sigcol::FMinusFill + bar % 5, bar) = s.low[k];
      if (next() % 5 == 0) doc.signalTable(sigcol::LongExit + bar % 2, bar) = s.close[k];
      // Now and then a mark far off the scale.
      if (next() % 997 == 0) doc.signalTable(sigcol::FPlusFill, bar) = s.high[k] * 50;
    }
    setVisible(c.first, c.last);
    const Drawn inOrder = draw(false, c.width), inColumns = draw(true, c.width);
    EXPECT_TRUE(inOrder.image == inColumns.image);
    EXPECT_EQ(inOrder.fore, inColumns.fore);
    EXPECT_EQ(inOrder.x, inColumns.x);
    EXPECT_EQ(inOrder.y, inColumns.y);
    EXPECT_EQ(inOrder.counter, inColumns.counter);
    doc.ppv[ppv::PPVOVHitsShow] = int32_t{0};
    doc.ppv[ppv::PPVOVFractShow] = int32_t{0};
    EXPECT_FALSE(draw(true, c.width).image == inColumns.image) << "no marks drawn";
    doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
    doc.ppv[ppv::PPVOVFractShow] = int32_t{1};
  }
}

}  // namespace
}  // namespace hv
