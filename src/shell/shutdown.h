// The frame's ordered shut-down (its unload) and the close request before
// it. The frame's side is reached through ShutdownHost so the order can be
// checked without windows.
#pragma once

#include <string>

#include "shell/frame_placement.h"

namespace hv {

// Why the frame is closing.
enum CloseReason : int {
  kCloseByUser = 0,       // the user closed the window
  kCloseByProgram = 1,    // the program closed it (File, Exit)
  kCloseBySystem = 2,     // the session ends (shut-down, log-off)
  kCloseByTaskManager = 3,
};

// The closing window is shown for a close by the user or by the program.
inline bool closeShowsExitWindow(int reason) { return reason == kCloseByUser || reason == kCloseByProgram; }

class ShutdownHost {
 public:
  virtual ~ShutdownHost() = default;
  // The frame's state and its placement in the normal state.
  virtual FramePlacement currentPlacement() = 0;
  // UnloadAllForms: unloads every window whose name differs from name
  // (letter case ignored); an empty name unloads every window.
  virtual void unloadAllForms(const std::string& name) = 0;
  virtual void removeExceptionHandler() = 0;
  // Ends the program at once: no further window events run.
  virtual void endProgram() = 0;
};

// MDIForm_Unload: unregisters from the collector, removes its message
// window, saves the placement and tool modes, unloads the data window and
// every other window, closes a guided tour (after the charts saved their
// settings), removes the exception handler and ends the program, in that
// order. Runs once: a call while it runs (a window
// closed during it asks for the frame to close again) or after it does
// nothing. Returns false for such a repeated call.
bool runShutdown(ShutdownHost& host);

// Whether the shut-down has begun (windows closing during it use this to
// skip questions and deferred work).
bool shutdownInProgress();
// Tests run several shut-downs in one process.
void resetShutdownForTests();

}  // namespace hv
