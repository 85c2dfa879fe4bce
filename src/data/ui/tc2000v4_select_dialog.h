// The TeleChart 2000 v4 selection dialog (frmTC2000v4Select, "TC2000v4 Data
// Selection"): a watch list, a sort and a criterion, each "(None)" at first.
// The logic is TC2000v4Selection's; this window shows it.
// Object names: "frmTC2000v4Select", "cmbListName", "cmbSortName",
// "cmbCriteria", "cmdOK", "cmdCancel".
#pragma once

#include <QDialog>
#include <exception>

#include "data/tc2000v4_selection.h"

class QComboBox;

namespace hv {

class frmTC2000v4Select : public QDialog {
  Q_OBJECT

 public:
  explicit frmTC2000v4Select(QWidget* parent = nullptr);

  // Fills the lists from the component; a failing component raises.
  void Form_Load();
  void cmbListName_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  // A failure of the component at OK, handed to the caller after the
  // dialog closed.
  std::exception_ptr failure() const { return failure_; }

 private:
  void showModel();

  TC2000v4Selection model_;
  QComboBox* cmbListName = nullptr;
  QComboBox* cmbSortName = nullptr;
  QComboBox* cmbCriteria = nullptr;
  std::exception_ptr failure_;
};

// Loads the dialog, shows it modally over owner and raises what failed in
// the component while it loaded or fetched the symbols.
void runTC2000v4Selection(QWidget* owner);

}  // namespace hv
