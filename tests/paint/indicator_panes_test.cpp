/*
 * Draws the volume, AO, AC, Gator and RSI panes onto recording surfaces and checks the lines they
 * leave. All but the last two tests call a pane's draw function directly through series(), which
 * returns the recorded lines; the last two go through DrawChartWindows and also look at the
 * pending flags and the reports. What is drawn depends on the document's series, its settings
 * items and the visible range, so a test sets these first and draws afterwards.
 */
#include "paint/indicator_panes.h"

#include <gtest/gtest.h>

#include "paint/paint_fixture.h"
#include "paint/paint_pass.h"
#include "paint/pane_painter.h"

namespace hv {
namespace {

using test::PaintTest;
using test::walkBars;

constexpr Colour kGrey = 0xC0C0C0;

class IndicatorPanesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    load(walkBars(120));
  }
  // Runs one pane's series on a fresh surface, as the frame calls it.
  std::vector<SurfaceOp> series(bool (*draw)(PaintPass&, Surface&), bool expectComplete = true) {
    surface = std::make_unique<RecordingSurface>(400, 200);
    surface->Scale(0, 100, 130, -100);
    // Read from the view at this moment, so a test must set BarWidthClass before it calls
    // series().
    surface->setDrawWidth(view.BarWidthClass);
    PaintPass pass(view);
    EXPECT_EQ(draw(pass, *surface), expectComplete);
    return surface->opsOf(SurfaceOp::Kind::Line);
  }
  // Keeps the vertical lines that are not grey, which leaves out the horizontal zero line. A bar
  // of zero length still counts, since its y values are not looked at.
  static std::vector<SurfaceOp> bars(const std::vector<SurfaceOp>& lines) {
    std::vector<SurfaceOp> out;
    for (const auto& l : lines)
      if (l.colour != kGrey && l.x1 == l.x2) out.push_back(l);
    return out;
  }
  std::unique_ptr<RecordingSurface> surface;
};

TEST_F(IndicatorPanesTest, VolumeBarsSpanTheVisibleBarsFromTheZeroLine) {
  setVisible(20, 60);
  doc.series.volume[30] = 0;
  doc.ppv[96] = int32_t{0x123456};
  doc.ppv[56] = int32_t{1};  // no effect on volume
  view.BarWidthClass = 3;
  const auto lines = series(&DrawVolumePane);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].colour, kGrey);
  EXPECT_EQ(lines[0].x1, 20);
  EXPECT_EQ(lines[0].x2, 60);
  EXPECT_EQ(lines[0].y1, 0);
  const auto b = bars(lines);
  ASSERT_EQ(b.size(), 41u);
  for (size_t j = 0; j < b.size(); ++j) {
    const int i = 20 + static_cast<int>(j);
    EXPECT_EQ(b[j].x1, i);
    EXPECT_EQ(b[j].y1, doc.series.volume[static_cast<size_t>(i)]);
    EXPECT_EQ(b[j].y2, 0);
    EXPECT_EQ(b[j].colour, 0x123456u);
    EXPECT_EQ(b[j].drawWidth, 3);
  }
  EXPECT_EQ(b[10].y1, 0);  // volume 0: a zero-length line on the zero line
}

TEST_F(IndicatorPanesTest, OscillatorBarsTakeRisingAndFallingColoursFromTheirFirstBar) {
  struct Case {
    bool (*draw)(PaintPass&, Surface&);
    std::vector<float> IndicatorSeries::*series;
    int b0, incItem, decItem;
  };
  const Case cases[] = {{&DrawAOPane, &IndicatorSeries::AO, 35, 85, 86}, {&DrawACPane, &IndicatorSeries::AC, 39, 87, 88}};
  for (const Case& c : cases) {
    setVisible(10, 50);
    std::vector<float>& s = doc.indicators.*c.series;
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0;
    // From b0 - 1: a rise, an equal value, a fall, a rise through zero.
    const float v[] = {5, 7, 7, -2, 3};
    for (int j = 0; j < 5; ++j) s[static_cast<size_t>(c.b0 - 1 + j)] = v[j];
    doc.ppv[c.incItem] = int32_t{0x00AA00};
    doc.ppv[c.decItem] = int32_t{0x0000AA};
    // Set again for each case, because the end of the loop body turns it off.
    doc.ppv[56] = int32_t{1};
    view.BarWidthClass = 2;
    const auto lines = series(c.draw);
    EXPECT_EQ(lines[0].colour, kGrey);
    EXPECT_EQ(lines[0].x1, 10);  // the zero line spans every visible bar
    EXPECT_EQ(lines[0].x2, 50);
    const auto b = bars(lines);
    // Bars run from b0 to 50: 16 of them for AO with b0 35, 12 for AC with b0 39.
    ASSERT_EQ(b.size(), static_cast<size_t>(50 - c.b0 + 1)) << c.b0;
    EXPECT_EQ(b[0].x1, c.b0);
    // v[0] only serves as the predecessor of bar b0. 7 after 5 rises, 7 after 7 counts as falling,
    // -2 after 7 falls and 3 after -2 rises, whatever the sign. With item 56 on, a rising bar is 4
    // wide instead of 2.
    const Colour colours[] = {0x00AA00, 0x0000AA, 0x0000AA, 0x00AA00};
    const int widths[] = {4, 2, 2, 4};
    for (size_t j = 0; j < 4; ++j) {
      EXPECT_EQ(b[j].y1, v[j + 1]) << c.b0 << " bar " << j;
      EXPECT_EQ(b[j].colour, colours[j]) << c.b0 << " bar " << j;
      EXPECT_EQ(b[j].drawWidth, widths[j]) << c.b0 << " bar " << j;
    }
    EXPECT_EQ(surface->DrawWidth(), 2);  // back to the bar width after a rising bar

    // Scrolled past b0: the first visible bar is the first drawn.
    setVisible(60, 80);
    EXPECT_EQ(bars(series(c.draw)).front().x1, 60);
    // Item 56 off: rising bars keep the bar width.
    doc.ppv[56] = int32_t{0};
    setVisible(10, 50);
    EXPECT_EQ(bars(series(c.draw))[0].drawWidth, 2);
  }
}

// The oscillators start at bars 35 and 39, so a chart of 30 bars has none to draw, but the AO pane
// keeps its zero line.
TEST_F(IndicatorPanesTest, ShortChartDrawsTheZeroLineWithoutOscillatorBars) {
  load(walkBars(30));
  setVisible(1, 30);
  const auto ao = series(&DrawAOPane);
  ASSERT_EQ(ao.size(), 1u);
  EXPECT_EQ(ao[0].colour, kGrey);
  EXPECT_TRUE(bars(series(&DrawACPane)).empty());
}

TEST_F(IndicatorPanesTest, GatorHistogramsReachIntoTheMarginByFiveAndThreeBars) {
  struct Case {
    int margin;
    double zeroEnd;
    int lastUpper, lastLower;
  };
  // The ends are 50 plus the margin, capped at 5 bars for the upper histogram and 3 for the lower;
  // the zero line reaches as far as the upper. A margin of 8 thus gives 55, 55 and 53.
  const Case cases[] = {{0, 50, 50, 50}, {3, 53, 53, 53}, {8, 55, 55, 53}};
  // Positive values in both series let the sign of y1 tell the upper bars from the lower ones,
  // which are drawn downwards.
  for (size_t i = 0; i < doc.indicators.AligUp.size(); ++i)
    doc.indicators.AligUp[i] = doc.indicators.AligDn[i] = static_cast<float>(i);
  for (const Case& c : cases) {
    doc.ppv[19] = int32_t{c.margin};
    setVisible(1, 50);
    const auto lines = series(&DrawGatorPane);
    EXPECT_EQ(lines[0].colour, kGrey);
    EXPECT_EQ(lines[0].x1, 1);
    EXPECT_EQ(lines[0].x2, c.zeroEnd) << c.margin;
    double lastUp = 0, lastDn = 0, firstX = 1000;
    for (const auto& b : bars(lines)) {
      firstX = std::min(firstX, b.x1);
      (b.y1 > 0 ? lastUp : lastDn) = std::max(b.y1 > 0 ? lastUp : lastDn, b.x1);
    }
    EXPECT_EQ(firstX, 2);  // bar 1 has no predecessor
    EXPECT_EQ(lastUp, c.lastUpper) << c.margin;
    EXPECT_EQ(lastDn, c.lastLower) << c.margin;
  }
}

TEST_F(IndicatorPanesTest, GatorComparesEachSeriesWithItself) {
  setVisible(40, 42);
  doc.ppv[19] = int32_t{0};
  auto& up = doc.indicators.AligUp;
  auto& dn = doc.indicators.AligDn;
  up[39] = 10, up[40] = 12, up[41] = 12, up[42] = 11;
  dn[39] = 10, dn[40] = 9, dn[41] = 15, dn[42] = 15;
  doc.ppv[68] = int32_t{1}, doc.ppv[69] = int32_t{2}, doc.ppv[70] = int32_t{3}, doc.ppv[71] = int32_t{4};
  const auto b = bars(series(&DrawGatorPane));
  ASSERT_EQ(b.size(), 6u);
  // Each bar gives an upper line, then a lower one with its value negated. Upper 10, 12, 12, 11 is
  // a rise, an equal value and a fall: colours 1, 2, 2. Lower 10, 9, 15, 15 is a fall, a rise and
  // an equal value: 4, 3, 4. An equal value takes the falling colour in both.
  const double ys[] = {12, -9, 12, -15, 11, -15};
  const Colour cs[] = {1, 4, 2, 3, 2, 4};
  for (size_t j = 0; j < 6; ++j) {
    EXPECT_EQ(b[j].y1, ys[j]) << j;
    EXPECT_EQ(b[j].colour, cs[j]) << j;
  }
}

TEST_F(IndicatorPanesTest, RsiLineStartsAtBarNineBetweenLevelLinesOverTheVisibleBars) {
  setVisible(1, 40);
  doc.ppv[89] = int32_t{0x00FF00};
  doc.ppv[90] = int32_t{0xFF0000};
  const auto lines = series(&DrawRSIPane);
  // Two level lines, then one segment ending at each bar from 9 to 40.
  ASSERT_EQ(lines.size(), 2u + 32u);
  EXPECT_EQ(lines[0].y1, 80);
  EXPECT_EQ(lines[1].y1, 20);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(lines[j].x1, 1);
    EXPECT_EQ(lines[j].x2, 40);
    EXPECT_EQ(lines[j].colour, 0x00FF00u);
  }
  EXPECT_EQ(lines[2].x1, 8);
  EXPECT_EQ(lines[2].x2, 9);
  EXPECT_EQ(lines[2].y1, doc.indicators.RSI[8]);
  EXPECT_EQ(lines[2].y2, doc.indicators.RSI[9]);
  EXPECT_EQ(lines.back().x2, 40);  // not into the margin
  EXPECT_EQ(lines.back().colour, 0xFF0000u);
}

TEST_F(IndicatorPanesTest, AbortStopsEachSeriesWithin26Bars) {
  setVisible(1, 110);
  view.yieldAndCheck = [this] {
    view.AbortRedraw = -1;
    return true;
  };
  for (auto draw : {&DrawVolumePane, &DrawAOPane, &DrawACPane, &DrawGatorPane, &DrawRSIPane}) {
    view.DoEventsCounter = 0;
    // The previous pane left the flag at -1; without this reset the next one would start out
    // aborted.
    view.AbortRedraw = 0;
    // Doubled because the Gator pane draws two lines per bar.
    EXPECT_LE(bars(series(draw, false)).size(), 2u * 26u);
  }
}

TEST_F(IndicatorPanesTest, SeriesShorterThanTheVisibleBarsIsReportedNotRead) {
  setVisible(1, 110);
  // Leaves 50 values for visible bars up to 110. This must give one report and keep the pane's
  // redraw flag set.
  doc.indicators.AO.resize(50);
  pending(pane::AO);
  DrawChartWindows(view);
  EXPECT_EQ(reports.entries().size(), 1u);
  EXPECT_NE(view.IWRedrawPending[pane::AO], 0);
}

TEST_F(IndicatorPanesTest, EveryIndicatorPanePaintsThroughTheFrameAndClearsItsFlags) {
  setVisible(20, 100);
  for (int k = pane::Volume; k <= pane::RSI; ++k) {
    pending(k);
    DrawChartWindows(view);
    EXPECT_EQ(view.IWRedrawPending[static_cast<size_t>(k)], 0) << k;
    EXPECT_GT(pane(k).opsOf(SurfaceOp::Kind::Line).size(), 80u) << k;
  }
  EXPECT_TRUE(reports.entries().empty());
}

}  // namespace
}  // namespace hv
