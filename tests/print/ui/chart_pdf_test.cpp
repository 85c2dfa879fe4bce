// A chart printed to "PDF file" with no printer installed, read back with
// poppler-utils: the file's name and folder, its texts and a few pixels.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/nondecimal.h"
#include "platform/qt/qt_printer.h"
#include "print/print_fixture.h"
#include "support/pdf_render.h"

namespace hv {
namespace {

using test::FakePrintHost;
using test::PrintTest;

TEST_F(PrintTest, AChartPrintsToAPdfFileWithItsFrameFooterAndAxes) {
  QTemporaryDir dir;
  SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
  QtCurrentPrinter pdf([] { return QStringList{}; });
  ASSERT_EQ(pdf.DeviceName(), "PDF file");
  doc.ppv[ppv::LeftScaleShow] = int32_t{1};
  FakePrintHost host(view);
  PageFooterNotice notice;
  notice.version = " v1.99.1 ";
  ASSERT_TRUE(Sys_OV_Print(host, pdf, notice));
  EXPECT_TRUE(reports.dialogs().empty());

  const QStringList files = QDir(dir.path()).entryList({"*.pdf"});
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("Acme Corp 20")) << files[0].toStdString();
  const QString file = dir.filePath(files[0]);

  const QString text = test::pdfText(file);
  // (pdftotext writes runs of blanks as one.)
  const QString range = QString::fromStdString(formatDateTime(doc.series.dates[11], "dd-mmm-yy") + " to " +
                                               formatDateTime(doc.series.dates[40], "dd-mmm-yy"));
  EXPECT_TRUE(text.contains("Acme Corp: " + range)) << text.toStdString();
  EXPECT_TRUE(text.contains("Copyright Kestrova Software"));
  EXPECT_TRUE(text.contains("v1.99.1"));
  for (const char* label : {"100", "Gator Oscillator", "RSI", "50"}) EXPECT_TRUE(text.contains(label)) << label;

  // Landscape at 50 dpi: the frame along the printable area's edges, the
  // footer's separator a band above its foot, the left scale's axis line
  // right of its reserve: lines that run (nearly) the whole way.
  const QImage page = test::pdfPage(file, 50);
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.width(), page.height());
  const auto column = [&](int x, int from, int to) {
    int n = 0;
    for (int y = from; y < to; ++y) n += test::dark(page.pixel(x, y));
    return n > (to - from) * 9 / 10;
  };
  const auto row = [&](int y) {
    int n = 0;
    for (int x = page.width() / 10; x < page.width() * 9 / 10; ++x) n += test::dark(page.pixel(x, y));
    return n > page.width() * 7 / 10;
  };
  const auto anyColumn = [&](int from, int to, int top, int bottom) {
    for (int x = from; x < to; ++x)
      if (column(x, top, bottom)) return true;
    return false;
  };
  const int h = page.height(), w = page.width();
  EXPECT_TRUE(anyColumn(0, 20, h / 10, h * 9 / 10)) << "the frame's left edge";
  EXPECT_TRUE(anyColumn(w - 20, w, h / 10, h * 9 / 10)) << "the frame's right edge";
  bool separator = false;
  for (int y = h - 25; y < h - 5; ++y) separator |= row(y);
  EXPECT_TRUE(separator) << "the footer's separator";
  EXPECT_TRUE(anyColumn(20, w / 6, h / 10, h / 3)) << "the left scale's axis line";
}

// A PDF folder that cannot be made or written fails the print with one
// report naming the folder, the setting it came from and the system's
// reason; the setting is read again at the next print.
TEST_F(PrintTest, APdfFolderThatCannotBeUsedIsReportedWithTheSettingAndTheReason) {
  QTemporaryDir dir;
  QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
  struct Case {
    QString folder;
    int number;
    const char* failure;
  };
  const Case cases[] = {
      {dir.filePath("file/sub"), err::PathNotFound, "cannot be made: Not a directory"},
      {"/proc", err::PathFileAccess, "cannot be written: "},  // no new files there, whoever asks
  };
  QtCurrentPrinter pdf([] { return QStringList{}; });
  FakePrintHost host(view);
  PrintStepText().clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    SaveSetting("Printer", "PDFFolder", c.folder.toStdString());
    const size_t before = reports.dialogs().size();
    EXPECT_FALSE(Sys_OV_Print(host, pdf, PageFooterNotice{}));
    ASSERT_EQ(reports.dialogs().size(), before + 1);
    const std::string said = "Chart: mnuPrint_Click: \r\nPDF folder \"" + c.folder.toStdString() +
                             "\" (setting \"Printer\"/\"PDFFolder\") " + c.failure;
    EXPECT_NE(reports.dialogs().back().find(said), std::string::npos) << reports.dialogs().back();
    EXPECT_NE(reports.dialogs().back().find("\r\nError: " + std::to_string(c.number) + " "), std::string::npos);
  }
  EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).size(), 0);
  SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
  EXPECT_TRUE(Sys_OV_Print(host, pdf, PageFooterNotice{}));
  EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).size(), 1);
}

// A whole chart on the page: the bars in the price band, the signal
// ladder's texts beside them and the date strip's labels, read back from
// the file.
TEST_F(PrintTest, APrintedChartShowsItsBarsLadderAndDateLabels) {
  QTemporaryDir dir;
  SaveSetting("Printer", "PDFFolder", dir.path().toStdString());
  QtCurrentPrinter pdf([] { return QStringList{}; });
  doc.ppv[ppv::Period] = "d";
  for (int i = 1; i <= doc.NumBars(); ++i) doc.series.dates[static_cast<size_t>(i)] = 38534 + i;  // from 1 July 2005
  doc.ppv[ppv::PPVOVCallsShow] = int32_t{1};
  doc.ppv[ppv::PPVOVHitsShow] = int32_t{1};
  // No grids and no balance lines: the dark columns of the price band are
  // its bars.
  for (int item : {ppv::ShowHorizontalGrid, ppv::ShowVerticalGrid, ppv::PPVOVBLLongShow, ppv::PPVOVBLMediumShow,
                   ppv::PPVOVBLShortShow, ppv::PPVOVBLPurpleShow})
    doc.ppv[item] = int32_t{0};
  const int32_t close = doc.series.close[40];
  doc.signalTable(2, 40) = close + 20000;
  doc.signalTable(8, 40) = -(close - 20000);
  FakePrintHost host(view);
  PageFooterNotice notice;
  notice.version = " v1.99.1 ";
  ASSERT_TRUE(Sys_OV_Print(host, pdf, notice));
  EXPECT_TRUE(reports.dialogs().empty());
  const QStringList files = QDir(dir.path()).entryList({"*.pdf"});
  ASSERT_EQ(files.size(), 1);
  const QString file = dir.filePath(files[0]);

  const QString text = test::pdfText(file);
  for (const std::string& price : {FormatNonDecimalPrice(doc.ppv, Variant(close + 20000)) + " BL+",
                                   FormatNonDecimalPrice(doc.ppv, Variant(close - 20000)) + " BL-"})
    EXPECT_TRUE(text.contains(QString::fromStdString(price))) << price << "\n" << text.toStdString();
  // Bars 11 to 40 are 12 July to 10 August: the month's name and day numbers.
  EXPECT_TRUE(text.contains("August")) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\b31\\b")));

  // The bars: dark marks across the price band's width (under its title,
  // left of the ladder), in most of its columns.
  const QImage page = test::pdfPage(file, 100);
  ASSERT_FALSE(page.isNull());
  const int w = page.width(), h = page.height();
  int columns = 0;
  for (int x = w / 8; x < w * 5 / 8; ++x) {
    bool dark = false;
    for (int y = h / 10; y < h * 2 / 5 && !dark; ++y) dark = test::dark(page.pixel(x, y));
    columns += dark;
  }
  EXPECT_GT(columns, w / 4) << "bars across the price band";
}

}  // namespace
}  // namespace hv
