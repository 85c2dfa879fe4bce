/*
 * Checks the value axis from its arithmetic up to the painted result. The first tests cover the
 * pure helpers: a raw step is split into mantissa and exponent, raised to a round label step with
 * a finer tick step, and turned into a ladder of values and label texts. The ValueAxisTest cases
 * then run DrawYAxis on a recording surface whose scales they set by hand, and read back lines,
 * texts, warnings and the multiplier notes kept in the view.
 */
#include "paint/value_axis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "paint/paint_fixture.h"

namespace hv {
namespace {

using test::PaintTest;
using test::walkBars;

TEST(AxisStepsTest, DecimalLadderFromTheMantissaOfTheRawStep) {
  struct Case {
    float raw;
    double label, minor;
  };
  // The label step is the raw step raised to the next 1, 2 or 5 times a power of ten; an exact 1,
  // 2 or 5 stays. Ticks divide it by five, or by four when it starts with 2: 12345 gives 20000 and
  // 5000.
  const Case cases[] = {
      {0.3f, 0.5, 0.1}, {7.0f, 10, 2}, {1.5f, 2, 0.5}, {1.0f, 1, 0.2}, {5.0f, 5, 1}, {2.0f, 2, 0.5},
      {0.0123f, 0.02, 0.005}, {12345.0f, 20000, 5000},
  };
  for (const Case& c : cases) {
    const AxisSteps s = decimalAxisSteps(stepMantissa(c.raw));
    EXPECT_NEAR(stepValue(s.S, s.E), c.label, c.label * 1e-12) << c.raw;
    EXPECT_NEAR(stepValue(s.T, s.F), c.minor, c.minor * 1e-12) << c.raw;
  }
  const StepMantissa ms = stepMantissa(0.3f);
  EXPECT_EQ(ms.e, -1);
  // The float 0.3 times ten is about 3.000000119, which this tolerance would refuse, so the
  // mantissa has to come out as 3.0000001.
  EXPECT_NEAR(ms.m, 3.0000001, 1e-9);
}

TEST(AxisStepsTest, FractionLadderPerDenominator) {
  struct Case {
    double denominator;
    float raw;
    double label, minor;
  };
  // Steps here are powers of two, and the denominator limits how fine they get: a raw 0.05 in
  // quarters still gives labels every 1/2 with ticks every 1/4.
  const Case cases[] = {
      {8, 0.3f, 0.5, 0.25},       {4, 0.05f, 0.5, 0.25},       {64, 0.01f, 1.0 / 32, 1.0 / 64},
      {16, 0.1f, 0.125, 0.0625},  {2, 0.5f, 1, 0.25},          {16, 0.15f, 0.25, 0.125},
      {32, 0.05f, 0.125, 0.0625}, {64, 0.03f, 0.0625, 0.03125}, {32, 0.03f, 0.0625, 0.03125},
  };
  for (const Case& c : cases) {
    const auto s = fractionAxisSteps(stepMantissa(c.raw), c.denominator);
    ASSERT_TRUE(s) << c.denominator;
    EXPECT_DOUBLE_EQ(stepValue(s->S, s->E), c.label) << c.denominator << " " << c.raw;
    EXPECT_DOUBLE_EQ(stepValue(s->T, s->F), c.minor) << c.denominator << " " << c.raw;
  }
  // An unsupported denominator yields no steps, which leaves the choice of a fallback to the
  // caller.
  EXPECT_FALSE(fractionAxisSteps(stepMantissa(0.3f), 10));
  EXPECT_FALSE(fractionAxisSteps(stepMantissa(0.3f), 0));
}

TEST(AxisLabelsTest, DecimalLabelTexts) {
  struct Case {
    double v, multiplier;
    const char* text;
  };
  // The value is divided by the multiplier first. Without a multiplier up to four decimals remain,
  // with no trailing zeros and no zero before the point; with 1000 the result is a whole number,
  // so 12500 becomes 12.5 and then "13".
  const Case cases[] = {
      {0, 1, "0"},           {12.5, 1, "12.5"},   {12, 1, "12"},        {-3.25, 1, "-3.25"},
      {0.5, 1, ".5"},        {1.23456, 1, "1.2346"}, {12345678, 1000, "12346"},
      {12500, 1000, "13"},   {0.00004, 1, "0"},   {100.10001, 1, "100.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalLabelText(c.v, c.multiplier), c.text) << c.v;
  // A value that rounds to zero gives an empty text, and halves round away from zero.
  EXPECT_EQ(hashText(0.4), "");
  EXPECT_EQ(hashText(-2.5), "-3");
  EXPECT_EQ(multiplierText(1000), "x1000");
}

TEST(AxisLabelsTest, MultiplierGrowsUntilTheWidestLabelFits) {
  auto width = [](std::string_view t) { return static_cast<float>(t.size()); };  // one unit per character
  // Dividing by 100 would write "123457", six characters; 1000 gives "12346", which just fits in
  // five.
  EXPECT_EQ(scaleMultiplier(12345678, 1, 5, width), 1000);
  EXPECT_EQ(scaleMultiplier(12345678, 1, 8, width), 1);
  // Nothing fits half a character, so the search ends once the label is down to one digit.
  EXPECT_EQ(scaleMultiplier(99, 1, 0.5f, width), 100);  // 9.9 writes "10": on to one digit
  EXPECT_EQ(scaleMultiplier(0, 1, 0, width), 1);
}

TEST(AxisLabelsTest, LaddersCountByIndexAndEndOnAFlatRangeAtHighPrices) {
  const ValueLadder l = valueLadder(105.5f, 98.0f, 2.0f);
  // The ladder starts at the highest multiple of the step not above the top and includes the
  // bottom: 104, 102, 100, 98.
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.at(0), 104.0f);
  EXPECT_EQ(l.at(3), 98.0f);
  // A step far below a single's resolution at this magnitude: y - step == y.
  const ValueLadder flat = valueLadder(2.0e9f, 1.9999e9f, 1.0e-3f);
  // Singles near 2e9 lie 128 apart, so subtracting 0.001 repeatedly would never reach the bottom;
  // the cap on the count ends the ladder.
  EXPECT_EQ(flat.count, kMaxLadderValues);
  EXPECT_EQ(valueLadder(10, 20, 1).count, 0);
  EXPECT_EQ(valueLadder(10, 0, 0).count, 0);
}

class ValueAxisTest : public PaintTest {
 protected:
  // Sets the price pane's scales for bars 11..40 and a value range.
  RecordingSurface& scaled(double top, double bottom) {
    RecordingSurface& p = pane(1);
    p.setScaleLeft(10.5);
    // Forty bar slots, the 30 visible bars and 10 of margin, take 400 pixels; the 52 pixels of the
    // right scale add 5.2 slots. The axis therefore stands at 10.5 + 40 = 50.5.
    p.setScaleWidth(40 * (1 + 52.0 / 400));
    p.setScaleTop(top);
    // The height is negative when the top value is the larger, as values fall down the pane.
    p.setScaleHeight(bottom - top);
    p.clearOps();
    return p;
  }
  std::vector<SurfaceOp> dotted(const RecordingSurface& p) {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : p.opsOf(SurfaceOp::Kind::Line))
      if (op.drawStyle == drawstyle::Dot) out.push_back(op);
    return out;
  }
};

TEST_F(ValueAxisTest, RightScaleLabelsGridAndTicks) {
  load(walkBars(60), 400, 600);
  setVisible(11, 40);
  doc.ppv[19] = int32_t{10};
  // Prices 100 to 110 (divisor 10000) on a 600-pixel pane.
  RecordingSurface& p = scaled(1100000, 1000000);
  DrawYAxis(view, p, 1, 10000);
  // 1.2 lines of 8-point text (12.8 px) span 0.256 in price: labels every 0.5.
  const auto texts = p.printedTexts();
  ASSERT_FALSE(texts.empty());
  // 110 lies on the top edge, where its text would be cut, so printing starts one step lower.
  EXPECT_EQ(texts.front(), "109.5");
  EXPECT_EQ(texts[1], "109");
  EXPECT_EQ(texts.back(), "100.5");  // 100 would cross the bottom edge
  const auto grid = dotted(p);
  ASSERT_EQ(grid.size(), 21u);  // every label value, printed or not, 110 down to 100
  EXPECT_EQ(grid.front().y1, 1100000);
  EXPECT_EQ(grid.back().y1, 1000000);
  EXPECT_NEAR(grid.front().x2, 40 + 0.5 + 10, 1e-9);
  EXPECT_EQ(grid.front().colour, 0x808080u);
  // Labels start ten pixels right of the axis at the margin's end.
  const double px = p.ScaleWidth() / p.WidthPixels();
  EXPECT_NEAR(p.opsOf(SurfaceOp::Kind::Print).front().x1, 50.5 + 10 * px, 1e-4);
  EXPECT_EQ(view.RightMultiplierLabel.Show, 0);
  EXPECT_EQ(p.DrawStyle(), drawstyle::Solid);
}

TEST_F(ValueAxisTest, FractionLabelsFollowTheChartsDenominator) {
  load(walkBars(60));
  setVisible(11, 40);
  doc.ppv[16] = "8";
  RecordingSurface& p = scaled(1030000, 1010000);  // 101 to 103
  DrawYAxis(view, p, 1, 10000);
  const auto texts = p.printedTexts();
  // 101^4 is 101 and 4/8, that is 101.5.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "101^4"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "102^0"), texts.end());
  // A pane that does not allow fractions writes decimals.
  p.clearOps();
  DrawYAxis(view, p, 0, 10000);
  const auto decimals = p.printedTexts();
  // 101.4 is no multiple of an eighth, so it can only come from the decimal steps.
  EXPECT_NE(std::find(decimals.begin(), decimals.end(), "101.4"), decimals.end());
}

TEST_F(ValueAxisTest, UnknownDenominatorWarnsOncePerValueAndFallsBackToDecimalSteps) {
  load(walkBars(60));
  setVisible(11, 40);
  doc.ppv[16] = "10";
  for (int tick = 0; tick < 3; ++tick) {
    RecordingSurface& p = scaled(1030000, 1010000);
    DrawYAxis(view, p, 1, 10000);
    // The range of 2 in steps of 0.2 gives eleven lines with both ends counted.
    EXPECT_EQ(dotted(p).size(), 11u);  // decimal label step 0.2
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Warning:");
  EXPECT_EQ(messages[0].text, "Unknown non-decimal format: 10");
  doc.ppv[16] = "12";
  DrawYAxis(view, scaled(1030000, 1010000), 1, 10000);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ValueAxisTest, VolumeLabelsGetAMultiplierNoteThatASwitchedOffScaleClears) {
  load(walkBars(60));
  setVisible(11, 40);
  doc.ppv[23] = int32_t{1};
  doc.ppv[19] = int32_t{10};
  wire();
  RecordingSurface& p = scaled(60000000, -1);  // volumes of eight digits
  // With the left scale on, its 52 pixels shift the left edge by 5.2 slots, and the width has to
  // hold both scales, 104 pixels.
  p.setScaleLeft(10.5 - 5.2);
  p.setScaleWidth(40 * (1 + 104.0 / 400));
  DrawYAxis(view, p, 0, 1);
  EXPECT_EQ(view.LeftMultiplierLabel.Show, -1);
  EXPECT_EQ(view.LeftMultiplierLabel.Text, "x100");
  EXPECT_EQ(view.RightMultiplierLabel.Text, "x100");
  EXPECT_EQ(view.LeftMultiplierLabel.LabelFontSize, 6);
  EXPECT_GE(view.LeftMultiplierLabel.BoxX1, p.ScaleLeft());
  EXPECT_LE(view.RightMultiplierLabel.BoxX2, p.ScaleLeft() + p.ScaleWidth());
  const auto texts = p.printedTexts();
  // This label stands for 55000000 divided by the multiplier of 100.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "550000"), texts.end());

  p.clearOps();
  // DrawYAxis only stores the notes in the view; DrawMultiplier paints them from there, so it has
  // to run second. Each note gets a box filled in the background colour and an outline.
  DrawMultiplier(view, p);
  const auto filled = p.opsOf(SurfaceOp::Kind::FilledBox), boxes = p.opsOf(SurfaceOp::Kind::Box);
  ASSERT_EQ(filled.size(), 2u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(filled[0].colour, p.BackColor());
  EXPECT_EQ(p.printedTexts(), (std::vector<std::string>{"x100", "x100"}));

  // The left scale switched off: its note goes with it.
  doc.ppv[23] = int32_t{0};
  DrawYAxis(view, scaled(60000000, -1), 0, 1);
  EXPECT_EQ(view.LeftMultiplierLabel.Show, 0);
  EXPECT_EQ(view.RightMultiplierLabel.Show, -1);
  // Nothing shown at all: no notes either.
  doc.ppv[24] = int32_t{0};
  doc.ppv[39] = int32_t{0};
  RecordingSurface& q = scaled(60000000, -1);
  DrawYAxis(view, q, 0, 1);
  EXPECT_TRUE(q.ops().empty());
  EXPECT_EQ(view.RightMultiplierLabel.Show, 0);
}

TEST_F(ValueAxisTest, ADivisorOfZeroOrAPaneWithoutPixelsPaintsNothing) {
  load(walkBars(60));
  setVisible(11, 40);
  RecordingSurface& p = scaled(1100000, 1000000);
  DrawYAxis(view, p, 1, 0);
  EXPECT_TRUE(p.ops().empty());
  RecordingSurface empty(0, 0);
  // With no pixels there is no value per pixel to derive a step from, so the call has to return
  // before painting.
  DrawYAxis(view, empty, 1, 10000);
  EXPECT_TRUE(empty.ops().empty());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ValueAxisTest, AFlatRangeAtAHighPriceEnds) {
  load(walkBars(60));
  setVisible(11, 40);
  doc.ppv[15] = int32_t{1};
  RecordingSurface& p = scaled(2000000000.0, 1999999999.0);
  DrawYAxis(view, p, 1, 1);
  // The range is narrower than the spacing of singles at this height, so the number of grid lines
  // is held by the ladder's cap.
  EXPECT_LE(dotted(p).size(), static_cast<size_t>(kMaxLadderValues));
}

}  // namespace
}  // namespace hv
