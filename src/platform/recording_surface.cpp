/*
 * Turns drawing calls into a list of SurfaceOp records and measures text by arithmetic. The draw
 * hooks go through record(), which appends an operation stamped with the current pen and font
 * state; the hook then fills in its own coordinates, colour or text. The list is read back whole
 * through ops(), or filtered through opsOf() and printedTexts().
 */
#include "platform/recording_surface.h"

#include "platform/picture.h"

namespace hv {

RecordingSurface::RecordingSurface(int widthPixels, int heightPixels, double dpi)
    : PageSurface(widthPixels, heightPixels, 1440 / dpi, 1440 / dpi), dpi_(dpi) {}

std::vector<SurfaceOp> RecordingSurface::opsOf(SurfaceOp::Kind kind) const {
  std::vector<SurfaceOp> out;
  for (const SurfaceOp& op : ops_) {
    if (op.kind == kind) out.push_back(op);
  }
  return out;
}

std::vector<std::string> RecordingSurface::printedTexts() const {
  std::vector<std::string> out;
  for (const SurfaceOp& op : ops_) {
    if (op.kind == SurfaceOp::Kind::Print) out.push_back(op.text);
  }
  return out;
}

// The returned reference points into ops_, and the next record() may move that storage, so a
// caller must fill the operation in at once and not keep the reference.
SurfaceOp& RecordingSurface::record(SurfaceOp::Kind kind) {
  SurfaceOp& op = ops_.emplace_back();
  op.kind = kind;
  op.colour = ForeColor();
  op.drawWidth = DrawWidth();
  op.drawStyle = DrawStyle();
  op.drawMode = DrawMode();
  op.fontName = FontName();
  op.fontSize = FontSize();
  op.fontBold = FontBold();
  op.fontItalic = FontItalic();
  op.fontTransparent = FontTransparent();
  op.autoRedraw = AutoRedraw();
  return op;
}

void RecordingSurface::drawCls() { record(SurfaceOp::Kind::Cls).colour = BackColor(); }

void RecordingSurface::drawLine(const LineCall& call) {
  // Indexed by the numeric value of call.kind, so the order here must match the values of
  // LineKind.
  static constexpr SurfaceOp::Kind kinds[] = {SurfaceOp::Kind::Line, SurfaceOp::Kind::Box,
                                              SurfaceOp::Kind::FilledBox};
  SurfaceOp& op = record(kinds[static_cast<int>(call.kind)]);
  op.x1 = call.x1;
  op.y1 = call.y1;
  op.x2 = call.x2;
  op.y2 = call.y2;
  // Replaces the ForeColor that record() stored, since a line can have a colour of its own.
  op.colour = call.colour;
}

void RecordingSurface::drawPoint(double x, double y, Colour colour) {
  SurfaceOp& op = record(SurfaceOp::Kind::PSet);
  op.x1 = x;
  op.y1 = y;
  op.colour = colour;
}

void RecordingSurface::drawText(std::string_view text, double x, double y) {
  SurfaceOp& op = record(SurfaceOp::Kind::Print);
  op.x1 = x;
  op.y1 = y;
  op.text = std::string(text);
}

void RecordingSurface::drawPicture(const Picture& picture, double x, double y, double width,
                                   double height, double srcX, double srcY, double srcWidth,
                                   double srcHeight) {
  SurfaceOp& op = record(SurfaceOp::Kind::PaintPicture);
  op.x1 = x;
  op.y1 = y;
  op.x2 = width;
  op.y2 = height;
  op.srcX = srcX;
  op.srcY = srcY;
  op.srcWidth = srcWidth;
  op.srcHeight = srcHeight;
  op.pictureWidth = picture.width;
  op.pictureHeight = picture.height;
}

double RecordingSurface::textWidthPixels(std::string_view line) const {
  // Decoding first counts a multi-byte character once. At 10 points and 96 dpi, "abc" is 3 * 0.6 *
  // 10 * 96 / 72 = 24 pixels wide. The symbol flag can stay false because that mapping swaps one
  // character for one.
  const double chars = static_cast<double>(decodeSurfaceText(line, false).size());
  return chars * 0.6 * FontSize() * dpi_ / 72;
}

// At 10 points and 96 dpi this is 1.2 * 10 * 96 / 72 = 16 pixels.
double RecordingSurface::lineHeightPixels() const { return 1.2 * FontSize() * dpi_ / 72; }

}  // namespace hv
