// The version check: what the version file says, how its version compares
// with ours, and the messages of the three outcomes. The download and the
// XML reading are the window side's (shell/ui/version_check.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The program's own version as the check reports it.
inline constexpr const char* kProgramVersion = "1.99.1";

// The version file's root element webvercheck: its attributes and its text.
struct VersionFile {
  std::string version;
  std::string downloadURL;
  std::string abstract;
  std::string customData;
};

// Failure codes of a check.
inline constexpr int kUpdateFileNotFound = -1;
inline constexpr int kUpdateNoConnection = -2;
inline constexpr int kUpdateNoParser = -3;
inline constexpr int kUpdateBadXml = -4;
inline constexpr int kUpdateNoVersion = -5;

enum class UpdateOutcome { Available, Unavailable, Error };
struct UpdateResult {
  UpdateOutcome outcome = UpdateOutcome::Error;
  int errorCode = 0;
  // Available: the file's values; a download address that is not http or
  // https is dropped.
  VersionFile file;
};

// The version file's address: http://<host>/webvrchk/vercheck.xml, the host
// from MainProperties/"UpdateServer".
std::string versionFileUrl();
// Compares dot-separated versions number by number (a missing number is
// 0): negative, 0 or positive. Nullopt when either holds no number.
std::optional<int> compareVersions(std::string_view a, std::string_view b);
// Only http and https addresses are ever opened.
bool isOpenableDownloadUrl(std::string_view url);
// The outcome of a version file read without error.
UpdateResult evaluateVersionFile(const VersionFile& file, std::string_view ourVersion = kProgramVersion);

// The messages of a check started from the menu.
inline constexpr const char* kUpdateResultsTitle = "Check for Update results...";
std::string updateAvailableMessage(const VersionFile& file, std::string_view ourVersion = kProgramVersion);
std::string updateUnavailableMessage(std::string_view ourVersion = kProgramVersion);
// Nullopt for a code that shows nothing.
std::optional<std::string> updateErrorMessage(int code);

}  // namespace hv
