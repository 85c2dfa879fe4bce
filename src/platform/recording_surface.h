// A surface for tests: draws nothing, records every operation with the
// state it was drawn in, and measures text with fixed metrics so that
// layouts can be asserted without fonts or a display.
//
// Metrics: every character (code point) is 0.6 × FontSize points wide and a
// line is 1.2 × FontSize points high, at the surface's dots per inch (96 by
// default, giving 15 twips per pixel); the results are converted to user
// units with the scale's sign like any surface's.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace hv {

struct SurfaceOp {
  enum class Kind { Cls, Line, Box, FilledBox, PSet, Print, PaintPicture, Refresh, NewPage, EndDoc, KillDoc };
  Kind kind = Kind::Cls;
  // User units as passed: a line's or box's two corners; a point or a text's
  // top-left corner in x1, y1; a picture's destination corner in x1, y1 and
  // its width and height in x2, y2.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Picture source rectangle (pixels) and picture size.
  double srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;
  Colour colour = 0;  // as given: the line or point colour, ForeColor for text, BackColor for Cls
  int drawWidth = 1, drawStyle = 0, drawMode = 0;
  std::string fontName;  // as requested
  double fontSize = 0;
  bool fontBold = false, fontItalic = false, fontTransparent = true;
  bool autoRedraw = true;
  std::string text;
};

class RecordingSurface : public PageSurface {
 public:
  explicit RecordingSurface(int widthPixels = 400, int heightPixels = 300, double dpi = 96);

  const std::vector<SurfaceOp>& ops() const { return ops_; }
  void clearOps() { ops_.clear(); }
  // The operations of one kind, in order.
  std::vector<SurfaceOp> opsOf(SurfaceOp::Kind kind) const;
  // The texts printed, in order.
  std::vector<std::string> printedTexts() const;

  // Makes setting this font name (exact text) raise error 380, as a font the
  // device does not have would; for the callers that ignore that failure.
  void refuseFontName(std::string name) { refusedFonts_.insert(std::move(name)); }
  // A recording that stands for a printed page keeps no pixels.
  void setKeepsPixels(bool on) { keepsPixels_ = on; }
  bool KeepsPixels() const override { return keepsPixels_; }

  void NewPage() override { record(SurfaceOp::Kind::NewPage); }
  void EndDoc() override { record(SurfaceOp::Kind::EndDoc); }
  void KillDoc() override { record(SurfaceOp::Kind::KillDoc); }

 protected:
  void drawCls() override;
  void drawLine(const LineCall& call) override;
  void drawPoint(double x, double y, Colour colour) override;
  void drawText(std::string_view text, double x, double y) override;
  void drawPicture(const Picture& picture, double x, double y, double width, double height,
                   double srcX, double srcY, double srcWidth, double srcHeight) override;
  void drawRefresh() override { record(SurfaceOp::Kind::Refresh); }
  double textWidthPixels(std::string_view line) const override;
  double lineHeightPixels() const override;
  bool acceptsFontName(std::string_view name) const override {
    return refusedFonts_.count(std::string(name)) == 0;
  }

 private:
  SurfaceOp& record(SurfaceOp::Kind kind);

  double dpi_;
  std::vector<SurfaceOp> ops_;
  std::set<std::string> refusedFonts_;
  bool keepsPixels_ = true;
};

}  // namespace hv
