// ToolBox: the frame's toolbar strip along the top edge, 405 twips high,
// with its etched frame and the seven picture buttons ToolBarButtons(1..7)
// at their places (button 7 hidden). The buttons pass the mouse to the
// toolbar (shell/toolbar.h), which decides their borders and actions; each
// button draws the border it was given.
#pragma once

#include <QMouseEvent>
#include <QWidget>

#include "platform/qt/picture_button.h"
#include "shell/toolbar.h"

namespace hv {

class ToolBarButton : public PictureButton {
  Q_OBJECT
 public:
  ToolBarButton(int index, QWidget* parent) : PictureButton(index, parent) {}
  ButtonBorder border() const;
  void setBorder(ButtonBorder border);

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class ToolBox : public QWidget {
  Q_OBJECT
 public:
  explicit ToolBox(QWidget* parent);
  // ToolBarButtons(index), index 1 to 7.
  ToolBarButton* button(int index) const;
  // Places the buttons: each 360 by 315 twips, centred in the strip's
  // height, at its left edge; button 7 hidden.
  void layoutButtons();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  ToolBarButton* buttons_[7] = {};
};

}  // namespace hv
