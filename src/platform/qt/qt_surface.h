// The drawing surface over Qt: a persistent QImage for a pane or picture box
// on the screen, or a printer / PDF writer for a printed page.
//
// On an image, one-pixel lines, points and filled boxes are written straight
// into the image's pixels with the Windows raster operations (all sixteen
// DrawModes act on the colour bits; alpha stays opaque), which gives the
// Windows line rule exactly and keeps the bar-drawing loop cheap. Wider pens,
// text and pictures go through a QPainter with an identity transform, on
// which copy pen is SourceOver and the other modes Qt's raster operations.
// XOR marks are therefore raster XOR on the image itself: drawing the same
// mark again restores the pixels, and nothing else needs to remember them.
//
// Text on an image is shaped once per font and string and then drawn from
// the kept glyph runs: a pane prints the same marker glyph thousands of
// times, and shaping it anew each time would cost more than the rest of the
// pane. A transparent text printed often in one colour is then stamped into
// the pixels from tables learned from the painter (GlyphStamp). The pixels
// are those Qt's own text drawing gives.
//
// On a printer every figure goes through the QPainter; the page is measured
// in printer pixels, its size in twips from the printable area, and opaque
// text (FontTransparent off) gets a back-colour box under it. Dotted and
// dashed pens keep the screen's lengths (runs of 1/96 inch), so a dotted
// grid prints dotted however fine the printer's pixels are.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/route_switch.h"
#include "platform/qt/glyph_stamp.h"
#include "platform/surface.h"

class QPagedPaintDevice;

namespace hv {

class QtSurface : public PageSurface {
 public:
  // A screen surface: a persistent image of this size filled with the back
  // colour (white), 15 twips per pixel.
  QtSurface(int widthPixels, int heightPixels);
  // A printed surface over a QPrinter or QPdfWriter, which must outlive it.
  // Drawing starts the document; EndDoc ends it, and drawing after that
  // starts another (a printer's next job).
  explicit QtSurface(QPagedPaintDevice* device);
  ~QtSurface() override;

  // What the screen shows: the persistent image, or the screen layer while
  // AutoRedraw is off and something was drawn there. Blit it; do not keep a
  // copy across later drawing (the surface then has to copy its pixels).
  const QImage& image() const;
  bool isPrinter() const { return device_ != nullptr; }
  bool KeepsPixels() const override { return device_ == nullptr; }

  // Called when drawing first changes the picture after markShown(); a
  // widget uses it to schedule its repaint.
  void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
  void markShown() { dirty_ = false; }
  // Where a screen surface reads its window's current size (which changes
  // without a resize event while the window is hidden).
  void setSizeSource(std::function<QSize()> source) { sizeSource_ = std::move(source); }
  // Where a screen surface that is resized by its drawing code (the date
  // strip sizes itself to its rows) resizes its window, as a picture box's
  // Height resizes the control: otherwise the next read of the size source
  // would put the old size back while the drawing goes on.
  void setSizeSink(std::function<void(QSize)> sink) { sizeSink_ = std::move(sink); }

  // Whether screen surfaces stamp often printed texts (on by default); off,
  // every text goes through the painter. For tests that compare the two.
  static RouteSwitch<bool>& glyphStamps();

  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;
  // On an image, marks whose kinds all stamp (learned at once if need be).
  std::unique_ptr<MarkColumns> markColumns(std::span<const TextAt> kinds, bool points) override;

 protected:
  void drawCls() override;
  void drawLine(const LineCall& call) override;
  void drawPoint(double x, double y, Colour colour) override;
  void drawText(std::string_view text, double x, double y) override;
  void drawMarks(std::span<const MarkAt> marks, bool points) override;
  void drawTexts(std::span<const TextAt> texts) override;
  void drawPicture(const Picture& picture, double x, double y, double width, double height,
                   double srcX, double srcY, double srcWidth, double srcHeight) override;
  void drawRefresh() override;
  void syncSize() override;
  void resized(int oldWidth, int oldHeight) override;
  void fontChanged() override;
  void autoRedrawChanged() override;
  double textWidthPixels(std::string_view line) const override;
  double lineHeightPixels() const override;

 private:
  QImage* target();
  QPainter& painter();
  void endPainter();
  bool preparePixels();
  void applyPen(Colour rgb, int width, bool fill);
  bool applyMode();
  void copyMode();
  void changed();
  void fillRect(int left, int top, int right, int bottom, Colour rgb);
  void span(int x0, int y0, int x1, int y1, Colour rgb, bool lastPixel);
  void wideLine(double x1, double y1, double x2, double y2, Colour rgb);
  // One font as the surface's settings ask for it, its measures, and the
  // glyph runs of the strings drawn with it on an image.
  struct FontKey {
    std::string name;
    double size = 0;
    bool bold = false, italic = false, symbol = false;
  };
  struct ShapedText {
    QString text;  // as drawn (decodeSurfaceText)
    double width = 0;  // in pixels
    QList<QGlyphRun> runs;
    double ascent = 0;  // of the laid-out line; the runs hang from its top
    bool painterDraws = false;  // the painter lays this text out itself
    bool laidOut = false;       // runs and ascent are set
    // Transparent prints on an image so far, and the stamps learned once a
    // text is printed often (null: this colour is left to the painter).
    int prints = 0;
    std::vector<std::pair<Colour, std::shared_ptr<const GlyphStamp>>> stamps;
  };
  struct FontEntry {
    FontEntry(FontKey k, const QFont& f, const QPaintDevice* measuredOn)
        : key(std::move(k)), font(f), metrics(f, measuredOn), ascent(metrics.ascent()), height(metrics.height()) {}
    FontKey key;
    QFont font;
    QFontMetricsF metrics;
    double ascent, height;  // in pixels
    QHash<QByteArray, ShapedText> shaped;  // by the text as given
    // The texts printed last, to find without hashing (a pane's marks
    // alternate among a few); cleared whenever `shaped` changes.
    struct Recent {
      QByteArray text;
      ShapedText* shaped = nullptr;
    };
    std::array<Recent, 4> recent;
    size_t nextRecent = 0;
  };
  bool isCurrentFont(const FontKey& key) const;
  FontEntry& fontEntry() const;
  ShapedText& shapedText(FontEntry& entry, std::string_view text) const;
  static void layOut(const FontEntry& entry, ShapedText& shaped);
  // The stamp of a text in a colour, once it has been printed often (at
  // once when `now`); null while the painter draws it.
  std::shared_ptr<const GlyphStamp> stampOf(const FontEntry& entry, ShapedText& shaped, Colour colour,
                                            bool now = false);
  class ColumnMarks;
  // Whether marks (with one-pixel points when `points`) can go straight
  // into this surface's pixels, each text stamped where it stamps: on an
  // image with pixels, transparent text, stamps on, points a pixel wide
  // copied in the pen's colour. Both the marks drawn in a row and those
  // drawn in columns ask it, so the two ways draw the same marks alike.
  bool marksWrittenToPixels(bool points) const;

  QPagedPaintDevice* device_ = nullptr;
  QImage image_;
  QImage screen_;  // the screen layer while AutoRedraw is off
  QPainter painter_;
  QPaintDevice* painterDevice_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  qsizetype stride_ = 0;  // in pixels
  QImage* bitsOf_ = nullptr;
  // Pen state last given to the painter (width 0: the text pen).
  Colour penRgb_ = 0xFFFFFFFF;
  int penWidth_ = -1, penStyle_ = -1, penMode_ = -1;
  bool penFill_ = false;
  // The fonts used lately, the current one first; a pane switches between
  // its scale font and the marker font several times per redraw.
  mutable std::vector<std::unique_ptr<FontEntry>> fonts_;
  // The font last given to the painter (entries stay while in fonts_).
  mutable const FontEntry* painterFont_ = nullptr;
  // The entry of the current font settings, until they change.
  mutable FontEntry* currentFont_ = nullptr;
  std::function<void()> changed_;
  std::function<QSize()> sizeSource_;
  std::function<void(QSize)> sizeSink_;
  bool dirty_ = false;
};

// Takes the desktop's colours (the application palette) for the system
// colours the frame draws with: button face, shadow, highlight, dark shadow,
// light, window, window text, highlight, grey and tooltip colours. Caption
// colours keep the classic scheme. Drawing looks them up as it goes.
void applyDesktopSystemColours();

// A colour value as a QColor (system colours looked up), and a QColor as the
// colour value 0x00BBGGRR.
QColor colourToQColor(Colour c);
Colour colourFromQColor(const QColor& c);

}  // namespace hv
