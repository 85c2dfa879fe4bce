#include "platform/qt/glyph_stamp.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace hv {

namespace {

constexpr int kMargin = 3;           // pixels around the runs' bounding box
constexpr int kLargestBox = 64 * 64;  // pixels; larger texts are not stamped
constexpr int kLevels = 256;
constexpr int kTilesAcross = 16;

// A tile's fill in the checking pass: the three channels apart, so that a
// blend mixing channels shows.
std::uint32_t mixedFill(int k) {
  const auto r = static_cast<std::uint32_t>(k);
  const auto g = static_cast<std::uint32_t>((k * 89 + 17) & 255);
  const auto b = static_cast<std::uint32_t>((k * 151 + 101) & 255);
  return 0xFF000000u | r << 16 | g << 8 | b;
}
std::uint32_t greyFill(int k) { return 0xFF000000u | static_cast<std::uint32_t>(k) * 0x010101u; }

// kLevels tiles of w x h, tile k filled with fill(k), the runs drawn in each
// with their origin at (originX + shift, originY + shift) inside the tile.
template <typename Fill>
QImage drawTiles(const QList<QGlyphRun>& runs, QPointF origin, int shift, int w, int h, std::uint32_t pen, Fill fill) {
  QImage image(w * kTilesAcross, h * (kLevels / kTilesAcross), QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  for (int k = 0; k < kLevels; ++k) {
    const int tx = (k % kTilesAcross) * w, ty = (k / kTilesAcross) * h;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(ty + y));
      std::fill(row + tx, row + tx + w, fill(k));
    }
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setPen(QPen(QColor::fromRgb(pen)));
  p.setBrush(Qt::NoBrush);
  for (int k = 0; k < kLevels; ++k) {
    const QPointF at(origin.x() + (k % kTilesAcross) * w + shift, origin.y() + (k / kTilesAcross) * h + shift);
    for (const QGlyphRun& run : runs) p.drawGlyphRun(at, run);
  }
  p.end();
  return image;
}

}  // namespace

std::shared_ptr<const GlyphStamp> GlyphStamp::learn(const QList<QGlyphRun>& runs, QPointF offset, std::uint32_t pen) {
  if (runs.isEmpty() || !std::isfinite(offset.x()) || !std::isfinite(offset.y())) return nullptr;
  QRectF bounds;
  for (const QGlyphRun& run : runs) bounds |= run.boundingRect();
  bounds.translate(offset);
  if (!bounds.isValid() || bounds.width() > 64 || bounds.height() > 64) return nullptr;
  // The box in whole pixels from the origin's whole-pixel part, with a margin
  // that must stay untouched (checked below), and one more pixel on the
  // right and bottom for the checking pass's shift.
  const int left = static_cast<int>(std::floor(bounds.left())) - kMargin;
  const int top = static_cast<int>(std::floor(bounds.top())) - kMargin;
  const int w = static_cast<int>(std::ceil(bounds.right())) + kMargin - left + 1;
  const int h = static_cast<int>(std::ceil(bounds.bottom())) + kMargin - top + 1;
  if (w * h > kLargestBox) return nullptr;
  const QPointF origin(offset.x() - left, offset.y() - top);

  const QImage grey = drawTiles(runs, origin, 0, w, h, pen, greyFill);
  const QImage mixed = drawTiles(runs, origin, 1, w, h, pen, mixedFill);
  auto at = [&](const QImage& image, int k, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine((k / kTilesAcross) * h + y))[(k % kTilesAcross) * w + x];
  };

  auto stamp = std::make_shared<GlyphStamp>();
  stamp->left_ = stamp->top_ = 1 << 20;
  stamp->right_ = stamp->bottom_ = -(1 << 20);
  std::uint8_t table[3 * kLevels];
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool identity = true, constant = true;
      for (int k = 0; k < kLevels; ++k) {
        const std::uint32_t v = at(grey, k, x, y);
        for (int c = 0; c < 3; ++c) {
          const auto out = static_cast<std::uint8_t>(v >> (8 * c));
          table[c * kLevels + k] = out;
          identity = identity && out == k;
          constant = constant && out == table[c * kLevels];
        }
      }
      // The checking pass drew one pixel right and down of the first.
      const bool shiftedInside = x + 1 < w && y + 1 < h;
      for (int k = 0; shiftedInside && k < kLevels; ++k) {
        const std::uint32_t before = mixedFill(k), after = at(mixed, k, x + 1, y + 1);
        for (int c = 0; c < 3; ++c) {
          if (table[c * kLevels + ((before >> (8 * c)) & 255)] != ((after >> (8 * c)) & 255)) return nullptr;
        }
      }
      if (identity) continue;
      // Ink on the margin: the box may not hold all of it.
      if (x < kMargin || y < kMargin || x >= w - kMargin || y >= h - kMargin) return nullptr;
      const auto px = static_cast<std::int16_t>(x + left), py = static_cast<std::int16_t>(y + top);
      if (constant) {
        stamp->solid_.push_back({px, py, 0xFF000000u | static_cast<std::uint32_t>(table[2 * kLevels]) << 16 |
                                             static_cast<std::uint32_t>(table[kLevels]) << 8 | table[0]});
      } else {
        stamp->blended_.push_back({px, py, static_cast<std::int32_t>(stamp->tables_.size())});
        stamp->tables_.insert(stamp->tables_.end(), table, table + 3 * kLevels);
      }
      stamp->left_ = std::min(stamp->left_, int{px});
      stamp->right_ = std::max(stamp->right_, int{px});
      stamp->top_ = std::min(stamp->top_, int{py});
      stamp->bottom_ = std::max(stamp->bottom_, int{py});
    }
  }
  // The checking pass's first row and column show the fill where the first
  // pass has no ink.
  for (int k = 0; k < kLevels; ++k) {
    for (int x = 0; x < w; ++x)
      if (at(mixed, k, x, 0) != mixedFill(k)) return nullptr;
    for (int y = 0; y < h; ++y)
      if (at(mixed, k, 0, y) != mixedFill(k)) return nullptr;
  }
  return stamp;
}

void GlyphStamp::stampColumns(std::uint32_t* bits, std::ptrdiff_t stride, int height, int x, int y, int c0,
                              int c1) const {
  if (solid_.empty() && blended_.empty()) return;
  const std::uint8_t* tables = tables_.data();
  auto blend = [tables](std::int32_t table, std::uint32_t& dst) {
    const std::uint8_t* t = tables + table;
    const std::uint32_t v = dst;
    dst = 0xFF000000u | static_cast<std::uint32_t>(t[512 + ((v >> 16) & 255)]) << 16 |
          static_cast<std::uint32_t>(t[256 + ((v >> 8) & 255)]) << 8 | t[v & 255];
  };
  if (x + left_ >= c0 && y + top_ >= 0 && x + right_ < c1 && y + bottom_ < height) {
    std::uint32_t* origin = bits + y * stride + x;
    for (const Solid& p : solid_) origin[p.y * stride + p.x] = p.value;
    for (const Blended& p : blended_) blend(p.table, origin[p.y * stride + p.x]);
    return;
  }
  if (x + right_ < c0 || y + bottom_ < 0 || x + left_ >= c1 || y + top_ >= height) return;
  auto inside = [&](int px, int py) { return px >= c0 && py >= 0 && px < c1 && py < height; };
  for (const Solid& p : solid_)
    if (inside(x + p.x, y + p.y)) bits[(y + p.y) * stride + x + p.x] = p.value;
  for (const Blended& p : blended_)
    if (inside(x + p.x, y + p.y)) blend(p.table, bits[(y + p.y) * stride + x + p.x]);
}

}  // namespace hv
