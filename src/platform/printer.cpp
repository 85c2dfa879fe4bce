#include "platform/printer.h"

#include "base/dates.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

namespace {
CurrentPrinter*& printerSlot() {
  static CurrentPrinter* printer = nullptr;
  return printer;
}
}  // namespace

void loadColorPrinting() { ColorPrinting = iequals(GetSetting("MainProperties", "ColorPrinter", "False"), "True"); }

int printerOrientationSetting() {
  return iequals(GetSetting("Printer", "Orientation", "Landscape"), "Portrait") ? kPortrait : kLandscape;
}

CurrentPrinter& currentPrinter() {
  CurrentPrinter* p = printerSlot();
  if (!p) raise(err::PrinterError);
  return *p;
}

CurrentPrinter* installCurrentPrinter(CurrentPrinter* printer) {
  CurrentPrinter* old = printerSlot();
  printerSlot() = printer;
  return old;
}

std::string printerReportLines() {
  std::string device, driver;
  // The report is made while handling a failure: a printer that cannot
  // even name itself leaves the names empty.
  try {
    device = currentPrinter().DeviceName();
    driver = currentPrinter().DriverName();
  } catch (...) {
  }
  return "\r\nPrinter Device: " + device + "\r\nPrinter Driver: " + driver + "\r\nColor Option: " +
         (ColorPrinting ? "ON" : "OFF");
}

std::string pdfFileName(std::string_view documentName, double dateTime) {
  std::string name = trim(std::string(documentName));
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) c = '_';
  }
  if (name.empty()) name = "Chart";
  return name + " " + formatDateTime(dateTime, "yyyy-mm-dd hhnnss") + ".pdf";
}

}  // namespace hv
