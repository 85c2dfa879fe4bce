/*
 * Checks the rules behind two kinds of number control, the text boxes with limits and the spinner
 * arrows, by feeding them texts without building a dialog. limitRuleOf finds a box's rule and
 * limitReplacement gives the text to put in its place, or nothing when the typed text may stay.
 * spinDown and spinUp take a rule from spinnerRules and the current text, and give the next text.
 * The two meet at the end, where a margin spun past its top goes through the limit rule.
 */
#include "dialogs/chart_properties.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Throws for an unknown name, so a misspelt case stops the test instead of running against some
// other spinner's rule.
const SpinnerRule& spinner(const char* name) {
  for (const SpinnerRule& r : spinnerRules())
    if (std::string(r.spinner) == name) return r;
  throw std::runtime_error(name);
}

TEST(ChartPropertiesRules, LimitedBoxesReplaceOnlyValuesOutOfRange) {
  struct Case {
    const char* box;
    const char* text;
    const char* replaced;  // nullptr: the text stays as typed
  };
  // The right margin falls back to 0 on either side of its range, while the thickness boxes move
  // to the nearer bound: 250 becomes 100 and 1200 becomes 999. Empty text stays in the margin box
  // but becomes 1 in the chart thickness box.
  const Case cases[] = {
      {"CPRightMargin", "-1", "0"},        {"CPRightMargin", "100001", "0"}, {"CPRightMargin", "100000", nullptr},
      {"CPRightMargin", "150000", "0"},    {"CPRightMargin", "", nullptr},   {"CPRightMargin", "12 bars", nullptr},
      {"txtChartThickness", "", "1"},      {"txtChartThickness", "0", "1"},  {"txtChartThickness", "250", "100"},
      {"txtChartThickness", "5x", nullptr}, {"txtChartThickness", "2.5", nullptr},
      {"txtPrintThickness", "1200", "999"}, {"txtPrintThickness", "0.5", "1"}, {"txtPrintThickness", "999", nullptr},
      {"txtUpdateSeconds", "1200", "999"}, {"txtUpdateSeconds", "-3", "0"},   {"txtUpdateSeconds", "abc", nullptr},
  };
  for (const Case& c : cases) {
    const LimitRule* rule = limitRuleOf(c.box);
    ASSERT_NE(rule, nullptr) << c.box;
    const auto r = limitReplacement(*rule, c.text);
    if (c.replaced) {
      ASSERT_TRUE(r) << c.box << " " << c.text;
      EXPECT_EQ(*r, c.replaced) << c.box << " " << c.text;
      EXPECT_FALSE(limitReplacement(*rule, *r)) << "a replacement is in range";
    } else {
      EXPECT_FALSE(r) << c.box << " " << c.text;
    }
  }
}

TEST(ChartPropertiesRules, SpinnersStepByOneAndWrapAtTheThicknessBounds) {
  struct Case {
    const char* spinner;
    const char* text;
    const char* down;  // nullptr: the arrow does nothing
    const char* up;
  };
  // UpDown1 does not wrap: down from 0 does nothing and up from 100000 gives 100001. UpDown2 wraps
  // between 1 and 100, UpDown3 between 1 and 999. Empty text counts as 0, and 5x as 5.
  const Case cases[] = {
      {"UpDown1", "8", "7", "9"},          {"UpDown1", "0", nullptr, "1"},       {"UpDown1", "100000", "99999", "100001"},
      {"UpDown1", "2.5", "1.5", "3.5"},    {"UpDown1", "", nullptr, "1"},
      {"UpDown2", "1", "100", "2"},        {"UpDown2", "100", "99", "1"},        {"UpDown2", "5x", "4", "6"},
      {"UpDown3", "1", "999", "2"},        {"UpDown3", "999", "998", "1"},
  };
  for (const Case& c : cases) {
    const SpinnerRule& r = spinner(c.spinner);
    const auto down = spinDown(r, c.text);
    const auto up = spinUp(r, c.text);
    // Presence is compared before the text, so a missing result is reported without reading an
    // empty optional.
    EXPECT_EQ(down.has_value(), c.down != nullptr) << c.spinner << " " << c.text;
    if (down && c.down) {
      EXPECT_EQ(*down, c.down) << c.spinner << " " << c.text;
    }
    ASSERT_TRUE(up);
    EXPECT_EQ(*up, c.up) << c.spinner << " " << c.text;
  }
  // The right margin's up arrow over the top is put back by the limit rule.
  EXPECT_EQ(limitReplacement(*limitRuleOf("CPRightMargin"), *spinUp(spinner("UpDown1"), "100000")), "0");
}

}  // namespace
}  // namespace hv
