/*
 * Turns pointer positions on a chart's background into new height shares for two neighbouring
 * panes. A press is resolved to a pair of display positions, a dragged y is clamped to the space
 * those two occupy, and the release repeats both steps before it writes IWHeight and IWVisible in
 * the document's layout. Positions are read from the view's boxes, which still show the layout
 * from before the drag. Nothing is redrawn here; the caller does that when releaseSplitter returns
 * true.
 */
#include "interaction/splitters.h"

#include <cmath>

#include "chart/redraw_scheduler.h"

namespace hv {

namespace {

constexpr double kEdge = 8;
constexpr double kMinPanePixels = 6;

// A view of the layout by display position, counted from 1. It holds references, so the view and
// its document must outlive it. kind() gives 0 for a position outside the arrays; pane() would
// then read box 0, so ask shown() first.
struct Panes {
  const ChartView& v;
  const InnerWindowLayout& l;
  int count;

  int kind(int position) const {
    if (position < 1 || static_cast<size_t>(position) >= l.IWDisplayOrder.size()) return 0;
    const int k = l.IWDisplayOrder[static_cast<size_t>(position)];
    return k >= 1 && k < static_cast<int>(v.IWBox.size()) ? k : 0;
  }
  bool shown(int position) const {
    const int k = kind(position);
    return k != 0 && static_cast<size_t>(k) < l.IWVisible.size() && l.IWVisible[static_cast<size_t>(k)] != 0;
  }
  const FrameBox& pane(int position) const { return v.IWBox[static_cast<size_t>(kind(position))]; }
  double blockTop(int position) const {
    const FrameBox& title = v.TitleBox[static_cast<size_t>(kind(position))];
    return title.visible ? title.top : pane(position).top;
  }
  double bottom(int position) const { return pane(position).top + pane(position).height; }
  // The first and the last shown display positions (0 when none).
  int firstShown() const {
    for (int p = 1; p <= count; ++p)
      if (shown(p)) return p;
    return 0;
  }
  int lastShown() const {
    for (int p = count; p >= 1; --p)
      if (shown(p)) return p;
    return 0;
  }
};

Panes panesOf(const ChartView& v) {
  const int count = v.doc ? paneKindCount(v) : 0;
  // Static because Panes keeps a reference to it. Without a document the count is 0 and the scans
  // find no pane.
  static const InnerWindowLayout kNone;
  return Panes{v, v.doc ? v.doc->layout : kNone, count};
}

}  // namespace

bool overSplitter(const ChartView& view, int width, double x, double y) {
  const Panes p = panesOf(view);
  const int lowest = p.lastShown();
  if (lowest == 0) return false;
  return x > kEdge && x < width - 7 && y > kEdge && y < p.bottom(lowest);
}

std::optional<SplitterPanes> findSplitterPanes(const ChartView& view, double pressY) {
  const Panes p = panesOf(view);
  // Needed by the loop below: it raises the position before comparing it with the count, so with
  // one pane it would step past the end test.
  if (p.count < 2) return std::nullopt;
  int upper = 0;
  int position = 1;
  bool found = false;
  // Hidden panes are passed over, upper staying at the last shown one. With tops 0, 100 and 200
  // and a press at 98, position 2 is the first whose top lies below the press, giving the pair 1
  // and 2.
  do {
    if (p.shown(position)) upper = position;
    ++position;
    found = p.shown(position) && p.pane(position).top > pressY;
  } while (position != p.count && !found);
  if (upper == 0 || !found) return std::nullopt;
  return SplitterPanes{upper, position};
}

double limitSplitterY(const ChartView& view, const SplitterPanes& panes, double y) {
  const Panes p = panesOf(view);
  const double lowest = p.bottom(panes.lower) - 2;
  if (y > lowest) y = lowest;
  const double highest = p.blockTop(panes.upper) - 1;
  if (y < highest) y = highest;
  return y;
}

bool releaseSplitter(ChartView& view, int height, double pressY, double y) {
  const std::optional<SplitterPanes> found = findSplitterPanes(view, pressY);
  if (!found || height <= 0) return false;
  const Panes p = panesOf(view);
  y = limitSplitterY(view, *found, y);
  // The pane area runs from the first shown block's top to the lowest
  // shown pane's bottom.
  const double area = p.bottom(p.lastShown()) - p.blockTop(p.firstShown());
  if (!(area > 0)) return false;
  InnerWindowLayout& l = view.doc->layout;
  const auto u = static_cast<size_t>(p.kind(found->upper));
  const auto lo = static_cast<size_t>(p.kind(found->lower));
  if (u >= l.IWHeight.size() || lo >= l.IWHeight.size()) return false;
  // The upper block's new share, title bar included. With an area of 400, a block top of 100 and y
  // 150, r is 0.125; from shares of 0.5 each, d is -0.375 and the panes end at 0.125 and 0.875,
  // their sum unchanged.
  const double r = (y - p.blockTop(found->upper)) / area;
  const double d = r - l.IWHeight[u];
  // The 6 pixels as a share of the background's height, for example 0.01 at 600 pixels.
  const auto least = static_cast<float>(kMinPanePixels / height);
  if (!std::isfinite(d)) return false;
  if (static_cast<float>(l.IWHeight[u] + d) < least) {
    // The upper pane would be too low: hidden, its share to the lower one
    // (its own share kept for a later display-all).
    l.IWVisible[u] = 0;
    l.IWHeight[lo] += l.IWHeight[u];
  } else if (static_cast<float>(l.IWHeight[lo] - d) < least) {
    l.IWHeight[u] += l.IWHeight[lo];
    l.IWVisible[lo] = 0;
  } else {
    l.IWHeight[u] = static_cast<float>(l.IWHeight[u] + d);
    l.IWHeight[lo] = static_cast<float>(l.IWHeight[lo] - d);
  }
  return true;
}

}  // namespace hv
