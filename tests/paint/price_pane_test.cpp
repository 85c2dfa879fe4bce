#include "paint/price_pane.h"

#include <gtest/gtest.h>

#include "paint/paint_fixture.h"
#include "paint/pane_painter.h"

namespace hv {
namespace {

using test::kEvenBar;
using test::kOddBar;
using test::PaintTest;
using test::walkBars;

class PricePaneTest : public PaintTest {
 protected:
  // Paints the price pane and answers its plain lines drawn in the given
  // colour, in order.
  std::vector<SurfaceOp> paintPrice() {
    pending(pane::Price);
    pane(pane::Price).clearOps();
    DrawChartWindows(view);
    EXPECT_EQ(view.IWRedrawPending[pane::Price], 0);
    return pane(pane::Price).ops();
  }
  static std::vector<SurfaceOp> linesIn(const std::vector<SurfaceOp>& ops, Colour colour,
                                        SurfaceOp::Kind kind = SurfaceOp::Kind::Line) {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : ops)
      if (op.kind == kind && op.colour == colour && op.drawStyle == drawstyle::Solid) out.push_back(op);
    return out;
  }
  void onlyBars(int format) {
    for (int item : {72, 75, 76, 77, 115, 124}) doc.ppv[item] = int32_t{0};
    doc.ppv[60] = int32_t{format};
  }
};

TEST_F(PricePaneTest, OhlcBarsAreDrawnInTheirSignalColoursWithOpenAndCloseTicks) {
  load(walkBars(60));
  onlyBars(2);
  setVisible(21, 24);
  const auto even = linesIn(paintPrice(), kEvenBar);
  // Bars 22 and 24: open tick, close tick, high-low line each.
  ASSERT_EQ(even.size(), 6u);
  const PriceSeries& s = doc.series;
  const SurfaceOp& open = even[0];
  EXPECT_DOUBLE_EQ(open.x1, 21.65);
  EXPECT_DOUBLE_EQ(open.x2, 22);
  EXPECT_EQ(open.y1, s.open[22]);
  EXPECT_DOUBLE_EQ(even[1].x1, 22.35);
  EXPECT_EQ(even[1].y1, s.close[22]);
  EXPECT_EQ(even[2].y1, s.high[22]);
  EXPECT_EQ(even[2].y2, s.low[22]);
  EXPECT_EQ(even[2].drawWidth, 1);
  EXPECT_EQ(linesIn(pane(pane::Price).ops(), kOddBar).size(), 6u);
}

TEST_F(PricePaneTest, CloseLineFromTheFirstBarStartsWithTheSegmentFromBar2To3) {
  load(walkBars(60));
  onlyBars(1);
  setVisible(1, 6);
  std::vector<double> starts;
  for (const SurfaceOp& op : paintPrice())
    if (op.kind == SurfaceOp::Kind::Line && (op.colour == kEvenBar || op.colour == kOddBar)) starts.push_back(op.x1);
  EXPECT_EQ(starts, (std::vector<double>{2, 3, 4, 5}));
}

TEST_F(PricePaneTest, CandlesRiseHollowAndFallFilledAndAZeroOpenHasNoBody) {
  // Bar 1 rises, bar 2 falls, bar 3 has open 0, bar 4 opens at its close.
  PriceSeries s = test::makeBars({120, 120, 120, 120}, {80, 80, 80, 80}, {90, 110, 0, 100}, {110, 90, 100, 100});
  load(s);
  onlyBars(3);
  setVisible(1, 4);
  const auto ops = paintPrice();
  auto boxesAt = [&](SurfaceOp::Kind kind) {
    std::vector<double> xs;
    for (const SurfaceOp& op : ops)
      if (op.kind == kind) xs.push_back(op.x1 + 0.2);
    return xs;
  };
  EXPECT_EQ(boxesAt(SurfaceOp::Kind::Box), std::vector<double>{1});
  const auto filled = boxesAt(SurfaceOp::Kind::FilledBox);
  ASSERT_EQ(filled.size(), 2u);  // bars 2 and 4 (a body of zero height)
  EXPECT_NEAR(filled[0], 2, 1e-9);
  EXPECT_NEAR(filled[1], 4, 1e-9);
  // The rising candle's two wicks; the others one high-low line each.
  const auto odd = linesIn(ops, kOddBar), even = linesIn(ops, kEvenBar);
  EXPECT_EQ(odd.size(), 3u);   // bar 1: two wicks; bar 3: one line
  EXPECT_EQ(even.size(), 2u);  // bars 2 and 4
}

TEST(BalanceLinesTest, LinesRunIntoTheMarginAsFarAsTheirShiftAndStartWhereDefined) {
  ChartDocument doc;
  doc.ppv = PPV(kPPVCount);
  for (int item : {75, 76, 77, 124}) doc.ppv[item] = int32_t{1};
  doc.ppv[19] = int32_t{8};
  doc.indicators.Jaw.assign(209, 1.0f);
  doc.indicators.Teeth.assign(209, 1.0f);
  doc.indicators.Lips.assign(209, 1.0f);
  doc.indicators.PurpleLine.assign(201, 1.0f);
  struct Case {
    int first, last;
    std::vector<std::pair<int64_t, int64_t>> ranges;  // jaw, teeth, lips, purple
  };
  const Case cases[] = {
      {5, 22, {{22, 30}, {14, 27}, {9, 25}, {6, 22}}},
      {1, 8, {{9, 11}, {6, 8}}},  // jaw and teeth have fewer than two segments in range
      {1, 6, {}},                 // the purple line has a = b = 6
      {190, 200, {{190, 208}, {190, 205}, {190, 203}, {190, 200}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int64_t, int64_t>> got;
    for (const BalanceLineDraw& l : balanceLinesToDraw(doc, c.first, c.last)) got.emplace_back(l.a, l.b);
    EXPECT_EQ(got, c.ranges) << c.first << ".." << c.last;
  }
}

TEST_F(PricePaneTest, FractalAndHitMarksSitAtTheirPricesInWingdings) {
  load(walkBars(80));
  onlyBars(0);
  doc.ppv[72] = int32_t{1};
  doc.ppv[115] = int32_t{1};
  setVisible(41, 60);
  doc.indicators.FracUp.assign(61, 0);
  doc.indicators.FracDn.assign(61, 0);
  doc.indicators.FracUp[50] = 1;
  doc.indicators.FracDn[52] = 1;
  doc.signalTable(10, 55) = 1010000;
  doc.signalTable(12, 55) = 1020000;
  doc.signalTable(17, 56) = 990000;
  doc.signalTable(23, 57) = 995000;
  const auto ops = paintPrice();
  std::vector<SurfaceOp> marks, points;
  for (const SurfaceOp& op : ops) {
    if (op.kind == SurfaceOp::Kind::Print && op.fontName == "Wingdings") marks.push_back(op);
    if (op.kind == SurfaceOp::Kind::PSet) points.push_back(op);
  }
  ASSERT_EQ(marks.size(), 6u);
  // The fractals, centred on their bars, above the high and below the low.
  EXPECT_EQ(marks[0].text, "\xC3\x99");
  EXPECT_EQ(marks[0].colour, 65280u);
  EXPECT_GT(marks[0].y1, doc.series.high[50]);
  EXPECT_LT(marks[0].x1, 50);
  EXPECT_NEAR(marks[1].x1 - marks[0].x1, 2, 1e-4);
  EXPECT_EQ(marks[1].text, "\xC3\x9A");
  EXPECT_EQ(marks[1].y1, doc.series.low[52]);
  EXPECT_EQ(marks[1].colour, 255u);
  EXPECT_EQ(marks[0].drawWidth, 3);
  // Two long entries on one bar, one short entry, one short exit; each a
  // point and a glyph starting at the bar's centre, in one colour.
  EXPECT_EQ(marks[2].text, "\xC3\xA4");
  EXPECT_EQ(marks[3].text, "\xC3\xA4");
  EXPECT_EQ(marks[4].text, "\xC3\xA6");
  EXPECT_EQ(marks[5].text, "x");
  EXPECT_EQ(marks[2].x1, 55);
  EXPECT_EQ(marks[4].y1, 990000);
  EXPECT_EQ(marks[5].colour, 0xFF00FFu);
  EXPECT_NEAR(marks[2].fontSize, 0.55 * marks[0].fontSize, 1e-9);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[1].y1, 1020000);
  EXPECT_EQ(points[1].colour, 0x24C901u);
  // The pane is left with the right scale's font size and pen width 1.
  EXPECT_EQ(pane(pane::Price).FontSize(), 8);
  EXPECT_EQ(pane(pane::Price).DrawWidth(), 1);
  EXPECT_NE(pane(pane::Price).FontName(), "Wingdings");
}

// Fractal marks printed in groups, and fill and exit marks in batches, give
// the calls, and the yields between them, of marks printed and counted one
// by one, also when a yield among the marks ends the pass.
TEST_F(PricePaneTest, MarksInGroupsDrawAndYieldAsOneByOne) {
  load(walkBars(900, 5));
  onlyBars(2);
  doc.ppv[72] = int32_t{1};
  doc.ppv[115] = int32_t{1};
  setVisible(1, 900);
  doc.indicators.FracDn.resize(843);  // down marks judged up to bar 842 so far
  for (int bar = 3; bar <= 900; bar += 2) {  // more than a batch of fills and exits
    doc.signalTable(10 + bar % 5, bar) = doc.series.high[static_cast<size_t>(bar)];
    if (bar % 3 == 0) doc.signalTable(17 + bar % 5, bar) = doc.series.low[static_cast<size_t>(bar)];
    if (bar % 4 == 1) doc.signalTable(22 + bar % 2, bar) = doc.series.close[static_cast<size_t>(bar)];
  }
  struct Run {
    std::vector<SurfaceOp> ops;
    std::vector<size_t> yieldsAfter;  // ops drawn before each yield
    bool pending;
  };
  auto run = [&](bool groups, size_t abortAt) {
    const ScopedSwitch route(markGroups(), groups);
    view.DoEventsCounter = 7;
    view.AbortRedraw = 0;
    Run r;
    view.yieldAndCheck = [&] {
      r.yieldsAfter.push_back(pane(pane::Price).ops().size());
      if (r.yieldsAfter.size() == abortAt) view.AbortRedraw = -1;
      return true;
    };
    pending(pane::Price);
    pane(pane::Price).clearOps();
    DrawChartWindows(view);
    r.ops = pane(pane::Price).ops();
    r.pending = view.IWRedrawPending[pane::Price] != 0;
    return r;
  };
  auto expectSame = [](const Run& a, const Run& b) {
    EXPECT_EQ(a.yieldsAfter, b.yieldsAfter);
    EXPECT_EQ(a.pending, b.pending);
    ASSERT_EQ(a.ops.size(), b.ops.size());
    for (size_t k = 0; k < a.ops.size(); ++k) {
      // (A pass starts in the font the one before left.)
      const bool print = a.ops[k].kind == SurfaceOp::Kind::Print;
      EXPECT_TRUE(a.ops[k].kind == b.ops[k].kind && a.ops[k].text == b.ops[k].text && a.ops[k].x1 == b.ops[k].x1 &&
                  a.ops[k].y1 == b.ops[k].y1 && a.ops[k].colour == b.ops[k].colour &&
                  (!print || a.ops[k].fontSize == b.ops[k].fontSize))
          << "op " << k;
    }
  };
  const Run single = run(false, 0);
  size_t marks = 0, amongMarks = 0;
  for (const SurfaceOp& op : single.ops) marks += op.kind == SurfaceOp::Kind::Print && op.fontName == "Wingdings";
  ASSERT_GT(marks, 100u);
  for (size_t k = 0; k < single.yieldsAfter.size() && amongMarks == 0; ++k) {
    const size_t at = single.yieldsAfter[k];
    if (at > 0 && at < single.ops.size() && single.ops[at - 1].fontName == "Wingdings" && single.ops[at].fontName == "Wingdings")
      amongMarks = k + 1;
  }
  ASSERT_GT(amongMarks, 0u);
  expectSame(single, run(true, 0));
  const Run stopped = run(true, amongMarks);
  EXPECT_TRUE(stopped.pending);
  expectSame(run(false, amongMarks), stopped);
}

// The marks picked many bars at a time and written into the groups are the
// marks read and printed bar by bar: random flags (up and down on one bar,
// long runs of either and none) over walked, flat and gapped prices, seen
// whole, zoomed into the middle and scrolled to the end, with the down
// flags judged less far than the up flags.
TEST_F(PricePaneTest, FractalMarksPickedInStretchesMatchOneByOneOverLongSeries) {
  enum Prices { Walk, Flat, Gaps };
  struct Case {
    const char* what;
    Prices prices;
    int first, last;
  };
  constexpr int kBars = 12000;
  const Case cases[] = {
      {"walk, all bars", Walk, 1, kBars},
      {"flat, zoomed into the middle", Flat, 3001, 7777},
      {"gapped, scrolled to the end", Gaps, 9500, kBars},
      {"walk, a few bars", Walk, 4000, 4030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PriceSeries bars = walkBars(kBars, 31);
    for (int i = 1; i <= kBars; ++i) {
      const auto k = static_cast<size_t>(i);
      if (c.prices == Flat) bars.open[k] = bars.high[k] = bars.low[k] = bars.close[k] = 1000000;
      if (c.prices == Gaps && i % 41 < 7) {
        for (auto* v : {&bars.open, &bars.high, &bars.low, &bars.close}) (*v)[k] += 300000;
      }
    }
    load(bars);
    onlyBars(2);
    doc.ppv[72] = int32_t{1};
    setVisible(c.first, c.last);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (auto* flags : {&doc.indicators.FracUp, &doc.indicators.FracDn}) {
      flags->assign(kBars + 1, 0);
      for (int i = 1; i <= kBars; ++i) {
        // Stretches of bars with no marks, with marks on every bar, and
        // with marks at random.
        const uint32_t r = next() >> 8, stretch = (static_cast<uint32_t>(i) / 300) % 3;
        (*flags)[static_cast<size_t>(i)] = stretch == 0 ? 0 : stretch == 1 ? 1 : static_cast<int32_t>(r % 4 == 0);
      }
    }
    doc.indicators.FracDn.resize(static_cast<size_t>(c.last) - 9);
    auto run = [&](bool groups) {
      const ScopedSwitch route(markGroups(), groups);
      view.DoEventsCounter = 11;
      std::vector<SurfaceOp> ops = paintPrice();
      std::erase_if(ops, [](const SurfaceOp& op) { return op.kind != SurfaceOp::Kind::Print || op.fontName != "Wingdings"; });
      return ops;
    };
    const std::vector<SurfaceOp> single = run(false), grouped = run(true);
    EXPECT_GT(single.size(), 5u);
    ASSERT_EQ(single.size(), grouped.size());
    for (size_t k = 0; k < single.size(); ++k) {
      ASSERT_TRUE(single[k].text == grouped[k].text && single[k].x1 == grouped[k].x1 && single[k].y1 == grouped[k].y1 &&
                  single[k].colour == grouped[k].colour)
          << "mark " << k;
    }
  }
}

TEST_F(PricePaneTest, MarkerGlyphsGrowWithTheBarsUpToAbout14Points) {
  load(walkBars(400));
  struct Case {
    int first, last;
    int size;
  };
  // 400 bars over 400 pixels: a glyph is wider than 1.5 bars at once.
  // 5 bars: no glyph reaches 1.5 bars below 14 points.
  for (const Case& c : {Case{1, 400, 4}, Case{396, 400, 14}}) {
    setVisible(c.first, c.last);
    RecordingSurface& p = pane(pane::Price);
    const auto hs = horizontalScales(doc.ppv, 400);
    p.setScaleLeft(hs->axisLeft);
    p.setScaleWidth(hs->axisWidth);
    p.setFontName("Tahoma");
    EXPECT_EQ(setPriceScaleForMarkers(p, 2000, 1000), c.size);
    EXPECT_EQ(p.FontName(), "Tahoma");
    // The scale keeps a glyph's height of room above and below the range.
    EXPECT_GT(p.ScaleTop(), 2000 + 0.06 * 1000);
    EXPECT_LT(p.ScaleTop() + p.ScaleHeight(), 1000 - 0.06 * 1000);
  }
}

TEST_F(PricePaneTest, ScaleFractionsTellTheMouseWhereTheBarsStand) {
  load(walkBars(120));
  setVisible(21, 100);
  paintPrice();
  const RecordingSurface& p = pane(pane::Price);
  EXPECT_NEAR(view.PriceScaleA, (21 - p.ScaleLeft()) / p.ScaleWidth(), 1e-6);
  EXPECT_NEAR(view.PriceScaleB, (100 + 8 - p.ScaleLeft()) / p.ScaleWidth(), 1e-6);
  // With the ladder shown the bars end well before the pane's right edge.
  EXPECT_LT(view.PriceScaleB, 0.85f);
}

}  // namespace
}  // namespace hv

namespace hv {
namespace {

class UncolouredBarsTest : public test::PaintTest {};

TEST_F(UncolouredBarsTest, BarsTheEngineHasNotColouredAreBlackAndThePaneCompletes) {
  load(test::walkBars(60));
  doc.barColours.recreate(0);       // no engine run yet
  doc.signalTable.recreate(10);     // rows made only for the first bars
  doc.indicators.FracUp.assign(5, 0);
  pending(pane::Price);
  DrawChartWindows(view);
  EXPECT_EQ(view.IWRedrawPending[pane::Price], 0);
  EXPECT_TRUE(reports.dialogs().empty()) << (reports.dialogs().empty() ? std::string() : reports.dialogs()[0]);
  size_t black = 0;
  for (const SurfaceOp& op : pane(pane::Price).opsOf(SurfaceOp::Kind::Line)) black += op.colour == 0 ? 1 : 0;
  EXPECT_GE(black, 3u * 60);
}

}  // namespace
}  // namespace hv
