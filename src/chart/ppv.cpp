/*
 * Ties the item numbers of a chart's property vector to their keys and default texts in the
 * settings store, and converts stored items to numbers, switches, colours and bar numbers.
 * ppvSetting looks items up by binary search, so kSettings must stay sorted by item number;
 * kReadOrder is a separate list with its own order. The switch, flag and colour readers go through
 * ppvNumber and so tolerate damaged text, whereas ppvBar converts strictly and raises.
 */
#include "chart/ppv.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/checked.h"
#include "base/text.h"

namespace hv {

namespace {

constexpr const char* C = kChartSection;
constexpr const char* I = kIndicatorSection;

// In item order. Colour defaults: 65280 green, 255 red, 16711680 (&HFF0000)
// blue, 8421504 (&H808080) grey, 16711935 (&HFF00FF) magenta, 16777215
// (&HFFFFFF) white, 2410753 (&H24C901) mid green.
constexpr std::array kSettings = {
    PPVSetting{18, C, "ShowRadar", "True"},
    PPVSetting{19, C, "RightMargin", "8"},
    PPVSetting{20, C, "ShowDate", "1"},
    PPVSetting{21, C, "ShowSplitters", "1"},
    PPVSetting{22, C, "ShowTitleBars", "0"},
    PPVSetting{23, C, "LeftScaleShow", "0"},
    PPVSetting{24, C, "RightScaleShow", "1"},
    PPVSetting{27, C, "LeftScaleForeColor", "0"},
    PPVSetting{28, C, "RightScaleForeColor", "0"},
    PPVSetting{29, C, "LeftScaleFontName", "Tahoma"},
    PPVSetting{30, C, "RightScaleFontName", "Tahoma"},
    PPVSetting{31, C, "LeftScaleFontSize", "8"},
    PPVSetting{32, C, "RightScaleFontSize", "8"},
    PPVSetting{33, C, "DateForeColor", "0"},
    PPVSetting{34, C, "DateBackColor", "16777215"},
    PPVSetting{35, C, "DateFontName", "Tahoma"},
    PPVSetting{36, C, "DateFontSize", "8"},
    PPVSetting{37, C, "ShowVerticalGrid", "1"},
    PPVSetting{38, C, "ColorVerticalGrid", "8421504"},
    PPVSetting{39, C, "ShowHorizontalGrid", "1"},
    PPVSetting{40, C, "ColorHorizontalGrid", "8421504"},
    PPVSetting{41, C, "ColorDisplay", "1"},
    PPVSetting{47, C, "GeneralBackColor", "16777215"},
    PPVSetting{48, C, "GeneralBackImage", ""},
    PPVSetting{49, C, "GeneralBackshowimage", "0"},
    PPVSetting{51, C, "PPVShowIWTitles", "1"},
    PPVSetting{52, C, "PPVIWTitleColor", ""},
    PPVSetting{53, C, "PPVIWTitleFontName", "Tahoma"},
    PPVSetting{54, C, "PPVIWTitleFontSize", "8"},
    PPVSetting{55, C, "PPVUseThickLines", "1"},
    PPVSetting{56, C, "PPVDoubleGreen", "0"},
    PPVSetting{57, C, "PPVChartThickness", "8"},
    PPVSetting{59, C, "PPVPrintThickness", "16"},
    PPVSetting{60, C, "PPVMainFormat", "2"},
    PPVSetting{61, I, "PPVOVCallsShow", "1"},
    PPVSetting{62, I, "PPVOVCallsLongColor", "65280"},
    PPVSetting{63, I, "PPVOVCallsMOMColor", "0"},
    PPVSetting{64, I, "PPVOVCallsShortColor", "255"},
    PPVSetting{65, I, "PPVOVCallsDisabledColor", "8421504"},
    PPVSetting{66, I, "PPVOVCallsFontName", "Tahoma"},
    PPVSetting{67, I, "PPVOVCallsFontSize", "8"},
    PPVSetting{68, I, "PPVOVAligUI", "65280"},
    PPVSetting{69, I, "PPVOVAligUD", "255"},
    PPVSetting{70, I, "PPVOVAligLI", "65280"},
    PPVSetting{71, I, "PPVOVAligLD", "255"},
    PPVSetting{72, I, "PPVOVFractShow", "1"},
    PPVSetting{73, I, "PPVOVFractUPColor", "65280"},
    PPVSetting{74, I, "PPVOVFractDNColor", "255"},
    PPVSetting{75, I, "PPVOVBLShortShow", "1"},
    PPVSetting{76, I, "PPVOVBLMediumShow", "1"},
    PPVSetting{77, I, "PPVOVBLLongShow", "1"},
    PPVSetting{78, I, "PPVOVBLShortColor", "65280"},
    PPVSetting{79, I, "PPVOVBLMediumColor", "255"},
    PPVSetting{80, I, "PPVOVBLLongColor", "16711680"},
    PPVSetting{85, I, "PPVOVAOIncColor", "65280"},
    PPVSetting{86, I, "PPVOVAODecColor", "255"},
    PPVSetting{87, I, "PPVOVACIncColor", "65280"},
    PPVSetting{88, I, "PPVOVACDecColor", "255"},
    PPVSetting{89, I, "PPVOVEOBeforeColor", "65280"},
    PPVSetting{90, I, "PPVOVEOAfterColor", "16711680"},
    PPVSetting{91, I, "PPVOVOHLCBullish", "65280"},
    PPVSetting{92, I, "PPVOVOHLCNeutral", "8421504"},
    PPVSetting{93, I, "PPVOVOHLCBearish", "255"},
    PPVSetting{94, I, "PPVOVOHLCSquatColor", "16711680"},
    PPVSetting{95, I, "PPVOVOHLCSquatEnabled", "1"},
    PPVSetting{96, I, "PPVOVVolColor", "16711680"},
    PPVSetting{100, I, "PPVOVShortsInc", "1"},
    PPVSetting{101, I, "PPVOVFInc", "1"},
    PPVSetting{102, I, "PPVOVBLInc", "1"},
    PPVSetting{103, I, "PPVOVAOInc", "1"},
    PPVSetting{104, I, "PPVOVACInc", "1"},
    PPVSetting{105, I, "PPVOVZInc", "1"},
    PPVSetting{106, I, "PPVOVPLVCautiousExitInc", "0"},
    PPVSetting{107, I, "PPVOVPLCautiousExitInc", "0"},
    PPVSetting{108, I, "PPVOVPLRConfidentExitInc", "0"},
    PPVSetting{110, I, "PPVOVPLColor", "16711680"},
    PPVSetting{115, I, "PPVOVHitsShow", "1"},
    PPVSetting{116, I, "PPVOVHitsLEntryCol", "2410753"},
    PPVSetting{117, I, "PPVOVHitsLExitCol", "16711680"},
    PPVSetting{118, I, "PPVOVHitsSEntryCol", "255"},
    PPVSetting{119, I, "PPVOVHitsSExitCol", "16711935"},
    PPVSetting{120, C, "RT_UpdateSec", "32"},
    PPVSetting{121, C, "RT_UseQCollector", "0"},
    PPVSetting{122, I, "PPVOVRSILength", "9"},
    PPVSetting{124, I, "PPVOVBLPurpleShow", "1"},
    PPVSetting{125, I, "PPVOVBLPurpleColor", "16711935"},
};

// The order matters: 27 must come before 52, whose default is the value just read for 27. A
// setting added to kSettings needs an entry here as well, or it is not part of the order a new
// chart reads.
constexpr std::array kReadOrder = {
    // "CHTProperties"
    47, 48, 49, 20, 39, 21, 22, 120, 121, 23, 24, 27, 28, 29, 30, 31, 32, 18, 19, 41, 33, 34, 35, 36, 37, 39, 38, 40,
    51, 52, 53, 54, 55, 56, 57, 59, 60,
    // "Indicators"
    61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 124, 75, 76, 77, 125, 78, 79, 80, 85, 86, 87, 88, 89, 90,
    91, 92, 93, 94, 95, 96, 100, 101, 102, 103, 104, 105, 106, 107, 108, 110, 115, 116, 117, 118, 119, 122};

}  // namespace

const PPVSetting* ppvSetting(int item) {
  // Finds the first entry whose number is not below item, which need not be the item itself: 25
  // lands on the entry for 27 and 126 on the end, and both give nullptr.
  auto it = std::lower_bound(kSettings.begin(), kSettings.end(), item,
                             [](const PPVSetting& s, int i) { return s.item < i; });
  return it != kSettings.end() && it->item == item ? &*it : nullptr;
}

// Both spans view constant tables that last as long as the program, so callers may keep them.
std::span<const PPVSetting> ppvSettings() { return kSettings; }
std::span<const int> ppvReadOrder() { return kReadOrder; }

double ppvNumber(const Variant& item) {
  // Text is kept away from CDbl, which raises for text that is no number; ppvBar relies on that,
  // but this reader must not raise.
  if (item.isString()) return leadingDecimalNumber(item.str());
  if (item.isEmpty()) return 0;
  return CDbl(item);
}

// A Boolean True counts as -1 and is therefore off here, though ppvFlagSet takes it as set; a
// value of 2 is treated the same way.
bool ppvSwitchOn(const Variant& item) { return ppvNumber(item) == 1.0; }

bool ppvFlagSet(const Variant& item) {
  if (item.isString()) {
    const std::string_view t = trimView(item.str());
    // ppvNumber reads both words as 0, so without this test ShowRadar, whose default is the text
    // "True", would count as not set.
    if (iequals(t, "True")) return true;
    if (iequals(t, "False")) return false;
  }
  return ppvNumber(item) != 0;
}

int32_t ppvColour(const Variant& item) {
  const double v = ppvNumber(item);
  // Must come before the clamp, which passes a NaN through unchanged.
  if (std::isnan(v)) return 0;
  // Clamping first keeps the value inside what a 32-bit result can hold: "3000000000" becomes
  // 2147483647 instead of overflowing.
  return roundToLong(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
}

int ppvBar(const Variant& item, int numBars) {
  // With no bars the range 1..numBars is empty and there is no valid number to clamp to.
  if (numBars < 1) raise(err::SubscriptOutOfRange);
  const double v = CDbl(item);
  // A NaN fails both comparisons below and would reach the rounding unclamped.
  if (std::isnan(v)) raise(err::Overflow);
  // Far-off values need no conversion to know where they clamp.
  if (v <= 1) return 1;
  // From here on the value lies strictly between 1 and numBars, so rounding cannot leave the
  // range. With 10 bars, 250 gives 10, 9.6 gives 10, 2.5 gives 2 and 1.4 gives 1.
  if (v >= numBars) return numBars;
  return roundToLong(v);
}

}  // namespace hv
