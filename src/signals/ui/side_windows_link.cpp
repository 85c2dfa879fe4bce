/*
 * Holds the hooks that the side windows share and runs the toolbar command when one is closed.
 */
#include "signals/ui/side_windows_link.h"

#include "base/runtime_error.h"
#include "platform/error_reporting.h"

namespace hv {

SideWindowsLink& sideWindowsLink() {
  static SideWindowsLink link;
  return link;
}

void sideWindowClosedByUser(const std::function<bool()>& shown, int button, const char* trace) {
  const SideWindowsLink& link = sideWindowsLink();
  // Calling an empty std::function throws, and this line stands outside the try.
  if (!shown || !shown() || !link.closedByUser) return;
  try {
    link.closedByUser(button);
  } catch (...) {
    ReportUnexpectedError(trace, currentErrorNumber());
  }
}

}  // namespace hv
