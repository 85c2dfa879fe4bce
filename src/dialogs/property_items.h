// The values a property dialog edits: one per item of the chart's property
// vector, in the form its control holds it. Both property dialogs load them
// from their working copy of the vector, let the user change them, hand the
// shown ones back into the copy and write them as defaults.
//
// Each item is loaded on its own: an item its control cannot show (a colour
// that is no number, a price form outside 1 to 3) stays unshown, and an
// unshown item is handed back exactly as it came, so a bad item never drags
// the items after it to a control's design value. An item becomes shown when
// the user sets it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/variant.h"
#include "chart/ppv.h"
#include "data/chart_api.h"
#include "platform/surface.h"

namespace hv {

enum class ItemForm {
  Check,     // a check box: handed back as the 16-bit integer 0 or 1
  Colour,    // a colour value: 32-bit integer (error 380 for no colour)
  FontName,  // text (error 380 when empty)
  FontSize,  // single precision, in (0, 2160]
  Number,    // a text box whose value (Val) is handed back and saved as a number
  Text,      // text handed back as it stands (the background picture's path)
  Option,    // the selected option button 1 to 3, 32-bit integer
  Whole,     // a 32-bit value kept apart from its check box (the squat flag)
  RsiLength  // the RSI length's text (3 to 30), handed back as text
};

// How the chart reads a switch, so that a check box is ticked exactly when
// the chart shows the thing: equal to 1 (ppvSwitchOn); a text whose leading
// number is 1 (the thick-lines switch); or any value other than 0 and the
// text "True" (the frame's switches, the grids, the picture).
enum class SwitchReading { EqualsOne, LeadingOne, NonZero };

struct EditedItemEntry {
  int item;
  const char* control;  // the control's documented name
  ItemForm form;
  SwitchReading reading = SwitchReading::EqualsOne;
};

// The largest font size a sample box takes, in points (sizes run above 0 up
// to it).
inline constexpr float kLargestFontSize = 2160;

// The RSI length the slider offers.
inline constexpr int kRsiLengthMin = 3;
inline constexpr int kRsiLengthMax = 30;

class EditedItems {
 public:
  // Reads every item of entries from the copy. Returns the number of the first
  // error met (0 when every item was shown); the items after it are read
  // all the same.
  int32_t load(const PPV& copy, std::span<const EditedItemEntry> entries);
  // Reads one item; raises the error that keeps it from being shown.
  void loadItem(const PPV& copy, const EditedItemEntry& entry);

  // The user's value: the item becomes shown.
  void set(int item, Variant value);
  bool shown(int item) const { return slot(item).shown; }
  const Variant& value(int item) const { return slot(item).value; }

  // Typed readings of a shown item; an unshown one reads as its design value
  // (unticked, black, empty, 0).
  bool checked(int item) const;
  Colour colour(int item) const;
  std::string text(int item) const;
  float size(int item) const;
  int32_t whole(int item) const;

  // The item as the dialog hands it back: the shown value in its form, else
  // the copy's item unchanged.
  Variant handBackValue(int item, ItemForm form, const PPV& copy) const;
  // Writes every item of entries into the copy (handBackValue).
  void handBack(PPV& copy, std::span<const EditedItemEntry> entries) const;
  // The text a "Set as default" button writes for the item: numbers in
  // decimal, texts as they are; an unshown item as the copy holds it.
  std::string defaultText(int item, ItemForm form, const PPV& copy) const;

 private:
  struct Slot {
    bool shown = false;
    Variant value;
  };
  const Slot& slot(int item) const;
  Slot& slot(int item);
  std::array<Slot, kPPVCount + 1> slots_{};
};

// The RSI length as the dialog shows it: the item's text when it is a number
// from 3 to 30, else the nearest of them to its value (a text that is no
// number counts as 0), so that the sample never divides by 0.
std::string rsiLengthText(const Variant& item);
// The slider's position for the text: its whole-number value (halves to
// even), kept within 3 to 30.
int rsiSliderValue(const std::string& text);

// One "Set as default" button: its name and the items it writes, in order.
struct DefaultGroup {
  const char* button;
  std::span<const int> items;
};
// Writes each item's default text (EditedItems::defaultText) under its key
// (chart/ppv.h) in the section, in the group's order, and syncs the store.
void saveDefaults(const DefaultGroup& group, const EditedItems& values, std::span<const EditedItemEntry> entries,
                  const PPV& copy);

// The entry of an item in a table, or nullptr.
const EditedItemEntry* findEntry(std::span<const EditedItemEntry> entries, int item);

// The chart's run-time items that a dialog takes fresh from the chart just
// before it hands its copy back: the visible range, the pane count and the
// bars shown first (a reload while the dialog is open changes them).
inline constexpr int kChartRunTimeItems[] = {ppv::FirstVisibleBar, ppv::LastVisibleBar, ppv::PaneKindCount,
                                             ppv::BarsShownFirst};
// Hands the copy to the chart (PutPPV) with the chart's own run-time items
// in it; the copy keeps them. A chart that has gone takes nothing.
void handBackToChart(ChartApi& chart, PPV& copy);

}  // namespace hv
