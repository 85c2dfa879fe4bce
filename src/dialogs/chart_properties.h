// What the chart properties dialog (ChartProperties) edits: the display
// items of a chart's property vector (18 to 24, 27 to 40, 47 to 49, 51 to
// 57, 59, 60, 120, 121), the "Set as default" buttons that save them to
// section "CHTProperties", and the rules of its four limited text boxes and
// three spinners. The text boxes are free text: a value in range stays as
// typed ("5x" included); Apply hands back and saves its value (Val).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "chart/property_tabs.h"
#include "dialogs/property_items.h"

namespace hv {

std::span<const char* const> chartTabCaptions();

// Every edited item, in the order Apply writes them. Item 40 shares item
// 38's control (the grid colour) and is always handed back equal to it.
std::span<const EditedItemEntry> chartItemEntries();
// Loads every item (EditedItems::load) and gives item 40 item 38's value.
int32_t loadChartItems(EditedItems& values, const PPV& copy);
// The grid colour: items 38 and 40 together.
void setGridColour(EditedItems& values, Colour colour);

std::span<const DefaultGroup> chartDefaultGroups();
const DefaultGroup* chartDefaultGroup(const char* button);

// A limited text box: a text whose value (Val) lies below min or above max
// is replaced; a value in range leaves the text exactly as it stands.
struct LimitRule {
  const char* box;
  int item;
  double min, max;
  const char* below;  // the replacement of a value below min
  const char* above;  // the replacement of a value above max
};
std::span<const LimitRule> limitRules();
const LimitRule* limitRuleOf(const char* box);
// The text that replaces text, or nothing when it stays.
std::optional<std::string> limitReplacement(const LimitRule& rule, const std::string& text);

// A spinner steps its box's value by 1. A wrapping one goes from its lowest
// value to its highest and back; the right margin's does nothing at 0 and
// leaves a value over the top to the box's limit rule.
struct SpinnerRule {
  const char* spinner;
  const char* box;
  double min, max;
  bool wraps;
};
std::span<const SpinnerRule> spinnerRules();
// The box's new text after the down or up arrow, or nothing when the arrow
// does nothing. Numbers are written without a leading blank, fractions kept.
std::optional<std::string> spinDown(const SpinnerRule& rule, const std::string& text);
std::optional<std::string> spinUp(const SpinnerRule& rule, const std::string& text);

}  // namespace hv
