/*
 * Catches the chart's mouse and key events in one event filter, hands them to the core functions
 * and carries out what those return: pointers, pop-ups, redraws and resizes. eventFilter sorts
 * events by the watched object into keys, background, panes and toolbar buttons. What must last
 * from press to release is kept in members, such as mouse_, SplitterPressY and pressedButton_. A
 * splitter drag depends on order: a move with no button held sets overSplitter_, the press starts
 * the drag and the release applies it. Because commands may let other events run, the chart is
 * held in a QPointer and tested again before it is used afterwards.
 */
#include "interaction/ui/chart_interaction.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

#include "base/twips.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "interaction/bottom_toolbar.h"
#include "interaction/splitters.h"
#include "interaction/ui/chart_menus.h"
#include "platform/error_reporting.h"
#include "platform/qt/surface_widget.h"
#include "platform/yield.h"

namespace hv {

namespace {

constexpr int kSplitterLineTop = 8;
constexpr int kPeriodMenuFromRightTwips = 1700;

// A hook that is not installed counts as its tool being off.
ToolModes toolModes() {
  const StatusPanelHooks& h = statusPanelHooks();
  return {h.zoomBoxMode && h.zoomBoxMode(), h.crossHairMode && h.crossHairMode()};
}

Qt::CursorShape cursorOf(PanePointer p) {
  switch (p) {
    case PanePointer::Cross:
      return Qt::CrossCursor;
    case PanePointer::SizeNS:
      return Qt::SizeVerCursor;
    case PanePointer::SizeWE:
      return Qt::SizeHorCursor;
    case PanePointer::Wait:
      return Qt::WaitCursor;
    case PanePointer::SizeAll:
      return Qt::SizeAllCursor;
    case PanePointer::Default:
    case PanePointer::Arrow:
      break;
  }
  return Qt::ArrowCursor;
}

// Default removes the widget's own cursor, so it shows its parent's again. Otherwise the shape is
// compared first, which spares a cursor change on every mouse move.
void setPointer(QWidget* w, PanePointer p) {
  if (p == PanePointer::Default) {
    w->unsetCursor();
  } else if (w->cursor().shape() != cursorOf(p)) {
    w->setCursor(cursorOf(p));
  }
}

// Button codes of the events: 1 left, 2 right, 4 middle.
int buttonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// The codes add up, so left and right together give 3. A test for 1 therefore means the left
// button alone.
int heldCode(Qt::MouseButtons held) {
  int code = 0;
  if (held & Qt::LeftButton) code |= 1;
  if (held & Qt::RightButton) code |= 2;
  if (held & Qt::MiddleButton) code |= 4;
  return code;
}

bool modifierHeld(Qt::KeyboardModifiers m) {
  return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

}  // namespace

// The chart is the parent and so owns this object. The object name must stay as it is, since
// chartInteraction() finds the object by it.
ChartInteraction::ChartInteraction(Chart& chart) : QObject(&chart), chart_(&chart) {
  setObjectName("ChartInteraction");
  chart.installEventFilter(this);
  for (int k = 0; k <= 6; ++k) chart.innerWindow(k)->installEventFilter(this);
  chart.background()->installEventFilter(this);
  for (int i = 0; i <= 6; ++i) {
    // Indexes without a button give a null pointer and are skipped.
    if (QWidget* b = chart.btBar(i)) b->installEventFilter(this);
    if (QWidget* b = chart.btArrow(i)) b->installEventFilter(this);
  }
  // The splitter's line: grey, one pixel, shown only while dragging.
  lineX_ = new QWidget(chart.background());
  lineX_->setObjectName("LineX");
  // Mouse events pass through the line to the background, which handles the drag.
  lineX_->setAttribute(Qt::WA_TransparentForMouseEvents);
  lineX_->setAutoFillBackground(true);
  QPalette grey = lineX_->palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  lineX_->setPalette(grey);
  lineX_->hide();
  buildPopups();
  menuBar_ = new ChartMenuBar(chart, *this);
}

void attachChartInteraction(Chart& chart) { chart.setAttachment(new ChartInteraction(chart)); }

ChartInteraction* chartInteraction(Chart& chart) {
  return chart.findChild<ChartInteraction*>("ChartInteraction", Qt::FindDirectChildrenOnly);
}

// Returning false lets the watched widget handle the event itself; true ends it here. Whatever is
// neither the chart, its background nor a pane is tried as a toolbar button.
bool ChartInteraction::eventFilter(QObject* watched, QEvent* e) {
  if (!chart_ || chart_->isClosed()) return false;
  if (watched == chart_) return keyEvent(e);
  if (watched == chart_->background()) return backgroundEvent(e);
  for (int k = 0; k <= 6; ++k)
    if (watched == chart_->innerWindow(k)) return paneEvent(k, e);
  return buttonEvent(watched, e);
}

void ChartInteraction::clearBorders() {
  chart_->ClearButtonBorder();
  if (statusPanelHooks().clearFrameButtonBorder) statusPanelHooks().clearFrameButtonBorder();
}

// --- Panes and date strip ----------------------------------------------------------

bool ChartInteraction::paneEvent(int index, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type == QEvent::ContextMenu) return true;  // the pop-up opened at the press
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  // The second press of a quick pair is swallowed, so paneMouseDown does not see it.
  if (type == QEvent::MouseButtonDblClick) return true;
  Chart& chart = *chart_;
  ChartView& view = chart.view();
  SurfaceWidget* pane = chart.innerWindow(index);
  auto* m = static_cast<QMouseEvent*>(e);
  const Surface& s = pane->surface();
  PaneMouseEvent ev;
  ev.index = index;
  ev.shift = modifierHeld(m->modifiers());
  // The core works in the surface's user coordinates, not in widget pixels.
  ev.x = s.UserX(m->position().x());
  ev.y = s.UserY(m->position().y());
  const ToolModes tools = toolModes();

  if (type == QEvent::MouseButtonPress) {
    ev.button = buttonCode(m->button());
    // Other mouse buttons are consumed without effect.
    if (ev.button == 0) return true;
    PanePressResult r;
    guarded("Chart: InnerWindow_MouseDown", [&] { r = paneMouseDown(view, mouse_, tools, ev); });
    if (r.pointer) setPointer(pane, *r.pointer);
    if (r.popup != PanePopup::None) showPopup(r.popup, m->globalPosition().toPoint());
    return true;
  }

  if (type == QEvent::MouseMove) {
    // A move carries the sum of the buttons held, while press and release carry the one button
    // that changed.
    ev.button = heldCode(m->buttons());
    // Any failure ends the event silently.
    try {
      if (statusPanelHooks().clearFrameButtonBorder) statusPanelHooks().clearFrameButtonBorder();
      const PaneMoveResult r = paneMouseMove(view, mouse_, tools, ev);
      setPointer(pane, r.pointer);
      if (r.radarCrossHairs) setPointer(chart.radar(), PanePointer::Cross);
      if (r.redraw) chart.requestRedraw();
      // The read-out follows the pointer only while no button is down; for index 0 the y passed is
      // always 0.
      if (ev.button == 0) chart.followPointer(index, ev.x, index == 0 ? 0.0f : ev.y);
    } catch (...) {
    }
    return true;
  }

  ev.button = buttonCode(m->button());
  // The pane belongs to the chart, so its pointer is set after the guarded block only if the chart
  // still exists.
  QPointer<Chart> self(&chart);
  guarded("Chart: InnerWindow_MouseUp", [&] {
    setPointer(pane, PanePointer::Default);
    // An empty result means that the release ends without a zoom, and the rest of the block is
    // skipped.
    const std::optional<VisibleRange> zoom = paneMouseUp(view, mouse_, tools, ev);
    if (!zoom) return;
    setPointer(pane, PanePointer::Wait);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on leaving the block, also when the zoom throws.
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    zoomToBars(view, *zoom);
    chart.requestRedraw();
  });
  if (self) setPointer(pane, PanePointer::Arrow);
  return true;
}

// --- The background: splitters -------------------------------------------------------

bool ChartInteraction::backgroundEvent(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  Chart& chart = *chart_;
  ChartView& view = chart.view();
  // Without a loaded layout there are no panes to divide, and the event goes on to the background.
  if (!chart.document().layout.IWLoaded) return false;
  QWidget* bg = chart.background();
  auto* m = static_cast<QMouseEvent*>(e);
  const QPoint at = m->position().toPoint();
  // Events that came up from a toolbar strip are not the background's.
  if (!splitterDrag_ && bg->childAt(at)) return false;
  const double x = m->position().x(), y = m->position().y();

  // overSplitter_ comes from the last move made with no button held, so the press trusts what the
  // pointer shape already showed.
  if (type == QEvent::MouseButtonPress) {
    if (m->button() != Qt::LeftButton || !overSplitter_) return false;
    // The line takes its left edge and width from box 1. If that has no width, the loop runs on to
    // the end and so leaves the last visible box that has one.
    FrameBox line = view.IWBox[1];
    if (line.width <= 0)
      for (const FrameBox& b : view.IWBox)
        if (b.visible && b.width > 0) line = b;
    lineX_->setGeometry(line.left, at.y() - 1, std::max(0, line.width), 1);
    lineX_->show();
    lineX_->raise();
    // Kept for the whole drag: the pair of panes is looked up from the press, not from where the
    // pointer has got to.
    SplitterPressY = static_cast<float>(y);
    splitterDrag_ = true;
    return true;
  }

  if (type == QEvent::MouseMove) {
    guarded("Chart: CHTBackGround_MouseMove", [&] {
      clearBorders();
      const int held = heldCode(m->buttons());
      if (held == 0) {
        overSplitter_ = overSplitter(view, bg->width(), x, y);
        bg->setCursor(overSplitter_ ? Qt::SizeVerCursor : Qt::ArrowCursor);
      } else if (held == 1 && overSplitter_ && splitterDrag_) {
        double lineY = y;
        // The same limit as on release, so the line shows where the border will come to lie. It is
        // then held at 8 or more and drawn one pixel higher, at 7 at the least.
        if (const auto panes = findSplitterPanes(view, SplitterPressY)) lineY = limitSplitterY(view, *panes, lineY);
        lineY = std::max<double>(lineY, kSplitterLineTop);
        lineX_->move(lineX_->x(), static_cast<int>(lineY) - 1);
      }
      // The panels are written only when they hold text, so that moving about does not set empty
      // ones again and again.
      for (int panel : {3, 4})
        if (view.statusPanelText && !view.statusPanelText(panel).empty()) view.setStatusPanelText(panel, "");
      chart.RemoveCrossHairs();
      // -1 is no pane's index: the pointer is over none of them.
      if (held == 0) chart.followPointer(-1, 0, 0);
    });
    return true;
  }

  const bool dragged = splitterDrag_;
  splitterDrag_ = false;
  if (m->button() != Qt::LeftButton || !overSplitter_ || !dragged) return false;
  QPointer<Chart> self(&chart);
  guarded("Chart: CHTBackGround_MouseUp", [&] {
    lineX_->hide();
    // The panes show the hourglass until the shares have been moved; unsetCursor below gives them
    // back their inherited pointer.
    for (int k = 1; k <= 6; ++k) chart.innerWindow(k)->setCursor(Qt::WaitCursor);
    bg->setCursor(Qt::ArrowCursor);
    overSplitter_ = false;
    // Lets waiting events run, in which the chart may be closed or its layout unloaded. Hence the
    // test that follows, before the view is used again.
    yieldToEvents();
    if (!self || chart.isClosed() || !chart.document().layout.IWLoaded) return;
    // The press position picks the pair of panes and y gives the new border between them.
    const bool changed = releaseSplitter(view, bg->height(), SplitterPressY, y);
    for (int k = 1; k <= 6; ++k) chart.innerWindow(k)->unsetCursor();
    if (changed) chart.Form_Resize();
  });
  return true;
}

// --- Bottom toolbar -----------------------------------------------------------------

void ChartInteraction::setFramePointer(bool busy) {
  QWidget* frame = chart_->window();
  if (busy) {
    frame->setCursor(Qt::WaitCursor);
  } else {
    frame->unsetCursor();
  }
}

void ChartInteraction::focusBackground() {
  if (chart_->background()->isVisible()) chart_->setFocus();
}

bool ChartInteraction::buttonEvent(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseButtonRelease)
    return false;
  Chart& chart = *chart_;
  int kind = 0, index = -1;
  // Looks the widget up among both rows of buttons and stops at the first match. The arrows count
  // from 1, the bar buttons from 0.
  for (int i = 0; i <= 6 && index < 0; ++i) {
    if (watched == chart.btBar(i)) kind = 1, index = i;
    if (i >= 1 && watched == chart.btArrow(i)) kind = 2, index = i;
  }
  if (index < 0) return false;
  auto* button = static_cast<SurfaceWidget*>(watched);
  auto* m = static_cast<QMouseEvent*>(e);
  if (type != QEvent::MouseButtonRelease) {
    // A second click in quick succession counts as a press too.
    const int code = buttonCode(m->button());
    if (code == 0) return true;
    drawPressedBorder(button->surface());
    // Stored at the press because BTBar_Click is given only an index. A call from a menu therefore
    // passes on the code of the last press on such a button, or 0 before the first.
    if (kind == 1) LastBTBarButton = code;
    pressedButton_ = watched;
    return true;
  }
  // As with ordinary buttons, a click needs press and release on the same button; letting go
  // outside its rectangle cancels it. The stored pointer is compared but never followed.
  const bool click = pressedButton_ == watched && button->rect().contains(m->position().toPoint());
  pressedButton_ = nullptr;
  if (!click) return true;
  if (kind == 1) {
    BTBar_Click(index);
  } else {
    BTArrow_Click(index);
  }
  return true;
}

void ChartInteraction::BTArrow_Click(int index) {
  if (!chart_ || chart_->isClosed()) return;
  Chart& chart = *chart_;
  QPointer<Chart> self(&chart);
  setFramePointer(true);
  // When this comes back false the command stops after restoring the frame's pointer, leaving
  // focus and button border as they are.
  const bool ok = guarded("Chart: BTArrow_Click", [&] {
    // A failure to set the focus is swallowed here so that the arrow's step still takes place.
    try {
      focusBackground();
    } catch (...) {
    }
    // The hv:: is needed: inside the class the plain name would find this member instead of the
    // free function. The chart is resized only when that function returns true.
    if (hv::BTArrow_Click(chart.document(), index)) chart.Form_ResizeSameDateHeight();
  });
  if (!self || chart.isClosed()) return;
  setFramePointer(false);
  if (!ok) return;
  focusBackground();
  chart.ClearButtonBorder();
}

void ChartInteraction::BTBar_Click(int index) {
  if (!chart_ || chart_->isClosed()) return;
  Chart& chart = *chart_;
  QPointer<Chart> self(&chart);
  setFramePointer(true);
  const bool ok = guarded("Chart: BTBar_Click", [&] {
    focusBackground();
    switch (hv::BTBar_Click(chart.document(), index, LastBTBarButton)) {
      case BarButtonAction::PeriodMenu: {
        const int y = chart.mapFromGlobal(QCursor::pos()).y();
        // Opens at the pointer's height but at a fixed distance from the chart's right edge,
        // wherever along the toolbar the click was.
        chart.periodMenu()->popup(chart.mapToGlobal(QPoint(chart.width() - twipsToPixels(kPeriodMenuFromRightTwips), y)));
        break;
      }
      case BarButtonAction::Redraw:
        chart.Form_Resize();
        break;
      case BarButtonAction::FavoritesWindow:
        // The frame's normal pointer is restored before the favourites command runs, not after it
        // as in the other cases.
        setFramePointer(false);
        chart.MnuNextFavoritesWindow_Click();
        break;
      case BarButtonAction::None:
        break;
    }
  });
  if (!self || chart.isClosed()) return;
  setFramePointer(false);
  if (!ok) return;
  focusBackground();
  chart.ClearButtonBorder();
}

// --- Keys ---------------------------------------------------------------------------

bool ChartInteraction::keyEvent(QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // Plus and minus have different codes on the keypad and on the main keys, so the flag is read
  // before it is removed from the modifiers below.
  const bool keypad = k->modifiers() & Qt::KeypadModifier;
  int code = 0;
  switch (k->key()) {
    case Qt::Key_Left:
      code = keycode::Left;
      break;
    case Qt::Key_Right:
      code = keycode::Right;
      break;
    case Qt::Key_Up:
      code = keycode::Up;
      break;
    case Qt::Key_Down:
      code = keycode::Down;
      break;
    case Qt::Key_Plus:
      code = keypad ? keycode::Add : keycode::Plus;
      break;
    // The equals key counts as Plus, so no Shift is needed on keyboards where the two share a key.
    // Underscore is taken as Minus in the same way.
    case Qt::Key_Equal:
      code = keycode::Plus;
      break;
    case Qt::Key_Minus:
      code = keypad ? keycode::Subtract : keycode::Minus;
      break;
    case Qt::Key_Underscore:
      code = keycode::Minus;
      break;
    default:
      return false;
  }
  // Without removing the keypad flag, a keypad arrow pressed alone would match none of the exact
  // comparisons and come out as 3 instead of 0.
  const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
  // Whole sets are compared, not single bits: Ctrl gives 2, while Ctrl with Shift gives 3.
  const int shift = mods == Qt::NoModifier        ? 0
                    : mods == Qt::ShiftModifier   ? 1
                    : mods == Qt::ControlModifier ? 2
                                                  : 3;
  // A key from the list above is consumed even when chartKeyCommand finds no command for it.
  Form_KeyDown(code, shift);
  return true;
}

void ChartInteraction::Form_KeyDown(int keyCode, int shift) {
  if (!chart_ || chart_->isClosed()) return;
  const KeyCommand c = chartKeyCommand(keyCode, shift);
  switch (c.kind) {
    case KeyCommand::Kind::Arrow:
      BTArrow_Click(c.value);
      break;
    case KeyCommand::Kind::FocusBrokerWindow:
      if (sideWindowHooks().focusBrokerWindow) sideWindowHooks().focusBrokerWindow();
      break;
    case KeyCommand::Kind::FavoritesStep:
      chart_->showNextFavorite(c.value);
      break;
    case KeyCommand::Kind::None:
      break;
  }
}

}  // namespace hv
