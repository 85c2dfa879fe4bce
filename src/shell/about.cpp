/*
 * Supplies the texts of an About box and chooses the command that shows system information.
 * findSysInfoCommand takes a configured program first, with its argument text cut up by
 * splitArguments, and otherwise tries a fixed list of names. It starts nothing itself: the caller
 * gets a path and arguments, or nullopt.
 */
#include "shell/about.h"

#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

namespace {
// Stored with "|" between the lines, as the box has always kept it.
constexpr const char* kContact =
    "Kestrova Software|Telephone: +1 (555) 010-4400|Fax: +1 (555) 010-4401|E-mail: info@kestrova.com|"
    "Web: www.kestrova.com|Technical support: support@kestrova.com|Charts and method: the Kestrova Selbrook team";
}  // namespace

std::string aboutContactText() {
  std::string t;
  for (const char* p = kContact; *p; ++p) {
    if (*p == '|') t += kNewLine;
    else t += *p;
  }
  return t;
}

std::string aboutDisclaimer() {
  return "Warning: this computer program is protected by copyright law. Unauthorised reproduction or "
         "distribution of this program, or any portion of it, may result in civil and criminal penalties.";
}

std::vector<std::string> splitArguments(const std::string& text) {
  std::vector<std::string> args;
  std::string cur;
  // have records that an argument has begun, which an empty cur cannot tell: -a "b c" "" gives
  // three arguments, the last one empty.
  bool inQuotes = false, have = false;
  for (char c : text) {
    if (c == '"') {
      inQuotes = !inQuotes;
      have = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      if (have) args.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  // The last argument has no blank after it to end it; an unclosed quote runs to the end of the
  // text.
  if (have) args.push_back(cur);
  return args;
}

std::optional<ProgramCommand> findSysInfoCommand(const std::function<std::string(const std::string&)>& findProgram) {
  // A setting of blanks alone counts as not configured.
  const std::string configured = trim(GetSetting("SystemInfo", "Program", ""));
  if (!configured.empty()) {
    // A configured program that is not there is unavailable: another
    // program is never started in its place.
    const std::string path = findProgram(configured);
    if (path.empty()) return std::nullopt;
    return ProgramCommand{path, splitArguments(GetSetting("SystemInfo", "Arguments", ""))};
  }
  // The order is the preference: the first one found wins and gets no arguments.
  for (const char* candidate : {"hardinfo2", "hardinfo", "gnome-system-monitor", "plasma-systemmonitor"}) {
    const std::string path = findProgram(candidate);
    if (!path.empty()) return ProgramCommand{path, {}};
  }
  return std::nullopt;
}

}  // namespace hv
