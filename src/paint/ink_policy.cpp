/*
 * Fills in the paper policy over the screen defaults and does the two jobs that need a surface:
 * working out the length unit and setting the grid's ink.
 */
#include "paint/ink_policy.h"

#include <cmath>

namespace hv {

InkPolicy InkPolicy::paperPolicy(bool colourPrinting) {
  InkPolicy p;
  p.paper = true;
  p.colour = colourPrinting;
  p.whiteAsBlack = true;
  p.axisInset = 0;
  p.shortTick = 75;
  p.longTick = 150;
  p.labelGap = 200;
  p.ticksFromOuterEnd = true;
  p.noteFontCap = 30;
  p.markFontCap = 10;
  p.hitGlyphFactor = 0.6;
  p.ladderUnitFromText = true;
  p.dottedGreyedEntries = true;
  p.zeroLineColour = 0;
  p.volumeZeroStyle = drawstyle::Dash;
  p.rsiLevelStyle = drawstyle::Dash;
  p.gatorZeroToMargin = false;
  p.rsiDoubled = true;
  return p;
}

double InkPolicy::unitX(const Surface& s) const {
  if (paper) {
    const double twips = std::round(s.WidthTwips());
    return twips > 0 ? s.ScaleWidth() / twips : 0;
  }
  return s.WidthPixels() > 0 ? static_cast<double>(s.ScaleWidth()) / s.WidthPixels() : 0;
}

void InkPolicy::applyGridInk(Surface& s, Colour setting) const {
  if (colour) s.setForeColor(setting);
  // Tests the colour read back from s, so a white that s already had turns black too when colour
  // is off and nothing was set above.
  if (whiteAsBlack && s.ForeColor() == 0xFFFFFF) s.setForeColor(0);
}

}  // namespace hv
