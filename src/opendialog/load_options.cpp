/*
 * Carries the load choices between the settings store, the count boxes and a load request.
 * Restoring checks the stored numbers and dates and falls back where one is unusable; saving goes
 * key by key, so one failed write does not stop the rest. Counts stay text until fillLoadRequest
 * turns them into numbers. That request may be reused from row to row, so the elements it leaves
 * alone matter as much as those it sets.
 */
#include "opendialog/load_options.h"

#include "base/text.h"
#include "base/variant.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace hv {

const char* const kCompressionCaptions[kCompressionCount] = {
    "Tick (N) ", "Minute (M) ", "Daily (D) ", "Weekly (W) ", "Monthly (M) ", "Quarterly (Q) ", "Yearly (Y) "};
// Runs parallel to the captions: one index serves both and is what the settings keep, so
// reordering the lists would change what a saved choice means.
const char* const kCompressionCodes[kCompressionCount] = {"n", "h", "d", "w", "m", "q", "yyyy"};

namespace {

constexpr const char* kSection = "File";

// Each option write on its own: one that fails is passed over.
void saveQuietly(const char* key, const std::string& value) {
  try {
    SaveSetting(kSection, key, value);
  } catch (...) {
  }
}

// "dd-mmm-yyyy": a slash date would read back with day and month swapped
// when both are 12 or less.
std::string dateText(DateTime d) { return formatDate(d); }

DateTime readDate(const char* key, DateTime def) {
  const std::string text = GetSetting(kSection, key, "");
  // An empty text stands for no stored date; a text that CDate refuses ends at the same default.
  try {
    if (!text.empty()) return CDate(Variant(text));
  } catch (...) {
  }
  return def;
}

int readInt(const char* key, int def) {
  const double v = GetSettingNumber(kSection, key, def);
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. NaN fails the comparisons and gives the default. A fraction is cut toward zero, so
  // 2.9 gives 2.
  return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : def;
}

void saveCommon(const LoadOptions& o, const std::string& drivePath, const std::string& dirPath) {
  saveQuietly("DrivePath", drivePath);
  saveQuietly("DirPath", dirPath);
  saveQuietly("LoadPeriods", o.loadPeriods);
  saveQuietly("DisplayPeriodsCHK", o.displayChecked ? "1" : "0");
  saveQuietly("DisplayPeriods", o.displayPeriods);
  saveQuietly("StartLoadDate", dateText(o.startDate));
  saveQuietly("EndLoadDate", dateText(o.endDate));
  saveQuietly("NumberofPeriods", o.numberOfPeriods);
}

}  // namespace

std::string countText(double v) { return formatGeneral(v); }

std::string normaliseCount(const std::string& text, double minimum) {
  const double v = val(text);
  // With a minimum of 1, "0" becomes "1" and "12 bars" becomes "12"; text with no number counts as
  // 0.
  return v < minimum ? countText(minimum) : countText(v);
}

std::string spinDownToFloor(const std::string& text, double floor) {
  const double v = val(text);
  // With a floor of 1, "3" gives "2", while "1" and "0" both give "1".
  return v <= floor ? countText(floor) : countText(v - 1);
}

std::string spinUp(const std::string& text) { return countText(val(text) + 1); }

std::string spinDownPeriods(const std::string& text) {
  const double v = val(text);
  // Hands back the text itself, not its number, so at 1 or below even a text without a number
  // stays as typed.
  return v > 1 ? countText(v - 1) : text;
}

bool ValidateLoadDates(const LoadOptions& options) {
  try {
    // The dates count only under DateRange, and a start equal to the end passes.
    if (options.option == loadoption::DateRange && options.startDate > options.endDate) {
      showMessageBox("Load Error:",
                     "You have selected a start load date that it beyond the end load date. Please correct the "
                     "start and load date selections and try again.");
      return false;
    }
  } catch (...) {
  }
  return true;
}

LoadOptions restoreLoadOptions() {
  LoadOptions o;
  o.loadPeriods = GetSetting(kSection, "LoadPeriods", "300");
  o.displayPeriods = GetSetting(kSection, "DisplayPeriods", "140");
  o.displayChecked = readInt("DisplayPeriodsCHK", 1) != 0;
  o.startDate = readDate("StartLoadDate", dateAdd("yyyy", -1, now()));
  o.endDate = readDate("EndLoadDate", now());
  const int option = readInt("LoadOption", 1);
  // A missing key gives option 1, but a stored number outside 0 to 2 selects nothing, and
  // fillLoadRequest then leaves the bar count and dates alone.
  o.option = option >= 0 && option <= 2 ? option : loadoption::None;
  o.numberOfPeriods = GetSetting(kSection, "NumberofPeriods", "1");
  const int compression = readInt("Compression", 2);
  o.compression = compression >= 0 && compression < kCompressionCount ? compression : -1;
  // Yields just 0 or -1: any stored number other than 0 becomes -1.
  o.dataSource = readInt("DataSource", 0) == 0 ? 0 : -1;
  return o;
}

void SaveLoadOptions(const LoadOptions& o, const std::string& drivePath, const std::string& dirPath) {
  saveCommon(o, drivePath, dirPath);
  // With nothing selected the key is not written, so the earlier stored choice comes back at the
  // next restore. The load option below follows the same rule.
  if (o.compression >= 0) saveQuietly("Compression", std::to_string(o.compression));
  saveQuietly("DataSource", std::to_string(o.dataSource));
  if (o.option >= 0) saveQuietly("LoadOption", std::to_string(o.option));
}

void saveOptionsOnClose(const LoadOptions& o, const std::string& drivePath, const std::string& dirPath) {
  saveCommon(o, drivePath, dirPath);
}

void fillLoadRequest(LoadRequest& request, const GridRow& row, const LoadOptions& o) {
  auto cell = [&](int c) { return trim(row[static_cast<size_t>(c)]); };
  const std::string format = cell(gridcol::Format);
  request[lr::DataSource] = format;
  request[lr::ListText1] = val(cell(gridcol::RL));
  request[lr::ListText2] = cell(gridcol::E);
  request[lr::SecurityName] = cell(gridcol::Security);
  request[lr::Symbol] = cell(gridcol::Symbol);
  request[lr::FileName] = cell(gridcol::FileName);
  request[lr::Folder] = cell(gridcol::FilePath);
  request[lr::Expiry] = cell(gridcol::Expiry);
  // This period lasts only while no compression is selected: the assignment near the end
  // overwrites it, so the two must stay in this order.
  if (iequals(format, "TSL")) request[lr::Period] = cell(gridcol::Type);
  switch (o.option) {
    case loadoption::AllData:
      // Zero bars with an empty first date sets no limit at the start; both are written out
      // because an earlier row may have left other values here.
      request[lr::BarsToLoad] = int16_t{0};
      request[lr::FirstDate] = Variant();
      request[lr::LastDate] =
          iequals(format, "AIQ") ? formatDateTime(today(), "dd mmmm yyyy") : cell(gridcol::EndDate);
      break;
    case loadoption::LastBars:
      request[lr::BarsToLoad] = val(o.loadPeriods);
      request[lr::FirstDate] = Variant();
      request[lr::LastDate] = cell(gridcol::EndDate);
      break;
    case loadoption::DateRange:
      request[lr::BarsToLoad] = int16_t{0};
      request[lr::FirstDate] = Variant::fromDate(o.startDate);
      request[lr::LastDate] = Variant::fromDate(o.endDate);
      break;
    default:
      break;  // no option selected: 7 to 9 stay as they were
  }
  request[lr::BarsShownFirst] = o.displayChecked ? Variant(val(o.displayPeriods)) : Variant(int16_t{0});
  if (o.compression >= 0 && o.compression < kCompressionCount) request[lr::Period] = kCompressionCodes[o.compression];
  request[lr::PeriodsPerBar] = val(o.numberOfPeriods);
}

}  // namespace hv
