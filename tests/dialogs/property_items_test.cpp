/*
 * Follows property values from the working copy (PPV) into EditedItems and back, and from there
 * into the saved settings. load takes each item in the form its entry names and marks it shown if
 * it could be read; handBack then writes the shown items in their control's type and leaves the
 * others as they were. The caller must load before handing back, because what was shown decides
 * what is written. saveDefaults goes another way, writing one button's group of items as texts.
 * The RSI length and the shared grid colour have rules of their own, tested separately.
 */
#include "dialogs/property_items.h"

#include <gtest/gtest.h>

#include "dialogs/chart_properties.h"
#include "dialogs/indicator_properties.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

TEST(EditedItems, EachItemLoadsOnItsOwnAndAnUnshownOneIsHandedBackUnchanged) {
  struct Case {
    EditedItemEntry entry;
    Variant item;
    bool shown;
    Variant handedBack;
  };
  // Entry 61 names no switch reading, and there a 2 or True unticks the box. NonZero ticks it for
  // True and -1 but not for abc, and LeadingOne accepts 1x. Expected values carry the control's
  // type as well as its number: int16_t for a check box, int32_t for a colour or option, float for
  // a font size and double for a number.
  const Case cases[] = {
      {{61, "OVSC", ItemForm::Check}, Variant("1"), true, Variant(int16_t{1})},
      {{61, "OVSC", ItemForm::Check}, Variant(int32_t{2}), true, Variant(int16_t{0})},  // the chart shows no calls
      {{61, "OVSC", ItemForm::Check}, Variant("True"), true, Variant(int16_t{0})},
      {{18, "CPShowRadarChart", ItemForm::Check, SwitchReading::NonZero}, Variant("True"), true, Variant(int16_t{1})},
      {{18, "CPShowRadarChart", ItemForm::Check, SwitchReading::NonZero}, Variant(int32_t{-1}), true,
       Variant(int16_t{1})},
      {{20, "CPShowDate", ItemForm::Check, SwitchReading::NonZero}, Variant("abc"), true, Variant(int16_t{0})},
      {{55, "chkUseThickLines", ItemForm::Check, SwitchReading::LeadingOne}, Variant("1x"), true,
       Variant(int16_t{1})},
      {{62, "Command6", ItemForm::Colour}, Variant("65280"), true, Variant(int32_t{65280})},
      {{62, "Command6", ItemForm::Colour}, Variant("green"), false, Variant("green")},
      {{62, "Command6", ItemForm::Colour}, Variant(int32_t{-5}), false, Variant(int32_t{-5})},  // no colour
      {{35, "CPDatePic", ItemForm::FontName}, Variant(""), false, Variant("")},
      {{36, "CPDatePic", ItemForm::FontSize}, Variant("8.25"), true, Variant(8.25f)},
      {{36, "CPDatePic", ItemForm::FontSize}, Variant("0"), false, Variant("0")},
      {{60, "OptionMainChartFormat", ItemForm::Option}, Variant("3"), true, Variant(int32_t{3})},
      {{60, "OptionMainChartFormat", ItemForm::Option}, Variant("4"), false, Variant("4")},
      {{60, "OptionMainChartFormat", ItemForm::Option}, Variant(int32_t{0}), false, Variant(int32_t{0})},
      {{57, "txtChartThickness", ItemForm::Number}, Variant("5x"), true, Variant(5.0)},
      {{95, "CHKShowSquat", ItemForm::Whole}, Variant("2"), true, Variant(int32_t{2})},
      {{122, "sliderRSILength", ItemForm::RsiLength}, Variant("12"), true, Variant("12")},
  };
  // A new copy and a table of one entry for each case keep an error from one item out of the next
  // one's result.
  for (const Case& c : cases) {
    PPV copy(kPPVCount);
    copy[c.entry.item] = c.item;
    EditedItems values;
    const EditedItemEntry entries[] = {c.entry};
    const int32_t error = values.load(copy, entries);
    EXPECT_EQ(values.shown(c.entry.item), c.shown) << c.entry.control << " " << CStr(c.item);
    // load returns 0 on success, so with a single entry the error and the shown mark must be
    // opposites.
    EXPECT_EQ(error != 0, !c.shown) << c.entry.control << " " << CStr(c.item);
    // copy still holds the original item here, so an unshown item keeps both value and type simply
    // because handBack does not write it.
    values.handBack(copy, entries);
    EXPECT_EQ(copy[c.entry.item], c.handedBack) << c.entry.control << " " << CStr(c.item);
  }
}

TEST(EditedItems, ALoadStoppingOnABadItemStillFillsTheItemsAfterIt) {
  PPV copy(kPPVCount);
  // Valid default texts everywhere else mean that the overridden items below are the sole source
  // of errors.
  for (const EditedItemEntry& s : chartItemEntries()) copy[s.item] = Variant(ppvSetting(s.item)->defaultText);
  copy[ppv::PPVIWTitleColor] = Variant("0");
  copy[ppv::PPVMainFormat] = Variant("7");          // no such option
  copy[ppv::DateForeColor] = Variant("blue");       // no number: error 13
  EditedItems values;
  // Two items fail, with different errors. The result is 380 from the main format rather than 13
  // from the date colour, so a later failure must not overwrite the first code.
  EXPECT_EQ(loadChartItems(values, copy), 380);     // the first met, in Apply's order
  EXPECT_FALSE(values.shown(ppv::PPVMainFormat));
  EXPECT_FALSE(values.shown(ppv::DateForeColor));
  // The date strip, the grids, the scales and everything after are filled.
  for (int item : {20, 37, 39, 23, 24, 47, 57, 59, 120}) EXPECT_TRUE(values.shown(item)) << item;

  PPV back = copy;
  values.handBack(back, chartItemEntries());
  EXPECT_EQ(back[ppv::PPVMainFormat], Variant("7"));
  EXPECT_EQ(back[ppv::DateForeColor], Variant("blue"));
  // Defaults went in as texts and come back typed: the switch as int16_t and the margin as a
  // double.
  EXPECT_EQ(back[ppv::ShowDate], Variant(int16_t{1}));
  EXPECT_EQ(back[ppv::RightMargin], Variant(8.0));
}

TEST(EditedItems, GridColoursAreOneValue) {
  PPV copy(kPPVCount);
  copy[ppv::ColorVerticalGrid] = Variant("255");
  copy[ppv::ColorHorizontalGrid] = Variant("65280");
  EditedItems values;
  // Both colours are valid but differ, and the vertical one wins: 255 replaces 65280 in the
  // horizontal item.
  loadChartItems(values, copy);
  values.handBack(copy, chartItemEntries());
  EXPECT_EQ(copy[ppv::ColorHorizontalGrid], Variant(int32_t{255}));
  // Sets the shared colour after loading, as a colour choice would, so both items must change
  // together on the next handBack.
  setGridColour(values, 0x123456);
  values.handBack(copy, chartItemEntries());
  EXPECT_EQ(copy[ppv::ColorVerticalGrid], copy[ppv::ColorHorizontalGrid]);
}

TEST(EditedItems, RsiLengthIsKeptWithinTheSlidersRange) {
  struct Case {
    Variant item;
    const char* text;
    int slider;
  };
  // The text keeps a fraction that the slider has to round: 9.5 stays 9.5 but sets the slider to
  // 10. Text without a number counts as 0 and is raised to 3, and 45 is lowered to 30. The value
  // -1e300 does not fit an int, so the range must be applied before any conversion to a whole
  // number.
  const Case cases[] = {
      {Variant("9"), "9", 9},     {Variant(int32_t{30}), "30", 30}, {Variant("3"), "3", 3},
      {Variant("9.5"), "9.5", 10}, {Variant("0"), "3", 3},          {Variant("45"), "30", 30},
      {Variant("abc"), "3", 3},   {Variant(), "3", 3},              {Variant("12x"), "12", 12},
      {Variant(-1e300), "3", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rsiLengthText(c.item), c.text) << CStr(c.item);
    // The slider is fed the corrected text, not the raw item, so the two cannot disagree about the
    // range.
    EXPECT_EQ(rsiSliderValue(rsiLengthText(c.item)), c.slider) << CStr(c.item);
  }
}

TEST(EditedItems, DefaultsAreWrittenAsTextsUnderTheChartsOwnKeys) {
  test::ScopedSettings store;
  PPV copy(kPPVCount);
  for (const EditedItemEntry& s : chartItemEntries()) copy[s.item] = Variant(ppvSetting(s.item)->defaultText);
  EditedItems values;
  loadChartItems(values, copy);
  // These edits are made after loading and must win over the defaults in copy. The texts with
  // trailing words are saved as their leading numbers, 12 and 5.
  values.set(ppv::RightMargin, Variant("12 bars"));
  values.set(ppv::PPVChartThickness, Variant("5x"));
  values.set(ppv::ShowDate, Variant(int16_t{0}));
  saveDefaults(*chartDefaultGroup("Command16"), values, chartItemEntries(), copy);
  saveDefaults(*chartDefaultGroup("Command2"), values, chartItemEntries(), copy);
  EXPECT_EQ(GetSetting("CHTProperties", "PPVChartThickness"), "5");
  EXPECT_EQ(GetSetting("CHTProperties", "RightMargin"), "12");
  EXPECT_EQ(GetSetting("CHTProperties", "DateFontSize"), "8");
  // The fallback none tells a key that was never written from one saved as 0, the value set above.
  EXPECT_EQ(GetSetting("CHTProperties", "ShowDate", "none"), "none");  // the Date tab's button never writes it

  // Every key a button writes is the chart's own key of an edited item.
  for (const DefaultGroup& g : chartDefaultGroups())
    for (int item : g.items) EXPECT_NE(findEntry(chartItemEntries(), item), nullptr) << g.button << " " << item;
  for (const DefaultGroup& g : indicatorDefaultGroups())
    for (int item : g.items) {
      // The entry must exist before the section is compared, because the next line dereferences
      // the setting found for the same item.
      ASSERT_NE(findEntry(indicatorItemEntries(), item), nullptr) << g.button << " " << item;
      EXPECT_STREQ(ppvSetting(item)->section, "Indicators") << item;
    }
}

}  // namespace
}  // namespace hv
