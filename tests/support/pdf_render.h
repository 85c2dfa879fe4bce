// Reading a printed PDF back in tests: its text (pdftotext) and its first
// page as a picture (pdftoppm), both from poppler-utils.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace hv::test {

// The text of the PDF file, laid out as on the page; empty on failure.
inline QString pdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page rendered at dpi; a null image on failure.
inline QImage pdfPage(const QString& pdf, int dpi) {
  QTemporaryDir dir;
  QProcess p;
  // Without anti-aliasing a hairline shows as one solid pixel.
  p.start("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-f", "1", "-l", "1", "-png", pdf,
                       dir.filePath("page")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  const QStringList files = QDir(dir.path()).entryList({"page*.png"});
  return files.isEmpty() ? QImage() : QImage(dir.filePath(files.front())).convertToFormat(QImage::Format_RGB32);
}

// A pixel that is clearly not white.
inline bool dark(QRgb p) { return qGray(p) < 160; }

}  // namespace hv::test
