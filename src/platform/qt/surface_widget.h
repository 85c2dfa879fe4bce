// A widget that shows one QtSurface: a pane, the date strip, the radar, a
// title bar or a dialog's sample box. It owns the surface, keeps its size
// equal to the widget's both ways (a resized widget resizes the surface; a
// surface resized by its drawing code resizes the widget), and only blits in
// its paint event: the chart's own painting is done elsewhere, through the
// surface, on its timer.
#pragma once

#include <QWidget>

#include "platform/qt/qt_surface.h"

namespace hv {

class SurfaceWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceWidget(QWidget* parent = nullptr);

  QtSurface& surface() { return surface_; }
  const QtSurface& surface() const { return surface_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QtSurface surface_;
};

}  // namespace hv
