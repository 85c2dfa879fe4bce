// Window geometry settings are stored in twips (1/1440 inch), as the program
// always stored them; the screen works in pixels. At the usual 96 pixels per
// inch one pixel is 15 twips, and the program keeps that ratio everywhere.
#pragma once

#include <cmath>

namespace hv {

inline constexpr double kTwipsPerPixel = 15.0;

inline double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
// Rounded to the nearest pixel (halves away from zero).
inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

}  // namespace hv
