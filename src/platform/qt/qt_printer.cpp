#include "platform/qt/qt_printer.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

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

QString QtCurrentPrinter::pdfFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const std::string folder = GetSetting("Printer", "PDFFolder", documents.toStdString());
  return QString::fromStdString(folder.empty() ? documents.toStdString() : folder);
}

QString QtCurrentPrinter::configure(QPrinter& printer, std::string_view documentName) {
  QString path;
  if (isPdf()) {
    const QString folder = pdfFolder();
    QDir dir(folder);
    if (!dir.mkpath(".")) raise(err::PathNotFound);
    // Two documents of one name in one second: the later one gets a number
    // rather than replacing the first.
    const QString name = QString::fromStdString(pdfFileName(documentName, now()));
    path = dir.filePath(name);
    for (int n = 2; QFile::exists(path); ++n) {
      QString numbered = name;
      numbered.insert(numbered.size() - 4, QString(" (%1)").arg(n));
      path = dir.filePath(numbered);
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
  if (!printer->isValid()) raise(err::PrinterError);
  return std::make_unique<QtPrintJob>(std::move(printer), std::move(file));
}

}  // namespace hv
