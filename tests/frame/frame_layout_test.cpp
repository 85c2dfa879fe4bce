#include "frame/frame_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// A layout of six kinds in kind order with the given shares (0 hidden).
InnerWindowLayout layoutOf(std::vector<float> shares, std::vector<int> order = {1, 2, 3, 4, 5, 6}) {
  InnerWindowLayout l;
  l.IWHeight = {0.0f};
  l.IWVisible = {0};
  l.IWDisplayOrder = {0};
  for (size_t k = 0; k < 6; ++k) {
    l.IWHeight.push_back(shares[k]);
    l.IWVisible.push_back(shares[k] > 0 ? -1 : 0);
    l.IWDisplayOrder.push_back(order[k]);
  }
  l.IWLoaded = true;
  return l;
}

FrameInput input(int w, int h, FrameSwitches s = {}) {
  FrameInput in;
  in.width = w;
  in.height = h;
  in.switches = s;
  in.toolbarRightWidth = 150;
  in.toolbarLeftWidth = 150;
  in.stripHeight = 16;
  return in;
}

TEST(FrameLayout, ToolbarsAndRadarByBackgroundSize) {
  struct Case {
    int w, h;
    bool radarSwitch;
    bool toolbars, radar;
  } cases[] = {
      {600, 400, true, true, true},     // the usual window
      {600, 66, true, false, false},    // 990 twips high: nothing at the bottom
      {600, 67, true, true, true},      // 1005 twips
      {223, 400, true, true, false},    // 3345 twips wide: toolbars only
      {600, 400, false, true, false},   // radar switched off
  };
  for (const Case& c : cases) {
    FrameSwitches s;
    s.showRadar = c.radarSwitch;
    const FrameLayout f = arrangeFrame(input(c.w, c.h, s), layoutOf({1, 0, 0, 0, 0, 0}));
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(f.toolbarRight.visible, c.toolbars);
    EXPECT_EQ(f.toolbarLeft.visible, c.toolbars);
    EXPECT_EQ(f.radar.visible, c.radar);
    if (!c.toolbars) continue;
    EXPECT_EQ(f.toolbarRight.left, c.w - 150 - 4);
    EXPECT_EQ(f.toolbarRight.top, c.h - 19 - 5);
    EXPECT_EQ(f.toolbarLeft.left, 7);
    if (c.radar) {
      EXPECT_EQ(f.radar.left, 7 + 150 + 8);
      EXPECT_EQ(f.radar.width, c.w - 154 - 8 - 165);
      EXPECT_EQ(f.radar.height, 18);
    }
  }
}

TEST(FrameLayout, SplitPanesWithTitleBarsGapsAndStrip) {
  // 400 high: R 25, A 0, S 16 -> a = Int(400 - 8 - 25 - 16 - 0 - 4) = 347.
  const FrameLayout f = arrangeFrame(input(600, 400), layoutOf({0.6f, 0.4f, 0, 0, 0, 0}));
  EXPECT_EQ(f.available, 347);
  const FrameBox& price = f.inner[1];
  const FrameBox& vol = f.inner[2];
  // Price: slot 8, h = Int(0.6 * 347) - 4 = 204, 17 of it the title bar.
  EXPECT_TRUE(f.title[1].visible);
  EXPECT_EQ(f.title[1].top, 8);
  EXPECT_EQ(price.top, 25);
  EXPECT_EQ(price.height, 187);
  EXPECT_EQ(price.left, 8);
  EXPECT_EQ(price.width, 585);
  // Volume after one 4-px gap: 8 + 204 + 4.
  EXPECT_EQ(f.title[2].top, 216);
  EXPECT_EQ(vol.top, 233);
  EXPECT_EQ(vol.height, static_cast<int>(0.4f * 347) - 4 - 17);
  for (int k = 3; k <= 6; ++k) EXPECT_FALSE(f.inner[static_cast<size_t>(k)].visible);
  // The strip follows the last kind in display order without a gap (hidden
  // kinds below volume sit at volume's bottom with height 0).
  EXPECT_TRUE(f.stripShown);
  EXPECT_EQ(f.inner[0].top, vol.top + vol.height);
  EXPECT_EQ(f.inner[0].left, 8);
  EXPECT_EQ(f.inner[0].width, 585 - 52);
}

TEST(FrameLayout, StripWidthFollowsTheValueScales) {
  struct Case {
    bool left, right;
    int x, width;
  } cases[] = {{false, false, 8, 585}, {true, false, 60, 533}, {false, true, 8, 533}, {true, true, 60, 481}};
  for (const Case& c : cases) {
    FrameSwitches s;
    s.leftScale = c.left;
    s.rightScale = c.right;
    const FrameLayout f = arrangeFrame(input(600, 400, s), layoutOf({1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f.inner[0].left, c.x);
    EXPECT_EQ(f.inner[0].width, c.width);
  }
}

TEST(FrameLayout, TitleBarOnlyAboveSlotsTallerThan34AndWithSplitters) {
  // A slot of exactly 35 gets a 17-px bar and an 18-px pane; 34 gets none.
  // a = 347; shares chosen so that Int(share * a) - 4 gives 35 and 34.
  FrameLayout f = arrangeFrame(input(600, 400), layoutOf({0.8f, 39.5f / 347, 38.5f / 347, 0, 0, 0}));
  EXPECT_TRUE(f.title[2].visible);
  EXPECT_EQ(f.inner[2].height, 18);
  EXPECT_FALSE(f.title[3].visible);
  EXPECT_EQ(f.inner[3].height, 34);
  FrameSwitches plain;
  plain.showSplitters = false;
  f = arrangeFrame(input(600, 400, plain), layoutOf({0.5f, 0.5f, 0, 0, 0, 0}));
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(f.title[static_cast<size_t>(k)].visible);
}

TEST(FrameLayout, PlainPanesTouchAndThePricePaneTakesTheRemainder) {
  FrameSwitches s;
  s.showSplitters = false;
  s.showDate = false;
  // a = Int(400 - 8 - 25 - 0 - 8) = 359; shares of a third leave a remainder.
  const FrameLayout f =
      arrangeFrame(input(600, 400, s), layoutOf({1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 0, 0, 0}, {2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(f.available, 359);
  EXPECT_EQ(f.inner[2].top, 8);
  EXPECT_EQ(f.inner[1].top, f.inner[2].top + f.inner[2].height);
  EXPECT_EQ(f.inner[3].top, f.inner[1].top + f.inner[1].height);
  // 3 x Int(119.67) = 357; the price pane, in the middle, gets the 2 left.
  EXPECT_EQ(f.inner[1].height, 121);
  EXPECT_EQ(f.inner[2].height + f.inner[1].height + f.inner[3].height, 359);
  EXPECT_FALSE(f.stripShown);
}

TEST(FrameLayout, HiddenPaneBetweenShownOnesAddsOneGapOnly) {
  const FrameLayout f = arrangeFrame(input(600, 400), layoutOf({0.5f, 0, 0.5f, 0, 0, 0}));
  EXPECT_FALSE(f.inner[2].visible);
  EXPECT_EQ(f.title[3].top, f.inner[1].top + f.inner[1].height + 4);
}

TEST(FrameLayout, VeryShortBackgroundKeepsTheLowerBoundAndNoStrip) {
  // 10 px: no toolbars (A = -2), no strip; split a = max(0, 8) = 8.
  FrameLayout f = arrangeFrame(input(600, 10), layoutOf({0.7f, 0.3f, 0, 0, 0, 0}));
  EXPECT_EQ(f.available, 8);
  EXPECT_FALSE(f.stripShown);
  EXPECT_TRUE(f.inner[1].visible);
  EXPECT_TRUE(f.inner[2].visible);
  EXPECT_EQ(f.inner[2].height, 0);  // Int(0.3 * 8) - 4 < 0
  // 2500 twips or less: no strip even with dates on.
  f = arrangeFrame(input(600, 166), layoutOf({1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(f.stripShown);
  f = arrangeFrame(input(600, 167), layoutOf({1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(f.stripShown);
}

TEST(FrameLayout, NoShownPaneLeavesEveryPaneAtTheTop) {
  const FrameLayout f = arrangeFrame(input(600, 400), layoutOf({0, 0, 0, 0, 0, 0}));
  for (int k = 1; k <= 6; ++k) {
    EXPECT_FALSE(f.inner[static_cast<size_t>(k)].visible);
    EXPECT_EQ(f.inner[static_cast<size_t>(k)].top, 8);
  }
  EXPECT_EQ(f.inner[0].top, 8);
}

}  // namespace
}  // namespace hv
