// What the broker instructions window and the data window need of the frame:
// its window (their owner and the broker window's default place), the
// toolbar's flags and the toolbar command their close boxes perform. The
// program installs it (src/main.cpp); an empty hook does nothing or answers
// false.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace hv {

struct SideWindowsLink {
  std::function<QWidget*()> frame;
  std::function<bool()> brokerWindowShown;
  std::function<void(bool)> setBrokerWindowShown;
  std::function<bool()> dataWindowShown;
  // A window closed with its own close box while its flag is set: the
  // frame's toolbar command of that button (3 the data window, 6 the broker
  // window), after which that button becomes the last chosen and the
  // toolbar's borders are redrawn.
  std::function<void(int button)> closedByUser;
  // The program's version number ("1.99.1").
  std::function<std::string()> programVersion;
};

SideWindowsLink& sideWindowsLink();

// A side window closed with its own close box: when its flag (shown) is set,
// the toolbar command of its button runs (closedByUser); an error there is
// reported under trace.
void sideWindowClosedByUser(const std::function<bool()>& shown, int button, const char* trace);

}  // namespace hv
