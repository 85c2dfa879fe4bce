/*
 * Computes the frame from the bottom up and then from the top down. The toolbars and radar are
 * placed first, because their visibility decides how much height is left for the panes. The panes
 * are then stacked in display order, each starting from the box of the one before it, and the date
 * strip goes under the last. storeFrameLayout hands the boxes to the view, where the painters read
 * them.
 */
#include "frame/frame_layout.h"

#include <algorithm>
#include <cmath>

#include "base/variant.h"

namespace hv {

namespace {

// An index outside the vector reads as zero, so a pane with missing data counts as hidden and
// without height.
template <class T>
T at(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

// Positions count from 1 and entry 0 is not used, hence the minus one. An empty order gives -1 and
// the pane loops do not run.
int paneKinds(const InnerWindowLayout& l) {
  return std::min<int>(kIWCount, static_cast<int>(l.IWDisplayOrder.size()) - 1);
}

// Returns 0 for a position or kind out of range; callers skip such a pane, as box 0 belongs to the
// date strip.
int kindAt(const InnerWindowLayout& l, int p) {
  const int k = at(l.IWDisplayOrder, p);
  return k >= 1 && k <= kIWCount ? k : 0;
}

}  // namespace

FrameSwitches frameSwitches(const PPV& ppv) {
  FrameSwitches s;
  s.showRadar = frameSwitchOn(ppv, ppv::ShowRadar);
  s.showDate = frameSwitchOn(ppv, ppv::ShowDate);
  s.showSplitters = frameSwitchOn(ppv, ppv::ShowSplitters);
  s.showTitleBars = frameSwitchOn(ppv, ppv::ShowTitleBars);
  s.leftScale = frameSwitchOn(ppv, ppv::LeftScaleShow);
  s.rightScale = frameSwitchOn(ppv, ppv::RightScaleShow);
  return s;
}

FrameLayout arrangeFrame(const FrameInput& in, const InnerWindowLayout& layout) {
  FrameLayout out;
  const int SW = std::max(0, in.width);
  const int SH = std::max(0, in.height);
  const double heightTwips = SH * in.twipsPerPixel;
  const double widthTwips = SW * in.twipsPerPixel;

  // Bottom toolbars and radar.
  out.toolbarRight = {SW - in.toolbarRightWidth - 4, SH - in.toolbarHeight - 5, in.toolbarRightWidth,
                      in.toolbarHeight, false};
  out.toolbarLeft = {7, out.toolbarRight.top, in.toolbarLeftWidth, in.toolbarHeight, false};
  // At 15 twips per pixel this needs 67 pixels of height, and the radar 224 of width.
  if (heightTwips > 1000) {
    out.toolbarRight.visible = out.toolbarLeft.visible = true;
    if (in.switches.showRadar && widthTwips > 3350) {
      // For a width of 800 and a right toolbar of 100, the right one starts at 696, the radar at
      // 115, and the radar is 573 wide.
      out.toolbarLeft.width = in.toolbarRightWidth;
      const int left = out.toolbarLeft.left + out.toolbarLeft.width + 8;
      // A radar that would be negative wide keeps no width at all.
      out.radar = {left, out.toolbarLeft.top, std::max(0, out.toolbarRight.left - 8 - left), in.toolbarHeight - 1,
                   true};
    }
  }

  // Panes, title bars and date strip.
  const int n = paneKinds(layout);
  // Heights kept free below the panes: R for the toolbars, S for the strip, A a small correction
  // when there is no radar.
  const double R = out.toolbarRight.visible ? 25 : 0;
  const double A = out.radar.visible ? 0 : -2;
  out.stripShown = in.switches.showDate && heightTwips > 2500;
  const double S = out.stripShown ? in.stripHeight : 0;
  FrameBox& strip = out.inner[0];
  strip.left = in.switches.leftScale ? 60 : 8;
  strip.width = SW - 15 - (in.switches.leftScale ? 52 : 0) - (in.switches.rightScale ? 52 : 0);
  strip.height = in.stripHeight;
  const int paneWidth = SW - 15;
  auto visible = [&](int k) { return k > 0 && at(layout.IWVisible, k) != 0; };
  auto share = [&](int k) { return static_cast<double>(at(layout.IWHeight, k)); };

  if (in.switches.showSplitters) {
    // With a height of 600, toolbars, radar and a strip of 16, this gives 600 - 8 - 25 - 16 - 0 -
    // 4 = 547.
    const double a0 = std::floor(SH - 8 - R - S - A - 4);
    const int a = static_cast<int>(std::max<double>(a0, n + 2));
    out.available = a;
    const double adjust = HeightErrorAdjust(layout, static_cast<float>(a));
    for (int p = 1; p <= n; ++p) {
      const int k = kindAt(layout, p);
      if (k == 0) continue;
      FrameBox& pane = out.inner[static_cast<size_t>(k)];
      FrameBox& bar = out.title[static_cast<size_t>(k)];
      bar = {kFramePaneLeft, 0, paneWidth, kFrameTitleBarHeight, false};
      pane.left = kFramePaneLeft;
      pane.width = paneWidth;
      int y = 8;
      if (p > 1) {
        const int q = kindAt(layout, p - 1);
        const FrameBox& above = out.inner[static_cast<size_t>(q)];
        if (!visible(q)) {
          // A hidden pane takes no room, so its successor starts at the same top.
          y = above.top;
        } else {
          y = above.top + above.height;
          // The splitter gap is added when a visible pane still follows, so hidden panes at the
          // end add none.
          for (int r = p; r <= n; ++r) {
            if (visible(kindAt(layout, r))) {
              y += 4;
              break;
            }
          }
        }
        y = std::max(0, y);
      }
      // The gap comes out of the pane's share: half of 547 is floored to 273 and leaves 269.
      int h = visible(k) ? static_cast<int>(std::floor(share(k) * a)) - 4 : 0;
      h = std::max(0, h);
      y = std::min(y, a + 4);
      if (!out.stripShown && k == pane::Price) h += static_cast<int>(std::nearbyint(adjust));
      // At least 35 pixels are needed for a title bar, which leaves the pane 18 or more. A height
      // of 269 becomes a bar of 17 and a pane of 252.
      if (h > 34 && in.switches.showTitleBars && visible(k)) {
        bar.top = y;
        bar.visible = true;
        pane.top = y + kFrameTitleBarHeight;
        pane.height = h - kFrameTitleBarHeight;
      } else {
        pane.top = y;
        pane.height = h;
      }
      pane.visible = visible(k);
    }
  } else {
    const double a0 = std::floor(SH - 8 - R - S - A - 8);
    const int a = static_cast<int>(std::max(a0, 0.0));
    out.available = a;
    const double adjust = HeightErrorAdjust(layout, static_cast<float>(a));
    for (int p = 1; p <= n; ++p) {
      const int k = kindAt(layout, p);
      if (k == 0) continue;
      FrameBox& pane = out.inner[static_cast<size_t>(k)];
      out.title[static_cast<size_t>(k)] = {kFramePaneLeft, 0, paneWidth, kFrameTitleBarHeight, false};
      pane.left = kFramePaneLeft;
      pane.width = paneWidth;
      pane.top = 8;
      if (p > 1) {
        const int q = kindAt(layout, p - 1);
        const FrameBox& above = out.inner[static_cast<size_t>(q)];
        // Without splitters the panes touch, with no gap and no title bar.
        pane.top = above.top + (visible(q) ? above.height : 0);
      }
      int h = static_cast<int>(std::floor(share(k) * a));
      if (k == pane::Price) h += static_cast<int>(std::nearbyint(adjust));
      pane.visible = visible(k);
      pane.height = pane.visible ? h : 0;
    }
  }
  if (out.stripShown) {
    const int m = kindAt(layout, n);
    const FrameBox& last = out.inner[static_cast<size_t>(m)];
    // A hidden last pane still carries the end of the panes above it in its top, so the strip
    // closes up to them.
    strip.top = m == 0 ? 8 : last.top + (visible(m) ? last.height : 0);
    strip.visible = true;
  }
  for (int k = 1; k <= kIWCount; ++k) {
    out.title[static_cast<size_t>(k)].width = out.inner[static_cast<size_t>(k)].width;
    out.title[static_cast<size_t>(k)].left = out.inner[static_cast<size_t>(k)].left;
  }
  return out;
}

void storeFrameLayout(ChartView& view, const FrameLayout& layout) {
  view.IWBox = layout.inner;
  view.TitleBox = layout.title;
  view.RadarBox = layout.radar;
  view.ToolbarLeftBox = layout.toolbarLeft;
  view.ToolbarRightBox = layout.toolbarRight;
}

bool frameSwitchOn(const PPV& ppv, int item) { return ppvFlagSet(ppv[item]); }

}  // namespace hv
