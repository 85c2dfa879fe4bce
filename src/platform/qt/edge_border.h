// The one-pixel border a picture button draws on its own edges: raised (the
// pointer is over it) has the highlight at the left and top and the shadow
// at the bottom and right, sunken (pressed) the other way round. Call from
// the button's paintEvent after the picture; an erased border is simply the
// picture repainted.
#pragma once

#include <QPainter>
#include <QWidget>

namespace hv {

inline void drawEdgeBorder(QWidget& button, bool raised) {
  QPainter p(&button);
  const QColor light = button.palette().color(QPalette::Light);
  const QColor shadow = button.palette().color(QPalette::Dark);
  const int r = button.width() - 1, b = button.height() - 1;
  p.setPen(raised ? light : shadow);
  p.drawLine(0, 0, 0, b);
  p.drawLine(0, 0, r, 0);
  p.setPen(raised ? shadow : light);
  p.drawLine(0, b, r, b);
  p.drawLine(r, 0, r, b);
}

}  // namespace hv
