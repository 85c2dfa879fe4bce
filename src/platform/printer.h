// The program's one current printer: the installed printer that pages go
// to, its orientation and the colour option, shared by the frame's toolbar
// print, the print set-up dialog, the printed chart page and the broker
// window's print. The program installs the Qt printer (platform/qt/
// qt_printer.h); tests install a fake whose pages are recording surfaces.
//
// The device list always ends with "PDF file", so that a system without a
// printer still prints: that device writes each document as
// "<document> <yyyy-mm-dd hhmmss>.pdf" into the folder of the setting
// "Printer"/"PDFFolder" (read at each print; default: the user's Documents
// folder), without asking for a file name. A folder that cannot be made
// (76) or written (75) fails the print; the error's description names the
// folder, the setting and the system's reason.
//
// Errors of the printer itself are run-time errors 482 (printer error),
// 483 and 484 (driver and printer information).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class PageSurface;

// Print in colour: printing takes the colours of the chart's settings only
// while this is on, and prints black otherwise. Loaded from the setting
// "MainProperties"/"ColorPrinter" at start-up and by the chart's print
// command; changed by the print set-up dialog's colour box.
inline bool ColorPrinting = false;
// ColorPrinting := the setting "MainProperties"/"ColorPrinter" (default
// "False") equals "True" in any letter case.
void loadColorPrinting();

// Orientation codes.
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
// The one reading of "Printer"/"Orientation" (default "Landscape"):
// "Portrait" in any letter case is portrait, any other text landscape.
// Every caller that sets up a printer takes the orientation from here.
int printerOrientationSetting();

// Sets the printer's orientation from the setting. Printer is anything with
// setOrientation(int code); its failures go to the caller.
template <typename Printer>
void ApplyPrinterOrientation(Printer& printer) {
  printer.setOrientation(printerOrientationSetting());
}

// Gives the printer the user scale whose top-left corner is (x1, y1) and
// whose size is (x2 - x1) by (y2 - y1), set as left, top, width and height in
// that order. The first failure ends it silently. Printer is anything with
// setScaleLeft/Top/Width/Height(double), such as a drawing surface.
template <typename Printer>
void SetPrinterScale(Printer& printer, float x1, float y1, float x2, float y2) {
  try {
    printer.setScaleLeft(x1);
    printer.setScaleTop(y1);
    printer.setScaleWidth(static_cast<float>(x2 - x1));
    printer.setScaleHeight(static_cast<float>(y2 - y1));
  } catch (...) {
  }
}

// The last device of every list.
inline constexpr const char* kPdfFileDevice = "PDF file";

// One document on the current printer: a page surface that starts the
// document when first drawn on, and its end.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual PageSurface& page() = 0;
  // Ends the document as drawn: the pages go to the printer, or the PDF
  // file is complete. A failure raises 482.
  virtual void end() = 0;
  // Abandons the document: nothing is printed, a partial PDF file is
  // removed. Never throws.
  virtual void abandon() = 0;
};

class CurrentPrinter {
 public:
  virtual ~CurrentPrinter() = default;
  // The installed printers' device names in the system's order, "PDF file"
  // last.
  virtual std::vector<std::string> deviceNames() = 0;
  // The current printer's device and driver names.
  virtual std::string DeviceName() = 0;
  virtual std::string DriverName() = 0;
  // Makes the first installed printer named device current: a name equal
  // as written first, else one equal in any letter case. False when none
  // matches; the current printer then stays.
  virtual bool selectDevice(std::string_view device) = 0;
  // 1 portrait, 2 landscape; any other code raises 380.
  virtual int Orientation() = 0;
  virtual void setOrientation(int code) = 0;
  // Starts a document named documentName (a PDF file's name begins with
  // it) on the current printer, in its orientation and colour option.
  virtual std::unique_ptr<PrintJob> startJob(std::string_view documentName) = 0;
};

// The program's printer; raises 482 when none is installed.
CurrentPrinter& currentPrinter();
// Installs the program's printer (nullptr: none); returns the one before.
CurrentPrinter* installCurrentPrinter(CurrentPrinter* printer);

// The lines a report of a printer error adds: "Printer Device: <device>",
// "Printer Driver: <driver>", "Color Option: ON" or "OFF", each after a
// line break. Names that cannot be read are left empty.
std::string printerReportLines();

// The file name of a document printed to "PDF file": the document name,
// a blank and the time as "yyyy-mm-dd hhmmss", then ".pdf". Characters
// that would leave the folder or that file names cannot hold (slashes,
// backslashes, colons, control characters) become "_", and an empty name
// becomes "Chart".
std::string pdfFileName(std::string_view documentName, double dateTime);

}  // namespace hv
