#include "platform/qt/qt_surface.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/runtime_error.h"
#include "platform/picture.h"
#include "platform/qt/qt_platform.h"
#include "platform/raster_line.h"

namespace hv {

namespace {

constexpr int ScreenDotsPerMeter = 3780;  // 96 dots per inch
constexpr double Far = 1.0e6;             // device pixels; beyond this nothing is drawn

// The fonts that carry the names the settings use, once per process.
void registerFontsOnce() {
  static bool done = false;
  if (done || !QGuiApplication::instance()) return;
  done = true;
  registerWineFonts();
}

// The device every screen surface measures text on, so that measuring does
// not depend on an image's size.
QPaintDevice* screenMetricsDevice() {
  static QImage reference = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(ScreenDotsPerMeter);
    image.setDotsPerMeterY(ScreenDotsPerMeter);
    return image;
  }();
  return &reference;
}

// 0x00BBGGRR to the image's 0x00RRGGBB.
std::uint32_t toPixel(Colour rgb) {
  return ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

QColor toQColor(Colour rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The sixteen binary raster operations on the colour bits.
inline void plot(std::uint32_t* p, std::uint32_t pen, int mode) {
  const std::uint32_t d = *p;
  std::uint32_t r;
  switch (mode) {
    case drawmode::Blackness: r = 0; break;
    case drawmode::NotMergePen: r = ~(d | pen); break;
    case drawmode::MaskNotPen: r = d & ~pen; break;
    case drawmode::NotCopyPen: r = ~pen; break;
    case drawmode::MaskPenNot: r = pen & ~d; break;
    case drawmode::Invert: r = ~d; break;
    case drawmode::XorPen: r = d ^ pen; break;
    case drawmode::NotMaskPen: r = ~(d & pen); break;
    case drawmode::MaskPen: r = d & pen; break;
    case drawmode::NotXorPen: r = ~(d ^ pen); break;
    case drawmode::Nop: r = d; break;
    case drawmode::MergeNotPen: r = d | ~pen; break;
    case drawmode::MergePenNot: r = pen | ~d; break;
    case drawmode::MergePen: r = pen | d; break;
    case drawmode::Whiteness: r = 0xFFFFFF; break;
    default: r = pen; break;
  }
  *p = 0xFF000000u | (r & 0xFFFFFFu);
}

// On/off runs of the styled one-pixel pens, in pixels.
struct Pattern {
  int runs[6];
  int count;
};
const Pattern* patternOf(int style) {
  static constexpr Pattern dash{{18, 6}, 2};
  static constexpr Pattern dot{{3, 3}, 2};
  static constexpr Pattern dashDot{{9, 6, 3, 6}, 4};
  static constexpr Pattern dashDotDot{{9, 3, 3, 3, 3, 3}, 6};
  switch (style) {
    case drawstyle::Dash: return &dash;
    case drawstyle::Dot: return &dot;
    case drawstyle::DashDot: return &dashDot;
    case drawstyle::DashDotDot: return &dashDotDot;
    default: return nullptr;
  }
}
bool patternOn(const Pattern* p, int position) {
  if (!p) return true;
  int period = 0;
  for (int i = 0; i < p->count; ++i) period += p->runs[i];
  int at = position % period;
  for (int i = 0; i < p->count; ++i) {
    if (at < p->runs[i]) return i % 2 == 0;
    at -= p->runs[i];
  }
  return true;
}

// Liang-Barsky: clips the segment to the rectangle; false when nothing is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin,
                 double xmax, double ymax) {
  for (double* v : {&x0, &y0, &x1, &y1}) {
    if (!std::isfinite(*v)) *v = std::clamp(*v, -Far * Far, Far * Far);  // ±inf; NaN stays
    if (std::isnan(*v)) return false;
  }
  const double dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 || dy == 0) {
    // Across or down: clamping is exact, and keeps its precision however far
    // off the ends are.
    if (x0 < xmin && x1 < xmin) return false;
    if (x0 > xmax && x1 > xmax) return false;
    if (y0 < ymin && y1 < ymin) return false;
    if (y0 > ymax && y1 > ymax) return false;
    x0 = std::clamp(x0, xmin, xmax);
    x1 = std::clamp(x1, xmin, xmax);
    y0 = std::clamp(y0, ymin, ymax);
    y1 = std::clamp(y1, ymin, ymax);
    return true;
  }
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double ax = x0, ay = y0;
  if (t1 < 1) {
    x1 = ax + t1 * dx;
    y1 = ay + t1 * dy;
  }
  if (t0 > 0) {
    x0 = ax + t0 * dx;
    y0 = ay + t0 * dy;
  }
  return true;
}

// The pixel that holds a device coordinate known to be in range (bar i of a
// pane, centred half a bar from the edge of its slot, lands in its own
// column).
inline int pixel(double v) { return raster::pixelOf(v); }
inline int clampedPixel(double v) { return pixel(std::clamp(v, -Far, Far)); }

QPainter::CompositionMode compositionOf(int mode) {
  switch (mode) {
    case drawmode::NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case drawmode::MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case drawmode::NotCopyPen: return QPainter::RasterOp_NotSource;
    case drawmode::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case drawmode::Invert: return QPainter::RasterOp_NotDestination;
    case drawmode::XorPen: return QPainter::RasterOp_SourceXorDestination;
    case drawmode::NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case drawmode::MaskPen: return QPainter::RasterOp_SourceAndDestination;
    case drawmode::NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case drawmode::MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case drawmode::MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case drawmode::MergePen: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

int printerWidth(QPagedPaintDevice* d) { return d ? d->width() : 0; }
int printerHeight(QPagedPaintDevice* d) { return d ? d->height() : 0; }
double printerTwipsPerPixel(QPagedPaintDevice* d, bool x) {
  const int dpi = d ? (x ? d->logicalDpiX() : d->logicalDpiY()) : 96;
  return 1440.0 / (dpi > 0 ? dpi : 96);
}

}  // namespace

QtSurface::QtSurface(int widthPixels, int heightPixels)
    : PageSurface(widthPixels, heightPixels, 15, 15) {
  registerFontsOnce();
  if (WidthPixels() > 0 && HeightPixels() > 0) {
    image_ = QImage(WidthPixels(), HeightPixels(), QImage::Format_RGB32);
    image_.setDotsPerMeterX(ScreenDotsPerMeter);
    image_.setDotsPerMeterY(ScreenDotsPerMeter);
    image_.fill(toQColor(resolveColour(BackColor())));
  }
}

QtSurface::QtSurface(QPagedPaintDevice* device)
    : PageSurface(printerWidth(device), printerHeight(device), printerTwipsPerPixel(device, true),
                  printerTwipsPerPixel(device, false)),
      device_(device) {
  registerFontsOnce();
}

QtSurface::~QtSurface() { endPainter(); }

const QImage& QtSurface::image() const { return screen_.isNull() ? image_ : screen_; }

QImage* QtSurface::target() {
  if (AutoRedraw()) {
    if (!screen_.isNull()) {
      // Drawing into the persistent image shows it again: the screen
      // layer's marks are gone, as after a picture box's next repaint.
      if (painterDevice_ == &screen_) endPainter();
      if (bitsOf_ == &screen_) bitsOf_ = nullptr;
      screen_ = QImage();
    }
    return &image_;
  }
  if (screen_.isNull()) screen_ = image_.copy();
  return &screen_;
}

QPainter& QtSurface::painter() {
  QPaintDevice* device = device_;
  if (!device) {
    QImage* image = target();
    if (painterDevice_ == image && !image->isDetached()) endPainter();
    device = image;
  }
  if (painterDevice_ != device) {
    endPainter();
    if (!painter_.begin(device)) raise(device_ ? err::PrinterError : err::InvalidCall);
    painterDevice_ = device;
    bitsOf_ = nullptr;  // beginning may have detached the image
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    penRgb_ = 0xFFFFFFFF;
    penWidth_ = penStyle_ = penMode_ = -1;
    painterFont_ = nullptr;
  }
  return painter_;
}

void QtSurface::endPainter() {
  if (painter_.isActive()) painter_.end();
  painterDevice_ = nullptr;
}

bool QtSurface::preparePixels() {
  QImage* image = target();
  if (image->isNull()) return false;
  if (bitsOf_ != image || !image->isDetached()) {
    if (!image->isDetached()) endPainter();
    bits_ = reinterpret_cast<std::uint32_t*>(image->bits());
    stride_ = image->bytesPerLine() / 4;
    bitsOf_ = image;
  }
  return true;
}

bool QtSurface::applyMode() {
  const int mode = DrawMode();
  if (mode == drawmode::Nop) return false;
  if (mode != penMode_) {
    // Printers and PDF files know no raster operations: they draw copy pen.
    painter_.setCompositionMode(device_ ? QPainter::CompositionMode_SourceOver
                                        : compositionOf(mode));
    penMode_ = mode;
  }
  return true;
}

void QtSurface::copyMode() {
  if (penMode_ != drawmode::CopyPen) {
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    penMode_ = drawmode::CopyPen;
  }
}

void QtSurface::applyPen(Colour rgb, int width, bool fill) {
  // Blackness and whiteness ignore the pen's colour.
  if (DrawMode() == drawmode::Blackness) rgb = 0;
  if (DrawMode() == drawmode::Whiteness) rgb = 0xFFFFFF;
  const int style = width > 1 ? drawstyle::Solid : DrawStyle();
  if (rgb == penRgb_ && width == penWidth_ && style == penStyle_ && fill == penFill_) return;
  if (fill) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(toQColor(rgb));
  } else {
    QPen pen(toQColor(rgb));
    pen.setWidth(width);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (const Pattern* p = patternOf(style)) {
      // The runs are screen pixels; a page measures them at its resolution.
      const qreal scale = device_ && device_->logicalDpiX() > 96 ? device_->logicalDpiX() / 96.0 : 1.0;
      QList<qreal> dashes;
      for (int i = 0; i < p->count; ++i) dashes << p->runs[i] * scale;
      pen.setDashPattern(dashes);
    }
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
  }
  penRgb_ = rgb;
  penWidth_ = width;
  penStyle_ = style;
  penFill_ = fill;
}

void QtSurface::changed() {
  if (dirty_) return;
  dirty_ = true;
  if (changed_) changed_();
}

// Pixels from (x0, y0) towards (x1, y1); the end pixel only with lastPixel.
void QtSurface::span(int x0, int y0, int x1, int y1, Colour rgb, bool lastPixel) {
  const int w = WidthPixels(), h = HeightPixels();
  const std::uint32_t pen = toPixel(rgb);
  const int mode = DrawMode();
  const Pattern* pattern = patternOf(DrawStyle());
  if (x0 == x1 && !pattern) {
    // Vertical: the bars of every chart.
    if (x0 < 0 || x0 >= w) return;
    const raster::Rows rows = raster::verticalRows(y0, y1, lastPixel, h);
    if (rows.top > rows.bottom) return;
    std::uint32_t* p = bits_ + rows.top * stride_ + x0;
    if (mode == drawmode::CopyPen) {
      const std::uint32_t v = 0xFF000000u | pen;
      for (int y = rows.top; y <= rows.bottom; ++y, p += stride_) *p = v;
    } else {
      for (int y = rows.top; y <= rows.bottom; ++y, p += stride_) plot(p, pen, mode);
    }
    return;
  }
  raster::bresenham(x0, y0, x1, y1, lastPixel, [&](int x, int y, int step) {
    if (x >= 0 && x < w && y >= 0 && y < h && patternOn(pattern, step)) {
      plot(bits_ + y * stride_ + x, pen, mode);
    }
  });
}

// Inclusive pixel rectangle in one colour, with the raster operation.
void QtSurface::fillRect(int left, int top, int right, int bottom, Colour rgb) {
  if (device_) {
    QPainter& p = painter();
    if (!applyMode()) return;
    applyPen(rgb, 1, true);
    p.drawRect(QRect(left, top, right - left + 1, bottom - top + 1));
    return;
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, WidthPixels() - 1);
  bottom = std::min(bottom, HeightPixels() - 1);
  if (left > right || top > bottom || !preparePixels()) return;
  const std::uint32_t pen = toPixel(rgb);
  const int mode = DrawMode();
  for (int y = top; y <= bottom; ++y) {
    std::uint32_t* row = bits_ + y * stride_;
    if (mode == drawmode::CopyPen) {
      std::fill(row + left, row + right + 1, 0xFF000000u | pen);
    } else {
      for (int x = left; x <= right; ++x) plot(row + x, pen, mode);
    }
  }
}

void QtSurface::wideLine(double x1, double y1, double x2, double y2, Colour rgb) {
  const double margin = DrawWidth() + 2;
  if (!clipSegment(x1, y1, x2, y2, -margin, -margin, WidthPixels() + margin,
                   HeightPixels() + margin)) {
    return;
  }
  QPainter& p = painter();
  if (!applyMode()) return;
  applyPen(rgb, DrawWidth(), false);
  p.drawLine(QPointF(pixel(x1), pixel(y1)), QPointF(pixel(x2), pixel(y2)));
}

void QtSurface::drawCls() {
  if (device_) return;  // a page has nothing to clear
  if (!AutoRedraw()) {
    // Clearing the screen shows the persistent image again.
    drawRefresh();
    return;
  }
  QImage* image = target();
  if (image->isNull() || !preparePixels()) return;
  const std::uint32_t v = 0xFF000000u | toPixel(resolveColour(BackColor()));
  for (int y = 0; y < HeightPixels(); ++y) {
    std::fill(bits_ + y * stride_, bits_ + y * stride_ + WidthPixels(), v);
  }
  changed();
}

void QtSurface::drawLine(const LineCall& call) {
  if (WidthPixels() <= 0 || HeightPixels() <= 0) return;
  if (DrawStyle() == drawstyle::Transparent && call.kind != LineKind::FilledBox) return;
  if (DrawMode() == drawmode::Nop) return;
  const Colour rgb = resolveColour(call.colour);
  double x1 = toDeviceX(call.x1), y1 = toDeviceY(call.y1);
  double x2 = toDeviceX(call.x2), y2 = toDeviceY(call.y2);
  const int w = WidthPixels(), h = HeightPixels();
  if (call.kind == LineKind::Plain) {
    if (DrawWidth() > 1 || device_) {
      wideLine(x1, y1, x2, y2, rgb);
    } else {
      // A clipped end lies outside the image, so leaving it out does not
      // change what shows.
      const auto inside = [&](double x, double y) {
        return x >= -2 && x <= w + 1 && y >= -2 && y <= h + 1;
      };
      if (!(inside(x1, y1) && inside(x2, y2)) && !clipSegment(x1, y1, x2, y2, -2, -2, w + 1, h + 1)) {
        return;
      }
      if (!preparePixels()) return;
      span(pixel(x1), pixel(y1), pixel(x2), pixel(y2), rgb, false);
    }
    changed();
    return;
  }
  const int margin = DrawWidth() + 2;
  auto limitX = [&](double v) { return std::clamp(clampedPixel(v), -margin, w + margin); };
  auto limitY = [&](double v) { return std::clamp(clampedPixel(v), -margin, h + margin); };
  int left = limitX(std::min(x1, x2)), right = limitX(std::max(x1, x2));
  int top = limitY(std::min(y1, y2)), bottom = limitY(std::max(y1, y2));
  if (call.kind == LineKind::FilledBox) {
    const int grow = DrawWidth() > 1 ? DrawWidth() / 2 : 0;
    fillRect(left - grow, top - grow, right + grow, bottom + grow, rgb);
  } else if (DrawWidth() > 1 || device_) {
    QPainter& p = painter();
    if (!applyMode()) return;
    applyPen(rgb, DrawWidth(), false);
    p.drawRect(QRect(left, top, right - left, bottom - top));
  } else if (preparePixels()) {
    // Each pixel once, so that an XOR box drawn twice restores the picture.
    span(left, top, right, top, rgb, true);
    if (bottom != top) span(left, bottom, right, bottom, rgb, true);
    if (bottom - top > 1) {
      span(left, top + 1, left, bottom - 1, rgb, true);
      if (right != left) span(right, top + 1, right, bottom - 1, rgb, true);
    }
  }
  changed();
}

void QtSurface::drawPoint(double x, double y, Colour colour) {
  if (WidthPixels() <= 0 || HeightPixels() <= 0 || DrawMode() == drawmode::Nop) return;
  const Colour rgb = resolveColour(colour);
  const double dx = toDeviceX(x), dy = toDeviceY(y);
  if (std::fabs(dx) > Far || std::fabs(dy) > Far) return;
  const int px = pixel(dx), py = pixel(dy);
  if (DrawWidth() == 1) {
    fillRect(px, py, px, py, rgb);
  } else {
    QPainter& p = painter();
    if (!applyMode()) return;
    applyPen(rgb, 1, true);
    const double r = DrawWidth() / 2.0;
    p.drawEllipse(QPointF(px, py), r, r);
  }
  changed();
}

bool QtSurface::isCurrentFont(const FontKey& key) const {
  return key.size == FontSize() && key.bold == FontBold() && key.italic == FontItalic() &&
         key.symbol == symbolFont() && key.name == FontName();
}

QtSurface::FontEntry& QtSurface::fontEntry() const {
  if (currentFont_) return *currentFont_;
  if (!fonts_.empty() && isCurrentFont(fonts_.front()->key)) return *(currentFont_ = fonts_.front().get());
  auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& e) { return isCurrentFont(e->key); });
  if (found == fonts_.end()) {
    constexpr size_t kFontsKept = 8;
    if (fonts_.size() >= kFontsKept) {
      if (painterFont_ == fonts_.back().get()) painterFont_ = nullptr;
      fonts_.pop_back();
    }
    FontKey key{FontName(), FontSize(), FontBold(), FontItalic(), symbolFont()};
    // The symbol font's glyphs come from DejaVu Sans (decodeSurfaceText).
    QFont f(key.symbol ? QString("DejaVu Sans") : QString::fromStdString(key.name));
    f.setPointSizeF(key.size);
    f.setBold(key.bold);
    f.setItalic(key.italic);
    // A page asks for outlines: a family that exists only as bitmaps ("MS
    // Sans Serif") is drawn on paper in a scalable stand-in, and the printer
    // engine does not resize the bitmap face that the screen's texts share.
    if (device_) f.setStyleStrategy(QFont::ForceOutline);
    fonts_.insert(fonts_.begin(), std::make_unique<FontEntry>(std::move(key), f,
                                                              device_ ? static_cast<QPaintDevice*>(device_)
                                                                      : screenMetricsDevice()));
  } else {
    std::rotate(fonts_.begin(), found, found + 1);
  }
  return *(currentFont_ = fonts_.front().get());
}

void QtSurface::fontChanged() {
  // The fonts are looked up by their settings when next used.
  currentFont_ = nullptr;
}

double QtSurface::textWidthPixels(std::string_view line) const {
  if (!device_) return shapedText(fontEntry(), line).width;
  const std::u32string text = decodeSurfaceText(line, symbolFont());
  return fontEntry().metrics.horizontalAdvance(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
}

double QtSurface::lineHeightPixels() const { return fontEntry().height; }

namespace {

// Text a painter may lay out right to left, or with tab stops and other
// controls: left to the painter's own handling.
bool painterLaysOut(const QString& s) {
  for (QChar c : s) {
    const QChar::Direction d = c.direction();
    if (c.unicode() < 0x20 || d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
        d == QChar::DirRLI)
      return true;
  }
  return false;
}

}  // namespace

// One line of text in the current font with its width, kept per font and
// string; its glyph runs are laid out when it is first drawn (layOut).
QtSurface::ShapedText& QtSurface::shapedText(FontEntry& entry, std::string_view text) const {
  for (const FontEntry::Recent& r : entry.recent) {
    if (!r.shaped || r.text.size() != static_cast<qsizetype>(text.size())) continue;
    // (Marks are a few bytes: a plain loop beats a call to memcmp.)
    size_t i = 0;
    while (i < text.size() && text[i] == r.text.constData()[i]) ++i;
    if (i == text.size()) return *r.shaped;
  }
  const QByteArray key = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
  auto found = entry.shaped.find(key);
  if (found != entry.shaped.end()) {
    FontEntry::Recent& r = entry.recent[entry.nextRecent++ % entry.recent.size()];
    r.text = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    r.shaped = &*found;
    return *found;
  }
  // Inserting may move the kept texts.
  entry.recent = {};
  constexpr qsizetype kStringsKept = 1024;
  if (entry.shaped.size() >= kStringsKept) entry.shaped.clear();
  ShapedText shaped;
  const std::u32string codes = decodeSurfaceText(text, entry.key.symbol);
  shaped.text = QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size()));
  shaped.width = entry.metrics.horizontalAdvance(shaped.text);
  shaped.painterDraws = painterLaysOut(shaped.text);
  return *entry.shaped.insert(QByteArray(text.data(), static_cast<qsizetype>(text.size())), std::move(shaped));
}

// The glyph runs as a painter on an image lays the text out.
void QtSurface::layOut(const FontEntry& entry, ShapedText& shaped) {
  shaped.laidOut = true;
  if (shaped.painterDraws) return;
  QTextLayout layout(shaped.text, entry.font, screenMetricsDevice());
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    shaped.painterDraws = true;
    return;
  }
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  shaped.runs = layout.glyphRuns();
  shaped.ascent = line.ascent();
}

// How often a text is printed in the painter before it is stamped: scale
// labels come and go, markers repeat by the thousand.
namespace {
constexpr int kPrintsBeforeStamping = 64;
RouteSwitch<bool> gGlyphStamps{true};

// The stamps learned in this process, by font settings, text and colour:
// every screen surface lays a text out alike for the same settings, so a
// pane or chart opened after others takes what they learned (null: left to
// the painter).
using StampKey = std::tuple<std::string, double, bool, bool, bool, QString, Colour>;
std::map<StampKey, std::shared_ptr<const GlyphStamp>>& learnedStamps() {
  static std::map<StampKey, std::shared_ptr<const GlyphStamp>> stamps;
  return stamps;
}
}  // namespace

RouteSwitch<bool>& QtSurface::glyphStamps() { return gGlyphStamps; }

std::shared_ptr<const GlyphStamp> QtSurface::stampOf(const FontEntry& entry, ShapedText& shaped, Colour colour,
                                                     bool now) {
  if (shaped.painterDraws || QGuiApplication::layoutDirection() == Qt::RightToLeft) return nullptr;
  for (const auto& [c, stamp] : shaped.stamps)
    if (c == colour) return stamp;
  if (++shaped.prints < kPrintsBeforeStamping && !now) return nullptr;
  const FontKey& f = entry.key;
  StampKey key{f.name, f.size, f.bold, f.italic, f.symbol, shaped.text, colour};
  auto& learned = learnedStamps();
  auto found = learned.find(key);
  if (found == learned.end()) {
    constexpr size_t kStampsKept = 4096;
    if (learned.size() >= kStampsKept) learned.clear();
    // The runs hang from the line's top; their origin's fraction is the font's.
    found = learned
                .emplace(std::move(key),
                         GlyphStamp::learn(shaped.runs, QPointF(0, entry.ascent - shaped.ascent), toPixel(colour)))
                .first;
  }
  shaped.stamps.emplace_back(colour, found->second);
  return found->second;
}

void QtSurface::drawText(std::string_view text, double x, double y) {
  if (WidthPixels() <= 0 || HeightPixels() <= 0) return;
  const double dx = toDeviceX(x), dy = toDeviceY(y);
  if (std::fabs(dx) > Far || std::fabs(dy) > Far) return;
  FontEntry& entry = fontEntry();
  if (!device_ && FontTransparent() && gGlyphStamps.get()) {
    ShapedText& kept = shapedText(entry, text);
    if (!kept.laidOut) layOut(entry, kept);
    if (const auto stamp = stampOf(entry, kept, resolveColour(ForeColor()))) {
      if (!preparePixels()) return;
      stamp->stamp(bits_, stride_, WidthPixels(), HeightPixels(), pixel(dx), pixel(dy));
      changed();
      return;
    }
  }
  QPainter& p = painter();
  copyMode();  // text is a plain copy whatever the draw mode
  const QPointF topLeft(pixel(dx), pixel(dy));
  ShapedText printed;
  const ShapedText* shaped = &printed;
  if (device_) {
    const std::u32string codes = decodeSurfaceText(text, symbolFont());
    printed.text = QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size()));
    printed.width = entry.metrics.horizontalAdvance(printed.text);
    printed.painterDraws = true;
  } else {
    ShapedText& kept = shapedText(entry, text);
    if (!kept.laidOut) layOut(entry, kept);
    shaped = &kept;
  }
  // The colours as they are: text knows neither the line style nor the
  // draw mode's colour rules.
  if (!FontTransparent()) {
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(resolveColour(BackColor())));
    p.drawRect(QRectF(topLeft, QSizeF(shaped->width, entry.height)));
    penWidth_ = -1;
  }
  // The text pen (width 0 here) stays on the painter from one text to the
  // next of the same colour.
  const Colour fore = resolveColour(ForeColor());
  if (penWidth_ != 0 || penRgb_ != fore) {
    p.setPen(QPen(toQColor(fore)));
    p.setBrush(Qt::NoBrush);
    penRgb_ = fore;
    penWidth_ = 0;
    penStyle_ = -1;
    penFill_ = false;
  }
  const bool shapesKept = !shaped->painterDraws && p.layoutDirection() != Qt::RightToLeft;
  if (shapesKept) {
    const QPointF origin(topLeft.x(), topLeft.y() + entry.ascent - shaped->ascent);
    for (const QGlyphRun& run : shaped->runs) p.drawGlyphRun(origin, run);
  } else {
    if (painterFont_ != &entry) {
      p.setFont(entry.font);
      painterFont_ = &entry;
    }
    p.drawText(topLeft + QPointF(0, entry.ascent), shaped->text);
  }
  changed();
}

// Texts printed together are stamped as marks without points, a run at a
// time.
void QtSurface::drawTexts(std::span<const TextAt> texts) {
  constexpr size_t kRun = 64;
  std::array<MarkAt, kRun> run;
  while (!texts.empty()) {
    const size_t n = std::min(kRun, texts.size());
    for (size_t k = 0; k < n; ++k) run[k] = MarkAt{0, 0, texts[k]};
    drawMarks({run.data(), n}, false);
    texts = texts.subspan(n);
  }
}

bool QtSurface::marksWrittenToPixels(bool points) const {
  const bool onePixelPoints = DrawWidth() == 1 && DrawMode() == drawmode::CopyPen;
  return !device_ && gGlyphStamps.get() && FontTransparent() && (!points || onePixelPoints) && WidthPixels() > 0 &&
         HeightPixels() > 0;
}

// The marks of a pane: points written and texts stamped straight into the
// pixels, the same as drawPoint and drawText would give one by one.
void QtSurface::drawMarks(std::span<const MarkAt> marks, bool points) {
  if (!marksWrittenToPixels(points) || !preparePixels()) {
    Surface::drawMarks(marks, points);
    return;
  }
  FontEntry& entry = fontEntry();
  const int w = WidthPixels(), h = HeightPixels();
  Colour colour = marks.front().text.colour, rgb = resolveColour(colour);
  bool drawn = false;
  // The stamps found in this call by where their text lies and its colour:
  // the texts stay as they are while the call lasts, so the same place and
  // length is the same text.
  struct Found {
    const char* text = nullptr;
    size_t size = 0;
    Colour colour = 0;
    std::shared_ptr<const GlyphStamp> stamp;  // kept while the call lasts
  };
  std::array<Found, 8> found{};
  size_t nextFound = 0;
  for (const MarkAt& m : marks) {
    if (m.text.colour != colour) {
      colour = m.text.colour;
      rgb = resolveColour(colour);
    }
    if (points) {
      const double dx = toDeviceX(m.pointX), dy = toDeviceY(m.pointY);
      if (std::fabs(dx) <= Far && std::fabs(dy) <= Far) {
        const int px = pixel(dx), py = pixel(dy);
        if (px >= 0 && py >= 0 && px < w && py < h) bits_[py * stride_ + px] = 0xFF000000u | toPixel(rgb);
        drawn = true;
      }
    }
    const auto x = static_cast<float>(m.text.x), y = static_cast<float>(m.text.y);
    const double dx = toDeviceX(x), dy = toDeviceY(y);
    if (std::fabs(dx) > Far || std::fabs(dy) > Far) continue;
    const GlyphStamp* stamp = nullptr;
    for (const Found& f : found) {
      if (f.text == m.text.text.data() && f.size == m.text.text.size() && f.colour == colour) {
        stamp = f.stamp.get();
        break;
      }
    }
    if (!stamp) {
      ShapedText& kept = shapedText(entry, m.text.text);
      if (!kept.laidOut) layOut(entry, kept);
      auto learned = stampOf(entry, kept, rgb);
      stamp = learned.get();
      if (stamp) found[nextFound++ % found.size()] = {m.text.text.data(), m.text.text.size(), colour, std::move(learned)};
    }
    if (stamp) {
      stamp->stamp(bits_, stride_, w, h, pixel(dx), pixel(dy));
      drawn = true;
    } else {
      // Through the painter, which may take the pixels for a while.
      setForeColor(colour);
      drawText(m.text.text, x, y);
      if (!preparePixels()) return;
    }
  }
  if (drawn) changed();
}

// Marks of a few kinds, each stamped, written column by column: parts of
// the image's columns may be written at once, as nothing else changes while
// this lives (the surface is told of the change when it ends).
class QtSurface::ColumnMarks final : public Surface::MarkColumns {
 public:
  struct Kind {
    std::string_view text;
    Colour colour;
    std::uint32_t point;  // the pixel of the kind's points
    std::shared_ptr<const GlyphStamp> stamp;
  };
  ColumnMarks(QtSurface& surface, std::vector<Kind> kinds, bool points)
      : surface_(surface), kinds_(std::move(kinds)), points_(points), bits_(surface.bits_), stride_(surface.stride_),
        width_(surface.WidthPixels()), height_(surface.HeightPixels()) {
    for (const Kind& k : kinds_) {
      reachLeft_ = std::min(reachLeft_, k.stamp->left());
      reachRight_ = std::max(reachRight_, k.stamp->right());
    }
  }
  ~ColumnMarks() override { surface_.changed(); }

  int column(double x) const override { return clampedPixel(surface_.toDeviceX(x)); }

  void draw(std::span<const MarkAt> marks, int c0, int c1) const override {
    c0 = std::max(c0, 0);
    c1 = std::min(c1, width_);
    if (c0 >= c1) return;
    for (const MarkAt& m : marks) {
      const Kind* kind = kindOf(m.text);
      if (!kind) continue;
      if (points_) {
        const double dx = surface_.toDeviceX(m.pointX), dy = surface_.toDeviceY(m.pointY);
        if (std::fabs(dx) <= Far && std::fabs(dy) <= Far) {
          const int px = pixel(dx), py = pixel(dy);
          if (px >= c0 && py >= 0 && px < c1 && py < height_) bits_[py * stride_ + px] = kind->point;
        }
      }
      // As drawMarks places a text: at its place rounded to a single.
      const double dx = surface_.toDeviceX(static_cast<float>(m.text.x));
      const double dy = surface_.toDeviceY(static_cast<float>(m.text.y));
      if (std::fabs(dx) > Far || std::fabs(dy) > Far) continue;
      kind->stamp->stampColumns(bits_, stride_, height_, pixel(dx), pixel(dy), c0, c1);
    }
  }

 private:
  const Kind* kindOf(const TextAt& t) const {
    for (const Kind& k : kinds_)
      if (k.colour == t.colour && (k.text.data() == t.text.data() ? k.text.size() == t.text.size() : k.text == t.text))
        return &k;
    return nullptr;
  }

  QtSurface& surface_;
  std::vector<Kind> kinds_;
  bool points_;
  std::uint32_t* bits_;
  qsizetype stride_;
  int width_, height_;
};

std::unique_ptr<Surface::MarkColumns> QtSurface::markColumns(std::span<const TextAt> kinds, bool points) {
  if (!marksWrittenToPixels(points) || kinds.empty() || !(pixelsPerUnitX() > 0)) return nullptr;
  FontEntry& entry = fontEntry();
  std::vector<ColumnMarks::Kind> found;
  for (const TextAt& t : kinds) {
    const bool plain = isValidColour(t.colour) && !t.text.empty() &&
                       std::none_of(t.text.begin(), t.text.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (!plain) return nullptr;
    ShapedText& kept = shapedText(entry, t.text);
    if (!kept.laidOut) layOut(entry, kept);
    const Colour rgb = resolveColour(t.colour);
    std::shared_ptr<const GlyphStamp> stamp = stampOf(entry, kept, rgb, true);
    if (!stamp) return nullptr;
    found.push_back({t.text, t.colour, 0xFF000000u | toPixel(rgb), std::move(stamp)});
  }
  if (!preparePixels()) return nullptr;
  return std::make_unique<ColumnMarks>(*this, std::move(found), points);
}

void QtSurface::drawPicture(const Picture& picture, double x, double y, double width,
                            double height, double srcX, double srcY, double srcWidth,
                            double srcHeight) {
  if (picture.empty() || WidthPixels() <= 0 || HeightPixels() <= 0) return;
  if (picture.pixels->size() < static_cast<size_t>(picture.width) * picture.height) return;
  double dx = toDeviceX(x), dy = toDeviceY(y);
  double dw = width * pixelsPerUnitX(), dh = height * pixelsPerUnitY();
  for (double v : {dx, dy, dw, dh}) {
    if (std::fabs(v) > Far) return;
  }
  if (srcWidth == 0 || srcHeight == 0 || dw == 0 || dh == 0) return;
  const QImage source(reinterpret_cast<const uchar*>(picture.pixels->data()), picture.width,
                      picture.height, picture.width * 4, QImage::Format_ARGB32);
  // A negative size on either side mirrors the copy.
  const bool mirrorX = (dw < 0) != (srcWidth < 0), mirrorY = (dh < 0) != (srcHeight < 0);
  QRectF from(srcX, srcY, srcWidth, srcHeight);
  from = from.normalized();
  QRectF to(dx, dy, dw, dh);
  to = to.normalized();
  QPainter& p = painter();
  copyMode();  // a picture is a plain source copy whatever the draw mode
  if (mirrorX || mirrorY) {
    const QImage part = source.copy(from.toAlignedRect()).mirrored(mirrorX, mirrorY);
    p.drawImage(to, part, QRectF(part.rect()));
  } else {
    p.drawImage(to, source, from);
  }
  changed();
}

void QtSurface::drawRefresh() {
  if (!screen_.isNull()) {
    if (painterDevice_ == &screen_) endPainter();
    if (bitsOf_ == &screen_) bitsOf_ = nullptr;
    screen_ = QImage();
  }
  dirty_ = false;
  changed();
}

void QtSurface::syncSize() {
  if (device_ || !sizeSource_) return;
  const QSize size = sizeSource_();
  setSizePixels(std::max(0, size.width()), std::max(0, size.height()));
}

void QtSurface::resized(int oldWidth, int oldHeight) {
  if (device_) return;
  endPainter();
  bitsOf_ = nullptr;
  screen_ = QImage();
  QImage next;
  if (WidthPixels() > 0 && HeightPixels() > 0) {
    next = QImage(WidthPixels(), HeightPixels(), QImage::Format_RGB32);
    next.setDotsPerMeterX(ScreenDotsPerMeter);
    next.setDotsPerMeterY(ScreenDotsPerMeter);
    next.fill(toQColor(resolveColour(BackColor())));
    if (!image_.isNull()) {
      const int w = std::min(oldWidth, WidthPixels()), h = std::min(oldHeight, HeightPixels());
      for (int y = 0; y < h; ++y) {
        std::copy_n(reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)), w,
                    reinterpret_cast<std::uint32_t*>(next.scanLine(y)));
      }
    }
  }
  image_ = next;
  changed();
  if (sizeSink_) sizeSink_(QSize(WidthPixels(), HeightPixels()));
}

void QtSurface::autoRedrawChanged() {
  // The next figure picks its image afresh (target()).
  endPainter();
  bitsOf_ = nullptr;
}

void QtSurface::NewPage() {
  if (!device_) return;
  painter();
  if (!device_->newPage()) raise(err::PrinterError);
}

void QtSurface::EndDoc() {
  if (!device_) return;
  endPainter();
}

void QtSurface::KillDoc() {
  if (!device_) return;
  if (auto* printer = dynamic_cast<QPrinter*>(device_)) printer->abort();
  endPainter();
}

void applyDesktopSystemColours() {
  if (!QGuiApplication::instance()) return;
  const QPalette palette = QGuiApplication::palette();
  struct Entry {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
  };
  static constexpr Entry entries[] = {
      {4, QPalette::Active, QPalette::Button},           // menu
      {5, QPalette::Active, QPalette::Base},             // window
      {7, QPalette::Active, QPalette::ButtonText},       // menu text
      {8, QPalette::Active, QPalette::Text},             // window text
      {13, QPalette::Active, QPalette::Highlight},
      {14, QPalette::Active, QPalette::HighlightedText},
      {15, QPalette::Active, QPalette::Button},          // button face
      {16, QPalette::Active, QPalette::Dark},            // button shadow
      {17, QPalette::Disabled, QPalette::Text},          // grey text
      {18, QPalette::Active, QPalette::ButtonText},
      {20, QPalette::Active, QPalette::Light},           // 3D highlight
      {21, QPalette::Active, QPalette::Shadow},          // 3D dark shadow
      {22, QPalette::Active, QPalette::Midlight},        // 3D light
      {23, QPalette::Active, QPalette::ToolTipText},
      {24, QPalette::Active, QPalette::ToolTipBase},
  };
  for (const Entry& e : entries) {
    const QColor c = palette.color(e.group, e.role);
    setSystemColour(e.index, static_cast<Colour>(c.red() | (c.green() << 8) | (c.blue() << 16)));
  }
}

QColor colourToQColor(Colour c) { return toQColor(resolveColour(c)); }

Colour colourFromQColor(const QColor& c) {
  return static_cast<Colour>(c.red()) | static_cast<Colour>(c.green()) << 8 | static_cast<Colour>(c.blue()) << 16;
}

}  // namespace hv
