// Rich text as the program writes and shows it: paragraphs of runs, each run
// with bold, italic, colour, font name and size; a paragraph may be centred
// and carry a bullet. readRichText understands the
// RTF the program writes (and the common subset other editors write for such
// text); anything else in a file is skipped. writeRichText writes RTF that
// readRichText and ordinary word processors read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct RichTextRun {
  std::string text;        // UTF-8; "\n" a line break inside the paragraph, "\t" a tab
  bool bold = false;
  bool italic = false;
  int32_t colour = -1;     // 0x00BBGGRR, -1 the reader's default colour
  std::string fontName;    // empty: the reader's default font
  double fontSize = 12.0;  // points

  bool sameFormat(const RichTextRun& o) const {
    return bold == o.bold && italic == o.italic && colour == o.colour && fontName == o.fontName &&
           fontSize == o.fontSize;
  }
};

struct RichTextParagraph {
  std::vector<RichTextRun> runs;
  bool centred = false;
  int32_t bulletIndent = 0;  // twips from the margin to the text; 0 no bullet
};

struct RichTextDocument {
  std::vector<RichTextParagraph> paragraphs;

  // The text alone, paragraphs joined by "\n".
  std::string plainText() const;
  // Appends text to the last paragraph (starting one when there is none),
  // merging it into the last run when the format is the same.
  void append(const RichTextRun& run);
  void newParagraph() { paragraphs.emplace_back(); }
};

// Reads RTF. nullopt when the text is not rich text (it does not begin with
// "{\rtf"). A truncated or damaged file gives what could be read before the
// damage; it never fails otherwise.
std::optional<RichTextDocument> readRichText(std::string_view rtf);

// Writes the document as RTF (ASCII only; other characters as \u escapes).
std::string writeRichText(const RichTextDocument& doc);

}  // namespace hv
