/*
 * Checks the pointer readout, a pair of short texts naming the bar and the value under the
 * pointer. Number formatting is tested by itself, then readoutTexts turns a pane index and a
 * position into the pair. Last, showReadout passes a pair to the view, whose callbacks read and
 * write the status panels.
 */
#include "interaction/bar_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "base/nondecimal.h"
#include "chart/bar_description.h"
#include "interaction_fixture.h"

namespace hv {
namespace {

TEST(BarReadout, NumberFormat) {
  // At most five decimals are kept and trailing zeros dropped, but the point stays: 99.999996
  // rounds to "100.", while -0.000004 rounds to zero and loses its sign.
  const std::pair<double, const char*> cases[] = {
      {12, "12."},        {0.5, ".5"},          {0, "."},           {-0.25, "-.25"},
      {1234.567891, "1234.56789"}, {0.000004, "."}, {-0.000004, "."},  {99.999996, "100."},
      {1e15, "1000000000000000."}, {std::nan(""), ""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(readoutNumber(value), text) << value;
}

class BarReadoutTest : public test::InteractionFixture {};

TEST_F(BarReadoutTest, TextsByPaneAndPlace) {
  open(200, 101, 150);
  const std::string bar101 = BarInfoText(doc.series, doc.ppv, 101);
  const std::string bar150 = BarInfoText(doc.series, doc.ppv, 150);
  // An empty text here would make the cases for bar 101 look the same as those expecting no bar.
  ASSERT_FALSE(bar101.empty());
  struct Case {
    int index;
    float x, y;
    std::string bar, value;
  };
  const Case cases[] = {
      // Value panes count from item 42 - 0.5, the strip from item 42.
      {1, 100.6f, 1250000, bar101, FormatNonDecimalPrice(doc.ppv, Variant(1250000.0f))},
      {0, 100.6f, 1250000, "", ""},
      {0, 101.0f, 0, bar101, ""},
      {1, 100.4f, 0, "", FormatNonDecimalPrice(doc.ppv, Variant(0.0f))},
      // The right margin: slots past the last visible bar.
      {2, 150.4f, 1500, bar150, "1500."},
      {2, 152.5f, 1500, "+3", "1500."},
      {0, 152.4f, 7, "+2", ""},
      // AO, AC and gator in prices (divisor 10000); RSI as it is.
      {3, 120, 2500, BarInfoText(doc.series, doc.ppv, 120), ".25"},
      {4, 120, -12345, BarInfoText(doc.series, doc.ppv, 120), "-1.2345"},
      {5, 120, 10000, BarInfoText(doc.series, doc.ppv, 120), "1."},
      {6, 120, 55.5f, BarInfoText(doc.series, doc.ppv, 120), "55.5"},
  };
  for (const Case& c : cases) {
    const ReadoutTexts t = readoutTexts(doc, c.index, c.x, c.y);
    EXPECT_EQ(t.bar, c.bar) << c.index << " at " << c.x;
    EXPECT_EQ(t.value, c.value) << c.index << " at " << c.x;
  }
  // Without a divisor the indicator panes show no value.
  doc.ppv[ppv::PriceDivisor] = int32_t{0};
  EXPECT_EQ(readoutTexts(doc, 3, 120, 2500).value, "");
}

TEST_F(BarReadoutTest, PanelsAreWrittenOnlyWhenTheirTextChanges) {
  open(200, 101, 150);
  std::map<int, std::string> panel;
  int writes = 0;
  // The map yields an empty text for a panel not yet written, so the first non-empty readout
  // counts as a change.
  view.statusPanelText = [&](int i) { return panel[i]; };
  view.setStatusPanelText = [&](int i, const std::string& t) {
    panel[i] = t;
    ++writes;
  };
  showReadout(view, {"Bar", "1."});
  showReadout(view, {"Bar", "1."});
  EXPECT_EQ(writes, 2);
  // Only the value differs here, so one write is added and panel 3 keeps "Bar".
  showReadout(view, {"BAR", "2."});  // letter case alone is no change
  EXPECT_EQ(writes, 3);
  EXPECT_EQ(panel[3], "Bar");
  // Clearing changes both panels, which adds two writes.
  showReadout(view, {"", ""});
  EXPECT_EQ(writes, 5);
}

}  // namespace
}  // namespace hv
