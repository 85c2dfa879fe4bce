#include "signals/ui/side_windows_link.h"

namespace hv {

SideWindowsLink& sideWindowsLink() {
  static SideWindowsLink link;
  return link;
}

}  // namespace hv
