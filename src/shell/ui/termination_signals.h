// The session or another program ending Halvane: SIGHUP (the session ends)
// and SIGTERM (a task manager or "kill") close the frame with close reason 2
// or 3, so the ordered shut-down still runs and saves the placement, without
// the closing window.
#pragma once

namespace hv {

class MainWindow;

// Routes the two signals to the frame's close; safe to call once per frame.
void closeFrameOnTerminationSignals(MainWindow& frame);

}  // namespace hv
