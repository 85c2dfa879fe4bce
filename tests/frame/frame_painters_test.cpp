#include "frame/frame_painters.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/ppv.h"
#include "frame/cross_hairs.h"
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
    // The count follows the range whether or not a box is drawn.
    EXPECT_EQ(view.VisibleBarCount, " " + std::to_string(c.last - c.first + 1) + "/10 ");
    if (!c.drawn) continue;
    EXPECT_EQ(fills[0].x1, c.first - 0.5);
    EXPECT_EQ(fills[0].x2, c.last + 0.5);
    EXPECT_EQ(fills[0].y1, 90);
    EXPECT_EQ(fills[0].drawMode, drawmode::MaskPen);
    EXPECT_EQ(radar.opsOf(SurfaceOp::Kind::Box)[0].drawMode, drawmode::CopyPen);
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
  // Each column's line spans the highs and lows of the bars before its right
  // edge, in the colour of the last of them, also with just over two bars a
  // column.
  for (const int n : {20000, 413, 430}) {
    SCOPED_TRACE(n);
    setBars(test::walkBars(n, 5));
    for (int i = 1; i <= n; ++i) doc.barColours[i] = i;
    radar.clearOps();
    DrawRadar(view);
    const auto lines = radar.opsOf(SurfaceOp::Kind::Line);
    ASSERT_EQ(lines.size(), 200u);
    const double perColumn = (n + 0.15) / 200;
    int bar = 1;
    for (int col = 0; col < 200; ++col) {
      int32_t hi = doc.series.high[static_cast<size_t>(bar)], lo = doc.series.low[static_cast<size_t>(bar)];
      int last = bar;
      for (; bar <= n && bar < 0.5 + (col + 1) * perColumn; ++bar) {
        hi = std::max(hi, doc.series.high[static_cast<size_t>(bar)]);
        lo = std::min(lo, doc.series.low[static_cast<size_t>(bar)]);
        last = bar;
      }
      ASSERT_EQ(lines[static_cast<size_t>(col)].y1, hi) << "column " << col;
      ASSERT_EQ(lines[static_cast<size_t>(col)].y2, lo) << "column " << col;
      ASSERT_EQ(lines[static_cast<size_t>(col)].colour, static_cast<Colour>(last)) << "column " << col;
    }
  }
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

// --- Cross hairs, status read-out and toolbar borders ---------------------------

// A chart with its date strip and six panes, each scaled like the radar
// (bars across, prices upward), and a status bar of seven panels.
class CrossHairTest : public FrameTest {
 protected:
  CrossHairTest() {
    doc.ppv[ppv::PaneKindCount] = int32_t{6};
    doc.ppv[ppv::PriceDivisor] = int32_t{10};
    doc.ppv[ppv::NonDecimal] = "0";
    doc.ppv[ppv::Period] = "d";
    for (size_t i = 0; i < 7; ++i) {
      panes.push_back(std::make_unique<RecordingSurface>(300, 60));
      panes[i]->Scale(0.5, 100, 10.5, 0);
      view.InnerWindow[i] = panes[i].get();
    }
    view.statusPanelText = [this](int p) { return panel[p]; };
    view.setStatusPanelText = [this](int p, const std::string& t) {
      panel[p] = t;
      ++writes;
    };
    DrawRadar(view);
  }
  // The XOR lines drawn on a picture since its last clear, each counted.
  static std::map<Line, int> xorLines(const RecordingSurface& s) {
    std::map<Line, int> out;
    for (const SurfaceOp& op : s.opsOf(SurfaceOp::Kind::Line))
      if (op.drawMode == drawmode::XorPen) ++out[Line(op.x1, op.y1, op.x2, op.y2, op.colour)];
    return out;
  }
  // True when every XOR line was drawn an even number of times: the
  // picture shows none of them.
  static bool clean(const RecordingSurface& s) {
    for (const auto& [line, count] : xorLines(s))
      if (count % 2 != 0) return false;
    return true;
  }
  std::vector<std::unique_ptr<RecordingSurface>> panes;
  std::map<int, std::string> panel;
  int writes = 0;
};

TEST_F(CrossHairTest, MovesDrawEraseAndRecordTheCrossHairs) {
  struct Case {
    const char* what;
    int buttons;
    bool tool;
    bool panePending;
    float x, y;
    int paneLines;      // XOR lines on the price pane by this move
    int stripLines;     // and on the date strip
    bool radarLines;    // the radar got its own two lines
    bool drawn;         // the price pane's record afterwards
  } cases[] = {
      {"first move", 0, true, false, 3, 50, 2, 1, true, true},
      {"second move erases the first", 0, true, false, 5, 60, 4, 2, true, true},
      {"a pane awaits drawing: the radar alone", 0, true, true, 6, 60, 0, 0, true, true},
      {"left of the bars", 0, true, false, 0.3f, 60, 0, 0, true, true},
      {"tool off", 0, false, false, 7, 60, 0, 0, false, true},
      {"button held", 1, true, false, 7, 60, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panes[1]->clearOps();
    panes[0]->clearOps();
    radar.clearOps();
    view.IWRedrawPending[2] = c.panePending ? -1 : 0;
    radarMouseMove(view, c.buttons, c.x, c.y, c.tool);
    view.IWRedrawPending[2] = 0;
    EXPECT_EQ(xorLines(*panes[1]).size(), static_cast<size_t>(c.paneLines));
    EXPECT_EQ(panes[0]->opsOf(SurfaceOp::Kind::Line).size(), static_cast<size_t>(c.stripLines));
    const auto radarXor = xorLines(radar);
    EXPECT_EQ(radarXor.size(), c.radarLines ? 2u : 0u);
    for (const SurfaceOp& op : radar.opsOf(SurfaceOp::Kind::Line)) EXPECT_FALSE(op.autoRedraw);
    EXPECT_EQ(view.CrossHairPos[1].drawn, c.drawn);
    EXPECT_EQ(panes[1]->DrawMode(), drawmode::CopyPen);
  }
  // The record holds the lines of the second move.
  EXPECT_EQ(view.CrossHairPos[1].x, 5);
  EXPECT_EQ(view.CrossHairPos[6].y, 60);
}

TEST_F(CrossHairTest, RemoveCrossHairsErasesExactlyWhatIsDrawn) {
  for (auto& p : panes) p->clearOps();
  radarMouseMove(view, 0, 3, 50, true);
  radarMouseMove(view, 0, 4.4f, 70, true);
  radarMouseMove(view, 0, 8, 20, true);
  radar.clearOps();
  RemoveCrossHairs(view);
  for (size_t i = 0; i < panes.size(); ++i) {
    EXPECT_TRUE(clean(*panes[i])) << i;
    EXPECT_FALSE(view.CrossHairPos[i].drawn) << i;
  }
  // The radar goes back to its image (its own cross hairs vanish).
  EXPECT_EQ(radar.opsOf(SurfaceOp::Kind::Refresh).size(), 1u);
  // Nothing left to erase: a second call draws on no pane.
  for (auto& p : panes) p->clearOps();
  RemoveCrossHairs(view);
  for (auto& p : panes) EXPECT_TRUE(p->ops().empty());
}

TEST_F(CrossHairTest, RadarMarksStayOffTheImageAfterAnAbortAndTheBandSurvivesARefresh) {
  setBars(test::walkBars(300));
  view.DoEventsCounter = 30;
  view.AbortRedraw = -1;
  DrawRadar(view);
  view.AbortRedraw = 0;
  radar.clearOps();
  doc.ppv[ppv::FirstVisibleBar] = int32_t{10};
  doc.YScaleMax = {0, 1000000};
  doc.YScaleMin = {0, 990000};
  radarMouseMove(view, 0, 20, 1000000, true);
  radarMouseDown(view, 1, 50, 1000000);
  radarMouseMove(view, 1, 150, 900000);
  // A refresh in the middle of the drag (the scheduler removing cross
  // hairs) drops the screen layer: the band is drawn again, so the next
  // move erases a band that is really there.
  RemoveCrossHairs(view);
  radarMouseMove(view, 1, 200, 850000);
  ASSERT_FALSE(radar.ops().empty());
  for (const SurfaceOp& op : radar.ops()) {
    if (op.kind != SurfaceOp::Kind::Refresh) {
      EXPECT_FALSE(op.autoRedraw);
    }
  }
  std::vector<SurfaceOp> sinceRefresh;
  for (const SurfaceOp& op : radar.ops()) {
    if (op.kind == SurfaceOp::Kind::Refresh) sinceRefresh.clear();
    if (op.kind == SurfaceOp::Kind::Box && op.drawMode == drawmode::XorPen) sinceRefresh.push_back(op);
  }
  // Redrawn, erased, the new band.
  ASSERT_EQ(sinceRefresh.size(), 3u);
  EXPECT_EQ(sinceRefresh[0].x2, 150);
  EXPECT_EQ(sinceRefresh[1].x1, 50);
  EXPECT_EQ(sinceRefresh[1].x2, 150);
  EXPECT_EQ(sinceRefresh[2].x2, 200);
  EXPECT_EQ(radarMouseUp(view, 1), std::make_pair(50, 200));
}

TEST_F(CrossHairTest, RadarRedrawnInTheMiddleOfADragKeepsItsColoursAndTheBand) {
  radarMouseDown(view, 1, 2, 90);
  radarMouseMove(view, 1, 8, 30);
  radar.clearOps();
  // A resize during the drag redraws the radar.
  DrawRadar(view);
  const auto ops = radar.ops();
  ASSERT_FALSE(ops.empty());
  for (const SurfaceOp& op : radar.opsOf(SurfaceOp::Kind::Line)) EXPECT_EQ(op.drawMode, drawmode::CopyPen);
  EXPECT_EQ(ops.back().kind, SurfaceOp::Kind::Box);
  EXPECT_EQ(ops.back().drawMode, drawmode::XorPen);
  EXPECT_FALSE(ops.back().autoRedraw);
  EXPECT_EQ(ops.back().x2, 8);
  EXPECT_EQ(radarMouseUp(view, 1), std::make_pair(2, 8));
}

TEST_F(CrossHairTest, StatusPanelsShowTheBarAndPriceUnderThePointer) {
  EXPECT_EQ(panel[2], " 10/10 ");
  struct Case {
    const char* name;
    const char* period;
    float x, y;
    std::string bar, price;
  } cases[] = {
      {"ACME", "d", 2.6f, 55, "09-Jul-2009  O:2.7 H:3 L:2.5 C:2.7 V:100", "5.5"},
      {"ACME", "h", 0.6f, 55, "07-Jul-2009 00:00  O:0.7 H:1 L:0.5 C:0.7 V:100", "5.5"},
      {"portfolio summary", "d", 10.5f, 7, "16-Jul-2009", "0.7"},
      {"ACME", "d", 10.6f, 7, "", ""},
      {"ACME", "d", 0.4f, 7, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    doc.ppv[ppv::SecurityName] = c.name;
    doc.ppv[ppv::Period] = c.period;
    radarMouseMove(view, 0, c.x, c.y);
    EXPECT_EQ(panel[3], c.bar);
    EXPECT_EQ(panel[4], c.price);
  }
  // A panel is written only when its text changes.
  writes = 0;
  radarMouseMove(view, 0, 0.2f, 9);
  EXPECT_EQ(writes, 0);
  radarMouseMove(view, 0, 3, 9);
  radarMouseMove(view, 0, 3.2f, 9);
  EXPECT_EQ(writes, 2);
}

TEST_F(CrossHairTest, HoverBordersOnTheToolbarButtons) {
  std::vector<std::unique_ptr<RecordingSurface>> bars, arrows;
  for (size_t i = 0; i < 7; ++i) {
    bars.push_back(std::make_unique<RecordingSurface>(17, 17));
    arrows.push_back(std::make_unique<RecordingSurface>(17, 17));
    bars[i]->setScaleMode(scalemode::Twip);
    arrows[i]->setScaleMode(scalemode::Twip);
    view.BTBar[i] = bars[i].get();
    if (i > 0) view.BTArrow[i] = arrows[i].get();
  }
  DrawButtonBorder(view, 1, 2);
  EXPECT_EQ(lines(*bars[2]), (std::vector<Line>{{0, 0, 0, 255, sc::Highlight3D},
                                                {0, 0, 240, 0, sc::Highlight3D},
                                                {-15, 240, 255, 240, sc::ButtonShadow},
                                                {240, 255, 240, -15, sc::ButtonShadow}}));
  EXPECT_EQ(view.HoverBTBar, 2);
  EXPECT_EQ(view.HoverBTArrow, -2);
  // Other kinds and buttons the window lacks draw and record nothing.
  const std::vector<std::pair<int, int>> ignored = {{0, 1}, {3, 1}, {2, 0}, {2, 7}, {1, -1}};
  for (auto [kind, index] : ignored) DrawButtonBorder(view, kind, index);
  EXPECT_EQ(view.HoverBTBar, 2);
  EXPECT_EQ(view.HoverBTArrow, -2);
  for (auto& a : arrows) EXPECT_TRUE(a->ops().empty());
  // Moving on: every bar button's edges go back to the face colour, the
  // arrows (none bordered) are left alone.
  for (auto& b : bars) b->clearOps();
  ClearButtonBorder(view);
  for (auto& b : bars) {
    ASSERT_EQ(lines(*b).size(), 4u);
    for (const Line& l : lines(*b)) EXPECT_EQ(std::get<4>(l), sc::ButtonFace);
  }
  for (auto& a : arrows) EXPECT_TRUE(a->ops().empty());
  EXPECT_EQ(view.HoverBTBar, -2);
}

}  // namespace
}  // namespace hv
