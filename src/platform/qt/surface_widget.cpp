#include "platform/qt/surface_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace hv {

SurfaceWidget::SurfaceWidget(QWidget* parent) : QWidget(parent), surface_(0, 0) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_.setChangedHandler([this] { update(); });
  // Hidden, the widget gets no resize event until it shows; the surface
  // still takes the new size before it draws.
  surface_.setSizeSource([this] { return size(); });
  // Drawing code that sizes the surface sizes the widget with it.
  surface_.setSizeSink([this](QSize s) {
    if (size() != s) resize(s);
  });
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  surface_.markShown();
  QPainter p(this);
  const QImage& image = surface_.image();
  if (image.isNull()) return;
  const QRect r = event->rect();
  p.drawImage(r.topLeft(), image, r);
}

void SurfaceWidget::resizeEvent(QResizeEvent* event) {
  surface_.setSizePixels(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}

}  // namespace hv
