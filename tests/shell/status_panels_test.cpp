/*
 * Checks how statusPanelWidths shares a bar's width among seven panels, given their design widths
 * and the widths their texts need.
 */
#include "shell/status_panels.h"

#include <gtest/gtest.h>

#include <numeric>

namespace hv {
namespace {

// Design widths of 9, 48, 590, 88, 81, 102 and 29 pixels (947 in all).
constexpr StatusPanelWidths kDesign = {9, 48, 590, 88, 81, 102, 29};

TEST(StatusPanels, TextsComeFirstPanelsThreeAndFourBeforeTheOthers) {
  struct Case {
    const char* name;
    int available;
    StatusPanelWidths text;
    StatusPanelWidths widths;
  };
  // At 1200 the other panels take 357, leaving 843 for panel 3. At 700 the texts need 620; the
  // spare 80 brings panels 2, 4 and 5 to design width (18, 28 and 31), and the last 3 make panel 6
  // 73.
  const Case cases[] = {
      {"a wide bar: design widths, panel 3 takes the rest", 1200, {0, 30, 200, 40, 50, 70, 0},
       {9, 48, 843, 88, 81, 102, 29}},
      {"a long price widens panel 4 and panel 3 keeps its text", 947, {0, 30, 500, 200, 50, 70, 0},
       {0, 48, 500, 200, 81, 102, 16}},
      {"too narrow for the design widths: every text stays whole, panel 3 gives way first", 700,
       {0, 30, 400, 60, 50, 70, 10}, {0, 48, 400, 88, 81, 73, 10}},
      {"too narrow for every text: panels 3 and 4 keep theirs", 500, {0, 120, 400, 80, 50, 70, 10},
       {0, 20, 400, 80, 0, 0, 0}},
      {"narrower than panel 3's text", 300, {0, 30, 400, 60, 50, 70, 10}, {0, 0, 300, 0, 0, 0, 0}},
      {"no room at all", -5, {0, 30, 400, 60, 50, 70, 10}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatusPanelWidths w = statusPanelWidths(c.available, kDesign, c.text);
    EXPECT_EQ(w, c.widths);
    // The panels must fill the bar exactly; a negative width gives all zeros, whose sum could not
    // match.
    if (c.available > 0) {
      EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0), c.available);
    }
  }
}

}  // namespace
}  // namespace hv
