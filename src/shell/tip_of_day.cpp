/*
 * Keeps a numbered list of tips from a text file and remembers between runs which was shown last.
 * Loading turns the bytes into UTF-8, splits them into lines and then steps the stored number on,
 * so a successful load already points at the tip to show. Numbers count from 1 and become vector
 * indexes only when the text is fetched.
 */
#include "shell/tip_of_day.h"

#include <cmath>

#include "base/paths.h"
#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

constexpr const char* kSection = "Tips";

// Checks lead and continuation bytes. A Windows-1252 0xE9 followed by a space fails: 0xE9
// announces three bytes, and the space is no continuation byte.
bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string missingTipsText() {
  const std::string nl = kNewLine;
  return "That the HVTipOfDay.txt file was not found? " + nl + nl +
         "Create a text file named HVTipOfDay.txt using NotePad with 1 tip per line. "
         "Then place it in the same directory as the application. ";
}

bool showTipsAtStartup() { return GetSettingNumber(kSection, "Show Tips at Startup", 1) != 0; }
void setShowTipsAtStartup(bool on) { SaveSetting(kSection, "Show Tips at Startup", on ? "1" : "0"); }

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      pending = false;
      // CRLF is one line end: "a\r\nb" gives two lines, while "a\n\nb" gives three, the middle one
      // empty.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(std::move(line));
  return lines;
}

bool TipList::LoadTips(const std::string& path) {
  if (path.empty() || !fileExists(path)) return false;
  std::string bytes = readWholeFile(path);
  // The byte order mark would otherwise become part of the first tip.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
  if (!validUtf8(bytes)) bytes = cp1252ToUtf8(bytes);
  for (auto& line : splitLines(bytes)) tips_.push_back(std::move(line));
  NextTip();
  return true;
}

void TipList::NextTip() {
  const double stored = GetSettingNumber(kSection, "CurrentTip", 0);
  // A stored number outside the list (the file was shortened, or the value
  // was edited by hand) starts again at the first tip.
  const double next = std::isfinite(stored) ? std::round(stored) + 1 : 1;
  // The range is checked as a double, so a huge number never reaches the cast. With 5 tips, a
  // stored 5 becomes 6 and wraps to 1. An empty list also gives 1, which currentTip() answers with
  // nullopt.
  current_ = next < 1 || next > static_cast<double>(tips_.size()) ? 1 : static_cast<int>(next);
  SaveSetting(kSection, "CurrentTip", std::to_string(current_));
}

std::optional<std::string> TipList::currentTip() const {
  if (tips_.empty() || current_ < 1 || current_ > static_cast<int>(tips_.size())) return std::nullopt;
  return tips_[static_cast<size_t>(current_ - 1)];
}

}  // namespace hv
