/*
 * Compares text drawn from learned glyph stamps with the same text drawn by QPainter, pixel by
 * pixel. The first test writes stamps straight into an image, the second replays one list of
 * random steps on a QtSurface with stamps off and then on, and the third sets PrintEach against
 * single Print calls. Both pictures of a pair must start from the same background and take the
 * same steps in the same order, because a blend depends on what lies under it. The generators have
 * fixed seeds, so a failing sequence comes back on the next run.
 */
#include "platform/qt/glyph_stamp.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/qt/qt_surface.h"

namespace hv {
namespace {

QImage blankImage(int w, int h, QRgb fill) {
  QImage image(w, h, QImage::Format_RGB32);
  // 3780 dots per metre is 96 per inch, so a 9 point font is 12 pixels high.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  image.fill(fill);
  return image;
}

// Lays the text out as a single line at the origin, at the device's resolution. The runs' glyph
// positions are therefore relative to the line's top left corner, which is the point later given
// to drawGlyphRun.
QList<QGlyphRun> runsOf(const QString& text, const QFont& font, QPaintDevice* device) {
  QTextLayout layout(text, font, device);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  return layout.glyphRuns();
}

// Counts the pixels that differ. The loops run over a's size, so b must be at least as large. For
// RGB32 pictures pixel reports full opacity whatever the top byte holds, so just red, green and
// blue count.
int differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Stamps and painter runs laid over each other on a patterned picture, at the
// image's edges too, with fractional origins: every pixel as the painter's.
TEST(GlyphStamp, StampsGiveThePaintersPixelsMarkOverMark) {
  constexpr int W = 90, H = 50;
  QImage painted = blankImage(W, H, 0xFFFFFFFF);
  // A varied background reveals a blend that is right on plain white alone. The remainders keep
  // each channel within 0 to 255.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) painted.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
  // Copied before anything is drawn, so both pictures start alike.
  QImage stamped = painted.copy();
  struct Case {
    const char* family;
    double size;
    QString text;
    double fraction;
    QRgb pen;
  };
  const Case cases[] = {
      {"DejaVu Sans", 4, QString(QChar(0x25B2)), 0, qRgb(255, 0, 0)},
      {"DejaVu Sans", 5, QString(QChar(0x25BC)), 0.25, qRgb(0, 128, 0)},
      {"DejaVu Sans", 9, QString(QChar(0x21E7)), 0.5, qRgb(10, 20, 200)},
      {"Tahoma", 8, "12.5", 0.75, qRgb(0, 0, 0)},
      {"Arial", 10, "Wj", 0.1, qRgb(250, 250, 0)},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    QFont font(c.family);
    font.setPointSizeF(c.size);
    const QList<QGlyphRun> runs = runsOf(c.text, font, &painted);
    // A stamp is learned for one fractional origin and one colour, given without its alpha byte.
    // That is why the painter below gets y + c.fraction while the stamp gets the whole x and y.
    const auto stamp = GlyphStamp::learn(runs, QPointF(0, c.fraction), c.pen & 0xFFFFFF);
    ASSERT_TRUE(stamp) << c.family << " " << c.size;
    QPainter p(&painted);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QColor::fromRgb(c.pen));
    // Spots run from -15 to 104 across and -15 to 64 down on a 90 by 50 picture, so marks are cut
    // at its borders. Each fifth spot, 12 of the 60, is marked twice.
    for (int k = 0; k < 60; ++k) {
      // Twice at one spot now and then: a second blend over the first.
      const int x = static_cast<int>(random() % (W + 30)) - 15, y = static_cast<int>(random() % (H + 30)) - 15;
      for (int again = 0; again < (k % 5 == 0 ? 2 : 1); ++again) {
        for (const QGlyphRun& run : runs) p.drawGlyphRun(QPointF(x, y + c.fraction), run);
        // The stride is passed in pixels: bytesPerLine counts bytes and a pixel has four.
        stamp->stamp(reinterpret_cast<std::uint32_t*>(stamped.bits()), stamped.bytesPerLine() / 4, W, H, x, y);
      }
    }
  }
  EXPECT_EQ(differing(painted, stamped), 0);
}

// Random sequences of marks, points, lines, boxes and opaque texts on a
// screen surface: with stamps the picture is the one every text printed
// through the painter gives, marks at the borders included.
TEST(GlyphStamp, SurfaceWithStampsDrawsThePaintersPicture) {
  constexpr int W = 160, H = 90;
  struct Font {
    const char* name;
    double size;
  };
  const Font fonts[] = {{"Wingdings", 4}, {"Wingdings", 5}, {"Wingdings", 7}, {"Wingdings", 11}, {"Tahoma", 8}};
  const char* texts[] = {"\xD9", "\xDA", "\xE9", "\xEA", "\xE4", "x7"};
  const Colour colours[] = {0x0000FF, 0xFF0000, 0x008000, 0x000000, 0xC0C0C0, 0x00FFFF};
  using Step = std::function<void(QtSurface&)>;
  std::vector<Step> steps;
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // From -12 to size + 11.75 in quarter steps, so steps also start and end outside the surface.
  auto coordinate = [&](int size) { return pick(size + 24) - 12 + pick(4) * 0.25; };
  for (int k = 0; k < 6000; ++k) {
    const int kind = pick(20);
    const Colour colour = colours[pick(6)];
    const double x1 = coordinate(W), y1 = coordinate(H), x2 = coordinate(W), y2 = coordinate(H);
    // Of the 20 kinds 0 to 13 print text, 14 and 15 set a point, 16 draws a box, 17 a filled box,
    // 18 and 19 a plain line.
    if (kind < 14) {
      const Font font = fonts[pick(5)];
      const char* text = texts[pick(6)];
      const bool opaque = pick(40) == 0;
      // Captured by value: the step runs twice, long after this pass of the loop and its variables
      // are gone.
      steps.push_back([=](QtSurface& s) {
        s.setFontName(font.name);
        s.setFontSize(font.size);
        s.setFontTransparent(!opaque);
        s.setForeColor(colour);
        s.setCurrentX(x1);
        s.setCurrentY(y1);
        s.Print(text);
      });
    } else if (kind < 16) {
      const int width = 1 + pick(3);
      steps.push_back([=](QtSurface& s) {
        s.setDrawWidth(width);
        s.PSet(x1, y1, colour);
      });
    } else {
      const int width = pick(4) == 0 ? 2 : 1;
      const int mode = pick(3) == 0 ? drawmode::XorPen : drawmode::CopyPen;
      const LineKind shape = kind == 16 ? LineKind::Box : kind == 17 ? LineKind::FilledBox : LineKind::Plain;
      steps.push_back([=](QtSurface& s) {
        s.setDrawWidth(width);
        s.setDrawMode(mode);
        s.Line(x1, y1, x2, y2, colour, shape);
        // Points and texts set no draw mode of their own, so an XorPen left standing would carry
        // over into the steps that follow.
        s.setDrawMode(drawmode::CopyPen);
      });
    }
  }
  // Replays all steps on a new surface. route holds the stamp switch for the length of one replay,
  // and the picture is copied because the surface ends with the call.
  auto draw = [&](bool stamps) {
    const ScopedSwitch route(QtSurface::glyphStamps(), stamps);
    QtSurface s(W, H);
    s.setBackColor(0xF0F0F0);
    s.Cls();
    for (const Step& step : steps) step(s);
    return s.image().copy();
  };
  const QImage painted = draw(false), stamped = draw(true);
  EXPECT_EQ(differing(painted, stamped), 0);
  // Two empty pictures would agree as well, so at least a quarter of the surface, 3600 of 14400
  // pixels, must have been passed in pixels that differ from the background.
  EXPECT_GT(differing(painted, blankImage(W, H, 0xFFF0F0F0)), W * H / 4);
}


// Texts printed together on a screen surface, more than one run of them and
// with a text that needs the single calls among them, give the picture and
// state that printing each in turn gives.
TEST(GlyphStamp, TextsPrintedTogetherDrawAsEachPrintedInTurn) {
  constexpr int W = 120, H = 80;
  std::vector<Surface::TextAt> texts;
  std::mt19937 random(5);
  const char* glyphs[] = {"\xD9", "\xDA", "\x78", "two\nlines"};
  const Colour colours[] = {0x0000FF, 0x00C000, 0x80000008};
  for (int k = 0; k < 150; ++k) {
    // x runs from -10 to 129.75 and y from -10 to 89.5, past the borders of the 120 by 80 surface.
    const double x = static_cast<int>(random() % 140) - 10 + 0.25 * (random() % 4);
    const double y = static_cast<int>(random() % 100) - 10 + 0.5 * (random() % 2);
    // Text 70 is the two-line one, so the list holds stretches of single glyphs before and after
    // it.
    const char* glyph = glyphs[k == 70 ? 3 : random() % 3];
    texts.push_back({x, y, colours[random() % 3], glyph});
  }
  auto setUp = [](QtSurface& s) {
    s.setBackColor(0xF0F0F0);
    s.setFontName("Wingdings");
    s.setFontSize(7);
    s.setFontTransparent(true);
  };
  QtSurface single(W, H), together(W, H);
  setUp(single);
  setUp(together);
  for (const Surface::TextAt& t : texts) {
    single.setCurrentX(t.x);
    single.setCurrentY(t.y);
    single.setForeColor(t.colour);
    single.Print(t.text);
  }
  together.PrintEach(texts);
  EXPECT_EQ(differing(single.image(), together.image()), 0);
  EXPECT_GT(differing(single.image(), blankImage(W, H, 0xFFF0F0F0)), 200);
  // Code that prints on after PrintEach relies on the position and colour the last text leaves
  // behind.
  EXPECT_EQ(together.CurrentX(), single.CurrentX());
  EXPECT_EQ(together.CurrentY(), single.CurrentY());
  EXPECT_EQ(together.ForeColor(), single.ForeColor());
}

}  // namespace
}  // namespace hv
