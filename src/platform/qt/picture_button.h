// A picture button of a toolbar: a picture with a one-pixel border drawn on
// its own edges, raised (the pointer is over it: highlight at the left and
// top, shadow at the bottom and right), sunken (pressed: the other way
// round) or erased. Its owner decides which border it shows; the derived
// button passes the mouse on.
#pragma once

#include <QLabel>

namespace hv {

enum class EdgeBorder { Erased, Raised, Sunken };

class PictureButton : public QLabel {
  Q_OBJECT
 public:
  PictureButton(int index, QWidget* parent);
  int index() const { return index_; }
  EdgeBorder edgeBorder() const { return border_; }
  void setEdgeBorder(EdgeBorder border);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int index_;
  EdgeBorder border_ = EdgeBorder::Erased;
};

}  // namespace hv
