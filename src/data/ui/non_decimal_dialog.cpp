/*
 * Lets the user pick a price fraction through seven radio buttons whose index matches
 * kDenominators. Form_Load turns the shared value of NonDecimalDenominator() into a checked
 * button, and cmdOK_Click turns the checked button back into that value. Clicks in between change
 * only the buttons, so closing by Cancel leaves the shared value as it was.
 */
#include "data/ui/non_decimal_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "data/price_divisor.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/ok_cancel_row.h"

namespace hv {

frmNonDecimal::frmNonDecimal(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNonDecimal");
  setWindowTitle("Non Decimal");

  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Display your data in one of the following formats:", this);
  label->setObjectName("Label1");
  layout->addWidget(label);

  static const char* const kCaptions[7] = {"Decimal", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
  // Exclusive by hand: Form_Load must be able to leave every option clear.
  auto* group = new QButtonGroup(this);
  group->setExclusive(false);
  for (int i = 0; i < 7; ++i) {
    option_[i] = new QRadioButton(kCaptions[i], this);
    option_[i]->setObjectName(QString("Option1_%1").arg(i));
    option_[i]->setAutoExclusive(false);
    group->addButton(option_[i], i);
    layout->addWidget(option_[i]);
  }
  // With exclusivity off, clicking a checked button would clear it, so this loop checks the
  // clicked one again and clears the rest. setChecked does not emit idClicked, so the handler
  // cannot call itself.
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    for (int i = 0; i < 7; ++i) option_[i]->setChecked(i == id);
  });

  const OkCancelRow buttons = makeOkCancelRow(this, "cmdOK", "cmdCancel");
  layout->addLayout(buttons.layout);
  connect(buttons.ok, &QPushButton::clicked, this, &frmNonDecimal::cmdOK_Click);
  connect(buttons.cancel, &QPushButton::clicked, this, &frmNonDecimal::cmdCancel_Click);
}

void frmNonDecimal::showEvent(QShowEvent* event) {
  // Each showing is a fresh load of the dialog: it shows the current state.
  if (!event->spontaneous()) Form_Load();
  QDialog::showEvent(event);
}

void frmNonDecimal::Form_Load() {
  setWindowIcon(frameIcon());
  const int current = NonDecimalDenominator();
  // A value of 8 checks index 3, "1/8"; a value not in the table, such as 3, leaves all seven
  // clear.
  for (int i = 0; i < 7; ++i) option_[i]->setChecked(kDenominators[i] == current);
}

void frmNonDecimal::cmdOK_Click() {
  int chosen = 0;
  for (int i = 0; i < 7; ++i) {
    if (option_[i]->isChecked()) {
      chosen = kDenominators[i];
      break;
    }
  }
  NonDecimalDenominator() = chosen;
  accept();
}

void frmNonDecimal::cmdCancel_Click() { reject(); }

}  // namespace hv
