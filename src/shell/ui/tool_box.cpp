/*
 * Draws the toolbar strip with its seven picture buttons and turns mouse events into calls to the
 * toolbar functions. A button reports moves, presses and clicks with its index, counted from 1,
 * and setBorder and border translate between the toolbar's border values and those of the picture
 * button. Moving over the bare strip or leaving it clears the highlighted border. Positions are
 * kept in twips and converted to pixels when they are used.
 */
#include "shell/ui/tool_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "shell/twips.h"

namespace hv {

namespace {

// At 15 twips to the pixel the strip is 27 pixels high and a button 24 by 21, the size of the
// pictures drawn below.
constexpr int kStripTwips = 405;
constexpr int kButtonWTwips = 360;
constexpr int kButtonHTwips = 315;
// Left edges after load, buttons 1 to 7.
constexpr int kLeftTwips[7] = {120, 480, 1800, 1440, 1080, 2160, 2520};
const char* const kTips[7] = {" Open ", " Print ", " Data Window ", " Zoom Box Mode ", " Cross Hair Mode ",
                              " Broker Instructions Window ", " Stats Pack Window "};

// The 24 by 21 pixel pictures of the buttons.
QPixmap picture(int index) {
  QPixmap pm(24, 21);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 40, 40);
  // Most coordinates below end in .5 because a one pixel pen is centred on its line: at 3.5 it
  // fills pixel 3 exactly, while at 3 antialiasing would smear it over two pixels.
  p.setPen(QPen(ink, 1));
  switch (index) {
    case 1: {  // an opening folder
      p.setBrush(QColor(240, 200, 80));
      p.drawRect(QRectF(3.5, 6.5, 16, 11));
      p.drawRect(QRectF(3.5, 4.5, 7, 2));
      p.setBrush(QColor(252, 226, 130));
      QPainterPath flap;
      flap.moveTo(6.5, 9.5);
      flap.lineTo(21.5, 9.5);
      flap.lineTo(19.5, 17.5);
      flap.lineTo(3.5, 17.5);
      flap.closeSubpath();
      p.drawPath(flap);
      break;
    }
    case 2:  // a printer
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7.5, 2.5, 9, 6));
      p.setBrush(QColor(170, 170, 170));
      p.drawRoundedRect(QRectF(3.5, 8.5, 17, 7), 1.5, 1.5);
      p.setBrush(Qt::white);
      // Drawn after the body so that the sheet overlaps it: the body ends at 15.5, and the sheet
      // runs from 13.5 to 18.5.
      p.drawRect(QRectF(7.5, 13.5, 9, 5));
      p.setPen(QColor(0, 160, 0));
      p.drawPoint(QPointF(18, 10.5));
      break;
    case 3:  // the data window: a small table
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 3.5, 17, 14));
      p.fillRect(QRectF(4, 4, 16, 3), QColor(40, 70, 150));
      for (double y : {10.5, 14.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
      p.drawLine(QPointF(10.5, 7), QPointF(10.5, 17.5));
      break;
    case 4:  // the zoom box: a dashed box with a magnifier
      p.setPen(QPen(ink, 1, Qt::DashLine));
      p.drawRect(QRectF(2.5, 2.5, 13, 10));
      p.setPen(QPen(ink, 1.5));
      p.setBrush(QColor(200, 225, 255));
      p.drawEllipse(QRectF(10.5, 8.5, 7, 7));
      p.setPen(QPen(ink, 2.5));
      p.drawLine(QPointF(17, 15), QPointF(21, 19));
      break;
    case 5:  // cross hairs
      p.setPen(QPen(QColor(180, 0, 0), 1));
      p.drawLine(QPointF(12, 2), QPointF(12, 19));
      p.drawLine(QPointF(3, 10.5), QPointF(21, 10.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(8, 6.5, 8, 8));
      break;
    case 6:  // broker instructions: a written order
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 2.5, 13, 16));
      p.setPen(QColor(0, 110, 0));
      for (double y : {6.5, 9.5, 12.5}) p.drawLine(QPointF(8, y), QPointF(16, y));
      p.setPen(QColor(170, 0, 0));
      p.drawLine(QPointF(8, 15.5), QPointF(13, 15.5));
      break;
    default:  // statistics: three bars
      p.setBrush(QColor(60, 120, 200));
      p.drawRect(QRectF(4.5, 10.5, 4, 8));
      p.drawRect(QRectF(10.5, 5.5, 4, 13));
      p.drawRect(QRectF(16.5, 8.5, 4, 10));
      break;
  }
  return pm;
}

}  // namespace

namespace {

// The inverse of ToolBarButton::border. Both send values they do not list to Erased, so a new
// border kind must be added to both.
EdgeBorder edgeOf(ButtonBorder border) {
  switch (border) {
    case ButtonBorder::Raised: return EdgeBorder::Raised;
    case ButtonBorder::Sunken: return EdgeBorder::Sunken;
    default: return EdgeBorder::Erased;
  }
}

}  // namespace

ButtonBorder ToolBarButton::border() const {
  switch (edgeBorder()) {
    case EdgeBorder::Raised: return ButtonBorder::Raised;
    case EdgeBorder::Sunken: return ButtonBorder::Sunken;
    default: return ButtonBorder::Erased;
  }
}

void ToolBarButton::setBorder(ButtonBorder border) { setEdgeBorder(edgeOf(border)); }

void ToolBarButton::mouseMoveEvent(QMouseEvent* e) {
  // A move event has no button of its own, so the left button's state comes from the set of
  // buttons held down.
  ToolBarButtons_MouseMove(index(), e->buttons().testFlag(Qt::LeftButton));
}

void ToolBarButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) toolbarbuttons_MouseDown(index());
}

// Qt delivers the release to the button that took the press, even when the pointer has moved off
// it. The position test is what lets the user cancel a click by dragging away.
void ToolBarButton::mouseReleaseEvent(QMouseEvent* e) {
  // A click is a press and a release over the same button.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) toolbarbuttons_Click(index());
}

ToolBox::ToolBox(QWidget* parent) : QWidget(parent) {
  setObjectName("ToolBox");
  setFixedHeight(twipsToPixels(kStripTwips));
  setAutoFillBackground(true);
  // Without tracking, Qt reports moves only while a mouse button is held, and mouseMoveEvent could
  // not clear the border on a plain hover.
  setMouseTracking(true);
  for (int i = 0; i < 7; ++i) {
    auto* b = new ToolBarButton(i + 1, this);
    b->setObjectName(QString("ToolBarButtons%1").arg(i + 1));
    b->setProperty("Index", i + 1);
    b->setToolTip(kTips[i]);
    b->setPixmap(picture(i + 1));
    b->setAlignment(Qt::AlignCenter);
    b->setFixedSize(twipsToPixels(kButtonWTwips), twipsToPixels(kButtonHTwips));
    buttons_[i] = b;
  }
  layoutButtons();
}

// Index 0 or 8 gives null, so callers with an unchecked index must test the result.
ToolBarButton* ToolBox::button(int index) const { return index >= 1 && index <= 7 ? buttons_[index - 1] : nullptr; }

void ToolBox::layoutButtons() {
  const int top = twipsToPixels((kStripTwips - kButtonHTwips) / 2.0);
  // The places do not follow the numbers: from left to right the buttons are 1, 2, 5, 4, 3, 6, 7.
  // Each is 360 wide and starts where its neighbour ends, except for the gap from 840 to 1080
  // after button 2.
  for (int i = 0; i < 7; ++i) buttons_[i]->move(twipsToPixels(kLeftTwips[i]), top);
  buttons_[6]->hide();
}

void ToolBox::mouseMoveEvent(QMouseEvent*) { ClearButtonBorder(); }

// Catches a pointer that leaves the strip without another move over its bare area.
void ToolBox::leaveEvent(QEvent*) { ClearButtonBorder(); }

void ToolBox::paintEvent(QPaintEvent*) {
  // The etched frame: shadow and highlight lines one pixel wide.
  QPainter p(this);
  const QColor shadow = palette().color(QPalette::Dark);
  const QColor light = palette().color(QPalette::Light);
  const int w = width(), bottom = height() - 1;
  // The frame closes 90 twips after button 6, which ends at 2160 + 360 = 2520. Button 7 would
  // reach 2880, across this edge, so showing it means moving the edge as well.
  const int right = twipsToPixels(2610);
  p.setPen(shadow);
  p.drawLine(0, 0, w, 0);
  p.drawLine(0, bottom - 1, right, bottom - 1);
  p.drawLine(right, 1, right, bottom);
  // The dark line at 960 and the light one at 975 lie side by side, one pixel apart at 15 twips to
  // the pixel, and look like a groove. It sits in the gap between buttons 2 and 5.
  p.drawLine(twipsToPixels(960), 2, twipsToPixels(960), bottom - 1);
  p.setPen(light);
  p.drawLine(0, 1, right, 1);
  p.drawLine(0, 1, 0, bottom - 1);
  p.drawLine(twipsToPixels(975), 2, twipsToPixels(975), bottom - 1);
}

}  // namespace hv
