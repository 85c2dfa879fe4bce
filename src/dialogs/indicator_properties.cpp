/*
 * Describes the indicator dialog as one item table and derives the rest from it: the plain
 * entries, the sample an item redraws and the test for colour items. The default buttons have
 * their own lists of item numbers, which must be kept in step with that table by hand. For
 * drawing, indicatorSampleInput gathers colours and settings from the working copy and the edited
 * values into one structure, which drawIndicatorSample in indicator_samples.cpp reads.
 */
#include "dialogs/indicator_properties.h"

#include <algorithm>
#include <cstring>

namespace hv {

namespace {

using F = ItemForm;
using S = IndicatorSample;

// The captions are in tab order, and kGroups follows the same order with the button for item 110
// added at the end.
constexpr const char* kTabs[kIndicatorTabCount] = {"&Calls", "&Alligator", "&Fractal", "&BL",
                                                   "A&O",    "A&C",        "Tuto&rial", "&General",
                                                   "&Price Bars", "&Volume", "&Hits"};

// Gives each item the EqualsOne reading, so a check box here is on for 1 and not for other
// non-zero values. Items without a sample argument redraw nothing.
constexpr IndicatorItem item(int n, const char* control, ItemForm form, IndicatorSample sample = S::None) {
  return {{n, control, form, SwitchReading::EqualsOne}, sample};
}

// In the order the dialog fills them, tab by tab.
constexpr IndicatorItem kItems[] = {
    item(61, "OVSC", F::Check),
    item(62, "Command6", F::Colour, S::Signals),
    item(63, "Command24", F::Colour, S::Signals),
    item(64, "Command25", F::Colour, S::Signals),
    item(65, "Command31", F::Colour, S::Signals),
    item(66, "Command26", F::FontName, S::Signals),
    item(67, "Command26", F::FontSize, S::Signals),
    item(68, "Command21", F::Colour, S::Alligator),
    item(69, "Command20", F::Colour, S::Alligator),
    item(70, "Command22", F::Colour, S::Alligator),
    item(71, "Command23", F::Colour, S::Alligator),
    item(72, "OVShowFractal", F::Check),
    item(73, "Command1", F::Colour, S::Fractals),
    item(74, "Command3", F::Colour, S::Fractals),
    item(77, "OVLongBLShow", F::Check),
    item(76, "OVMediumBLShow", F::Check),
    item(75, "OVShortBLShow", F::Check),
    item(124, "OVPurpleBLShow", F::Check),
    item(125, "cmdPurpleBLColor", F::Colour, S::BL),
    item(78, "Command5", F::Colour, S::BL),
    item(79, "Command13", F::Colour, S::BL),
    item(80, "Command14", F::Colour, S::BL),
    item(85, "Command9", F::Colour, S::AO),
    item(86, "Command11", F::Colour, S::AO),
    item(87, "Command15", F::Colour, S::AC),
    item(88, "Command10", F::Colour, S::AC),
    item(89, "Command18", F::Colour, S::EO),
    item(90, "Command17", F::Colour, S::EO),
    item(122, "sliderRSILength", F::RsiLength, S::EO),
    item(91, "Command29", F::Colour, S::OHLC),
    item(92, "Command28", F::Colour, S::OHLC),
    item(93, "Command30", F::Colour, S::OHLC),
    item(94, "Command32", F::Colour, S::OHLC),
    item(95, "CHKShowSquat", F::Whole, S::OHLC),
    item(96, "Command34", F::Colour, S::Vol),
    item(100, "ChkShortsInc", F::Check),
    item(101, "chkFInc", F::Check),
    item(102, "ChkBLInc", F::Check),
    item(103, "ChkAOInc", F::Check),
    item(104, "chkACInc", F::Check),
    item(105, "chkZInc", F::Check),
    item(106, "ChkPLVCautiousExitInc", F::Check),
    item(107, "ChkPLCautiousExitInc", F::Check),
    item(108, "ChkPLRConfidentExitInc", F::Check),
    item(110, "Command45", F::Colour, S::PL),
    item(115, "ChkHitsShow", F::Check),
    item(116, "Command40", F::Colour, S::Hits),
    item(117, "Command38", F::Colour, S::Hits),
    item(118, "Command37", F::Colour, S::Hits),
    item(119, "Command39", F::Colour, S::Hits),
};

// Copied from kItems at compile time, so both tables have the same length and order and an index
// into one fits the other. Add or move items in kItems alone.
constexpr auto kEntries = [] {
  std::array<EditedItemEntry, std::size(kItems)> entries{};
  for (size_t i = 0; i < std::size(kItems); ++i) entries[i] = kItems[i].entry;
  return entries;
}();

// Each list below names the items one button saves. A new item in kItems is not saved as a default
// until its number is added to one of them.
constexpr int kCalls[] = {61, 62, 63, 64, 65, 66, 67};
constexpr int kAlligator[] = {68, 69, 70, 71};
constexpr int kFractal[] = {72, 73, 74};
// The order differs from kItems, where 77 comes before 76 and 75, but the same eight items are in
// both.
constexpr int kBL[] = {124, 75, 76, 77, 125, 78, 79, 80};
constexpr int kAO[] = {85, 86};
constexpr int kAC[] = {87, 88};
constexpr int kTutorial[] = {89, 90, 122};
constexpr int kGeneral[] = {100, 101, 102, 103, 104, 105, 106, 107, 108};
constexpr int kPriceBars[] = {91, 92, 93, 94, 95};
constexpr int kVolume[] = {96};
constexpr int kHits[] = {115, 116, 117, 118, 119};
constexpr int kPL[] = {110};

// The position in this table carries no meaning for the lookup, which goes by button name. The
// names are those of this dialog: "Command7" also exists in the chart properties table with other
// items.
constexpr DefaultGroup kGroups[] = {
    {"Command7", kCalls},   {"Command19", kAlligator}, {"Command2", kFractal},   {"Command4", kBL},
    {"Command12", kAO},     {"Command8", kAC},         {"Command16", kTutorial}, {"Command35", kGeneral},
    {"Command27", kPriceBars}, {"Command33", kVolume}, {"Command36", kHits},     {"Command41", kPL},
};

}  // namespace

std::span<const char* const> indicatorTabCaptions() { return kTabs; }
std::span<const IndicatorItem> indicatorItems() { return kItems; }
std::span<const EditedItemEntry> indicatorItemEntries() { return kEntries; }

// None is returned both for an item without a sample and for a number not in the table.
// drawIndicatorSample accepts None and draws nothing, so the result can be passed on unchecked.
IndicatorSample indicatorSampleOf(int n) {
  for (const IndicatorItem& i : kItems)
    if (i.entry.item == n) return i.sample;
  return S::None;
}

std::span<const DefaultGroup> indicatorDefaultGroups() { return kGroups; }

// The comparison is exact and needs a non-null name; an unknown button gives null.
const DefaultGroup* indicatorDefaultGroup(const char* button) {
  for (const DefaultGroup& g : kGroups)
    if (std::strcmp(g.button, button) == 0) return &g;
  return nullptr;
}

// Having a sample is not enough: items 66, 67, 95 and 122 redraw one too but hold a font name, a
// font size, a number and a length, so they give false.
bool isIndicatorColourItem(int n) {
  return std::any_of(std::begin(kItems), std::end(kItems),
                     [n](const IndicatorItem& i) { return i.entry.item == n && i.entry.form == F::Colour; });
}

IndicatorSampleInput indicatorSampleInput(const PPV& copy, const EditedItems& values) {
  IndicatorSampleInput in;
  in.back = copy[ppv::GeneralBackColor];
  // The order is bullish, neutral, bearish, and hits() picks from it by index. These come from the
  // working copy, so the bars under the hit markers do not follow the edited values.
  in.barColours = {copy[ppv::PPVOVOHLCBullish], copy[ppv::PPVOVOHLCNeutral], copy[ppv::PPVOVOHLCBearish]};
  // The colour array is indexed by item number, so it must reach 125, the highest colour item.
  // Slots of other items keep their initial value.
  for (const IndicatorItem& i : kItems)
    if (i.entry.form == F::Colour) in.colour[static_cast<size_t>(i.entry.item)] = values.colour(i.entry.item);
  in.squatFlag = values.whole(ppv::PPVOVOHLCSquatEnabled);
  // Kept as text, since rsi() turns it into a number only when it draws.
  in.rsiLength = values.text(ppv::PPVOVRSILength);
  return in;
}

}  // namespace hv
