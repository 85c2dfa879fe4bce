/*
 * Runs a separate program and follows it through an INI file in its working folder. The
 * constructor settles the program path and the folder, start launches the process there, and
 * running asks about the process number that start stored. waitUntil is the polling loop for
 * whatever condition the caller passes, and followLimit supplies a time limit for it. The pause
 * and an optional override of that limit come from one shared timings object.
 */
#include "readers/vandrel_companion.h"

#include <thread>

#include "base/paths.h"
#include "base/text.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/yield.h"

namespace hv {

namespace {
constexpr const char* kSection = "Vandrel";
constexpr double kDefaultTimeoutSeconds = 600;
}  // namespace

CompanionTimings& companionTimings() {
  // One instance, made with the defaults at the first call; a change through the reference affects
  // every later wait.
  static CompanionTimings t;
  return t;
}

VandrelCompanion::VandrelCompanion() {
  folder_ = addSeparator(GetSetting(kSection, "WorkingFolder", programFolder()));
  program_ = GetSetting(kSection, "Program", "");
  if (program_.empty()) program_ = resolveFileOrJoin(programFolder(), "Vandrel.exe");
}

std::string VandrelCompanion::file(std::string_view name) const { return resolveFileOrJoin(folder_, name); }

std::string VandrelCompanion::read(std::string_view section, std::string_view key) const {
  return readIniValue(file("Vandrel.ini"), section, key);
}

// The key is given an empty value, not removed.
void VandrelCompanion::clear(std::string_view section, std::string_view key) const {
  writeIniValue(file("Vandrel.ini"), section, key, "");
}

void VandrelCompanion::start(const std::vector<std::string>& arguments) {
  process_ = startProcess(program_, arguments, folder_);
}

// Before a start process_ is 0, so the answer is false without asking the platform.
bool VandrelCompanion::running() const { return process_ > 0 && processRunning(process_); }

bool VandrelCompanion::waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done,
                                 const std::function<bool()>& abort) const {
  using Clock = std::chrono::steady_clock;
  // The steady clock keeps a change of the system time from stretching or cutting the wait.
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    // Tested before the abort and the limit, so a result already there counts even with a limit of
    // 0, and one arriving during the last pause is still seen.
    if (done()) return true;
    if (abort && abort()) return false;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(companionTimings().pause);
    yieldToEvents();
  }
}

std::chrono::milliseconds VandrelCompanion::followLimit() const {
  if (companionTimings().followLimit.count() > 0) return companionTimings().followLimit;
  double seconds = GetSettingNumber(kSection, "TimeoutSeconds", kDefaultTimeoutSeconds);
  // Written as a negation so that a NaN falls back to the default too, like zero and negative
  // numbers.
  if (!(seconds > 0)) seconds = kDefaultTimeoutSeconds;
  // Multiplied before the cast to keep fractions: 2.5 seconds become 2500 ms.
  return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

bool companionFinished(std::string_view status) { return iequals(trimView(status), "Finished"); }

std::string od40InitFailureText() {
  const std::string nl = "\r\n", dnl = "\r\n\r\n";
  return "The Omega DataManager Version 4 load routines failed to initialize. Ensure that the following"
         " files are in your Windows System directory:" +
         dnl + "     * FMGR.DLL" + nl + "     * LBULTD.DLL" + nl + "     * OR_DATA.DLL" + nl + "     * OR_SHARE.DLL" +
         nl + "     * OR_UNI.DLL" + nl + "     * PKWDCL.DLL" + dnl +
         "Copy the missing files from the OMEGA\\PROG directory to your Windows System directory and try again." +
         dnl +
         "Alternatively, you may have this software look for Omega Tradestation Version 3 data only. Do this by "
         "selecting 'Select TS Version' from the Tools pull down menu.";
}

void ShowOD40InitFailure() { showMessageBox("Warning:", od40InitFailureText()); }

}  // namespace hv
