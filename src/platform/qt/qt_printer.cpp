#include "platform/qt/qt_printer.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "base/dates.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/qt/qt_surface.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

class QtPrintJob : public PrintJob {
 public:
  QtPrintJob(std::unique_ptr<QPrinter> printer, QString file)
      : printer_(std::move(printer)), file_(std::move(file)), page_(std::make_unique<QtSurface>(printer_.get())) {}
  ~QtPrintJob() override { page_.reset(); }

  PageSurface& page() override { return *page_; }
  void end() override {
    page_->EndDoc();
    if (printer_->printerState() == QPrinter::Error) raise(err::PrinterError);
  }
  void abandon() override {
    try {
      page_->KillDoc();
    } catch (...) {
    }
    if (!file_.isEmpty()) QFile::remove(file_);
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  QString file_;
  std::unique_ptr<QtSurface> page_;
};

}  // namespace

QtCurrentPrinter::QtCurrentPrinter(std::function<QStringList()> installed, std::function<QString()> defaultDevice)
    : installed_(std::move(installed)), defaultDevice_(std::move(defaultDevice)) {}

QStringList QtCurrentPrinter::installed() {
  QStringList names = installed_ ? installed_() : QPrinterInfo::availablePrinterNames();
  // "PDF file" is ours, whatever the system calls its printers.
  names.removeAll(QString::fromLatin1(kPdfFileDevice));
  return names;
}

std::vector<std::string> QtCurrentPrinter::deviceNames() {
  std::vector<std::string> out;
  for (const QString& n : installed()) out.push_back(n.toStdString());
  out.emplace_back(kPdfFileDevice);
  return out;
}

std::string QtCurrentPrinter::DeviceName() {
  if (device_.isEmpty()) {
    const QStringList names = installed();
    QString def = defaultDevice_ ? defaultDevice_() : QPrinterInfo::defaultPrinterName();
    if (!names.contains(def)) def = names.isEmpty() ? QString::fromLatin1(kPdfFileDevice) : names.front();
    device_ = def;
  }
  return device_.toStdString();
}

bool QtCurrentPrinter::isPdf() { return DeviceName() == kPdfFileDevice; }

std::string QtCurrentPrinter::DriverName() {
  if (isPdf()) return "PDF";
  return QPrinterInfo::printerInfo(device_).makeAndModel().toStdString();
}

bool QtCurrentPrinter::selectDevice(std::string_view device) {
  const std::vector<std::string> names = deviceNames();
  for (const std::string& n : names) {
    if (n == device) {
      device_ = QString::fromStdString(n);
      return true;
    }
  }
  for (const std::string& n : names) {
    if (iequals(n, device)) {
      device_ = QString::fromStdString(n);
      return true;
    }
  }
  return false;
}

void QtCurrentPrinter::setOrientation(int code) {
  if (code != kPortrait && code != kLandscape) raise(err::InvalidPropertyValue);
  orientation_ = code;
}

namespace {

// The folder of "PDF file" documents as the setting stands now, and the
// words the reports use for where it came from.
struct PdfFolder {
  QString path;
  const char* source;
};

PdfFolder pdfFolder() {
  settings().sync();  // a change made outside the program since the last print
  const std::string set = GetSetting("Printer", "PDFFolder");
  if (!set.empty()) return {QString::fromStdString(set), "setting \"Printer\"/\"PDFFolder\""};
  return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
          "the Documents folder, as no setting \"Printer\"/\"PDFFolder\" names one"};
}

// Says which folder failed, where it came from, and what the system
// answered, e.g. 'PDF folder "/data/x" (setting "Printer"/"PDFFolder")
// cannot be made: Not a directory'.
std::string pdfFolderFailure(const PdfFolder& folder, const char* what, const std::string& reason) {
  return "PDF folder \"" + folder.path.toStdString() + "\" (" + folder.source + ") " + what + ": " + reason;
}

// Makes the folder with its parents; raises 76 with the system's reason.
void makePdfFolder(const PdfFolder& folder) {
  std::error_code ec;
  const std::filesystem::path path(folder.path.toStdString());
  if (path.empty()) {
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
  } else if (!std::filesystem::create_directories(path, ec) && !ec && !std::filesystem::is_directory(path, ec) &&
             !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) raise(err::PathNotFound, pdfFolderFailure(folder, "cannot be made", ec.message()));
}

}  // namespace

QString QtCurrentPrinter::configure(QPrinter& printer, std::string_view documentName) {
  QString path;
  if (isPdf()) {
    const PdfFolder folder = pdfFolder();
    makePdfFolder(folder);
    const QDir dir(folder.path);
    // The file is made here, so that a folder that cannot be written is
    // told before anything is drawn. Two documents of one name in one
    // second: the later one gets a number rather than replacing the first.
    const QString name = QString::fromStdString(pdfFileName(documentName, now()));
    for (int n = 1;; ++n) {
      QString numbered = name;
      if (n > 1) numbered.insert(numbered.size() - 4, QString(" (%1)").arg(n));
      path = dir.filePath(numbered);
      QFile file(path);
      if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
      if (!file.exists())
        raise(err::PathFileAccess, pdfFolderFailure(folder, "cannot be written", file.errorString().toStdString()));
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
  } else {
    // Choosing the printer resets its page layout: orientation follows.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(device_);
  }
  printer.setPageOrientation(orientation_ == kPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.setColorMode(ColorPrinting ? QPrinter::Color : QPrinter::GrayScale);
  printer.setDocName(QString::fromStdString(std::string(documentName)));
  return path;
}

std::unique_ptr<PrintJob> QtCurrentPrinter::startJob(std::string_view documentName) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QString file = configure(*printer, documentName);
  if (!printer->isValid()) {
    if (!file.isEmpty()) QFile::remove(file);
    raise(err::PrinterError);
  }
  return std::make_unique<QtPrintJob>(std::move(printer), std::move(file));
}

}  // namespace hv
