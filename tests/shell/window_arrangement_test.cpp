// Where the Window commands put the frame's children.
#include "shell/window_arrangement.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

bool operator==(const ChildBox& a, const ChildBox& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WindowArrangement, StackAndColumnsShareTheAreaAndLeaveTheIconsTheirRow) {
  const ChildWindowState normal{false, {5, 5, 200, 100}};
  const ChildWindowState icon{true, {0, 280, 160, 20}};
  // Three open windows over 301 pixels: 100, 100, 101 (fills exactly).
  auto stack = arrangeChildWindows(ArrangeMode::Stack, 400, 301, {normal, normal, normal});
  ASSERT_EQ(stack.size(), 3u);
  EXPECT_TRUE(*stack[0] == (ChildBox{0, 0, 400, 100}));
  EXPECT_TRUE(*stack[1] == (ChildBox{0, 100, 400, 100}));
  EXPECT_TRUE(*stack[2] == (ChildBox{0, 200, 400, 101}));
  // A minimised window stays and keeps the bottom row free.
  auto cols = arrangeChildWindows(ArrangeMode::Columns, 400, 300, {normal, icon, normal});
  EXPECT_TRUE(*cols[0] == (ChildBox{0, 0, 200, 280}));
  EXPECT_FALSE(cols[1].has_value());
  EXPECT_TRUE(*cols[2] == (ChildBox{200, 0, 200, 280}));
  stack = arrangeChildWindows(ArrangeMode::Stack, 400, 300, {icon, normal});
  EXPECT_TRUE(*stack[1] == (ChildBox{0, 0, 400, 280}));
  // Nothing open, or cascade (the area's own): nothing moves.
  for (const auto& b : arrangeChildWindows(ArrangeMode::Stack, 400, 300, {icon})) EXPECT_FALSE(b.has_value());
  for (const auto& b : arrangeChildWindows(ArrangeMode::Cascade, 400, 300, {normal})) EXPECT_FALSE(b.has_value());
}

TEST(WindowArrangement, IconsLineUpFromTheBottomLeftInRows) {
  const ChildWindowState normal{false, {5, 5, 200, 100}};
  const ChildWindowState icon{true, {70, 10, 160, 20}};
  auto boxes = arrangeChildWindows(ArrangeMode::Icons, 400, 300, {icon, normal, icon, icon});
  EXPECT_TRUE(*boxes[0] == (ChildBox{0, 280, 160, 20}));
  EXPECT_FALSE(boxes[1].has_value());
  EXPECT_TRUE(*boxes[2] == (ChildBox{160, 280, 160, 20}));
  // The third does not fit beside them: the row above.
  EXPECT_TRUE(*boxes[3] == (ChildBox{0, 260, 160, 20}));
}

}  // namespace
}  // namespace hv
