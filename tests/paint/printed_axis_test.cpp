// The value axis and multiplier notes on paper: the screen's routines in a
// paper pass, with the differences the ink policy holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "paint/ink_policy.h"
#include "paint/paint_pass.h"
#include "paint/paint_fixture.h"
#include "paint/pixel_columns.h"
#include "paint/value_axis.h"

namespace hv {
namespace {

using test::PaintTest;
using test::walkBars;

TEST(InkPolicyTest, ScreenAgainstPaper) {
  const InkPolicy screen = InkPolicy::screen(), colour = InkPolicy::paperPolicy(true),
                  mono = InkPolicy::paperPolicy(false);
  struct Row {
    const char* what;
    double screen, paper;
    double (*of)(const InkPolicy&);
  } rows[] = {
      {"axis inset", 1, 0, [](const InkPolicy& p) { return p.axisInset; }},
      {"short tick", 3, 75, [](const InkPolicy& p) { return p.shortTick; }},
      {"long tick", 7, 150, [](const InkPolicy& p) { return p.longTick; }},
      {"label gap", 10, 200, [](const InkPolicy& p) { return p.labelGap; }},
      {"ticks from their outer end", 0, 1, [](const InkPolicy& p) { return double(p.ticksFromOuterEnd); }},
      {"note font cap", 15, 30, [](const InkPolicy& p) { return p.noteFontCap; }},
      {"mark font cap", 14, 10, [](const InkPolicy& p) { return p.markFontCap; }},
      {"hit glyph factor", 0.55, 0.6, [](const InkPolicy& p) { return p.hitGlyphFactor; }},
      {"ladder unit from text", 0, 1, [](const InkPolicy& p) { return double(p.ladderUnitFromText); }},
      {"dotted greyed entries", 0, 1, [](const InkPolicy& p) { return double(p.dottedGreyedEntries); }},
      {"zero line colour", 0xC0C0C0, 0, [](const InkPolicy& p) { return double(p.zeroLineColour); }},
      {"volume zero style", drawstyle::Solid, drawstyle::Dash, [](const InkPolicy& p) { return double(p.volumeZeroStyle); }},
      {"RSI level style", drawstyle::Solid, drawstyle::Dash, [](const InkPolicy& p) { return double(p.rsiLevelStyle); }},
      {"gator zero to margin", 1, 0, [](const InkPolicy& p) { return double(p.gatorZeroToMargin); }},
      {"RSI line doubled", 0, 1, [](const InkPolicy& p) { return double(p.rsiDoubled); }},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.of(screen), r.screen) << r.what;
    EXPECT_EQ(r.of(colour), r.paper) << r.what;
    EXPECT_EQ(r.of(mono), r.paper) << r.what;
  }
  // Colours: the screen draws every setting as it is; paper without colour
  // prints black, and never a white line or text; fills are white on paper.
  struct Ink {
    Colour setting, screen, colourPaper, monoPaper;
  } inks[] = {{0x0000FF, 0x0000FF, 0x0000FF, 0}, {0xFFFFFF, 0xFFFFFF, 0, 0}, {0, 0, 0, 0}};
  for (const Ink& i : inks) {
    EXPECT_EQ(screen.lineInk(i.setting), i.screen);
    EXPECT_EQ(colour.lineInk(i.setting), i.colourPaper);
    EXPECT_EQ(mono.lineInk(i.setting), i.monoPaper);
    EXPECT_EQ(mono.settingInk(i.setting), 0u);
  }
  EXPECT_EQ(colour.settingInk(0xFFFFFF), 0xFFFFFFu);  // a setting that is not a line keeps white
  EXPECT_EQ(screen.fill(0x808080), 0x808080u);
  EXPECT_EQ(mono.fill(0x808080), 0xFFFFFFu);
}

class PrintedAxisTest : public PaintTest {
 protected:
  // Bars 11..40, margin 10, prices 100 to 110 on the price pane of the
  // screen and on a page band of the same size at 96 dpi (a twip is 1/15
  // of a pixel on both).
  void SetUp() override {
    PaintTest::SetUp();
    load(walkBars(60), 400, 600);
    setVisible(11, 40);
    doc.ppv[19] = int32_t{10};
    doc.ppv[23] = int32_t{1};
    wire(400, 600);
    for (Surface* s : {static_cast<Surface*>(&pane(1)), static_cast<Surface*>(&page)}) scale(*s);
    page.setKeepsPixels(false);
    pane(1).clearOps();
  }
  void scale(Surface& s) {
    s.setScaleLeft(10.5 - 5.2);
    s.setScaleWidth(40 * (1 + 104.0 / 400));
    s.setScaleTop(1100000);
    s.setScaleHeight(-100000);
  }
  void printAxis(bool colour, int fractions = 1, int divisor = 10000) {
    PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(colour));
    DrawYAxis(pass, page, PaneScale::of(pane(1)), fractions, divisor);
  }
  static std::vector<SurfaceOp> linesAt(const RecordingSurface& s, double y) {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : s.opsOf(SurfaceOp::Kind::Line))
      if (op.y1 == y && op.y2 == y && op.drawStyle == drawstyle::Solid) out.push_back(op);
    return out;
  }
  RecordingSurface page{400 + 104, 600, 96};
};

TEST_F(PrintedAxisTest, SameLabelsWithTheLengthsOfPaper) {
  DrawYAxis(view, pane(1), 1, 10000);
  printAxis(true);
  EXPECT_EQ(page.printedTexts(), pane(1).printedTexts());
  EXPECT_FALSE(page.printedTexts().empty());

  const double px = pane(1).ScaleWidth() / pane(1).WidthPixels();
  const double tw = page.ScaleWidth() / std::round(page.WidthTwips());
  // The screen's left axis stands one pixel left of the first bar's slot,
  // the paper's on it; ticks and labels keep their lengths in pixels on the
  // screen and in twips on paper, drawn from their outer end to the axis.
  struct Side {
    const RecordingSurface* s;
    double axis, longTick, shortTick, label;
  } sides[] = {{&pane(1), 10.5 - px, 7 * px, 3 * px, 10 * px}, {&page, 10.5, 150 * tw, 75 * tw, 200 * tw}};
  for (const Side& side : sides) {
    // A label value: a short and a long tick on each scale, in that order.
    const auto at105 = linesAt(*side.s, 1050000);
    ASSERT_EQ(at105.size(), 4u);
    EXPECT_NEAR(at105[0].x1, side.axis - side.shortTick, 1e-4);
    EXPECT_NEAR(at105[1].x1, side.axis - side.longTick, 1e-4);
    EXPECT_NEAR(at105[1].x2, side.axis, 1e-4);
    // The right scale (at the margin's end) points right.
    const double xR = 40 + 0.5 + 10;
    const bool paper = side.s == &page;
    EXPECT_NEAR(at105[2].x1, paper ? xR + side.shortTick : xR, 1e-4);
    EXPECT_NEAR(at105[3].x1, paper ? xR + side.longTick : xR, 1e-4);
    EXPECT_NEAR(at105[3].x2, paper ? xR : xR + side.longTick, 1e-4);
    const auto prints = side.s->opsOf(SurfaceOp::Kind::Print);
    const auto right = std::find_if(prints.begin(), prints.end(), [&](const SurfaceOp& op) { return op.x1 > xR; });
    ASSERT_NE(right, prints.end());
    EXPECT_NEAR(right->x1, xR + side.label, 1e-4);
  }
  // The grid starts where the axis stands.
  const auto grid = [](const RecordingSurface& s) {
    for (const SurfaceOp& op : s.opsOf(SurfaceOp::Kind::Line))
      if (op.drawStyle == drawstyle::Dot) return op;
    return SurfaceOp{};
  };
  EXPECT_NEAR(grid(pane(1)).x1, 10.5 - px, 1e-4);
  EXPECT_NEAR(grid(page).x1, 10.5, 1e-4);
  EXPECT_EQ(page.DrawStyle(), drawstyle::Solid);
}

TEST_F(PrintedAxisTest, ColoursPrintBlackWithoutTheColourOptionAndWhiteNeverPrints) {
  doc.ppv[27] = int32_t{0x0000FF};
  doc.ppv[28] = int32_t{0xFFFFFF};
  doc.ppv[40] = int32_t{0xFFFFFF};
  struct Case {
    bool colour;
    Colour left, right, grid;
  } cases[] = {{true, 0x0000FF, 0, 0}, {false, 0, 0, 0}};
  for (const Case& c : cases) {
    page.clearOps();
    page.setForeColor(0);
    printAxis(c.colour);
    const double xR = 40 + 0.5 + 10;
    for (const SurfaceOp& op : page.ops()) {
      if (op.kind != SurfaceOp::Kind::Line && op.kind != SurfaceOp::Kind::Print) continue;
      const bool gridLine = op.kind == SurfaceOp::Kind::Line && op.drawStyle == drawstyle::Dot;
      const bool rightSide = op.x1 >= xR && !gridLine;
      const Colour want = gridLine ? c.grid : rightSide ? c.right : c.left;
      EXPECT_EQ(op.colour, want) << "colour " << c.colour << " at x " << op.x1 << " " << op.text;
    }
  }
}

TEST_F(PrintedAxisTest, NotesOnPaperAreCappedAt30PointsAndFilledWhite) {
  // Volumes of eight digits on the page: the labels need a multiplier.
  doc.ppv[31] = int32_t{48};
  doc.ppv[32] = int32_t{48};
  for (Surface* s : {static_cast<Surface*>(&pane(2)), static_cast<Surface*>(&page)}) {
    scale(*s);
    s->setScaleTop(60000000);
    s->setScaleHeight(-60000001);
  }
  pane(2).setBackColor(0x808080);
  page.clearOps();
  PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(false));
  DrawYAxis(pass, page, PaneScale::of(pane(2)), 0, 1);
  ASSERT_EQ(view.LeftMultiplierLabel.Show, -1);
  EXPECT_EQ(view.LeftMultiplierLabel.LabelFontSize, 30);
  DrawMultiplier(pass, page);
  const auto filled = page.opsOf(SurfaceOp::Kind::FilledBox);
  ASSERT_FALSE(filled.empty());
  EXPECT_EQ(filled[0].colour, 0xFFFFFFu);
  EXPECT_EQ(page.opsOf(SurfaceOp::Kind::Box).front().colour, 0u);

  DrawYAxis(view, pane(2), 0, 1);
  EXPECT_EQ(view.LeftMultiplierLabel.LabelFontSize, 15);  // the screen's cap
}

TEST_F(PrintedAxisTest, APaperPassNeverYieldsAndReportsAnErrorOncePerPass) {
  int yields = 0;
  view.yieldAndCheck = [&] {
    ++yields;
    return true;
  };
  // A pane window without height: on paper its note stands on the pane's
  // foot, without an error.
  for (Surface* s : {static_cast<Surface*>(&page)}) {
    s->setScaleTop(60000000);
    s->setScaleHeight(-60000001);
  }
  PaneScale flat = PaneScale::of(page);
  flat.heightPixels = flat.heightTwips = 0;
  {
    PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(false));
    DrawYAxis(pass, page, flat, 0, 1);
    EXPECT_TRUE(reports.dialogs().empty());
    ASSERT_NE(view.RightMultiplierLabel.Show, 0);
    EXPECT_NEAR(view.RightMultiplierLabel.BoxY2, flat.top + flat.height, 1);
  }
  // A scale colour no device takes, printed in colour: one report a print.
  doc.ppv[ppv::LeftScaleForeColor] = int32_t{0x7F000000};
  for (int print = 0; print < 2; ++print) {
    PaintPass pass(view, PaintPass::NoYield{}, InkPolicy::paperPolicy(true));
    for (int paneNo = 0; paneNo < 3; ++paneNo) DrawYAxis(pass, page, flat, 0, 1);
  }
  EXPECT_EQ(yields, 0);
  const auto dialogs = reports.dialogs();
  ASSERT_EQ(dialogs.size(), 2u);  // once per print, not per pane
  EXPECT_TRUE(test::ReportCapture::names(dialogs[0], "Chart: Printer_DrawYAxis", 380)) << dialogs[0];
  EXPECT_FALSE(page.opsOf(SurfaceOp::Kind::Line).empty()) << "what was drawn before the error stays";
}

TEST_F(PrintedAxisTest, AnUnknownDenominatorWarnsOnceAndPrintsDecimalSteps) {
  doc.ppv[16] = "10";
  DrawYAxis(view, pane(1), 1, 10000);
  printAxis(false);
  printAxis(false);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(page.printedTexts().empty());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(PrintedAxisTest, PagesKeepOffThePixelColumns) {
  RecordingSurface screen(400, 300);
  screen.setScaleWidth(100000);
  page.setScaleWidth(100000);
  EXPECT_TRUE(denseColumnsApply(screen, 1, 100000));
  EXPECT_FALSE(denseColumnsApply(page, 1, 100000));
}

}  // namespace
}  // namespace hv
