/*
 * Works out child window places by arithmetic alone and moves nothing itself. Icons fills the
 * slots of minimised children in one pass; Stack and Columns first count the others and measure
 * the tallest icon, then fill their slots in a second pass.
 */
#include "shell/window_arrangement.h"

#include <algorithm>

namespace hv {

std::vector<std::optional<ChildBox>> arrangeChildWindows(ArrangeMode mode, int areaWidth, int areaHeight,
                                                         const std::vector<ChildWindowState>& children) {
  std::vector<std::optional<ChildBox>> out(children.size());
  const int w = std::max(0, areaWidth);
  const int h = std::max(0, areaHeight);
  if (mode == ArrangeMode::Cascade) return out;

  if (mode == ArrangeMode::Icons) {
    int x = 0;
    int rowTop = h;
    int rowHeight = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      if (!children[i].minimised) continue;
      const ChildBox& icon = children[i].box;
      // Testing x > 0 keeps an icon wider than the area in the row it starts, instead of opening
      // another row above for it.
      if (x > 0 && x + icon.width > w) {  // the row is full: the next one above
        rowTop -= rowHeight;
        x = 0;
        rowHeight = 0;
      }
      rowHeight = std::max(rowHeight, icon.height);
      out[i] = ChildBox{x, rowTop - icon.height, icon.width, icon.height};
      x += icon.width;
    }
    return out;
  }

  int iconRow = 0;
  int n = 0;
  for (const ChildWindowState& c : children) {
    if (c.minimised) {
      iconRow = std::max(iconRow, c.box.height);
    } else {
      ++n;
    }
  }
  if (n == 0) return out;
  const int room = std::max(0, (mode == ArrangeMode::Stack ? h - iconRow : w));
  const int across = mode == ArrangeMode::Stack ? w : std::max(0, h - iconRow);
  int k = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].minimised) continue;
    // Cutting at cumulative bounds spreads the remainder: room 100 for 3 windows cuts at 0, 33, 66
    // and 100. The product is formed in 64 bits so it cannot overflow int.
    const int from = static_cast<int>(static_cast<long long>(room) * k / n);
    const int to = static_cast<int>(static_cast<long long>(room) * (k + 1) / n);
    out[i] = mode == ArrangeMode::Stack ? ChildBox{0, from, across, to - from} : ChildBox{from, 0, to - from, across};
    ++k;
  }
  return out;
}

}  // namespace hv
