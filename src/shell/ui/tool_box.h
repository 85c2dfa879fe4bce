// ToolBox: the frame's toolbar strip along the top edge, 405 twips high,
// with its etched frame and the seven picture buttons ToolBarButtons(1..7)
// at their places (button 7 hidden). The buttons' actions and borders are
// the toolbar's own work; this strip only lays them out and draws itself.
#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

namespace hv {

class ToolBox : public QWidget {
  Q_OBJECT
 public:
  explicit ToolBox(QWidget* parent);
  // ToolBarButtons(index), index 1 to 7.
  QLabel* button(int index) const;
  // Places the buttons: each 360 by 315 twips, centred in the strip's
  // height, at its left edge; button 7 hidden.
  void layoutButtons();
  // A click (press and release) on button index 1 to 7.
  std::function<void(int index)> buttonClicked;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QLabel* buttons_[7] = {};
};

}  // namespace hv
