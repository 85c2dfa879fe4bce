#include "chart/ppv.h"

#include <gtest/gtest.h>

#include <set>

namespace hv {
namespace {

TEST(PPVItems, SwitchIsOnOnlyForTheNumberOne) {
  struct Case {
    Variant item;
    bool on;
  };
  const Case cases[] = {
      {Variant("1"), true},    {Variant(int32_t{1}), true}, {Variant(1.0), true},     {Variant(" 1 "), true},
      {Variant("0"), false},   {Variant(int32_t{2}), false}, {Variant("True"), false}, {Variant(true), false},
      {Variant("1abc"), false}, {Variant(), false},          {Variant(""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ppvSwitchOn(c.item), c.on) << CStr(c.item);
}

TEST(PPVItems, BarNumbersRoundHalfEvenAndStayInRange) {
  struct Case {
    Variant item;
    int bar;
  };
  const Case cases[] = {
      {Variant(99.5), 100}, {Variant(100.5), 100}, {Variant(98.5), 98},         {Variant("42"), 42},
      {Variant(0.4), 1},    {Variant(int32_t{-5}), 1}, {Variant(1e12), 120},     {Variant(int32_t{120}), 120},
  };
  for (const Case& c : cases) EXPECT_EQ(ppvBar(c.item, 120), c.bar) << CStr(c.item);
  EXPECT_THROW(ppvBar(Variant("abc"), 120), RuntimeError);
  EXPECT_THROW(ppvBar(Variant(int32_t{1}), 0), RuntimeError);
}

TEST(PPVItems, SettingsTableIsOrderedAndReadOrderCoversEveryKey) {
  std::set<int> read(ppvReadOrder().begin(), ppvReadOrder().end());
  int previous = 0;
  for (const PPVSetting& s : ppvSettings()) {
    EXPECT_LT(previous, s.item);
    previous = s.item;
    EXPECT_EQ(ppvSetting(s.item), &s);
    EXPECT_TRUE(read.count(s.item)) << s.key;
  }
  EXPECT_EQ(read.size(), ppvSettings().size());
  EXPECT_EQ(ppvSetting(42), nullptr);
}

}  // namespace
}  // namespace hv
