/*
 * Drives DrawChartWindows through the paint fixture and reads the result from recorded surface
 * operations, pending flags and captured reports. A test loads bars, marks panes pending, calls
 * the painter and checks what was drawn and which flags were cleared. A flag is cleared only when
 * its pane was painted to the end, so a pass that is aborted, fails or finds no width leaves the
 * pane pending for a later call. The yieldAndCheck hook lets a test change the view or document in
 * the middle of a pass. The horizontal scale arithmetic is checked separately, without a view.
 */
#include "paint/pane_painter.h"

#include <gtest/gtest.h>

#include "paint/paint_fixture.h"
#include "chart/bar_description.h"
#include "paint/bar_description.h"

namespace hv {
namespace {

using test::PaintTest;
using test::walkBars;

TEST(HorizontalScalesTest, BarsAndMarginFillTheStripWithRoomForScalesAndLadder) {
  struct Case {
    int left, right, ladder;
    // The 30 bars and 10 margin slots make a width of 40 starting half a slot before bar 11, at
    // 10.5. A scale on one side adds 13 percent, 5.2 slots, so both sides give 40 * 1.26 = 50.4.
    // With the ladder shown the series range is widened by a further 1.26 while the axis range is
    // not, and a left scale's offset grows with it: 10.5 - 5.2 * 1.26 = 3.948.
    float axisLeft, axisWidth, seriesLeft, seriesWidth;
  };
  // Bars 11..40 and 10 margin slots (N = 40) over a 400-pixel strip.
  const Case cases[] = {
      {0, 0, 0, 10.5f, 40.0f, 10.5f, 40.0f},
      {1, 1, 0, 10.5f - 5.2f, 40.0f * 1.26f, 10.5f - 5.2f, 40.0f * 1.26f},
      {0, 1, 1, 10.5f, 40.0f * 1.13f, 10.5f, 40.0f * 1.26f * 1.13f},
      {1, 0, 1, 10.5f - 5.2f, 40.0f * 1.13f, 10.5f - 5.2f * 1.26f, 40.0f * 1.26f * 1.13f},
  };
  for (const Case& c : cases) {
    PPV ppv(kPPVCount);
    ppv[42] = int32_t{11};
    ppv[45] = int32_t{40};
    ppv[19] = int32_t{10};
    ppv[23] = int32_t{c.left};
    ppv[24] = int32_t{c.right};
    ppv[61] = int32_t{c.ladder};
    const auto s = horizontalScales(ppv, 400);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->axisLeft, c.axisLeft, 1e-4) << c.left << c.right << c.ladder;
    EXPECT_NEAR(s->axisWidth, c.axisWidth, 1e-4);
    EXPECT_NEAR(s->seriesLeft, c.seriesLeft, 1e-4);
    EXPECT_NEAR(s->seriesWidth, c.seriesWidth, 1e-4);
  }
  // A strip of zero width gives no scales, so a caller has to test the result before using it.
  PPV ppv(kPPVCount);
  EXPECT_FALSE(horizontalScales(ppv, 0));
}

class PanePainterTest : public PaintTest {};

TEST_F(PanePainterTest, PaintsTheFirstPendingPaneOnlyAndClearsItsFlags) {
  load(walkBars(120));
  pending(pane::Price);
  view.IWPaintPending[pane::Price] = -1;
  pending(pane::RSI);
  // One call paints one pane, price before RSI here, and the other waits for the next call.
  DrawChartWindows(view);
  EXPECT_EQ(view.IWRedrawPending[pane::Price], 0);
  EXPECT_EQ(view.IWPaintPending[pane::Price], 0);
  EXPECT_NE(view.IWRedrawPending[pane::RSI], 0);
  EXPECT_FALSE(pane(pane::Price).ops().empty());
  EXPECT_TRUE(pane(pane::RSI).ops().empty());
  EXPECT_EQ(view.caption, "Acme Corp - ACM" + TitleBarString(doc.series, doc.ppv, 120));

  DrawChartWindows(view);
  EXPECT_EQ(view.IWRedrawPending[pane::RSI], 0);
  EXPECT_EQ(pane(pane::RSI).printedTexts().back(), "RSI ");

  // Nothing pending: only the caption.
  pane(pane::Price).clearOps();
  // Emptied so that a caption found afterwards must have been written by this call.
  view.caption.clear();
  DrawChartWindows(view);
  EXPECT_TRUE(pane(pane::Price).ops().empty());
  EXPECT_FALSE(view.caption.empty());
}

TEST_F(PanePainterTest, ARepaintDrawsOverThePresentPictureAndARedrawClearsFirst) {
  load(walkBars(120));
  // With false the pane is painted over without a Cls; with true the Cls comes before all other
  // drawing.
  pending(pane::Volume, false);
  DrawChartWindows(view);
  EXPECT_TRUE(pane(pane::Volume).opsOf(SurfaceOp::Kind::Cls).empty());
  pending(pane::Volume, true);
  pane(pane::Volume).clearOps();
  DrawChartWindows(view);
  ASSERT_FALSE(pane(pane::Volume).ops().empty());
  EXPECT_EQ(pane(pane::Volume).ops().front().kind, SurfaceOp::Kind::Cls);
  EXPECT_EQ(pane(pane::Volume).ops().front().colour, 0xFFFFFFu);
}

TEST_F(PanePainterTest, AHiddenPaneOrAFlatRangeGetsOnlyItsTitle) {
  load(walkBars(120));
  doc.layout.IWVisible[pane::AO] = 0;
  // Equal maximum and minimum leave a range of zero height, which is handled like a hidden pane:
  // title printed, flag cleared, no lines.
  doc.YScaleMax[pane::AC] = doc.YScaleMin[pane::AC] = 5;
  for (int k : {pane::AO, pane::AC}) {
    pending(k);
    DrawChartWindows(view);
    EXPECT_EQ(view.IWRedrawPending[static_cast<size_t>(k)], 0);
    EXPECT_TRUE(pane(k).opsOf(SurfaceOp::Kind::Line).empty());
    EXPECT_EQ(pane(k).printedTexts(), std::vector<std::string>{(k == pane::AO ? "AO " : "AC ")});
  }
  // A hidden price pane still shows its title.
  doc.layout.IWVisible[pane::Price] = 0;
  pending(pane::Price);
  DrawChartWindows(view);
  EXPECT_EQ(pane(pane::Price).printedTexts(), std::vector<std::string>{"Acme Corp "});
}

TEST_F(PanePainterTest, AbortAtAYieldLeavesThePanePendingAndTheNextCallPaintsItWhole) {
  load(walkBars(300));
  setVisible(1, 300);
  int yields = 0;
  view.yieldAndCheck = [&] {
    if (++yields == 8) view.AbortRedraw = -1;  // inside the bar loop
    return true;
  };
  pending(pane::Price);
  DrawChartWindows(view);
  EXPECT_NE(view.IWRedrawPending[pane::Price], 0);
  const size_t partial = pane(pane::Price).opsOf(SurfaceOp::Kind::Line).size();
  // The title is printed last, so its absence shows that the pass stopped early.
  EXPECT_TRUE(pane(pane::Price).printedTexts().empty() ||
              pane(pane::Price).printedTexts().back() != "Acme Corp ");

  // While this is -1 a pass stops at its first yield, so it is reset before the retry.
  view.AbortRedraw = 0;
  pane(pane::Price).clearOps();
  DrawChartWindows(view);
  EXPECT_EQ(view.IWRedrawPending[pane::Price], 0);
  EXPECT_GT(pane(pane::Price).opsOf(SurfaceOp::Kind::Line).size(), partial);
  // The retry starts over with a Cls, wiping the partial picture instead of continuing from it.
  EXPECT_EQ(pane(pane::Price).ops().front().kind, SurfaceOp::Kind::Cls);
  EXPECT_EQ(pane(pane::Price).printedTexts().back(), "Acme Corp ");
  EXPECT_LE(view.DoEventsCounter, 25);
}

TEST_F(PanePainterTest, AReloadOrAClosedWindowDuringAYieldEndsThePassUntouched) {
  load(walkBars(300));
  setVisible(1, 300);
  for (bool closed : {false, true}) {
    int yields = 0;
    view.yieldAndCheck = [&] {
      // The second yield comes while the pass is still under way, with bars 1 to 300 visible.
      if (++yields == 2) {
        if (closed) return false;
        // The reload replaces the bars with fewer.
        doc.series = walkBars(10);
        // The changed generation marks the bars as replaced; a pass that went on would index up to
        // bar 300 in a series of 10.
        ++view.dataGeneration;
      }
      return true;
    };
    pending(pane::Price);
    pane(pane::Price).clearOps();
    DrawChartWindows(view);
    EXPECT_NE(view.IWRedrawPending[pane::Price], 0) << closed;
    EXPECT_TRUE(reports.dialogs().empty());
    doc.series = walkBars(300);
  }
}

TEST_F(PanePainterTest, WithoutAStripWidthNothingIsPainted) {
  load(walkBars(120), 0);
  pending(pane::Price);
  DrawChartWindows(view);
  EXPECT_TRUE(pane(pane::Price).ops().empty());
  // The pane stays pending, so it can still be painted once there is a width.
  EXPECT_NE(view.IWRedrawPending[pane::Price], 0);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(PanePainterTest, AnErrorInAPassIsReportedOncePerChart) {
  load(walkBars(120));
  // Text where a bar number belongs makes every pass fail. The pane stays pending and is tried on
  // each tick, yet three failures give one dialog.
  doc.ppv[42] = "abc";
  for (int tick = 0; tick < 3; ++tick) {
    pending(pane::Price);
    DrawChartWindows(view);
  }
  EXPECT_EQ(reports.dialogs().size(), 1u);
  EXPECT_TRUE(reports.reported("Chart: DrawChartWindows", 13));
  EXPECT_NE(view.IWRedrawPending[pane::Price], 0);
}

}  // namespace
}  // namespace hv
