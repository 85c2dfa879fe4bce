/*
 * Builds formatted Qt text from a parsed rich-text document and loads such a document from a file
 * into a text box. loadRichTextFile reads and parses the file, then hands the result to
 * fillTextDocument, which rebuilds the target from empty through one cursor, paragraph by
 * paragraph and run by run.
 */
#include "platform/qt/rich_text_view.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextListFormat>

#include "base/paths.h"
#include "base/twips.h"

namespace hv {

void fillTextDocument(QTextDocument& target, const RichTextDocument& doc) {
  target.clear();
  QTextCursor cursor(&target);
  bool first = true;
  for (const auto& paragraph : doc.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(paragraph.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // A cleared document still holds one empty block, so the first paragraph formats that one;
    // inserting another would leave a blank line at the top.
    if (first) cursor.setBlockFormat(block);
    else cursor.insertBlock(block);
    first = false;
    if (paragraph.bulletIndent > 0) {
      // Each bulleted paragraph is a one-item list: the bullet hangs in the
      // indent and the text starts at it.
      QTextListFormat list;
      list.setStyle(QTextListFormat::ListDisc);
      list.setIndent(0);
      cursor.createList(list);
      // Reads the block's format back and changes only the margin; a fresh format would lose the
      // alignment set above.
      QTextBlockFormat indented = cursor.blockFormat();
      indented.setLeftMargin(twipsToPixels(paragraph.bulletIndent));
      cursor.setBlockFormat(indented);
    }
    for (const auto& run : paragraph.runs) {
      QTextCharFormat f;
      f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(run.italic);
      if (!run.fontName.empty()) f.setFontFamilies({QString::fromStdString(run.fontName)});
      if (run.fontSize > 0) f.setFontPointSize(run.fontSize);
      // Red is in the low byte, so 0x0000FF is pure red; a negative colour leaves the default.
      if (run.colour >= 0)
        f.setForeground(QColor(run.colour & 0xFF, (run.colour >> 8) & 0xFF, (run.colour >> 16) & 0xFF));
      QString text = QString::fromStdString(run.text);
      // insertText would start a new block at a newline; a line separator breaks the line within
      // the same paragraph.
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(text, f);
    }
  }
}

bool loadRichTextFile(QTextEdit& box, const QString& path) {
  box.clear();
  try {
    const std::string file = path.toStdString();
    if (!fileExists(file)) return false;
    auto doc = readRichText(readWholeFile(file));
    if (!doc) return false;
    fillTextDocument(*box.document(), *doc);
    return true;
  } catch (...) {
    // The exception may come when part of the text is already in.
    box.clear();
    return false;
  }
}

}  // namespace hv
