/*
 * Draws the pictures of the Open dialog's buttons in code and turns raw mouse events into the
 * callbacks mouseDown, mouseMove and click. The constructor hands the index to the base class and
 * picks the picture and tooltip by it; the handlers pass the same index back, so one set of
 * callbacks can serve the whole row. No border changes here: that is left to whoever sets the
 * callbacks. A callback may stay empty, so each is tested before the call.
 */
#include "opendialog/ui/open_toolbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>


namespace hv {

namespace {

// By index 1 to 7 (search stands first in the row).
constexpr int kLeftTwips[8] = {0, 495, 870, 1245, 135, 1620, 1995, 2370};
// Slot 0 is a filler, so the index 1 to 7 is used without an offset.
const char* const kTips[8] = {"",
                              " Look in Recently Opened List ",
                              " Look in Favorites ",
                              " Add to Favorites ",
                              " Search Sub-directories for Data Files ",
                              " Create New Favorites Folder ",
                              " Rename a Favorites Folder ",
                              " Delete Favorites Folder "};

// Sets only the brush: the outline takes the caller's pen, so toolPicture calls this while the
// thin ink pen is still set.
void folderShape(QPainter& p, double x, double y, const QColor& fill) {
  p.setBrush(fill.darker(110));
  p.drawRect(QRectF(x, y, 7, 2));
  p.setBrush(fill);
  p.drawRect(QRectF(x, y + 2, 15, 11));
}

// A five-pointed star around (x, y).
QPainterPath starPath(double x, double y, double outer, double inner) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // The first point stands straight up (-1.5708 is minus a quarter turn, and y grows downwards);
    // each step adds a tenth of a turn. With centre (10, 11) and outer radius 7.5 the star starts
    // near (10, 3.5).
    const double r = i % 2 ? inner : outer, a = -1.5708 + i * 0.6283;
    const QPointF pt(x + r * std::cos(a), y + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  return star;
}

QPixmap toolPicture(int index) {
  QPixmap pm(24, 24);
  // A new pixmap holds undefined pixels until it is filled.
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
    case 2:  // look in favourites: a folder with a star
      folderShape(p, 3.5, 5.5, folder);
      p.setBrush(QColor(230, 40, 40));
      p.drawPath(starPath(15.5, 15.0, 5.5, 2.4));
      break;
    case 3: {  // add to favourites: a star with a plus
      p.setBrush(QColor(250, 200, 40));
      p.drawPath(starPath(10.0, 11.0, 7.5, 3.2));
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
    // Catches 7 and also any index outside 1 to 6.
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

OpenToolButton::OpenToolButton(int index, QWidget* parent) : PictureButton(index, parent) {
  setObjectName("OpenTB");
  setProperty("Index", index);
  setPixmap(toolPicture(index));
  setAlignment(Qt::AlignCenter);
  setFixedSize(24, 24);
  setToolTip(openTBTip(index));
}

void OpenToolButton::mouseMoveEvent(QMouseEvent* e) {
  if (mouseMove) mouseMove(index(), e->buttons() == Qt::LeftButton);
}

void OpenToolButton::mousePressEvent(QMouseEvent*) {
  // Any mouse button draws the pressed border.
  if (mouseDown) mouseDown(index());
}

void OpenToolButton::mouseReleaseEvent(QMouseEvent* e) {
  // Qt sends the release to the widget that took the press even when the pointer has left it, so
  // the rectangle test lets the user cancel a click by dragging away.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && click) click(index());
}

}  // namespace hv
