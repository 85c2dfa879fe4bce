// PrintSetup, the print set-up dialog: the printer list (Combo1), the
// orientation with its page picture (Frame1, PrintO, Option1 portrait,
// Option2 landscape), the colour box (Check1), and Print / Cancel. Each
// choice takes effect on the current printer and is stored at once
// (print/print_setup.h); only Print leads to printing.
#pragma once

#include <QDialog>

#include "print/print_setup.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QCheckBox;

namespace hv {

class CurrentPrinter;

class PrintSetup : public QDialog {
  Q_OBJECT

 public:
  // Runs Form_Load on printer.
  PrintSetup(CurrentPrinter& printer, QWidget* owner);

  // Shows the dialog modally; true when it was closed with Print.
  bool run();
  const PrintSetupModel& model() const { return model_; }

 private:
  void showState();
  void showPicture();

  PrintSetupModel model_;
  QComboBox* combo_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* landscape_ = nullptr;
  QLabel* portrait_ = nullptr;
  QRadioButton* option1_ = nullptr;
  QRadioButton* option2_ = nullptr;
  QCheckBox* check_ = nullptr;
};

// The window the set-up dialog goes over: owner while it is enabled, else
// the enabled window in front (or none: a window of its own), so that the
// dialog is never disabled with its owner.
QWidget* printSetupOwner(QWidget* owner);

// Sys_PrintDLG's dialog: PrintSetup over printSetupOwner(owner); true when
// closed with Print.
bool runPrintSetup(CurrentPrinter& printer, QWidget* owner);

}  // namespace hv
