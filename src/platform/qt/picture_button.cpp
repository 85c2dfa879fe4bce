/*
 * Paints the picture as QLabel does and lays the current border over its outermost pixels; a
 * changed border only schedules the repaint that shows it.
 */
#include "platform/qt/picture_button.h"

#include <QPainter>

namespace hv {

PictureButton::PictureButton(int index, QWidget* parent) : QLabel(parent), index_(index) { setMouseTracking(true); }

void PictureButton::setEdgeBorder(EdgeBorder border) {
  if (border_ == border) return;
  border_ = border;
  update();
}

void PictureButton::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  // An erased border is simply the picture repainted.
  if (border_ == EdgeBorder::Erased) return;
  const bool raised = border_ == EdgeBorder::Raised;
  QPainter p(this);
  const QColor light = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  const int r = width() - 1, b = height() - 1;
  p.setPen(raised ? light : shadow);
  p.drawLine(0, 0, 0, b);
  p.drawLine(0, 0, r, 0);
  // Drawn second, these two lines own the bottom-left and top-right corners they share with the
  // first pair.
  p.setPen(raised ? shadow : light);
  p.drawLine(0, b, r, b);
  p.drawLine(r, 0, r, b);
}

}  // namespace hv
