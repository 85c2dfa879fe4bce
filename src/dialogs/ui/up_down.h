// A spinner (UpDown): an up and a down arrow beside a text box. It holds no
// value of its own: each arrow asks its owner to step the box's text, so a
// box keeps any text the user types ("5x" included) until an arrow is used.
// Child names: "Up" and "Down".
#pragma once

#include <QWidget>

class QToolButton;

namespace hv {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(QWidget* parent, const char* name);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void upClicked();
  void downClicked();

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace hv
