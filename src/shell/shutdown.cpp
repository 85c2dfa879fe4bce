#include "shell/shutdown.h"

#include "platform/settings_store.h"
#include "platform/error_reporting.h"
#include "shell/globals.h"
#include "shell/shell_services.h"

namespace hv {

namespace {
bool& started() {
  static bool s = false;
  return s;
}

void callHook(const std::function<void()>& hook) {
  if (hook) hook();
}
}  // namespace

bool shutdownInProgress() { return started(); }
void resetShutdownForTests() { started() = false; }

bool runShutdown(ShutdownHost& host) {
  if (started()) return false;
  started() = true;
  ShellServices& services = shellServices();
  // Every step runs even when one before it failed: a failure is reported
  // and the program still ends, with the placement saved.
  auto step = [](auto&& f) { guarded("Mainform: MDIForm_Unload", f); };
  step([&] { callHook(services.unregisterCollector); });
  step([&] { callHook(services.destroyMessageWindow); });
  step([&] { saveFramePlacement(host.currentPlacement(), CrossHairMode, ZoomBoxMode); });
  step([&] { callHook(services.unloadDataWindow); });
  step([&] { host.unloadAllForms("Main"); });
  // The tour's write-back comes after the charts have saved their own
  // settings as they closed, so the user's settings are the last written.
  step([&] { callHook(services.closeGuidedTour); });
  step([&] { host.removeExceptionHandler(); });
  step([&] { settings().sync(); });
  host.endProgram();
  return true;
}

}  // namespace hv
