#include "chart/redraw_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "chart/ppv.h"

namespace hv {
namespace {

using Tasks = std::vector<RedrawTask>;

class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() {
    doc.ppv = PPV(kPPVCount);
    doc.ppv[ppv::PaneKindCount] = int32_t{6};
    doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
    doc.ppv[ppv::LastVisibleBar] = int32_t{100};
    doc.ppv[ppv::RightMargin] = int32_t{8};
    doc.ppv[ppv::PPVUseThickLines] = Variant("0");
    doc.ppv[ppv::PPVChartThickness] = Variant("8");
    view.doc = &doc;
  }

  // Runs ticks as the window does (the painters clear the pane and strip
  // flags, the window the radar flags) until the chart is idle.
  Tasks drain(bool strip = true, int width = 1000) {
    Tasks done;
    for (int i = 0; i < 50; ++i) {
      const RedrawTask t = nextRedrawTask(view, {strip, width});
      if (t == RedrawTask::Idle) break;
      done.push_back(t);
      if (t == RedrawTask::DateStrip) view.IWRedrawPending[0] = view.IWPaintPending[0] = 0;
      if (t == RedrawTask::Panes)
        for (int k = 1; k <= 6; ++k) view.IWRedrawPending[static_cast<size_t>(k)] = view.IWPaintPending[static_cast<size_t>(k)] = 0;
      if (t == RedrawTask::Radar) view.RadarPending = 0;
      if (t == RedrawTask::RadarBox) view.RadarBoxPending = 0;
    }
    return done;
  }

  ChartDocument doc;
  ChartView view;
};

TEST_F(SchedulerTest, OneTaskPerTickInTheOrderOfPriority) {
  requestCompleteRedraw(view);
  view.RadarFramePending = view.RadarBoxPending = kPending;
  view.IWRedrawPending[0] = kPending;
  EXPECT_TRUE(redrawPending(view));
  EXPECT_EQ(drain(), (Tasks{RedrawTask::DateStrip, RedrawTask::Background, RedrawTask::RadarFrame,
                            RedrawTask::Arrange, RedrawTask::Borders, RedrawTask::Panes, RedrawTask::Radar,
                            RedrawTask::RadarBox}));
  EXPECT_FALSE(redrawPending(view));
  // The pane task asks drawing to go on.
  EXPECT_EQ(view.AbortRedraw, 0);
}

TEST_F(SchedulerTest, StripRedrawLeadsToACompleteRelayout) {
  view.IWPaintPending[0] = kPending;
  EXPECT_FALSE(redrawPending(view));  // strip requests do not make the chart busy
  EXPECT_EQ(drain(), (Tasks{RedrawTask::DateStrip, RedrawTask::Background, RedrawTask::RadarFrame,
                            RedrawTask::Arrange, RedrawTask::Borders, RedrawTask::Panes}));
  // Without a shown strip its flags are ignored.
  view.IWRedrawPending[0] = kPending;
  EXPECT_EQ(drain(false), Tasks{});
}

TEST_F(SchedulerTest, OnlyTheRadarBoxDrawsJustTheBox) {
  view.RadarBoxPending = kPending;
  EXPECT_TRUE(redrawPending(view));
  EXPECT_EQ(drain(), Tasks{RedrawTask::RadarBox});
  // A paint request repaints the pane without making the chart busy.
  view.IWPaintPending[3] = kPending;
  EXPECT_FALSE(redrawPending(view));
  EXPECT_EQ(drain(), Tasks{RedrawTask::Panes});
}

TEST_F(SchedulerTest, BarWidthClassFromTheWidthOfOneSlot) {
  struct Case {
    const char* thick;
    double first, last, margin;
    int width;
    int32_t cls;
  };
  const Case cases[] = {
      {"1", 1, 43, 8, 1000, 2},    // 50 slots: x = 32
      {"1", 1, 33, 8, 1000, 2},    // 40 slots: x = 40, a bound keeps its class
      {"1", 1, 32, 8, 1000, 3},    // 39 slots: x = 41.03
      {"1", 1, 161, 0, 1000, 1},   // 160 slots: x = 10 exactly
      {"1", 1, 160, 0, 1000, 2},   // x just above 10
      {"1", 5, 5, 0, 1000, 12},    // no slot counts as one (x = 1600), no division by zero
      {"0", 1, 32, 8, 1000, 1},    // thin lines
      {"1", 1, 2, 0, 100000, 16},  // far beyond the last bound
  };
  for (const Case& c : cases) {
    doc.ppv[ppv::PPVUseThickLines] = Variant(c.thick);
    doc.ppv[ppv::FirstVisibleBar] = c.first;
    doc.ppv[ppv::LastVisibleBar] = c.last;
    doc.ppv[ppv::RightMargin] = c.margin;
    EXPECT_EQ(barWidthClass(doc.ppv, c.width), c.cls) << c.first << ".." << c.last << " +" << c.margin;
  }
  // Texts with letters after their number (typed into a property box) read
  // as that number: 50 slots, x = 20 * 5 / 5.
  doc.ppv[ppv::PPVChartThickness] = Variant("5x");
  doc.ppv[ppv::RightMargin] = Variant("8 bars");
  doc.ppv[ppv::FirstVisibleBar] = 1;
  doc.ppv[ppv::LastVisibleBar] = 43;
  EXPECT_EQ(barWidthClass(doc.ppv, 1000), 2);
}

TEST_F(SchedulerTest, NewBarWidthClassRedrawsEveryPaneOnce) {
  doc.ppv[ppv::PPVUseThickLines] = Variant("1");
  doc.ppv[ppv::LastVisibleBar] = int32_t{43};  // class 2 at 1000 pixels
  EXPECT_EQ(drain(), Tasks{RedrawTask::Panes});
  EXPECT_EQ(view.BarWidthClass, 2);
  EXPECT_EQ(drain(), Tasks{});
  doc.ppv[ppv::LastVisibleBar] = int32_t{32};  // 39 slots: class 3
  EXPECT_EQ(drain(), Tasks{RedrawTask::Panes});
  EXPECT_EQ(view.BarWidthClass, 3);
}

}  // namespace
}  // namespace hv
