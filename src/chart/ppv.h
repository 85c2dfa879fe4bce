// A chart's property vector: 125 tagged values, items 1 to 125. Items 1 to
// 17 mean what the same items of a load request mean; items 18 to 125 are the
// chart's and its indicators' settings and a few run-time values. The item
// numbers are fixed: every part of the chart reads its settings by number.
//
// Items read from the settings store hold the stored text; items handed back
// by a property dialog hold the dialog's values. Readers convert an item at
// the point of use (CDbl, CLng, CBool, CStr, or ppvSwitchOn below).
#pragma once

#include <span>
#include <string>

#include "base/item_array.h"
#include "base/load_request.h"

namespace hv {

using PPV = ItemArray;
inline constexpr int kPPVCount = 125;

// Item numbers. Items 1 to 17 are the load request's (lr::); the settings
// items carry the name of their settings key.
namespace ppv {
inline constexpr int DataSource = lr::DataSource;
inline constexpr int SecurityName = lr::SecurityName;
inline constexpr int Symbol = lr::Symbol;
inline constexpr int Folder = lr::Folder;
inline constexpr int FileName = lr::FileName;
inline constexpr int BarsToLoad = lr::BarsToLoad;
inline constexpr int FirstDate = lr::FirstDate;
inline constexpr int LastDate = lr::LastDate;
inline constexpr int Period = lr::Period;
inline constexpr int Expiry = lr::Expiry;
inline constexpr int PeriodsPerBar = lr::PeriodsPerBar;
inline constexpr int ListText1 = lr::ListText1;
inline constexpr int ListText2 = lr::ListText2;
inline constexpr int PriceDivisor = lr::PriceDivisor;
inline constexpr int NonDecimal = lr::NonDecimal;

// "CHTProperties"
inline constexpr int ShowRadar = 18;            // truth value; default the text "True"
inline constexpr int RightMargin = 19;          // empty bar slots right of the last visible bar
inline constexpr int ShowDate = 20;
inline constexpr int ShowSplitters = 21;
inline constexpr int ShowTitleBars = 22;
inline constexpr int LeftScaleShow = 23;
inline constexpr int RightScaleShow = 24;
inline constexpr int LeftScaleForeColor = 27;
inline constexpr int RightScaleForeColor = 28;
inline constexpr int LeftScaleFontName = 29;
inline constexpr int RightScaleFontName = 30;
inline constexpr int LeftScaleFontSize = 31;
inline constexpr int RightScaleFontSize = 32;
inline constexpr int DateForeColor = 33;
inline constexpr int DateBackColor = 34;
inline constexpr int DateFontName = 35;
inline constexpr int DateFontSize = 36;
inline constexpr int ShowVerticalGrid = 37;     // normalised to the number 1 when true
inline constexpr int ColorVerticalGrid = 38;
inline constexpr int ShowHorizontalGrid = 39;   // normalised to the number 1 when true
inline constexpr int ColorHorizontalGrid = 40;
inline constexpr int ColorDisplay = 41;         // read and kept; nothing uses it
inline constexpr int FirstVisibleBar = 42;      // run time; may hold a fraction
inline constexpr int LastVisibleBar = 45;       // run time; may hold a fraction
inline constexpr int PaneKindCount = 46;        // run time: 6
inline constexpr int GeneralBackColor = 47;
inline constexpr int GeneralBackImage = 48;     // picture path; default the program folder's hvtheme.gif
inline constexpr int GeneralBackshowimage = 49;
inline constexpr int BarsShownFirst = lr::BarsShownFirst;  // 50: 0 or empty shows all bars
inline constexpr int PPVShowIWTitles = 51;
inline constexpr int PPVIWTitleColor = 52;      // default: item 27 as just read
inline constexpr int PPVIWTitleFontName = 53;
inline constexpr int PPVIWTitleFontSize = 54;
inline constexpr int PPVUseThickLines = 55;
inline constexpr int PPVDoubleGreen = 56;
inline constexpr int PPVChartThickness = 57;
inline constexpr int PPVPrintThickness = 59;
inline constexpr int PPVMainFormat = 60;        // 1 line, 2 bars, 3 candlesticks

// "Indicators"
inline constexpr int PPVOVCallsShow = 61;
inline constexpr int PPVOVCallsLongColor = 62;
inline constexpr int PPVOVCallsMOMColor = 63;
inline constexpr int PPVOVCallsShortColor = 64;
inline constexpr int PPVOVCallsDisabledColor = 65;
inline constexpr int PPVOVCallsFontName = 66;
inline constexpr int PPVOVCallsFontSize = 67;
inline constexpr int PPVOVAligUI = 68;
inline constexpr int PPVOVAligUD = 69;
inline constexpr int PPVOVAligLI = 70;
inline constexpr int PPVOVAligLD = 71;
inline constexpr int PPVOVFractShow = 72;
inline constexpr int PPVOVFractUPColor = 73;
inline constexpr int PPVOVFractDNColor = 74;
inline constexpr int PPVOVBLShortShow = 75;     // Lips
inline constexpr int PPVOVBLMediumShow = 76;    // Teeth
inline constexpr int PPVOVBLLongShow = 77;      // Jaw
inline constexpr int PPVOVBLShortColor = 78;
inline constexpr int PPVOVBLMediumColor = 79;
inline constexpr int PPVOVBLLongColor = 80;
inline constexpr int PPVOVAOIncColor = 85;
inline constexpr int PPVOVAODecColor = 86;
inline constexpr int PPVOVACIncColor = 87;
inline constexpr int PPVOVACDecColor = 88;
inline constexpr int PPVOVEOBeforeColor = 89;   // the RSI pane's 80 and 20 lines
inline constexpr int PPVOVEOAfterColor = 90;    // the RSI line
inline constexpr int PPVOVOHLCBullish = 91;
inline constexpr int PPVOVOHLCNeutral = 92;
inline constexpr int PPVOVOHLCBearish = 93;
inline constexpr int PPVOVOHLCSquatColor = 94;
inline constexpr int PPVOVOHLCSquatEnabled = 95;
inline constexpr int PPVOVVolColor = 96;
inline constexpr int PPVOVShortsInc = 100;
inline constexpr int PPVOVFInc = 101;
inline constexpr int PPVOVBLInc = 102;
inline constexpr int PPVOVAOInc = 103;
inline constexpr int PPVOVACInc = 104;
inline constexpr int PPVOVZInc = 105;
inline constexpr int PPVOVPLVCautiousExitInc = 106;
inline constexpr int PPVOVPLCautiousExitInc = 107;
inline constexpr int PPVOVPLRConfidentExitInc = 108;
inline constexpr int PPVOVPLColor = 110;        // the indicator dialog's preview only
inline constexpr int PPVOVHitsShow = 115;
inline constexpr int PPVOVHitsLEntryCol = 116;
inline constexpr int PPVOVHitsLExitCol = 117;
inline constexpr int PPVOVHitsSEntryCol = 118;
inline constexpr int PPVOVHitsSExitCol = 119;
inline constexpr int RT_UpdateSec = 120;        // "CHTProperties": seconds between data-file checks
inline constexpr int RT_UseQCollector = 121;    // "CHTProperties"
inline constexpr int PPVOVRSILength = 122;
inline constexpr int PPVOVBLPurpleShow = 124;   // read only in private tutorial mode, else 0
inline constexpr int PPVOVBLPurpleColor = 125;
}  // namespace ppv

// One item kept in the settings store: its section ("CHTProperties" or
// "Indicators"), key and default text. Colours are held as decimal digits
// (&HFFFFFF as "16777215"). Items 48 and 52 have a default computed when the
// chart reads them (defaultText is empty): see InitChartDefaultProperties.
struct PPVSetting {
  int item;
  const char* section;
  const char* key;
  const char* defaultText;
};

inline constexpr const char* kChartSection = "CHTProperties";
inline constexpr const char* kIndicatorSection = "Indicators";

// The setting of an item, or nullptr for an item that is not kept.
const PPVSetting* ppvSetting(int item);
// Every kept item, in item order.
std::span<const PPVSetting> ppvSettings();
// The order in which a new chart reads its items (39 appears twice: it is
// read again after 37 and normalised like it; 124 only in private tutorial
// mode).
std::span<const int> ppvReadOrder();

// The numeric value of an item, as every switch and colour is read: a
// number as it stands (True is -1), text by its leading decimal number
// ("65280abc" is 65280; "&H1", "True" and "" are 0), empty 0. Never raises,
// so a damaged setting reads as a value instead of failing every use.
double ppvNumber(const Variant& item);
// A switch item is on only when its numeric value is 1 ("1", "1abc", 1.0;
// not "&H1", "True" or 2).
bool ppvSwitchOn(const Variant& item);
// A switch that the frame and the painters read as set when non-zero: the
// numeric value, with the texts "True" and "False" read as truth values.
bool ppvFlagSet(const Variant& item);
// A colour item: its numeric value rounded to a whole number (halves to
// even), held within 32 bits.
int32_t ppvColour(const Variant& item);

// The bar number an item holds (the first or last visible bar, items 42 and
// 45, which may hold fractions): rounded to the nearest whole number, halves
// to the even one, and kept within 1..numBars. The recalculation, the
// fractals and the signal engine all take their bar numbers from here.
// Raises error 13 for text that is no number, 9 when numBars < 1.
int ppvBar(const Variant& item, int numBars);

}  // namespace hv
