// Small helpers of the Open dialog's windows: controls placed at their
// designed twips, named for tests, and the hourglass for a command's run.
#pragma once

#include <QApplication>
#include <QRect>
#include <QWidget>

#include "base/twips.h"

namespace hv {

inline QRect twipsRect(int left, int top, int width, int height) {
  return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

template <typename W>
W* place(W* w, const char* name, QRect r) {
  w->setObjectName(name);
  w->setGeometry(r);
  return w;
}

// The hourglass pointer while alive.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() {
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace hv
