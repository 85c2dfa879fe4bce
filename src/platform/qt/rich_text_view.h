// Showing the program's rich text in Qt: a RichTextDocument becomes the
// contents of a QTextDocument (and so of a read-only QTextEdit).
#pragma once

#include <QString>

#include "base/rich_text.h"

class QTextDocument;
class QTextEdit;

namespace hv {

void fillTextDocument(QTextDocument& target, const RichTextDocument& doc);

// Loads a rich-text file into the text box. False, with the box left empty,
// when the file is missing, unreadable or not rich text.
bool loadRichTextFile(QTextEdit& box, const QString& path);

}  // namespace hv
