/*
 * Prints a rich text by laying out a copy of it for the printer, cutting the laid-out lines into
 * pages and drawing the whole document once per page, shifted and clipped to that page's lines.
 * The page geometry is worked out in twips and converted to device pixels at the moment of
 * drawing, whereas line positions are in device pixels throughout. The layout steps depend on
 * their order: paint device, indents and text width must be set before the lines are read.
 * Failures end in one message and a result whose ok flag is still false.
 */
#include "signals/ui/print_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <vector>

#include "base/runtime_error.h"
#include "platform/message_box.h"
#include "signals/rich_text_pages.h"

namespace hv {

namespace {

void showPrintError(int number) {
  showMessageBox("PrintRTFControl", "Error: " + std::to_string(number) + ". " + standardErrorText(number));
}

// The lines of the laid-out text, in the layout's device units.
std::vector<TextLine> layoutLines(QTextDocument& doc) {
  std::vector<TextLine> lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    if (!layout) continue;
    // A line's y is relative to its block, so the block's position is added to get document
    // coordinates. In a block at 40, a line at 12 with height 10 gives 52 to 62.
    const double y0 = layout->position().y();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back({y0 + line.y(), y0 + line.y() + line.height()});
    }
  }
  return lines;
}

}  // namespace

void scaleIndents(QTextDocument& doc, double factor) {
  doc.setIndentWidth(doc.indentWidth() * factor);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    // A paragraph without indents would stay the same after scaling, so its format is not
    // rewritten.
    if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0) continue;
    f.setLeftMargin(f.leftMargin() * factor);
    f.setRightMargin(f.rightMargin() * factor);
    f.setTextIndent(f.textIndent() * factor);
    QTextCursor(b).setBlockFormat(f);
  }
}

RichTextPrintResult PrintRTFControl(QPrinter& printer, const QTextDocument& text, int marginTwips,
                                    const QString& header, const QString& title, const QFont& titleFont) {
  RichTextPrintResult result;
  QPainter painter;
  // Tells the handler below whether a print job is open and has to be aborted.
  bool started = false;
  try {
    if (!painter.begin(&printer)) {
      showPrintError(err::PrinterError);
      return result;
    }
    started = true;
    // Without a usable resolution one pixel counts as one twip. At 600 dpi, 720 twips become 300
    // pixels.
    const double dpi = printer.resolution() > 0 ? printer.resolution() : 1440.0;
    const auto toPx = [dpi](double twips) { return twips * dpi / 1440.0; };
    const auto toTwips = [dpi](double px) { return px * 1440.0 / dpi; };

    painter.setFont(titleFont);
    const QFontMetricsF fm(painter.font(), &printer);
    const double lineTwips = toTwips(fm.height());
    const RichTextPageGeometry g = richTextPageGeometry(toTwips(printer.width()), toTwips(printer.height()),
                                                       marginTwips, lineTwips, lineTwips, toTwips(8));

    // The text laid out for the printer, on the body's width.
    std::unique_ptr<QTextDocument> body(text.clone());
    // The geometry already supplies the page margins; the document's own margin would be added to
    // them.
    body->setDocumentMargin(0);
    body->documentLayout()->setPaintDevice(&printer);
    // The text box's indents are screen pixels: on paper they keep their
    // length, so a bullet stays in the indent at any resolution.
    scaleIndents(*body, dpi / 96.0);
    const double bodyLeft = toPx(g.bodyLeft), bodyTop = toPx(g.bodyTop);
    const double bodyWidth = toPx(g.bodyRight - g.bodyLeft);
    // A negative text width means no wrapping to QTextDocument, so margins wider than the paper
    // must not let one through.
    body->setTextWidth(std::max(1.0, bodyWidth));
    body->size();  // lays the whole text out now, so that its lines can be read
    const std::vector<TextPage> pages = paginateTextLines(layoutLines(*body), toPx(g.bodyHeight()));

    const QPen black(Qt::black, 0);
    for (size_t n = 0; n < pages.size(); ++n) {
      // begin() has already opened the first page, so a new one is requested from the second page
      // on.
      if (n > 0 && !printer.newPage()) {
        showPrintError(err::PrinterError);
        // The job is aborted before the painter ends, so that ending does not complete it. The
        // result keeps the number of pages drawn so far.
        printer.abort();
        painter.end();
        return result;
      }
      painter.setFont(titleFont);
      painter.setPen(black);
      painter.drawText(QPointF(toPx(g.headerX), toPx(g.headerY) + fm.ascent()), header);
      painter.drawLine(QPointF(toPx(g.ruleLeft), toPx(g.headerRuleY)), QPointF(toPx(g.ruleRight), toPx(g.headerRuleY)));

      const TextPage& page = pages[n];
      if (page.endLine > page.firstLine) {
        painter.save();
        // Only the page's lines; a bullet may hang into the left margin.
        painter.setClipRect(QRectF(0, bodyTop, printer.width(), page.bottom - page.top));
        // Moves the page's first line to the top of the body. With page.top 900 and bodyTop 100
        // the shift is -800, so the line at 900 is drawn at 100.
        painter.translate(bodyLeft, bodyTop - page.top);
        QAbstractTextDocumentLayout::PaintContext context;
        // This clip is in document coordinates, after the shift: -bodyLeft is the left edge of the
        // paper.
        context.clip = QRectF(-bodyLeft, page.top, printer.width(), page.bottom - page.top);
        context.palette.setColor(QPalette::Text, Qt::black);
        body->documentLayout()->draw(&painter, context);
        painter.restore();
      }

      painter.setFont(titleFont);
      painter.setPen(black);
      painter.drawLine(QPointF(toPx(g.ruleLeft), toPx(g.footerRuleY)), QPointF(toPx(g.ruleRight), toPx(g.footerRuleY)));
      const QString pageText = QString("Page: %1").arg(n + 1);
      const double baseline = toPx(g.footerTextY) + fm.ascent();
      painter.drawText(QPointF(toPx(pageTextX(g, toTwips(fm.horizontalAdvance(pageText)))), baseline), pageText);
      painter.drawText(QPointF(toPx(g.ruleLeft), baseline), title);
      ++result.pages;
    }
    // Cleared before end(), so that an exception from here on is reported without aborting the job
    // or ending the painter a second time.
    started = false;
    if (!painter.end()) {
      showPrintError(err::PrinterError);
      return result;
    }
    result.ok = true;
  } catch (...) {
    const int number = currentErrorNumber();
    if (started) {
      printer.abort();
      painter.end();
    }
    showPrintError(number);
  }
  return result;
}

}  // namespace hv
