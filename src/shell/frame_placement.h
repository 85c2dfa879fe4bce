// The frame window's placement as the settings keep it: section
// "MainProperties", keys "Left", "Top", "Width", "Height" in twips (the text
// of a single-precision number) and "WindowState" (0 normal, 1 minimised,
// 2 maximised).
#pragma once

#include <vector>

namespace hv {

// A rectangle in twips.
struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

enum : int { kWindowNormal = 0, kWindowMinimised = 1, kWindowMaximised = 2 };

struct FramePlacement {
  TwipsRect rect;     // the normal-state placement
  int windowState = kWindowMaximised;
};

// The frame never gets narrower than this in the normal state.
inline constexpr double kFrameMinWidthTwips = 3645;

// Reads the placement with its defaults: two thirds of the primary screen
// in each direction, centred; maximised. A stored minimised state reads as
// normal. A placement that would leave the frame's title bar on no screen
// (screens: the available areas of every screen, primary first), that has
// no size, or that is larger than any window can be, restores the default
// rectangle instead.
FramePlacement readFramePlacement(const std::vector<TwipsRect>& screens);

// Saves the state; in the normal state also the rectangle. Saves the two
// tool modes as "CrossHairsButtonState" and "ZoomButtonActiveState" ("0" or
// "-1").
void saveFramePlacement(const FramePlacement& placement, bool crossHairMode, bool zoomBoxMode);

// True when the title-bar band of rect shows on one of the screens.
bool placementVisible(const TwipsRect& rect, const std::vector<TwipsRect>& screens);

}  // namespace hv
