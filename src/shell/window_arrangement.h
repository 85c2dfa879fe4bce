// Where the frame's Window commands put its child windows: one above the
// other ("&Stack"), side by side ("Col&umns") and the minimised ones in rows
// along the bottom ("&Arrange Icons"), as the frame's client area allows.
// Pixels, the client area's top-left corner at (0, 0).
#pragma once

#include <optional>
#include <vector>

namespace hv {

enum class ArrangeMode { Cascade = 0, Stack = 1, Columns = 2, Icons = 3 };

struct ChildBox {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ChildWindowState {
  bool minimised = false;
  ChildBox box;  // where it stands now (a minimised one: its icon)
};

// The new place of each child, in their order; nullopt leaves it where it
// is. Stack and Columns share the area among the windows that are not
// minimised, the first at the top (left), keeping a row of icon height at
// the bottom free while any window is minimised; the shares differ by at
// most one pixel and fill the area exactly. Icons lines the minimised
// windows up from the bottom-left corner, left to right, a new row above
// when the width is used up; the others stay. Cascade is the area's own
// (nullopt for all).
std::vector<std::optional<ChildBox>> arrangeChildWindows(ArrangeMode mode, int areaWidth, int areaHeight,
                                                         const std::vector<ChildWindowState>& children);

}  // namespace hv
