#include "frame/frame_painters.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/ppv.h"
#include "frame/frame_layout.h"
#include "platform/recording_surface.h"

namespace hv {
namespace {

namespace sc = syscolour;
using Line = std::tuple<double, double, double, double, Colour>;

std::vector<Line> lines(const RecordingSurface& s) {
  std::vector<Line> out;
  for (const SurfaceOp& op : s.opsOf(SurfaceOp::Kind::Line)) out.emplace_back(op.x1, op.y1, op.x2, op.y2, op.colour);
  return out;
}

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : bg(600, 400), radar(200, 18) {
    doc.ppv = PPV(kPPVCount);
    doc.ppv[ppv::ShowRadar] = int32_t{1};
    doc.ppv[ppv::ShowDate] = int32_t{0};
    doc.ppv[ppv::ShowSplitters] = int32_t{1};
    doc.ppv[ppv::ShowTitleBars] = int32_t{0};
    doc.ppv[ppv::LeftScaleShow] = int32_t{0};
    doc.ppv[ppv::RightScaleShow] = int32_t{0};
    doc.ppv[ppv::GeneralBackColor] = int32_t{0};
    view.doc = &doc;
    view.Background = &bg;
    view.Radar = &radar;
    setBars(test::makeBars({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
  }
  void setBars(const PriceSeries& s) {
    doc.series = s;
    doc.barColours.recreate(s.numBars());
    view.RadarLow = 1e18;
    view.RadarHigh = -1e18;
    for (int i = 1; i <= s.numBars(); ++i) {
      view.RadarHigh = std::max<double>(view.RadarHigh, s.high[static_cast<size_t>(i)]);
      view.RadarLow = std::min<double>(view.RadarLow, s.low[static_cast<size_t>(i)]);
    }
    doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
    doc.ppv[ppv::LastVisibleBar] = static_cast<int32_t>(s.numBars());
  }
  void layout(std::vector<float> shares) {
    doc.layout = InnerWindowLayout{};
    for (size_t k = 0; k < 6; ++k) {
      doc.layout.IWHeight.push_back(shares[k]);
      doc.layout.IWVisible.push_back(shares[k] > 0 ? -1 : 0);
      doc.layout.IWDisplayOrder.push_back(static_cast<int>(k) + 1);
    }
    FrameInput in;
    in.width = 600;
    in.height = 400;
    in.toolbarRightWidth = in.toolbarLeftWidth = 150;
    in.switches = frameSwitches(doc.ppv);
    storeFrameLayout(view, arrangeFrame(in, doc.layout));
  }
  ChartDocument doc;
  ChartView view;
  RecordingSurface bg, radar;
};

TEST_F(FrameTest, SplitBordersTwoPanesWithoutTitleBars) {
  layout({0.5f, 0.5f, 0, 0, 0, 0});
  DrawChart3DBoarders(view);
  const FrameBox p = view.IWBox[1], v = view.IWBox[2];
  const double L = p.left, W = p.width;
  auto pane = [&](const FrameBox& b) {
    const double T = b.top, H = b.height;
    return std::vector<Line>{{L - 2, T - 2, L - 2, T + H + 2, sc::ButtonShadow},
                             {L - 1, T - 1, L - 1, T + H, sc::DarkShadow3D},
                             {L - 2, T - 2, L + W + 2, T - 2, sc::ButtonShadow},
                             {L - 1, T - 1, L + W + 1, T - 1, sc::DarkShadow3D},
                             {L + W + 1, T - 2, L + W + 1, T + H + 2, sc::Highlight3D},
                             {L + W, T - 1, L + W, T + H + 1, sc::Light3D},
                             {L - 2, T + H + 1, L + W + 2, T + H + 1, sc::Highlight3D}};
  };
  std::vector<Line> want = pane(p);
  const std::vector<Line> second = pane(v);
  want.insert(want.end(), second.begin(), second.end());
  // The left edge closed across the splitter gaps, from the top pane to the
  // bottom of the last display position (a hidden kind at volume's bottom).
  const FrameBox& last = view.IWBox[6];
  want.emplace_back(L - 2, p.top, L - 2, last.top + last.height, sc::ButtonShadow);
  EXPECT_EQ(lines(bg), want);
  EXPECT_EQ(v.top - (p.top + p.height), 4);
}

TEST_F(FrameTest, PlainBorderWithStripEndsInTheStripFrame) {
  doc.ppv[ppv::ShowSplitters] = int32_t{0};
  doc.ppv[ppv::ShowDate] = int32_t{1};
  layout({1, 0, 0, 0, 0, 0});
  DrawChart3DBoarders(view);
  const std::vector<Line> got = lines(bg);
  ASSERT_EQ(got.size(), 6u + 5u);  // six column lines, then the strip frame
  const FrameBox& s = view.IWBox[0];
  EXPECT_EQ(got[6], Line(s.left - 2, s.top + s.height + 1, s.left + s.width + 2, s.top + s.height + 1, sc::Highlight3D));
}

TEST_F(FrameTest, TitleBarsCarryTheirButtonsAndCaptions) {
  doc.ppv[ppv::ShowTitleBars] = int32_t{1};
  doc.ppv[ppv::Symbol] = Variant("  XYZ  ");
  RecordingSurface t1(585, 17), t2(585, 17);
  view.TitleBar[1] = &t1;
  view.TitleBar[2] = &t2;
  layout({0.5f, 0.5f, 0, 0, 0, 0});
  DrawChart3DBoarders(view);
  EXPECT_EQ(t1.printedTexts(), std::vector<std::string>{"XYZ"});
  EXPECT_EQ(t2.printedTexts(), std::vector<std::string>{"Volume"});
  // Max at W - 15 and Min at W - 29: the button face boxes start one in.
  std::vector<double> faces;
  for (const SurfaceOp& op : t1.opsOf(SurfaceOp::Kind::FilledBox))
    if (op.colour == sc::ButtonFace) faces.push_back(op.x1);
  EXPECT_EQ(faces, (std::vector<double>{585 - 15 + 1, 585 - 29 + 1}));
  // Splitters off: no title bars at all.
  doc.ppv[ppv::ShowSplitters] = int32_t{0};
  layout({0.5f, 0.5f, 0, 0, 0, 0});
  t1.clearOps();
  DrawChart3DBoarders(view);
  EXPECT_TRUE(t1.ops().empty());
}

TEST_F(FrameTest, TitleEllipsisCutsLongCaptions) {
  RecordingSurface bar(100, 17);
  PrintTitleEllipsis(bar, "Gator Oscillator");
  ASSERT_EQ(bar.printedTexts().size(), 1u);
  const std::string printed = bar.printedTexts()[0];
  EXPECT_EQ(printed.substr(printed.size() - 3), "...");
  EXPECT_LE(bar.TextWidth(printed), 100 - 58.4);
  bar.clearOps();
  PrintTitleEllipsis(bar, "W");  // one character is never cut
  EXPECT_EQ(bar.printedTexts(), std::vector<std::string>{"W"});
}

TEST_F(FrameTest, RadarBoxSitsOnTheVisibleBars) {
  doc.YScaleMax = {0, 90};
  doc.YScaleMin = {0, 20};
  struct Case {
    int first, last;
    bool drawn;
  } cases[] = {{1, 10, false}, {3, 7, true}, {1, 9, true}};
  for (const Case& c : cases) {
    radar.clearOps();
    doc.ppv[ppv::FirstVisibleBar] = c.first;
    doc.ppv[ppv::LastVisibleBar] = c.last;
    drawRadarBox(view);
    const auto fills = radar.opsOf(SurfaceOp::Kind::FilledBox);
    ASSERT_EQ(fills.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(fills[0].x1, c.first - 0.5);
    EXPECT_EQ(fills[0].x2, c.last + 0.5);
    EXPECT_EQ(fills[0].y1, 90);
    EXPECT_EQ(fills[0].drawMode, drawmode::MaskPen);
    EXPECT_EQ(radar.opsOf(SurfaceOp::Kind::Box)[0].drawMode, drawmode::CopyPen);
    EXPECT_EQ(view.VisibleBarCount, " " + std::to_string(c.last - c.first + 1) + "/10 ");
  }
  // Held back during a drag.
  radar.clearOps();
  view.RadarBoxSuppressed = true;
  drawRadarBox(view);
  EXPECT_TRUE(radar.ops().empty());
}

TEST_F(FrameTest, BandStateMachine) {
  // Radar 200 px wide over 10.15 bars, 18 px over 1.12 x 95: a press and a
  // move far enough in both directions, then the release.
  DrawRadar(view);
  struct Case {
    float press, move, dy;
    std::optional<std::pair<int, int>> zoom;
  } cases[] = {
      {10.3f, 20, 40, std::nullopt},            // a band on the last bar alone
      {3.3f, 8, 40, std::make_pair(3, 8)},      // the pressed end keeps its fraction
      {3.6f, 8, 40, std::make_pair(4, 8)},
      {8.7f, 3, 40, std::make_pair(3, 8)},      // dragged to the left
      {3.0f, 5, 40, std::nullopt},              // three bars: no zoom
      {3.0f, 6, 40, std::make_pair(3, 6)},      // four bars zoom
      {3.0f, 8, 1, std::nullopt},               // within 1.5 px up and down: no band
      {0.7f, 8, 40, std::nullopt},              // pressed left of bar 1: no band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    radarMouseDown(view, 1, c.press, 50);
    EXPECT_TRUE(view.RadarBoxSuppressed);
    radarMouseMove(view, 1, c.move, 50 + c.dy);
    const std::optional<std::pair<int, int>> zoom = radarMouseUp(view, 1);
    EXPECT_EQ(zoom, c.zoom);
    EXPECT_FALSE(view.RadarBoxSuppressed);
    EXPECT_EQ(view.DragStartX, 0);
    EXPECT_EQ(view.DragEndX, 0);
  }
}

TEST_F(FrameTest, BandNeedsFourBarsAndARadarWithPixels) {
  setBars(test::makeBars({10, 20, 30}, {5, 15, 25}));
  DrawRadar(view);
  radarMouseDown(view, 1, 1, 10);
  radarMouseMove(view, 1, 3, 28);
  EXPECT_FALSE(radarMouseUp(view, 1));
  // No width: the move draws no band and divides by nothing.
  RecordingSurface flat(0, 0);
  view.Radar = &flat;
  setBars(test::makeBars({10, 20, 30, 40, 50, 60}, {5, 15, 25, 35, 45, 55}));
  radarMouseDown(view, 1, 1, 10);
  flat.clearOps();
  radarMouseMove(view, 1, 6, 50);
  EXPECT_TRUE(flat.opsOf(SurfaceOp::Kind::Box).empty());
  EXPECT_FALSE(radarMouseUp(view, 1));
}

TEST_F(FrameTest, RadarAbortLeavesTheImageClosedAndNoBox) {
  setBars(test::walkBars(300));
  view.DoEventsCounter = 30;
  view.AbortRedraw = -1;
  view.RadarBoxPending = 0;
  DrawRadar(view);
  EXPECT_FALSE(radar.AutoRedraw());  // later marks stay on the screen only
  EXPECT_EQ(view.RadarBoxPending, 0);
  EXPECT_TRUE(view.VisibleBarCount.empty());
}

TEST_F(FrameTest, ManyBarsDrawEachPixelColumnOnce) {
  setBars(test::walkBars(20000));
  DrawRadar(view);
  const auto got = radar.opsOf(SurfaceOp::Kind::Line);
  EXPECT_EQ(got.size(), 200u);
  EXPECT_TRUE(got.front().autoRedraw);
  EXPECT_EQ(view.RadarBoxPending, -1);
  EXPECT_EQ(view.VisibleBarCount, " 20000/20000 ");
  // Few bars: each bar its three lines.
  setBars(test::makeBars({10, 20}, {5, 15}));
  radar.clearOps();
  DrawRadar(view);
  EXPECT_EQ(radar.opsOf(SurfaceOp::Kind::Line).size(), 6u);
}

TEST_F(FrameTest, RadarFrameOnlyWithTheRadarShown) {
  layout({1, 0, 0, 0, 0, 0});
  drawRadarFrame(view);
  EXPECT_EQ(lines(bg).size(), 7u);
  bg.clearOps();
  doc.ppv[ppv::ShowRadar] = int32_t{0};
  drawRadarFrame(view);
  EXPECT_TRUE(bg.ops().empty());
}

}  // namespace
}  // namespace hv
