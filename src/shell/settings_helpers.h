// Shared helpers of the shell for settings and the recently-opened list:
// the factory reset, writing a section back from a key/value table, the
// broker window's placement, and the decimal comma of a value label. (The
// printer's orientation and scale helpers are platform/printer.h's.)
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

// Replaces the first "," of the text by "." and returns the text; the
// argument itself is changed too. Only the first comma changes.
std::string CommaToPeriod(std::string& text);

}  // namespace hv
