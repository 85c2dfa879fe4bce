#include "opendialog/ui/dialog_layout.h"

#include "opendialog/open_dialog_state.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <map>
#include <vector>

namespace hv {

namespace {

// The room kept between a widened control and the one it pushes, at most.
constexpr int kGap = 4;

// The width a control's caption needs; 0 for a control without one (a
// picture, an empty caption, a label that wraps its text).
int captionWidth(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().isEmpty() || l->wordWrap() ? 0 : l->sizeHint().width();
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    // The style's minimum button width is no caption's need: only the text
    // (its mnemonic marks take no room) and the button's margins count.
    QString text = b->text();
    text.replace("&&", QString(QChar(1))).remove('&').replace(QChar(1), '&');
    const QStyle* s = b->style();
    const int margins = 2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                             s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    return b->fontMetrics().horizontalAdvance(text) + margins;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().isEmpty() ? 0 : b->sizeHint().width();
  return 0;
}

// A container whose children stand where the design put them (a plain
// widget, a panel or a frame with a caption), not one that arranges its
// own parts or has a layout.
bool placedContainer(const QWidget* w) {
  const QMetaObject* m = w->metaObject();
  return !w->layout() &&
         (m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject || m == &QGroupBox::staticMetaObject);
}

bool sameRow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

void fitIn(QWidget* container) {
  std::vector<QWidget*> kids;
  for (QObject* o : container->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids.push_back(w);
  std::map<QWidget*, QRect> designed;
  for (QWidget* k : kids) designed[k] = k->geometry();

  // What a frame holds first: a frame that grew pushes like a caption.
  for (QWidget* k : kids)
    if (placedContainer(k)) fitIn(k);
  for (QWidget* k : kids)
    if (const int need = captionWidth(k); need > k->width()) k->resize(need, k->height());

  // A control that stood to the right of a grown one in its row moves
  // right, with every control that stood in a column with it, until nothing
  // runs into anything it was clear of. Moves only go right, so this ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (QWidget* a : kids) {
      const QRect da = designed[a], ra = a->geometry();
      if (ra.right() <= da.right()) continue;
      for (QWidget* b : kids) {
        const QRect db = designed[b];
        if (b == a || db.left() <= da.right() || !sameRow(da, db)) continue;
        const int left = ra.right() + 1 + std::min(kGap, db.left() - da.right() - 1);
        if (b->x() >= left) continue;
        for (QWidget* c : kids)
          if (designed[c].left() == db.left()) c->move(std::max(c->x(), left), c->y());
        moved = true;
      }
    }
  }

  // The container keeps the margin it had beside each control; a control
  // the design put beyond its right edge stays out of sight.
  int width = container->width();
  for (QWidget* k : kids) {
    if (designed[k].left() >= container->width() - 1) continue;
    const int margin = std::clamp(container->width() - 1 - designed[k].right(), 0, 2 * kGap);
    width = std::max(width, k->geometry().right() + 1 + margin);
  }
  if (width == container->width()) return;
  for (QWidget* k : kids)
    if (designed[k].left() >= container->width() - 1) k->move(k->x() + width - container->width(), k->y());
  if (container->isWindow() && container->minimumSize() == container->maximumSize())
    container->setFixedSize(width, container->height());
  else
    container->resize(width, container->height());
}

}  // namespace

void fitCaptions(QWidget* window) { fitIn(window); }

bool placeForGuidedTour(QWidget* window) {
  if (!guidedTourRunning()) return false;
  int frameHeight = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Main") frameHeight = w->frameGeometry().height();
  window->move(0, frameHeight / 2 - window->height() / 2);
  return true;
}

}  // namespace hv
