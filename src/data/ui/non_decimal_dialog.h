// The "Non Decimal" dialog (frmNonDecimal): the user picks in which fraction
// a chart shows its prices. It edits NonDecimalDenominator(): the caller sets
// it, shows the dialog modally (each showing selects the option of the
// current value) and reads it afterwards. OK stores the chosen
// denominator (0 when no option is chosen); Cancel leaves it unchanged.
// Object names: "frmNonDecimal", "Label1", "Option1_0" .. "Option1_6"
// (Decimal, 1/2 .. 1/64), "cmdOK", "cmdCancel".
#pragma once

#include <QDialog>

class QRadioButton;

namespace hv {

class frmNonDecimal : public QDialog {
  Q_OBJECT

 public:
  // The denominators the options stand for, by index.
  static constexpr int kDenominators[7] = {0, 2, 4, 8, 16, 32, 64};

  explicit frmNonDecimal(QWidget* parent = nullptr);

  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* option_[7] = {};
};

}  // namespace hv
