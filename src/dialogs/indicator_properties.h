// What the indicator properties dialog (OVProperties) edits: items 61 to 125
// of a chart's property vector, each by one control, with the sample each
// one redraws and the "Set as default" buttons that save them to section
// "Indicators". The dialog (dialogs/ui) only shows these tables; a chart
// reads the saved keys as the defaults of every chart created later.
#pragma once

#include <span>

#include "chart/property_tabs.h"
#include "dialogs/indicator_samples.h"
#include "dialogs/property_items.h"

namespace hv {

// The tabs of OVTAB, index 0 to 10.
std::span<const char* const> indicatorTabCaptions();

// One edited item: its control and form, and the sample it redraws.
struct IndicatorItem {
  EditedItemEntry entry;
  IndicatorSample sample;
};
// Every edited item, in the order the dialog fills and hands them back.
std::span<const IndicatorItem> indicatorItems();
// The same as plain entries.
std::span<const EditedItemEntry> indicatorItemEntries();
// The sample an item redraws (IndicatorSample::None for check boxes).
IndicatorSample indicatorSampleOf(int item);

// The "Set as default" buttons, tab by tab (Command41, the PL colour's,
// stays disabled).
std::span<const DefaultGroup> indicatorDefaultGroups();
const DefaultGroup* indicatorDefaultGroup(const char* button);

// The items the colour values hold (30).
bool isIndicatorColourItem(int item);

// What the samples draw from: the working copy's back colour (item 47) and
// bar colours (items 91 to 93, for the hit markers' bars) and the dialog's
// edited values (an unshown colour draws black).
IndicatorSampleInput indicatorSampleInput(const PPV& copy, const EditedItems& values);

}  // namespace hv
