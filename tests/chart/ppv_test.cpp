/*
 * Reads chart items, which may hold text, a number, a truth value or nothing, as switches, flags,
 * colours and bar numbers. The first three give a result for whatever is stored, while a bar
 * number raises an error on text without a number. The last test holds the settings table, the
 * lookup by item and the read order against each other, since they have to name the same items.
 */
#include "chart/ppv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace hv {
namespace {

TEST(PPVItems, SwitchIsOnOnlyForTheNumberOne) {
  struct Case {
    Variant item;
    bool on;
  };
  // The number read must be exactly 1. An exponent is understood ("1e0"), a hexadecimal prefix is
  // not ("&H1" reads as 0), and a true value counts as -1, so it does not switch on.
  const Case cases[] = {
      {Variant("1"), true},     {Variant(int32_t{1}), true}, {Variant(1.0), true},     {Variant(" 1 "), true},
      {Variant("1abc"), true},  {Variant("1.0"), true},      {Variant("0"), false},    {Variant(int32_t{2}), false},
      {Variant("True"), false}, {Variant(true), false},      {Variant("&H1"), false},  {Variant("1e0"), true},
      {Variant(), false},       {Variant(""), false},        {Variant("-1"), false},   {Variant(".5"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ppvSwitchOn(c.item), c.on) << CStr(c.item);
}

// Switches and colours share one reading of stored text: its leading decimal
// number, which never raises, whatever the settings file holds.
TEST(PPVItems, FlagsAndColoursReadTheLeadingDecimalNumber) {
  struct Case {
    Variant item;
    bool flag;
    int32_t colour;
  };
  // A flag is set by a number other than 0 or by the word True, whose text still gives colour 0.
  // Colours round halves to the even number (2.5 to 2, 3.5 to 4) and stop at the 32-bit limits,
  // even for 400 nines, which exceed the range of a double.
  const Case cases[] = {
      {Variant("65280"), true, 65280},
      {Variant("65280abc"), true, 65280},
      {Variant(" 255 "), true, 255},
      {Variant("&HFF"), false, 0},
      {Variant("abc"), false, 0},
      {Variant("True"), true, 0},
      {Variant("false"), false, 0},
      {Variant(true), true, -1},
      {Variant(), false, 0},
      {Variant("2.5"), true, 2},
      {Variant("3.5x"), true, 4},
      {Variant("-0"), false, 0},
      {Variant(int32_t{0x808080}), true, 0x808080},
      {Variant(1e20), true, INT32_MAX},
      {Variant("-99999999999"), true, INT32_MIN},
      {Variant(std::string(400, '9')), true, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.item));
    EXPECT_EQ(ppvFlagSet(c.item), c.flag);
    EXPECT_EQ(ppvColour(c.item), c.colour);
  }
}

TEST(PPVItems, BarNumbersRoundHalfEvenAndStayInRange) {
  struct Case {
    Variant item;
    int bar;
  };
  // Rounding comes before the limits of 1 and 120: 0.4 becomes 0 and is then raised to 1. A value
  // such as 1e12 must be limited before it is turned into an int.
  const Case cases[] = {
      {Variant(99.5), 100}, {Variant(100.5), 100}, {Variant(98.5), 98},         {Variant("42"), 42},
      {Variant(0.4), 1},    {Variant(int32_t{-5}), 1}, {Variant(1e12), 120},     {Variant(int32_t{120}), 120},
  };
  for (const Case& c : cases) EXPECT_EQ(ppvBar(c.item, 120), c.bar) << CStr(c.item);
  EXPECT_THROW(ppvBar(Variant("abc"), 120), RuntimeError);
  // With no bars there is no valid number to fall back on, so this raises too.
  EXPECT_THROW(ppvBar(Variant(int32_t{1}), 0), RuntimeError);
}

TEST(PPVItems, SettingsTableIsOrderedAndReadOrderCoversEveryKey) {
  std::set<int> read(ppvReadOrder().begin(), ppvReadOrder().end());
  int previous = 0;
  for (const PPVSetting& s : ppvSettings()) {
    // Strictly rising items rule out duplicates and an item 0.
    EXPECT_LT(previous, s.item);
    previous = s.item;
    // The addresses are compared, so the lookup must return the table's own entry and not a copy.
    EXPECT_EQ(ppvSetting(s.item), &s);
    EXPECT_TRUE(read.count(s.item)) << s.key;
  }
  // Together with the check in the loop, equal sizes mean that nothing outside the table is read.
  // The set drops repeats, so a repeated item would go unnoticed.
  EXPECT_EQ(read.size(), ppvSettings().size());
  EXPECT_EQ(ppvSetting(42), nullptr);
}

}  // namespace
}  // namespace hv
