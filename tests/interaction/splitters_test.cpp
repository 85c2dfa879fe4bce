#include "interaction/splitters.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/chart_document.h"
#include "chart/ppv.h"
#include "frame/frame_layout.h"

namespace hv {
namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;

// A background of 600 x 400 pixels with the panes laid out by the frame's
// own layout, without title bars or date strip.
class SplittersTest : public ::testing::Test {
 protected:
  SplittersTest() {
    doc.ppv = PPV(kPPVCount);
    doc.ppv[ppv::ShowRadar] = int32_t{1};
    doc.ppv[ppv::ShowDate] = int32_t{0};
    doc.ppv[ppv::ShowSplitters] = int32_t{1};
    doc.ppv[ppv::ShowTitleBars] = int32_t{0};
    doc.ppv[ppv::PaneKindCount] = int32_t{6};
    view.doc = &doc;
  }
  // Shares by kind (0: hidden) and the kinds from the top.
  void layout(std::vector<float> shares, std::vector<int> order = {1, 2, 3, 4, 5, 6}) {
    doc.layout = InnerWindowLayout{};
    for (size_t k = 0; k < 6; ++k) {
      doc.layout.IWHeight.push_back(shares[k]);
      doc.layout.IWVisible.push_back(shares[k] > 0 ? -1 : 0);
      doc.layout.IWDisplayOrder.push_back(order[k]);
    }
    arrange();
  }
  void arrange() {
    FrameInput in;
    in.width = kWidth;
    in.height = kHeight;
    in.toolbarRightWidth = in.toolbarLeftWidth = 150;
    in.switches = frameSwitches(doc.ppv);
    storeFrameLayout(view, arrangeFrame(in, doc.layout));
  }
  int top(int kind) const { return view.IWBox[static_cast<size_t>(kind)].top; }
  int bottom(int kind) const { return top(kind) + view.IWBox[static_cast<size_t>(kind)].height; }
  float share(int kind) const { return doc.layout.IWHeight[static_cast<size_t>(kind)]; }
  bool shown(int kind) const { return doc.layout.IWVisible[static_cast<size_t>(kind)] != 0; }

  ChartDocument doc;
  ChartView view;
};

TEST_F(SplittersTest, SplitterZoneEndsAtTheLowestShownPane) {
  // Kinds 4 to 6 hidden, RSI at the last position with no height: the
  // splitters above still work.
  layout({0.5f, 0.3f, 0.2f, 0, 0, 0});
  const double gap = bottom(1) + 2;
  struct Case {
    double x, y;
    bool over;
  };
  const Case cases[] = {
      {9, gap, true},   {8, gap, false},          {kWidth - 8, gap, true}, {kWidth - 7, gap, false},
      {300, 8, false},  {300, 9, true},           {300, bottom(3) - 1.0, true},
      {300, static_cast<double>(bottom(3)), false}, {300, 390, false},
  };
  for (const Case& c : cases) EXPECT_EQ(overSplitter(view, kWidth, c.x, c.y), c.over) << c.x << ", " << c.y;
  // No pane shown: no splitter.
  doc.layout.IWVisible.assign(7, 0);
  EXPECT_FALSE(overSplitter(view, kWidth, 300, gap));
}

TEST_F(SplittersTest, SearchFindsTheShownNeighboursAndLimitsTheLine) {
  // Kind 2 hidden between 1 and 3; kind 3 shown at position 3.
  layout({0.5f, 0, 0.5f, 0, 0, 0});
  const double gap = bottom(1) + 2;
  const auto panes = findSplitterPanes(view, gap);
  ASSERT_TRUE(panes);
  EXPECT_EQ(panes->upper, 1);
  EXPECT_EQ(panes->lower, 3);
  EXPECT_EQ(limitSplitterY(view, *panes, 1000), bottom(3) - 2);
  EXPECT_EQ(limitSplitterY(view, *panes, -50), top(1) - 1);
  EXPECT_EQ(limitSplitterY(view, *panes, gap + 5), gap + 5);
  // Below the last shown pane there is no pane under the press.
  EXPECT_FALSE(findSplitterPanes(view, bottom(3) + 2));
  EXPECT_FALSE(releaseSplitter(view, kHeight, bottom(3) + 2, 100));
}

TEST_F(SplittersTest, ReleaseMovesTheShareOrHidesAPaneTooLow) {
  struct Case {
    const char* what;
    double y;  // released at, dragged from the gap below pane 1
    bool upperShown, lowerShown;
    float upper, lower;  // the shares after (negative: computed below)
  };
  const Case cases[] = {
      {"down 36 pixels", -1, true, true, -1, -1},
      {"onto the upper pane's top", 0, false, true, 0.5f, 0.8f},
      {"past the lower pane's bottom", 1000, true, false, 0.8f, 0.3f},
  };
  for (const Case& c : cases) {
    layout({0.5f, 0.3f, 0.2f, 0, 0, 0});
    const double gap = bottom(1) + 2;
    const double area = bottom(3) - top(1);
    const double y = c.y < 0 ? gap + 36 : c.y;
    ASSERT_TRUE(releaseSplitter(view, kHeight, gap, y)) << c.what;
    EXPECT_EQ(shown(1), c.upperShown) << c.what;
    EXPECT_EQ(shown(2), c.lowerShown) << c.what;
    if (c.upper < 0) {
      // The upper pane reaches the line; the two keep their sum.
      EXPECT_NEAR(share(1), (y - top(1)) / area, 1e-6) << c.what;
      EXPECT_NEAR(share(1) + share(2), 0.8f, 1e-6) << c.what;
    } else {
      EXPECT_FLOAT_EQ(share(1), c.upper) << c.what;
      EXPECT_FLOAT_EQ(share(2), c.lower) << c.what;
    }
    EXPECT_TRUE(shown(3)) << c.what;
    EXPECT_FLOAT_EQ(share(3), 0.2f) << c.what;
  }
}

TEST_F(SplittersTest, TwoTinyPanesLoseOnlyOne) {
  // Both neighbours under 6 pixels: the upper one goes, the lower one keeps
  // both shares and stays shown.
  layout({0.004f, 0.004f, 0.992f, 0, 0, 0});
  const double gap = bottom(1) + 2;
  ASSERT_TRUE(releaseSplitter(view, kHeight, gap, top(1)));
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  EXPECT_FLOAT_EQ(share(2), 0.008f);
}

}  // namespace
}  // namespace hv
