/*
 * Keeps one hook set, which callers share by reference.
 */
#include "chart/ui/side_window_hooks.h"

namespace hv {

SideWindowHooks& sideWindowHooks() {
  // Built on the first call, empty until installed.
  static SideWindowHooks hooks;
  return hooks;
}

}  // namespace hv
