/*
 * Draws the dialogs' small preview pictures onto a RecordingSurface and checks the recorded
 * operations instead of pixels. Indicator samples get their colours and lengths from an
 * IndicatorSampleInput and their random numbers from a SampleRandom passed in, so a test can
 * repeat or vary a drawing at will. draw turns the operations into comparable tuples, and
 * lineColours reduces those to the set of colours used for lines. The chart samples at the end
 * cover the grid, centred text and background picture, with a picture loader swapped in for the
 * test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "dialogs/chart_samples.h"
#include "dialogs/indicator_samples.h"
#include "platform/recording_surface.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Sample boxes are 1635 by 1335 twips: 109 by 89 pixels.
constexpr int kW = 109, kH = 89;

// The engine sits behind a shared_ptr so that copies of the returned function advance one
// sequence. Held by value, each copy would start again at the same numbers.
SampleRandom seeded(unsigned seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

SampleRandom constant(double v) {
  return [v] { return v; };
}

// Every colour item its own colour value: item n draws in colour n.
IndicatorSampleInput input() {
  IndicatorSampleInput in;
  in.back = Variant("16777215");
  in.barColours = {Variant("1091"), Variant("1092"), Variant("1093")};
  // The bound is inclusive because items are indexed by their own number up to kPPVCount, so
  // colour needs kPPVCount + 1 places.
  for (int i = 0; i <= kPPVCount; ++i) in.colour[static_cast<size_t>(i)] = static_cast<Colour>(i);
  in.squatFlag = 1;
  in.rsiLength = "9";
  return in;
}

using Shape = std::vector<std::tuple<int, double, double, double, double, Colour, std::string>>;

// Uses a new box for each call, so operations never pile up between drawings. In the tuple, place
// 0 is the kind, places 1 to 4 are x1, y1, x2 and y2, place 5 is the colour and place 6 the text;
// the tests below read these by number.
Shape draw(IndicatorSample s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  RecordingSurface box(kW, kH);
  EXPECT_TRUE(drawIndicatorSample(s, box, in, rnd));
  Shape out;
  for (const SurfaceOp& op : box.ops())
    out.emplace_back(static_cast<int>(op.kind), op.x1, op.y1, op.x2, op.y2, op.colour, op.text);
  return out;
}

std::set<Colour> lineColours(const Shape& shape) {
  std::set<Colour> out;
  for (const auto& op : shape)
    if (std::get<0>(op) == static_cast<int>(SurfaceOp::Kind::Line)) out.insert(std::get<5>(op));
  return out;
}

TEST(IndicatorSamples, SineSamplesRepeatAndRandomOnesTakeFreshNumbers) {
  const IndicatorSampleInput in = input();
  for (const IndicatorSampleInfo& info : indicatorSamples()) {
    // Two different seeds give the same drawing exactly when the sample makes no visible use of
    // its random numbers.
    const Shape first = draw(info.sample, in, seeded(1));
    const Shape second = draw(info.sample, in, seeded(2));
    const bool random = info.sample == IndicatorSample::Signals || info.sample == IndicatorSample::OHLC ||
                        info.sample == IndicatorSample::Vol || info.sample == IndicatorSample::Hits ||
                        info.sample == IndicatorSample::PL;
    // Checks both directions: a sine sample that starts to use random numbers fails, and so does a
    // random one that stops.
    EXPECT_EQ(first != second, random) << info.procedure;
    EXPECT_GT(first.size(), 1u) << info.procedure;
    EXPECT_EQ(std::get<0>(first.front()), static_cast<int>(SurfaceOp::Kind::Cls)) << info.procedure;
    // The input holds this colour as the decimal text 16777215, so the check also covers its
    // conversion to a number.
    EXPECT_EQ(std::get<5>(first.front()), 0xFFFFFFu) << info.procedure << ": the chart's back colour";
  }
}

TEST(IndicatorSamples, EachSampleDrawsInItsOwnColours) {
  struct Case {
    IndicatorSample sample;
    std::set<Colour> colours;
  };
  // Since input() makes colour n equal n, a number here names the item the sample must read;
  // 0xC0C0C0 comes from no item. Whole sets are compared, so one extra or missing colour fails the
  // case.
  const Case cases[] = {
      {IndicatorSample::Alligator, {0xC0C0C0, 68, 69, 70, 71}},
      {IndicatorSample::BL, {125, 78, 79, 80}},  // the purple line whatever the Show boxes say
      {IndicatorSample::AO, {0xC0C0C0, 85, 86}},
      {IndicatorSample::AC, {0xC0C0C0, 87, 88}},
      {IndicatorSample::EO, {89, 90}},
      {IndicatorSample::Vol, {96}},
      {IndicatorSample::PL, {110}},
      // The hit markers' bars take the working copy's bar colours, not the edited ones.
      {IndicatorSample::Hits, {1091, 1092, 1093}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lineColours(draw(c.sample, input(), seeded(3))), c.colours) << indicatorSampleInfo(c.sample).procedure;
}

TEST(IndicatorSamples, SquatColourOnlyWhileTheFlagIsOne) {
  IndicatorSampleInput in = input();
  int squats = 0, bars = 0;
  // Bars are random, so a single drawing might hold no squat bar. The counts are pooled over five
  // seeds, and 94 is the colour that marks a squat.
  for (unsigned seed = 0; seed < 5; ++seed)
    for (const auto& op : draw(IndicatorSample::OHLC, in, seeded(seed)))
      if (std::get<0>(op) == static_cast<int>(SurfaceOp::Kind::Line)) (std::get<5>(op) == 94 ? squats : bars)++;
  EXPECT_GT(squats, 0);
  EXPECT_GT(bars, 0);
  // The same seeds run again with the flag as the one change in the input, so the missing colour
  // 94 can be put down to it.
  in.squatFlag = 0;
  for (unsigned seed = 0; seed < 5; ++seed)
    EXPECT_FALSE(lineColours(draw(IndicatorSample::OHLC, in, seeded(seed))).count(94));
}

TEST(IndicatorSamples, RsiWaveStretchesWithTheLength) {
  // The number of turns of the wave across the box.
  auto turns = [](const char* length) {
    IndicatorSampleInput in = input();
    in.rsiLength = length;
    int n = 0;
    double previous = 0;
    for (const auto& op : draw(IndicatorSample::EO, in, seeded(0))) {
      // The sample draws in colours 89 and 90; only the lines in 90 are followed as the wave.
      if (std::get<5>(op) != 90) continue;
      const double step = std::get<4>(op) - std::get<2>(op);
      // A negative product means that the line changed between rising and falling. Steps of 3, 0
      // and -2 count one turn: the flat step leaves previous at 3, and 3 * -2 is below zero. The
      // starting value 0 keeps the first step from counting.
      if (step * previous < 0) ++n;
      if (step != 0) previous = step;
    }
    return n;
  };
  EXPECT_GT(turns("3"), turns("9"));
  EXPECT_GT(turns("9"), turns("30"));
  EXPECT_LE(turns("30"), 1);
}

TEST(IndicatorSamples, SignalLadderPrintsFourRowsInTheBoxFont) {
  RecordingSurface box(kW, kH);
  box.setFontName("Tahoma");
  box.setFontSize(8);
  // A constant 0.5 in place of random numbers fixes the printed values, so the texts can be
  // compared exactly.
  ASSERT_TRUE(drawIndicatorSample(IndicatorSample::Signals, box, input(), constant(0.5)));
  const std::vector<std::string> expected = {" 9.5 BL+ ", " 5.5 AO- ", " \xC3\xA2\xC3\xA1 ", " 1.5 F- "};
  EXPECT_EQ(box.printedTexts(), expected);
  // Each text starts with a space, so its byte at index 1 is the first of the label. The value C3
  // there singles out the MOM row, whose label is not plain ASCII.
  for (const SurfaceOp& op : box.opsOf(SurfaceOp::Kind::Print))
    EXPECT_EQ(op.fontName, op.text[1] == '\xC3' ? "WingDings" : "Tahoma");
  EXPECT_EQ(box.FontName(), "Tahoma");  // put back after the MOM row
  // Rows 1.2 text heights apart around the middle: BL+ above AO-.
  const auto texts = box.opsOf(SurfaceOp::Kind::Print);
  // The third row, printed in WingDings, is left out of this order check.
  EXPECT_LT(texts[0].y1, texts[1].y1);
  EXPECT_LT(texts[1].y1, texts[3].y1);
}

TEST(IndicatorSamples, AnErrorIsReportedUnderTheSamplesName) {
  test::ReportCapture reports;
  IndicatorSampleInput in = input();
  in.back = Variant("white");
  RecordingSurface box(kW, kH);
  // The unreadable back colour must come out as a false result and a report with error 13, not as
  // an exception that reaches the caller.
  EXPECT_FALSE(drawIndicatorSample(IndicatorSample::Vol, box, in, seeded(0)));
  EXPECT_TRUE(reports.reported("OVProperties: printSampleVol", 13));
}

TEST(ChartSamples, GridDrawsTheTickedLines) {
  struct Case {
    bool vertical, horizontal;
    size_t lines;
  };
  // Three horizontal and six vertical lines add up to nine, so neither switch affects the other's
  // lines.
  for (const Case c : {Case{false, false, 0}, Case{false, true, 3}, Case{true, false, 6}, Case{true, true, 9}}) {
    RecordingSurface box(105, 53);
    PrintSampleGrid(box, c.vertical, c.horizontal);
    EXPECT_EQ(box.opsOf(SurfaceOp::Kind::Line).size(), c.lines) << c.vertical << c.horizontal;
  }
  RecordingSurface box(105, 53);
  PrintSampleGrid(box, false, true);
  // With the vertical lines off, index 1 is the middle of the three horizontal ones, expected at
  // half of 53, or 26.5.
  const auto lines = box.opsOf(SurfaceOp::Kind::Line);
  EXPECT_NEAR(lines[1].y1, 53.0 / 2, 1e-4);
}

TEST(ChartSamples, CentredTextAndBackgroundSample) {
  RecordingSurface scale(65, 45);
  scale.setFontSize(10);
  printCentredText(scale, kScaleSampleText);
  const SurfaceOp text = scale.opsOf(SurfaceOp::Kind::Print).at(0);
  // The left edge is half the box width less half the text width; the line below does the same
  // with the heights.
  EXPECT_NEAR(text.x1, 65 / 2.0 - scale.TextWidth("123.45") / 2, 1e-4);
  EXPECT_NEAR(text.y1, 45 / 2.0 - scale.TextHeight("X") / 2, 1e-4);

  int loads = 0;
  // The stub captures loads by reference, so the old loader must be installed again before this
  // test returns, or a later load would write to a dead variable.
  auto old = installPictureLoader([&loads](const std::string& path) {
    // Counts before the throw, so a failed load is included in the total checked at the end.
    ++loads;
    if (path == "bad.gif") throw RuntimeError(481);
    Picture p;
    p.width = 4;
    p.height = 3;
    // The buffer holds 4 * 3 = 12 pixels, matching the width and height set above.
    p.pixels = std::make_shared<std::vector<uint32_t>>(12, 0xFF000000u);
    return p;
  });
  RecordingSurface back(97, 69);
  // Bold is set beforehand to show that the title's font does not simply follow what the box had:
  // the text must be printed without it.
  back.setFontBold(true);
  SampleImage image;
  PrintSampleTitle(back, image, true, "good.gif", true);
  EXPECT_TRUE(image.visible);
  EXPECT_EQ(back.printedTexts(), std::vector<std::string>{"Dow Jones"});
  EXPECT_FALSE(back.opsOf(SurfaceOp::Kind::Print)[0].fontBold);
  const SurfaceOp pic = back.opsOf(SurfaceOp::Kind::PaintPicture).at(0);
  // At 15 twips a pixel, 240 / 15 = 16 and 915 / 15 = 61. For a picture, x2 and y2 hold its width
  // and height, not its far corner.
  EXPECT_DOUBLE_EQ(pic.x1, 16);  // 240 by 180 twips in, 915 by 615 twips large
  EXPECT_DOUBLE_EQ(pic.y1, 12);
  EXPECT_DOUBLE_EQ(pic.x2, 61);
  EXPECT_DOUBLE_EQ(pic.y2, 41);

  // A picture that cannot be loaded leaves the one shown before.
  back.clearOps();
  // image carries the earlier picture from call to call. The operations were just cleared, so the
  // one PaintPicture found below must come from drawing that picture again.
  PrintSampleTitle(back, image, true, "bad.gif", false);
  EXPECT_TRUE(image.visible);
  EXPECT_EQ(back.opsOf(SurfaceOp::Kind::PaintPicture).size(), 1u);
  EXPECT_TRUE(back.printedTexts().empty());
  // Unticked, or without a path: no picture.
  back.clearOps();
  PrintSampleTitle(back, image, false, "good.gif", true);
  PrintSampleTitle(back, image, true, "", true);
  EXPECT_FALSE(image.visible);
  EXPECT_TRUE(back.opsOf(SurfaceOp::Kind::PaintPicture).empty());
  // The two loads are good.gif and bad.gif. The unticked call and the one with an empty path must
  // not reach the loader.
  EXPECT_EQ(loads, 2);
  installPictureLoader(std::move(old));
}

}  // namespace
}  // namespace hv
