/*
 * Checks the surface that draws nothing and instead notes each drawing call as a SurfaceOp, which
 * lets tests of drawing code look at calls and not at pixels. An operation carries its user
 * coordinates together with the pen, colour and font in force at that moment. Text is measured by
 * fixed rules that need no installed font. The tests also cover rules that drawing code depends
 * on: how the scale follows the size, how the current point moves, which property values raise an
 * error, and how text codes and system colours are translated.
 */
#include "platform/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "base/runtime_error.h"
#include "platform/picture.h"
#include "support/run_time_error.h"

namespace hv {
namespace {

using Kind = SurfaceOp::Kind;

TEST(RecordingSurface, RecordsUserCoordinatesAndTheStateOfEachOperation) {
  RecordingSurface s(200, 100);
  s.Scale(10, 500, 30, -1000);  // a pane: bars across, prices upward
  s.setDrawWidth(3);
  s.setDrawMode(drawmode::XorPen);
  s.setForeColor(0x80000010);
  s.setFontName("tahoma");
  s.setFontSize(7.5);
  s.Line(12, 400, 12, 100);
  s.setDrawStyle(drawstyle::Dot);
  s.Line(11.5, 250, 13.5, 260, 0x00FF00, LineKind::FilledBox);
  s.PSet(14, 300, 0x0000FF);
  s.setCurrentX(15);
  s.setCurrentY(450);
  s.Print("AO");

  const auto& ops = s.ops();
  // Setting the scale or a property records nothing, so just the four drawing calls are counted.
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].kind, Kind::Line);
  EXPECT_EQ(ops[0].x1, 12);
  EXPECT_EQ(ops[0].y1, 400);
  EXPECT_EQ(ops[0].y2, 100);
  EXPECT_EQ(ops[0].colour, 0x80000010u);  // as set, not looked up
  EXPECT_EQ(ops[0].drawWidth, 3);
  EXPECT_EQ(ops[0].drawMode, drawmode::XorPen);
  // The style was changed to Dot after this line was drawn, so the operation must hold a copy of
  // the state and not refer to the surface.
  EXPECT_EQ(ops[0].drawStyle, drawstyle::Solid);
  EXPECT_EQ(ops[1].kind, Kind::FilledBox);
  EXPECT_EQ(ops[1].colour, 0x00FF00u);
  EXPECT_EQ(ops[1].drawStyle, drawstyle::Dot);
  EXPECT_EQ(ops[2].kind, Kind::PSet);
  EXPECT_EQ(ops[2].colour, 0x0000FFu);
  EXPECT_EQ(ops[3].kind, Kind::Print);
  EXPECT_EQ(ops[3].text, "AO");
  EXPECT_EQ(ops[3].x1, 15);
  EXPECT_EQ(ops[3].y1, 450);
  EXPECT_EQ(ops[3].fontName, "tahoma");  // the name as requested
  EXPECT_EQ(ops[3].fontSize, 7.5);
  EXPECT_EQ(s.printedTexts(), std::vector<std::string>{"AO"});
}

TEST(RecordingSurface, FixedMetricsInUserUnitsWithTheScaleSign) {
  RecordingSurface s(200, 100);  // 96 dpi
  s.setFontSize(10);            // 8 pixels a character, 16 a line
  EXPECT_FLOAT_EQ(s.TextWidth("abc"), 24);
  EXPECT_FLOAT_EQ(s.TextHeight("abc"), 16);
  EXPECT_FLOAT_EQ(s.TextHeight(""), 16);
  EXPECT_FLOAT_EQ(s.TextWidth(""), 0);
  // The first é takes two bytes and the second one; both count as one character, so the width is 3
  // * 8 = 24.
  EXPECT_FLOAT_EQ(s.TextWidth("\xC3\xA9t\xE9"), 24);  // é as UTF-8 and as a byte
  // The longest line, "wxyz", has 4 characters of 8 pixels, and the three lines below are 16
  // pixels each.
  EXPECT_FLOAT_EQ(s.TextWidth("ab\r\nwxyz\nc"), 32);  // widest line
  EXPECT_FLOAT_EQ(s.TextHeight("ab\r\nwxyz\nc"), 48);

  s.Scale(0, 1000, 50, 0);  // 4 pixels a bar, 10 price units a pixel, upward
  // 24 pixels at 4 a bar are 6 bars, and 16 pixels at -10 price units each are -160.
  EXPECT_FLOAT_EQ(s.TextWidth("abc"), 6);
  EXPECT_FLOAT_EQ(s.TextHeight("abc"), -160);

  RecordingSurface printer(4800, 3600, 600);
  printer.setFontSize(8);
  // 1440 twips an inch divided by 600 dots an inch.
  EXPECT_DOUBLE_EQ(printer.TwipsPerPixelX(), 2.4);
  EXPECT_FLOAT_EQ(printer.TextHeight("Xj"), 80);  // 9.6 points at 600 dpi
}

TEST(RecordingSurface, PrintAdvancesAsAPictureBox) {
  RecordingSurface s(200, 100);
  s.setFontSize(10);
  s.Scale(5, 0, 205, 100);  // pixels, shifted by 5
  s.setCurrentX(20);
  s.setCurrentY(10);
  s.Print("ab", false);  // "Print text;" stays on the line
  // Two characters of 8 pixels move the point from 20 to 36.
  EXPECT_FLOAT_EQ(s.CurrentX(), 36);
  EXPECT_FLOAT_EQ(s.CurrentY(), 10);
  s.Print("c", false);
  EXPECT_FLOAT_EQ(s.CurrentX(), 44);
  s.Print("d");  // a plain Print ends the line at the scale's left
  EXPECT_FLOAT_EQ(s.CurrentX(), 5);
  EXPECT_FLOAT_EQ(s.CurrentY(), 26);
  s.setCurrentX(50);
  // "one" is drawn at x = 50 and "two" one line lower, at the scale's left, 5. Because of the
  // false the point then stays behind "two", at 5 + 24.
  s.Print("one\r\ntwo", false);
  const auto prints = s.opsOf(Kind::Print);
  // A text of two lines is recorded as two operations, so four more follow from "c", "d", "one"
  // and "two" after the first.
  ASSERT_EQ(prints.size(), 5u);
  EXPECT_EQ(prints[1].x1, 36);
  EXPECT_EQ(prints[4].text, "two");
  EXPECT_EQ(prints[4].x1, 5);
  EXPECT_EQ(prints[4].y1, 42);
  EXPECT_FLOAT_EQ(s.CurrentX(), 5 + 24);
  s.Print("");  // an empty Print draws nothing and moves one line down
  EXPECT_EQ(s.opsOf(Kind::Print).size(), 5u);
  EXPECT_FLOAT_EQ(s.CurrentY(), 58);
}

// PrintEach draws what placing, colouring and printing each text in turn
// draws, and leaves the surface in the same state; a bad colour or place
// raises where the single calls would, after the texts before it.
TEST(RecordingSurface, PrintEachDrawsAsEachTextPrintedInTurn) {
  const std::vector<Surface::TextAt> texts = {
      {12.5, 400, 0x0000FF, "\xC3\x99"},   // a symbol code
      {13, 250.25, 0x80000008, "x"},         // a system colour
      {14, std::nan(""), 0x00FF00, "n"},     // not drawn, but placed
      {15, 300, 0x00FF00, ""},               // nothing to draw
      {16, 310, 0x123456, "one\r\ntwo"},   // two lines
      {17.25, 320, 0x00FF00, "z"},
  };
  auto setUp = [](RecordingSurface& s) {
    s.Scale(10, 500, 30, -1000);
    s.setFontName("Wingdings");
    s.setFontSize(9);
  };
  // Both surfaces get the same set-up and the same texts, one through single calls and one through
  // PrintEach, so any difference in operations or final state comes from PrintEach.
  RecordingSurface single(200, 100), each(200, 100);
  setUp(single);
  setUp(each);
  for (const Surface::TextAt& t : texts) {
    single.setCurrentX(t.x);
    single.setCurrentY(t.y);
    single.setForeColor(t.colour);
    single.Print(t.text);
  }
  each.PrintEach(texts);
  // Six texts give five operations: the NaN place and the empty text add none, and the text of two
  // lines adds two.
  EXPECT_EQ(single.ops().size(), 5u);
  ASSERT_EQ(each.ops().size(), single.ops().size());
  for (size_t k = 0; k < single.ops().size(); ++k) {
    const SurfaceOp &a = single.ops()[k], &b = each.ops()[k];
    EXPECT_EQ(a.text, b.text) << k;
    EXPECT_EQ(a.x1, b.x1) << k;
    EXPECT_EQ(a.y1, b.y1) << k;
    EXPECT_EQ(a.colour, b.colour) << k;
    EXPECT_EQ(a.fontName, b.fontName) << k;
  }
  EXPECT_EQ(each.CurrentX(), single.CurrentX());
  EXPECT_EQ(each.CurrentY(), single.CurrentY());
  EXPECT_EQ(each.ForeColor(), single.ForeColor());

  // The two faults arise in different steps: the first colour is not a valid one, and 1e300 does
  // not fit the single-precision current point.
  for (const auto& [bad, error] : {std::pair{Surface::TextAt{11, 1, 0x10000000u, "b"}, err::InvalidPropertyValue},
                                   std::pair{Surface::TextAt{1e300, 1, 0, "b"}, err::Overflow}}) {
    RecordingSurface s(200, 100);
    const std::vector<Surface::TextAt> withBad = {{10, 1, 0xFF, "a"}, bad, {12, 1, 0xFF, "c"}};
    EXPECT_EQ(errorOf([&] { s.PrintEach(withBad); }), error);
    // "a" was drawn before the error and stays recorded; "c" comes after it and is not reached.
    EXPECT_EQ(s.printedTexts(), std::vector<std::string>{"a"});
  }
}

TEST(RecordingSurface, InvalidPropertyValuesRaise380AndLeaveTheValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RecordingSurface s(100, 100);
  // The cases share one surface, so a refused value that was stored all the same would show in the
  // checks after the loop. The tiny height of 1e-50 becomes 0 in single precision and is refused
  // as a zero height is.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"ScaleWidth 0", [&] { s.setScaleWidth(0); }},
      {"ScaleHeight 0", [&] { s.setScaleHeight(0); }},
      {"ScaleHeight tiny", [&] { s.setScaleHeight(1e-50); }},
      {"ScaleLeft NaN", [&] { s.setScaleLeft(nan); }},
      {"Scale empty", [&] { s.Scale(1, 1, 1, 5); }},
      {"ScaleMode 8", [&] { s.setScaleMode(8); }},
      {"DrawWidth 0", [&] { s.setDrawWidth(0); }},
      {"DrawStyle 7", [&] { s.setDrawStyle(7); }},
      {"DrawMode 0", [&] { s.setDrawMode(0); }},
      {"DrawMode 17", [&] { s.setDrawMode(17); }},
      {"ForeColor palette index", [&] { s.setForeColor(0x01000005); }},
      {"ForeColor system 64", [&] { s.setForeColor(0x80000040); }},
      {"ForeColor -1", [&] { s.setForeColor(static_cast<Colour>(-1)); }},
      {"Line colour", [&] { s.Line(0, 0, 1, 1, 0x10000000u); }},
      {"FontSize 0", [&] { s.setFontSize(0); }},
      {"FontSize negative", [&] { s.setFontSize(-8); }},
      {"FontSize huge", [&] { s.setFontSize(2161); }},
      {"FontSize NaN", [&] { s.setFontSize(nan); }},
      {"FontName empty", [&] { s.setFontName(""); }},
  };
  for (const auto& [name, f] : cases) EXPECT_EQ(errorOf(f), err::InvalidPropertyValue) << name;
  EXPECT_EQ(s.ScaleWidth(), 100);
  EXPECT_EQ(s.ScaleMode(), scalemode::Pixel);
  EXPECT_EQ(s.DrawWidth(), 1);
  EXPECT_EQ(s.ForeColor(), 0u);
  EXPECT_EQ(s.FontSize(), 8.25);
  // The line with the bad colour was refused before anything was recorded.
  EXPECT_TRUE(s.ops().empty());

  // Too large a coordinate is a different error from a bad property value.
  EXPECT_EQ(errorOf([&] { s.setCurrentX(1e300); }), err::Overflow);  // a Single

  // The values the callers rely on are accepted.
  s.setForeColor(0x80000015);
  s.setForeColor(0x02FF0000);
  // The largest size allowed; 2161 is refused above.
  s.setFontSize(2160);
  s.setFontName("No Such Font");
  EXPECT_EQ(s.FontName(), "No Such Font");
}

TEST(RecordingSurface, ARefusedFontNameKeepsThePreviousFont) {
  RecordingSurface s;
  s.setFontName("Tahoma");
  // Makes the surface refuse this one name, so that callers can be tested for the case where a
  // font is not accepted.
  s.refuseFontName("Wingdings");
  EXPECT_EQ(errorOf([&] { s.setFontName("Wingdings"); }), err::InvalidPropertyValue);
  EXPECT_EQ(s.FontName(), "Tahoma");
}

TEST(RecordingSurface, ScaleModesFollowTheSizeAndAUserScaleStays) {
  RecordingSurface s(300, 200);
  EXPECT_EQ(s.ScaleMode(), scalemode::Pixel);
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 300);
  // At 96 dpi a pixel is 15 twips, so 300 pixels are 4500 and the height of 200 is 3000.
  EXPECT_DOUBLE_EQ(s.WidthTwips(), 4500);
  s.setScaleMode(scalemode::Twip);
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 4500);
  EXPECT_FLOAT_EQ(s.ScaleHeight(), 3000);
  s.setSizePixels(100, 20);
  // A standard mode is worked out again from the new size: 100 * 15 = 1500.
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 1500);
  s.setScaleLeft(7);  // any scale value makes the scale the user's
  EXPECT_EQ(s.ScaleMode(), scalemode::User);
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 1500);
  s.setSizePixels(200, 20);
  // The width stays at 1500 although the surface is now 200 pixels wide, because a user scale is
  // stretched over whatever size there is.
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 1500);
  EXPECT_FLOAT_EQ(s.ScaleLeft(), 7);
  // Choosing a standard mode drops the user's scale, including the left edge of 7.
  s.setScaleMode(scalemode::Pixel);
  EXPECT_FLOAT_EQ(s.ScaleLeft(), 0);
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 200);
  s.setScaleHeight(0.1);  // single precision, as read back by the callers
  // The value is held as a float, and 0.1f differs from the double 0.1, so the comparison is made
  // with the float.
  EXPECT_EQ(s.ScaleHeight(), 0.1f);

  s.Scale(9.5, 5000, 49.5, 1000);  // 40 bars on 200 pixels, prices upward
  EXPECT_FLOAT_EQ(s.UserX(0), 9.5);
  // Pixel 100 is half of the width of 200, so it lies half of the 40 bars to the right: 9.5 + 20.
  EXPECT_FLOAT_EQ(s.UserX(100), 29.5);
  // Ten pixels down at 200 a pixel is 5000 - 2000.
  EXPECT_FLOAT_EQ(s.UserY(10), 3000);  // 20 pixels high: 200 a pixel
}

TEST(RecordingSurface, CurrentPointClsBackColorAndBackgroundMode) {
  RecordingSurface s;
  s.Line(1, 2, 3, 4);
  // The line before ended at 3, 4, and that is where this one has to start.
  s.LineTo(5, 6, 0xFF);  // from the current point
  EXPECT_EQ(s.ops()[1].x1, 3);
  EXPECT_EQ(s.ops()[1].y1, 4);
  s.PSet(8, 9);
  EXPECT_FLOAT_EQ(s.CurrentX(), 8);
  s.setBackColor(0x80000003);  // setting the back colour clears
  EXPECT_EQ(s.ops().back().kind, Kind::Cls);
  EXPECT_EQ(s.ops().back().colour, 0x80000003u);
  EXPECT_FLOAT_EQ(s.CurrentX(), 0);
  EXPECT_FLOAT_EQ(s.CurrentY(), 0);
  // The call returns the mode that was in force before it, so a caller can put it back. It changes
  // the same state that FontTransparent reads.
  EXPECT_EQ(s.SetBkMode(BkOpaque), BkTransparent);
  EXPECT_FALSE(s.FontTransparent());
  EXPECT_EQ(s.SetBkMode(BkTransparent), BkOpaque);
  EXPECT_TRUE(s.FontTransparent());
}

TEST(RecordingSurface, NonFiniteCoordinatesDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  RecordingSurface s;
  s.Line(nan, 0, 1, 1);
  s.Line(0, 0, inf, 1, std::nullopt, LineKind::Box);
  s.PSet(0, -inf);
  // A NaN is accepted as the current point, unlike 1e300, and the Print that follows is left out.
  s.setCurrentX(nan);
  s.Print("x");
  s.PaintPicture(Picture{}, 0, 0, nan, 1, 0, 0, 1, 1);
  EXPECT_TRUE(s.ops().empty());
}

TEST(RecordingSurface, PaintPictureRecordsBothRectangles) {
  Picture p;
  p.width = 40;
  p.height = 30;
  // 40 * 30 pixels, so the buffer agrees with the width and height set above.
  p.pixels = std::make_shared<std::vector<std::uint32_t>>(1200, 0xFF000000u);
  RecordingSurface s;
  s.PaintPicture(p, 0, 0, 400, 100, 0, 10, 40, 12);
  // Without a source rectangle the whole picture is taken, so 40 by 30 is recorded as the source
  // size.
  s.PaintPicture(p, 5, 6, 7, 8);
  const auto ops = s.opsOf(Kind::PaintPicture);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].srcY, 10);
  EXPECT_EQ(ops[0].srcHeight, 12);
  EXPECT_EQ(ops[0].x2, 400);
  EXPECT_EQ(ops[1].srcWidth, 40);
  EXPECT_EQ(ops[1].srcHeight, 30);
  EXPECT_EQ(ops[1].pictureWidth, 40);
}

TEST(SurfaceText, SymbolCodesAndWindowsBytes) {
  EXPECT_TRUE(isSymbolFontName("WingDings"));
  // The whole name has to match, in any case; a longer name that begins the same is another font.
  EXPECT_FALSE(isSymbolFontName("Wingdings 2"));
  const std::string codes = "x\xD9\xDA\xE1\xE2\xE4\xE6\xE9\xEA";
  EXPECT_EQ(decodeSurfaceText(codes, true), U"\u2612\u25B2\u25BC\u2191\u2193\u2197\u2198\u21E7\u21E9");
  // The two bytes C3 99 are the UTF-8 form of code 217 and give the same symbol as the single byte
  // D9. The space and the "a" are passed through unchanged.
  EXPECT_EQ(decodeSurfaceText("\xC3\x99 a", true), U"\u25B2 a");
  // Bytes that do not form UTF-8 are read as Windows characters, where 0x80 is the euro sign.
  EXPECT_EQ(decodeSurfaceText("x\xD9 \x80", false), U"x\u00D9 \u20AC");
}

TEST(SurfaceColours, SystemColoursResolveThroughThePalette) {
  EXPECT_TRUE(isSystemColour(0x8000000F));
  // The high bit marks a system colour and the low byte is its index, so 0x0F is entry 15, the one
  // replaced below. A colour without that bit is returned as it is.
  EXPECT_EQ(resolveColour(0x8000000F), 0xC8D0D4u);  // button face
  EXPECT_EQ(resolveColour(0x80000014), 0xFFFFFFu);  // 3D highlight
  EXPECT_EQ(resolveColour(0x00123456), 0x123456u);
  setSystemColour(15, 0x010203);
  EXPECT_EQ(resolveColour(0x8000000F), 0x010203u);
  // The table outlives the test, so the first value is put back for the tests that run later.
  setSystemColour(15, 0xC8D0D4);
}

}  // namespace
}  // namespace hv
