// The broker window's text box as plain data: the broker text with a format
// per character and per paragraph, and the formatting that turns the plain
// order summary into what the trader reads (a centred heading, one bullet per
// order line, grey remarks in brackets, bold figures, one colour per kind of
// order). The window shows the result; the combined summary colours more
// phrases into the same box.
//
// Positions. The text keeps its CR LF line ends and the box counts each of
// the two as one position, so the character at string position p (from 1)
// sits at box position p - 1 (from 0); positions count characters, not UTF-8
// bytes. A paragraph is a line together with the CR LF that ends it; the
// text after the last line break is one more (possibly empty) paragraph.
// A paragraph format given to a selection applies to every paragraph the
// selection touches (an empty selection: the paragraph at its start).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/rich_text.h"

namespace hv {

struct BrokerCharFormat {
  bool bold = false;
  int32_t colour = 0;      // 0x00BBGGRR
  bool larger = false;     // one point above the box's font size (the heading)
  bool operator==(const BrokerCharFormat&) const = default;
};

struct BrokerParagraphFormat {
  bool centred = false;
  int32_t bulletIndent = 0;  // twips; 0 no bullet
  bool operator==(const BrokerParagraphFormat&) const = default;
};

// The bullet indent of the order lines, twips.
inline constexpr int32_t kBrokerBulletIndent = 165;

class BrokerTextBox {
 public:
  // Replaces the text: every character plain and black, no paragraph format.
  void setText(const std::string& utf8);
  // Replaces the contents with a rich text (a summary saved from a box of
  // this font size, or several joined): one line per paragraph, each ended
  // by CR LF, so that document() gives the same paragraphs back. A run
  // larger than fontSize is the heading's larger text; a run in the
  // default colour is black.
  void setDocument(const RichTextDocument& doc, double fontSize);
  std::string text() const;   // UTF-8, with its CR LF line ends
  int32_t length() const { return static_cast<int32_t>(chars_.size()); }
  const std::u32string& chars() const { return chars_; }

  // Selection (start, length) in box positions; a start beyond the end is
  // the end, a length past the end stops there.
  void setBold(int32_t start, int32_t n, bool bold);
  void setColour(int32_t start, int32_t n, int32_t colour);
  void setLarger(int32_t start, int32_t n, bool larger);
  void setCentred(int32_t start, int32_t n, bool centred);
  void setBullet(int32_t start, int32_t n, int32_t indent);

  const BrokerCharFormat& charFormat(int32_t pos) const { return formats_.at(static_cast<size_t>(pos)); }
  // Paragraph k (from 0) of the text.
  const BrokerParagraphFormat& paragraphFormat(size_t k) const { return paragraphs_.at(k); }
  size_t paragraphCount() const { return paragraphs_.size(); }

  // The contents as rich text in the box's font: one paragraph per line
  // (line ends dropped; an empty end after the last line break is no line),
  // runs of equal format merged.
  RichTextDocument document(const std::string& fontName, double fontSize) const;

 private:
  template <typename F>
  void eachChar(int32_t start, int32_t n, F f);
  template <typename F>
  void eachParagraph(int32_t start, int32_t n, F f);
  size_t paragraphAt(int32_t pos) const;

  std::u32string chars_;
  std::vector<BrokerCharFormat> formats_;
  std::vector<BrokerParagraphFormat> paragraphs_;
  std::vector<int32_t> paragraphStarts_;  // box position of each paragraph's first character
};

struct BrokerColours {
  int32_t longEntry = 0, longExit = 0, shortEntry = 0, shortExit = 0;
};

// Replaces the contents of box with text and formats it: heading, bullets,
// (with useColour) grey brackets, bold figures, (with useColour) the order
// phrases in their colours. A failure part-way leaves the formatting reached
// so far; nothing is raised.
void sys_OV_PlaceFormatBrokerWindowText(BrokerTextBox& box, const std::string& text, const BrokerColours& colours,
                                        bool useColour);

// Colours every occurrence of phrase in the box, searching text (the box's
// present text) from string position start (from 1). Nothing happens unless
// 1 <= start < the text's length; an occurrence that starts at the text's
// last position is not coloured.
void ColorBrokerText(BrokerTextBox& box, int32_t start, const std::string& text, const std::string& phrase,
                     int32_t colour);

// Colours the twelve order and exit phrases (entries, then the exit
// strategies, long before short) in the colours of their kinds, searching
// text from string position start as ColorBrokerText does.
void colourOrderPhrases(BrokerTextBox& box, int32_t start, const std::string& text, const BrokerColours& colours);

// The grey of the bracketed remarks.
inline constexpr int32_t kBrokerGrey = 0x808080;

}  // namespace hv
