/*
 * Runs a modal choice of watch list, sort and criterion, with the combo boxes as a view of model_.
 * Form_Load loads the model and showModel copies it into the combos; OK copies the three positions
 * back before model_.ok() uses them. Neither the constructor nor showing the dialog loads
 * anything, so Form_Load has to come before exec, as in runTC2000v4Selection. A failure at OK is
 * kept in failure_ until the modal loop has ended.
 */
#include "data/ui/tc2000v4_select_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/frame_icon.h"
#include "platform/qt/ok_cancel_row.h"

namespace hv {

namespace {

// Qt keeps override cursors on a stack, so one restore would uncover the one beneath; the loop
// empties it, including cursors set before this dialog opened.
void screenPointerDefault() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmTC2000v4Select::frmTC2000v4Select(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTC2000v4Select");
  setWindowTitle("TC2000v4 Data Selection");
  setWindowIcon(frameIcon());

  auto* grid = new QGridLayout(this);
  const auto addList = [&](int row, const char* caption, const char* name) {
    auto* label = new QLabel(caption, this);
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setMinimumWidth(260);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    return combo;
  };
  cmbListName = addList(0, "Watchlist", "cmbListName");
  cmbSortName = addList(1, "Sort Name", "cmbSortName");
  cmbCriteria = addList(2, "Criteria Display", "cmbCriteria");
  auto* note = new QLabel("Note:  Selecting no options will load all 8600+ items - be patient!", this);
  note->setObjectName("lblNote");
  grid->addWidget(note, 3, 0, 1, 2);

  const OkCancelRow buttons = makeOkCancelRow(this, "cmdOK", "cmdCancel");
  grid->addLayout(buttons.layout, 4, 0, 1, 2);

  // activated fires only for a choice by the user, so setCurrentIndex in showModel does not run
  // cmbListName_Click.
  connect(cmbListName, &QComboBox::activated, this, [this](int) { cmbListName_Click(); });
  connect(buttons.ok, &QPushButton::clicked, this, &frmTC2000v4Select::cmdOK_Click);
  connect(buttons.cancel, &QPushButton::clicked, this, &frmTC2000v4Select::cmdCancel_Click);
}

void frmTC2000v4Select::showModel() {
  const auto fill = [](QComboBox* combo, const std::vector<std::string>& items, int position) {
    combo->clear();
    for (const std::string& s : items) combo->addItem(qs(s));
    // Set after the items are in, because adding the first item to an empty combo selects it; -1
    // would leave no selection.
    combo->setCurrentIndex(position);
  };
  fill(cmbListName, model_.listNames, model_.listPosition);
  fill(cmbSortName, model_.sortNames, model_.sortPosition);
  fill(cmbCriteria, model_.criteriaNames, model_.criteriaPosition);
  // Bounded by both sizes, so a shorter criteriaItemData leaves the remaining entries without
  // data.
  for (int i = 0; i < cmbCriteria->count() && i < static_cast<int>(model_.criteriaItemData.size()); ++i)
    cmbCriteria->setItemData(i, model_.criteriaItemData[static_cast<size_t>(i)]);
  cmbSortName->setEnabled(model_.sortEnabled);
  cmbCriteria->setEnabled(model_.criteriaEnabled);
}

void frmTC2000v4Select::Form_Load() {
  screenPointerDefault();
  model_.load();
  showModel();
}

void frmTC2000v4Select::cmbListName_Click() {
  // Only the enabled states are refreshed afterwards; the entries and positions shown in the
  // combos stay as they are.
  model_.chooseList(cmbListName->currentIndex());
  cmbSortName->setEnabled(model_.sortEnabled);
  cmbCriteria->setEnabled(model_.criteriaEnabled);
}

void frmTC2000v4Select::cmdOK_Click() {
  model_.listPosition = cmbListName->currentIndex();
  model_.sortPosition = cmbSortName->currentIndex();
  model_.criteriaPosition = cmbCriteria->currentIndex();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // An exception must not leave a slot through Qt's event loop, so it is stored here. The dialog
  // then closes as accepted even after a failure, and the caller learns of it from failure().
  try {
    model_.ok();
  } catch (...) {
    // Not handled here: the listing reports it once the dialog is closed.
    failure_ = std::current_exception();
  }
  screenPointerDefault();
  accept();
}

void frmTC2000v4Select::cmdCancel_Click() {
  model_.cancel();
  reject();
}

void runTC2000v4Selection(QWidget* owner) {
  frmTC2000v4Select dialog(owner);
  // An exception from loading passes straight to the caller, before the dialog is ever shown.
  dialog.Form_Load();
  dialog.exec();
  if (dialog.failure()) std::rethrow_exception(dialog.failure());
}

}  // namespace hv
