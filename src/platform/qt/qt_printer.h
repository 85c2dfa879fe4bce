// The current printer over Qt: the installed printers as the print system
// lists them, then "PDF file". A document is one QPrinter at high
// resolution, set to the chosen printer, orientation and colour mode, or to
// a PDF file in the folder of "Printer"/"PDFFolder" (default: Documents);
// the chart page draws on it through a QtSurface.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/printer.h"

class QPrinter;

namespace hv {

class QtCurrentPrinter : public CurrentPrinter {
 public:
  // installed lists the system's printers (the print system's own list when
  // empty); defaultDevice names the system's default printer.
  explicit QtCurrentPrinter(std::function<QStringList()> installed = {},
                            std::function<QString()> defaultDevice = {});

  std::vector<std::string> deviceNames() override;
  std::string DeviceName() override;
  std::string DriverName() override;
  bool selectDevice(std::string_view device) override;
  int Orientation() override { return orientation_; }
  void setOrientation(int code) override;
  std::unique_ptr<PrintJob> startJob(std::string_view documentName) override;

  // Sets printer up for one document on the current printer; for "PDF file"
  // it makes a new, empty file in the PDF folder for the printer to write,
  // and returns its path (empty for a printer). A folder that cannot be made
  // raises 76, one that cannot be written 75; the error's description names
  // the folder, the setting and the system's reason.
  QString configure(QPrinter& printer, std::string_view documentName);

 private:
  bool isPdf();
  QStringList installed();

  std::function<QStringList()> installed_;
  std::function<QString()> defaultDevice_;
  QString device_;  // empty until chosen: the system's default
  int orientation_ = kLandscape;
};

}  // namespace hv
