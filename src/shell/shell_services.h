// What the shell calls in subsystems that plug in later: the start-up and
// shut-down reach the version check, the TeleChart 2000 v4 component, the
// data-collector link, the guided tour, the data window and the Open dialog
// only through these hooks. Each subsystem installs its own when the program
// starts; an empty hook does nothing (the component start then reports that
// the component is not installed, the collector that it is not linked).
#pragma once

#include <cstdint>
#include <functional>

namespace hv {

struct ShellServices {
  // The start-up version check on the splash window (runs only when
  // MainProperties/"CheckForUpdates" is true).
  std::function<void()> startupVersionCheck;
  // StartTC2000Object: true when the component started and is enabled;
  // fills its version and revision.
  std::function<bool(int32_t& version, int32_t& revision)> startTC2000Object;
  // Registers with the data collector: true when the collector accepted.
  std::function<bool()> linkCollector;
  // Shut-down: tells the collector (when running) to stop sending updates.
  std::function<void()> unregisterCollector;
  // DestroyMessageWindow: removes the collector's message window (nothing
  // when it is already gone).
  std::function<void()> destroyMessageWindow;
  // MmnuGtClose_Click: ends an active guided tour, putting the user's
  // settings back.
  std::function<void()> closeGuidedTour;
  // Unloads the data window when it is loaded.
  std::function<void()> unloadDataWindow;
  // MMnuOpenEOD_Click: disables the frame and shows the Open dialog.
  std::function<void()> openOpenDialog;
};

ShellServices& shellServices();

}  // namespace hv
