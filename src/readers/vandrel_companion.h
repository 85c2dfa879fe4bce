// The companion program that reads Omega DataManager 4.0 data for us. It is
// not part of this program: we start it with an argument list, follow its
// progress through the keys of its INI file "Vandrel.ini", and read the
// text file it writes. While it works its process runs; that is how we tell
// that it is still there.
//
// Where it lives (settings section "Vandrel"):
//   "Program"        the companion's path; default "Vandrel.exe" in the
//                    program folder (name matched without regard to case)
//   "WorkingFolder"  the folder it runs in and where "Vandrel.ini" and its
//                    output files are; default the program folder
//   "TimeoutSeconds" the longest we follow it once it announced its count;
//                    default 600
// Folder and symbol go to it as arguments of their own, never inside a
// command text, so no name can change what runs.
//
// Every wait polls with a short pause (50 ms) and yields to the event loop
// after each look; it ends as soon as what it waits for is there, at its
// time limit, or when the caller's abort test answers true.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

struct CompanionTimings {
  std::chrono::milliseconds pause{50};
  // Until the companion first writes its status.
  std::chrono::milliseconds startWait{1000};
  // Until it announces how many entries it will write.
  std::chrono::milliseconds entriesWait{10000};
  // Following it to the end; 0 = from the setting "TimeoutSeconds".
  std::chrono::milliseconds followLimit{0};
};
// The timings every companion run uses (tests shorten them).
CompanionTimings& companionTimings();

class VandrelCompanion {
 public:
  // Reads the settings above.
  VandrelCompanion();

  const std::string& program() const { return program_; }
  const std::string& workingFolder() const { return folder_; }
  // A file of the working folder (name matched without regard to case).
  std::string file(std::string_view name) const;

  // "Vandrel.ini" keys, reread at every call.
  std::string read(std::string_view section, std::string_view key) const;
  void clear(std::string_view section, std::string_view key) const;

  // Starts the companion. Error 53 when it is not there, 75 when it cannot
  // be started.
  void start(const std::vector<std::string>& arguments);
  // True while the started companion runs.
  bool running() const;

  // Polls done() every pause, yielding after each look, until it answers
  // true (result true), the limit passes or abort() answers true (false).
  bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done,
                 const std::function<bool()>& abort = {}) const;
  // The follow-up limit in force.
  std::chrono::milliseconds followLimit() const;

 private:
  std::string program_;
  std::string folder_;
  int64_t process_ = 0;
};

// True when a "Status" value says the companion has finished.
bool companionFinished(std::string_view status);

// The warning shown when the companion cannot be used ("Warning:").
void ShowOD40InitFailure();
std::string od40InitFailureText();

}  // namespace hv
