/*
 * Checks the Qt drawing surface pixel by pixel: scales, lines, boxes, draw modes, text, pictures,
 * the widget that shows a surface, and pages sent to a PDF. The usual path is to set a scale and
 * pen or font properties, draw in user coordinates, and read the result back from image(). Colours
 * go in with red in the low byte and come out as QRgb, so expected values pass through rgbOf or
 * are written with qRgb. Unless a test sets another scale, one unit is one pixel and the
 * background is white.
 */
#include "platform/qt/qt_surface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "base/runtime_error.h"
#include "platform/picture.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/surface_widget.h"
#include "support/run_time_error.h"

namespace hv {
namespace {

constexpr Colour Red = 0x0000FF;
constexpr Colour Blue = 0xFF0000;
constexpr Colour White = 0xFFFFFF;
// The alpha byte is part of the comparison, so a pixel that lost its opacity counts as ink too.
constexpr QRgb WhitePixel = 0xFFFFFFFF;

QRgb pixelAt(const QtSurface& s, int x, int y) { return s.image().pixel(x, y); }
// Swaps the byte order: Red, 0x0000FF, has its 255 in the low byte and becomes qRgb(255, 0, 0).
QRgb rgbOf(Colour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Bounding box of the pixels that differ from white.
QRect ink(const QImage& image) {
  // A default QRect is null, and uniting it with a pixel gives just that pixel. An image without
  // ink therefore returns a null box, which callers test with isNull().
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != WhitePixel) box = box.united(QRect(x, y, 1, 1));
    }
  }
  return box;
}

// The pixels of the set drawn by the surface, as (x, y) pairs.
std::vector<QPoint> inked(const QtSurface& s) {
  std::vector<QPoint> out;
  for (int y = 0; y < s.HeightPixels(); ++y) {
    for (int x = 0; x < s.WidthPixels(); ++x) {
      if (pixelAt(s, x, y) != WhitePixel) out.emplace_back(x, y);
    }
  }
  return out;
}

TEST(QtSurface, NegativeScaleHeightPutsYUpward) {
  QtSurface s(100, 100);
  s.Scale(0, 10, 10, 0);  // top edge y = 10, bottom y = 0
  // The height is bottom minus top, 0 - 10, and its sign is what turns the axis round.
  EXPECT_FLOAT_EQ(s.ScaleHeight(), -10);
  s.PSet(5, 9, Red);  // near the top
  s.PSet(5, 1, Blue);  // near the bottom
  // With y = 9 the row is (9 - 10) / -10 * 100 = 10, and with y = 1 it is 90; x = 5 of 10 units
  // gives column 50.
  EXPECT_EQ(pixelAt(s, 50, 10), rgbOf(Red));
  EXPECT_EQ(pixelAt(s, 50, 90), rgbOf(Blue));
}

TEST(QtSurface, LineLeavesOutItsEndPixel) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<QPoint> pixels;
  };
  // The start pixel is drawn and the end pixel is not, so the same two points give different
  // pixels in the two directions. Lines chained end to start therefore touch the joint once, which
  // matters for an XOR pen.
  const std::vector<Case> cases = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},  // right
      {6, 3, 2, 3, {{3, 3}, {4, 3}, {5, 3}, {6, 3}}},  // left
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},          // down
      {4, 4, 4, 1, {{4, 2}, {4, 3}, {4, 4}}},          // up
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},          // diagonal
      {5, 5, 5, 5, {}},                                // zero length: nothing
  };
  for (const Case& c : cases) {
    // A fresh surface for each case keeps the ink of one line out of the next.
    QtSurface s(10, 10);
    s.Line(c.x1, c.y1, c.x2, c.y2, Red);
    std::vector<QPoint> got = inked(s);
    std::sort(got.begin(), got.end(), [](QPoint a, QPoint b) {
      return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    std::vector<QPoint> want = c.pixels;
    // The expected pixels are listed in any convenient order, so both lists are sorted by row and
    // then by column before they are compared.
    std::sort(want.begin(), want.end(), [](QPoint a, QPoint b) {
      return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    });
    EXPECT_EQ(got, want) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    // The current point moves to the full end point, even though its pixel is left blank, and also
    // for the line of zero length.
    EXPECT_FLOAT_EQ(s.CurrentX(), c.x2);
    EXPECT_FLOAT_EQ(s.CurrentY(), c.y2);
  }
}

TEST(QtSurface, DottedLinesAlternateAndWidePensAreSolid) {
  QtSurface s(20, 6);
  s.setDrawStyle(drawstyle::Dot);
  s.Line(0, 1, 13, 1, Red);
  std::string row;
  for (int x = 0; x < 14; ++x) row += pixelAt(s, x, 1) == WhitePixel ? '.' : '#';
  // Three pixels on and three off: columns 0 to 2, 6 to 8 and 12 are inked. Column 13 is the end
  // pixel and stays blank.
  EXPECT_EQ(row, "###...###...#.");
  s.setDrawWidth(3);
  s.Line(0, 4, 13, 4, Red);
  // The dot style is still set, yet with a width of 3 there must be no gap between the ends.
  for (int x = 1; x < 12; ++x) EXPECT_EQ(pixelAt(s, x, 4), rgbOf(Red)) << x;
}

TEST(QtSurface, XorDrawnTwiceRestoresEveryPixel) {
  QtSurface s(60, 40);
  s.setBackColor(0xC8D0D4);
  // The factor gives each line its own mix of channels, for example 0x0C0603 at x = 3, so the XOR
  // is tried on many different bit patterns. At x = 57 the largest channel is 228, so no byte
  // overflows into the next.
  for (int x = 0; x < 60; x += 3) s.Line(x, 5, x, 35, static_cast<Colour>(x * 0x040201));
  s.setCurrentX(4);
  s.setCurrentY(4);
  s.Print("Xor");
  const QImage before = s.image().copy();

  s.setDrawMode(drawmode::XorPen);
  auto marks = [&] {
    // The last mark leaves the width at 3, so it is set back here; the second pass must use the
    // same pens as the first or it would not cancel it.
    s.setDrawWidth(1);
    s.Line(0, 20, 59, 20, White);           // cross-hair line
    s.Line(30, 0, 30, 39, White);           // vertical line
    s.Line(3, 2, 57, 38, White);            // slanted
    s.Line(10, 10, 40, 30, White, LineKind::Box);        // band
    s.Line(12, 12, 20, 18, 0x00FF00, LineKind::FilledBox);
    s.setDrawStyle(drawstyle::Dot);
    s.Line(0, 25, 59, 25, White);
    s.setDrawStyle(drawstyle::Solid);
    s.setDrawWidth(3);
    s.Line(5, 30, 50, 10, White);           // wide pen through the painter
  };
  marks();
  // Makes sure the first pass drew something, since marks that did nothing would also pass the
  // comparison after the second.
  EXPECT_NE(s.image(), before);
  marks();
  EXPECT_EQ(s.image(), before);
  for (int y = 0; y < 40; ++y) {
    // XOR of two opaque pixels would clear the alpha byte as well, so it has to be kept at 255.
    for (int x = 0; x < 60; ++x) ASSERT_EQ(qAlpha(s.image().pixel(x, y)), 255);
  }
}

TEST(QtSurface, MaskPenDarkensAndAutoRedrawOffIsRemovedByRefresh) {
  QtSurface s(20, 20);
  s.Line(0, 0, 19, 19, 0x00FFFF, LineKind::FilledBox);  // yellow
  const QImage persistent = s.image().copy();
  // From here on the drawing shows in image() but is not part of the persistent picture, which
  // Refresh brings back.
  s.setAutoRedraw(false);
  s.setDrawMode(drawmode::MaskPen);
  s.Line(5, 5, 10, 10, 0xC0C0C0, LineKind::FilledBox);
  // The pen is combined with the yellow by AND: 0xC0C0C0 & 0x00FFFF is 0x00C0C0, which is red and
  // green at 0xC0 and no blue.
  EXPECT_EQ(pixelAt(s, 7, 7), qRgb(0xC0, 0xC0, 0));
  EXPECT_EQ(pixelAt(s, 2, 2), qRgb(0xFF, 0xFF, 0));
  s.Refresh();
  EXPECT_EQ(s.image(), persistent);
}

TEST(QtSurface, BoxesCoverBothCornersAndAFilledBoxTakesTheLineColour) {
  QtSurface s(20, 20);
  // Both other colours are blue, so any pixel filled from them instead of from the line's own
  // colour would show.
  s.setFillColor(Blue);
  s.setForeColor(Blue);
  s.Line(2, 3, 8, 9, Red, LineKind::FilledBox);
  // Unlike a line, a box includes its second corner: from 2 to 8 and from 3 to 9 are seven pixels
  // each way.
  EXPECT_EQ(ink(s.image()), QRect(QPoint(2, 3), QPoint(8, 9)));
  EXPECT_EQ(pixelAt(s, 5, 6), rgbOf(Red));
  EXPECT_EQ(pixelAt(s, 8, 9), rgbOf(Red));

  QtSurface box(20, 20);
  box.Line(12, 10, 4, 2, Red, LineKind::Box);  // corners given in any order
  EXPECT_EQ(ink(box.image()), QRect(QPoint(4, 2), QPoint(12, 10)));
  EXPECT_EQ(pixelAt(box, 12, 10), rgbOf(Red));
  EXPECT_EQ(pixelAt(box, 8, 6), WhitePixel);  // hollow
}

TEST(QtSurface, TextHangsFromItsTopLeft) {
  QtSurface s(120, 80);
  s.Scale(0, 100, 12, 0);  // y upward, 10 pixels per unit across
  s.setFontName("Tahoma");
  s.setFontSize(12);
  s.setCurrentX(3);
  s.setCurrentY(60);  // device row 32
  s.Print("HX");
  const QRect box = ink(s.image());
  ASSERT_FALSE(box.isNull());
  // x = 3 at 10 pixels a unit is column 30; the two spare pixels allow for the blank space at the
  // left of the first letter.
  EXPECT_GE(box.left(), 30);
  EXPECT_LE(box.left(), 32);
  EXPECT_GE(box.top(), 32);  // below the current y on the screen
  EXPECT_LE(box.top(), 36);
  // The height is negative in this scale, and a unit is 80 / 100 = 0.8 pixels, so this turns it
  // back into a positive number of pixels.
  EXPECT_LE(box.bottom(), 32 + std::lround(-s.TextHeight("HX") * 0.8));
}

TEST(QtSurface, TextMeasuresCarryTheScaleSignAndPrintAdvances) {
  QtSurface s(200, 100);
  s.setFontName("Tahoma");
  s.setFontSize(10);
  // The surface still has its pixel scale here, so these two serve as the pixel sizes for the
  // checks in the other scale.
  const float widthPixels = s.TextWidth("Price");
  const float heightPixels = s.TextHeight("Price");
  EXPECT_GT(widthPixels, 10);
  EXPECT_GT(heightPixels, 8);

  s.Scale(0, 50, 400, -50);  // 2 units a pixel across, -1 down
  EXPECT_NEAR(s.TextWidth("Price"), widthPixels * 2, 1e-3);
  EXPECT_NEAR(s.TextHeight("Price"), -heightPixels, 1e-3);
  // The carriage return and line feed together make one break, so the text is two lines high.
  EXPECT_NEAR(s.TextHeight("a\r\nb"), -2 * heightPixels, 1e-3);

  s.setCurrentX(100);
  s.setCurrentY(40);
  s.Print("Price", false);
  // The second argument, false, keeps the current point on the line, just behind the text.
  EXPECT_NEAR(s.CurrentX(), 100 + s.TextWidth("Price"), 1e-3);
  EXPECT_FLOAT_EQ(s.CurrentY(), 40);
  s.Print("");
  EXPECT_FLOAT_EQ(s.CurrentX(), 0);
  EXPECT_NEAR(s.CurrentY(), 40 + s.TextHeight("X"), 1e-3);
}

TEST(QtSurface, TheSymbolGlyphsComeOut) {
  // ▲ is wide at its foot, ▼ at its head: compare the ink of the top and
  // bottom rows of each glyph.
  auto glyph = [](const char* text) {
    QtSurface s(60, 60);
    s.setFontName("WINGDINGS");
    s.setFontSize(24);
    s.setCurrentX(5);
    s.setCurrentY(5);
    s.Print(text);
    return s.image().copy();
  };
  auto rowInk = [](const QImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != WhitePixel;
    return n;
  };
  for (const char* up : {"\xD9", "\xC3\x99"}) {  // code 217 as a byte and as UTF-8 Ù
    const QImage image = glyph(up);
    const QRect box = ink(image);
    ASSERT_GT(box.height(), 8) << "no glyph";
    // The rows compared lie one pixel inside the box, away from the outermost rows, which may hold
    // only faint edge pixels.
    EXPECT_GT(rowInk(image, box.bottom() - 1), rowInk(image, box.top() + 1));
  }
  const QImage down = glyph("\xDA");
  const QRect box = ink(down);
  ASSERT_GT(box.height(), 8);
  EXPECT_LT(rowInk(down, box.bottom() - 1), rowInk(down, box.top() + 1));
  for (const char* code : {"x", "\xE1", "\xE2", "\xE4", "\xE6", "\xE9", "\xEA"}) {
    // The cast shows the code as 225 for \xE1, where a signed char would give a negative number.
    EXPECT_FALSE(ink(glyph(code)).isNull()) << int(static_cast<unsigned char>(code[0]));
  }
}

TEST(QtSurface, KeptTextShapesDrawTheSamePixelsAsThePainter) {
  // Each string is drawn twice at one spot (overlapping ink blends) and once
  // elsewhere, with the fonts alternating, as a pane draws its markers.
  struct Case {
    const char* font;
    double size;
    bool bold, italic;
    const char* text;
  };
  const Case cases[] = {
      {"Tahoma", 8, false, false, "1234.5625"},
      {"Tahoma", 10, true, false, "Price \xE9t\xE9"},
      {"Arial", 9, false, true, "Wj (AO)"},
      {"Wingdings", 11, false, false, "\xD9"},
      {"Wingdings", 6.6, false, false, "\xDA\xE9"},
      {"Tahoma", 8, false, false, "a\tb"},  // left to the painter
  };
  constexpr int W = 240, H = 60;
  QtSurface s(W, H);
  s.Scale(0, 0, W, H);
  s.setFontTransparent(true);
  QImage expected(W, H, QImage::Format_RGB32);
  // 3780 dots per metre is 96 dpi, so a point size comes out at the same number of pixels as on
  // the surface.
  expected.setDotsPerMeterX(3780);
  expected.setDotsPerMeterY(3780);
  expected.fill(Qt::white);
  QPainter p(&expected);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const Colour colours[] = {Red, Blue, 0x008000};
  for (int round = 0; round < 3; ++round) {
    for (size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      const bool symbol = std::string(c.font) == "Wingdings";
      // The six strings start 38 pixels apart. Rounds 0 and 1 share the place at y = 3, and round
      // 2 moves to x + 5 and y = 30.
      const int x = static_cast<int>(k) * 38 + (round == 2 ? 5 : 0), y = round == 2 ? 30 : 3;
      // The round shifts the colour, so a shape kept from the first round is needed again in
      // another colour.
      const Colour colour = colours[(k + round) % 3];
      s.setFontName(c.font);
      s.setFontSize(c.size);
      s.setFontBold(c.bold);
      s.setFontItalic(c.italic);
      s.setForeColor(colour);
      s.setCurrentX(x);
      s.setCurrentY(y);
      s.Print(c.text);

      // The symbol font is drawn with DejaVu Sans, using the Unicode characters that
      // decodeSurfaceText gives for its codes.
      QFont f(symbol ? QString("DejaVu Sans") : QString(c.font));
      f.setPointSizeF(c.size);
      f.setBold(c.bold);
      f.setItalic(c.italic);
      const std::u32string codes = decodeSurfaceText(c.text, symbol);
      p.setFont(f);
      p.setPen(QColor(rgbOf(colour)));
      // drawText takes the baseline, while Print takes the top of the text, so the ascent is added
      // here.
      p.drawText(QPointF(x, y + QFontMetricsF(f, &expected).ascent()),
                 QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size())));
    }
  }
  p.end();
  ASSERT_FALSE(ink(expected).isNull());
  int differing = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) differing += s.image().pixel(x, y) != expected.pixel(x, y);
  // No tolerance is allowed: kept shapes must blend exactly as the painter does, antialiased edges
  // included.
  EXPECT_EQ(differing, 0);
}

TEST(QtSurface, PaintPictureStretchesASourceRectangle) {
  QImage source(4, 2, QImage::Format_RGB32);
  source.fill(Qt::white);
  source.setPixel(2, 0, qRgb(255, 0, 0));
  source.setPixel(3, 0, qRgb(0, 0, 255));
  source.setPixel(2, 1, qRgb(0, 255, 0));
  source.setPixel(3, 1, qRgb(0, 0, 0));
  const Picture picture = pictureFromImage(source);
  QtSurface s(20, 20);
  s.setScaleMode(scalemode::Pixel);
  // Each of the four source pixels grows to 10 by 10, and the points checked at 4 and 15 lie well
  // inside these squares.
  s.PaintPicture(picture, 0, 0, 20, 20, 2, 0, 2, 2);  // the right half, stretched
  EXPECT_EQ(pixelAt(s, 4, 4), qRgb(255, 0, 0));
  EXPECT_EQ(pixelAt(s, 15, 4), qRgb(0, 0, 255));
  EXPECT_EQ(pixelAt(s, 4, 15), qRgb(0, 255, 0));
  EXPECT_EQ(pixelAt(s, 15, 15), qRgb(0, 0, 0));
}

TEST(QtSurface, LoadsPictureFilesAndReportsBadOnes) {
  installQtPictureLoader();
  QTemporaryDir dir;
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  // Qt writes no GIF: a 1x1 one by hand.
  const char gif[] =
      "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B";
  QFile gifFile(dir.filePath("dot.GIF"));
  ASSERT_TRUE(gifFile.open(QIODevice::WriteOnly));
  // The data contains zero bytes, so its length comes from sizeof, less the zero that ends the
  // literal.
  gifFile.write(gif, sizeof gif - 1);
  // The file is closed so that all bytes are on disk before LoadPicture opens it.
  gifFile.close();
  const Picture dot = LoadPicture(dir.filePath("dot.GIF").toStdString());
  EXPECT_EQ(dot.width, 1);
  EXPECT_EQ(dot.height, 1);
  ASSERT_FALSE(dot.empty());
  EXPECT_EQ((*dot.pixels)[0], 0xFFFFFFFFu);
  for (const char* format : {"bmp", "jpg"}) {
    const QString path = dir.filePath(QString("p.") + format);
    ASSERT_TRUE(image.save(path, format)) << format;
    const Picture p = LoadPicture(path.toStdString());
    EXPECT_EQ(p.width, 7) << format;
    EXPECT_EQ(p.height, 5) << format;
  }
  QFile junk(dir.filePath("junk.gif"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The signature is right and the rest is not, so the error must come from decoding and not from
  // a look at the first bytes.
  junk.write("GIF89a not really");
  junk.close();
  auto loadError = [&](const char* name) {
    return errorOf([&] { LoadPicture(dir.filePath(name).toStdString()); });
  };
  EXPECT_EQ(loadError("junk.gif"), err::InvalidPicture);
  EXPECT_EQ(loadError("missing.bmp"), err::FileNotFound);
  EXPECT_TRUE(LoadPicture("").empty());
}

TEST(QtSurface, BadInputNeverReachesThePainter) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  QtSurface s(50, 50);
  s.Scale(0, 1, 1e-30, 0);  // every bar lands very far off
  s.Line(0, 0, 1, 1, Red);
  // y = 0.5 falls on row (0.5 - 1) / -1 * 50 = 25. The ends lie far outside on both sides, so
  // clipping must leave a line across the whole width.
  s.Line(-1e30, 0.5, 1e30, 0.5, Red);  // horizontal across, clipped
  s.Line(nan, 0, 1, 1, Red);
  s.Line(0, inf, 1, 1, Red, LineKind::FilledBox);
  s.PSet(nan, nan);
  s.setDrawWidth(5);
  s.Line(-1e300, -1e300, 1e300, 1e300, Red);
  s.setCurrentX(nan);
  s.Print("far");
  // 1e30 still fits a float, so the setter accepts it and Print has to cope with the distant
  // place.
  s.setCurrentX(1e30);
  s.Print("far");
  s.Print("");
  s.setFontName("No Such Font At All");
  s.setCurrentX(0);
  s.setCurrentY(1);
  s.Print("substitute");
  // The name asked for is kept, even when another font does the drawing.
  EXPECT_EQ(s.FontName(), "No Such Font At All");
  EXPECT_EQ(pixelAt(s, 25, 25), rgbOf(Red));  // the clipped horizontal line

  QtSurface empty(0, 0);
  empty.Line(0, 0, 10, 10, Red);
  empty.Print("nothing");
  EXPECT_EQ(empty.TextWidth("nothing"), 0);
}

TEST(QtSurface, ResizeKeepsThePictureAndTheUserScale) {
  QtSurface s(10, 10);
  s.Line(0, 0, 3, 3, Red, LineKind::FilledBox);
  s.Scale(0, 0, 100, 100);
  s.setSizePixels(20, 5);
  EXPECT_FLOAT_EQ(s.ScaleWidth(), 100);
  EXPECT_EQ(s.image().size(), QSize(20, 5));
  // The old pixels stay where they were and are not stretched to the new size; the added columns
  // get the white background.
  EXPECT_EQ(pixelAt(s, 3, 3), rgbOf(Red));
  EXPECT_EQ(pixelAt(s, 15, 2), WhitePixel);
}

TEST(QtSurface, WidgetShowsTheSurfaceAndFollowsItsSize) {
  SurfaceWidget w;
  w.resize(30, 20);
  w.show();
  EXPECT_EQ(w.surface().WidthPixels(), 30);
  w.surface().Line(0, 0, 29, 19, Red, LineKind::FilledBox);
  const QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixel(10, 10), rgbOf(Red));
}

TEST(QtSurface, AHiddenWidgetsSurfaceTakesItsNewSizeAtOnce) {
  SurfaceWidget w;
  w.resize(30, 10);
  w.show();
  w.hide();
  w.resize(30, 40);  // hidden: no resize event until it shows
  // Asking for the surface has to bring it up to the widget's size, because no event has told it
  // about the 40 rows.
  w.surface().Scale(0, 0, 30, 40);
  EXPECT_EQ(w.surface().HeightPixels(), 40);
  w.surface().Line(0, 30, 30, 40, Red, LineKind::FilledBox);  // below the old height
  w.show();
  EXPECT_EQ(w.grab().toImage().pixel(10, 35), rgbOf(Red));
}

TEST(QtSurface, TextAndPicturesAreCopiesWhateverTheDrawMode) {
  QImage source(2, 2, QImage::Format_RGB32);
  source.fill(qRgb(255, 0, 0));
  const Picture picture = pictureFromImage(source);
  for (int mode : {drawmode::XorPen, drawmode::Nop, drawmode::Blackness, drawmode::MaskPen}) {
    SCOPED_TRACE(mode);
    QtSurface s(40, 20);
    s.Line(0, 0, 40, 20, Blue, LineKind::FilledBox);
    s.setDrawMode(mode);
    s.PaintPicture(picture, 0, 0, 10, 10);
    EXPECT_EQ(pixelAt(s, 5, 5), qRgb(255, 0, 0));
    s.setFontTransparent(false);
    s.setForeColor(White);
    s.setBackColor(Red);
    s.setCurrentX(12);
    s.setCurrentY(0);
    s.Print("W");
    EXPECT_EQ(pixelAt(s, 12, 0), rgbOf(Red));  // the text's box in the back colour
    int white = 0, other = 0;  // the letter in the fore colour, nothing mixed
    for (int y = 0; y < 10; ++y)
      for (int x = 12; x < 18; ++x) {
        const QRgb p = pixelAt(s, x, y);
        if (p == WhitePixel) ++white;
        else if (p != rgbOf(Red) && qRed(p) < 128) ++other;
      }
    EXPECT_GT(white, 0);
    EXPECT_EQ(other, 0);
  }
}

TEST(QtSurface, SystemColoursFollowTheDesktopPalette) {
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  QGuiApplication::setPalette(palette);
  applyDesktopSystemColours();
  // The palette is put back before anything is drawn, so the 1, 2, 3 below can come only from the
  // colours taken over by the call above.
  QGuiApplication::setPalette(saved);
  QtSurface s(4, 4);
  s.Line(0, 0, 3, 3, 0x8000000F, LineKind::FilledBox);  // button face
  EXPECT_EQ(pixelAt(s, 1, 1), qRgb(1, 2, 3));
  // Reads the restored palette, so that the changed button colour does not linger in later tests.
  applyDesktopSystemColours();
}

TEST(QtSurface, APagePrintsToPdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath("page.pdf");
  {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // Declared after the writer, so it is destroyed before it; the file is read back once both are
    // gone.
    QtSurface page(&writer);
    // An inch has 1440 twips, which makes 4.8 a pixel at 300 dpi.
    EXPECT_NEAR(page.TwipsPerPixelX(), 1440.0 / 300, 1e-9);
    const QRectF paint = writer.pageLayout().paintRect(QPageLayout::Point);
    // A point is 20 twips. The margin of 15 twips is about three pixels, enough for rounding to
    // whole pixels.
    EXPECT_NEAR(page.WidthTwips(), paint.width() * 20, 15);
    EXPECT_GT(page.WidthTwips(), page.HeightTwips());
    page.setScaleMode(scalemode::Pixel);
    page.setFontName("Tahoma");
    page.setFontSize(8);
    // Without a colour of its own the box takes the fore colour.
    page.Line(5, 5, page.ScaleWidth() - 10, page.ScaleHeight() - 10, std::nullopt, LineKind::Box);
    page.setCurrentX(50);
    page.setCurrentY(50);
    page.setFontTransparent(false);
    page.Print("Opaque title");
    page.EndDoc();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(4) == "%PDF");
}

}  // namespace
}  // namespace hv
