#include "signals/broker_format.h"

#include <algorithm>

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out += nextCodePoint(s, i);
  return out;
}

void encodeUtf8(std::string& out, char32_t cp) { appendUtf8(out, cp); }

// The position (from 1) of needle in hay at or after start (from 1); 0 when
// it is not there. A start below 1 is an invalid call.
int32_t inStr(int32_t start, const std::u32string& hay, const std::u32string& needle) {
  if (start < 1) raise(err::InvalidCall);
  if (static_cast<size_t>(start) > hay.size()) return 0;
  const size_t at = hay.find(needle, static_cast<size_t>(start - 1));
  return at == std::u32string::npos ? 0 : static_cast<int32_t>(at) + 1;
}

}  // namespace

// --- The text box --------------------------------------------------------------------

void BrokerTextBox::setText(const std::string& utf8) {
  chars_ = decodeUtf8(utf8);
  formats_.assign(chars_.size(), BrokerCharFormat{});
  paragraphStarts_.assign(1, 0);
  for (size_t i = 0; i < chars_.size(); ++i) {
    const bool lineEnd = chars_[i] == U'\n' || (chars_[i] == U'\r' && (i + 1 == chars_.size() || chars_[i + 1] != U'\n'));
    if (lineEnd) paragraphStarts_.push_back(static_cast<int32_t>(i) + 1);
  }
  paragraphs_.assign(paragraphStarts_.size(), BrokerParagraphFormat{});
}

void BrokerTextBox::setDocument(const RichTextDocument& doc, double fontSize) {
  chars_.clear();
  formats_.clear();
  paragraphs_.clear();
  paragraphStarts_.clear();
  for (const RichTextParagraph& par : doc.paragraphs) {
    paragraphStarts_.push_back(length());
    paragraphs_.push_back({par.centred, par.bulletIndent});
    for (const RichTextRun& run : par.runs) {
      const BrokerCharFormat f{run.bold, run.colour < 0 ? 0 : run.colour, run.fontSize > fontSize};
      const size_t before = chars_.size();
      chars_ += decodeUtf8(run.text);
      formats_.resize(chars_.size(), f);
      // A line break inside a paragraph becomes a blank: each line of the
      // box is one paragraph.
      for (size_t i = before; i < chars_.size(); ++i)
        if (chars_[i] == U'\r' || chars_[i] == U'\n') chars_[i] = U' ';
    }
    chars_ += U"\r\n";
    formats_.resize(chars_.size(), BrokerCharFormat{});
  }
  // What follows the last line break: an empty last paragraph.
  paragraphStarts_.push_back(length());
  paragraphs_.emplace_back();
}

std::string BrokerTextBox::text() const {
  std::string out;
  out.reserve(chars_.size());
  for (char32_t c : chars_) encodeUtf8(out, c);
  return out;
}

template <typename F>
void BrokerTextBox::eachChar(int32_t start, int32_t n, F f) {
  if (start < 0 || n < 0) raise(err::InvalidPropertyValue);
  const size_t a = std::min(static_cast<size_t>(start), chars_.size());
  const size_t b = std::min(a + static_cast<size_t>(n), chars_.size());
  for (size_t i = a; i < b; ++i) f(formats_[i]);
}

size_t BrokerTextBox::paragraphAt(int32_t pos) const {
  const auto it = std::upper_bound(paragraphStarts_.begin(), paragraphStarts_.end(), pos);
  return static_cast<size_t>(it - paragraphStarts_.begin()) - 1;
}

template <typename F>
void BrokerTextBox::eachParagraph(int32_t start, int32_t n, F f) {
  if (start < 0 || n < 0) raise(err::InvalidPropertyValue);
  const int32_t a = std::min(start, length());
  const int32_t last = n == 0 ? a : std::min(a + n, length()) - 1;
  for (size_t k = paragraphAt(a); k <= paragraphAt(std::max(a, last)); ++k) f(paragraphs_[k]);
}

void BrokerTextBox::setBold(int32_t start, int32_t n, bool bold) {
  eachChar(start, n, [bold](BrokerCharFormat& f) { f.bold = bold; });
}
void BrokerTextBox::setColour(int32_t start, int32_t n, int32_t colour) {
  eachChar(start, n, [colour](BrokerCharFormat& f) { f.colour = colour; });
}
void BrokerTextBox::setLarger(int32_t start, int32_t n, bool larger) {
  eachChar(start, n, [larger](BrokerCharFormat& f) { f.larger = larger; });
}
void BrokerTextBox::setCentred(int32_t start, int32_t n, bool centred) {
  eachParagraph(start, n, [centred](BrokerParagraphFormat& p) { p.centred = centred; });
}
void BrokerTextBox::setBullet(int32_t start, int32_t n, int32_t indent) {
  eachParagraph(start, n, [indent](BrokerParagraphFormat& p) { p.bulletIndent = indent; });
}

RichTextDocument BrokerTextBox::document(const std::string& fontName, double fontSize) const {
  RichTextDocument doc;
  // The text ends with a line break: what follows it is no line to show
  // (nor a place for the bullet that a text without order lines leaves
  // there).
  size_t count = paragraphStarts_.size();
  if (count > 1 && static_cast<size_t>(paragraphStarts_.back()) == chars_.size()) --count;
  for (size_t k = 0; k < count; ++k) {
    doc.newParagraph();
    RichTextParagraph& par = doc.paragraphs.back();
    par.centred = paragraphs_[k].centred;
    par.bulletIndent = paragraphs_[k].bulletIndent;
    const size_t a = static_cast<size_t>(paragraphStarts_[k]);
    const size_t b = k + 1 < paragraphStarts_.size() ? static_cast<size_t>(paragraphStarts_[k + 1]) : chars_.size();
    for (size_t i = a; i < b; ++i) {
      if (chars_[i] == U'\r' || chars_[i] == U'\n') continue;
      RichTextRun run;
      encodeUtf8(run.text, chars_[i]);
      run.bold = formats_[i].bold;
      run.colour = formats_[i].colour;
      run.fontName = fontName;
      run.fontSize = fontSize + (formats_[i].larger ? 1.0 : 0.0);
      doc.append(run);
    }
  }
  return doc;
}

// --- Formatting ----------------------------------------------------------------------

namespace {

// The phrases that mark the kinds of order line, in the order they are
// coloured, with the colour each takes ("No Long orders." and "No Short
// orders." follow them).
enum class Kind { LongEntry, LongExit, ShortEntry, ShortExit };
struct Phrase {
  const char* text;
  Kind kind;
};
constexpr Phrase kPhrases[] = {
    {"Place a buy stop to buy 1 unit on close", Kind::LongEntry},
    {"Place a buy stop to buy", Kind::LongEntry},
    {"Long Five Consecutive Bars Exit Strategy", Kind::LongExit},
    {"Opposite Direction Long Exit Strategy", Kind::LongExit},
    {"Green Line Long Exit Strategy", Kind::LongExit},
    {"Red Line Long Exit Strategy", Kind::LongExit},
    {"Place a sell stop to sell 1 unit on close", Kind::ShortEntry},
    {"Place a sell stop to sell", Kind::ShortEntry},
    {" Short Five Consecutive Bars Exit Strategy", Kind::ShortExit},
    {"Opposite Direction Short Exit Strategy", Kind::ShortExit},
    {"Green Line Short Exit Strategy", Kind::ShortExit},
    {"Red Line Short Exit Strategy", Kind::ShortExit},
};

void formatSteps(BrokerTextBox& box, const std::string& text, const BrokerColours& colours, bool useColour) {
  const std::u32string t = box.chars();
  const auto len = static_cast<int32_t>(t.size());
  const std::u32string nl = U"\r\n";

  // The heading: the security line bold, one point larger, centred; the
  // production line, the blank line and the bar line centred.
  const int32_t e1 = inStr(2, t, nl);
  box.setCentred(0, e1 - 1, true);
  box.setBold(0, e1 - 1, true);
  box.setLarger(0, e1 - 1, true);
  const int32_t e2 = inStr(e1 + 3, t, nl);
  box.setCentred(e1 + 2, e2 - e1 - 1, true);
  const int32_t e3 = inStr(e2 + 3, t, nl);
  box.setCentred(e2 + 2, e3 - e2 - 1, true);

  // Bullets: the first order line, and every line after one ending in ")".
  const int32_t s = e3 + 2;
  box.setBullet(s + 5, 1, kBrokerBulletIndent);
  for (int32_t p = inStr(1, t, U")\r\n"); p > 0; p = inStr(p + 1, t, U")\r\n"))
    box.setBullet(p + 2, 1, kBrokerBulletIndent);

  // Remarks in brackets grey, the brackets included.
  if (useColour) {
    for (int32_t p = inStr(1, t, U"("); p > 0;) {
      const int32_t q = inStr(p, t, U")");
      if (q == 0) break;
      box.setColour(p - 1, q - p + 1, kBrokerGrey);
      p = inStr(q + 1, t, U"(");
    }
  }

  // Figures bold: from a digit 1 to 9 or "[" up to the next blank or
  // control character. A run holds every later start inside it.
  for (int32_t i = std::max(s, 1); i <= len;) {
    const char32_t c = t[static_cast<size_t>(i - 1)];
    if ((c >= U'1' && c <= U'9') || c == U'[') {
      int32_t j = i + 1;
      while (j <= len && t[static_cast<size_t>(j - 1)] > 32) ++j;
      box.setBold(i - 1, j - i, true);
      i = j;
    } else {
      ++i;
    }
  }

  if (useColour) {
    colourOrderPhrases(box, s, text, colours);
    ColorBrokerText(box, s, text, "No Long orders.", colours.longEntry);
    ColorBrokerText(box, s, text, "No Short orders.", colours.shortEntry);
  }
}

}  // namespace

void colourOrderPhrases(BrokerTextBox& box, int32_t start, const std::string& text, const BrokerColours& colours) {
  for (const Phrase& ph : kPhrases) {
    const int32_t colour = ph.kind == Kind::LongEntry    ? colours.longEntry
                           : ph.kind == Kind::LongExit   ? colours.longExit
                           : ph.kind == Kind::ShortEntry ? colours.shortEntry
                                                         : colours.shortExit;
    ColorBrokerText(box, start, text, ph.text, colour);
  }
}

void sys_OV_PlaceFormatBrokerWindowText(BrokerTextBox& box, const std::string& text, const BrokerColours& colours,
                                        bool useColour) {
  box.setText(text);
  try {
    formatSteps(box, text, colours, useColour);
  } catch (...) {
    // A text without the heading's line breaks stops the formatting where
    // it got to; the text itself is in place.
  }
}

void ColorBrokerText(BrokerTextBox& box, int32_t start, const std::string& text, const std::string& phrase,
                     int32_t colour) {
  const std::u32string t = decodeUtf8(text);
  const std::u32string ph = decodeUtf8(phrase);
  const auto len = static_cast<int32_t>(t.size());
  // An empty phrase is found everywhere without moving on: nothing to colour.
  if (ph.empty() || start < 1 || start >= len) return;
  for (int32_t p = start; p >= 1 && p < len;) {
    p = inStr(p, t, ph);
    if (p == 0 || p >= len) break;
    box.setColour(p - 1, static_cast<int32_t>(ph.size()), colour);
    p += static_cast<int32_t>(ph.size());
  }
}

}  // namespace hv
