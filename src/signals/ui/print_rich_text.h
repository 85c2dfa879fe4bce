// PrintRTFControl: prints a rich text, page by page, on a printer (or into
// the PDF file a QPrinter is set to), as the text box lays it out for that
// printer. Every page has the header line with a rule under it at the top,
// and at the bottom a rule, the title at the left and "Page: n" at the
// right, both in the title font.
#pragma once

#include <QFont>
#include <QString>

class QPrinter;
class QTextDocument;

namespace hv {

struct RichTextPrintResult {
  int pages = 0;      // pages sent (a stalled last page included)
  bool ok = false;    // the document was ended normally
};

// Multiplies the indents of every paragraph (left and right margins, first
// line indent, list indent width) by factor: indents set in screen pixels
// become the same lengths in a device's pixels.
void scaleIndents(QTextDocument& doc, double factor);

// One print job on printer. Any failure (no printer, a file that cannot be
// written, a page that cannot be started) shows "Error: <n>. <description>"
// titled "PrintRTFControl" once and ends or abandons the job. marginTwips
// is the margin on all sides, in twips.
RichTextPrintResult PrintRTFControl(QPrinter& printer, const QTextDocument& text, int marginTwips,
                                    const QString& header, const QString& title, const QFont& titleFont);

}  // namespace hv
