#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "paint/paint_pass.h"
#include "platform/yield.h"

namespace hv {
namespace {

// Many steps counted at once leave the counter where as many single steps
// leave it, with no yield installed (the steps are then counted in one go),
// with one (each yield taken in turn), and with a window check that yields
// through a gated yield (only the first yield of the steps is taken: the
// ones right after it would run nothing and find the same); a pass whose
// redraw was aborted stops at the first yield either way.
TEST(PaintPass, StepsAtOnceLeaveTheCounterAsSingleSteps) {
  ChartDocument doc;
  enum Yield { None, Installed, GatedWindowCheck, WindowCheck };
  for (const Yield mode : {None, Installed, GatedWindowCheck, WindowCheck}) {
    int yields = 0;
    const std::function<void()> counting = [&] { ++yields; };
    const std::function<void()> before =
        mode == GatedWindowCheck ? installGatedYield(counting) : installYield(mode == None ? nullptr : counting);
    for (const int32_t counter : {0, 5, 25, 26, 30}) {
      for (const int64_t n : {0, 1, 20, 21, 25, 26, 27, 52, 53, 1000}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " counter " << counter << " n " << n);
        ChartView one, many;
        one.doc = many.doc = &doc;
        one.DoEventsCounter = many.DoEventsCounter = counter;
        int checks[2] = {0, 0};
        if (mode == GatedWindowCheck || mode == WindowCheck) {
          for (ChartView* v : {&one, &many}) {
            int& calls = checks[v == &many];
            v->yieldAndCheck = [&calls] {
              yieldToEvents();
              ++calls;
              return true;
            };
            v->yieldChecksAfterEvents = true;
          }
        }
        PaintPass singly(one), atOnce(many);
        for (int64_t k = 0; k < n; ++k) ASSERT_TRUE(singly.step());
        EXPECT_TRUE(atOnce.steps(n));
        EXPECT_EQ(many.DoEventsCounter, one.DoEventsCounter);
        EXPECT_EQ(checks[1], mode == GatedWindowCheck ? std::min(checks[0], 1) : checks[0]);

        ChartView aborted;
        aborted.doc = &doc;
        aborted.DoEventsCounter = counter;
        aborted.AbortRedraw = -1;
        PaintPass stopped(aborted);
        EXPECT_EQ(stopped.steps(n), n == 0 || n < 26 - counter) << "only a yield looks at the abort";
      }
    }
    installYield(before);
    EXPECT_EQ(yields > 0, mode != None);
  }
}

}  // namespace
}  // namespace hv
