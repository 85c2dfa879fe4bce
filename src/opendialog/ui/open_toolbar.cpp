#include "opendialog/ui/open_toolbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace hv {

namespace {

// By index 1 to 7 (search stands first in the row).
constexpr int kLeftTwips[8] = {0, 495, 870, 1245, 135, 1620, 1995, 2370};
const char* const kTips[8] = {"",
                              " Look in Recently Opened List ",
                              " Look in Favorites ",
                              " Add to Favorites ",
                              " Search Sub-directories for Data Files ",
                              " Create New Favorites Folder ",
                              " Rename a Favorites Folder ",
                              " Delete Favorites Folder "};

void folderShape(QPainter& p, double x, double y, const QColor& fill) {
  p.setBrush(fill.darker(110));
  p.drawRect(QRectF(x, y, 7, 2));
  p.setBrush(fill);
  p.drawRect(QRectF(x, y + 2, 15, 11));
}

QPixmap toolPicture(int index) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 40, 40);
  const QColor folder(240, 200, 80);
  p.setPen(QPen(ink, 1));
  switch (index) {
    case 1: {  // recently opened: a clock
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(3.5, 3.5, 17, 17));
      p.setPen(QPen(QColor(30, 60, 150), 1.8));
      p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
      p.drawLine(QPointF(12, 12), QPointF(16, 14));
      break;
    }
    case 2: {  // look in favourites: a folder with a star
      folderShape(p, 3.5, 5.5, folder);
      QPainterPath star;
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 2.4 : 5.5, a = -1.5708 + i * 0.6283;
        const QPointF pt(15.5 + r * std::cos(a), 15.0 + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
      }
      star.closeSubpath();
      p.setBrush(QColor(230, 40, 40));
      p.drawPath(star);
      break;
    }
    case 3: {  // add to favourites: a star with a plus
      QPainterPath star;
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3.2 : 7.5, a = -1.5708 + i * 0.6283;
        const QPointF pt(10.0 + r * std::cos(a), 11.0 + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
      }
      star.closeSubpath();
      p.setBrush(QColor(250, 200, 40));
      p.drawPath(star);
      p.setPen(QPen(QColor(0, 130, 0), 2.2));
      p.drawLine(QPointF(18, 13), QPointF(18, 21));
      p.drawLine(QPointF(14, 17), QPointF(22, 17));
      break;
    }
    case 4:  // search sub-folders: a magnifier over a folder
      folderShape(p, 2.5, 4.5, folder);
      p.setBrush(QColor(200, 225, 255));
      p.setPen(QPen(ink, 1.5));
      p.drawEllipse(QRectF(10.5, 9.5, 8, 8));
      p.setPen(QPen(ink, 2.5));
      p.drawLine(QPointF(18, 17), QPointF(21.5, 20.5));
      break;
    case 5:  // new folder: a folder with a spark
      folderShape(p, 3.5, 7.5, folder);
      p.setPen(QPen(QColor(0, 130, 0), 2.2));
      p.drawLine(QPointF(18, 2.5), QPointF(18, 10.5));
      p.drawLine(QPointF(14, 6.5), QPointF(22, 6.5));
      break;
    case 6:  // rename: a folder with a pencil
      folderShape(p, 2.5, 7.5, folder);
      p.setPen(QPen(QColor(60, 60, 160), 3));
      p.drawLine(QPointF(11, 19), QPointF(20, 6));
      p.setPen(QPen(ink, 1));
      p.drawLine(QPointF(9.5, 21), QPointF(11, 19));
      break;
    default:  // delete: a folder with a red cross
      folderShape(p, 2.5, 5.5, folder);
      p.setPen(QPen(QColor(200, 0, 0), 2.4));
      p.drawLine(QPointF(13, 12), QPointF(21, 20));
      p.drawLine(QPointF(21, 12), QPointF(13, 20));
      break;
  }
  return pm;
}

}  // namespace

int openTBLeftTwips(int index) { return index >= 1 && index <= 7 ? kLeftTwips[index] : 0; }
const char* openTBTip(int index) { return index >= 1 && index <= 7 ? kTips[index] : ""; }

OpenToolButton::OpenToolButton(int index, QWidget* parent) : QLabel(parent), index_(index) {
  setObjectName("OpenTB");
  setProperty("Index", index);
  setPixmap(toolPicture(index));
  setAlignment(Qt::AlignCenter);
  setFixedSize(24, 24);
  setMouseTracking(true);
  setToolTip(openTBTip(index));
}

void OpenToolButton::setBorder(OpenTBBorder border) {
  if (border_ == border) return;
  border_ = border;
  update();
}

void OpenToolButton::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  // One-pixel lines on the edges: raised has highlight at the left and
  // top, shadow at the bottom and right; sunken the other way round;
  // erased paints them in the button face.
  QPainter p(this);
  const QColor face = palette().color(QPalette::Button);
  const QColor light = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  QColor topLeft = face, bottomRight = face;
  if (border_ == OpenTBBorder::Raised) {
    topLeft = light;
    bottomRight = shadow;
  } else if (border_ == OpenTBBorder::Sunken) {
    topLeft = shadow;
    bottomRight = light;
  }
  const int r = width() - 1, b = height() - 1;
  p.setPen(topLeft);
  p.drawLine(0, 0, 0, b);
  p.drawLine(0, 0, r, 0);
  p.setPen(bottomRight);
  p.drawLine(0, b, r, b);
  p.drawLine(r, 0, r, b);
}

void OpenToolButton::mouseMoveEvent(QMouseEvent* e) {
  if (mouseMove) mouseMove(index_, e->buttons() == Qt::LeftButton);
}

void OpenToolButton::mousePressEvent(QMouseEvent*) {
  // Any mouse button draws the pressed border.
  if (mouseDown) mouseDown(index_);
}

void OpenToolButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click) click(index_);
}

}  // namespace hv
