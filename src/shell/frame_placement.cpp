#include "shell/frame_placement.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "platform/settings_store.h"
#include "shell/twips.h"

namespace hv {

namespace {

constexpr const char* kSection = "MainProperties";

// A stored size or position, read back as a single-precision number; text
// that is no finite number reads as the default.
double readSingle(const char* key, double def) {
  const double v = static_cast<float>(GetSettingNumber(kSection, key, def));
  return std::isfinite(v) ? v : def;
}

TwipsRect defaultRect(const TwipsRect& screen) {
  TwipsRect r;
  r.width = screen.width * 2 / 3;
  r.height = screen.height * 2 / 3;
  r.left = screen.left + screen.width / 2 - r.width / 2;
  r.top = screen.top + screen.height / 2 - r.height / 2;
  return r;
}

// The largest size and distance from the origin a window can have: the
// window system's limit of 16777215 pixels. Beyond it a stored value would
// not even fit the window system's integers.
constexpr double kMaxTwips = 16777215.0 * kTwipsPerPixel;

bool placementFits(const TwipsRect& r) {
  return r.width <= kMaxTwips && r.height <= kMaxTwips && std::abs(r.left) <= kMaxTwips &&
         std::abs(r.top) <= kMaxTwips;
}

}  // namespace

bool placementVisible(const TwipsRect& rect, const std::vector<TwipsRect>& screens) {
  // At least 100 by 15 pixels of the title bar's band must show on a screen,
  // so that the user can reach it to move the window.
  constexpr double kBand = 450, kMinWide = 1500, kMinHigh = 225;
  for (const auto& s : screens) {
    const double w = std::min(rect.left + rect.width, s.left + s.width) - std::max(rect.left, s.left);
    const double h = std::min(rect.top + kBand, s.top + s.height) - std::max(rect.top, s.top);
    if (w >= kMinWide && h >= kMinHigh) return true;
  }
  return false;
}

FramePlacement readFramePlacement(const std::vector<TwipsRect>& screens) {
  const TwipsRect primary = screens.empty() ? TwipsRect{0, 0, pixelsToTwips(1024), pixelsToTwips(768)} : screens.front();
  FramePlacement p;
  // Each default is computed from the values already restored, in this order.
  p.rect.width = readSingle("Width", primary.width * 2 / 3);
  p.rect.height = readSingle("Height", primary.height * 2 / 3);
  p.rect.left = readSingle("Left", primary.width / 2 - p.rect.width / 2);
  p.rect.top = readSingle("Top", primary.height / 2 - p.rect.height / 2);
  if (p.rect.width <= 0 || p.rect.height <= 0 || !placementFits(p.rect) ||
      !placementVisible(p.rect, screens.empty() ? std::vector{primary} : screens))
    p.rect = defaultRect(primary);
  p.rect.width = std::max(p.rect.width, kFrameMinWidthTwips);

  const double state = GetSettingNumber(kSection, "WindowState", kWindowMaximised);
  p.windowState = state == static_cast<double>(kWindowMaximised) ? kWindowMaximised : kWindowNormal;
  return p;
}

void saveFramePlacement(const FramePlacement& p, bool crossHairMode, bool zoomBoxMode) {
  SaveSetting(kSection, "WindowState", std::to_string(p.windowState));
  if (p.windowState == kWindowNormal) {
    SaveSetting(kSection, "Left", formatGeneralSingle(static_cast<float>(p.rect.left)));
    SaveSetting(kSection, "Top", formatGeneralSingle(static_cast<float>(p.rect.top)));
    SaveSetting(kSection, "Width", formatGeneralSingle(static_cast<float>(p.rect.width)));
    SaveSetting(kSection, "Height", formatGeneralSingle(static_cast<float>(p.rect.height)));
  }
  SaveSetting(kSection, "CrossHairsButtonState", crossHairMode ? "-1" : "0");
  SaveSetting(kSection, "ZoomButtonActiveState", zoomBoxMode ? "-1" : "0");
}

}  // namespace hv
