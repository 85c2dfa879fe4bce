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

// The designed sizes are minimums. Run once the window's controls are
// placed: a label, button or check box whose caption needs more room than
// the design gave it (the desktop's fonts are wider than the design's)
// widens to the right, a label also grows to its text's height; the
// controls after it in its row, and those standing in a column with them,
// move right as far as they must, and a frame or the window grows with
// what it holds.
void fitCaptions(QWidget* window);

// The placement of the Open dialog and the favourites folder dialogs while
// the guided tour runs: left edge 0, top half the frame window's outer
// height ("Main") less half the window's height. False, touching nothing,
// when the tour does not run.
bool placeForGuidedTour(QWidget* window);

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
