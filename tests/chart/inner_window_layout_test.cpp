/*
 * Opens, changes, saves and stacks the six panes of a chart window and compares the resulting
 * shares of height, display order and visibility. Most tests get their layout from the fixture,
 * which reads the settings store if a layout was stored first and otherwise lets the options
 * choose. The layout is a plain value that free functions then change in place. Its arrays are
 * indexed by pane kind or place from 1 to 6, so slot 0 holds no pane and the fixture's helpers
 * drop it before comparing.
 */
#include "chart/inner_window_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "chart/ppv.h"
#include "platform/settings_store.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

using Shares = std::vector<float>;
using Ints = std::vector<int32_t>;

// GoogleTest builds a new fixture object for each test, so the settings scope and the report
// capture start afresh. The test of the defaults relies on this, as it needs a store without a
// saved layout.
class LayoutTest : public ::testing::Test {
 protected:
  // Stores a saved layout of six kinds.
  void store(const Shares& heights, const Ints& order, const Ints& visible) {
    SaveSetting("CHTProperties", "CHTInnerWindowCount", "6");
    // The keys count kinds from 1 with three digits ("IWHeight001"), while the test vectors count
    // from 0, hence k - 1.
    for (int k = 1; k <= 6; ++k) {
      const std::string n = "00" + std::to_string(k);
      SaveSetting("CHTProperties", "IWHeight" + n, CStr(Variant(heights[k - 1])));
      SaveSetting("CHTProperties", "IWDisplayOrder" + n, std::to_string(order[k - 1]));
      SaveSetting("CHTProperties", "IWVisible" + n, std::to_string(visible[k - 1]));
    }
  }
  InnerWindowLayout opened(LayoutOptions options = {}) {
    InnerWindowLayout l;
    OpenDefaultInnerWindows(l, options);
    return l;
  }
  static Shares shares(const InnerWindowLayout& l) { return Shares(l.IWHeight.begin() + 1, l.IWHeight.end()); }
  static Ints order(const InnerWindowLayout& l) { return Ints(l.IWDisplayOrder.begin() + 1, l.IWDisplayOrder.end()); }
  static Ints visible(const InnerWindowLayout& l) { return Ints(l.IWVisible.begin() + 1, l.IWVisible.end()); }

  test::ScopedSettings settings;
  test::ReportCapture reports;
};

TEST_F(LayoutTest, WithoutASavedLayoutTheOptionsChooseTheDefault) {
  struct Case {
    LayoutOptions options;
    Shares heights;
    Ints visible;
  };
  // The shown shares of a row add up to 1, and a hidden pane carries a negative share. In the
  // third row 0.7 + 0.15 + 0.15 = 1 for kinds 1, 3 and 4, while -0.1, -0.15 and -0.1 belong to the
  // hidden ones.
  const Case cases[] = {
      {{true, true}, {0.4f, 0.1f, 0.15f, 0.15f, 0.1f, 0.1f}, {-1, -1, -1, -1, -1, -1}},
      {{true, false}, {0.6f, 0.1f, 0.1f, 0.1f, 0.1f, -0.1f}, {-1, -1, -1, -1, -1, 0}},
      {{false, true}, {0.7f, -0.1f, 0.15f, 0.15f, -0.15f, -0.1f}, {-1, 0, -1, -1, 0, 0}},
  };
  for (const Case& c : cases) {
    const InnerWindowLayout l = opened(c.options);
    EXPECT_EQ(shares(l), c.heights);
    EXPECT_EQ(visible(l), c.visible);
    EXPECT_EQ(order(l), (Ints{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(l.IWLoaded);
    // A lone 0 means that no copy of the heights is held for restoring; maximising puts -1 there
    // instead.
    EXPECT_EQ(l.SavedIWHeight, Shares{0.0f});
  }
}

TEST_F(LayoutTest, SavedLayoutIsTakenOrReplacedWhenItDoesNotAddUp) {
  struct Case {
    const char* what;
    Shares stored;
    Ints storedOrder;
    Shares heights;
    Ints order;
    Ints visible;
  };
  const float s6 = 1.0f / 6;
  // Only the shares of shown panes count towards the sum. With kinds 1 and 2 shown, the first row
  // gives 0.5 + 0.49 = 0.99, close enough to 1 to be kept; counting the hidden 0.3 would give
  // 1.29. The second gives 0.95, which discards shares and visibility together. A bad order is
  // replaced by itself, leaving the stored shares and visibility in use.
  const Case cases[] = {
      {"shares 0.99 are used as stored", {0.5f, 0.49f, 0.3f, 0, 0, 0}, {6, 5, 4, 3, 2, 1},
       {0.5f, 0.49f, 0.3f, 0, 0, 0}, {6, 5, 4, 3, 2, 1}, {-1, -1, 0, 0, 0, 0}},
      {"shares 0.95 show every pane at 1/6", {0.5f, 0.45f, 0.3f, 0, 0, 0}, {1, 2, 3, 4, 5, 6},
       {s6, s6, s6, s6, s6, s6}, {1, 2, 3, 4, 5, 6}, {-1, -1, -1, -1, -1, -1}},
      {"a kind outside 1..6 gives the kind order", {0.5f, 0.5f, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 7},
       {0.5f, 0.5f, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {-1, -1, 0, 0, 0, 0}},
      // A repeated kind would leave kind 2 without a place.
      {"a repeated kind gives the kind order", {0.5f, 0.5f, 0, 0, 0, 0}, {1, 1, 3, 4, 5, 6},
       {0.5f, 0.5f, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {-1, -1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    store(c.stored, c.storedOrder, {-1, -1, 0, 0, 0, 0});
    const InnerWindowLayout l = opened();
    EXPECT_EQ(shares(l), c.heights) << c.what;
    EXPECT_EQ(order(l), c.order) << c.what;
    EXPECT_EQ(visible(l), c.visible) << c.what;
  }
  // Replacing an unusable layout is silent; only a value that can't be converted is reported.
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(LayoutTest, StoredValueThatIsNoNumberIsReported) {
  store({0.5f, 0.5f, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {-1, -1, 0, 0, 0, 0});
  // Written after the valid layout, so that kind 3 alone has a share that is no number and kinds 1
  // and 2 still read well.
  SaveSetting("CHTProperties", "IWHeight003", "tall");
  const InnerWindowLayout l = opened();
  EXPECT_TRUE(reports.reported("Chart: OpenDefaultInnerWindows", err::TypeMismatch));
  // What was read before the error stays.
  EXPECT_EQ(l.IWHeight[1], 0.5f);
  // The stored order equals the kind order here, so this holds however far the reading got.
  EXPECT_EQ(order(l), (Ints{1, 2, 3, 4, 5, 6}));
}

TEST_F(LayoutTest, SavedAsDefaultTheLayoutComesBackInTheNextChart) {
  InnerWindowLayout l = opened({true, true});
  // Kind 4 takes the first place, giving 4, 1, 2, 3, 5, 6.
  IWChangeOrder(l, 1, 4);
  // The hidden pane's 0.1 goes to the five others, 0.02 each, so the shown shares still add up to
  // 1. Otherwise the next opening could discard them for equal shares.
  hideInnerWindow(l, 6);
  PPV p(kPPVCount);
  p[ppv::ShowRadar] = Variant("False");
  saveCHTProperties(l, p);
  EXPECT_EQ(GetSetting("CHTProperties", "CHTInnerWindowCount"), "6");
  EXPECT_EQ(GetSetting("CHTProperties", "IWDisplayOrder001"), "4");
  EXPECT_EQ(GetSetting("CHTProperties", "IWVisible006"), "0");
  EXPECT_EQ(GetSetting("CHTProperties", "ShowRadar"), "False");
  EXPECT_EQ(GetSetting("CHTProperties", "CustomWindowConfig"), "1");
  // Options unlike those of the first layout show that the result comes from the store and not
  // from the defaults.
  const InnerWindowLayout next = opened({false, false});
  EXPECT_EQ(order(next), order(l));
  EXPECT_EQ(visible(next), visible(l));
  // Shares are stored as text of seven digits.
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(next.IWHeight[k], l.IWHeight[k], 1e-6) << k;
}

TEST_F(LayoutTest, DraggingATitleBarMovesItsPaneToTheTarget) {
  struct Case {
    int target, dragged;
    Ints order;
  };
  // The dragged kind is taken out and put in at the place the target had, so it lands before the
  // target when moved up and after it when moved down. For {5, 2}, taking 2 out leaves 1, 3, 4, 5,
  // 6, and the fifth place then gives 1, 3, 4, 5, 2, 6.
  const Case cases[] = {
      {1, 4, {4, 1, 2, 3, 5, 6}},  // AC onto price
      {5, 2, {1, 3, 4, 5, 2, 6}},  // volume onto gator
      {0, 3, {1, 2, 3, 4, 5, 6}},  // onto the date strip
      {3, 3, {1, 2, 3, 4, 5, 6}},  // onto itself
  };
  for (const Case& c : cases) {
    InnerWindowLayout l = opened({true, true});
    // The result tells whether the order changed. Target 0 is the date strip, which has no place
    // among the panes.
    EXPECT_EQ(IWChangeOrder(l, c.target, c.dragged), c.target != 0 && c.target != c.dragged);
    EXPECT_EQ(order(l), c.order) << c.target << " " << c.dragged;
  }
}

TEST_F(LayoutTest, MaximiseRestoreAndHide) {
  InnerWindowLayout l = opened({true, true});
  const InnerWindowLayout before = l;
  EXPECT_FALSE(restoreInnerWindows(l));  // no copy held
  maximiseInnerWindow(l, 3);
  EXPECT_EQ(visible(l), (Ints{0, 0, -1, 0, 0, 0}));
  EXPECT_EQ(l.IWHeight[3], 1.0f);
  EXPECT_EQ(l.SavedIWHeight[0], -1.0f);
  // The copy was taken when the pane was maximised, so a later resize must not reach it: kind 3
  // comes back at 0.15, not 0.7.
  l.IWHeight[3] = 0.7f;  // resized meanwhile
  EXPECT_TRUE(restoreInnerWindows(l));
  EXPECT_EQ(shares(l), shares(before));
  EXPECT_EQ(visible(l), visible(before));
  EXPECT_TRUE(restoreInnerWindows(l));  // the copy stays held

  hideInnerWindow(l, 1);  // 0.4 shared by five panes
  EXPECT_EQ(l.IWVisible[1], 0);
  EXPECT_FLOAT_EQ(l.IWHeight[2], 0.1f + 0.08f);
  EXPECT_FLOAT_EQ(l.IWHeight[3], 0.15f + 0.08f);
  // Kind 6 is then the only pane shown, and hiding it has to be refused so that the chart keeps at
  // least one.
  for (int k : {2, 3, 4, 5}) hideInnerWindow(l, k);
  hideInnerWindow(l, 6);  // the last pane stays
  EXPECT_EQ(countVisibleIW(l), 1);
  EXPECT_EQ(l.IWVisible[6], -1);
}

TEST_F(LayoutTest, TitleBarButtonsByPosition) {
  struct Case {
    int x, shown;
    TitleBarButton button;
  };
  // On a bar 100 wide, x = 85 is the first pixel of the right button and x = 84 the last of the
  // left one, which starts at 71. With a single pane shown the right button restores and the left
  // one is absent.
  const Case cases[] = {
      {85, 1, TitleBarButton::Restore},  {84, 1, TitleBarButton::None},     {99, 3, TitleBarButton::Maximise},
      {85, 3, TitleBarButton::Maximise}, {84, 3, TitleBarButton::Minimise}, {71, 2, TitleBarButton::Minimise},
      {70, 2, TitleBarButton::None},
  };
  for (const Case& c : cases) EXPECT_EQ(titleBarButtonAt(c.x, 100, c.shown), c.button) << c.x << " " << c.shown;
}

TEST_F(LayoutTest, HeightErrorAdjustCountsHiddenShares) {
  InnerWindowLayout l = opened();
  // The seven values start with the unused slot 0. Between the two calls only kind 3 changes, from
  // 0 to -0.1, and that alone raises the result from 1.0 to 1.9.
  l.IWHeight = {0, 0.5f, 0.5f, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(HeightErrorAdjust(l, 301), 1.0f);
  l.IWHeight = {0, 0.5f, 0.5f, -0.1f, 0, 0, 0};
  EXPECT_NEAR(HeightErrorAdjust(l, 301), 1.9f, 1e-4);
}

TEST_F(LayoutTest, ShownPanesAreStackedInDisplayOrderAndFillTheArea) {
  InnerWindowLayout l = opened({false, true});  // price 0.7, AO 0.15, AC 0.15
  IWChangeOrder(l, 1, 4);                         // AC, price, ..., AO
  const std::vector<PanePlace> places = stackInnerWindows(l, 400, 17, 3);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].kind, 4);
  EXPECT_EQ(places[1].kind, 1);
  EXPECT_EQ(places[2].kind, 3);
  // Three title bars of 17 and the two gaps of 3 between panes leave 400 - 51 - 6 = 343 pixels to
  // share.
  const int room = 400 - 3 * 17 - 2 * 3;
  EXPECT_EQ(places[0].titleTop, 0);
  EXPECT_EQ(places[0].top, 17);
  EXPECT_EQ(places[0].height, static_cast<int>(0.15f * room));
  EXPECT_EQ(places[1].titleTop, places[0].top + places[0].height + 3);
  EXPECT_EQ(places[1].height, static_cast<int>(0.7f * room));
  // Cutting to whole pixels gives 51 and 240, so the last pane takes the remaining 52 instead of
  // its own 51. Without that, a strip at the bottom would stay uncovered.
  EXPECT_EQ(places[2].top + places[2].height, 400);
}

}  // namespace
}  // namespace hv
