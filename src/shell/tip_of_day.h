// The tips of the tip-of-the-day window: HVTipOfDay.txt in the program
// folder, one tip a line (empty lines are tips too), numbered from 1. The
// position survives in the settings: section "Tips", key "CurrentTip" (the
// tip last shown) and "Show Tips at Startup" ("1" or "0").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hv {

// The text shown in place of a tip when the tips file is missing.
std::string missingTipsText();

bool showTipsAtStartup();
void setShowTipsAtStartup(bool on);

class TipList {
 public:
  // Reads the file (UTF-8, or Windows-1252 when it is not valid UTF-8;
  // CRLF, LF or CR line ends) and moves on to the next tip. False, and
  // nothing stored, when the path is empty or no file is there.
  bool LoadTips(const std::string& path);
  // Moves "CurrentTip" one on, wrapping to 1 after the last tip (and from
  // any stored number outside the list), stores it.
  void NextTip();
  // The current tip's text; nullopt when the list is empty.
  std::optional<std::string> currentTip() const;
  int current() const { return current_; }
  const std::vector<std::string>& tips() const { return tips_; }

 private:
  std::vector<std::string> tips_;
  int current_ = 0;
};

// Splits text into lines at CRLF, LF or CR; a final line end does not start
// another line.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace hv
