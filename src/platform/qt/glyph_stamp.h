// A line of text in one font and one pen colour as a QPainter blends it onto
// an RGB32 image, learned once from the painter itself and then written into
// the pixels by table look-ups.
//
// A pane prints the same marker glyph hundreds of thousands of times; each
// print through the painter costs far more than the few pixels it changes.
// The stamp draws the glyph runs with the painter on tiles filled with every
// grey level 0..255 and keeps, for each pixel the text touches, what each
// colour channel becomes from each value it had. Writing a stamp then gives
// the very pixels the painter would, mark over mark, in any drawing order.
// Learning checks that the painter's blend is one table per channel (tiles of
// mixed colours, at a second position) and that the text stays inside the
// learned box; a text that fails either is not stamped (learn gives null).
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class GlyphStamp {
 public:
  // The runs drawn with pen colour `pen` (0x00RRGGBB) at origin
  // (x + offset.x(), y + offset.y()) for whole pixels x and y, as a painter
  // with text antialiasing, no antialiasing of figures, an identity transform
  // and SourceOver draws them. Null when the blend cannot be stamped exactly
  // or the text is too large to be worth a table.
  static std::shared_ptr<const GlyphStamp> learn(const QList<QGlyphRun>& runs, QPointF offset, std::uint32_t pen);

  // Writes the text with its origin's whole-pixel part at (x, y) into an
  // RGB32 image of width x height pixels (stride in pixels); pixels outside
  // the image are left out.
  void stamp(std::uint32_t* bits, std::ptrdiff_t stride, int width, int height, int x, int y) const {
    stampColumns(bits, stride, height, x, y, 0, width);
  }
  // The same, writing only the image's columns c0..c1 - 1 (0 <= c0, c1 <=
  // the image's width): stamps into separate columns may be written at once.
  void stampColumns(std::uint32_t* bits, std::ptrdiff_t stride, int height, int x, int y, int c0, int c1) const;
  // The columns the text writes, from its origin's whole-pixel part.
  int left() const { return left_; }
  int right() const { return right_; }

 private:
  // Each pixel is written once per stamp, so the two kinds go apart.
  struct Solid {
    std::int16_t x, y;    // from the origin's whole-pixel part
    std::uint32_t value;  // the pixel's result whatever it was
  };
  struct Blended {
    std::int16_t x, y;
    std::int32_t table;  // into tables_: 3 x 256 bytes, blue, green, red
  };
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // inclusive box of the pixels
  std::vector<Solid> solid_;
  std::vector<Blended> blended_;
  std::vector<std::uint8_t> tables_;
};

}  // namespace hv
