// What the two property dialogs share on screen: the row of Cancel, Apply
// and OK below the tabs (Apply disabled, OK the default button) and the
// Help button, which is disabled, hidden and does nothing.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

#include "base/twips.h"
#include "platform/qt/named_widgets.h"

namespace hv {

struct DialogButtons {
  QHBoxLayout* row;
  QPushButton* cancel;
  QPushButton* apply;
  QPushButton* ok;
  QPushButton* help;
};

// Buttons of 1000 by 345 twips at least, pushed to the right.
inline DialogButtons makeDialogButtons(QWidget* dialog, const char* cancelName) {
  DialogButtons b{new QHBoxLayout, namedButton(dialog, cancelName, "&Cancel"), namedButton(dialog, "BtnApply", "&Apply"),
                  namedButton(dialog, "BtnCommand", "&OK"), namedButton(dialog, "Btnhelp", "&Help")};
  b.row->addStretch();
  for (QPushButton* button : {b.cancel, b.apply, b.ok}) {
    button->setMinimumSize(twipsToPixels(1000), twipsToPixels(345));
    button->setAutoDefault(false);
    b.row->addWidget(button);
  }
  b.ok->setDefault(true);
  b.apply->setEnabled(false);
  b.help->setEnabled(false);
  b.help->hide();
  return b;
}

}  // namespace hv
