// Shared helpers of the shell for settings, the recently-opened list and the
// printer: the factory reset, writing a section back from a key/value table,
// the broker window's placement, the one reading of the printer orientation
// setting, the printer scale from two corners, and the decimal comma of a
// value label.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_box.h"  // ReportPathReadError

namespace hv {

// The sections the factory reset deletes, in the order it deletes them.
// "LoadMultiplier", "frmLoadWindow", the favourites and the ASCII
// definitions are kept.
inline constexpr const char* kResetSections[] = {"CHTProperties", "File",       "MainProperties", "Tips",
                                                 "Indicators",    "NonDecimal", "Printer",        "Ticksize"};

// Deletes the reset sections and RL.txt in the program folder. A section or
// file that is missing, or any failure, is skipped silently.
void DeleteAllSettings();
// DeleteAllSettings, then the "Reset Complete" message. Open windows keep
// what they hold until the program starts again.
void ResetAllDefaults();

// Rows of (key, value) as the settings store lists a section.
using KeyValueTable = std::vector<std::pair<std::string, std::string>>;
// Writes every row into the section, in order. The first failure ends the
// writing silently; the rows after it are not written.
void SaveSettingsArray(std::string_view section, const KeyValueTable& table);

// The broker instructions window as the toolbar closes it. Placement in the
// window system's units (twips), as stored under "MainProperties".
class BrokerWindowHandle {
 public:
  virtual ~BrokerWindowHandle() = default;
  virtual float left() const = 0;
  virtual float top() const = 0;
  virtual float width() const = 0;
  virtual float height() const = 0;
  virtual void close() = 0;
};
// The open broker window registers itself here while it is shown (nullptr
// when none); returns the previous one.
BrokerWindowHandle* setBrokerWindow(BrokerWindowHandle* window);
BrokerWindowHandle* brokerWindow();

// Only while BrokerWindowShown: clears it, stores each of left, top, width
// and height greater than 0 (a value of 0 or less keeps the stored one) and
// closes the window. Failures go to the caller.
void SaveBrokerWindowPosition();


// Printer orientation codes.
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
void SetPrinterScale(Printer& printer, float& x1, float& y1, float& x2, float& y2) {
  try {
    printer.setScaleLeft(x1);
    printer.setScaleTop(y1);
    printer.setScaleWidth(static_cast<float>(x2 - x1));
    printer.setScaleHeight(static_cast<float>(y2 - y1));
  } catch (...) {
  }
}

// Replaces the first "," of the text by "." and returns the text; the
// argument itself is changed too. Only the first comma changes.
std::string CommaToPeriod(std::string& text);

}  // namespace hv
