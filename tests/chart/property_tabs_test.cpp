/*
 * Stores texts as the remembered tab of two property dialogs and checks which tab is read back,
 * with the caller giving the number of tabs and the fallback.
 */
#include "chart/property_tabs.h"

#include <gtest/gtest.h>

#include "chart/ppv.h"
#include "platform/settings_store.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// A remembered tab is taken only when it names a tab; anything else gives
// the reader's own default, for either dialog.
TEST(StoredTab, AStoredTabThatNamesNoTabGivesTheReadersDefault) {
  test::ScopedSettings store;
  struct Case {
    const char* section;
    int count;
    int fallback;
    const char* stored;
    int tab;
  };
  // Tabs count from 0, so the last valid one is the count less 1: "10" is taken and "11" gives 7
  // for the indicator dialog, "6" is taken and "7" gives 0 for the chart dialog. A fraction is
  // refused, not rounded, and "1e300" has to be refused before it is turned into an int, which it
  // would overflow.
  const Case cases[] = {
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "4", 4},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, " 6 ", 6},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "0", 0},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "10", 10},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "11", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "99", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "-1", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "2.5", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "abc", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "", 7},
      {kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab, "1e300", 7},
      {kChartSection, kChartTabCount, kChartDefaultTab, "6", 6},
      {kChartSection, kChartTabCount, kChartDefaultTab, "7", 0},
      {kChartSection, kChartTabCount, kChartDefaultTab, "1.5", 0},
      {kChartSection, kChartTabCount, kChartDefaultTab, "abc", 0},
  };
  for (const Case& c : cases) {
    SaveSetting(c.section, "tab", c.stored);  // keys match in any letter case
    EXPECT_EQ(storedTab(c.section, c.count, c.fallback), c.tab) << c.section << " " << c.stored;
  }
  // A missing key must act like an unusable value and give the fallback.
  store.store().deleteKey(kIndicatorSection, "Tab");
  EXPECT_EQ(storedTab(kIndicatorSection, kIndicatorTabCount, kIndicatorMenuTab), kIndicatorMenuTab);
  storeTab(kIndicatorSection, 9);
  EXPECT_EQ(GetSetting(kIndicatorSection, "Tab"), "9");
}

}  // namespace
}  // namespace hv
