// The Omega data version dialog (TSOption, "Set Trade Station Version"):
// the user says once whether Omega DataManager folders hold version 3 or
// version 4 data, or that there is no TradeStation. OK stores the choice in
// ODMVersion() and as "File"/"ODM Version" (35, 40 or 1); Cancel changes
// nothing. Shown modally by the folder catalog and by the frame's Tools
// menu item "Set TradeStation &Data Version...".
// Object names: "TSOption", "Label1", "Label2", "Opt_0" .. "Opt_2",
// "BtnOK", "BtnCancel".
#pragma once

#include <QDialog>

class QRadioButton;

namespace hv {

class TSOption : public QDialog {
  Q_OBJECT

 public:
  explicit TSOption(QWidget* parent = nullptr);

  void Form_Load();
  void BtnOK_Click();
  void btnCancel_Click();

 private:
  QRadioButton* Opt_[3] = {};
};

// Shows the dialog modally over parent.
void showTSOption(QWidget* parent);

}  // namespace hv
