// Where a chart window puts its pictures: the two bottom toolbars and the
// radar along the bottom of the background, and the panes, their title
// bars and the date strip above them. A pure function of the background's
// size, the chart's switches and its pane layout, so that the window only
// applies the result to its widgets.
#pragma once

#include <array>

#include "chart/chart_view.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"

namespace hv {

// A frame switch of the chart's items: on for any non-zero number, or for
// text that reads as True; off for anything else (never an error).
bool frameSwitchOn(const PPV& ppv, int item);

struct FrameSwitches {
  bool showRadar = true;
  bool showDate = true;
  bool showSplitters = true;
  bool showTitleBars = true;
  bool leftScale = false;
  bool rightScale = true;
};

struct FrameInput {
  // The background (the window's client area) in pixels, and the device's
  // twips per pixel (the size tests compare twips).
  int width = 0;
  int height = 0;
  double twipsPerPixel = 15.0;
  FrameSwitches switches;
  // The toolbars as created: the right one's size, and the width the left
  // one had before (kept when there is no radar).
  int toolbarRightWidth = 0;
  int toolbarHeight = 19;
  int toolbarLeftWidth = 0;
  // The date strip's height as the date axis last sized it.
  int stripHeight = 16;
  bool minimised = false;
};

struct FrameLayout {
  FrameBox toolbarLeft, toolbarRight, radar;
  // [0] the date strip, [1..6] the panes by kind; title bars by kind.
  std::array<FrameBox, 7> inner{};
  std::array<FrameBox, 7> title{};
  bool stripShown = false;
  // The height shared out among the panes.
  int available = 0;
};

inline constexpr int kFrameTitleBarHeight = 17;
inline constexpr int kFramePaneLeft = 8;

// The switches as the chart's property vector holds them (items 18, 20-24;
// a flag is on when non-zero, an unreadable one is off).
FrameSwitches frameSwitches(const PPV& ppv);

// Lays the frame out. A minimised window gets the layout unchanged: the
// caller then keeps what it has.
FrameLayout arrangeFrame(const FrameInput& in, const InnerWindowLayout& layout);

// Copies the geometry into the chart's view for the painters.
void storeFrameLayout(ChartView& view, const FrameLayout& layout);

}  // namespace hv
