// OpenTB(1 to 7): the Open dialog's seven picture buttons (24 by 24 pixels)
// with the raised (pointer over), sunken (pressed) and erased borders they
// draw on their own edges. The dialog decides which border each shows; the
// button only reports the mouse.
#pragma once

#include <functional>

#include "platform/qt/picture_button.h"

namespace hv {

using OpenTBBorder = EdgeBorder;

class OpenToolButton : public PictureButton {
  Q_OBJECT
 public:
  OpenToolButton(int index, QWidget* parent);
  OpenTBBorder border() const { return edgeBorder(); }
  void setBorder(OpenTBBorder border) { setEdgeBorder(border); }

  // OpenTB_MouseDown, OpenTB_MouseMove (with whether exactly the left
  // button is held) and OpenTB_Click (a press and release over the button).
  std::function<void(int index)> mouseDown, click;
  std::function<void(int index, bool leftHeld)> mouseMove;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// The left edge of each button in the toolbar panel (twips), by index.
int openTBLeftTwips(int index);
// The tooltip of each button before a folder is chosen.
const char* openTBTip(int index);

}  // namespace hv
