// The splitters between a chart's panes: the strips of background between
// two stacked panes. Dragging one with the left button re-divides the two
// neighbouring panes' shares of the pane area; a pane that would be lower
// than 6 pixels is hidden instead and its share goes to its neighbour.
//
// Geometry is the frame layout the window last applied (ChartView::IWBox
// and TitleBox, background pixels); the shares and the order are the
// chart's InnerWindowLayout. A pane's block is its title bar (when shown)
// and the pane.
#pragma once

#include <optional>

#include "chart/chart_view.h"

namespace hv {

// Whether (x, y) on a background `width` pixels wide lies on a splitter:
// more than 8 pixels from the left, top and right edges (7 on the right)
// and above the bottom of the lowest shown pane.
bool overSplitter(const ChartView& view, int width, double x, double y);

// The display positions of the shown pane above a splitter and the shown
// pane below it, for a press at pressY; nothing when the press has no
// shown pane on both sides.
struct SplitterPanes {
  int upper = 0;
  int lower = 0;
};
std::optional<SplitterPanes> findSplitterPanes(const ChartView& view, double pressY);

// y kept between 1 pixel above the upper pane's block and 2 pixels above
// the lower pane's bottom.
double limitSplitterY(const ChartView& view, const SplitterPanes& panes, double y);

// The release at y of a drag pressed at pressY, on a background
// `height` pixels high: moves the share between the two panes, or hides
// the one that would be lower than 6 pixels (only one of them). Returns
// whether the layout changed.
bool releaseSplitter(ChartView& view, int height, double pressY, double y);

}  // namespace hv
