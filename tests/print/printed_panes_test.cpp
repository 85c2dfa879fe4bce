// The printed panes' contents: the screen's own routines run in a paper
// pass, compared with the same routines in a screen pass on the same small
// chart. What the two draw alike is checked as equal; the differences stand
// where the page puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/nondecimal.h"
#include "paint/indicator_panes.h"
#include "paint/price_pane.h"
#include "print/print_fixture.h"

namespace hv {
namespace {

using test::PrintTest;

enum class Mode { Screen, Colour, Mono };

class PrintedPanesTest : public PrintTest {
 protected:
  // Runs body on a fresh surface in the price pane's scale (x in bars, y
  // in values) with pen width `width`, in a pass of the mode.
  const RecordingSurface& run(const std::function<void(PaintPass&, Surface&)>& body, Mode mode, int width = 2,
                              double yTop = 1100000, double yHeight = -200000) {
    auto& s = *surfaces.emplace_back(std::make_unique<RecordingSurface>(504, 300));
    s.setKeepsPixels(mode == Mode::Screen);
    s.Scale(10.5 - 3, yTop, 51 + 7, yTop + yHeight);
    s.setFontName("Tahoma");
    s.setDrawWidth(width);
    if (mode == Mode::Screen) {
      PaintPass pass(view);
      body(pass, s);
    } else {
      PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(mode == Mode::Colour));
      body(pass, s);
    }
    return s;
  }
  // The figures of ops (kind and corners), without their ink.
  static std::vector<std::array<double, 5>> shapes(const std::vector<SurfaceOp>& ops) {
    std::vector<std::array<double, 5>> out;
    for (const SurfaceOp& op : ops) out.push_back({double(op.kind), op.x1, op.y1, op.x2, op.y2});
    return out;
  }
  static std::vector<SurfaceOp> where(const std::vector<SurfaceOp>& ops, const std::function<bool(const SurfaceOp&)>& f) {
    std::vector<SurfaceOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out), f);
    return out;
  }
  static bool horizontal(const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Line && op.y1 == op.y2 && op.x1 != op.x2; }

  std::vector<std::unique_ptr<RecordingSurface>> surfaces;
};

// Every indicator pane: the series are the screen's figures at the pen the
// page set (only the RSI line doubles with item 56 on paper), black without
// colour; the reference lines are black on paper, the volume's zero line
// and the RSI levels dashed, the gator's zero line ending at the last
// visible bar.
TEST_F(PrintedPanesTest, IndicatorPanesDrawTheScreensSeriesWithThePagesReferenceLines) {
  setVisible(16, 52);  // margin 10: the gator reaches 5 bars past the last bar
  doc.ppv[ppv::PPVDoubleGreen] = int32_t{1};
  doc.ppv[ppv::PPVOVEOBeforeColor] = int32_t{0x0000AA};
  struct Case {
    const char* pane;
    bool (*draw)(PaintPass&, Surface&);
    std::vector<double> levels;  // the reference lines' values
    Colour screenLevel;
    int paperStyle;
    double screenEnd, paperEnd;  // where the first reference line ends
    bool paperDoublesAll;        // every series line at twice the pen
  } cases[] = {
      {"volume", &DrawVolumePane, {0}, 0xC0C0C0, drawstyle::Dash, 52, 52, false},
      {"AO", &DrawAOPane, {0}, 0xC0C0C0, drawstyle::Solid, 52, 52, false},
      {"AC", &DrawACPane, {0}, 0xC0C0C0, drawstyle::Solid, 52, 52, false},
      {"gator", &DrawGatorPane, {0}, 0xC0C0C0, drawstyle::Solid, 57, 52, false},
      {"RSI", &DrawRSIPane, {80, 20}, 0x0000AA, drawstyle::Dash, 52, 52, true},
  };
  for (const Case& c : cases) {
    auto body = [&](PaintPass& p, Surface& s) { c.draw(p, s); };
    const auto screen = run(body, Mode::Screen).ops();
    const auto colour = run(body, Mode::Colour).ops();
    const auto mono = run(body, Mode::Mono).ops();
    ASSERT_EQ(shapes(colour).size(), shapes(screen).size()) << c.pane;
    const size_t n = c.levels.size();
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(screen[i].y1, c.levels[i]) << c.pane;
      EXPECT_EQ(screen[i].colour, c.screenLevel) << c.pane;
      EXPECT_EQ(screen[i].drawStyle, drawstyle::Solid) << c.pane;
      EXPECT_EQ(colour[i].y1, c.levels[i]) << c.pane;
      EXPECT_EQ(colour[i].drawStyle, c.paperStyle) << c.pane;
      EXPECT_EQ(colour[i].colour, n == 1 ? 0u : 0x0000AAu) << c.pane;
      EXPECT_EQ(mono[i].colour, 0u) << c.pane;
    }
    EXPECT_EQ(screen[0].x2, c.screenEnd) << c.pane;
    EXPECT_EQ(colour[0].x2, c.paperEnd) << c.pane;
    ASSERT_GT(screen.size(), n + 5) << c.pane;
    for (size_t i = n; i < screen.size(); ++i) {
      // The gator's zero line is the only figure besides the series.
      EXPECT_EQ(shapes({screen[i]}), shapes({colour[i]})) << c.pane << " figure " << i;
      EXPECT_EQ(colour[i].colour, screen[i].colour) << c.pane;
      EXPECT_EQ(colour[i].drawWidth, c.paperDoublesAll ? 4 : screen[i].drawWidth) << c.pane;
      EXPECT_EQ(mono[i].colour, 0u) << c.pane;
      EXPECT_EQ(colour[i].drawStyle, drawstyle::Solid) << c.pane;
    }
    EXPECT_EQ(surfaces.back()->DrawWidth(), 2) << c.pane << ": the pen is the page's again";
  }
}

TEST_F(PrintedPanesTest, RisingOscillatorBarsDoubleThePagesPenAndFallingOnesKeepIt) {
  doc.ppv[ppv::PPVDoubleGreen] = int32_t{1};
  const auto ops = run([](PaintPass& p, Surface& s) { DrawAOPane(p, s); }, Mode::Colour, 3).ops();
  const auto bars = where(ops, [](const SurfaceOp& op) { return op.x1 == op.x2; });
  ASSERT_FALSE(bars.empty());
  for (const SurfaceOp& b : bars) {
    const auto i = static_cast<size_t>(b.x1);
    const bool rising = doc.indicators.AO[i] > doc.indicators.AO[i - 1];
    EXPECT_EQ(b.drawWidth, rising ? 6 : 3) << "bar " << i;
  }
  EXPECT_GE(bars.front().x1, 35) << "no AO bar before bar 35";
}

class PrintedPricePaneTest : public PrintedPanesTest {
 protected:
  void SetUp() override {
    PrintedPanesTest::SetUp();
    doc.ppv[ppv::PPVOVFractShow] = int32_t{1};
    doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
    doc.ppv[ppv::PPVOVCallsShow] = int32_t{1};
    doc.ppv[ppv::GeneralBackColor] = int32_t{0xEEEEEE};
    std::fill(doc.indicators.FracUp.begin(), doc.indicators.FracUp.end(), 0);
    std::fill(doc.indicators.FracDn.begin(), doc.indicators.FracDn.end(), 0);
    for (int b : {11, 20, 33}) doc.indicators.FracUp[static_cast<size_t>(b)] = 1;
    doc.indicators.FracDn[25] = 1;
    doc.signalTable(10, 30) = doc.series.low[30];
    doc.signalTable(17, 31) = doc.series.high[31];
    doc.signalTable(22, 40) = doc.series.close[40];
    close = doc.series.close[40];
    doc.signalTable(1, 40) = -(close + 5000);  // a greyed entry
    doc.signalTable(9, 40) = close - 5000;
  }
  const RecordingSurface& screen() {
    return run([](PaintPass& p, Surface& s) { drawPriceSeries(p, s, static_cast<int32_t>(chooseMarkFontSize(s, 14))); },
               Mode::Screen);
  }
  const RecordingSurface& paper(Mode mode) {
    return run([](PaintPass& p, Surface& s) { printPriceSeries(p, s); }, mode);
  }
  static std::vector<SurfaceOp> marks(const RecordingSurface& s, const char* glyph) {
    return where(s.ops(), [&](const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Print && op.text == glyph; });
  }
  int32_t close = 0;
};

TEST_F(PrintedPricePaneTest, TheScreensFiguresInThePagesOrderAndSizes) {
  const RecordingSurface& s = screen();
  const RecordingSurface& c = paper(Mode::Colour);
  const RecordingSurface& m = paper(Mode::Mono);
  // Bars first on both; then the screen draws the balance lines and the
  // fractal marks, the page the marks and then the lines.
  auto firstOf = [](const RecordingSurface& r, const std::function<bool(const SurfaceOp&)>& f) {
    const auto it = std::find_if(r.ops().begin(), r.ops().end(), f);
    return it - r.ops().begin();
  };
  auto isMark = [](const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Print && op.fontName == "Wingdings"; };
  auto isJaw = [&](const SurfaceOp& op) {
    return op.kind == SurfaceOp::Kind::Line && op.x1 == 22 && op.y1 == doc.indicators.Jaw[22];
  };
  EXPECT_LT(firstOf(s, isJaw), firstOf(s, isMark));
  EXPECT_GT(firstOf(c, isJaw), firstOf(c, isMark));
  // The same bars and lines (as figures), the page's at its own pen.
  auto lines = [](const RecordingSurface& r) {
    auto l = shapes(where(r.ops(), [](const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Line && op.x1 <= 48; }));
    std::sort(l.begin(), l.end());
    return l;
  };
  EXPECT_EQ(lines(s), lines(c));
  for (const SurfaceOp& op : where(c.ops(), [&](const SurfaceOp& op) { return isJaw(op); })) EXPECT_EQ(op.drawWidth, 2);

  // Marks: the screen's largest size is 14 points, the page's 10; hit
  // glyphs are 0.55 and 0.6 of it. Fractal marks from bar 12 on.
  const auto up = marks(s, kGlyphFractalUp), paperUp = marks(c, kGlyphFractalUp);
  ASSERT_EQ(up.size(), 2u);
  ASSERT_EQ(paperUp.size(), 2u);
  EXPECT_EQ(up[0].fontSize, 14);
  EXPECT_EQ(paperUp[0].fontSize, 10);
  EXPECT_DOUBLE_EQ(marks(s, kGlyphLongEntry).at(0).fontSize, 0.55 * 14);
  EXPECT_DOUBLE_EQ(marks(c, kGlyphLongEntry).at(0).fontSize, 0.6 * 10);
  EXPECT_EQ(marks(c, kGlyphExit).size(), 1u);
  EXPECT_TRUE(reports.entries().empty());

  // Colour on paper: the screen's; without it everything is black but the
  // ladder's white fills.
  for (const SurfaceOp& op : c.opsOf(SurfaceOp::Kind::Line)) {
    const auto same = std::find_if(s.ops().begin(), s.ops().end(), [&](const SurfaceOp& o) {
      return o.kind == op.kind && o.x1 == op.x1 && o.y1 == op.y1 && o.x2 == op.x2 && o.y2 == op.y2;
    });
    if (same != s.ops().end() && op.x1 <= 48) {
      EXPECT_EQ(op.colour, same->colour);
    }
  }
  for (const SurfaceOp& op : m.ops()) {
    if (op.kind == SurfaceOp::Kind::FilledBox && op.x1 > 50) {
      EXPECT_EQ(op.colour, 0xFFFFFFu);
    } else {
      EXPECT_EQ(op.colour, 0u) << int(op.kind) << " at " << op.x1;
    }
  }
}

TEST_F(PrintedPricePaneTest, TheLadderOnPaperFillsWhiteDotsGreyedEntriesAndStepsByTheText) {
  const RecordingSurface& s = screen();
  const RecordingSurface& c = paper(Mode::Colour);
  auto ladderTexts = [](const RecordingSurface& r) {
    return where(r.ops(), [](const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Print && op.x1 > 50; });
  };
  const auto st = ladderTexts(s), ct = ladderTexts(c);
  ASSERT_EQ(st.size(), 2u);
  ASSERT_EQ(ct.size(), 2u);
  EXPECT_EQ(ct[0].text, st[0].text);
  EXPECT_EQ(ct[0].text, " " + FormatNonDecimalPrice(doc.ppv, Variant(close + 5000)) + " F+ ");
  EXPECT_EQ(ct[0].drawStyle, drawstyle::Solid) << "a greyed entry's text is not dotted";
  // The leader's start: 2 units right of the margin's end plus 0.35; a unit
  // is a pixel on the screen and 0.15 of an "x" on paper.
  auto firstLeader = [](const RecordingSurface& r) {
    return where(r.ops(), [](const SurfaceOp& op) { return op.kind == SurfaceOp::Kind::Line && op.x1 > 50; }).at(0);
  };
  const double px = s.ScaleWidth() / s.WidthPixels();
  EXPECT_NEAR(firstLeader(s).x1, 50.35 + 2 * px, 1e-4);
  // An "x" of the calls font in the recording's metrics, in bars.
  const double xw = 0.6 * CDbl(doc.ppv[ppv::PPVOVCallsFontSize]) / 72 * 96 * px;
  EXPECT_NEAR(firstLeader(c).x1, 50.35 + 2 * 0.15 * xw, 1e-3);
  EXPECT_EQ(firstLeader(s).drawStyle, drawstyle::Solid);
  EXPECT_EQ(firstLeader(c).drawStyle, drawstyle::Dot);
  const auto sf = s.opsOf(SurfaceOp::Kind::FilledBox), cf = c.opsOf(SurfaceOp::Kind::FilledBox);
  ASSERT_FALSE(cf.empty());
  EXPECT_EQ(sf.back().colour, 0xEEEEEEu);
  EXPECT_EQ(cf.back().colour, 0xFFFFFFu);
  const auto boxes = c.opsOf(SurfaceOp::Kind::Box);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].drawStyle, drawstyle::Dot);
  EXPECT_EQ(boxes[1].drawStyle, drawstyle::Solid);
}

TEST_F(PrintedPricePaneTest, EachPrinterRoutineReportsItsErrorOncePerPrint) {
  ColorPrinting = true;
  // Colours no device takes: error 380 where they are set.
  doc.ppv[ppv::PPVOVHitsLEntryCol] = int32_t{0x7F000000};
  doc.ppv[ppv::PPVOVCallsDisabledColor] = int32_t{0x7F000000};
  RecordingSurface page(504, 300);
  page.setKeepsPixels(false);
  page.Scale(7.5, 1100000, 58, 900000);
  PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(true));
  // Two runs of the body in one print: one report per routine.
  printPriceSeries(pass, page);
  printPriceSeries(pass, page);
  const auto dialogs = reports.dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_TRUE(reports.reported("Chart: sys_OV_PrintHitSignals", 380));
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_Printer_Calls", 380));
  // Printed without colour, the hit marks read no colour setting.
  PaintPass mono(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(false));
  page.clearOps();
  printPriceSeries(mono, page);
  EXPECT_FALSE(marks(page, kGlyphLongEntry).empty());
}

// The hit marks stop at the signal table's last row when it ends before
// the last visible bar, as on the screen.
TEST_F(PrintedPricePaneTest, HitMarksStopAtTheTablesLastRow) {
  doc.signalTable.recreate(32);
  doc.signalTable(10, 30) = doc.series.low[30];
  const RecordingSurface& c = paper(Mode::Colour);
  EXPECT_EQ(marks(c, kGlyphLongEntry).size(), 1u);
  EXPECT_TRUE(reports.entries().empty());
}

TEST_F(PrintedPricePaneTest, AnEmptyPricePanePrintsNoBody) {
  doc.YScaleMin[1] = doc.YScaleMax[1];
  printPage();
  for (const SurfaceOp& op : page().opsOf(SurfaceOp::Kind::Print)) EXPECT_NE(op.fontName, "Wingdings");
}

}  // namespace
}  // namespace hv
