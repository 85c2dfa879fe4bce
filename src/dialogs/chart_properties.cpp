/*
 * Holds the chart properties dialog's fixed tables and the small text rules that work on them.
 * Loading runs the item table through EditedItems and then makes the two grid colours equal. A
 * box's text goes through limitReplacement or the two spin functions, which read it as a number
 * and hand back a new text, or nothing when the box should stay as it is. The functions keep no
 * state: lookups return pointers or spans into constant tables, which stay valid for the whole
 * run.
 */
#include "dialogs/chart_properties.h"

#include <cstring>

namespace hv {

namespace {

using F = ItemForm;
using R = SwitchReading;

// An ampersand marks the next letter as the tab's access key. A caption removed without lowering
// kChartTabCount still compiles and leaves a null pointer at the end of the array.
constexpr const char* kTabs[kChartTabCount] = {"&General", "&Background", "&Date",   "G&rid",
                                               "&Y-Axis ", "Lines ",      "Realtime"};

// In the order Apply writes them. The frame's switches, the grids and the
// picture switch are on for any value but 0; the thick-lines switch for a
// leading 1; the others for 1.
constexpr EditedItemEntry kEntries[] = {
    {22, "CPShowTitleBars", F::Check, R::NonZero},
    {21, "CPShowSplitters", F::Check, R::NonZero},
    {18, "CPShowRadarChart", F::Check, R::NonZero},
    {19, "CPRightMargin", F::Number},
    {60, "OptionMainChartFormat", F::Option},
    {20, "CPShowDate", F::Check, R::NonZero},
    {33, "CPDatePic", F::Colour},
    {34, "CPDatePic", F::Colour},
    {35, "CPDatePic", F::FontName},
    {36, "CPDatePic", F::FontSize},
    {37, "CPShowVerticalGrid", F::Check, R::NonZero},
    {39, "CPShowHorizontalGrid", F::Check, R::NonZero},
    {38, "CPGridPic", F::Colour},
    {40, "CPGridPic", F::Colour},
    {23, "CPShowLeft", F::Check, R::NonZero},
    {24, "CPShowRight", F::Check, R::NonZero},
    {27, "CPLeftPic", F::Colour},
    {28, "CPRightPic", F::Colour},
    {29, "CPLeftPic", F::FontName},
    {30, "CPRightPic", F::FontName},
    {31, "CPLeftPic", F::FontSize},
    {32, "CPRightPic", F::FontSize},
    {47, "CPBackColorPic", F::Colour},
    {48, "Command13", F::Text},
    {49, "CPShowImage", F::Check, R::NonZero},
    {51, "CPShowTitles", F::Check},
    {52, "CPBackColorPic", F::Colour},
    {53, "CPBackColorPic", F::FontName},
    {54, "CPBackColorPic", F::FontSize},
    {55, "chkUseThickLines", F::Check, R::LeadingOne},
    {56, "chkDoubleGreen", F::Check},
    {57, "txtChartThickness", F::Number},
    {59, "txtPrintThickness", F::Number},
    {120, "txtUpdateSeconds", F::Number},
    {121, "chkUseQCollectorEvents", F::Check},
};

// Item numbers saved by one button each. Item 19 stands both here and in kDate, so either button
// saves the right margin.
constexpr int kGeneral[] = {22, 21, 18, 19, 60};
constexpr int kBackground[] = {47, 48, 49, 51, 52, 53, 54};
constexpr int kDate[] = {19, 33, 34, 35, 36};  // the right margin, never ShowDate
constexpr int kGrid[] = {37, 39, 38, 40};
constexpr int kYAxis[] = {23, 24, 27, 28, 29, 30, 31, 32};
constexpr int kLines[] = {55, 56, 57, 59};
constexpr int kRealtime[] = {120, 121};

constexpr DefaultGroup kGroups[] = {
    {"Command7", kGeneral}, {"Command14", kBackground}, {"Command2", kDate},      {"Command4", kGrid},
    {"Command12", kYAxis},  {"Command16", kLines},      {"Command23", kRealtime},
};

// The replacement texts are separate from the bounds: a right margin of 100001 becomes "0", not
// "100000", while a chart thickness of 101 becomes "100".
constexpr LimitRule kLimits[] = {
    {"CPRightMargin", 19, 0, 100000, "0", "0"},
    {"txtChartThickness", 57, 1, 100, "1", "100"},
    {"txtPrintThickness", 59, 1, 999, "1", "999"},
    {"txtUpdateSeconds", 120, 0, 999, "0", "999"},
};

// The bounds repeat those of kLimits for the same boxes, so change both together. The first
// spinner's maximum has no effect in spinUp, since it does not wrap.
constexpr SpinnerRule kSpinners[] = {
    {"UpDown1", "CPRightMargin", 0, 100000, false},
    {"UpDown2", "txtChartThickness", 1, 100, true},
    {"UpDown3", "txtPrintThickness", 1, 999, true},
};

std::string numberText(double v) { return CStr(Variant(v)); }
// Val reads the leading number and ignores what follows, so "5x" counts as 5 and a text without a
// leading number as 0.
double valueOf(const std::string& text) { return Val(Variant(text)); }

}  // namespace

std::span<const char* const> chartTabCaptions() { return kTabs; }
std::span<const EditedItemEntry> chartItemEntries() { return kEntries; }

// The load's error code is returned unchanged, and the grid colours are matched whether or not it
// reports an error. When item 38 is not shown, item 40 keeps what the load gave it.
int32_t loadChartItems(EditedItems& values, const PPV& copy) {
  const int32_t error = values.load(copy, kEntries);
  // One control shows both grid colours: the vertical grid's.
  if (values.shown(ppv::ColorVerticalGrid)) values.set(ppv::ColorHorizontalGrid, values.value(ppv::ColorVerticalGrid));
  return error;
}

void setGridColour(EditedItems& values, Colour colour) {
  values.set(ppv::ColorVerticalGrid, static_cast<int32_t>(colour));
  values.set(ppv::ColorHorizontalGrid, static_cast<int32_t>(colour));
}

std::span<const DefaultGroup> chartDefaultGroups() { return kGroups; }

// The name must match exactly, case included, and must not be null because strcmp reads it. An
// unknown button gives null.
const DefaultGroup* chartDefaultGroup(const char* button) {
  for (const DefaultGroup& g : kGroups)
    if (std::strcmp(g.button, button) == 0) return &g;
  return nullptr;
}

std::span<const LimitRule> limitRules() { return kLimits; }

const LimitRule* limitRuleOf(const char* box) {
  for (const LimitRule& r : kLimits)
    if (std::strcmp(r.box, box) == 0) return &r;
  return nullptr;
}

// Both comparisons are strict, so the bounds themselves are allowed. For the chart thickness "0"
// gives "1", "250" gives "100", and "100" stays.
std::optional<std::string> limitReplacement(const LimitRule& rule, const std::string& text) {
  const double v = valueOf(text);
  if (v < rule.min) return std::string(rule.below);
  if (v > rule.max) return std::string(rule.above);
  return std::nullopt;
}

std::span<const SpinnerRule> spinnerRules() { return kSpinners; }

std::optional<std::string> spinDown(const SpinnerRule& rule, const std::string& text) {
  const double v = valueOf(text);
  // Without wrapping the arrow stops at the minimum: at 0 the right margin returns nothing and the
  // box is left alone.
  if (!rule.wraps) return v > rule.min ? std::optional(numberText(v - 1)) : std::nullopt;
  // A value at or under the minimum jumps to the maximum, so a chart thickness of 1 becomes "100".
  return v <= rule.min ? numberText(rule.max) : numberText(v - 1);
}

std::optional<std::string> spinUp(const SpinnerRule& rule, const std::string& text) {
  const double v = valueOf(text);
  // There is no upper stop here: 100000 becomes "100001", which limitReplacement then turns into
  // "0".
  if (!rule.wraps) return numberText(v + 1);
  return v >= rule.max ? numberText(rule.min) : numberText(v + 1);
}

}  // namespace hv
