/*
 * Turns menu answers into stored settings and carries the user's settings through a guided tour.
 * An input box answer passes through y2kPivotFromAnswer before applyY2kAnswer stores it, and
 * currentY2kPivot reads it back. The tour functions work as a pair around one static copy:
 * beginTourPart fills it when a tour starts, endTourSettings writes it back, and GuidedTourActive
 * tells both whether a copy is held.
 */
#include "shell/frame_commands.h"

#include <cmath>
#include <cstdio>

#include "base/paths.h"
#include "base/text.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/startup.h"

namespace hv {

const char* const kY2kTitle = "Year 2000 Time Slice";

std::string y2kPrompt() {
  const std::string dnl = "\r\n\r\n";
  return "Many data feeds use dates that contain a two digit year representation. In such cases, additional "
         "information is needed to determine the century, that is, if the two digit year should be preceeded by 19 "
         "or 20." +
         dnl +
         "Please input a two digit value between 00 and 99 inclusive. If a two digit year is less than this value, "
         "then it will be preceeded by 20, otherwise it will be preceeded by 19." +
         dnl +
         "For example, if you enter a value of 30, then a date such as 01-Jan-25 would be interpreted at "
         "01-Jan-2025, and 01-Jan-35 would be interpreted as 01-Jan-1935.";
}

std::optional<int> y2kPivotFromAnswer(std::string_view answer) {
  if (answer.empty()) return std::nullopt;
  const double v = val(answer);
  if (!std::isfinite(v)) return 0;
  // Rounding comes before the range test, so "99.4" is kept as 99 while "99.6" becomes 100 and
  // gives 0.
  const double r = std::nearbyint(v);
  if (r < 0 || r > 99) return 0;
  return static_cast<int>(r);
}

int currentY2kPivot() {
  const double v = GetSettingNumber("File", "y2k", 30);
  return std::isfinite(v) ? static_cast<int>(std::nearbyint(v)) : 30;
}

bool applyY2kAnswer(std::string_view answer) {
  auto pivot = y2kPivotFromAnswer(answer);
  if (!pivot) return false;
  SaveSetting("File", "y2k", std::to_string(*pivot));
  return true;
}

bool toggleUpdateChecks() {
  const bool on = checkForUpdatesSetting();
  SaveSetting("MainProperties", "CheckForUpdates", on ? "False" : "True");
  return !on;
}

HelpTopic tourPartTopic(int index) {
  static constexpr int kContexts[8] = {1100, 1200, 1100, 1400, 1500, 1600, 1700, 1800};
  if (index < 1 || index > 8) return {"hvgt.hlp", 0};
  // Part 3 has the same context number as part 1, 1100, but in the other help file, so file and
  // number must be chosen together.
  return {index == 3 ? "hvgt2.hlp" : "hvgt.hlp", kContexts[index - 1]};
}

namespace {
TourSavedSettings& saved() {
  static TourSavedSettings s;
  return s;
}

std::string recentListPath() {
  if (programFolder().empty()) return {};
  return resolveFileOrJoin(programFolder(), "RL.txt");
}
}  // namespace

const TourSavedSettings& tourSavedSettings() { return saved(); }

void beginTourPart(int index) {
  // Later parts of a running tour skip the copy: the store may by then hold factory defaults, and
  // copying those would lose the user's own settings.
  if (!GuidedTourActive) {
    TourSavedSettings s;
    for (const char* section : kTourSections) s.sections.emplace_back(section, settings().allKeys(section));
    const std::string rl = recentListPath();
    if (!rl.empty() && fileExists(rl)) {
      s.recentList = readWholeFile(rl);
      // Tells an empty list file, which is written back empty, from no file at all, which
      // endTourSettings answers by removing any list made meanwhile.
      s.hadRecentList = true;
    }
    saved() = std::move(s);
  }
  // Set aside first: a failure above leaves the user's settings untouched.
  GuidedTourActive = true;
  if (index > 1) DeleteAllSettings();
}

bool endTourSettings() {
  if (!GuidedTourActive) return false;
  TourSavedSettings& s = saved();
  for (const auto& [section, table] : s.sections) SaveSettingsArray(section, table);
  const std::string rl = recentListPath();
  if (!rl.empty()) {
    if (s.hadRecentList)
      replaceFileContents(rl, s.recentList);
    else if (fileExists(rl))
      std::remove(rl.c_str());
  }
  // Cleared only after the write-back, so an exception from the file steps leaves the copy and the
  // flag in place for another call.
  GuidedTourActive = false;
  s = {};
  return true;
}

}  // namespace hv
