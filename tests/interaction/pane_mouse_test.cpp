#include "interaction/pane_mouse.h"

#include <gtest/gtest.h>

#include "interaction_fixture.h"

namespace hv {
namespace {

constexpr ToolModes kNoTools{};
constexpr ToolModes kZoomBox{true, false};
constexpr ToolModes kCrossHairs{false, true};

class PaneMouseTest : public test::InteractionFixture {
 protected:
  // Events at bar x and the value at pixel row py of picture k.
  PaneMouseEvent at(int k, int button, double x, double py, bool shift = false) const {
    return {k, button, shift, static_cast<float>(x), yAt(k, py)};
  }
  PanePressResult press(int k, double x, double py, bool shift = false, const ToolModes& t = kNoTools) {
    return paneMouseDown(view, mouse, t, at(k, 1, x, py, shift));
  }
  PaneMoveResult drag(int k, double x, double py, const ToolModes& t = kNoTools) {
    return paneMouseMove(view, mouse, t, at(k, 1, x, py));
  }
  std::optional<VisibleRange> release(int k, double x, double py, const ToolModes& t = kNoTools) {
    return paneMouseUp(view, mouse, t, at(k, 1, x, py));
  }
  // The XOR outlines drawn on picture k.
  size_t boxes(int k) const {
    size_t n = 0;
    for (const SurfaceOp& op : pictures[static_cast<size_t>(k)]->opsOf(SurfaceOp::Kind::Box))
      if (op.drawMode == drawmode::XorPen) ++n;
    return n;
  }
  bool allPicturesPending() const {
    for (int k = 0; k <= 6; ++k)
      if (view.IWRedrawPending[static_cast<size_t>(k)] == 0) return false;
    return true;
  }

  PaneMouse mouse;
};

// One scale step of a picture 400 pixels wide for bars 101..150 and a
// margin of 8: bar x lies at (x - 100.5) * 400 / 58.

TEST_F(PaneMouseTest, HorizontalShiftKeepsTheGrabbedBarUnderThePointer) {
  struct Case {
    int first, last;     // shown at the press
    int pane;
    double pressX, moveX;
    int expectFirst, expectLast;
  };
  const Case cases[] = {
      {101, 150, 1, 120, 130.3, 91, 140},    // dragged right: earlier bars
      {101, 150, 0, 120, 109.7, 111, 160},   // on the date strip, dragged left
      {11, 60, 2, 20, 50.3, 1, 50},          // stops at bar 1
      {141, 190, 1, 150, 120.3, 151, 200},   // stops at the last bar
      {101, 150, 1, 149, 95.3, 146, 195},    // first at most the last shown - 4
  };
  open(200, 101, 150);
  for (const Case& c : cases) {
    scrollTo(c.first, c.last);
    press(c.pane, c.pressX, 50);
    ASSERT_TRUE(mouse.PanHorizontal) << c.pressX;
    const PaneMoveResult r = drag(c.pane, c.moveX, 50);
    EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(c.expectFirst, c.expectLast)) << c.pressX;
    EXPECT_TRUE(r.redraw);
    // Every picture and the radar's box, the recalculation left to the
    // redraw timer; the radar's bars stay.
    EXPECT_TRUE(allPicturesPending());
    EXPECT_NE(view.RadarBoxPending, 0);
    EXPECT_NE(view.NewZoomPending, 0);
    EXPECT_EQ(view.RadarPending, 0);
    release(c.pane, c.moveX, 50);
  }
}

TEST_F(PaneMouseTest, HorizontalDragNeedsAPressOverTheBarsAndAPaintedPane) {
  open(200, 101, 150);
  // In the right margin: no horizontal drag; the value pane still drags
  // vertically.
  PanePressResult p = press(1, 152, 50);
  EXPECT_FALSE(mouse.PanHorizontal);
  EXPECT_TRUE(mouse.PanVertical);
  EXPECT_EQ(p.pointer, PanePointer::SizeNS);
  EXPECT_EQ(drag(1, 130, 50).pointer, PanePointer::SizeNS);
  EXPECT_EQ(first(), 101);
  // Both drags at once; a move without the left button ends them.
  p = press(1, 120, 50);
  EXPECT_EQ(p.pointer, PanePointer::SizeAll);
  EXPECT_EQ(paneMouseMove(view, mouse, kNoTools, at(1, 0, 130, 50)).pointer, PanePointer::Arrow);
  EXPECT_FALSE(mouse.PanHorizontal || mouse.PanVertical);
  // The strip drags only sideways.
  EXPECT_EQ(press(0, 120, 8).pointer, PanePointer::SizeWE);
  // Before the panes were ever painted the bar area is empty: nothing moves.
  clearFlags();
  view.PriceScaleA = view.PriceScaleB = 0;
  press(1, 120, 50);
  EXPECT_FALSE(drag(1, 130.3, 50).redraw);
  EXPECT_EQ(first(), 101);
  EXPECT_EQ(view.NewZoomPending, 0);
}

TEST_F(PaneMouseTest, HorizontalStretchMovesTheFirstBarOnly) {
  open(200, 101, 150);
  press(1, 120, 50, true);
  ASSERT_TRUE(mouse.PanHorizontal && mouse.PanStretch);
  // Bar 120 follows the pointer to 110.3, the right end (158) staying.
  EXPECT_TRUE(drag(1, 110.3, 50).redraw);
  EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(113, 150));
  EXPECT_TRUE(allPicturesPending());
  EXPECT_EQ(view.NewZoomPending, 0);
  // At or right of the bar area's end nothing is computed.
  clearFlags();
  EXPECT_FALSE(drag(1, 158.4, 50).redraw);
  EXPECT_FALSE(drag(1, 1e30, 50).redraw);
  EXPECT_EQ(first(), 113);
  // Far left: not below bar 1.
  drag(1, 157.9, 50);
  EXPECT_EQ(first(), 1);
}

TEST_F(PaneMouseTest, VerticalShiftAndStretchMoveTheValueRange) {
  open(200, 101, 150);
  const double top = doc.YScaleMax[1], bottom = doc.YScaleMin[1], range = top - bottom;
  // Pressed at mid height and dragged 10 % of the pane down: the range
  // rises by 10 % of the scale (1.12 ranges), keeping its size.
  press(1, 155, 50);
  EXPECT_FALSE(drag(1, 155, 50.3).redraw);  // 0.3 % of the height: nothing
  EXPECT_TRUE(drag(1, 155, 60).redraw);
  EXPECT_NEAR(doc.YScaleMax[1], top + 0.112 * range, range * 1e-5);
  EXPECT_NEAR(doc.YScaleMin[1], bottom + 0.112 * range, range * 1e-5);
  // Only this pane and the radar's box.
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(view.IWRedrawPending[static_cast<size_t>(k)] != 0, k == 1) << k;
  EXPECT_NE(view.RadarBoxPending, 0);
  EXPECT_EQ(view.NewZoomPending, 0);
  release(1, 155, 60);

  // Stretch: pressed at 20 % and dragged to 40 %, the bottom stays and the
  // top grows to bottom + 1.3533 ranges.
  scrollTo(101, 150);
  press(1, 155, 20, true);
  ASSERT_TRUE(mouse.PanVertical && mouse.PanStretch);
  EXPECT_TRUE(drag(1, 155, 40).redraw);
  EXPECT_NEAR(doc.YScaleMax[1], bottom + 1.353333 * range, range * 1e-4);
  EXPECT_FLOAT_EQ(doc.YScaleMin[1], static_cast<float>(bottom));
  release(1, 155, 40);
  // Below the bottom of the value range a stretch is not armed.
  scrollTo(101, 150);
  press(1, 155, 97, true);
  EXPECT_FALSE(mouse.PanVertical);
}

TEST_F(PaneMouseTest, VerticalDragOfAFlatPaneChangesNothing) {
  open(200, 101, 150);
  // A pane without height in its scale (nothing drawn yet): no division by
  // zero, no change, no error.
  doc.YScaleMax[2] = doc.YScaleMin[2] = 5;
  press(2, 155, 50);
  mouse.PanScaleHeight = 0;
  EXPECT_FALSE(drag(2, 155, 80).redraw);
  mouse.PanStretch = true;
  EXPECT_FALSE(drag(2, 155, 90).redraw);
  EXPECT_EQ(doc.YScaleMax[2], 5);
}

TEST_F(PaneMouseTest, ZoomBoxShowsTheBarsItSpans) {
  struct Case {
    int first, last;
    double fromX, toX;
    std::optional<VisibleRange> expected;
  };
  const Case cases[] = {
      {101, 150, 110.3, 130.3, VisibleRange{110, 130}},
      {101, 150, 130.3, 110.3, VisibleRange{110, 130}},  // right to left
      {101, 150, 120.3, 122.2, std::nullopt},            // two bars apart: too narrow
      {151, 200, 180.3, 210, VisibleRange{180, 200}},    // past the last bar
      {101, 150, 100.2, 104.3, VisibleRange{101, 104}},  // from before the first shown
  };
  open(200, 101, 150);
  for (const Case& c : cases) {
    scrollTo(c.first, c.last);
    for (auto& p : pictures) p->clearOps();
    press(1, c.fromX, 10, false, kZoomBox);
    EXPECT_TRUE(mouse.DragActive);
    drag(1, c.fromX + 0.1, 10.5, kZoomBox);  // within 1.5 pixels: no outline yet
    EXPECT_EQ(boxes(1), 0u);
    drag(1, (c.fromX + c.toX) / 2, 40, kZoomBox);
    EXPECT_EQ(boxes(1), 1u);
    EXPECT_FALSE(mouse.DragActive);
    drag(1, c.toX, 60, kZoomBox);  // the old outline erased, the new drawn
    EXPECT_EQ(boxes(1), 3u);
    const auto zoom = release(1, c.toX, 60, kZoomBox);
    EXPECT_EQ(boxes(1), 4u) << c.fromX;  // erased
    EXPECT_EQ(zoom, c.expected) << c.fromX;
    EXPECT_EQ(mouse.DragStartX, 0);
    EXPECT_EQ(mouse.DragEndX, 0);
  }
}

TEST_F(PaneMouseTest, ZoomBoxLostToARedrawIsNotErasedAgain) {
  open(200, 101, 150);
  press(1, 110.3, 10, false, kZoomBox);
  drag(1, 130.3, 60, kZoomBox);
  ASSERT_EQ(boxes(1), 1u);
  pictures[1]->Cls();  // the pane drawn afresh meanwhile
  drag(1, 131.3, 62, kZoomBox);
  EXPECT_EQ(boxes(1), 2u);  // drawn, nothing erased
  pictures[1]->setSizePixels(kWidth, kHeight + 10);  // resized
  EXPECT_EQ(release(1, 131.3, 62, kZoomBox), (VisibleRange{110, 131}));
  EXPECT_EQ(boxes(1), 2u);  // no stray inverted box
  // The date strip starts no box.
  for (auto& p : pictures) p->clearOps();
  press(0, 110.3, 2, false, kZoomBox);
  drag(0, 130.3, 10, kZoomBox);
  EXPECT_EQ(boxes(0), 0u);
  EXPECT_EQ(release(0, 130.3, 10, kZoomBox), std::nullopt);
}

TEST_F(PaneMouseTest, ZoomToBarsRecalculatesAndRedrawsEverything) {
  open(200, 101, 150);
  zoomToBars(view, VisibleRange{110, 130});
  EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(110, 130));
  EXPECT_TRUE(allPicturesPending());
  EXPECT_NE(view.RadarBoxPending, 0);
  // The value ranges are those of the new bars.
  const float price = doc.YScaleMax[1];
  scrollTo(110, 130);
  EXPECT_EQ(doc.YScaleMax[1], price);
}

TEST_F(PaneMouseTest, CrossHairsFollowThePointerEverywhere) {
  open(200, 151, 200);
  // Over the right margin, past the last bar: drawn in every picture.
  PaneMoveResult r = paneMouseMove(view, mouse, kCrossHairs, at(2, 0, 205, 30));
  EXPECT_EQ(r.pointer, PanePointer::Cross);
  EXPECT_TRUE(r.radarCrossHairs);
  for (int k = 0; k <= 6; ++k) {
    EXPECT_TRUE(view.CrossHairPos[static_cast<size_t>(k)].drawn) << k;
    EXPECT_EQ(view.CrossHairPos[static_cast<size_t>(k)].x, 205.0f) << k;
  }
  // Over the date strip the value is 0 in every pane.
  paneMouseMove(view, mouse, kCrossHairs, at(0, 0, 160, 8));
  EXPECT_EQ(view.CrossHairPos[3].y, 0.0f);
  EXPECT_EQ(mouse.MouseWindowIndex, 0);
  // A pane waiting to be drawn: none moves; the pointer stays the cross.
  view.IWRedrawPending[4] = kPending;
  r = paneMouseMove(view, mouse, kCrossHairs, at(1, 0, 170, 8));
  EXPECT_EQ(view.CrossHairPos[1].x, 160.0f);
  EXPECT_EQ(r.pointer, PanePointer::Cross);
  EXPECT_FALSE(r.radarCrossHairs);
  // With a button held there are none; without the tools the arrow.
  view.IWRedrawPending[4] = 0;
  paneMouseMove(view, mouse, kCrossHairs, at(1, 2, 175, 8));
  EXPECT_EQ(view.CrossHairPos[1].x, 160.0f);
  EXPECT_EQ(paneMouseMove(view, mouse, kNoTools, at(1, 0, 175, 8)).pointer, PanePointer::Arrow);
  // A left press that arms a drag takes them away.
  press(1, 175, 50, false, kCrossHairs);
  for (int k = 0; k <= 6; ++k) EXPECT_FALSE(view.CrossHairPos[static_cast<size_t>(k)].drawn) << k;
}

TEST_F(PaneMouseTest, RightPressChoosesThePopUp) {
  open(200, 101, 150);
  struct Case {
    int pane;
    double x;
    PanePopup popup;
    int clicked;  // ClickedWindowIndex after the press
  };
  const Case cases[] = {
      {0, 120, PanePopup::Date, 0},      {3, 120, PanePopup::Chart, 3},
      {2, 100.4, PanePopup::Vertical, 3},  // the left value scale
      {2, 158.6, PanePopup::Vertical, 3},  // right of the margin
      {2, 158.4, PanePopup::Chart, 2},   {1, 100.6, PanePopup::Chart, 1},
  };
  for (const Case& c : cases) {
    const PanePressResult r = paneMouseDown(view, mouse, kNoTools, at(c.pane, 2, c.x, 50));
    EXPECT_EQ(r.popup, c.popup) << c.pane << " at " << c.x;
    EXPECT_EQ(mouse.ClickedWindowIndex, c.clicked) << c.pane << " at " << c.x;
    EXPECT_FALSE(mouse.PanHorizontal || mouse.PanVertical);
  }
}

}  // namespace
}  // namespace hv
