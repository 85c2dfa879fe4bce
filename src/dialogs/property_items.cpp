/*
 * Turns items of the chart's property vector into values a control can hold, and back again. load
 * walks a table of entries and loadItem converts each item into its slot, raising the slot's shown
 * flag only once the conversion has worked. Typed readings, hand-back and default texts test that
 * flag first, so an item that failed to load passes through as the vector holds it until set gives
 * it a value. The free functions keep the RSI length in range, return the edited copy to the chart
 * and write defaults to the settings store.
 */
#include "dialogs/property_items.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "frame/frame_layout.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

bool switchOn(const PPV& copy, int item, SwitchReading reading) {
  switch (reading) {
    case SwitchReading::EqualsOne: return ppvSwitchOn(copy[item]);
    case SwitchReading::LeadingOne: return Val(copy[item]) == 1;
    case SwitchReading::NonZero: return frameSwitchOn(copy, item);
  }
  return false;
}

// A font size a sample box can take.
float checkedFontSize(float size) {
  // Stated as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(size > 0 && size <= kLargestFontSize)) raise(err::InvalidPropertyValue);
  return size;
}

}  // namespace

const EditedItems::Slot& EditedItems::slot(int item) const {
  // Items count from 1: element 0 exists in the array but is refused here.
  if (item < 1 || item > kPPVCount) raise(err::SubscriptOutOfRange);
  return slots_[static_cast<size_t>(item)];
}

EditedItems::Slot& EditedItems::slot(int item) {
  return const_cast<Slot&>(static_cast<const EditedItems*>(this)->slot(item));
}

void EditedItems::loadItem(const PPV& copy, const EditedItemEntry& entry) {
  const Variant& v = copy[entry.item];
  Slot& s = slot(entry.item);
  // Cleared before the conversion, so an item that loaded earlier but now raises ends up unshown.
  s.shown = false;
  switch (entry.form) {
    case ItemForm::Check:
      s.value = int16_t{switchOn(copy, entry.item, entry.reading) ? int16_t{1} : int16_t{0}};
      break;
    case ItemForm::Colour: {
      const int32_t c = CLng(v);
      if (!isValidColour(static_cast<Colour>(c))) raise(err::InvalidPropertyValue);
      s.value = c;
      break;
    }
    case ItemForm::FontName:
      if (CStr(v).empty()) raise(err::InvalidPropertyValue);
      s.value = CStr(v);
      break;
    case ItemForm::FontSize: s.value = checkedFontSize(CSng(v)); break;
    case ItemForm::Number:
    case ItemForm::Text: s.value = CStr(v); break;
    case ItemForm::Option: {
      const int32_t n = CLng(v);
      // No option of that number: none is selected.
      if (n < 1 || n > 3) raise(err::InvalidPropertyValue);
      s.value = n;
      break;
    }
    case ItemForm::Whole: s.value = CLng(v); break;
    case ItemForm::RsiLength: s.value = rsiLengthText(v); break;
  }
  s.shown = true;
}

int32_t EditedItems::load(const PPV& copy, std::span<const EditedItemEntry> entries) {
  int32_t first = 0;
  for (const EditedItemEntry& entry : entries) {
    try {
      loadItem(copy, entry);
    } catch (...) {
      if (first == 0) first = currentErrorNumber();
    }
  }
  return first;
}

void EditedItems::set(int item, Variant value) {
  Slot& s = slot(item);
  s.value = std::move(value);
  s.shown = true;
}

bool EditedItems::checked(int item) const { return shown(item) && CDbl(value(item)) == 1; }
Colour EditedItems::colour(int item) const { return shown(item) ? static_cast<Colour>(CLng(value(item))) : 0; }
std::string EditedItems::text(int item) const { return shown(item) ? CStr(value(item)) : std::string(); }
float EditedItems::size(int item) const { return shown(item) ? CSng(value(item)) : 0.0f; }
int32_t EditedItems::whole(int item) const { return shown(item) ? CLng(value(item)) : 0; }

Variant EditedItems::handBackValue(int item, ItemForm form, const PPV& copy) const {
  if (!shown(item)) return copy[item];
  const Variant& v = value(item);
  switch (form) {
    case ItemForm::Check: return Variant(CInt(v));
    case ItemForm::Colour:
    case ItemForm::Option:
    case ItemForm::Whole: return Variant(CLng(v));
    case ItemForm::FontSize: return Variant(CSng(v));
    case ItemForm::Number: return Variant(Val(v));
    case ItemForm::FontName:
    case ItemForm::Text:
    case ItemForm::RsiLength: return Variant(CStr(v));
  }
  return v;
}

void EditedItems::handBack(PPV& copy, std::span<const EditedItemEntry> entries) const {
  for (const EditedItemEntry& entry : entries) copy[entry.item] = handBackValue(entry.item, entry.form, copy);
}

std::string EditedItems::defaultText(int item, ItemForm form, const PPV& copy) const {
  // The RSI length is saved as the number its text shows.
  if (form == ItemForm::RsiLength && shown(item)) return CStr(Variant(Val(value(item))));
  return CStr(handBackValue(item, form, copy));
}

std::string rsiLengthText(const Variant& item) {
  if (IsNumeric(item)) {
    const double v = CDbl(item);
    // A number already in range keeps its own text, so 14.5 stays "14.5" and is not rounded.
    if (v >= kRsiLengthMin && v <= kRsiLengthMax) return CStr(item);
  }
  const double v = std::isnan(Val(item)) ? 0 : Val(item);
  // The inner clamp comes before the cast because converting a double beyond the range of int is
  // undefined. 2.5 rounds to 2 and becomes 3; 1e12 is cut to 1e9 and becomes 30.
  return std::to_string(std::clamp(static_cast<int>(std::clamp(roundHalfEven(v), -1e9, 1e9)), kRsiLengthMin,
                                   kRsiLengthMax));
}

int rsiSliderValue(const std::string& text) {
  const double v = Val(Variant(text));
  // clamp would let a NaN through to the cast, so it is caught first. "6.5" gives 6 and "7.5"
  // gives 8.
  if (std::isnan(v)) return kRsiLengthMin;
  return static_cast<int>(std::clamp(roundHalfEven(v), double{kRsiLengthMin}, double{kRsiLengthMax}));
}

const EditedItemEntry* findEntry(std::span<const EditedItemEntry> entries, int item) {
  for (const EditedItemEntry& s : entries)
    if (s.item == item) return &s;
  return nullptr;
}

void handBackToChart(ChartApi& chart, PPV& copy) {
  if (chart.isClosed()) return;
  const PPV own = chart.GetPPV();
  // A shorter vector cannot supply the run-time items, so neither the copy nor the chart is
  // touched.
  if (own.count() < kPPVCount) return;
  for (int item : kChartRunTimeItems) copy[item] = own[item];
  chart.PutPPV(copy);
}

void saveDefaults(const DefaultGroup& group, const EditedItems& values, std::span<const EditedItemEntry> entries,
                  const PPV& copy) {
  for (int item : group.items) {
    const PPVSetting* setting = ppvSetting(item);
    const EditedItemEntry* entry = findEntry(entries, item);
    // An item missing from either table stops the group here: the items before it are already
    // written, and the sync below is not reached.
    if (!setting || !entry) raise(err::SubscriptOutOfRange);
    SaveSetting(setting->section, setting->key, values.defaultText(item, entry->form, copy));
  }
  settings().sync();
}

}  // namespace hv
