// Small makers of the controls windows carry: each gets its documented name
// as objectName, so code and tests find it by that name.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace hv {

inline QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

inline QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

inline QCheckBox* namedCheckBox(QWidget* parent, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

}  // namespace hv
