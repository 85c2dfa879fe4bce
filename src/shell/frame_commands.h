// The frame's menu commands that need no window: the two-digit-year pivot,
// the update-check switch, the help files, and the guided tour's setting
// aside and putting back of the user's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/settings_helpers.h"

namespace hv {

// "Set Y2k Time Slice...": the input box's title and prompt.
extern const char* const kY2kTitle;
std::string y2kPrompt();
// The pivot stored for an answer: nullopt for an empty answer (nothing
// changes); otherwise the leading number, rounded, with a value outside 0 to
// 99 (or no number) giving 0.
std::optional<int> y2kPivotFromAnswer(std::string_view answer);
// Reads "File"/"y2k" (default 30) as the input box's default answer.
int currentY2kPivot();
// Stores the answer's pivot; false when the answer changes nothing.
bool applyY2kAnswer(std::string_view answer);

// "Enable Update Checks": flips MainProperties/"CheckForUpdates" and returns
// the new state (the check mark follows it).
bool toggleUpdateChecks();

// A help file of the program folder and a context in it.
struct HelpTopic {
  std::string file;  // hvhelp.hlp, hvgt.hlp, ...
  int context = 0;   // 0: contents
};
// The guided tour's part (1 to 8): its help file and context.
HelpTopic tourPartTopic(int index);

// The guided tour: a part has been opened and the settings set aside wait
// to be written back (the Open dialog and favourites read it).
inline bool GuidedTourActive = false;

// The sections the tour sets aside, in the order they are written back. The
// factory reset of parts 2 to 8 deletes "NonDecimal", "Ticksize" and the
// recently-opened list too, so those are set aside with them.
inline constexpr const char* kTourSections[] = {"CHTProperties", "File",       "MainProperties", "Printer",
                                                "Tips",          "Indicators", "NonDecimal",     "Ticksize"};

struct TourSavedSettings {
  std::vector<std::pair<std::string, KeyValueTable>> sections;
  bool hadRecentList = false;
  std::string recentList;  // RL.txt's bytes
};
const TourSavedSettings& tourSavedSettings();

// Steps of a tour part that touch the settings: the first part of a tour
// sets the sections (and RL.txt) aside; parts 2 to 8 then reset to factory
// defaults. Sets GuidedTourActive.
void beginTourPart(int index);
// Closing the tour: when one is active, writes every section set aside back
// over the current values (keys made during the tour stay), puts RL.txt
// back as it was (removed when there was none) and clears
// GuidedTourActive. Returns whether a tour was active.
bool endTourSettings();

}  // namespace hv
