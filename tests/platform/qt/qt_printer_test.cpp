/*
 * Checks how the current printer chooses its device and what becomes of a job sent to its "PDF
 * file" device. The system's device list, and in some tests the default device, come from
 * callables, so the results do not depend on the printers of the machine. A job is drawn through
 * page() and then closed by end() or dropped by abandon(), and the PDFFolder setting decides where
 * its file goes. The last test bypasses the printer and draws on a QPdfWriter, then examines the
 * rendered page as an image.
 */
#include "platform/qt/qt_printer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "base/runtime_error.h"
#include "platform/qt/qt_surface.h"
#include "platform/settings_store.h"
#include "support/pdf_render.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

TEST(QtPrinter, DevicesEndWithPdfFileAndNamesMatchAsWrittenFirst) {
  QtCurrentPrinter none([] { return QStringList{}; }, [] { return QString(); });
  EXPECT_EQ(none.deviceNames(), std::vector<std::string>{"PDF file"});
  EXPECT_EQ(none.DeviceName(), "PDF file");
  EXPECT_EQ(none.DriverName(), "PDF");

  QtCurrentPrinter p([] { return QStringList{"Laser", "laser", "Ink"}; }, [] { return QString("Ink"); });
  EXPECT_EQ(p.deviceNames(), (std::vector<std::string>{"Laser", "laser", "Ink", "PDF file"}));
  EXPECT_EQ(p.DeviceName(), "Ink");  // the system's default
  struct Case {
    const char* asked;
    bool found;
    const char* current;
  } cases[] = {{"laser", true, "laser"}, {"LASER", true, "Laser"}, {"Gone", false, "Laser"}, {"pdf FILE", true, "PDF file"}};
  // The cases run in order on one printer, because a failed choice must keep the one before it:
  // "Gone" comes after "LASER" and still reads "Laser". An exact match goes before the first one
  // that differs in case, so "laser" does not pick "Laser".
  for (const Case& c : cases) {
    EXPECT_EQ(p.selectDevice(c.asked), c.found) << c.asked;
    EXPECT_EQ(p.DeviceName(), c.current) << c.asked;
  }
  EXPECT_THROW(p.setOrientation(3), RuntimeError);
}

TEST(QtPrinter, PdfFileDocumentsGoIntoTheFolderOfTheSettingAndAnAbandonedOneIsRemoved) {
  test::ScopedSettings settings;
  QTemporaryDir dir;
  const QString folder = dir.filePath("prints/charts");  // made when missing
  SaveSetting("Printer", "PDFFolder", folder.toStdString());
  QtCurrentPrinter p([] { return QStringList{}; });
  QString first, second;
  {
    auto job = p.startJob("Acme/Corp");
    job->page().Print("first");
    job->end();
  }
  {
    auto job = p.startJob("Acme/Corp");
    job->page().Print("second");
    job->end();
  }
  const QStringList files = QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2) << "the same name in the same second gets a number, not the first file";
  // The slash in the title must not act as a folder separator, so it becomes an underscore.
  EXPECT_TRUE(files[0].startsWith("Acme_Corp 20"));
  {
    auto job = p.startJob("Broken");
    job->page().Print("half");
    job->abandon();
  }
  EXPECT_EQ(QDir(folder).entryList({"Broken*"}).size(), 0);

  SaveSetting("Printer", "PDFFolder", "/proc/no-such-place/x");
  try {
    p.startJob("x");
    ADD_FAILURE() << "a folder that cannot be made";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::PathNotFound);
  }
}

// A page printed before the screen has drawn a letter leaves the letter
// drawn on the screen (a bitmap-only family shares its face with the page).
TEST(QtPrinter, APrintedPageLeavesTheScreensTextsDrawn) {
  test::ScopedSettings settings;
  QTemporaryDir dir;
  SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
  QtCurrentPrinter p([] { return QStringList{}; });
  {
    auto job = p.startJob("Acme");
    job->page().Print("Q 1234.5678");
    job->end();
  }
  for (const char* family : {"MS Sans Serif", "Tahoma"}) {
    SCOPED_TRACE(family);
    QtSurface s(40, 20);
    s.Line(0, 0, 40, 20, 0x0000FF, LineKind::FilledBox);
    s.setFontName(family);
    s.setForeColor(0xFFFFFF);
    s.setCurrentX(2);
    s.setCurrentY(2);
    s.Print("Q");
    int ink = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) ink += (s.image().pixel(x, y) & 0xFFFFFF) != 0xFF0000;
    EXPECT_GT(ink, 5);
  }
}

TEST(QtPrinter, DottedLinesOnAPageKeepTheScreensDots) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dots.pdf");
  {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QtSurface page(&writer);
    page.setScaleMode(scalemode::Pixel);
    page.setDrawWidth(1);
    page.setDrawStyle(drawstyle::Dot);
    // Twenty rows at 1200 dpi make about 1.6 pixels at 96 dpi, and the length of 5400 makes 432.
    for (int i = 0; i < 20; ++i) page.Line(600, 1200 + i, 6000, 1200 + i);  // a band, so it shows at 96 dpi
    page.EndDoc();
  }
  const QImage image = test::pdfPage(path, 96);
  ASSERT_FALSE(image.isNull());
  // The band lies about 96 pixels down; along it dots and gaps alternate
  // every three screen pixels or so.
  int row = -1;
  for (int y = 85; y < 110 && row < 0; ++y)
    for (int x = 60; x < 400; ++x)
      if (test::dark(image.pixel(x, y))) {
        row = y;
        break;
      }
  ASSERT_GE(row, 0);
  int changes = 0;
  for (int x = 60; x < 400; ++x) changes += test::dark(image.pixel(x, row)) != test::dark(image.pixel(x + 1, row));
  // Dots and gaps of about three pixels would give some 113 changes over the 340 columns, so 50
  // leaves room for blurred edges.
  EXPECT_GT(changes, 50) << "a solid line has no gaps";
}

}  // namespace
}  // namespace hv
