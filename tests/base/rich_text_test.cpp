/*
 * Writes rich text documents to RTF and reads RTF back, comparing paragraphs, runs and formats.
 * One test goes from a built document through the writer and reader and expects the same document;
 * the others feed the reader hand-written RTF, first well formed and then damaged. Damage after a
 * readable header yields the text read so far, while input without such a header yields no
 * document.
 */
#include "base/rich_text.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Builds a run with plain defaults, where colour -1 means that no colour is set and other colours
// are 0x00BBGGRR.
RichTextRun run(std::string text, bool bold = false, bool italic = false, int32_t colour = -1,
                std::string font = {}, double size = 12.0) {
  RichTextRun r;
  r.text = std::move(text);
  r.bold = bold;
  r.italic = italic;
  r.colour = colour;
  r.fontName = std::move(font);
  r.fontSize = size;
  return r;
}

// The sizes are asserted before the loops index both sides. A failed assertion leaves only this
// helper, not the calling test.
void expectSame(const RichTextDocument& a, const RichTextDocument& b) {
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  for (size_t p = 0; p < a.paragraphs.size(); ++p) {
    const auto& ra = a.paragraphs[p].runs;
    const auto& rb = b.paragraphs[p].runs;
    ASSERT_EQ(ra.size(), rb.size()) << "paragraph " << p;
    EXPECT_EQ(a.paragraphs[p].centred, b.paragraphs[p].centred) << "paragraph " << p;
    EXPECT_EQ(a.paragraphs[p].bulletIndent, b.paragraphs[p].bulletIndent) << "paragraph " << p;
    for (size_t i = 0; i < ra.size(); ++i) {
      EXPECT_EQ(ra[i].text, rb[i].text) << p << "/" << i;
      EXPECT_TRUE(ra[i].sameFormat(rb[i])) << p << "/" << i << " " << ra[i].text;
    }
  }
}

TEST(RichText, WrittenDocumentReadsBackTheSame) {
  RichTextDocument doc;
  doc.append(run("Plain, then ", false, false, -1, "Tahoma", 10));
  doc.append(run("bold red", true, false, 0x0000FF, "Tahoma", 10));
  doc.append(run(" and italic blue in Arial 14", false, true, 0xFF0000, "Arial", 14));
  doc.newParagraph();  // an empty paragraph stays a paragraph
  doc.newParagraph();
  // The text mixes RTF's own special characters with a tab, a line break and UTF-8 characters of
  // two, three and four bytes. The line break must come back inside the run and not as a new
  // paragraph.
  doc.append(run("Braces {} and \\ back\tslash,\nline two, caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x88", false, false,
                 0x008000, {}, 9.5));
  // A centred heading and a bulleted line, as the broker window copies them.
  doc.paragraphs[0].centred = true;
  doc.paragraphs[2].bulletIndent = 165;
  const std::string rtf = writeRichText(doc);
  // Read as unsigned, a byte above 0x7F compares as large; a signed char would be negative and
  // pass.
  for (unsigned char c : rtf) EXPECT_LT(c, 0x80) << "the writer writes ASCII only";
  auto back = readRichText(rtf);
  ASSERT_TRUE(back);
  expectSame(doc, *back);
}

TEST(RichText, ReadsWordProcessorOutput) {
  // Font sizes are in half points, so fs20 is 10 and fs28 is 14. The colour table's first entry is
  // empty, which makes cf1 red and cf2 navy. With uc1 one character after the u escape is a
  // fallback to skip, here the question mark.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
      "{\\stylesheet{ Normal;}}{\\*\\generator Riched20 5.50;}{\\info{\\author x}}"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 Caf\\'e9 \\b bold\\b0  \\cf1 red\\cf0\\par\r\n"
      "\\pard\\f1\\fs28\\i \\u8364?uro {\\cf2 navy} back\\i0\\par\r\n"
      "}";
  auto doc = readRichText(rtf);
  ASSERT_TRUE(doc);
  // The last par ends the second paragraph and does not open an empty third.
  ASSERT_EQ(doc->paragraphs.size(), 2u);
  EXPECT_EQ(doc->plainText(), "Caf\xC3\xA9 bold red\n\xE2\x82\xAC" "uro navy back");
  const auto& p1 = doc->paragraphs[0].runs;
  // The runs are "Café ", "bold", a single blank and "red". Of the two blanks after b0 the first
  // ends the control word and only the second is text.
  ASSERT_EQ(p1.size(), 4u);
  EXPECT_EQ(p1[0].fontName, "Arial");
  EXPECT_EQ(p1[0].fontSize, 10.0);
  EXPECT_TRUE(p1[1].bold);
  EXPECT_EQ(p1[1].text, "bold");
  EXPECT_EQ(p1[3].colour, 0x0000FF);
  const auto& p2 = doc->paragraphs[1].runs;
  ASSERT_EQ(p2.size(), 3u);
  EXPECT_EQ(p2[0].fontName, "Times New Roman");
  EXPECT_EQ(p2[0].fontSize, 14.0);
  EXPECT_TRUE(p2[0].italic);
  EXPECT_EQ(p2[1].colour, 0x800000);  // 0x00BBGGRR
  EXPECT_EQ(p2[2].colour, -1);        // the group's colour ended with it
}

TEST(RichText, DamagedInputGivesWhatCouldBeRead) {
  EXPECT_FALSE(readRichText(""));
  EXPECT_FALSE(readRichText("Plain text, no header"));
  EXPECT_FALSE(readRichText("{\\rt"));
  struct Case {
    std::string in;
    std::string text;
  };
  // Each input has a complete header, so a document must come back even where its text is empty.
  const Case cases[] = {
      {"{\\rtf1 Hello {\\b wor", "Hello wor"},         // cut inside a group
      {"{\\rtf1 ab\\", "ab"},                          // cut after a backslash
      {"{\\rtf1 ab\\'4", "ab4"},                       // cut inside a hex escape
      {"{\\rtf1 a\\'zzb}", "azzb"},                    // a bad hex escape is dropped
      {"{\\rtf1 a\\u99999999999999?b}", "a\xEF\xBF\xBD" "b"},  // out of range: replacement character
      {"{\\rtf1 a\\bin999999 b}", "a"},                // binary data longer than the file
      {"{\\rtf1 a\\fs-5 b\\cf999 c}", "abc"},          // nonsense sizes and colours
      {"{\\rtf1 a}}}} b", "a"},                        // text after the document's end
      {"{\\rtf1 {\\fonttbl{\\f0 Arial", ""},           // cut inside the font table
  };
  for (const auto& c : cases) {
    auto doc = readRichText(c.in);
    ASSERT_TRUE(doc) << c.in;
    EXPECT_EQ(doc->plainText(), c.text) << c.in;
  }
  // Deep nesting neither overflows the stack nor loses the text.
  std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}";
  // The y stands after the inner groups but inside the outer one, so it is kept only if the
  // closing braces are matched exactly.
  auto doc = readRichText(deep);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->plainText(), "xy");
}

}  // namespace
}  // namespace hv
