/*
 * Keeps a drawing surface's state (scale, pen, font, colours and current point) and turns the
 * public drawing calls into calls on hooks such as drawLine and drawText. Most setters check their
 * value and raise an error before storing it. Figure and text calls run syncSize() first, update
 * the current point, and pass the hooks finite coordinates in user units. The pixel size and the
 * scale rectangle together give the pixels-per-unit factors, so a change to either must end in
 * updateMapping(). PrintEach and PSetAndPrintEach draw many items in runs but leave the state as
 * single calls would.
 */
#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/picture.h"

namespace hv {

namespace {

// A colour whose high byte is 0x80 holds a palette index in its lower bytes: 0x80000005 is entry
// 5, the window colour.
constexpr Colour SystemBit = 0x80000000u;
constexpr int SystemColourCount = 31;

// The classic Windows scheme, as 0x00BBGGRR.
std::array<Colour, SystemColourCount> systemPalette = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 desktop
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 3D highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip back
    0xB5B5B5,  // 25 (unused)
    0x800000,  // 26 hot-tracked item
    0xF0CAA6,  // 27 active caption gradient
    0xC0C0C0,  // 28 inactive caption gradient
    0x6A240A,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};

// Twips per unit of each unit scale mode (across, down); pixel mode uses the
// device's own factors.
struct UnitTwips {
  double x, y;
};
// An inch is 1440 twips, so a point is 1440 / 72 = 20 and a centimetre 1440 / 2.54, about 567.
UnitTwips unitTwips(int mode) {
  switch (mode) {
    case scalemode::Twip: return {1, 1};
    case scalemode::Point: return {20, 20};
    case scalemode::Character: return {120, 240};
    case scalemode::Inch: return {1440, 1440};
    case scalemode::Millimeter: return {1440 / 25.4, 1440 / 25.4};
    case scalemode::Centimeter: return {1440 / 2.54, 1440 / 2.54};
    default: return {1, 1};
  }
}

// A code not listed keeps its ordinary character, so in the symbol font 65 still comes out as "A".
char32_t symbolGlyph(char32_t code) {
  switch (code) {
    case 120: return U'\u2612';  // ☒ exit mark
    case 217: return U'\u25B2';  // ▲ up fractal
    case 218: return U'\u25BC';  // ▼ down fractal
    case 225: return U'\u2191';  // ↑
    case 226: return U'\u2193';  // ↓
    case 228: return U'\u2197';  // ↗ long entry
    case 230: return U'\u2198';  // ↘ short entry
    case 233: return U'\u21E7';  // ⇧
    case 234: return U'\u21E9';  // ⇩
    default: return code;
  }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
size_t utf8Sequence(std::string_view s, size_t i, char32_t& out) {
  // Unsigned, so that bytes from 0x80 up do not turn negative where char is signed.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    out = b;
    return 1;
  }
  size_t len;
  char32_t cp;
  if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut short by the end of the text is invalid; without this test the loop would read
  // past the end.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // The smallest code point that needs each length, indexed by the length, so overlong forms fail:
  // C0 AF decodes to 0x2F, which is below 0x80. Surrogates and values above 0x10FFFF are refused
  // as well.
  static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}

bool finite(double v) { return std::isfinite(v); }

// The current point after a figure: beyond single precision it becomes
// infinite (and draws nothing later) instead of raising in a drawing call.
float saturatedSingle(double v) {
  // The bound is the largest finite float; the language leaves converting a larger double
  // undefined. NaN fails the comparison and stays NaN.
  if (std::fabs(v) > 3.4028234663852886e38) return v < 0 ? -HUGE_VALF : HUGE_VALF;
  return static_cast<float>(v);
}

}  // namespace

bool isSystemColour(Colour c) { return (c & 0xFF000000u) == SystemBit; }

bool isValidColour(Colour c) {
  const Colour high = c >> 24;
  if (high == 0 || high == 0x02) return true;  // RGB, palette-relative RGB
  // With 31 entries, 0x8000001E is the last valid system colour and 0x8000001F is refused.
  return high == 0x80 && (c & 0xFFFFFFu) < SystemColourCount;
}

Colour resolveColour(Colour c) {
  // The modulo keeps an index that was not checked inside the palette: 0x8000001F has index 31 and
  // wraps to entry 0.
  if (isSystemColour(c)) return systemPalette[(c & 0xFFFFFFu) % SystemColourCount];
  return c & 0xFFFFFFu;
}

// One palette serves the whole process, so a change shows in later resolveColour calls for
// whatever surface makes them.
void setSystemColour(int index, Colour rgb) {
  if (index < 0 || index >= SystemColourCount) raise(err::InvalidCall);
  systemPalette[index] = rgb & 0xFFFFFFu;
}

bool isSymbolFontName(std::string_view name) { return iequals(name, "Wingdings"); }

// Valid UTF-8 sequences decode as such, and a byte that starts none is read alone as Windows-1252,
// so a lone 0xE9 gives é. A byte that cannot be converted becomes U+FFFD. Each step consumes at
// least one byte, so the loop ends and the reserved length is enough.
std::u32string decodeSurfaceText(std::string_view text, bool symbolFont) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    size_t len = utf8Sequence(text, i, cp);
    if (len == 0) {
      // A stray byte: a Windows-1252 character code.
      const std::string utf8 = cp1252ToUtf8(text.substr(i, 1));
      if (utf8.empty() || utf8Sequence(utf8, 0, cp) == 0) cp = U'\uFFFD';
      len = 1;
    }
    out.push_back(symbolFont ? symbolGlyph(cp) : cp);
    i += len;
  }
  return out;
}

// A negative size counts as 0 here, whereas setSizePixels raises an error for one.
Surface::Surface(int widthPixels, int heightPixels, double twipsPerPixelX, double twipsPerPixelY)
    : width_(widthPixels < 0 ? 0 : widthPixels),
      height_(heightPixels < 0 ? 0 : heightPixels),
      twipsPerPixelX_(twipsPerPixelX),
      twipsPerPixelY_(twipsPerPixelY) {
  unitScale();
}

void Surface::setTwipsPerPixel(double x, double y) {
  twipsPerPixelX_ = x;
  twipsPerPixelY_ = y;
  // A user scale depends on the pixel size and its own rectangle, not on twips, so it needs no
  // change.
  if (scaleMode_ != scalemode::User) unitScale();
}

void Surface::setSizePixels(int width, int height) {
  if (width < 0 || height < 0) raise(err::InvalidPropertyValue);
  // An unchanged size neither counts as a clear nor reaches resized().
  if (width == width_ && height == height_) return;
  const int oldWidth = width_, oldHeight = height_;
  ++clearCount_;
  width_ = width;
  height_ = height;
  // A unit mode recomputes its extent, while a user scale keeps its rectangle and stretches: with
  // ScaleWidth 100, growing from 200 to 400 pixels turns 2 pixels per unit into 4.
  if (scaleMode_ != scalemode::User) {
    unitScale();
  } else {
    updateMapping();
  }
  // Called last, so the hook sees the new size and mapping and gets the old size as arguments.
  resized(oldWidth, oldHeight);
}

// Puts the origin back at 0, 0 and derives the extent from the surface's size: 6000 twips across
// is 6000 / 20 = 300 units in point mode.
void Surface::unitScale() {
  scaleLeft_ = 0;
  scaleTop_ = 0;
  if (scaleMode_ == scalemode::Pixel) {
    scaleWidth_ = static_cast<float>(width_);
    scaleHeight_ = static_cast<float>(height_);
  } else {
    const UnitTwips u = unitTwips(scaleMode_);
    scaleWidth_ = static_cast<float>(WidthTwips() / u.x);
    scaleHeight_ = static_cast<float>(HeightTwips() / u.y);
  }
  updateMapping();
}

// The factors keep the scale's sign. With 200 pixels and a ScaleHeight of -100 there are -2 pixels
// per unit, so y grows upwards.
void Surface::updateMapping() {
  // A surface without pixels (or a unit scale of one) maps everything to 0
  // rather than dividing by zero.
  pixelsPerUnitX_ = scaleWidth_ != 0 ? width_ / static_cast<double>(scaleWidth_) : 0;
  pixelsPerUnitY_ = scaleHeight_ != 0 ? height_ / static_cast<double>(scaleHeight_) : 0;
}

void Surface::setScaleMode(int mode) {
  // Comes first because the unit scale below is computed from the pixel size.
  syncSize();
  if (mode < scalemode::User || mode > scalemode::Centimeter) raise(err::InvalidPropertyValue);
  scaleMode_ = mode;
  // Switching to User keeps the rectangle of the previous mode as the starting scale.
  if (mode != scalemode::User) unitScale();
}

// Changing one value turns the surface to User mode and leaves the other three as they were.
void Surface::setScaleValue(float& field, double v, bool size) {
  syncSize();
  if (!finite(v) || std::fabs(v) > 3.4e38) raise(err::InvalidPropertyValue);
  const auto single = static_cast<float>(v);
  // Tested after rounding to single: 1e-50 is not zero as a double but becomes zero as a float,
  // and a zero extent has no mapping.
  if (size && single == 0) raise(err::InvalidPropertyValue);
  field = single;
  scaleMode_ = scalemode::User;
  updateMapping();
}

void Surface::setScaleLeft(double v) { setScaleValue(scaleLeft_, v, false); }
void Surface::setScaleTop(double v) { setScaleValue(scaleTop_, v, false); }
void Surface::setScaleWidth(double v) { setScaleValue(scaleWidth_, v, true); }
void Surface::setScaleHeight(double v) { setScaleValue(scaleHeight_, v, true); }

// Takes two opposite corners and stores the first with the signed differences: Scale(0, 100, 50,
// 0) gives width 50 and height -100. The values are checked before a field is written, so an error
// leaves the old scale whole.
void Surface::Scale(double x1, double y1, double x2, double y2) {
  syncSize();
  const double w = x2 - x1, h = y2 - y1;
  for (double v : {x1, y1, w, h}) {
    if (!finite(v) || std::fabs(v) > 3.4e38) raise(err::InvalidPropertyValue);
  }
  if (static_cast<float>(w) == 0 || static_cast<float>(h) == 0) raise(err::InvalidPropertyValue);
  scaleLeft_ = static_cast<float>(x1);
  scaleTop_ = static_cast<float>(y1);
  scaleWidth_ = static_cast<float>(w);
  scaleHeight_ = static_cast<float>(h);
  scaleMode_ = scalemode::User;
  updateMapping();
}

// Goes from pixels back to user units: with ScaleLeft 10, ScaleWidth 100 and 400 pixels, pixel 200
// is 10 + 200 * 100 / 400 = 60. A surface without width gives ScaleLeft.
float Surface::UserX(double pixelX) const {
  return saturatedSingle(scaleLeft_ + (width_ > 0 ? pixelX * scaleWidth_ / width_ : 0));
}

float Surface::UserY(double pixelY) const {
  return saturatedSingle(scaleTop_ + (height_ > 0 ? pixelY * scaleHeight_ / height_ : 0));
}

Colour Surface::checkedColour(Colour c) {
  if (!isValidColour(c)) raise(err::InvalidPropertyValue);
  return c;
}

void Surface::setForeColor(Colour c) { foreColor_ = checkedColour(c); }
void Surface::setFillColor(Colour c) { fillColor_ = checkedColour(c); }
// Clears the surface even when the colour is the same, and so also moves the current point to 0,
// 0.
void Surface::setBackColor(Colour c) {
  backColor_ = checkedColour(c);
  Cls();
}

void Surface::setDrawWidth(int w) {
  if (w < 1 || w > 32767) raise(err::InvalidPropertyValue);
  drawWidth_ = w;
}

void Surface::setDrawStyle(int s) {
  if (s < drawstyle::Solid || s > drawstyle::InsideSolid) raise(err::InvalidPropertyValue);
  drawStyle_ = s;
}

void Surface::setDrawMode(int m) {
  if (m < drawmode::Blackness || m > drawmode::Whiteness) raise(err::InvalidPropertyValue);
  drawMode_ = m;
}

void Surface::setFontName(std::string_view name) {
  // Runs before the comparison below, so a refused name raises an error even if it is the current
  // one.
  if (trimView(name).empty() || !acceptsFontName(name)) raise(err::InvalidPropertyValue);
  if (name == fontName_) return;
  fontName_ = std::string(name);
  // Set before fontChanged(), so that the hook finds the name and the symbol flag in step.
  symbolFont_ = isSymbolFontName(trimView(name));
  fontChanged();
}

void Surface::setFontSize(double points) {
  if (!finite(points) || points <= 0 || points > 2160) raise(err::InvalidPropertyValue);
  if (points == fontSize_) return;
  fontSize_ = points;
  fontChanged();
}

void Surface::setFontBold(bool on) {
  fontBold_ = on;
  fontChanged();
}

void Surface::setFontItalic(bool on) {
  fontItalic_ = on;
  fontChanged();
}

// A mode other than the two known ones changes nothing and just returns the current mode.
int Surface::SetBkMode(int mode) {
  const int previous = fontTransparent_ ? BkTransparent : BkOpaque;
  if (mode == BkTransparent) fontTransparent_ = true;
  if (mode == BkOpaque) fontTransparent_ = false;
  return previous;
}

void Surface::setAutoRedraw(bool on) {
  if (on == autoRedraw_) return;
  autoRedraw_ = on;
  autoRedrawChanged();
}

void Surface::setCurrentX(double v) { currentX_ = toSingle(v); }
void Surface::setCurrentY(double v) { currentY_ = toSingle(v); }

void Surface::Cls() {
  syncSize();
  ++clearCount_;
  drawCls();
  // The point goes to user 0, 0, which is not the top-left corner when ScaleLeft or ScaleTop
  // differ from 0.
  currentX_ = 0;
  currentY_ = 0;
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<Colour> colour,
                   LineKind kind) {
  syncSize();
  // An invalid colour raises here, before the current point moves.
  const Colour c = colour ? checkedColour(*colour) : foreColor_;
  currentX_ = saturatedSingle(x2);
  currentY_ = saturatedSingle(y2);
  // The point has moved by now even though nothing is drawn. After an infinite end, the next
  // LineTo draws nothing either but moves the point to its own end.
  if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
  drawLine(LineCall{x1, y1, x2, y2, c, kind});
}

void Surface::LineTo(double x2, double y2, std::optional<Colour> colour, LineKind kind) {
  Line(currentX_, currentY_, x2, y2, colour, kind);
}

void Surface::PSet(double x, double y, std::optional<Colour> colour) {
  syncSize();
  const Colour c = colour ? checkedColour(*colour) : foreColor_;
  currentX_ = saturatedSingle(x);
  currentY_ = saturatedSingle(y);
  if (!finite(x) || !finite(y)) return;
  drawPoint(x, y, c);
}

namespace {

// Splits at CR LF, CR or LF.
template <typename F>
void forEachLine(std::string_view text, F f) {
  // The last piece is passed with true even when empty: "a\r\n" gives "a" and then an empty last
  // line, and empty text gives one empty line.
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size()) {
      f(text.substr(start), true);
      return;
    }
    if (text[i] == '\r' || text[i] == '\n') {
      f(text.substr(start, i - start), false);
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
}

}  // namespace

void Surface::Print(std::string_view text, bool newLine) {
  syncSize();
  // In user units with the scale's sign: where y grows upwards the height is negative, so the next
  // line still lands lower on the surface.
  const double lineHeight = pixelsPerUnitY_ != 0 ? lineHeightPixels() / pixelsPerUnitY_ : 0;
  double x = currentX_, y = currentY_;
  forEachLine(text, [&](std::string_view line, bool last) {
    if (!line.empty() && finite(x) && finite(y)) drawText(line, x, y);
    if (!last) {
      // A line break returns to the scale's left edge, not to the x where the text began.
      x = scaleLeft_;
      y += lineHeight;
    } else if (newLine) {
      x = scaleLeft_;
      y += lineHeight;
    } else if (pixelsPerUnitX_ != 0) {
      // Without a new line the point stops at the end of the last piece, so the next Print
      // continues there.
      x += textWidthPixels(line) / pixelsPerUnitX_;
    }
  });
  currentX_ = saturatedSingle(x);
  currentY_ = saturatedSingle(y);
}

namespace {

// A mark drawMarks takes as it stands (see there).
bool fitsSingle(double v) { return std::fabs(v) <= 3.4028234663852886e38; }  // false for NaN
// The drawing loops store such a mark without further checks: its colour is valid, its position
// fits a float, and its text is one non-empty line.
bool plainMark(const Surface::TextAt& t) {
  return isValidColour(t.colour) && fitsSingle(t.x) && fitsSingle(t.y) && !t.text.empty() &&
         std::none_of(t.text.begin(), t.text.end(), [](char c) { return c == '\r' || c == '\n'; });
}
bool plainMark(const Surface::MarkAt& m) { return fitsSingle(m.pointX) && fitsSingle(m.pointY) && plainMark(m.text); }
const Surface::TextAt& textOf(const Surface::TextAt& t) { return t; }
const Surface::TextAt& textOf(const Surface::MarkAt& m) { return m.text; }

}  // namespace

// The plain marks a run at a time through drawMarks, and any other one as
// the single calls would draw it (raising where they would).
template <typename Item>
void Surface::printEachOf(std::span<const Item> items, bool points) {
  if (items.empty()) return;
  syncSize();
  // Nothing between the texts changes the font or the scale.
  const double lineHeight = pixelsPerUnitY_ != 0 ? lineHeightPixels() / pixelsPerUnitY_ : 0;
  // Marks go to drawMarks a run at a time; texts go to drawTexts as they
  // stand, however many there are.
  constexpr size_t kRun = std::is_same_v<Item, MarkAt> ? 64 : SIZE_MAX;
  size_t k = 0;
  // Each pass takes either a run of plain items or a single item that is not plain. With 100 plain
  // marks the runs are 64 and 36; 100 plain texts go in one run.
  while (k < items.size()) {
    size_t n = 0;
    const size_t first = k;
    while (k < items.size() && n < kRun && plainMark(items[k])) {
      ++n;
      ++k;
    }
    if (n > 0) {
      if constexpr (std::is_same_v<Item, MarkAt>) {
        drawMarks(items.subspan(first, n), points);
      } else {
        drawTexts(items.subspan(first, n));
      }
      // Sets the state that single calls would leave after the last item, so the result does not
      // depend on what the hook did to it.
      const TextAt& last = textOf(items[k - 1]);
      foreColor_ = last.colour;
      currentX_ = saturatedSingle(scaleLeft_);
      // Rounds y to float before adding the line height, because a single call would have stored
      // it in the current point first.
      currentY_ = saturatedSingle(static_cast<double>(static_cast<float>(last.y)) + lineHeight);
      continue;
    }
    const TextAt& t = textOf(items[k]);
    // The order decides what is already done if a check raises. A mark's colour is checked first
    // and its point drawn before its text position is converted; a text's position is set before
    // its colour is checked.
    if constexpr (std::is_same_v<Item, MarkAt>) {
      foreColor_ = checkedColour(t.colour);
      currentX_ = saturatedSingle(items[k].pointX);
      currentY_ = saturatedSingle(items[k].pointY);
      if (finite(items[k].pointX) && finite(items[k].pointY)) drawPoint(items[k].pointX, items[k].pointY, foreColor_);
      currentX_ = toSingle(t.x);
      currentY_ = toSingle(t.y);
    } else {
      currentX_ = toSingle(t.x);
      currentY_ = toSingle(t.y);
      foreColor_ = checkedColour(t.colour);
    }
    printAt(t.text, lineHeight);
    ++k;
  }
}

void Surface::PrintEach(std::span<const TextAt> texts) { printEachOf(texts, false); }

void Surface::PSetAndPrintEach(std::span<const MarkAt> marks) { printEachOf(marks, true); }

void Surface::drawMarks(std::span<const MarkAt> marks, bool points) {
  for (const MarkAt& m : marks) {
    foreColor_ = m.text.colour;
    if (points) {
      currentX_ = static_cast<float>(m.pointX);
      currentY_ = static_cast<float>(m.pointY);
      // The point uses the full doubles, as PSet does, while the text below uses the rounded
      // current point, as Print does.
      drawPoint(m.pointX, m.pointY, foreColor_);
    }
    currentX_ = static_cast<float>(m.text.x);
    currentY_ = static_cast<float>(m.text.y);
    drawText(m.text.text, currentX_, currentY_);
  }
}

// A null result means no columns were prepared, so a caller must be ready for it.
std::unique_ptr<Surface::MarkColumns> Surface::markColumns(std::span<const TextAt>, bool) { return nullptr; }

void Surface::drawTexts(std::span<const TextAt> texts) {
  for (const TextAt& t : texts) {
    foreColor_ = t.colour;
    currentX_ = static_cast<float>(t.x);
    currentY_ = static_cast<float>(t.y);
    // The point is not advanced past the text here; printEachOf does that once after the run.
    drawText(t.text, currentX_, currentY_);
  }
}

// Print(text) at CurrentX, CurrentY in the current colour, with the line
// height of the current font and scale.
void Surface::printAt(std::string_view text, double lineHeight) {
  // Text with line breaks needs the full Print; a single line takes the short path, which reuses
  // the caller's line height instead of measuring it again.
  if (std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) {
    Print(text);
    return;
  }
  const double x = currentX_, y = currentY_;
  if (!text.empty() && finite(x) && finite(y)) drawText(text, x, y);
  currentX_ = saturatedSingle(scaleLeft_);
  currentY_ = saturatedSingle(y + lineHeight);
}

// The widest line decides the width. A negative ScaleWidth makes the result negative.
float Surface::TextWidth(std::string_view text) const {
  if (pixelsPerUnitX_ == 0) return 0;
  double widest = 0;
  forEachLine(text, [&](std::string_view line, bool) {
    widest = std::max(widest, textWidthPixels(line));
  });
  return saturatedSingle(widest / pixelsPerUnitX_);
}

float Surface::TextHeight(std::string_view text) const {
  if (pixelsPerUnitY_ == 0) return 0;
  int lines = 0;
  // Text ending in a line break counts the empty line after it, so "a\n" is two lines high and
  // empty text is one.
  forEachLine(text, [&](std::string_view, bool) { ++lines; });
  return saturatedSingle(lines * lineHeightPixels() / pixelsPerUnitY_);
}

void Surface::PaintPicture(const Picture& picture, double x, double y, double width,
                           double height, double srcX, double srcY, double srcWidth,
                           double srcHeight) {
  syncSize();
  for (double v : {x, y, width, height, srcX, srcY, srcWidth, srcHeight}) {
    // One infinite or NaN value skips the whole picture without an error.
    if (!finite(v)) return;
  }
  drawPicture(picture, x, y, width, height, srcX, srcY, srcWidth, srcHeight);
}

void Surface::PaintPicture(const Picture& picture, double x, double y, double width,
                           double height) {
  // The source rectangle is the whole picture, in its own pixels.
  PaintPicture(picture, x, y, width, height, 0, 0, picture.width, picture.height);
}

void Surface::Refresh() { drawRefresh(); }

}  // namespace hv
