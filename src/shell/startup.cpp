/*
 * Brings the program up behind its splash window. Form_Load runs the steps in a fixed order, each
 * inside its own guarded call, so an error in one step does not stop the next; an error in
 * Form_Load's own host calls ends the start-up instead. Steps reach the windows through host_ and
 * the subsystems through the shellServices() hooks, which must be installed beforehand to take
 * part. What the steps find is left in process-wide values such as CollectorLinked.
 */
#include "shell/startup.h"

#include "base/paths.h"
#include "base/text.h"
#include "chart/chart_document.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/error_reporting.h"
#include "shell/first_run_marker.h"
#include "shell/globals.h"
#include "shell/settings_helpers.h"
#include "shell/shell_services.h"

namespace hv {

const std::string& DoubleNewLine() {
  static const std::string s = "\r\n\r\n";
  return s;
}

bool checkForUpdatesSetting() {
  // Anything but a clear false leaves the checks on.
  const std::string v = trim(GetSetting("MainProperties", "CheckForUpdates", "True"));
  // " FALSE " and "0" turn the checks off; an empty text or "no" leaves them on.
  return !(iequals(v, "False") || v == "0");
}

bool StartupSequence::Form_Load() {
  bool mainShown = true;
  const bool completed = guarded("frmSplash: Form_Load", [&] {
    host_.installExceptionHandler();
    host_.setSplashBusy(true);
    NewLine = "\r\n";
    (void)DoubleNewLine();
    // Runs before the labels are assigned, since privAssignLabels replaces the "Checking for
    // updates..." text with "Initializing...".
    privCheckForUpdates();
    privAssignLabels();
    mainShown = host_.showMain();
    // This return still counts as completed, so Form_Load gives false without unloading the splash
    // window: the program has already ended in showMain.
    if (!mainShown) return;
    host_.showSplash();
    privCheckRealTime();
    privCheckTc2000v4();
    privCheckQCollector();
    host_.yieldOnce();
    privCheckInitFile();
    privStartProgram();
  });
  if (!completed) {
    // The load handler itself failed: unloading the splash window closes
    // every window, so the program ends after the error dialog.
    host_.unloadSplash();
    return false;
  }
  return mainShown;
}

void StartupSequence::privCheckForUpdates() {
  guarded("frmSplash: privCheckForUpdates", [&] {
    if (!checkForUpdatesSetting()) return;
    host_.setSplashLabel(SplashLabel::Warning, "Checking for updates...");
    // The check runs within this same call, before the event loop gets a turn, so the new text has
    // to be painted now to be seen during it.
    host_.repaintSplashStatus();
    if (shellServices().startupVersionCheck) shellServices().startupVersionCheck();
  });
}

void StartupSequence::privAssignLabels() {
  guarded("frmSplash: privAssignLabels", [&] {
    host_.setSplashLabel(SplashLabel::ProductName, kProductTitle);
    host_.setSplashLabel(SplashLabel::ProductName2, kProductName2);
    host_.setSplashLabel(SplashLabel::Warning, "Initializing...");
    host_.hideSplashPicturePanel();
    const std::string picture = programFile("hvtheme.gif");
    // Comes last because a file that is no picture raises an error, which ends this step; by then
    // the labels are set.
    if (fileExists(picture)) host_.loadSplashPicture(picture);
  });
}

void StartupSequence::privCheckRealTime() {
  guarded("frmSplash: privCheckRealTime", [&] {
    RealTimeEnabled = true;
    host_.setMainCaption(std::string(kProductTitle) + " - REALTIME");
  });
}

void StartupSequence::privCheckTc2000v4() {
  guarded("frmSplash: privCheckTc2000v4", [&] {
    auto& start = shellServices().startTC2000Object;
    // The hook fills version and revision through references, so the label can be built only after
    // it returns: 0 and 12 give "TC2000 v4.0.12 Ready". An empty hook counts as not started.
    const bool started = start && start(TC2000Version(), TC2000Revision());
    TC2000v4Available() = started;
    if (started) {
      host_.setSplashLabel(SplashLabel::TC2000, "TC2000 v4." + std::to_string(TC2000Version()) + "." +
                                                    std::to_string(TC2000Revision()) + " Ready");
    }
  });
}

void StartupSequence::privCheckQCollector() {
  guarded("frmSplash: privCheckQCollector", [&] {
    auto& link = shellServices().linkCollector;
    const bool linked = link && link();
    CollectorLinked = linked;
    if (linked) host_.setSplashLabel(SplashLabel::QCollector, "QCollector Ready");
  });
}

void StartupSequence::privCheckInitFile() {
  guarded("frmSplash: privCheckInitFile", [&] {
    const std::string marker = programFile("HVinit.txt");
    if (readFirstRunMarker(marker) == kFirstRunAsked) return;
    if (showMessageBox("Confirm", kFirstRunQuestion, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
      DeleteAllSettings();
    // Written after either answer, so a No is not asked again. An error before this point leaves
    // the marker unwritten, and the question returns at the next start.
    writeFirstRunMarker(marker);
  });
}

void StartupSequence::privStartProgram() {
  guarded("frmSplash: privStartProgram", [&] {
    host_.setSplashBusy(false);
    host_.setScreenPointerDefault();
    host_.hideSplash();
    // The tip is modal, so the Open dialog waits until it is closed. After a factory reset the
    // "Tips" section is gone and the default of 1 shows the tip.
    if (GetSettingNumber("Tips", "Show Tips at Startup", 1) == 1) host_.showTipOfDay();
    if (shellServices().openOpenDialog) shellServices().openOpenDialog();
  });
}

}  // namespace hv
