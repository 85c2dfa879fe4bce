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
// On a printer every figure goes through the QPainter; the page is measured
// in printer pixels, its size in twips from the printable area, and opaque
// text (FontTransparent off) gets a back-colour box under it.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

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

  // Called when drawing first changes the picture after markShown(); a
  // widget uses it to schedule its repaint.
  void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
  void markShown() { dirty_ = false; }
  // Where a screen surface reads its window's current size (which changes
  // without a resize event while the window is hidden).
  void setSizeSource(std::function<QSize()> source) { sizeSource_ = std::move(source); }

  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;

 protected:
  void drawCls() override;
  void drawLine(const LineCall& call) override;
  void drawPoint(double x, double y, Colour colour) override;
  void drawText(std::string_view text, double x, double y) override;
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
  const QFont& font() const;

  QPagedPaintDevice* device_ = nullptr;
  QImage image_;
  QImage screen_;  // the screen layer while AutoRedraw is off
  QPainter painter_;
  QPaintDevice* painterDevice_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  qsizetype stride_ = 0;  // in pixels
  QImage* bitsOf_ = nullptr;
  // Pen state last given to the painter.
  Colour penRgb_ = 0xFFFFFFFF;
  int penWidth_ = -1, penStyle_ = -1, penMode_ = -1;
  bool penFill_ = false;
  mutable std::unique_ptr<QFont> font_;
  mutable std::unique_ptr<QFontMetricsF> metrics_;
  std::function<void()> changed_;
  std::function<QSize()> sizeSource_;
  bool dirty_ = false;
};

// Takes the desktop's colours (the application palette) for the system
// colours the frame draws with: button face, shadow, highlight, dark shadow,
// light, window, window text, highlight, grey and tooltip colours. Caption
// colours keep the classic scheme. Drawing looks them up as it goes.
void applyDesktopSystemColours();

}  // namespace hv
