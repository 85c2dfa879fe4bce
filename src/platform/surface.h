// A drawing surface with the semantics of a picture box: the one interface
// through which panes, the date strip, the frame's borders, the radar, the
// dialogs' samples and the printed page draw. Screen and printer implement it
// over Qt (platform/qt/qt_surface.h); tests use RecordingSurface.
//
// What it promises:
// - A user scale (ScaleLeft/ScaleTop/ScaleWidth/ScaleHeight). A negative
//   ScaleHeight makes y grow upward; text still hangs down from CurrentY on
//   the screen, so TextHeight is negative in such a scale. Setting any of the
//   four switches ScaleMode to user (0); setting ScaleMode to a unit puts the
//   origin at the top-left corner and measures the size in that unit. A user
//   scale survives a resize (drawing stretches); a unit scale follows it.
// - Scale values, CurrentX/CurrentY and text measures are single precision,
//   as the picture box keeps them; mapping to device pixels is done here in
//   double precision, never by a painter transform; a device coordinate v
//   falls in pixel floor(v), so x = ScaleLeft is the first column and
//   ScaleLeft + ScaleWidth lies just past the last.
// - Colours are Windows 0x00BBGGRR values. Values with the high bit set are
//   system colours (index in the low byte) and read back as set; drawing
//   looks them up in the system palette (setSystemColour).
// - Line leaves out its end pixel (the Windows line rule); a box and a
//   filled box cover both corners; a filled box takes the line colour.
// - Invalid property values raise RuntimeError 380, as a picture box does:
//   a zero or non-finite scale size, a DrawWidth below 1, an unknown
//   DrawStyle/DrawMode/ScaleMode, a colour that is neither RGB nor a system
//   colour, a font size not in (0, 2160], an empty font name.
// - NaN or infinite coordinates draw nothing; far-off coordinates are
//   clipped before they reach the device. A font name that does not exist is
//   kept as set and rendered in a substitute.
// - Font names are kept as requested. A "Wingdings" font (any case) renders
//   the symbol codes 120, 217, 218, 225, 226, 228, 230, 233, 234 as
//   ☒ ▲ ▼ ↑ ↓ ↗ ↘ ⇧ ⇩ (decodeSurfaceText).
// - Text is UTF-8; bytes that are not valid UTF-8 are taken as Windows-1252,
//   so both "\xD9" and "Ù" mean character code 217 (write the UTF-8 form
//   where a raw byte could be followed by one that completes a sequence).
// - A new surface has a pixel scale, black ForeColor on white BackColor, a
//   one-pixel solid copy pen, "MS Sans Serif" 8.25 pt and transparent text.
//
// Persistence: with AutoRedraw on (the default) everything is drawn into the
// persistent image that the screen shows. With it off, drawing goes to a
// screen layer over that image, and Refresh or Cls drops the layer (the
// radar's box, band and cross hairs); drawing with AutoRedraw on again drops
// it too. XOR marks are raster operations on whichever image is drawn into:
// drawing the same XOR figure twice restores every pixel, so cross hairs and
// zoom boxes need no copy of what lay under them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

struct Picture;

// A Windows colour value: 0x00BBGGRR, or 0x800000nn for system colour nn.
using Colour = std::uint32_t;

namespace drawmode {
inline constexpr int Blackness = 1;
inline constexpr int NotMergePen = 2;
inline constexpr int MaskNotPen = 3;
inline constexpr int NotCopyPen = 4;
inline constexpr int MaskPenNot = 5;
inline constexpr int Invert = 6;
inline constexpr int XorPen = 7;
inline constexpr int NotMaskPen = 8;
inline constexpr int MaskPen = 9;
inline constexpr int NotXorPen = 10;
inline constexpr int Nop = 11;
inline constexpr int MergeNotPen = 12;
inline constexpr int CopyPen = 13;
inline constexpr int MergePenNot = 14;
inline constexpr int MergePen = 15;
inline constexpr int Whiteness = 16;
}  // namespace drawmode

namespace drawstyle {
inline constexpr int Solid = 0;
inline constexpr int Dash = 1;
inline constexpr int Dot = 2;
inline constexpr int DashDot = 3;
inline constexpr int DashDotDot = 4;
inline constexpr int Transparent = 5;  // draws nothing
inline constexpr int InsideSolid = 6;  // drawn as solid
}  // namespace drawstyle

namespace scalemode {
inline constexpr int User = 0;
inline constexpr int Twip = 1;
inline constexpr int Point = 2;
inline constexpr int Pixel = 3;
inline constexpr int Character = 4;  // 120 twips across, 240 down
inline constexpr int Inch = 5;
inline constexpr int Millimeter = 6;
inline constexpr int Centimeter = 7;
}  // namespace scalemode

enum class LineKind { Plain, Box, FilledBox };

// Background modes of SetBkMode.
inline constexpr int BkTransparent = 1;
inline constexpr int BkOpaque = 2;

// Colours.
bool isSystemColour(Colour c);
bool isValidColour(Colour c);
// The 0x00BBGGRR value drawn for c (system colours looked up). REQUIRES: valid.
Colour resolveColour(Colour c);
// Replaces the palette entry of system colour index (0 to 30); the classic
// Windows scheme is preset.
void setSystemColour(int index, Colour rgb);

// The code points a text shows: UTF-8 decoded (stray bytes as
// Windows-1252); with symbolFont the Wingdings codes become their glyphs.
std::u32string decodeSurfaceText(std::string_view text, bool symbolFont);
// True for "Wingdings" in any letter case.
bool isSymbolFontName(std::string_view name);

class Surface {
 public:
  virtual ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Size. Twips follow from the device's resolution (15 per pixel on screen).
  int WidthPixels() const { return width_; }
  int HeightPixels() const { return height_; }
  double WidthTwips() const { return width_ * twipsPerPixelX_; }
  double HeightTwips() const { return height_ * twipsPerPixelY_; }
  double TwipsPerPixelX() const { return twipsPerPixelX_; }
  double TwipsPerPixelY() const { return twipsPerPixelY_; }
  // Resizes a screen surface; the picture keeps its top-left part and new
  // room gets the back colour.
  void setSizePixels(int width, int height);

  // Scale.
  int ScaleMode() const { return scaleMode_; }
  void setScaleMode(int mode);
  float ScaleLeft() const { return scaleLeft_; }
  float ScaleTop() const { return scaleTop_; }
  float ScaleWidth() const { return scaleWidth_; }
  float ScaleHeight() const { return scaleHeight_; }
  void setScaleLeft(double v);
  void setScaleTop(double v);
  void setScaleWidth(double v);
  void setScaleHeight(double v);
  // The Scale method: (x1, y1) becomes the top-left corner, (x2, y2) the
  // bottom-right one.
  void Scale(double x1, double y1, double x2, double y2);

  // A pixel position (from the top-left corner, as mouse events give it) in
  // the user scale, as a picture box reports mouse coordinates.
  float UserX(double pixelX) const;
  float UserY(double pixelY) const;

  float CurrentX() const { return currentX_; }
  float CurrentY() const { return currentY_; }
  // Error 6 for a finite value beyond single precision, as for any Single.
  void setCurrentX(double v);
  void setCurrentY(double v);

  // Colours. Setting BackColor clears the surface, as on a picture box.
  Colour ForeColor() const { return foreColor_; }
  Colour BackColor() const { return backColor_; }
  Colour FillColor() const { return fillColor_; }
  void setForeColor(Colour c);
  void setBackColor(Colour c);
  void setFillColor(Colour c);

  // Pen.
  int DrawWidth() const { return drawWidth_; }
  int DrawStyle() const { return drawStyle_; }
  int DrawMode() const { return drawMode_; }
  void setDrawWidth(int w);
  void setDrawStyle(int s);
  void setDrawMode(int m);

  // Font: every value reads back as set.
  const std::string& FontName() const { return fontName_; }
  double FontSize() const { return fontSize_; }
  bool FontBold() const { return fontBold_; }
  bool FontItalic() const { return fontItalic_; }
  bool FontTransparent() const { return fontTransparent_; }
  void setFontName(std::string_view name);
  void setFontSize(double points);
  void setFontBold(bool on);
  void setFontItalic(bool on);
  void setFontTransparent(bool on) { fontTransparent_ = on; }
  // The device context's background mode (BkTransparent/BkOpaque), one
  // switch with FontTransparent; returns the previous mode.
  int SetBkMode(int mode);

  // Grows whenever the picture is cleared (Cls, a new BackColor) or
  // resized: an XOR mark drawn while it had one value is still on the
  // picture as long as it keeps that value.
  uint64_t ClearCount() const { return clearCount_; }

  bool AutoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool on);

  // True when the surface draws into an image of its own pixels (a screen
  // picture), where drawing a pixel column at a time gives the same picture.
  // False for a page: its device has far more pixels than a screen (holding
  // those of a 1200-dpi page would take hundreds of megabytes) and takes the
  // figures as they are drawn.
  virtual bool KeepsPixels() const { return true; }

  // Operations.
  // Fills with BackColor; CurrentX and CurrentY become 0.
  void Cls();
  // A line, box outline or filled box from (x1, y1) to (x2, y2) in colour
  // (ForeColor when none); the current point becomes (x2, y2).
  void Line(double x1, double y1, double x2, double y2, std::optional<Colour> colour = {},
            LineKind kind = LineKind::Plain);
  // The same from the current point ("Line -(x2, y2)").
  void LineTo(double x2, double y2, std::optional<Colour> colour = {},
              LineKind kind = LineKind::Plain);
  // One point as wide as the pen; the current point becomes (x, y).
  void PSet(double x, double y, std::optional<Colour> colour = {});
  // Prints text with its top-left corner at (CurrentX, CurrentY). With
  // newLine (a plain Print) CurrentX returns to ScaleLeft and CurrentY moves
  // down by the text's height; without it ("Print text;") CurrentX moves to
  // the end of the text and CurrentY stays. Line breaks in the text start a
  // new line at ScaleLeft.
  void Print(std::string_view text, bool newLine = true);
  // One text at each of many points, as setCurrentX(x), setCurrentY(y),
  // setForeColor(colour) and Print(text) for each in turn would draw them,
  // leaving CurrentX, CurrentY and ForeColor as the last one leaves them;
  // for the marks of a chart, at a fraction of the cost per text.
  struct TextAt {
    double x, y;
    Colour colour;
    std::string_view text;
  };
  void PrintEach(std::span<const TextAt> texts);
  // A point and a text each, as setForeColor(text.colour), PSet(pointX,
  // pointY) and then the text as PrintEach prints it would draw them, for
  // each in turn: the signal marks of a chart.
  struct MarkAt {
    double pointX, pointY;
    TextAt text;
  };
  void PSetAndPrintEach(std::span<const MarkAt> marks);
  // Marks drawn into separate pixel columns at once, on several threads:
  // the marks of a long view, each column getting its marks in the order
  // PSetAndPrintEach would draw them. See markColumns.
  class MarkColumns {
   public:
    virtual ~MarkColumns() = default;
    // The pixel column of position x (a mark's point and text both stand
    // at its x).
    virtual int column(double x) const = 0;
    // A mark at x writes only columns column(x) + reachLeft() ..
    // column(x) + reachRight().
    int reachLeft() const { return reachLeft_; }
    int reachRight() const { return reachRight_; }
    // Draws the marks as PSetAndPrintEach would, writing only columns
    // c0..c1 - 1; each mark's text and colour must be one of the kinds
    // (another is not drawn). Calls for columns apart may run at once.
    virtual void draw(std::span<const MarkAt> marks, int c0, int c1) const = 0;

   protected:
    int reachLeft_ = 0, reachRight_ = 0;
  };
  // Marks (points too when `points`) whose texts and colours are among
  // `kinds`, with x = pointX = text.x, to draw in columns: null unless this
  // surface can draw them so, every kind as it stands (a plain mark) and
  // each the same as PSetAndPrintEach draws it. While the object lives
  // nothing else may be drawn or set on the surface; ForeColor, CurrentX
  // and CurrentY are left as they were.
  virtual std::unique_ptr<MarkColumns> markColumns(std::span<const TextAt> kinds, bool points);
  // Measures in the current font and scale, with the scale's sign. An empty
  // text is one line high. A surface without width or height measures 0.
  float TextWidth(std::string_view text) const;
  float TextHeight(std::string_view text) const;
  // Stretched copy of the source rectangle (picture pixels) onto the
  // destination rectangle (user units); plain source copy.
  void PaintPicture(const Picture& picture, double x, double y, double width, double height,
                    double srcX, double srcY, double srcWidth, double srcHeight);
  // The whole picture onto the destination rectangle.
  void PaintPicture(const Picture& picture, double x, double y, double width, double height);
  // Shows what was drawn; drops the screen layer of AutoRedraw off.
  void Refresh();

 protected:
  Surface(int widthPixels, int heightPixels, double twipsPerPixelX, double twipsPerPixelY);

  // Device geometry for implementations, all in device pixels.
  double toDeviceX(double x) const { return (x - scaleLeft_) * pixelsPerUnitX_; }
  double toDeviceY(double y) const { return (y - scaleTop_) * pixelsPerUnitY_; }
  double pixelsPerUnitX() const { return pixelsPerUnitX_; }
  double pixelsPerUnitY() const { return pixelsPerUnitY_; }
  bool symbolFont() const { return symbolFont_; }
  void setTwipsPerPixel(double x, double y);

  // What an implementation draws. Coordinates are user units (finite); the
  // current state (pen, font, back colour) is read through the getters.
  // Colours come as given: resolveColour turns them into 0x00BBGGRR.
  struct LineCall {
    double x1, y1, x2, y2;
    Colour colour;
    LineKind kind;
  };
  virtual void drawCls() = 0;
  virtual void drawLine(const LineCall& call) = 0;
  virtual void drawPoint(double x, double y, Colour colour) = 0;
  // One line of text at its top-left corner (user units).
  virtual void drawText(std::string_view text, double x, double y) = 0;
  virtual void drawPicture(const Picture& picture, double x, double y, double width,
                           double height, double srcX, double srcY, double srcWidth,
                           double srcHeight) = 0;
  virtual void drawRefresh() {}
  // Takes a size that the surface's window was given while it could not
  // tell (hidden): called before drawing and scaling, so that a hidden
  // window sized and drawn before it shows draws at its new size, as a
  // picture box does.
  virtual void syncSize() {}
  virtual void resized(int oldWidth, int oldHeight) {}
  virtual void fontChanged() {}
  // The marks of PSetAndPrintEach (with their points) or the texts of
  // PrintEach (points false) that draw as they stand: valid colours, finite
  // places that fit a single, one line of text each. Each is drawn as
  // drawPoint(pointX, pointY, colour) (with points) and then drawText at the
  // text's place rounded to a single, in its colour; this is what the
  // default does. A surface may draw them all at once.
  virtual void drawMarks(std::span<const MarkAt> marks, bool points);
  // The texts of PrintEach that draw as they stand, as drawMarks takes them
  // without points: each drawn by drawText at its place rounded to a single,
  // in its colour (what the default does). A surface that draws marks at
  // once hands them to drawMarks.
  virtual void drawTexts(std::span<const TextAt> texts);
  // False for a font name the device refuses: setting it raises 380.
  virtual bool acceptsFontName(std::string_view name) const { return true; }
  virtual void autoRedrawChanged() {}
  // Device pixels of one line of text, and of its height.
  virtual double textWidthPixels(std::string_view line) const = 0;
  virtual double lineHeightPixels() const = 0;

 private:
  void printAt(std::string_view text, double lineHeight);
  template <typename Item>
  void printEachOf(std::span<const Item> items, bool points);
  void updateMapping();
  void unitScale();
  void setScaleValue(float& field, double v, bool size);
  static Colour checkedColour(Colour c);

  int width_, height_;
  double twipsPerPixelX_, twipsPerPixelY_;
  int scaleMode_ = scalemode::Pixel;
  float scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
  double pixelsPerUnitX_ = 1, pixelsPerUnitY_ = 1;
  float currentX_ = 0, currentY_ = 0;
  Colour foreColor_ = 0, backColor_ = 0xFFFFFF, fillColor_ = 0;
  int drawWidth_ = 1, drawStyle_ = drawstyle::Solid, drawMode_ = drawmode::CopyPen;
  std::string fontName_ = "MS Sans Serif";
  double fontSize_ = 8.25;
  bool fontBold_ = false, fontItalic_ = false, fontTransparent_ = true;
  bool symbolFont_ = false;
  bool autoRedraw_ = true;
  uint64_t clearCount_ = 0;
};

// A surface that prints pages: the printer, a PDF file, or a recording.
class PageSurface : public Surface {
 public:
  // Ends the page and starts the next one.
  virtual void NewPage() = 0;
  // Ends the document; the pages go to the printer.
  virtual void EndDoc() = 0;
  // Abandons the document.
  virtual void KillDoc() = 0;

 protected:
  using Surface::Surface;
};

}  // namespace hv
