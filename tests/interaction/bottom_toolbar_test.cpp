#include "interaction/bottom_toolbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "interaction_fixture.h"

namespace hv {
namespace {

using Range = std::optional<VisibleRange>;
constexpr Range kStays = std::nullopt;

TEST(BottomToolbarArithmetic, ScrollAndZoomSteps) {
  struct Case {
    const char* what;
    std::function<Range()> step;
    Range expected;
  };
  const Case cases[] = {
      // Arrows: back to the beginning, back half a page (half 35 >= first
      // 10: to the beginning), back one bar; with first 1 none moves.
      {"to beginning", [] { return arrowScroll(1, {20, 50}, 100); }, VisibleRange{1, 31}},
      {"back half, short", [] { return arrowScroll(2, {10, 80}, 100); }, VisibleRange{1, 71}},
      {"back half", [] { return arrowScroll(2, {50, 80}, 100); }, VisibleRange{35, 65}},
      {"back one", [] { return arrowScroll(3, {50, 80}, 100); }, VisibleRange{49, 79}},
      {"back at 1", [] { return arrowScroll(1, {1, 80}, 100); }, kStays},
      {"back half at 1", [] { return arrowScroll(2, {1, 80}, 100); }, kStays},
      {"back one at 1", [] { return arrowScroll(3, {1, 80}, 100); }, kStays},
      // Forward: one bar, half a page (half 15, 90 not below 85: to the
      // end), to the end; at NumBars none moves.
      {"forward one", [] { return arrowScroll(4, {60, 90}, 100); }, VisibleRange{61, 91}},
      {"forward half, short", [] { return arrowScroll(5, {60, 90}, 100); }, VisibleRange{70, 100}},
      {"forward half", [] { return arrowScroll(5, {10, 40}, 100); }, VisibleRange{25, 55}},
      {"to end", [] { return arrowScroll(6, {10, 40}, 100); }, VisibleRange{70, 100}},
      {"forward at end", [] { return arrowScroll(4, {60, 100}, 100); }, kStays},
      {"forward half at end", [] { return arrowScroll(5, {60, 100}, 100); }, kStays},
      {"to end at end", [] { return arrowScroll(6, {60, 100}, 100); }, kStays},
      {"no such arrow", [] { return arrowScroll(7, {10, 40}, 100); }, kStays},
      // Halves go to the even neighbour: 29 / 2 gives 14, 31 / 2 gives 16.
      {"half of 29", [] { return arrowScroll(2, {71, 100}, 100); }, VisibleRange{57, 86}},
      {"half of 31", [] { return arrowScroll(2, {69, 100}, 100); }, VisibleRange{53, 84}},
      // Zoom out moves one end by a third; the first bar is whole, the last
      // is not rounded.
      {"out", [] { return zoomOutRange({50, 80}, 100); }, VisibleRange{40, 80}},
      {"out to 1", [] { return zoomOutRange({5, 80}, 100); }, VisibleRange{1, 80}},
      {"out at 1", [] { return zoomOutRange({1, 80}, 100); }, VisibleRange{1, 100}},
      {"out at 1, fraction", [] { return zoomOutRange({1, 31}, 100); }, VisibleRange{1, 31 + 0.333 * 30}},
      {"out, all shown", [] { return zoomOutRange({1, 100}, 100); }, kStays},
      {"in", [] { return zoomInRange({40, 80}); }, VisibleRange{50, 80}},
      {"in, span 3", [] { return zoomInRange({40, 43}); }, VisibleRange{40, 43}},
      {"in, span 2", [] { return zoomInRange({40, 42}); }, kStays},
      {"reset", [] { return zoomResetRange({40, 80}, 100); }, VisibleRange{1, 100}},
      {"reset, all shown", [] { return zoomResetRange({1, 100}, 100); }, kStays},
  };
  for (const Case& c : cases) EXPECT_EQ(c.step(), c.expected) << c.what;
}

TEST(BottomToolbarArithmetic, Keys) {
  using K = KeyCommand::Kind;
  struct Case {
    int key, shift;
    KeyCommand expected;
  };
  const Case cases[] = {
      {keycode::Left, 0, {K::Arrow, 3}},     {keycode::Left, 1, {K::Arrow, 2}},
      {keycode::Left, 2, {K::Arrow, 1}},     {keycode::Left, 3, {}},
      {keycode::Right, 0, {K::Arrow, 4}},    {keycode::Right, 1, {K::Arrow, 5}},
      {keycode::Right, 2, {K::Arrow, 6}},    {keycode::Right, 4, {}},
      {keycode::Up, 3, {K::FocusBrokerWindow, 0}}, {keycode::Down, 0, {K::FocusBrokerWindow, 0}},
      {keycode::Minus, 0, {K::FavoritesStep, -1}}, {keycode::Subtract, 1, {K::FavoritesStep, -1}},
      {keycode::Plus, 1, {K::FavoritesStep, 1}},   {keycode::Add, 0, {K::FavoritesStep, 1}},
      {65, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(chartKeyCommand(c.key, c.shift), c.expected) << c.key << "/" << c.shift;
}

// The clicks on a document: the recalculation runs exactly when the range
// changes (or on rescale), and leaves whole bar numbers.
class BottomToolbarClicks : public test::InteractionFixture {
 protected:
  void SetUp() override {
    old_ = installSignalEngine([this](ChartDocument&) { ++recalculations; });
  }
  void TearDown() override { installSignalEngine(std::move(old_)); }
  int recalculations = 0;

 private:
  SignalEngine old_;
};

TEST_F(BottomToolbarClicks, RecalculateOnlyWhenTheRangeChanges) {
  open(100, 1, 40);
  recalculations = 0;
  for (int arrow : {1, 2, 3}) EXPECT_FALSE(BTArrow_Click(doc, arrow)) << arrow;
  EXPECT_EQ(recalculations, 0);
  EXPECT_TRUE(BTArrow_Click(doc, 6));
  EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(61, 100));
  EXPECT_EQ(recalculations, 1);

  // Zoom in and out obey only a last press with the left button.
  for (int button : {0, 2, 4}) {
    EXPECT_EQ(BTBar_Click(doc, 4, button), BarButtonAction::None);
    EXPECT_EQ(BTBar_Click(doc, 3, button), BarButtonAction::None);
  }
  EXPECT_EQ(recalculations, 1);
  EXPECT_EQ(BTBar_Click(doc, 4, 1), BarButtonAction::Redraw);
  EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(70, 100));
  EXPECT_EQ(BTBar_Click(doc, 2, 1), BarButtonAction::Redraw);
  EXPECT_EQ(std::make_pair(first(), last()), std::make_pair(1, 100));
  EXPECT_EQ(recalculations, 3);
  // All bars shown: reset and zoom out do nothing; rescale still runs.
  EXPECT_EQ(BTBar_Click(doc, 2, 1), BarButtonAction::None);
  EXPECT_EQ(BTBar_Click(doc, 3, 1), BarButtonAction::None);
  EXPECT_EQ(recalculations, 3);
  EXPECT_EQ(BTBar_Click(doc, 1, 0), BarButtonAction::Redraw);
  EXPECT_EQ(recalculations, 4);

  // A fractional end becomes whole.
  scrollTo(1, 31);
  EXPECT_EQ(BTBar_Click(doc, 3, 1), BarButtonAction::Redraw);
  EXPECT_EQ(doc.ppv[ppv::LastVisibleBar], Variant(int32_t{40}));

  EXPECT_EQ(BTBar_Click(doc, 0, 1), BarButtonAction::PeriodMenu);
  EXPECT_EQ(BTBar_Click(doc, 5, 2), BarButtonAction::FavoritesWindow);
  EXPECT_EQ(BTBar_Click(doc, 6, 1), BarButtonAction::None);
  EXPECT_EQ(BTBar_Click(doc, -1, 1), BarButtonAction::None);
  EXPECT_TRUE(reports.entries().empty());
}

}  // namespace
}  // namespace hv
