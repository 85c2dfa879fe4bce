// The Open dialog's load options without their controls: how much of each
// security to load, the period its bars are compressed into, how many bars
// a new chart shows first. The texts are the text boxes as the user left
// them; numbers are read from them when needed (the number a text begins
// with, 0 for none). Kept in settings section "File".
#pragma once

#include <string>

#include "base/dates.h"
#include "base/load_request.h"
#include "opendialog/security_grid.h"

namespace hv {

namespace loadoption {
inline constexpr int None = -1;
inline constexpr int AllData = 0;   // "Load all data"
inline constexpr int LastBars = 1;  // "Load" N bars
inline constexpr int DateRange = 2; // "Load from" start "to" end
}  // namespace loadoption

struct LoadOptions {
  int option = loadoption::LastBars;
  std::string loadPeriods = "300";
  std::string displayPeriods = "140";
  bool displayChecked = true;
  DateTime startDate = 0;
  DateTime endDate = 0;
  std::string numberOfPeriods = "1";
  int compression = 2;  // position in the period list, -1 for none
  int dataSource = 0;
  bool operator==(const LoadOptions&) const = default;
};

// The period list's captions (each ends in a blank) and their period codes.
inline constexpr int kCompressionCount = 7;
extern const char* const kCompressionCaptions[kCompressionCount];
extern const char* const kCompressionCodes[kCompressionCount];

// The text of a number as the count boxes show it ("12.5", "300").
std::string countText(double v);
// Leaving a count box: the text becomes its number, raised to the minimum.
std::string normaliseCount(const std::string& text, double minimum);
// The spin buttons: down stops at the floor (at or below it gives the floor
// itself); up adds one; there is no upper limit.
std::string spinDownToFloor(const std::string& text, double floor);
std::string spinUp(const std::string& text);
// The periods box's down spin: one less while above 1, else unchanged.
std::string spinDownPeriods(const std::string& text);

// True when loading may go on; under "Load from" a start after the end
// shows the "Load Error:" message and answers false.
bool ValidateLoadDates(const LoadOptions& options);

// The options as the dialog's load restores them (defaults for missing
// keys; the dates default to a year back and now).
LoadOptions restoreLoadOptions();
// Writes "DrivePath", "DirPath" and the options' keys, each write on its
// own; "LoadOption" only when an option is selected. The close of the
// dialog leaves out "Compression", "DataSource" and "LoadOption".
void SaveLoadOptions(const LoadOptions& options, const std::string& drivePath, const std::string& dirPath);
void saveOptionsOnClose(const LoadOptions& options, const std::string& drivePath, const std::string& dirPath);

// Fills the full-form request from a grid row and the options; elements
// that the options leave open keep what an earlier row put there.
void fillLoadRequest(LoadRequest& request, const GridRow& row, const LoadOptions& options);

}  // namespace hv
