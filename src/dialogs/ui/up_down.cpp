/*
 * Stacks two arrow buttons with no gap and forwards their clicks as the spinner's own signals,
 * without reading or changing a value.
 */
#include "dialogs/ui/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace hv {

UpDown::UpDown(QWidget* parent, const char* name) : QWidget(parent) {
  setObjectName(name);
  auto arrow = [this](const char* child, Qt::ArrowType type) {
    auto* b = new QToolButton(this);
    b->setObjectName(child);
    b->setArrowType(type);
    // Holding an arrow repeats clicked, so the owner gets one signal per step.
    b->setAutoRepeat(true);
    b->setFixedSize(17, 11);
    // Keeps the keyboard focus where it was, such as in the text box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  up_ = arrow("Up", Qt::UpArrow);
  down_ = arrow("Down", Qt::DownArrow);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, &UpDown::upClicked);
  connect(down_, &QToolButton::clicked, this, &UpDown::downClicked);
}

}  // namespace hv
