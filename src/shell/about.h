// What the About box shows and the program its "System Info..." button
// starts. The system-information program is a setting of ours: section
// "SystemInfo", key "Program" (a program name or full path) and key
// "Arguments" (its arguments, separated by blanks, "double quotes" around
// an argument holding blanks). Without a setting the first of the usual
// desktop system-information programs found on the search path serves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv {

inline constexpr const char* kVersionText = "1.99.1";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// The maker's contact text, one item a line ("|" in the stored form).
std::string aboutContactText();
std::string aboutDisclaimer();

struct ProgramCommand {
  std::string program;             // as found: a full path
  std::vector<std::string> arguments;
};

// Splits an argument text: blanks separate, double quotes group (never a
// shell: no variables, no redirection).
std::vector<std::string> splitArguments(const std::string& text);

// The system-information program to start, or nullopt when there is none.
// findProgram maps a name or path to the full path of an executable file,
// or "" when there is none.
std::optional<ProgramCommand> findSysInfoCommand(const std::function<std::string(const std::string&)>& findProgram);

}  // namespace hv
